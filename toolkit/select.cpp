/*
 * Sets up and tears down the record behind a pop-up select, and finds its entries by position. The
 * record owns its menu items and holds one reference to its font, both given back on destruction.
 */
#include "toolkit/select.h"

#include "toolkit/menu.h"
#include "toolkit/system_services.h"

OvTypeInfo ovSelectType = OV_TYPE_INFO(OvSelect, ovDestructSelect, 0);

void ovInitSelectRecord(OvSelect* select, void* native) {
    ovInitUIElement(&select->head, OV_UI_SELECT, native);
    ovInitList(&select->entries);
    select->font = ovNewFontWithPreset(OV_FONT_PRESET_SYSTEM, OV_FONT_SIZE_SYSTEM);
}

void ovDestructSelect(void* record) {
    auto* select = static_cast<OvSelect*>(record);
    ovDeleteMenuItems(&select->entries);
    // The reference taken at initialization is dropped once; clearing the field leaves no pointer
    // to a released font.
    if (select->font) ovRelease(select->font);
    select->font = nullptr;
    ovClearUIElement(&select->head);
}

OvMenuItem* ovGetSelectItemAt(OvSelect* select, uint64_t index) {
    OvListIterator it;
    ovInitListIterator(&it, &select->entries);
    if (!ovLocateListIndex(&it, index)) return nullptr;
    return static_cast<OvMenuItem*>(ovGetListCurrent(&it));
}
