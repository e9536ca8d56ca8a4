// The toolkit's services over the platform: fonts by family or preset, the system colours,
// the current appearance as a skin, images between float images, platform images and files,
// and opening URLs. Declared here, implemented by the platform layer (toolkit/qt/).
#pragma once
#include <cstdint>

#include "foundation/colour.h"
#include "foundation/float_image.h"
#include "foundation/rect.h"
#include "toolkit/font.h"
#include "toolkit/image_set.h"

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
void ovReleaseNativeObject(void* native); // toolkit/native_view.h tells what that means
const char* ovGetSystemFontFamilyName();  // in temporary memory
double ovGetSystemFontSize();             // in points

// System colours in sRGB with alpha 1; fallbacks (white, control text colour, blue) where the
// platform has no such colour.
void ovFillWindowBackgroundColor(OvColor* color);
void ovFillLabelColor(OvColor* color);
void ovFillLinkColor(OvColor* color);
void ovFillAccentColor(OvColor* color);

// The same colours as platform colours (ovReleaseNativeObject them), and an OvColor as one,
// laid over the base colour when one is given.
void* ovNewWindowBackgroundQtColor();
void* ovNewLabelQtColor();
void* ovNewLinkQtColor();
void* ovNewAccentQtColor();
void* ovNewQtColorWithColor(const OvColor* color, const OvColor* base);

// 2 when the application's appearance is dark, else 1 (also before there is an
// application object).
uint32_t ovGetSkinForCurrentAppearance();

// A new platform image of the float image (8 bits a component, premultiplied alpha, rows
// turned so that the image's last row is the top one); released with ovReleasePlatformImage.
void* ovNewPlatformImageWithFloatImage(const OvFloatImage* image);
void ovReleasePlatformImage(void* platformImage);
// A new float image (ovRelease it) of a platform image, or of an image file: a file that
// cannot be read gives one transparent pixel.
OvFloatImage* ovNewFloatImageWithPlatformImage(const void* platformImage);
OvFloatImage* ovNewFloatImageWithFilePath(const char* path);

// The platform image of an image set for the widgets (an icon; ovReleaseNativeObject it):
// drawn from the set at whatever size and pixel ratio it is shown, or, with bitmap only, the
// variants at 1x and 2x the base size. Skin 0 for a set without tint mode, else the current
// appearance's.
void* ovNewQtImageWithImageSet(OvImageSet* set, uint32_t interaction, bool state, bool bitmapOnly);
// Draws the set into the rectangle with the painter that is drawing now, at the painter's
// scale times the device's pixel ratio, in the system skin.
void ovDrawImageSetInRect(OvImageSet* set, uint32_t interaction, bool state, OvRect rect);

// Opens a URL with the desktop's handler.
void ovOpenURL(const char* text);

// The painter drawing now (null when nothing is drawn), and the pixel ratio of a view's
// window (1 for anything that is no view or not in a window).
void* ovGetCurrentPlatformContext();
double ovGetViewBackingScaleFactor(void* view);
