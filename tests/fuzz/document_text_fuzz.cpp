// Whole document files through the head and the text body reader (the round trip of
// tests/fuzz/document_text_round_trip.h).
#include "tests/fuzz/document_text_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzcheck::documentTextRoundTrip(data, size);
    return 0;
}
