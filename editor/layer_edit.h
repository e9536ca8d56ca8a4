// A pending change of one layer, held as three layers: the base being edited, the additions
// that the next commit adds to it and the removals that it takes out. What the user sees is
// base minus removals plus additions. The selection is a second edit whose base is the
// selected content.
#pragma once
#include <cstdint>

#include "document/cell.h"
#include "foundation/runtime.h"

struct Element;
struct Layer;

// Pooled, reference-counted: ended with ovRelease.
struct LayerEdit {
    Layer* base;      // retained; the layer being edited
    Layer* additions; // owned; a layer that does not own its elements
    Layer* removals;  // owned; a layer that does not own its elements
};

extern OvTypeInfo layerEditType;

// A new edit (count 1) on the layer, retained; null gives a new empty non-owning base.
LayerEdit* layerEditCreate(Layer* layer);

// The cell at (x, y) into the additions (add) or the removals.
void layerEditSetCell(LayerEdit* edit, Cell cell, int64_t x, int64_t y, bool add);
// add: the element into the additions unless the base holds it already; remove: the base's
// copy of it (a cell marker: the base's cell) into the removals. Nothing otherwise.
void layerEditAddOrRemoveElement(LayerEdit* edit, Element* element, bool add);
