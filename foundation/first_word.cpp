/*
 * Dereferences the record's own address as a pointer slot, so it must be non-null.
 */
#include "foundation/first_word.h"

void* getFirstWord(const void* record) {
    return *static_cast<void* const*>(record);
}
