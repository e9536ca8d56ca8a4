// What a document view does with the mouse: it maps the pointer from the canvas space's
// points to layer cells, finds the element under it, keeps the drag points of the gesture
// under way and runs the tools on the view's work, and it keeps the text cursor. The window
// hands it the mouse events; the status line shows where the pointer is.
#pragma once
#include <cstdint>

#include "editor/document_view.h"
#include "foundation/rect.h"

struct Element;

// Messages of documentViewTopic, published with the view as the object and no data.
enum DocumentViewMessage : uint64_t {
    DOCUMENT_VIEW_MESSAGE_CENTER = 0, // the centre or the zoom changed
    DOCUMENT_VIEW_MESSAGE_CURSOR = 1, // the text cursor moved
    DOCUMENT_VIEW_MESSAGE_COUNT = 2,
};

// How the shift key bends a drag (documentViewConstrainDrag).
enum DocumentViewConstraint : int32_t {
    DOCUMENT_VIEW_CONSTRAIN_SQUARE = 0, // a square from the press point
    DOCUMENT_VIEW_CONSTRAIN_LINES = 1,  // horizontal, vertical or 45 degrees
};

// The topic, registered with the current notifier on first use.
uint64_t documentViewTopic();

// The tool that gestures use: a temporary Eraser, else a temporary Hand, else the tool.
int32_t documentViewGetTool(const DocumentView* view);
// The status in force for the view: the application's unless it is ready, then the work's
// unless it is idle, then the view's own mode.
WorkStatus* documentViewGetModeObject(const DocumentView* view);

// Pointer. x, y: the mouse in points from the lower left corner of the canvas space;
// dx, dy: its movement in points; space: the canvas space (only its size is read).
void documentViewMouseMoved(DocumentView* view, bool inside, double x, double y, double dx,
                            double dy, OvRect space);

// Drag points; each announces workTopic WORK_MESSAGE_POINTER_MARKS.
void documentViewHover(DocumentView* view);       // the drag end follows the pointer
void documentViewBeginDrag(DocumentView* view);   // the pointer becomes the press point
void documentViewAdvanceDrag(DocumentView* view); // the old end becomes the previous point
// The shift constraint: the press point is rounded to a cell and the end bent towards it.
void documentViewConstrainDrag(DocumentView* view, int32_t mode);

// One gesture. Press and the tool step do nothing unless the status in force allows editing;
// the step also needs the button down. The release commits what the gesture left pending.
void documentViewPress(DocumentView* view);
void documentViewApplyTool(DocumentView* view);
void documentViewRelease(DocumentView* view);

// Shows the pointer (or the text cursor) and the drag's size in the palette's tip line.
void documentViewStatusText(DocumentView* view);

// Getters. Cells are rounded half away from zero.
OvPos documentViewGetPointerCell(const DocumentView* view);
OvRect documentViewGetPointerBox(const DocumentView* view);
OvPos documentViewGetDragStart(const DocumentView* view);
OvPos documentViewGetDragEnd(const DocumentView* view);
OvPos documentViewGetDragPrevious(const DocumentView* view);
OvPos documentViewGetDragVector(const DocumentView* view); // end minus start
Element* documentViewGetHovered(const DocumentView* view); // the view's, not retained
Element* documentViewGetPressed(const DocumentView* view); // the view's, not retained
OvPos documentViewGetPointerDelta(const DocumentView* view);
OvPos documentViewGetCursorCell(const DocumentView* view);
bool documentViewIsPointerInside(const DocumentView* view);
bool documentViewIsButtonDown(const DocumentView* view);
bool documentViewHasFlags(const DocumentView* view, uint32_t bits); // every bit set
void documentViewSetFlags(DocumentView* view, uint32_t bits, bool on);
// The Text tool is in force and its button-down flag (text input) is set.
bool documentViewIsTextInputActive(const DocumentView* view);

// Text cursor (whole cells); every move announces DOCUMENT_VIEW_MESSAGE_CURSOR. The moves
// run the tool step while text input is active and keep the cursor in sight.
void documentViewSetCursorCell(DocumentView* view, double x, double y);
void documentViewMoveCursor(DocumentView* view, int64_t dx, int64_t dy);
void documentViewCursorUp(DocumentView* view);   // one text row up
void documentViewCursorDown(DocumentView* view); // one text row down
void documentViewNewLine(DocumentView* view);    // the next row, back at the press column
void documentViewCursorRight(DocumentView* view);
void documentViewScrollToCursor(DocumentView* view); // nothing while the view has no window

// What the canvas draws at the pointer: 0 nothing, 1 the hovered element, 2 the brush (drawn
// as nothing), 3 the text column, 4 the start cell, 5 the end cell, 6 end and start cells,
// 7 the rubber band.
int32_t documentViewGetPointerMark(const DocumentView* view);
// 1 while text input is active, else 2 while the pointer is outside the canvas, else 0.
int32_t documentViewGetCursorKind(const DocumentView* view);
