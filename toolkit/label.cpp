/*
 * Keeps a label's record: its font, its optional own colour and its enabled state, from which the
 * colour to draw is worked out on request. The record holds a reference to the font and owns its
 * colour copy until destruct gives both up.
 */
#include "toolkit/label.h"

#include <cstdlib>

#include "foundation/assert.h"
#include "foundation/runtime.h"
#include "toolkit/system_services.h"

OvTypeInfo ovLabelType = OV_TYPE_INFO(OvLabel, ovDestructLabel, 0);

void ovInitLabelRecord(OvLabel* label, void* native) {
    ovInitUIElement(&label->head, OV_UI_LABEL, native);
    label->alignment = 0;
    label->font = ovNewFontWithPreset(OV_FONT_PRESET_SYSTEM, OV_FONT_SIZE_SYSTEM);
    label->color = nullptr;
    label->enabled = true;
}

void ovDestructLabel(void* record) {
    auto* label = static_cast<OvLabel*>(record);
    std::free(label->color);
    label->color = nullptr;
    if (label->font) ovRelease(label->font);
    label->font = nullptr;
    ovClearUIElement(&label->head);
}

bool ovIsLabelEnabled(const OvLabel* label) {
    return label->enabled;
}

void ovStoreLabelColor(OvLabel* label, const OvColor* color) {
    OvColor* copy = nullptr;
    if (color) {
        copy = static_cast<OvColor*>(ovMallocOrFail(sizeof(OvColor)));
        *copy = *color;
    }
    // The copy is made before this, so the label's own stored colour may be passed in.
    std::free(label->color);
    label->color = copy;
}

void ovComputeLabelColor(OvColor* out, const OvLabel* label) {
    if (label->color)
        *out = *label->color;
    else
        ovFillLabelColor(out);
    // An alpha of 0.8 becomes 0.28 for a disabled label.
    out->alpha *= label->enabled ? 1.0f : float(OV_LABEL_DISABLED_ALPHA);
}
