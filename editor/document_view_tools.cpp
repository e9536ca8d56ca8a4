// The tool half of the canvas controller: what a press starts, what every step of the drag
// puts into the work's pending edit, and what the release commits.
#include <cmath>

#include "document/canvas_element.h"
#include "document/canvas_element_edge.h"
#include "document/cell.h"
#include "document/document.h"
#include "document/symbol.h"
#include "editor/document_view_input.h"
#include "editor/document_view_input_internal.h"
#include "editor/layer_edit.h"
#include "editor/tool_status.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "toolkit/mouse_hiding.h"

namespace {

OvPos roundPos(OvPos pos) {
    return OvPos{std::round(pos.x), std::round(pos.y)};
}

void setFlags(DocumentView* view, uint32_t bits) {
    view->flags |= bits;
}

/*
 * The rectangle of the cells from s to e, whichever way the drag went.
 */
OvRect cellRect(OvPos s, OvPos e) {
    return OvRect{OvPos{std::fmin(s.x, e.x), std::fmin(s.y, e.y)},
                  OvSize{std::fabs(e.x - s.x), std::fabs(e.y - s.y)}};
}

void constrainWhileShift(DocumentView* view, int32_t mode) {
    if (canvasModifierHeld(CANVAS_SHIFT)) documentViewConstrainDrag(view, mode);
}

/*
 * Shapes are drawn anew on every step: what the last step put into the pending edit goes.
 */
void discard(DocumentView* view) {
    layerEditDiscardChanges(view->work->edit);
}

/*
 * A click (no drag) points the arrow along +x. The shaft grows with the line so that a thick
 * head does not swallow it.
 */
void arrowsStep(DocumentView* view, const ToolStatus* tools) {
    VexoWork* work = view->work;
    int32_t thickness = toolStatusGetLineThickness(tools);
    int32_t head = toolStatusGetArrowHead(tools);
    if (view->pressed->kind != ELEMENT_CELL_MARKER) {
        workSetEdgeArrowHead(work, view->pressed, head, view->start.x, view->start.y, view->end.x,
                             view->end.y);
        return;
    }
    documentViewConstrainDrag(view, DOCUMENT_VIEW_CONSTRAIN_LINES);
    OvPos s = roundPos(view->start);
    OvPos e = roundPos(view->end);
    OvPos v{e.x - s.x, e.y - s.y};
    double length = std::hypot(v.x, v.y);
    v = length > 0 ? OvPos{v.x * 2 / length, v.y * 2 / length} : OvPos{2, 0};
    double factor = thickness == LINE_THICKNESS_MEDIUM  ? 2
                    : thickness == LINE_THICKNESS_THICK ? 3
                                                        : 1;
    workAddEdgeLine(work, ARROW_HEAD_NONE, head, nullptr, nullptr, thickness, s.x - v.x * factor,
                    s.y - v.y * factor, s.x, s.y,
                    static_cast<int32_t>(toolStatusGetQuickColorId(tools)), false);
}

/*
 * The edge's ends are where the work will put them: a joint point candidate gives its own
 * position, anything else the rounded drag point. An edge never joins a point to itself, nor
 * two places that coincide (a corner of a rectangle holds two joint points at one place), so
 * the same point twice leaves the end to a new point and coinciding ends give no edge.
 */
void linesStep(DocumentView* view, const ToolStatus* tools) {
    constrainWhileShift(view, DOCUMENT_VIEW_CONSTRAIN_LINES);
    Element* startElement = view->pressed;
    Element* endElement = view->hovered == view->pressed ? nullptr : view->hovered;
    auto endAt = [](Element* element, OvPos dragPoint) {
        if (element && element->kind == ELEMENT_JOINT_POINT) return elementGetPosition(element);
        return roundPos(dragPoint);
    };
    OvPos s = endAt(startElement, view->start);
    OvPos e = endAt(endElement, view->end);
    if (s.x == e.x && s.y == e.y) return;
    int32_t head = toolStatusGetArrowHead(tools);
    workAddEdgeLine(view->work, canvasModifierHeld(CANVAS_OPTION) ? head : ARROW_HEAD_NONE,
                    canvasModifierHeld(CANVAS_COMMAND) ? head : ARROW_HEAD_NONE, startElement,
                    endElement, toolStatusGetLineThickness(tools), view->start.x, view->start.y,
                    view->end.x, view->end.y,
                    static_cast<int32_t>(toolStatusGetQuickColorId(tools)), true);
}

void drawStep(DocumentView* view, const ToolStatus* tools) {
    constrainWhileShift(view, DOCUMENT_VIEW_CONSTRAIN_LINES);
    uint8_t slot = toolStatusGetQuickSymbolId(tools);
    Symbol* symbol = documentGetSymbol(view->work->document, slot);
    Cell cell = cellMake(static_cast<CellCode>(CELL_CODE_SYMBOL | slot),
                         static_cast<int32_t>(toolStatusGetQuickColorId(tools)));
    workStrokeLine(view->work, cell, symbol && symbolGetLarge(symbol), view->previous.x,
                   view->previous.y, view->end.x, view->end.y);
}

/*
 * A drag that started on the selection moves it (along an axis or a diagonal with shift);
 * any other drag selects what its rectangle covers (a square with shift, edges with both their
 * points with command), or with option takes that out of the selection.
 */
void selectStep(DocumentView* view) {
    VexoWork* work = view->work;
    if (documentViewHasFlags(view, DOCUMENT_VIEW_MOVING_SELECTION)) {
        constrainWhileShift(view, DOCUMENT_VIEW_CONSTRAIN_LINES);
        workMoveSelectionTo(work, view->end.x - view->start.x, view->end.y - view->start.y);
        return;
    }
    constrainWhileShift(view, DOCUMENT_VIEW_CONSTRAIN_SQUARE);
    OvRect rect = cellRect(roundPos(view->start), roundPos(view->end));
    if (canvasModifierHeld(CANVAS_OPTION)) {
        workDeselectRect(work, true, rect);
    } else {
        workSelectRect(work, canvasModifierHeld(CANVAS_COMMAND), rect);
    }
}

/*
 * The pending edits and the dropped selection become one undo step before the tool starts.
 */
void commonEnding(DocumentView* view) {
    workDeselect(view->work);
    workCommitEdit(view->work);
    setFlags(view, DOCUMENT_VIEW_BUTTON_DOWN);
    documentViewApplyTool(view);
}

/*
 * The press lands on the selection: a point, an edge or a cell with a code that it holds.
 */
bool pressOnSelection(DocumentView* view) {
    return elementIsNotEmpty(view->hovered) &&
           layerEditContainsElement(workGetFloating(view->work), view->hovered);
}

} // namespace

