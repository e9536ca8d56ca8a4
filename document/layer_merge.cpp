// Whole-layer operations: merging, linking, partners and the copies with an offset.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/chunk.h"
#include "document/geometry_pass.h"
#include "document/layer.h"
#include "document/layer_internal.h"
#include "foundation/list.h"

namespace {

/*
 * Calls fn(element) for every element of every chunk of the layer that is new in a fresh
 * visiting pass.
 */
template <typename Fn> void forEachElementOnce(Layer* layer, Fn fn) {
    passCounterNext();
    LayerChunkWalk walk;
    layerWalkAll(&walk, layer);
    Chunk* chunk;
    CellRect area;
    while (layerWalkNext(&walk, &chunk, &area)) {
        OvListIterator li;
        ovInitListIterator(&li, &chunk->elements);
        while (ovIterateListForward(&li)) {
            auto* element = static_cast<Element*>(ovGetListCurrent(&li));
            if (elementMarkVisited(element)) fn(element);
        }
    }
}

/*
 * Takes the chunk's listings of the elements for which drop(element) holds out of it,
 * gathered first since the list cannot change under its iterator; `dropped` is the caller's
 * scratch vector. True when a listing went.
 */
template <typename Drop>
bool dropListings(Chunk* chunk, std::vector<Element*>* dropped, Drop drop) {
    dropped->clear();
    OvListIterator li;
    ovInitListIterator(&li, &chunk->elements);
    while (ovIterateListForward(&li)) {
        auto* element = static_cast<Element*>(ovGetListCurrent(&li));
        if (drop(element)) dropped->push_back(element);
    }
    for (Element* element : *dropped)
        chunkAddOrRemoveElement(chunk, element, false);
    return !dropped->empty();
}

} // namespace

/*
 * Links are made only for elements the layer does not list yet (and undone only for those
 * it lists), and a chunk takes an element only once: a merge of content that is partly
 * there already (the additions of a pending edit over its base) leaves every list without
 * doubles.
 */
void layerMerge(Layer* layer, Layer* other, bool add) {
    if (layer == other) return;
    if (layer->ownsElements) {
        forEachElementOnce(other, [&](Element* element) {
            bool listed = layerContainsElement(layer, element);
            if (add && !listed) elementLinkToPoints(element);
            if (!add && listed) elementUnlinkFromPoints(element);
        });
    }
    passCounterNext();
    LayerChunkWalk walk;
    layerWalkAll(&walk, other);
    Chunk* source;
    CellRect area;
    LayerChangedChunks changed;
    while (layerWalkNext(&walk, &source, &area)) {
        OvTreeIterator it;
        double kx = static_cast<double>(area.x), ky = static_cast<double>(area.y);
        Chunk* target = add ? layerChunkAtOrNew(layer, &it, kx, ky, nullptr)
                            : layerChunkAt(layer, &it, kx, ky, nullptr);
        if (!target) continue;
        chunkMergeCells(target, source, add, area);
        OvListIterator li;
        ovInitListIterator(&li, &source->elements);
        while (ovIterateListForward(&li)) {
            auto* element = static_cast<Element*>(ovGetListCurrent(&li));
            if (add && chunkContainsElement(target, element)) continue;
            chunkAddOrRemoveElement(target, element, add);
        }
        layerChunkChangedLater(layer, &it, !add, &changed);
    }
    layerUpdateChangedChunks(layer, &changed);
}

/*
 * Place by place and chunk by chunk, as a merge that removes would take the layer out of the
 * base: a cell stays where the base has a code, with the base's code and colour, and an
 * element stays in a chunk whose counterpart in the base lists it. Chunks left empty go.
 */
void layerRestrictTo(Layer* layer, Layer* base) {
    LayerChunkWalk walk;
    layerWalkAll(&walk, layer);
    Chunk* chunk;
    CellRect area;
    LayerChangedChunks changed;
    std::vector<Element*> foreign;
    while (layerWalkNext(&walk, &chunk, &area)) {
        OvTreeIterator it;
        Chunk* held = layerChunkAt(base, &it, static_cast<double>(area.x),
                                   static_cast<double>(area.y), nullptr);
        if (chunkHasCells(chunk)) {
            for (int64_t y = area.y; y < area.y + area.height; y++)
                for (int64_t x = area.x; x < area.x + area.width; x++) {
                    if (!cellHasCode(chunkGetCell(chunk, x, y, area))) continue;
                    Cell own = held ? chunkGetCell(held, x, y, area) : Cell{};
                    chunkSetCell(chunk, x, y, own, cellHasCode(own), area);
                }
            chunkUpdateCellBounds(chunk, area);
        }
        dropListings(chunk, &foreign, [held](Element* element) {
            return !held || !chunkContainsElement(held, element);
        });
        layerChunkChangedLater(layer, &walk.it, true, &changed);
    }
    layerUpdateChangedChunks(layer, &changed);
}

