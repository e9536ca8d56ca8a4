// A pending change of one layer, held as three layers: the base being edited, the additions
// that the next commit adds to it and the removals that it takes out. What the user sees is
// base minus removals plus additions. The selection is a second edit whose base is the
// selected content.
#pragma once
#include <cstdint>

#include "document/cell.h"
#include "document/cell_rect.h"
#include "foundation/rect.h"
#include "foundation/runtime.h"

struct Document;
struct Edge;
struct Element;
struct Layer;
struct Painter;

// Pooled, reference-counted: ended with ovRelease.
struct LayerEdit {
    Layer* base;      // retained; the layer being edited
    Layer* additions; // owned; a layer that does not own its elements
    Layer* removals;  // owned; a layer that does not own its elements
};

extern OvTypeInfo layerEditType;

// Rectangles are in layer cells. The cells of a rectangle are, on each axis, the integers
// strictly inside it, or the one nearest its centre when there is none; positions are
// rounded to cells half away from zero.

// The rounding of a position to a cell; a position off the sheet (or infinite) ends up just
// beyond the coordinate limit, where the layers refuse it, and NaN at 0.
int64_t layerEditRoundToCell(double v);

// Life and state.
// A new edit (count 1) on the layer, retained; null gives a new empty non-owning base.
LayerEdit* layerEditCreate(Layer* layer);
bool layerEditIsEmpty(LayerEdit* edit);    // base, additions and removals all empty
bool layerEditHasChanges(LayerEdit* edit); // additions or removals hold anything
// The cells of base and additions (removals not counted); all zero when both are empty.
void layerEditGetBounds(CellRect* out, LayerEdit* edit);
void layerEditRefreshBase(LayerEdit* edit); // clears the partner links left in the base
void layerEditDiscardChanges(LayerEdit* edit);
void layerEditDiscardAdditions(LayerEdit* edit);
// Every base cell that an addition would overwrite goes into the removals with its value,
// so that taking the additions back restores it.
void layerEditRecordOverwritten(LayerEdit* edit);
// Cuts the edit down to what its commit changes: the removals keep only what the base holds,
// with the base's values, and the additions lose the elements that the base keeps anyway.
// Then committing what the edit added as removals and what it removed as additions gives
// the base back exactly.
void layerEditTrimToBase(LayerEdit* edit);
// The removals leave the base, then the additions enter it (a cell in both ends with the
// additions' value); the edit gets new empty additions and removals.
void layerEditCommit(LayerEdit* edit);

// Replacing the parts. The layer is retained, not copied (undo relies on sharing); with an
// offset the additions become a copy of the layer moved by the rounded offset (empty when
// the offset is not finite or beyond the coordinate limit).
void layerEditSetRemovals(LayerEdit* edit, Layer* layer);
void layerEditSetAdditions(LayerEdit* edit, Layer* layer, double dx, double dy);

// Cells and tools.
// The cell at (x, y) into the additions (add) or the removals.
void layerEditSetCell(LayerEdit* edit, Cell cell, int64_t x, int64_t y, bool add);
// The Draw tool: the cell at every cell of the line between the two rounded ends; a large
// symbol only at odd coordinates (an even one becomes one less). Nothing for a NaN end.
void layerEditStrokeLine(LayerEdit* edit, Cell cell, bool large, double x0, double y0, double x1,
                         double y1);
// The Paint Brush: the base's cells of the rectangle in the new colour, and the edges that
// cross it restyled (the line thickness too when withThickness).
void layerEditPaintRect(LayerEdit* edit, int32_t lineThickness, int32_t color, bool withThickness,
                        OvRect rect);
// The Eraser: the base's cells of the rectangle and the elements inside it go; edges that
// cross its border are cut there.
void layerEditEraseRect(LayerEdit* edit, OvRect rect);

// Elements.
// The additions hold it, or the base holds it and the removals do not.
bool layerEditContainsElement(LayerEdit* edit, Element* element);
// add: the element into the additions unless the base holds it already; remove: the base's
// copy of it (a cell marker: the base's cell) into the removals. Nothing otherwise.
void layerEditAddOrRemoveElement(LayerEdit* edit, Element* element, bool add);
void layerEditRemoveAll(LayerEdit* edit); // the next commit empties the base
// The other edit's base into this edit's removals, with the end points of its edges.
void layerEditRemoveLayerOf(LayerEdit* edit, LayerEdit* other);
// The Arrows tool on an edge: press (x0, y0), release (x1, y1). A click clears the head at
// the nearer end, a drag along the edge sets the given head there, pointing the way of the
// drag. The edge is replaced by a restyled copy (nothing changes when the copy is refused).
void layerEditSetEdgeArrowHead(LayerEdit* edit, Edge* edge, int32_t arrowHead, double x0, double y0,
                               double x1, double y1);

// Selection.
// The cells with a code and the edges of the base in the rectangle into the selection's
// additions (add) or removals; with follow, edges take their end points.
void layerEditSelectRect(LayerEdit* edit, LayerEdit* selection, bool add, bool follow, OvRect rect);
// The selection's content is marked for removal from the selection and, unless copy, from
// the document.
void layerEditLiftSelection(LayerEdit* document, LayerEdit* selection, bool copy);
// Both edits' additions become the selection's base moved by the rounded offset: always a
// copy, also for (0, 0). Nothing changes for an offset beyond the coordinate limit.
void layerEditMoveSelection(LayerEdit* document, LayerEdit* selection, double dx, double dy);

// Search and drawing.
// The nearest element of the base within the radius, else a new cell marker with an empty
// cell at the rounded point; the caller releases it. Null only for a point off the sheet.
Element* layerEditFindNearest(LayerEdit* edit, double x, double y, double radius);
// Draws base, removals and additions in a visiting pass of its own; selected draws the
// selection's glow.
void layerEditRender(LayerEdit* edit, const OvRect* clip, Painter* painter, Document* document,
                     bool selected);
