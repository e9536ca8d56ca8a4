/*
 * Makes the bands and labels that panels are built from, starting small and without text, and
 * deletes an element that has no parent to delete it.
 */
#include "app/panels/panel_elements.h"

#include "foundation/runtime.h"
#include "toolkit/label.h"
#include "toolkit/space.h"
#include "toolkit/system_services.h"
#include "toolkit/ui_element.h"

OvSpace* panelNewBand(bool alternate) {
    OvSpace* space = ovNewSpace(10, 10);
    ovSetSpaceAlternateBackground(space, alternate);
    return space;
}

OvLabel* panelNewLabel(int32_t alignment) {
    OvLabel* label = ovNewLabel("", 10);
    ovSetLabelTextAlignment(label, alignment);
    return label;
}

OvLabel* panelNewTitleLabel() {
    OvLabel* label = panelNewLabel(1);
    OvFont* bold = ovNewFontWithPreset(OV_FONT_PRESET_SYSTEM_BOLD, OV_FONT_SIZE_SYSTEM);
    ovSetLabelFont(label, bold);
    ovRelease(bold);
    ovSetLabelSelectable(label, false);
    return label;
}

void panelDeleteIfUnplaced(Ov_UIElement* element) {
    // An element with a parent is left alone, since deleting its space deletes it as well.
    if (element && !element->parent) ovDelete(element);
}