/*
 * Chunk by chunk again: a listing goes when base's chunk at that origin lists the element and
 * kept's does not, since adding it changes nothing where the base keeps it.
 */
void layerDropElementsKept(Layer* layer, Layer* base, Layer* kept) {
    LayerChunkWalk walk;
    layerWalkAll(&walk, layer);
    Chunk* chunk;
    CellRect area;
    LayerChangedChunks changed;
    std::vector<Element*> held;
    while (layerWalkNext(&walk, &chunk, &area)) {
        OvTreeIterator it;
        double kx = static_cast<double>(area.x), ky = static_cast<double>(area.y);
        Chunk* inBase = layerChunkAt(base, &it, kx, ky, nullptr);
        if (!inBase) continue;
        Chunk* taken = layerChunkAt(kept, &it, kx, ky, nullptr);
        bool dropped = dropListings(chunk, &held, [inBase, taken](Element* element) {
            return chunkContainsElement(inBase, element) &&
                   !(taken && chunkContainsElement(taken, element));
        });
        if (!dropped) continue;
        layerChunkChangedLater(layer, &walk.it, true, &changed);
    }
    layerUpdateChangedChunks(layer, &changed);
}

/*
 * The points to register are gathered first: registering makes chunks, and the tree must
 * not change under the walk that finds them.
 */
void layerAddMissingEndPoints(Layer* layer) {
    OvList missing;
    ovInitList(&missing);
    forEachElementOnce(layer, [&](Element* element) {
        if (element->kind != ELEMENT_EDGE) return;
        auto* edge = reinterpret_cast<Edge*>(element);
        Point* ends[2] = {edge->start, edge->end};
        for (Point* p : ends) {
            if (layerContainsElement(layer, &p->head)) continue;
            ovRetain(p);
            ovAddListLast(&missing, p);
        }
    });
    OvListIterator li;
    ovInitListIterator(&li, &missing);
    while (ovIterateListForward(&li)) {
        auto* p = static_cast<Point*>(ovGetListCurrent(&li));
        layerRegisterElement(layer, &p->head, true); // a point twice in the list is listed once
        ovRelease(p);
    }
    ovClearList(&missing);
}

void layerLinkElements(Layer* layer, bool link) {
    passCounterNext();
    LayerChunkWalk walk;
    layerWalkAll(&walk, layer);
    Chunk* chunk;
    CellRect area;
    while (layerWalkNext(&walk, &chunk, &area))
        chunkLinkElements(chunk, link);
}

/*
 * Every pending-edit refresh clears the base layer's partner links, at each step of a drag.
 * Only restyling links the elements of a layer that stays (copies clear their own links
 * before they return), so a layer that restyling has not touched since the last clearing
 * has no links to clear: the walk over the whole document is skipped and only the new
 * visiting pass is started, which leaves every element as the walk would.
 */
void layerClearPartners(Layer* layer) {
    if (!layer->partnersLinked) {
        passCounterNext();
        return;
    }
    forEachElementOnce(layer, [](Element* element) { elementSetPartner(element, nullptr); });
    layer->partnersLinked = 0;
}

