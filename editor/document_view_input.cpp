// The pointer half of the canvas controller: the mouse mapped to cells, the element under
// it, the drag points, the shift constraint, the text cursor and the status line.
#include "editor/document_view_input.h"

#include <cmath>
#include <cstring>

#include "document/canvas_element.h"
#include "document/canvas_element_cell_marker.h"
#include "document/document.h"
#include "document/geometry_raster_aspect.h"
#include "document/grid_settings.h"
#include "editor/canvas_draw.h"
#include "editor/document_view_input_internal.h"
#include "editor/layer_edit.h"
#include "editor/shell_hooks.h"
#include "editor/tool_status.h"
#include "editor/work.h"
#include "editor/work_status.h"
#include "foundation/cstring.h"
#include "foundation/notifier.h"
#include "foundation/number_text.h"
#include "prefs_texts/interface_texts.h"
#include "prefs_texts/text_ids.h"
#include "toolkit/application.h"
#include "toolkit/key_stroke.h"

namespace {

OvNotifier* topicOwner = nullptr;
uint64_t topicId = 0;

/*
 * Cells are rounded half away from zero; adding 0 turns a rounded -0.3 into +0, so that
 * the status line never shows "-0.0".
 */
double roundCell(double value) {
    return std::round(value) + 0.0;
}

OvPos roundPos(OvPos pos) {
    return OvPos{roundCell(pos.x), roundCell(pos.y)};
}

void setFlag(DocumentView* view, uint32_t bits, bool on) {
    view->flags = on ? view->flags | bits : view->flags & ~bits;
}

/*
 * The box of the Eraser and the Paint Brush keeps the same size on the screen at every zoom:
 * two screen cells around the drag end.
 */
void updatePointerBox(DocumentView* view) {
    double half = 1 / view->zoom;
    view->pointerBox =
        OvRect{OvPos{view->end.x - half, view->end.y - half}, OvSize{2 * half, 2 * half}};
}

void announcePointerMarks(DocumentView* view) {
    updatePointerBox(view);
    ovPublish(view->work, workTopic(), WORK_MESSAGE_POINTER_MARKS, nullptr);
}

void replaceHovered(DocumentView* view, Element* element) {
    if (!element) {
        // Off the sheet nothing can be found, not even a cell: an empty marker stands in,
        // as at creation, so that hovered is never null.
        Cell empty;
        cellClear(&empty);
        element = reinterpret_cast<Element*>(cellMarkerCreate(empty, 0, 0));
    }
    ovRelease(view->hovered);
    view->hovered = element;
}

void announceCursor(DocumentView* view) {
    ovPublish(view, documentViewTopic(), DOCUMENT_VIEW_MESSAGE_CURSOR, nullptr);
}

int32_t gridType(const DocumentView* view) {
    return gridSettingsGetGridType(documentGetGridSettings(view->work->document));
}

/*
 * The text rows of the document lie this many cells apart.
 */
int64_t rowPeriod(const DocumentView* view) {
    return rasterAspectRowPeriod(
        gridSettingsGetRasterAspect(documentGetGridSettings(view->work->document)));
}

/*
 * The sign rule of the 45-degree constraint: the bent coordinate follows the other one when
 * both offsets point the same way (both positive or both not positive).
 */
double alongDiagonal(double dx, double dy, double value) {
    bool same = (dx > 0 && dy > 0) || (dx <= 0 && dy <= 0);
    return same ? value : -value;
}

/*
 * "a / b" with places decimals after lead and a space (none without a lead), in temporary
 * memory: the text "%s %.1f / %.1f" prints, made on every pointer move without a formatter.
 */
const char* statusPair(const char* lead, double a, double b, int places) {
    size_t leadSize = lead ? std::strlen(lead) + 1 : 0;
    auto* text = static_cast<char*>(ovMallocTmp(leadSize + 2 * kFixedTextSize + 4));
    char* out = text;
    if (lead) {
        std::memcpy(out, lead, leadSize - 1);
        out += leadSize;
        out[-1] = ' ';
    }
    out += ovPrintFixedPlaces(out, a, places);
    std::memcpy(out, " / ", 3);
    out += 3;
    out += ovPrintFixedPlaces(out, b, places);
    *out = 0;
    return text;
}

} // namespace

