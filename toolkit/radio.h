// Radios: a text with an on/off state. Each radio stands alone in a containing view of its
// own, so that no two radios switch each other off: the reactions of a choice do that. A
// press sends command 11. The native radio is made in toolkit/qt/.
#pragma once

#include "foundation/colour.h"
#include "foundation/runtime.h"
#include "toolkit/font.h"
#include "toolkit/ui_element.h"

// Pooled, uncounted (ovDelete); element type 9.
struct OvRadio {
    Ov_UIElement head; //
    OvFont* font;      // retained; the system font at the system size
};

extern OvTypeInfo ovRadioType;

// The record takes over the native radio, holds the default font and installs the type's
// rectangle operations: setting places the containing view, reading gives the radio's own
// frame in it (origin 0, 0).
void ovInitRadioRecord(OvRadio* radio, void* native);

// toolkit/qt/: frame {0, 0, width, 18}.
OvRadio* ovNewRadio(const char* text, double width);
void ovSetRadioText(OvRadio* radio, const char* text); // null: empty
void ovSetRadioState(OvRadio* radio, bool on);         // sends nothing
bool ovGetRadioState(const OvRadio* radio);
void ovSetRadioEnabled(OvRadio* radio, bool enabled);
void ovSetRadioVisible(OvRadio* radio, bool visible);       // the radio itself, not its container
void ovSetRadioColor(OvRadio* radio, const OvColor* color); // null: the label colour
OvRect ovGetRadioInnerRect(Ov_UIElement* radio);