/*
 * Which branch a Select press takes depends on the modifiers first, the place second: shift
 * adds to the selection and option (without command) takes from it wherever the press lands;
 * only then does a press on the selection lift it (command and option: a copy).
 */
void documentViewPress(DocumentView* view) {
    if (!canvasEditingAllowed(view)) return;
    documentViewBeginDrag(view);
    VexoWork* work = view->work;
    bool shift = canvasModifierHeld(CANVAS_SHIFT);
    bool option = canvasModifierHeld(CANVAS_OPTION);
    bool command = canvasModifierHeld(CANVAS_COMMAND);
    switch (documentViewGetTool(view)) {
    case TOOL_DIAMONDS:
    case TOOL_HEXAGONS:
    case TOOL_LINES:
    case TOOL_RECTANGLES:
        setFlags(view, DOCUMENT_VIEW_SHOWS_SIZE);
        commonEnding(view);
        break;
    case TOOL_ERASER:
        toolStatusSetButtonEraser(view->toolStatus, true);
        commonEnding(view);
        break;
    case TOOL_HAND:
        toolStatusSetButtonHand(view->toolStatus, true);
        setFlags(view, DOCUMENT_VIEW_BUTTON_DOWN);
        documentViewApplyTool(view);
        break;
    case TOOL_SELECT:
        if (shift || (option && !command)) {
            setFlags(view, DOCUMENT_VIEW_SHOWS_SIZE);
            workCommitEdit(work);
            setFlags(view, DOCUMENT_VIEW_BUTTON_DOWN);
            documentViewApplyTool(view);
        } else if (pressOnSelection(view)) {
            if (!workHasLiftedSelection(work)) workLiftSelection(work, command && option);
            setFlags(view, DOCUMENT_VIEW_MOVING_SELECTION | DOCUMENT_VIEW_SHOWS_SIZE |
                               DOCUMENT_VIEW_BUTTON_DOWN);
            documentViewApplyTool(view);
        } else {
            setFlags(view, DOCUMENT_VIEW_SHOWS_SIZE);
            commonEnding(view);
        }
        break;
    default: // Arrows, Draw, Paint Brush, Text
        commonEnding(view);
        break;
    }
}

