// Labels: text that can be selected and copied but not edited, optionally a link. Their
// alignment is mirrored in right-to-left spaces. The native label is made in toolkit/qt/.
#pragma once
#include <cstdint>

#include "foundation/colour.h"
#include "foundation/runtime.h"
#include "toolkit/font.h"
#include "toolkit/ui_element.h"

// Pooled, uncounted (ovDelete); element type 4.
struct OvLabel {
    Ov_UIElement head; //
    int32_t alignment; // 0 start, 1 centre, 2 end
    OvFont* font;      // retained; the system font at the system size at first
    OvColor* color;    // malloc copy, or null for the system label colour
    bool enabled;      // a disabled label is drawn faintly and stays selectable
};

extern OvTypeInfo ovLabelType;

// Record: init takes over the native label (enabled, alignment 0, default font); destruct
// frees the colour, releases the font and clears the head.
void ovInitLabelRecord(OvLabel* label, void* native);
void ovDestructLabel(void* label);
bool ovIsLabelEnabled(const OvLabel* label);
void ovStoreLabelColor(OvLabel* label, const OvColor* color); // a copy, or none
// Its own colour or the system label colour, its alpha times 1 (enabled) or 0.35.
void ovComputeLabelColor(OvColor* out, const OvLabel* label);
inline constexpr double OV_LABEL_DISABLED_ALPHA = 0.35;

// toolkit/qt/: frame {0, 0, width, 17}.
OvLabel* ovNewLabel(const char* text, double width);
void ovSetLabelText(OvLabel* label, const char* text); // null: empty
void ovSetLabelHeight(OvLabel* label, double height);  // origin and width kept
void ovSetLabelColor(OvLabel* label, const OvColor* color);
// The text becomes a link to the URL (made from the given text), which the desktop opens.
void ovSetLabelLink(OvLabel* label, const char* url);
void ovSetLabelEnabled(OvLabel* label, bool enabled);
void ovSetLabelSelectable(OvLabel* label, bool selectable);
void ovSetLabelTextAlignment(OvLabel* label, int32_t alignment);
void ovSetLabelTextAlignmentNative(OvLabel* label); // applies the stored one again
void ovSetLabelFont(OvLabel* label, OvFont* font);  // retained
void ovSetLabelVisible(OvLabel* label, bool visible);
// An eliding label shows a text wider than itself on one line, its middle left out for an
// ellipsis ("…"), and the whole text as its tip; it never wraps.
void ovSetLabelElides(OvLabel* label, bool elides);
