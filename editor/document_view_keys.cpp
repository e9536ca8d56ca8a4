// The keys typed into a document view's window: tool choice and options, quick colours,
// the temporary Hand of Space, the palette's modes, text input with its cursor keys, and
// committing, deleting and moving the selection.
#include <cstring>

#include "document/cell.h"
#include "editor/document_view_input.h"
#include "editor/document_view_input_internal.h"
#include "editor/shell_hooks.h"
#include "editor/tool_status.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "editor/work_status.h"
#include "foundation/cstring.h"
#include "foundation/notifier.h"
#include "prefs_texts/app_preferences.h"
#include "toolkit/application.h"

namespace {

// The toolkit's key codes (the positions of a US keyboard).
enum CanvasKey : uint64_t {
    KEY_A = 0,
    KEY_S = 1,
    KEY_D = 2,
    KEY_F = 3,
    KEY_H = 4,
    KEY_G = 5,
    KEY_B = 11,
    KEY_Q = 12,
    KEY_W = 13,
    KEY_E = 14,
    KEY_R = 15,
    KEY_T = 17,
    KEY_RETURN = 36,
    KEY_M = 46,
    KEY_TAB = 48,
    KEY_SPACE = 49,
    KEY_DELETE = 51,
    KEY_ESCAPE = 53,
    KEY_ENTER = 76,
    KEY_FORWARD_DELETE = 117,
    KEY_LEFT = 123,
    KEY_RIGHT = 124,
    KEY_DOWN = 125,
    KEY_UP = 126,
};

struct KeyTool {
    uint64_t key;
    int32_t tool;
};
constexpr KeyTool toolKeys[] = {
    {KEY_A, TOOL_ARROWS}, {KEY_S, TOOL_PAINT_BRUSH}, {KEY_D, TOOL_DRAW},
    {KEY_F, TOOL_LINES},  {KEY_Q, TOOL_DIAMONDS},    {KEY_W, TOOL_HEXAGONS},
    {KEY_E, TOOL_ERASER}, {KEY_R, TOOL_RECTANGLES},  {KEY_T, TOOL_TEXT},
};

// The number row and the keypad: 1 to 5 choose an option, 6 to 0 a quick colour.
struct KeyDigit {
    uint64_t key;
    uint64_t keypad;
};
constexpr KeyDigit optionKeys[] = {{18, 83}, {19, 84}, {20, 85}, {21, 86}, {23, 87}};
constexpr KeyDigit colorKeys[] = {{22, 88}, {26, 89}, {28, 91}, {25, 92}, {29, 82}};

/*
 * Shift, control, option and command on either side, caps lock and function.
 */
bool isModifierKey(uint64_t key) {
    return (key >= 54 && key <= 56) || (key >= 58 && key <= 62);
}

int digitOf(const KeyDigit (&table)[TOOL_STATUS_QUICK_COUNT], uint64_t key) {
    for (int i = 0; i < TOOL_STATUS_QUICK_COUNT; i++)
        if (table[i].key == key || table[i].keypad == key) return i;
    return -1;
}

bool held(uint32_t mask) {
    return canvasModifierHeld(mask);
}

int32_t stateInForce(const DocumentView* view) {
    return workStatusGetState(documentViewGetModeObject(view));
}

/*
 * The number keys: the option of the tool in force.
 */
void chooseOption(DocumentView* view, int digit) {
    int32_t tool = documentViewGetTool(view);
    if (toolModeIsNone(tool))
        toolStatusSetArrowHead(view->toolStatus, digit + 1);
    else if (toolModeIsShapeLike(tool))
        toolStatusSetLineThickness(view->toolStatus, digit);
    else
        toolStatusSetQuickSymbolIndex(view->toolStatus, uint64_t(digit));
}

void eraseCursorCell(DocumentView* view) {
    OvPos cursor = documentViewGetCursorCell(view);
    workEraseRect(view->work, OvRect{OvPos{cursor.x - 0.5, cursor.y - 0.5}, OvSize{1, 1}});
    // Erasing announces nothing by itself; the canvas must show the cell gone.
    ovPublish(view->work, workTopic(), WORK_MESSAGE_CONTENT, nullptr);
}

bool isControl(int32_t c) {
    return c < 32 || (c >= 127 && c < 160);
}

} // namespace

