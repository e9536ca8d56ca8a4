// Whole document files through the head and the text body reader, from a buffer cut into
// parts. What was read must be sound, and written out and read again it must give the same
// cells with no message but erased contents.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/app_preferences.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/file_head.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "tests/fuzz/layer_fuzz_checks.h"

namespace {

// Reading documents writes the grid and export preferences: they go to a scratch folder.
void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    char folder[] = "/tmp/vexo_document_fuzz_XXXXXX";
    if (mkdtemp(folder)) setenv("XDG_CONFIG_HOME", folder, 1);
    ovStartRuntime();
    prefsRegisterAll();
    chunkModuleInit(16);
    ovSetCurrentNotifier(ovNewNotifier());
}

// The first byte chooses where the input is cut into parts.
OvBuffer* bufferInParts(const uint8_t* data, size_t size) {
    OvBuffer* buffer = ovNewBuffer(false);
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferEnd(&it);
    uint32_t seed = size ? data[0] : 0;
    size_t at = 0;
    while (at < size) {
        seed = seed * 1103515245u + 12345u;
        size_t n = 1 + (seed >> 16) % 61;
        if (n > size - at) n = size - at;
        ovWriteBufferBytes(&it, data + at, static_cast<int64_t>(n), true, true);
        at += n;
    }
    ovClearBufferIterator(&it);
    return buffer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    OvBuffer* buffer = bufferInParts(data, size);
    Document* document = documentCreate(nullptr);
    OvList messages;
    ovInitList(&messages);
    documentReadHead(document, buffer, &messages);
    ovRelease(buffer);
    fuzzcheck::checkMessages(&messages, false);
    fuzzcheck::Cells cells =
        fuzzcheck::checkLayer(documentGetLayer(document), static_cast<int64_t>(size));

    OvBuffer* written = documentWriteHead(document);
    Document* again = documentCreate(nullptr);
    documentReadHead(again, written, &messages);
    fuzzcheck::checkMessages(&messages, true);
    fuzzcheck::require(fuzzcheck::checkLayer(documentGetLayer(again), ovGetBufferLength(written)) ==
                       cells);
    ovRelease(written);
    documentDestroy(again);
    documentDestroy(document);
    ovRunNotifier();
    ovCollectGarbage();
    return 0;
}
