// Whole document files through the head and the text body reader, from a buffer cut into
// parts. What was read must be sound, and written out and read again it must give the same
// cells with no message but erased contents. The fuzz target runs it on every input; the
// benchmarks time it on the seeds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "document/chunk.h"
#include "document/document.h"
#include "document/file_head.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/notifier.h"
#include "foundation/runtime.h"
#include "prefs_texts/app_preferences.h"
#include "tests/fuzz/fuzz_buffer.h"
#include "tests/fuzz/layer_fuzz_checks.h"

namespace fuzzcheck {

// Reading documents writes the grid and export preferences: they go to a scratch folder.
inline void roundTripSetUp() {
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

// One input through the head and body readers, written out and read back.
inline void documentTextRoundTrip(const uint8_t* data, size_t size) {
    roundTripSetUp();
    OvBuffer* buffer = fuzzBufferInParts(data, size, 509);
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
}

} // namespace fuzzcheck
