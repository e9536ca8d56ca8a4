// Text boxes: multi-line editable plain text that scrolls. Every change by the user sends
// command 12; setting the text by the program sends nothing and keeps the selection. The
// native text box is made in toolkit/qt/.
#pragma once
#include <cstdint>

#include "foundation/runtime.h"
#include "foundation/string.h"
#include "toolkit/font.h"
#include "toolkit/ui_element.h"

// Pooled, uncounted (ovDelete); element type 14.
struct OvTextBox {
    Ov_UIElement head; //
    OvFont* font;      // retained; the system font at the system size
    int32_t alignment; // 0 start, 1 centre, 2 end
};

extern OvTypeInfo ovTextBoxType;

// The record takes over the native box, holds the default font and installs the type's
// rectangle operations: reading gives the inner text area, setting places the whole box.
void ovInitTextBoxRecord(OvTextBox* box, void* native);
OvRect ovGetTextBoxInnerRect(Ov_UIElement* box); // toolkit/qt/

// toolkit/qt/.
OvTextBox* ovNewTextBox(double width, double height);
void ovSetTextBoxText(OvTextBox* box, const char* text); // null: empty
OvString* ovNewStringWithTextBoxText(const OvTextBox* box);
void ovSetTextBoxAlignment(OvTextBox* box, int32_t alignment);
void ovSetTextBoxAlignmentNative(OvTextBox* box);
// Lines no longer wrap; a horizontal scroll bar shows when they are too long.
void ovSetTextBoxUseHorizontalScrolling(OvTextBox* box);
void ovSetTextBoxUseVerticalScrolling(OvTextBox* box, bool use);
void ovSetTextBoxEditable(OvTextBox* box, bool editable);
void ovSetTextBoxVisible(OvTextBox* box, bool visible);
void ovSetTextBoxFont(OvTextBox* box, OvFont* font); // retained
