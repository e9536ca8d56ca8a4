#include "editor/layer_edit.h"

#include <cmath>

#include "document/canvas_element_cell_marker.h"
#include "document/layer.h"

namespace {

void destructLayerEdit(void* record) {
    auto* edit = static_cast<LayerEdit*>(record);
    ovRelease(edit->removals);
    ovRelease(edit->additions);
    ovRelease(edit->base);
}

} // namespace

OvTypeInfo layerEditType = OV_TYPE_INFO(LayerEdit, destructLayerEdit, 1);

LayerEdit* layerEditCreate(Layer* layer) {
    auto* edit = ovNewStructOf<LayerEdit>(&layerEditType);
    edit->base = layer ? static_cast<Layer*>(ovRetain(layer)) : layerCreate(false);
    edit->additions = layerCreate(false);
    edit->removals = layerCreate(false);
    return edit;
}

void layerEditSetCell(LayerEdit* edit, Cell cell, int64_t x, int64_t y, bool add) {
    layerSetCell(add ? edit->additions : edit->removals, cell, x, y);
}

/*
 * A cell marker is a cell handed around like an element: it enters the additions as its
 * cell, and its removal takes the base's cell at its place (whatever colour that has).
 */
void layerEditAddOrRemoveElement(LayerEdit* edit, Element* element, bool add) {
    if (element->kind == ELEMENT_CELL_MARKER) {
        auto* marker = reinterpret_cast<CellMarker*>(element);
        if (!std::isfinite(marker->x) || !std::isfinite(marker->y)) return;
        auto x = static_cast<int64_t>(std::round(marker->x));
        auto y = static_cast<int64_t>(std::round(marker->y));
        bool held = layerHoldsElement(edit->base, element);
        if (add && !held) layerSetCell(edit->additions, marker->cell, x, y);
        if (!add && held) layerSetCell(edit->removals, layerGetCell(edit->base, x, y), x, y);
        return;
    }
    Element* own = layerFindElement(edit->base, element);
    if (add && !own) layerRegisterElement(edit->additions, element, true);
    if (!add && own) layerRegisterElement(edit->removals, own, true);
}
