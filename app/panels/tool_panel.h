// The tools panel: the middle column of the palette's tools arrangement, seventeen image
// buttons that choose the tool of the attached view, zoom and centre it, and switch its
// grid, crosshair and ruler. Placed by hand, not by the layout builder.
#pragma once
#include <cstdint>

struct DocumentView;
struct OvButton;
struct OvReaction;
struct OvSpace;

// The buttons in the order of the panel's record.
enum ToolPanelButton : int32_t {
    TOOL_PANEL_SELECT = 0,
    TOOL_PANEL_HAND = 1,
    TOOL_PANEL_TEXT = 2,
    TOOL_PANEL_DRAW = 3,
    TOOL_PANEL_ERASER = 4,
    TOOL_PANEL_PAINT_BRUSH = 5,
    TOOL_PANEL_LINES = 6,
    TOOL_PANEL_ARROWS = 7,
    TOOL_PANEL_HEXAGONS = 8,
    TOOL_PANEL_DIAMONDS = 9,
    TOOL_PANEL_RECTANGLES = 10,
    TOOL_PANEL_ZOOM_OUT = 11,
    TOOL_PANEL_CENTER = 12,
    TOOL_PANEL_ZOOM_IN = 13,
    TOOL_PANEL_GRID = 14,
    TOOL_PANEL_CROSSHAIR = 15,
    TOOL_PANEL_RULER = 16,
    TOOL_PANEL_BUTTON_COUNT = 17,
};

// A plain allocation owned by the palette window.
struct ToolPanel {
    DocumentView* view;                         // null when none
    OvSpace* space;                             // row5WidthPlusOne x row10Width after the layout
    OvButton* buttons[TOOL_PANEL_BUTTON_COUNT]; // image state buttons, ToolPanelButton order
};

ToolPanel* toolPanelCreate();
void toolPanelDestroy(ToolPanel* panel);
// Each button's name as its tool-tip text (at creation and on a language change).
void toolPanelUpdateTooltips(ToolPanel* panel);
// Places the space and the buttons and sets their images.
void toolPanelLayout(ToolPanel* panel);
// Subscribes to the view's tool and view-toggle messages; nothing when already attached.
void toolPanelSetDocumentView(ToolPanel* panel, DocumentView* view);
// Tool buttons on for the tool in force, the toggles for the view's flags; zoom untouched.
void toolPanelUpdate(ToolPanel* panel);
// The tip title of a button: its name and its key, "Draw (D)" (temporary memory).
const char* toolPanelTipTitle(int32_t button);

void toolPanelOnPressed(OvReaction reaction);
void toolPanelOnHover(OvReaction reaction);
void toolPanelOnExit(OvReaction reaction);