/*
 * The order matters: while a temporary tool is held only tool and selection keys count; in
 * text input the cursor and text keys come first, and Delete, Forward Delete and Esc act
 * there and then go on, so that Delete also deletes the selection and Esc also acts on the
 * palette. The tool keys take Esc in every state, so the selection keys never see it.
 */
bool documentViewKeyDown(DocumentView* view) {
    const OvKeyStroke* stroke = ovGetCurrentKeyStroke();
    if (!stroke) return false;
    uint64_t key = ovGetKeyStrokeKeyCode(stroke);
    bool handled;
    if (toolStatusIsTemporaryHand(view->toolStatus) ||
        toolStatusIsTemporaryEraser(view->toolStatus)) {
        handled = documentViewHandleToolKey(view, key) || documentViewHandleSelectionKey(view, key);
    } else if (documentViewIsTextInputActive(view)) {
        handled = documentViewHandleArrowKey(view, key) || documentViewHandleTextKey(view, key) ||
                  documentViewHandleToolKey(view, key) || documentViewHandleSelectionKey(view, key);
    } else {
        handled = documentViewHandleToolKey(view, key) || documentViewHandleSelectionKey(view, key);
    }
    OvPos cursor = documentViewGetCursorCell(view);
    workSetPasteAnchor(view->work, cursor.x, cursor.y);
    return handled;
}

void documentViewKeyUp(DocumentView* view) {
    const OvKeyStroke* stroke = ovGetCurrentKeyStroke();
    if (!stroke) return;
    uint64_t key = ovGetKeyStrokeKeyCode(stroke);
    if (isModifierKey(key)) documentViewApplyTool(view);
    if (key == KEY_SPACE) toolStatusSetSpaceHand(view->toolStatus, false);
}

/*
 * The number keys serve the tool in force: a held Space or right button changes what they
 * choose only while held.
 */
bool documentViewHandleToolKey(DocumentView* view, uint64_t key) {
    for (const KeyTool& entry : toolKeys) {
        if (entry.key == key) {
            documentViewSelectTool(view, entry.tool);
            return true;
        }
    }
    int32_t state = stateInForce(view);
    int digit = digitOf(optionKeys, key);
    if (digit >= 0) {
        chooseOption(view, digit);
        return true;
    }
    digit = digitOf(colorKeys, key);
    if (digit >= 0) {
        toolStatusSetQuickColorIndex(view->toolStatus, uint64_t(digit));
        return true;
    }
    switch (key) {
    case KEY_M:
        if (state == WORK_STATUS_COLLAPSED || state == WORK_STATUS_TOOLS)
            documentViewSelectTool(view, TOOL_SELECT);
        return true;
    case KEY_H:
        prefsSetCrosshairVisible(toolStatusToggleCrosshair(view->toolStatus));
        return true;
    case KEY_G:
        prefsSetGridVisible(toolStatusToggleGrid(view->toolStatus));
        return true;
    case KEY_B:
        prefsSetRulerVisible(toolStatusToggleRuler(view->toolStatus));
        return true;
    case KEY_TAB:
        documentViewSetMode(view, state == WORK_STATUS_COLLAPSED ? WORK_STATUS_TOOLS
                                                                 : WORK_STATUS_COLLAPSED);
        return true;
    case KEY_SPACE:
        toolStatusSetSpaceHand(view->toolStatus, true);
        return true;
    case KEY_ESCAPE:
        if (state == WORK_STATUS_COLLAPSED)
            documentViewSelectTool(view, TOOL_SELECT);
        else if (state == WORK_STATUS_TOOLS)
            documentViewSetMode(view, WORK_STATUS_COLLAPSED);
        else
            shellLeavePalettePanel();
        return true;
    default:
        break;
    }
    if (isModifierKey(key)) {
        documentViewApplyTool(view);
        return true;
    }
    return false;
}

bool documentViewHandleSelectionKey(DocumentView* view, uint64_t key) {
    if (held(CANVAS_CONTROL)) return false;
    switch (key) {
    case KEY_RETURN:
    case KEY_ENTER:
        workCommitAndRefresh(view->work);
        return true;
    case KEY_DELETE:
    case KEY_FORWARD_DELETE:
        workDeleteSelection(view->work);
        return true;
    case KEY_ESCAPE:
        if (!documentViewIsButtonDown(view)) return false;
        workCancelFloating(view->work);
        return true;
    case KEY_LEFT:
    case KEY_RIGHT:
    case KEY_DOWN:
    case KEY_UP:
        if (!held(CANVAS_COMMAND)) return false;
        documentViewMoveSelection(view, key);
        return true;
    default:
        return false;
    }
}

