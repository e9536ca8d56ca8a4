#include <cstdint>

#include "toolkit/font.h"
#include "toolkit/system_services.h"

/*
 * The preset families are the names the interface was designed with; the platform layer
 * matches the ones a machine lacks to an installed family, while the record keeps the
 * name asked for. Unknown kinds fall back to the last family of the table.
 */
OvFont* ovNewFontWithPreset(int32_t kind, int32_t sizePreset) {
    const char* family;
    switch (kind) {
    case OV_FONT_PRESET_SYSTEM:
    case OV_FONT_PRESET_SYSTEM_BOLD:
        family = ovGetSystemFontFamilyName();
        break;
    case OV_FONT_PRESET_COURIER:
        family = "Courier";
        break;
    case OV_FONT_PRESET_PALATINO:
        family = "Palatino";
        break;
    case OV_FONT_PRESET_MATH:
        family = "STIX Two Math";
        break;
    default:
        family = "San Francisco";
        break;
    }
    double size;
    switch (sizePreset) {
    case OV_FONT_SIZE_SMALL:
        size = 11;
        break;
    case OV_FONT_SIZE_LARGE:
        size = 18;
        break;
    case OV_FONT_SIZE_HUGE:
        size = 24;
        break;
    default:
        size = ovGetSystemFontSize();
        break;
    }
    uint32_t flags = kind == OV_FONT_PRESET_SYSTEM_BOLD ? uint32_t{OV_FONT_BOLD} : 0u;
    return ovNewFont(family, flags, size);
}