/*
 * A test or a restarted application may bring a new notifier, possibly at the address of an
 * old one: the id is only kept while it still names a topic of this shape there.
 */
uint64_t documentViewTopic() {
    OvNotifier* current = ovGetCurrentNotifier();
    bool known = current && current == topicOwner && topicId != 0 &&
                 topicId < current->topicCount && current->topics[topicId] &&
                 current->topics[topicId]->messageCount == DOCUMENT_VIEW_MESSAGE_COUNT;
    if (!known) {
        topicOwner = current;
        topicId = ovRegisterTopic(DOCUMENT_VIEW_MESSAGE_COUNT);
    }
    return topicId;
}

int32_t documentViewGetTool(const DocumentView* view) {
    return toolStatusGetToolInForce(view->toolStatus);
}

// ---------------------------------------------------------------------------------------
// Shared with the tool half.

bool canvasModifierHeld(uint32_t mask) {
    const OvKeyStroke* stroke = ovGetCurrentKeyStroke();
    return stroke && ovIsKeyStrokeModifier(stroke, mask);
}

bool canvasEditingAllowed(const DocumentView* view) {
    return isKind3or4(documentViewGetModeObject(view));
}

OvSize canvasCellSize(const DocumentView* view) {
    const GridSettings* grid = documentGetGridSettings(view->work->document);
    return rasterAspectCellSize(gridSettingsGetRasterAspect(grid), gridSettingsGetSpacing(grid));
}

/*
 * Positions are shown in grid squares (halves of cells) with one decimal, or in whole cells
 * on the Checkers grid, where a drag's size is its number of cells rather than its length.
 */
void canvasStatusTexts(const DocumentView* view, const char** title, const char** value) {
    bool checkers = gridType(view) == GRID_TYPE_CHECKERS;
    int places = checkers ? 0 : 1;
    *title = nullptr;
    *value = nullptr;
    auto position = [checkers, places](OvPos cell) {
        if (checkers) return statusPair(nullptr, cell.x, cell.y, places);
        return statusPair(nullptr, cell.x * 0.5 + 0.0, cell.y * 0.5 + 0.0, places);
    };
    if (documentViewIsTextInputActive(view)) {
        *title = position(roundPos(view->cursor));
        *value = l10nGetText(TEXT_TEXT_INPUT);
        return;
    }
    if (documentViewIsPointerInside(view)) *title = position(documentViewGetPointerCell(view));
    if (!documentViewHasFlags(view, DOCUMENT_VIEW_SHOWS_SIZE)) return;
    OvPos start = roundPos(view->start);
    OvPos end = roundPos(view->end);
    const char* delta = l10nGetText(TEXT_DELTA);
    if (checkers) {
        *value = statusPair(delta, end.x + 1 - start.x + 0.0, end.y + 1 - start.y + 0.0, places);
    } else {
        *value =
            statusPair(delta, (end.x - start.x) * 0.5 + 0.0, (end.y - start.y) * 0.5 + 0.0, places);
    }
}

// ---------------------------------------------------------------------------------------
// Pointer.

/*
 * A drag that leaves the canvas goes on: with the button down the pointer still counts as
 * inside. A position that maps to no number (a degenerate space or zoom) leaves the pointer
 * where it was rather than spreading NaN into the tools.
 */
void documentViewMouseMoved(DocumentView* view, bool inside, double x, double y, double dx,
                            double dy, OvRect space) {
    setFlag(view, DOCUMENT_VIEW_POINTER_INSIDE,
            inside || documentViewHasFlags(view, DOCUMENT_VIEW_BUTTON_DOWN));
    OvSize cell = canvasCellSize(view);
    double z = view->zoom;
    OvPos pointer{view->center.x + (x - space.size.width / 2) / (z * cell.width),
                  view->center.y + (y - space.size.height / 2) / (z * cell.height)};
    OvPos delta{dx / (z * cell.width), dy / (z * cell.height)};
    if (std::isfinite(pointer.x) && std::isfinite(pointer.y)) view->pointer = pointer;
    view->delta = std::isfinite(delta.x) && std::isfinite(delta.y) ? delta : OvPos{0, 0};
    // Near elements are easier to hit when they are drawn small.
    double scale = documentViewGetResolutionFactor(view) * z;
    double radius = scale > 2 ? 0.5 : 1 / scale;
    replaceHovered(
        view, layerEditFindNearest(view->work->edit, view->pointer.x, view->pointer.y, radius));
    documentViewStatusText(view);
}

