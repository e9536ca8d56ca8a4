// The tool options strip: the bottom row of the palette (alone when it is collapsed) with
// five option buttons whose meaning follows the tool in force (arrow heads, line styles or
// the quick symbols), the collapse button, five quick colours, the tool's name and the tip
// line in which the panels, the canvas and the work show tips and status texts.
#pragma once
#include <cstdint>

#include "foundation/date_time.h"

struct DocumentView;
struct OvButton;
struct OvLabel;
struct OvReaction;
struct OvSpace;

inline constexpr int32_t TOOL_OPTIONS_BUTTON_COUNT = 5;
// A shown tip goes this long after the last request to hide it.
inline constexpr double TOOL_OPTIONS_TIP_DELAY = 0.5;

// A plain allocation owned by the palette window.
struct ToolOptionsPanel {
    OvDateTime tipTime;       // last tip request; the largest while pinned
    DocumentView* view;       // null when none
    OvSpace* space;           // the strip
    OvLabel* tipTitleLabel;   // 11 pt, centred, not selectable
    OvLabel* tipValueLabel;   // the same
    OvButton* collapseButton; // icon 18, on-state icon 9
    OvButton* optionButtons[TOOL_OPTIONS_BUTTON_COUNT];     // images by the tool in force
    OvLabel* toolNameLabel;                                 // shown for tools without options
    OvButton* quickColorButtons[TOOL_OPTIONS_BUTTON_COUNT]; // swatches of the quick colours
};

ToolOptionsPanel* toolOptionsPanelCreate();
void toolOptionsPanelDestroy(ToolOptionsPanel* panel);
// Subscribes to the view's tool status (quick colour, tool, quick symbol) and its document's
// symbol slots; nothing when the view is already attached.
void toolOptionsPanelSetDocumentView(ToolOptionsPanel* panel, DocumentView* view);
// Buttons, label and states from the tool status, then the view's status text in the tip
// line; nothing without a view or while the strip is not shown.
void toolOptionsPanelUpdate(ToolOptionsPanel* panel);
void toolOptionsPanelLayout(ToolOptionsPanel* panel);
void toolOptionsPanelUpdateImages(ToolOptionsPanel* panel);
// The tool's name again and the status text (after a language change).
void toolOptionsPanelUpdateTexts(ToolOptionsPanel* panel);

// The tip line: a title and a value, each shown exactly when given; the collapse button
// stands where the value would.
void toolOptionsPanelShowTip(ToolOptionsPanel* panel, const char* title, const char* value);
void toolOptionsPanelShowTipTimed(ToolOptionsPanel* panel, const char* title, const char* value);
void toolOptionsPanelHideTip(ToolOptionsPanel* panel);
// The hide timer's work, also for tests: hides the tip when the last request lies more than
// TOOL_OPTIONS_TIP_DELAY back; a timer that came early waits for the rest.
void toolOptionsPanelOnTipTimer(void* panel);

// Reactions (controller: the panel).
void toolOptionsPanelOnOption(OvReaction reaction);
void toolOptionsPanelOnOptionHover(OvReaction reaction);
void toolOptionsPanelOnExit(OvReaction reaction);
void toolOptionsPanelOnCollapse(OvReaction reaction);
void toolOptionsPanelOnCollapseHover(OvReaction reaction);
void toolOptionsPanelOnCollapseExit(OvReaction reaction);
void toolOptionsPanelOnColor(OvReaction reaction);
void toolOptionsPanelOnColorHover(OvReaction reaction);
void toolOptionsPanelOnColorExit(OvReaction reaction);
