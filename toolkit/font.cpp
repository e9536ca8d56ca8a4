/*
 * Makes and ends font records, each of which owns its native font and a copy of the family name,
 * both given back on destruct.
 */
#include "toolkit/font.h"

#include "toolkit/system_services.h"

OvTypeInfo ovFontType = OV_TYPE_INFO(OvFont, ovDestructFont, 1);

OvFont* ovNewFontWithNativeFont(void* nativeFont, const char* familyName, uint32_t flags,
                                double size) {
    auto* font = ovNewStructOf<OvFont>(&ovFontType);
    font->nativeFont = nativeFont;
    // The name is passed as an argument, not as the format, so a percent sign in it is copied
    // unchanged.
    font->familyName = ovNewStringWithFormat("%s", familyName ? familyName : "");
    font->flags = flags;
    font->size = size;
    return font;
}

OvFont* ovNewDefaultFont() {
    return ovNewFontWithPreset(OV_FONT_PRESET_SYSTEM, OV_FONT_SIZE_SYSTEM);
}

void ovDestructFont(void* record) {
    auto* font = static_cast<OvFont*>(record);
    if (font->nativeFont) ovReleaseNativeFont(font->nativeFont);
    ovDelete(font->familyName);
}

uint32_t ovGetFontFlags(const OvFont* font) {
    return font->flags;
}