void documentViewHover(DocumentView* view) {
    view->rawEnd = view->end = view->pointer;
    announcePointerMarks(view);
}

void documentViewBeginDrag(DocumentView* view) {
    view->rawEnd = view->end = view->pointer;
    view->cursor = roundPos(view->pointer);
    view->start = view->previous = view->pointer;
    Element* old = view->pressed;
    view->pressed = static_cast<Element*>(ovRetain(view->hovered));
    ovRelease(old);
    announcePointerMarks(view);
}

void documentViewAdvanceDrag(DocumentView* view) {
    view->previous = view->end;
    view->rawEnd = view->end = view->pointer;
    announcePointerMarks(view);
}

/*
 * The press point is rounded first, so that the bent end lies on a line through a cell;
 * previous becomes the press point, so a shifted stroke always runs from there.
 */
void documentViewConstrainDrag(DocumentView* view, int32_t mode) {
    view->start = roundPos(view->start);
    OvPos start = view->start;
    double dx = view->end.x - start.x;
    double dy = view->end.y - start.y;
    double ax = std::fabs(dx);
    double ay = std::fabs(dy);
    if (mode == DOCUMENT_VIEW_CONSTRAIN_LINES) {
        if (ax >= 2 * ay) {
            view->end.y = start.y;
        } else if (ax >= ay) {
            view->end.y = start.y + alongDiagonal(dx, dy, dx);
        } else if (2 * ax >= ay) {
            view->end.x = start.x + alongDiagonal(dx, dy, dy);
        } else {
            view->end.x = start.x;
        }
    } else if (ax >= ay) {
        view->end.y = start.y + alongDiagonal(dx, dy, dx);
    } else {
        view->end.x = start.x + alongDiagonal(dx, dy, dy);
    }
    view->previous = start;
    updatePointerBox(view);
}

void documentViewStatusText(DocumentView* view) {
    const char* title;
    const char* value;
    canvasStatusTexts(view, &title, &value);
    shellShowTip(title, value);
}

// ---------------------------------------------------------------------------------------
// Getters.

OvPos documentViewGetPointerCell(const DocumentView* view) {
    return roundPos(view->pointer);
}

OvRect documentViewGetPointerBox(const DocumentView* view) {
    return view->pointerBox;
}

OvPos documentViewGetDragStart(const DocumentView* view) {
    return view->start;
}

OvPos documentViewGetDragEnd(const DocumentView* view) {
    return view->end;
}

OvPos documentViewGetDragPrevious(const DocumentView* view) {
    return view->previous;
}

OvPos documentViewGetDragVector(const DocumentView* view) {
    return OvPos{view->end.x - view->start.x, view->end.y - view->start.y};
}

Element* documentViewGetHovered(const DocumentView* view) {
    return view->hovered;
}

Element* documentViewGetPressed(const DocumentView* view) {
    return view->pressed;
}

OvPos documentViewGetPointerDelta(const DocumentView* view) {
    return view->delta;
}

OvPos documentViewGetCursorCell(const DocumentView* view) {
    return view->cursor;
}

bool documentViewIsPointerInside(const DocumentView* view) {
    return documentViewHasFlags(view, DOCUMENT_VIEW_POINTER_INSIDE);
}

bool documentViewIsButtonDown(const DocumentView* view) {
    return documentViewHasFlags(view, DOCUMENT_VIEW_BUTTON_DOWN);
}

bool documentViewHasFlags(const DocumentView* view, uint32_t bits) {
    return (view->flags & bits) == bits;
}

void documentViewSetFlags(DocumentView* view, uint32_t bits, bool on) {
    setFlag(view, bits, on);
}

void documentViewSetDragStart(DocumentView* view, double x, double y) {
    view->start = OvPos{x, y};
}

void documentViewUpdatePointerBox(DocumentView* view) {
    updatePointerBox(view);
}

bool documentViewToggleFlags(DocumentView* view, uint32_t bits) {
    bool on = !documentViewHasFlags(view, bits);
    setFlag(view, bits, on);
    return on;
}

bool documentViewIsTextInputActive(const DocumentView* view) {
    return documentViewGetTool(view) == TOOL_TEXT && documentViewIsButtonDown(view);
}

