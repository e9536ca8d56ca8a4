// The clipboard fragment reader: chunk blocks read into a fresh layer as paste does, then
// written and read again, which must give the same cells without any message but erased
// contents.
#include <cstddef>
#include <cstdint>

#include "document/chunk.h"
#include "document/geometry_pass.h"
#include "document/layer.h"
#include "document/text_format.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/list.h"
#include "foundation/runtime.h"
#include "tests/fuzz/layer_fuzz_checks.h"

namespace {

// Reads the buffer from its start into a new layer, which the caller must release. Messages go to
// the caller's list, and both the input and the rewritten text pass through here, so the two reads
// use identical settings.
Layer* readFragment(OvBuffer* buffer, OvList* messages) {
    Layer* layer = layerCreate(true);
    OvBufferIterator it;
    ovInitBufferIterator(&it, buffer);
    ovLocateBufferStart(&it);
    layerReadChunks(layer, &it, 16, true, 5, messages);
    ovClearBufferIterator(&it);
    return layer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fuzzer calls this function many times in one process, so the flag limits the setup to
    // the first call.
    static bool started = false;
    if (!started) {
        started = true;
        ovStartRuntime();
        chunkModuleInit(16);
    }
    OvBuffer* buffer = ovNewBufferWithConstData(data, static_cast<int64_t>(size));
    OvList messages;
    ovInitList(&messages);
    Layer* layer = readFragment(buffer, &messages);
    ovRelease(buffer);
    fuzzcheck::checkMessages(&messages, false);
    // These cells are the reference for the second read; the input itself may be malformed, so its
    // bytes are not compared with the written ones.
    fuzzcheck::Cells cells = fuzzcheck::checkLayer(layer, static_cast<int64_t>(size));

    OvBuffer* written = ovNewBuffer(false);
    written->newlineEncoding = OV_NEWLINE_LF;
    OvBufferIterator w;
    ovInitBufferIterator(&w, written);
    ovLocateBufferEnd(&w);
    passCounterNext();
    layerWriteChunks(layer, &w);
    // Writing is finished and its iterator cleared before a new iterator reads the same buffer
    // from the start.
    ovClearBufferIterator(&w);
    Layer* again = readFragment(written, &messages);
    fuzzcheck::checkMessages(&messages, true);
    // The size passed is that of the written text, not of the input, because this layer was read
    // from the former.
    fuzzcheck::require(fuzzcheck::checkLayer(again, ovGetBufferLength(written)) == cells);
    ovRelease(written);
    ovRelease(again);
    ovRelease(layer);
    ovCollectGarbage();
    return 0;
}
