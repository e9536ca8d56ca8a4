// Text fields: one line of editable text. Every change by the user sends command 12; the
// end of a session of user edits (Return, Enter, Tab, focus leaving) sends command 13 once.
// The native text field is made in toolkit/qt/.
#pragma once
#include <cstdint>

#include "foundation/colour.h"
#include "foundation/runtime.h"
#include "foundation/string.h"
#include "toolkit/font.h"
#include "toolkit/ui_element.h"

// Pooled, uncounted (ovDelete); element type 15.
struct OvTextField {
    Ov_UIElement head; //
    OvFont* font;      // retained; the system font at the system size
    int32_t alignment; // 0 start, 1 centre, 2 end
};

extern OvTypeInfo ovTextFieldType;

void ovInitTextFieldRecord(OvTextField* field, void* native);
// A text read as a decimal number in the C form whatever the locale: 0 when no number starts
// it, and 0 for what reads as infinite or not a number.
double ovParseTextFieldNumber(const char* text);

// toolkit/qt/: frame {0, 0, width, 21}.
OvTextField* ovNewTextField(double width);
void ovSetTextFieldText(OvTextField* field, const char* text); // null: empty; sends nothing
OvString* ovNewStringWithTextFieldText(const OvTextField* field);
double ovGetTextFieldDouble(const OvTextField* field);
void ovSetTextFieldEnabled(OvTextField* field, bool enabled);
void ovSetTextFieldColor(OvTextField* field, const OvColor* color); // null: the label colour
void ovSetTextFieldAlignment(OvTextField* field, int32_t alignment);
void ovSetTextFieldAlignmentNative(OvTextField* field);
void ovSetTextFieldFont(OvTextField* field, OvFont* font); // retained
