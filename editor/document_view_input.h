// What a document view does with the mouse and the keys: it maps the pointer from the canvas
// space's points to layer cells, finds the element under it, keeps the drag points of the
// gesture under way and runs the tools on the view's work, keeps the text cursor, takes the
// keys typed into its window, and zooms and scrolls. The window hands it the events; the
// status line shows where the pointer is.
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

// Zoom and centre. Setting the zoom clamps it to the zoom range and keeps a fixed point in
// its place on the screen: the text cursor during text input, else the pointer while it is
// over the canvas; without one the centre stays. In and out step to the next power of two.
// Both announce DOCUMENT_VIEW_MESSAGE_CENTER when they change anything.
double documentViewGetZoom(const DocumentView* view);
void documentViewSetZoom(DocumentView* view, double zoom);
void documentViewZoomIn(DocumentView* view);
void documentViewZoomOut(DocumentView* view);
OvPos documentViewGetCenter(const DocumentView* view);
void documentViewSetCenter(DocumentView* view, double x, double y);
OvPos documentViewGetCenterInGridUnits(const DocumentView* view);    // points at zoom 1
void documentViewScrollBy(DocumentView* view, double dx, double dy); // announces nothing
// "Center Document": the middle of what the layer and its pending edits cover, at zoom 1.
void documentViewUpdateExtent(DocumentView* view);
// A scroll-wheel or magnify gesture: the canvas space's 3 x 3 transformation, column by
// column (the scroll in column 2). The window updates the pointer before and redraws after.
void documentViewApplyTransformation(DocumentView* view, const double transformation[9]);

// Keys, from the current key stroke and its text; each answers whether the key was taken.
// The window passes on the keys the application's shortcuts left.
bool documentViewKeyDown(DocumentView* view);
void documentViewKeyUp(DocumentView* view);
bool documentViewHandleToolKey(DocumentView* view, uint64_t key);
bool documentViewHandleSelectionKey(DocumentView* view, uint64_t key);
bool documentViewHandleArrowKey(DocumentView* view, uint64_t key);
bool documentViewHandleTextKey(DocumentView* view, uint64_t key);
// Lifts the selection (a copy with command and option) and moves it one cell, eight with
// shift, by an arrow key; nothing without a selection. The move stays pending.
void documentViewMoveSelection(DocumentView* view, uint64_t key);
// Ends the temporary tools the buttons hold (the Hand of the middle button or a Hand press,
// the Eraser): what the window does when a button is released. The Hand of Space stays
// until Space is released.
void documentViewClearButtonTools(DocumentView* view);

// Kept for callers to come; nothing calls them yet. The drag start set directly, the
// pointer box recomputed from the drag end, and a set of flags toggled together (all set:
// all cleared, else all set; the new state).
void documentViewSetDragStart(DocumentView* view, double x, double y);
void documentViewUpdatePointerBox(DocumentView* view);
bool documentViewToggleFlags(DocumentView* view, uint32_t bits);
