// What a layer holds, read chunk by chunk, for tests and fuzz targets that compare or check
// a whole layer: its cells with a code, and its elements.
#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "document/canvas_element.h"
#include "document/cell.h"
#include "document/chunk.h"
#include "document/layer.h"
#include "document/layer_internal.h"
#include "foundation/list.h"
#include "foundation/tree_internal.h"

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

namespace detail {

inline std::string rectText(CellRect r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
           std::to_string(r.height);
}

inline void describeItem(const OvTree* tree, const OvTreeItem* item, bool leaf, std::string* out) {
    const OvTreeConfiguration* c = tree->configuration;
    if (leaf) {
        const auto* l = reinterpret_cast<const OvQuadTreeLeaf*>(item);
        const auto* chunk = static_cast<const Chunk*>(l->leafData);
        *out += "leaf " + std::to_string(l->origin[0]) + " " + std::to_string(l->origin[1]) + " e" +
                std::to_string(l->exponent) + " cells " + rectText(chunk->cellBounds) +
                " elements " + rectText(chunk->elementBounds) + " listed " +
                std::to_string(ovGetListCount(&chunk->elements)) +
                (chunkHasCells(chunk) ? " own" : " shared") + " rows";
        for (uint16_t row : chunk->codeRows)
            *out += " " + std::to_string(row);
        if (chunkHasCells(chunk))
            for (int64_t i = 0; i < CHUNK_CELL_COUNT; i++)
                *out += " " + std::to_string(chunk->cells[i].code) + "/" +
                        std::to_string(chunk->cells[i].colour);
        *out += "\n";
        return;
    }
    const auto* n = reinterpret_cast<const OvQuadTreeNode*>(item);
    const auto* bounds = static_cast<const ChunkBounds*>(n->nodeData);
    // Chunks and node data begin alike, so the unions over the children read both alike.
    CellRect cells{0, 0, 0, 0}, elements{0, 0, 0, 0};
    for (uint64_t i = 0; i < c->childCount; i++) {
        const OvTreeItem* child = n->children[i];
        if (!child) continue;
        const auto* b = static_cast<const ChunkBounds*>(
            (n->head.flags >> i) & 1u ? reinterpret_cast<const OvQuadTreeLeaf*>(child)->leafData
                                      : reinterpret_cast<const OvQuadTreeNode*>(child)->nodeData);
        cells = cellRectUnion(cells, b->cellBounds);
        elements = cellRectUnion(elements, b->elementBounds);
    }
    bool stale = !cellRectEqual(cells, bounds->cellBounds) ||
                 !cellRectEqual(elements, bounds->elementBounds);
    *out += "node " + std::to_string(n->origin[0]) + " " + std::to_string(n->origin[1]) + " c" +
            std::to_string(n->childExponent) + " flags " + std::to_string(n->head.flags) +
            " cells " + rectText(bounds->cellBounds) + " elements " +
            rectText(bounds->elementBounds) + (stale ? " STALE" : "") + "\n";
    for (uint64_t i = 0; i < c->childCount; i++) {
        if (!n->children[i]) {
            *out += "-\n";
            continue;
        }
        describeItem(tree, n->children[i], (n->head.flags >> i) & 1u, out);
    }
}

} // namespace detail

// The whole tree of a layer as text, node by node in child order: every node's square and
// bounds (marked STALE when they are not the unions of its children), every chunk's square,
// bounds, code rows and cells. Two layers built by different paths are the same layer
// exactly when their texts are equal.
inline std::string describeLayerTree(Layer* layer) {
    std::string out;
    const OvTree* tree = &layer->tree;
    if (tree->root) detail::describeItem(tree, tree->root, tree->flags & 1, &out);
    return out;
}

} // namespace vexotest
