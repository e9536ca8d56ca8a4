// Arbitrary bodies of version 3 documents through the binary reader.
#include "tests/fuzz/legacy_fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return legacyfuzz::read(3, data, size);
}
