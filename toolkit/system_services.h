// The toolkit's services over the platform that fonts and image sets need: fonts by family
// or preset, the system colours, the current appearance as a skin, and the platform image
// made from a float image. Declared here, implemented by the platform layer (toolkit/qt/).
#pragma once
#include <cstdint>

#include "foundation/colour.h"
#include "foundation/float_image.h"
#include "toolkit/font.h"

// Font preset kinds of ovNewFontWithPreset; stored numbers.
enum OvFontPresetKind : int32_t {
    OV_FONT_PRESET_SYSTEM = 0,      // the system family
    OV_FONT_PRESET_SYSTEM_BOLD = 1, // the system family, bold
    OV_FONT_PRESET_COURIER = 2,     // "Courier"
    OV_FONT_PRESET_PALATINO = 3,    // "Palatino"
    OV_FONT_PRESET_MATH = 4,        // "STIX Two Math"; any other kind: "San Francisco"
};

// Size presets of ovNewFontWithPreset; stored numbers.
enum OvFontSizePreset : int32_t {
    OV_FONT_SIZE_SMALL = 0,  // 11 points
    OV_FONT_SIZE_SYSTEM = 1, // the system font size (also any value not listed)
    OV_FONT_SIZE_LARGE = 2,  // 18 points
    OV_FONT_SIZE_HUGE = 3,   // 24 points
};

// Fonts; each returns a new font (ovRelease it). A family the platform lacks is matched to
// an installed one; the record keeps the name asked for. Without the platform's font
// services (no application object yet) the font has no native font.
OvFont* ovNewFont(const char* familyName, uint32_t flags, double size);
OvFont* ovNewFontWithPreset(int32_t kind, int32_t sizePreset);
void ovReleaseNativeFont(void* nativeFont);
const char* ovGetSystemFontFamilyName(); // in temporary memory
double ovGetSystemFontSize();            // in points

// System colours in sRGB with alpha 1; fallbacks (control text colour, blue) where the
// platform has no such colour.
void ovFillLabelColor(OvColor* color);
void ovFillLinkColor(OvColor* color);
void ovFillAccentColor(OvColor* color);

// 2 when the application's appearance is dark, else 1 (also before there is an
// application object).
uint32_t ovGetSkinForCurrentAppearance();

// A new platform image of the float image (8 bits a component, premultiplied alpha, rows
// turned so that the image's last row is the top one); released with ovReleasePlatformImage.
void* ovNewPlatformImageWithFloatImage(const OvFloatImage* image);
void ovReleasePlatformImage(void* platformImage);
