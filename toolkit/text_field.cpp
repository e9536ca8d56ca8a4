#include "toolkit/text_field.h"

#include <cmath>

#include "foundation/cstring.h"
#include "toolkit/system_services.h"

OvTypeInfo ovTextFieldType = OV_TYPE_INFO(OvTextField, ovDestructElementWithFont, 0);

void ovInitTextFieldRecord(OvTextField* field, void* native) {
    ovInitUIElement(&field->head, OV_UI_TEXT_FIELD, native);
    field->font = ovNewFontWithPreset(OV_FONT_PRESET_SYSTEM, OV_FONT_SIZE_SYSTEM);
    field->alignment = 0;
}

/*
 * Numbers typed into the panels are read the same in every locale. Infinity and NaN are no
 * values a field means: a caller that rounds or clamps the result could not tame a NaN.
 */
double ovParseTextFieldNumber(const char* text) {
    double value = ovParseCDouble(text);
    return std::isfinite(value) ? value : 0.0;
}
