/*
 * Ties a check box record to its native view and gives it the system font it holds.
 */
#include "toolkit/check_box.h"

#include "toolkit/system_services.h"

OvTypeInfo ovCheckBoxType = OV_TYPE_INFO(OvCheckBox, ovDestructElementWithFont, 0);

void ovInitCheckBoxRecord(OvCheckBox* box, void* native) {
    ovInitUIElement(&box->head, OV_UI_CHECK_BOX, native);
    box->font = ovNewFontWithPreset(OV_FONT_PRESET_SYSTEM, OV_FONT_SIZE_SYSTEM);
}
