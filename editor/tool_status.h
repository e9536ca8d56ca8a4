// What a document view draws with: the tool, five quick symbols and five quick colours with
// the current one of each, the line tools' thickness and arrow head, the temporary tools
// held by keys and buttons, and the view toggles. Panels and keys change it through the
// setters, which announce every change on the tool-status topic.
#pragma once
#include <cstdint>

struct OvJSONRuleSet;
struct OvJSONWorker;

// The tools, in their stored numbering.
enum ToolKind : int32_t {
    TOOL_ARROWS = 0,
    TOOL_DIAMONDS = 1,
    TOOL_DRAW = 2,
    TOOL_ERASER = 3,
    TOOL_HAND = 4,
    TOOL_HEXAGONS = 5,
    TOOL_LINES = 6,
    TOOL_PAINT_BRUSH = 7,
    TOOL_RECTANGLES = 8,
    TOOL_SELECT = 9,
    TOOL_TEXT = 10,
    TOOL_COUNT = 11,
};

// Arrows, whose number keys choose the arrow head.
bool toolModeIsNone(int32_t tool);
// Diamonds, Hexagons, Lines, Paint Brush and Rectangles, whose number keys choose the line
// thickness.
bool toolModeIsShapeLike(int32_t tool);

enum ToolStatusFlags : uint32_t {
    TOOL_STATUS_SPACE_HAND = 1u << 0, // Hand while Space is held
    TOOL_STATUS_BUTTON_HAND =
        1u << 1, // Hand while the middle button is held or the Hand tool pressed
    TOOL_STATUS_BUTTON_ERASER =
        1u << 2, // Eraser while the right button is held or the Eraser tool pressed
    TOOL_STATUS_GRID_VISIBLE = 1u << 6,      // the canvas shows the grid
    TOOL_STATUS_CROSSHAIR_VISIBLE = 1u << 7, // the canvas shows the crosshair
    TOOL_STATUS_RULER_VISIBLE = 1u << 8,     // the canvas shows the ruler
};

inline constexpr int TOOL_STATUS_QUICK_COUNT = 5;

// A plain allocation owned by its document view; the field order is the window setup's.
struct ToolStatus {
    uint8_t quickSymbolIds[TOOL_STATUS_QUICK_COUNT]; // document symbol slots 0-49
    uint32_t quickColorIds[TOOL_STATUS_QUICK_COUNT]; // ColorIds
    uint64_t quickSymbolIndex;                       // 0-4, the current quick symbol
    uint64_t quickColorIndex;                        // 0-4, the current quick colour
    int32_t lineThickness;                           // LineThickness 0 Dotted to 4 Thick
    int32_t arrowHead;                               // ArrowHead 1-5
    int32_t tool;                                    // ToolKind
    uint32_t flags;                                  // ToolStatusFlags
};

// The notifier topic of tool statuses, registered with the current notifier on first use;
// every message is sent with the tool status as sender.
enum ToolStatusMessage : uint64_t {
    TOOL_STATUS_MESSAGE_QUICK_COLOR = 0,  // quick colour or its index
    TOOL_STATUS_MESSAGE_TOOL = 1,         // tool, line thickness, arrow head, temporary tools
    TOOL_STATUS_MESSAGE_QUICK_SYMBOL = 2, // quick symbol or its index
    TOOL_STATUS_MESSAGE_VIEW_TOGGLES = 3, // grid, crosshair or ruler
    TOOL_STATUS_MESSAGE_COUNT = 4,
};
uint64_t toolStatusTopic();

// Lifecycle. A new status takes the tool and the view toggles from the application
// preferences; copying announces nothing.
ToolStatus* toolStatusCreate();
void toolStatusDestroy(ToolStatus* status);
void toolStatusCopy(ToolStatus* destination, const ToolStatus* source);
// Puts every field that is outside its range (as a stored window setup may hold) back to
// its default, so that the indices never address outside the arrays.
void toolStatusKeepInRange(ToolStatus* status);
// Copies each field of a stored status that is inside its range over the destination's (a
// new view's status, with its defaults); flag bits no tool status uses are dropped.
void toolStatusTakeStored(ToolStatus* destination, const ToolStatus* stored);
// The rule set of the record as stored in a window setup, made on the worker. The two
// indices are stored as 32-bit integers.
OvJSONRuleSet* toolStatusJSONRules(OvJSONWorker* worker);

// Quick symbols and colours. The plain getters and setters work on the entry at the
// current index; the setters of an entry always announce, those of an index only a change.
uint8_t toolStatusGetQuickSymbolId(const ToolStatus* status);
void toolStatusSetQuickSymbolId(ToolStatus* status, uint8_t slot);
uint32_t toolStatusGetQuickColorId(const ToolStatus* status);
void toolStatusSetQuickColorId(ToolStatus* status, uint32_t colorId);
uint8_t toolStatusGetQuickSymbolIdAt(const ToolStatus* status, uint64_t index);
uint32_t toolStatusGetQuickColorIdAt(const ToolStatus* status, uint64_t index);
uint64_t toolStatusGetQuickSymbolIndex(const ToolStatus* status);
void toolStatusSetQuickSymbolIndex(ToolStatus* status, uint64_t index);
uint64_t toolStatusGetQuickColorIndex(const ToolStatus* status);
void toolStatusSetQuickColorIndex(ToolStatus* status, uint64_t index);

// Tool and line style; every setter announces, also an unchanged value.
int32_t toolStatusGetLineThickness(const ToolStatus* status);
void toolStatusSetLineThickness(ToolStatus* status, int32_t thickness);
int32_t toolStatusGetArrowHead(const ToolStatus* status);
void toolStatusSetArrowHead(ToolStatus* status, int32_t arrowHead);
int32_t toolStatusGetTool(const ToolStatus* status);
void toolStatusSetTool(ToolStatus* status, int32_t tool);
// The tool that gestures use: a temporary Eraser before a temporary Hand before the tool.
int32_t toolStatusGetToolInForce(const ToolStatus* status);

// Temporary tools; every setter announces.
bool toolStatusIsTemporaryHand(const ToolStatus* status); // Space or button Hand
void toolStatusSetSpaceHand(ToolStatus* status, bool on);
void toolStatusSetButtonHand(ToolStatus* status, bool on);
void toolStatusClearTemporaryHand(ToolStatus* status);
bool toolStatusIsTemporaryEraser(const ToolStatus* status);
void toolStatusSetButtonEraser(ToolStatus* status, bool on);
void toolStatusClearTemporaryEraser(ToolStatus* status);

// View toggles; a toggle returns the new state. The caller writes it into the matching
// preference so that the next new view starts with it.
bool toolStatusIsGridVisible(const ToolStatus* status);
bool toolStatusToggleGrid(ToolStatus* status);
bool toolStatusIsCrosshairVisible(const ToolStatus* status);
bool toolStatusToggleCrosshair(ToolStatus* status);
bool toolStatusIsRulerVisible(const ToolStatus* status);
bool toolStatusToggleRuler(ToolStatus* status);