namespace {

/*
 * Copies one part of a source block into the layer's chunk at (x, y).
 */
void copyBlockPart(Layer* layer, Chunk* source, int64_t x, int64_t y, int64_t dstX, int64_t dstY,
                   int64_t srcX, int64_t srcY, int64_t width, int64_t height) {
    double limit = ELEMENT_COORDINATE_LIMIT + LAYER_CHUNK_SIDE;
    if (std::fabs(static_cast<double>(x)) > limit || std::fabs(static_cast<double>(y)) > limit)
        return;
    OvTreeIterator it;
    Chunk* target =
        layerChunkAtOrNew(layer, &it, static_cast<double>(x), static_cast<double>(y), nullptr);
    if (target) chunkCopyCellBlock(target, source, dstX, dstY, srcX, srcY, width, height);
}

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

/*
 * A block moved by a whole offset straddles at most four chunks. Blocks without cells of
 * their own are skipped (they would only make empty chunks), and chunks that end up
 * without a code are dropped before the node data are rebuilt once for the whole tree.
 */
void layerCopyShifted(Layer* layer, Layer* other, int64_t dx, int64_t dy) {
    const int64_t g = LAYER_CHUNK_SIDE;
    int64_t hx = dx - floorDiv(dx, g) * g, hy = dy - floorDiv(dy, g) * g;
    int64_t lx = g - hx, ly = g - hy;
    LayerChunkWalk walk;
    layerWalkAll(&walk, other);
    Chunk* source;
    CellRect area;
    while (layerWalkNext(&walk, &source, &area)) {
        if (!chunkHasCells(source)) continue;
        int64_t ox = area.x + dx, oy = area.y + dy;
        copyBlockPart(layer, source, ox, oy, hx, hy, 0, 0, lx, ly);
        if (hx != 0) copyBlockPart(layer, source, ox + lx, oy, 0, hy, lx, 0, hx, ly);
        if (hy != 0) copyBlockPart(layer, source, ox, oy + ly, hx, 0, 0, ly, lx, hy);
        if (hx != 0 && hy != 0)
            copyBlockPart(layer, source, ox + lx, oy + ly, 0, 0, lx, ly, hx, hy);
    }
    LayerChunkWalk all;
    layerWalkAll(&all, layer);
    while (layerWalkNext(&all, &source, &area)) {
        chunkUpdateCellBounds(source, area);
        if (chunkIsEmpty(source)) ovRemoveTreeIteratorCurrent(&all.it);
    }
    if (layer->tree.root) ovUpdateTree(&layer->tree, layer->tree.root);
}

/*
 * Points are copied before edges so that every copied edge finds the copies of its ends
 * through the partner links; the links are cleared on both sides at the end.
 */
Layer* layerCopyMoved(Layer* other, double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy) || std::fabs(dx) > ELEMENT_COORDINATE_LIMIT ||
        std::fabs(dy) > ELEMENT_COORDINATE_LIMIT)
        return nullptr;
    int64_t rx = layerRound(dx), ry = layerRound(dy);
    Layer* copy = layerCreate(false);
    // Without memory to finish, the copy goes with the links it made into the source.
    OvOnFailure dropCopy{[&] {
        copy->partnersLinked = 1;
        layerClearPartners(copy);
        ovRelease(copy);
    }};
    layerCopyShifted(copy, other, rx, ry);
    forEachElementOnce(other, [&](Element* element) {
        if (element->kind != ELEMENT_JOINT_POINT) return;
        auto* p = reinterpret_cast<Point*>(element);
        Point* moved = layerAddJointPoint(copy, static_cast<double>(layerRound(p->x) + rx),
                                          static_cast<double>(layerRound(p->y) + ry));
        if (moved) elementSetPartner(element, &moved->head);
    });
    forEachElementOnce(other, [&](Element* element) {
        if (element->kind != ELEMENT_EDGE) return;
        auto* e = reinterpret_cast<Edge*>(element);
        Element* sp = elementGetPartner(&e->start->head);
        Element* ep = elementGetPartner(&e->end->head);
        Point* start = sp ? reinterpret_cast<Point*>(sp) : e->start;
        Point* end = ep ? reinterpret_cast<Point*>(ep) : e->end;
        Edge* moved = layerAddEdge(copy, start, end, e->colour, e->lineThickness, e->startArrowHead,
                                   e->endArrowHead, e->flags);
        if (moved) elementSetPartner(element, &moved->head);
    });
    // Clearing the copy's links clears the source's too: each link goes both ways.
    copy->partnersLinked = 1;
    layerClearPartners(copy);
    return copy;
}

void layerCopyMaskedCells(Layer* layer, Layer* mask, Layer* source) {
    LayerChunkWalk walk;
    layerWalkAll(&walk, mask);
    Chunk* maskChunk;
    CellRect area;
    while (layerWalkNext(&walk, &maskChunk, &area)) {
        OvTreeIterator it;
        Chunk* sourceChunk = layerChunkAt(source, &it, static_cast<double>(area.x),
                                          static_cast<double>(area.y), nullptr);
        if (sourceChunk) chunkApplyCells(layer, maskChunk, sourceChunk, area);
    }
}
