// Check boxes: a text with an on/off state that the user toggles; each press sends command
// 11. The native check box is made in toolkit/qt/.
#pragma once

#include "foundation/colour.h"
#include "foundation/runtime.h"
#include "toolkit/font.h"
#include "toolkit/ui_element.h"

// Pooled, uncounted (ovDelete); element type 2.
struct OvCheckBox {
    Ov_UIElement head; //
    OvFont* font;      // retained; the system font at the system size
};

extern OvTypeInfo ovCheckBoxType;

// The record takes over the native check box and holds the default font.
void ovInitCheckBoxRecord(OvCheckBox* box, void* native);

// toolkit/qt/: frame {0, 0, width, 18}.
OvCheckBox* ovNewCheckBox(const char* text, double width);
void ovSetCheckBoxText(OvCheckBox* box, const char* text); // null: empty
void ovSetCheckBoxState(OvCheckBox* box, bool on);         // sends nothing
bool ovGetCheckBoxState(const OvCheckBox* box);
void ovSetCheckBoxEnabled(OvCheckBox* box, bool enabled);
void ovSetCheckBoxVisible(OvCheckBox* box, bool visible);
void ovSetCheckBoxColor(OvCheckBox* box, const OvColor* color); // null: the label colour
