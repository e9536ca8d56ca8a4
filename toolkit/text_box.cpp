/*
 * Ties a native box to its record with the system font and start alignment, and lets the element
 * code read the inner text area as the box's rectangle.
 */
#include "toolkit/text_box.h"

#include "toolkit/system_services.h"

OvTypeInfo ovTextBoxType = OV_TYPE_INFO(OvTextBox, ovDestructElementWithFont, 0);

namespace {

const OvUIElementOps textBoxOps = {
    .getNativeRect = ovGetTextBoxInnerRect,
    .setNativeRect = nullptr,
    .refreshResolution = nullptr,
    .isSizeFree = nullptr,
    .isBordered = nullptr,
};

} // namespace

void ovInitTextBoxRecord(OvTextBox* box, void* native) {
    // Each new box installs the same static table again, which changes nothing.
    ovSetUIElementTypeOps(OV_UI_TEXT_BOX, &textBoxOps);
    ovInitUIElement(&box->head, OV_UI_TEXT_BOX, native);
    box->font = ovNewFontWithPreset(OV_FONT_PRESET_SYSTEM, OV_FONT_SIZE_SYSTEM);
    box->alignment = 0;
}