/*
 * Lifting first makes the move an edit of its own that stays pending: Return, a press or
 * undo ends it.
 */
void documentViewMoveSelection(DocumentView* view, uint64_t key) {
    VexoWork* work = view->work;
    if (!workHasSelection(work)) return;
    if (!workHasLiftedSelection(work))
        workLiftSelection(work, held(CANVAS_COMMAND) && held(CANVAS_OPTION));
    documentViewSetFlags(view, DOCUMENT_VIEW_MOVING_SELECTION, true);
    int32_t step = held(CANVAS_SHIFT) ? 8 : 1;
    int32_t dx = key == KEY_LEFT ? -step : key == KEY_RIGHT ? step : 0;
    int32_t dy = key == KEY_DOWN ? -step : key == KEY_UP ? step : 0;
    workMoveSelectionBy(work, dx, dy);
}

bool documentViewHandleArrowKey(DocumentView* view, uint64_t key) {
    if (held(CANVAS_COMMAND) || held(CANVAS_CONTROL)) return false;
    int64_t step = held(CANVAS_SHIFT) ? 8 : 1;
    switch (key) {
    case KEY_LEFT:
        documentViewMoveCursor(view, -step, 0);
        return true;
    case KEY_RIGHT:
        documentViewMoveCursor(view, step, 0);
        return true;
    case KEY_DOWN:
    case KEY_UP: {
        int64_t sign = key == KEY_UP ? 1 : -1;
        if (held(CANVAS_OPTION))
            documentViewMoveCursor(view, 0, sign);
        else if (held(CANVAS_SHIFT))
            documentViewMoveCursor(view, 0, sign * 8);
        else if (key == KEY_UP)
            documentViewCursorUp(view);
        else
            documentViewCursorDown(view);
        return true;
    }
    default:
        return false;
    }
}

/*
 * Typed characters become cells only for the printable ASCII range the stroke font draws.
 * A key that types another printable character (an accented letter of a dead key, a CJK
 * character) is taken and writes nothing: it must not fall through to the tool keys and pick
 * a tool. A key with no text, or with control characters only, goes on to them.
 */
bool documentViewHandleTextKey(DocumentView* view, uint64_t key) {
    if (held(CANVAS_COMMAND) || held(CANVAS_CONTROL)) return false;
    VexoWork* work = view->work;
    switch (key) {
    case KEY_RETURN:
    case KEY_ENTER:
        if (held(CANVAS_OPTION)) {
            view->start = documentViewGetCursorCell(view);
            ovPublish(work, workTopic(), WORK_MESSAGE_POINTER_MARKS, nullptr);
        } else {
            workCommitEdit(work);
            documentViewNewLine(view);
        }
        return true;
    case KEY_DELETE:
        workCommitEdit(work);
        documentViewMoveCursor(view, -1, 0);
        eraseCursorCell(view);
        return false;
    case KEY_FORWARD_DELETE:
        workCommitEdit(work);
        eraseCursorCell(view);
        return false;
    case KEY_ESCAPE:
        workCommitAndRefresh(work);
        return false;
    default:
        break;
    }
    const char* text = ovGetCurrentKeyText();
    uint64_t left = std::strlen(text);
    bool written = false;
    bool printable = false;
    while (left > 0) {
        uint64_t length;
        int32_t c = ovDecodeUTF8CodePoint(text, left, &length);
        text += length;
        left -= length;
        if (c < 0 || isControl(c)) continue;
        printable = true;
        if (c > CELL_CODE_LAST_CHARACTER) continue;
        OvPos cursor = documentViewGetCursorCell(view);
        Cell cell = cellMake(CellCode(c), int32_t(toolStatusGetQuickColorId(view->toolStatus)));
        workStrokeLine(work, cell, false, cursor.x, cursor.y, cursor.x, cursor.y);
        documentViewCursorRight(view);
        written = true;
    }
    return written || printable;
}

void documentViewClearButtonTools(DocumentView* view) {
    toolStatusSetButtonHand(view->toolStatus, false);
    toolStatusSetButtonEraser(view->toolStatus, false);
}
