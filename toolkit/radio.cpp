/*
 * Initialises a radio's record around a native radio the caller passes in, and ties its element
 * type to one shared operations table.
 */
#include "toolkit/radio.h"

#include "toolkit/system_services.h"

OvTypeInfo ovRadioType = OV_TYPE_INFO(OvRadio, ovDestructElementWithFont, 0);

namespace {

const OvUIElementOps radioOps = {
    .getNativeRect = ovGetRadioInnerRect,
    .setNativeRect = nullptr,
    .refreshResolution = nullptr,
    .isSizeFree = nullptr,
    .isBordered = nullptr,
};

} // namespace

void ovInitRadioRecord(OvRadio* radio, void* native) {
    // Repeated for each radio, with the same static table every time.
    ovSetUIElementTypeOps(OV_UI_RADIO, &radioOps);
    ovInitUIElement(&radio->head, OV_UI_RADIO, native);
    radio->font = ovNewFontWithPreset(OV_FONT_PRESET_SYSTEM, OV_FONT_SIZE_SYSTEM);
}
