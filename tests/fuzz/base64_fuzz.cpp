// Decodes arbitrary text as Base64 (as the document reader does with chunk data) and checks
// that encoding the result decodes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/base64.h"
#include "foundation/buffer.h"
#include "foundation/buffer_iterator.h"
#include "foundation/runtime.h"
#include "foundation/string.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ovStartRuntime();
    OvBuffer* in = ovNewBufferWithConstData(data, size);
    OvString* text = ovNewStringWithBufferExtraction(in, 0, -1);
    OvBuffer* bytes = ovDecodeBase64String(text);
    OvString* again = ovEncodeBufferBase64(bytes, false);
    OvBuffer* back = ovDecodeBase64String(again);
    uint64_t n = ovGetBufferLength(bytes);
    if (ovGetBufferLength(back) != n) std::abort();
    if (n) {
        auto* a = static_cast<char*>(std::malloc(n));
        auto* b = static_cast<char*>(std::malloc(n));
        ovCopyBufferBytes(bytes, a);
        ovCopyBufferBytes(back, b);
        if (std::memcmp(a, b, n) != 0) std::abort();
        std::free(a);
        std::free(b);
    }
    ovRelease(back);
    ovDelete(again);
    ovRelease(bytes);
    ovDelete(text);
    ovRelease(in);
    ovCollectGarbage();
    return 0;
}
