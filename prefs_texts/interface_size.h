// The palette's interface sizes (the toolsSize preference) and the icon edge each one draws
// its pictures at; the document's symbol images and the application's pictures share them.
#pragma once
#include <cstdint>

// Stored numbers.
enum InterfaceSize : uint32_t {
    INTERFACE_SIZE_SMALL = 0,  // icons of 24 points
    INTERFACE_SIZE_MEDIUM = 1, // 36 points
    INTERFACE_SIZE_LARGE = 2,  // 48 points
    INTERFACE_SIZE_COUNT = 3,
};

// The icon edge in points: 24 for size 0, 48 for size 2, 36 for any other value.
int64_t interfaceIconSize(uint32_t size);
