#include "prefs_texts/interface_size.h"

/*
 * A size read from somewhere odd (an old preference, a caller's arithmetic) still gets a
 * usable edge: the medium one.
 */
int64_t interfaceIconSize(uint32_t size) {
    if (size == INTERFACE_SIZE_SMALL) return 24;
    if (size == INTERFACE_SIZE_LARGE) return 48;
    return 36;
}