// ---------------------------------------------------------------------------------------
// Text cursor.

void documentViewSetCursorCell(DocumentView* view, double x, double y) {
    view->cursor = roundPos(OvPos{x, y});
    documentViewStatusText(view);
    announceCursor(view);
}

void documentViewMoveCursor(DocumentView* view, int64_t dx, int64_t dy) {
    if (dx == 0 && dy == 0) return;
    view->cursor.x += static_cast<double>(dx);
    view->cursor.y += static_cast<double>(dy);
    announceCursor(view);
    if (documentViewIsButtonDown(view)) documentViewApplyTool(view);
    documentViewScrollToCursor(view);
    documentViewStatusText(view);
}

void documentViewCursorUp(DocumentView* view) {
    view->cursor.y += static_cast<double>(rowPeriod(view));
    announceCursor(view);
    if (documentViewIsButtonDown(view)) documentViewApplyTool(view);
    documentViewScrollToCursor(view);
    documentViewStatusText(view);
}

void documentViewCursorDown(DocumentView* view) {
    view->cursor.y -= static_cast<double>(rowPeriod(view));
    announceCursor(view);
    if (documentViewIsButtonDown(view)) documentViewApplyTool(view);
    documentViewScrollToCursor(view);
    documentViewStatusText(view);
}

/*
 * The text column is the x of the last press.
 */
void documentViewNewLine(DocumentView* view) {
    view->cursor.x = roundCell(view->start.x);
    documentViewStatusText(view);
    announceCursor(view);
    documentViewCursorDown(view);
    documentViewScrollToCursor(view);
}

void documentViewCursorRight(DocumentView* view) {
    view->cursor.x += 1;
    documentViewStatusText(view);
    announceCursor(view);
    documentViewScrollToCursor(view);
}

/*
 * The visible area is taken 10 points in from the canvas edges, so that the cursor is
 * brought back before it touches them. A view without a window has nothing to keep in sight.
 */
void documentViewScrollToCursor(DocumentView* view) {
    if (!view->window) return;
    OvSize canvas = shellGetDocumentWindowCanvasSize(view->window);
    if (!(canvas.width > 0 && canvas.height > 0)) return;
    OvSize cell = canvasCellSize(view);
    OvRect visible;
    viewVisibleRect(&visible, -10, canvas.width, canvas.height, view->center.x * cell.width,
                    view->center.y * cell.height, view->zoom);
    double x = view->cursor.x * cell.width;
    double y = view->cursor.y * cell.height;
    bool outside = x < visible.pos.x || x > visible.pos.x + visible.size.width ||
                   y < visible.pos.y || y > visible.pos.y + visible.size.height;
    if (!outside) return;
    documentViewSetCenter(view, view->cursor.x, view->cursor.y);
    announceCursor(view);
}

// ---------------------------------------------------------------------------------------
// Marks and cursor kinds.

/*
 * The temporary tools decide before the tool of the status: the right button erases and the
 * middle button pans whatever tool is chosen.
 */
int32_t documentViewGetPointerMark(const DocumentView* view) {
    // Button up, button down, by tool number.
    static constexpr int32_t marks[TOOL_COUNT][2] = {
        {1, 5}, // Arrows
        {1, 4}, // Diamonds
        {1, 5}, // Draw
        {2, 2}, // Eraser
        {0, 0}, // Hand
        {1, 4}, // Hexagons
        {1, 6}, // Lines
        {2, 2}, // Paint Brush
        {1, 6}, // Rectangles
        {1, 7}, // Select
        {1, 3}, // Text
    };
    if (toolStatusIsTemporaryEraser(view->toolStatus)) return 2;
    if (toolStatusIsTemporaryHand(view->toolStatus)) return 0;
    int32_t tool = toolStatusGetTool(view->toolStatus);
    if (tool < 0 || tool >= TOOL_COUNT) return 0;
    bool down = documentViewIsButtonDown(view);
    if (tool == TOOL_SELECT && down && documentViewHasFlags(view, DOCUMENT_VIEW_MOVING_SELECTION))
        return 0;
    return marks[tool][down ? 1 : 0];
}

int32_t documentViewGetCursorKind(const DocumentView* view) {
    if (documentViewIsTextInputActive(view)) return 1;
    return documentViewIsPointerInside(view) ? 0 : 2;
}
