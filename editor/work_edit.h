// The editing operations of a work: what the tools put into the pending edit (strokes,
// erasing, painting, edges and shapes), the selection with its lifting, moving and
// deleting, and cut, copy and paste through the pasteboard. Nothing here writes into the
// document: every change waits in the work's two layer edits until workCommitEdit.
#pragma once
#include <cstdint>

#include "document/cell.h"
#include "foundation/rect.h"

struct DocumentView;
struct Element;
struct Layer;
struct LayerEdit;
struct VexoWork;

// Tools on the pending edit. Coordinates are layer cells; unless noted every operation
// publishes workTopic WORK_MESSAGE_CONTENT.

// The Draw tool and typed characters: the cell along the line (large: odd cells only).
void workStrokeLine(VexoWork* work, Cell cell, bool large, double x0, double y0, double x1,
                    double y1);
// The Arrows tool on an element: only an edge changes (else nothing and no message).
void workSetEdgeArrowHead(VexoWork* work, Element* element, int32_t arrowHead, double x0, double y0,
                          double x1, double y1);
void workEraseRect(VexoWork* work, OvRect rect); // no message
void workPaintRect(VexoWork* work, int32_t lineThickness, int32_t color, bool withThickness,
                   OvRect rect); // no message

// Edges and shapes. An edge never joins a place to itself: a line whose ends meet gives
// nothing (no message), and a shape leaves out its sides of length zero.
// startElement, endElement: a joint point found there is reused as the end; anything else
// (or null) gives a new joint point. snap rounds the coordinates to cells first.
void workAddEdgeLine(VexoWork* work, int32_t startHead, int32_t endHead, Element* startElement,
                     Element* endElement, int32_t lineThickness, double x0, double y0, double x1,
                     double y1, int32_t color, bool snap);
// The modifier flags are accepted for the tools' sake and ignored.
void workAddRectangleEdges(VexoWork* work, bool modifierA, bool modifierB, int32_t lineThickness,
                           int32_t color, OvRect rect);
void workAddDiamondEdges(VexoWork* work, bool modifierA, bool modifierB, int32_t lineThickness,
                         int32_t color, double x0, double y0, double x1, double y1);
void workAddHexagonEdges(VexoWork* work, bool modifierA, bool modifierB, int32_t lineThickness,
                         int32_t color, double x0, double y0, double x1, double y1);

// Selection: the floating edit's base is the selected content; every change of it is
// committed with the pending edit as one undo step.
bool workHasSelection(VexoWork* work);       // the floating edit holds anything
bool workHasLiftedSelection(VexoWork* work); // lifted: being moved or copied
LayerEdit* workGetFloating(VexoWork* work);  // the work's, not retained
// A new selection from the rectangle (follow: edges bring their end points).
void workSelectRect(VexoWork* work, bool follow, OvRect rect);
// The rectangle's content leaves the selection.
void workDeselectRect(VexoWork* work, bool follow, OvRect rect);
void workDeselect(VexoWork* work); // the next commit empties the selection
// Lifts the selection for moving (copy: the document keeps the original).
void workLiftSelection(VexoWork* work, bool copy);
// The lifted selection at the offset from where it was lifted (no message) / moved by a
// further step.
void workMoveSelectionTo(VexoWork* work, double dx, double dy);
void workMoveSelectionBy(VexoWork* work, int32_t dx, int32_t dy);
// Ends the lift and every view's gesture without committing (no message).
void workCancelFloating(VexoWork* work);
void workClearFloatingFlag(VexoWork* work); // no message
// The selected content leaves the document (a lifted copy takes nothing) and the selection
// is dropped: one undo step. Nothing at all without a selection.
void workDeleteSelection(VexoWork* work);

// Pasting.
void workSetPasteAnchor(VexoWork* work, double x, double y); // where pastes are centred
// Commits, then adds the layer centred on the paste anchor and drops the selection: one undo
// step. The layer is copied or retained, never changed.
void workPasteLayer(VexoWork* work, Layer* layer);
