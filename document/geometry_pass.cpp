/*
 * Keeps one process-wide pass number, starting at 0 and only counting up.
 */
#include "document/geometry_pass.h"

namespace {
uint64_t passNumber = 0;
}

uint64_t passCounterGet() {
    return passNumber;
}

void passCounterNext() {
    passNumber++;
}
