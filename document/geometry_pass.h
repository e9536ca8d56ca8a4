// The visiting-pass number: every walk over a layer's chunks starts a new pass, and
// elements stamped with the current number have been handled in this walk already.
#pragma once
#include <cstdint>

uint64_t passCounterGet(); // 0 until the first pass
void passCounterNext();    // starts a new pass
