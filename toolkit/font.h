// The toolkit's font record: a platform font with the family name, flags and size it was
// asked for. Interface elements that show text hold one; the platform layer makes them
// (ovNewFont and ovNewFontWithPreset in toolkit/system_services.h).
#pragma once
#include <cstdint>

#include "foundation/runtime.h"
#include "foundation/string.h"

enum OvFontFlag : uint32_t {
    OV_FONT_BOLD = 1,   // the only flag the record keeps meaning for
    OV_FONT_ITALIC = 2, // honoured by ovNewFont for families other than the system one
};

// Pooled, reference-counted: ended with ovRelease.
struct OvFont {
    void* nativeFont;     // the platform font (owned), or null when the family was not found
    OvString* familyName; // a copy of the name asked for (owned)
    uint32_t flags;       // OvFontFlag bits
    double size;          // in points
};

extern OvTypeInfo ovFontType;

// Takes over the native font (one reference, released with the record); copies the name.
OvFont* ovNewFontWithNativeFont(void* nativeFont, const char* familyName, uint32_t flags,
                                double size);
// The system font at the system size.
OvFont* ovNewDefaultFont();
void ovDestructFont(void* font);

uint32_t ovGetFontFlags(const OvFont* font);