/*
 * One step of the drag under way, run on every pointer movement while the button is down:
 * the shape tools throw away what the last step put into the pending edit and build the shape
 * anew from the press point, Draw, Eraser and Paint Brush add to the edit along the drag, and
 * the Hand moves the view against the pointer.
 */
void documentViewApplyTool(DocumentView* view) {
    if (!canvasEditingAllowed(view) || !documentViewIsButtonDown(view)) return;
    documentViewAdvanceDrag(view);
    VexoWork* work = view->work;
    const ToolStatus* tools = view->toolStatus;
    int32_t thickness = toolStatusGetLineThickness(tools);
    auto color = static_cast<int32_t>(toolStatusGetQuickColorId(tools));
    bool shift = canvasModifierHeld(CANVAS_SHIFT);
    bool option = canvasModifierHeld(CANVAS_OPTION);
    bool command = canvasModifierHeld(CANVAS_COMMAND);
    switch (documentViewGetTool(view)) {
    case TOOL_ARROWS:
        discard(view);
        arrowsStep(view, tools);
        break;
    case TOOL_DIAMONDS:
        discard(view);
        workAddDiamondEdges(work, command, shift, thickness, color, view->start.x, view->start.y,
                            view->end.x, view->end.y);
        break;
    case TOOL_DRAW:
        drawStep(view, tools);
        break;
    case TOOL_ERASER:
        constrainWhileShift(view, DOCUMENT_VIEW_CONSTRAIN_LINES);
        workEraseRect(work, view->pointerBox);
        break;
    case TOOL_HAND:
        // Each movement moves the view once: the step runs again for a tool or modifier
        // change during the drag (the middle button's Hand is one), which is no movement.
        view->center.x -= view->delta.x;
        view->center.y -= view->delta.y;
        view->delta = OvPos{0, 0};
        break;
    case TOOL_HEXAGONS:
        discard(view);
        workAddHexagonEdges(work, command, shift, thickness, color, view->start.x, view->start.y,
                            view->end.x, view->end.y);
        break;
    case TOOL_LINES:
        discard(view);
        linesStep(view, tools);
        break;
    case TOOL_PAINT_BRUSH:
        constrainWhileShift(view, DOCUMENT_VIEW_CONSTRAIN_LINES);
        workPaintRect(work, thickness, color, option, view->pointerBox);
        break;
    case TOOL_RECTANGLES:
        discard(view);
        constrainWhileShift(view, DOCUMENT_VIEW_CONSTRAIN_SQUARE);
        workAddRectangleEdges(work, command, option, thickness, color,
                              cellRect(roundPos(view->start), roundPos(view->end)));
        break;
    case TOOL_SELECT:
        selectStep(view);
        break;
    case TOOL_TEXT:
        ovHideMouseUntilMovement(true);
        break;
    default:
        break;
    }
}

/*
 * The Hand and the temporary tools leave nothing behind; every other gesture is one step.
 */
void documentViewRelease(DocumentView* view) {
    if (documentViewGetTool(view) == TOOL_HAND) {
        toolStatusSetButtonHand(view->toolStatus, false);
    } else {
        if (documentViewGetTool(view) == TOOL_ERASER)
            toolStatusSetButtonEraser(view->toolStatus, false);
        workCommitEdit(view->work);
    }
    view->flags &= ~static_cast<uint32_t>(DOCUMENT_VIEW_SHOWS_SIZE | DOCUMENT_VIEW_BUTTON_DOWN |
                                          DOCUMENT_VIEW_MOVING_SELECTION);
}
