// What a layer holds, read chunk by chunk, for tests and fuzz targets that compare or check
// a whole layer: its cells with a code, and its elements.
#pragma once
#include <cstdint>
#include <set>

#include "document/canvas_element.h"
#include "document/cell.h"
#include "document/chunk.h"
#include "document/layer.h"
#include "document/layer_internal.h"
#include "foundation/list.h"

namespace vexotest {

// Calls visit(x, y, cell) for every cell of every chunk, empty cells included.
template <class Visit> void forEachChunkCell(Layer* layer, Visit&& visit) {
    LayerChunkWalk walk;
    layerWalkAll(&walk, layer);
    Chunk* chunk;
    CellRect area;
    while (layerWalkNext(&walk, &chunk, &area))
        for (int64_t y = area.y; y < area.y + LAYER_CHUNK_SIDE; y++)
            for (int64_t x = area.x; x < area.x + LAYER_CHUNK_SIDE; x++)
                visit(x, y, chunkGetCell(chunk, x, y, area));
}

// Calls visit(x, y, cell) for every cell with a code.
template <class Visit> void forEachLayerCell(Layer* layer, Visit&& visit) {
    forEachChunkCell(layer, [&](int64_t x, int64_t y, Cell c) {
        if (cellHasCode(c)) visit(x, y, c);
    });
}

// Calls visit(element) for every listing: an element crossing several chunks comes once for
// each chunk that lists it.
template <class Visit> void forEachLayerListing(Layer* layer, Visit&& visit) {
    LayerChunkWalk walk;
    layerWalkAll(&walk, layer);
    Chunk* chunk;
    CellRect area;
    while (layerWalkNext(&walk, &chunk, &area)) {
        OvListIterator it;
        ovInitListIterator(&it, &chunk->elements);
        while (ovIterateListForward(&it))
            visit(static_cast<Element*>(ovGetListCurrent(&it)));
    }
}

// Calls visit(element) once for every element, however many chunks list it.
template <class Visit> void forEachLayerElement(Layer* layer, Visit&& visit) {
    std::set<Element*> seen;
    forEachLayerListing(layer, [&](Element* e) {
        if (seen.insert(e).second) visit(e);
    });
}

} // namespace vexotest
