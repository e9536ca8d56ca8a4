#include "document/layer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "document/canvas_element_cell_marker.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/chunk.h"
#include "document/geometry_pass.h"
#include "document/layer_internal.h"
#include "foundation/assert.h"
#include "foundation/stack.h"

namespace {

void destructLayer(void* record);

bool coordinateIsValid(int64_t v) {
    return v >= -static_cast<int64_t>(ELEMENT_COORDINATE_LIMIT) &&
           v <= static_cast<int64_t>(ELEMENT_COORDINATE_LIMIT);
}

/*
 * What drawing can resolve: the thickness and the two heads index tables of the edge drawing.
 */
bool edgeStyleIsValid(const Edge* edge) {
    return edge->lineThickness >= LINE_THICKNESS_DOTTED &&
           edge->lineThickness <= LINE_THICKNESS_THICK && edge->startArrowHead >= 0 &&
           edge->startArrowHead < ARROW_HEAD_COUNT && edge->endArrowHead >= 0 &&
           edge->endArrowHead < ARROW_HEAD_COUNT;
}

/*
 * Whether the element may enter a layer: a point on the sheet, or an edge between two such
 * points that is not too long and has a style drawing knows.
 */
bool elementIsStorable(const Element* element) {
    switch (element->kind) {
    case ELEMENT_JOINT_POINT:
    case ELEMENT_ANCHOR_POINT: {
        const auto* p = reinterpret_cast<const Point*>(element);
        return elementPositionIsValid(p->x, p->y);
    }
    case ELEMENT_EDGE: {
        const auto* e = reinterpret_cast<const Edge*>(element);
        if (!e->start || !e->end) return false;
        return edgeEndsAreValid(e->start->x, e->start->y, e->end->x, e->end->y) &&
               edgeStyleIsValid(e);
    }
    default:
        return false;
    }
}

} // namespace

OvTypeInfo layerType = OV_TYPE_INFO(Layer, destructLayer, 1);

// ---------------------------------------------------------------------------
// Shared helpers.

int64_t layerRound(double v) {
    return static_cast<int64_t>(std::round(layerClampCoordinate(v)));
}

/*
 * Rectangles from the editor may reach anywhere (or be NaN); every walk clamps them to a
 * little beyond the cells a layer can hold, so that rounding stays defined and the cell
 * loops stay within the chunks that exist.
 */
double layerClampCoordinate(double v) {
    constexpr double limit = ELEMENT_COORDINATE_LIMIT + 2.0 * LAYER_CHUNK_SIDE;
    if (std::isnan(v)) return 0.0;
    if (v < -limit) return -limit;
    if (v > limit) return limit;
    return v;
}

void layerWalkAll(LayerChunkWalk* walk, Layer* layer) {
    ovInitTreeIterator(&walk->it, &layer->tree);
    walk->info = ovTreeIterationForward(&layer->tree);
}

void layerWalkBox(LayerChunkWalk* walk, Layer* layer, double x0, double y0, double x1, double y1) {
    ovInitTreeIterator(&walk->it, &layer->tree);
    walk->lower[0] = layerClampCoordinate(x0);
    walk->lower[1] = layerClampCoordinate(y0);
    walk->upper[0] = layerClampCoordinate(x1);
    walk->upper[1] = layerClampCoordinate(y1);
    walk->info = ovTreeIterationForward(&layer->tree, walk->lower, walk->upper);
}

namespace {

bool listsElements(const void* data, const void*) {
    return !data || !cellRectIsEmpty(static_cast<const ChunkBounds*>(data)->elementBounds);
}

bool listsElementsOrCellAt(const void* data, const void* context) {
    if (listsElements(data, nullptr)) return true;
    const CellRect b = static_cast<const ChunkBounds*>(data)->cellBounds;
    const auto* at = static_cast<const int64_t*>(context);
    return at[0] >= b.x && at[0] < b.x + b.width && at[1] >= b.y && at[1] < b.y + b.height;
}

} // namespace

void layerWalkBoxElements(LayerChunkWalk* walk, Layer* layer, double x0, double y0, double x1,
                          double y1, const int64_t* cell) {
    layerWalkBox(walk, layer, x0, y0, x1, y1);
    walk->info.keepData = cell ? listsElementsOrCellAt : listsElements;
    walk->info.keepContext = cell;
}

bool layerWalkNext(LayerChunkWalk* walk, Chunk** chunk, CellRect* area) {
    if (!ovNextTreeIterator(&walk->it, &walk->info)) return false;
    auto* leaf = reinterpret_cast<OvTreeLeaf*>(walk->it.current);
    *chunk = static_cast<Chunk*>(ovGetTreeLeafData(walk->it.tree->configuration, leaf));
    *area = layerLeafArea(reinterpret_cast<Layer*>(walk->it.tree), leaf);
    return true;
}

CellRect layerLeafArea(const Layer* layer, const OvTreeLeaf* leaf) {
    const auto* key = static_cast<const double*>(ovGetTreeLeafKey(layer->tree.configuration, leaf));
    return CellRect{static_cast<int64_t>(key[0]), static_cast<int64_t>(key[1]), LAYER_CHUNK_SIDE,
                    LAYER_CHUNK_SIDE};
}

namespace {

bool lastChunkUsed = true;

void rememberChunk(Layer* layer, const OvTreeIterator* it, CellRect area);

/*
 * Whether the remembered leaf may be used: no chunk was destroyed since it was remembered.
 */
bool lastLeafAlive(const Layer* layer) {
    return lastChunkUsed && layer->lastLeaf && layer->lastDestroyed == chunkDestroyedCount;
}

/*
 * Searches start from the chunk the layer remembers: a file's chunks come in the tree's
 * order and an element's chunks lie near the cells just written, so the search climbs a
 * level or two instead of descending from the root. It ends where a search from the root
 * ends: in the lowest node whose square holds the key.
 */
void locateNearLast(Layer* layer, OvTreeIterator* it, const double* key, bool* found) {
    ovInitTreeIterator(it, &layer->tree);
    if (lastLeafAlive(layer)) it->current = &layer->lastLeaf->head;
    *found = ovLocateTreeKey(it, key, true);
}

/*
 * The chunk the iterator found, remembered as the last one.
 */
Chunk* foundChunk(Layer* layer, OvTreeIterator* it, CellRect* area) {
    auto* leaf = reinterpret_cast<OvTreeLeaf*>(it->current);
    CellRect found = layerLeafArea(layer, leaf);
    rememberChunk(layer, it, found);
    if (area) *area = found;
    return static_cast<Chunk*>(ovGetTreeLeafData(layer->tree.configuration, leaf));
}

} // namespace

Chunk* layerChunkAt(Layer* layer, OvTreeIterator* it, double x, double y, CellRect* area) {
    double key[2] = {x, y};
    bool found;
    locateNearLast(layer, it, key, &found);
    if (!found) return nullptr;
    return foundChunk(layer, it, area);
}

/*
 * As ovAddTreeContent does: a missing leaf is added where the search ended.
 */
Chunk* layerChunkAtOrNew(Layer* layer, OvTreeIterator* it, double x, double y, CellRect* area) {
    double key[2] = {x, y};
    bool found;
    locateNearLast(layer, it, key, &found);
    if (!found) {
        OvTreeLeaf* leaf = ovAddTreeLeaf(&layer->tree, it->current, key, nullptr, OV_TREE_BY_KEY);
        it->current = leaf ? &leaf->head : nullptr;
        if (!leaf) return nullptr;
    }
    return foundChunk(layer, it, area);
}

void layerChunkChanged(Layer* layer, OvTreeIterator* it, bool dropEmpty) {
    auto* leaf = reinterpret_cast<OvTreeLeaf*>(it->current);
    OvTreeConfiguration* c = layer->tree.configuration;
    auto* chunk = static_cast<Chunk*>(ovGetTreeLeafData(c, leaf));
    if (dropEmpty && chunkIsEmpty(chunk)) {
        ovRemoveTreeIteratorCurrent(it);
        return;
    }
    if (leaf->head.parent)
        ovUpdateTreeLeaf(&layer->tree, leaf->head.parent, ovGetTreeChildIndex(c, &leaf->head));
}

void layerChunkChangedLater(Layer* layer, OvTreeIterator* it, bool dropEmpty,
                            LayerChangedChunks* changed) {
    auto* leaf = reinterpret_cast<OvTreeLeaf*>(it->current);
    auto* chunk = static_cast<Chunk*>(ovGetTreeLeafData(layer->tree.configuration, leaf));
    if (dropEmpty && chunkIsEmpty(chunk)) {
        ovRemoveTreeIteratorCurrent(it);
        return;
    }
    changed->leaves.push_back(leaf);
}

namespace {

/*
 * The node updater run on one node, with the data of its children.
 */
void refreshNode(const OvTreeConfiguration* c, OvTreeNode* node) {
    void* childData[4];
    OvTreeItem** children = ovGetTreeNodeChildren(node);
    for (int i = 0; i < 4; i++) {
        OvTreeItem* child = children[i];
        if (!child)
            childData[i] = nullptr;
        else if (node->flags & (1u << i))
            childData[i] = ovGetTreeLeafData(c, reinterpret_cast<OvTreeLeaf*>(child));
        else
            childData[i] = ovGetTreeNodeData(c, reinterpret_cast<OvTreeNode*>(child));
    }
    c->nodeUpdater(ovGetTreeNodeData(c, node), childData, OV_TREE_ANY_CHILD,
                   static_cast<uint16_t>(node->flags & 0xf));
}

} // namespace

/*
 * A long edge changes thousands of chunks that share most of their ancestors; bubbling from
 * each would recompute the upper nodes thousands of times. The leaves recorded are those
 * that stayed in the tree, so their parents are current even when removals collapsed nodes
 * in between; the ancestors are gathered once each and recomputed deepest first.
 */
void layerUpdateChangedChunks(Layer* layer, LayerChangedChunks* changed) {
    if (changed->leaves.empty()) return;
    // A point or a short edge changes a few chunks: each bubbles on its own, stopping at a
    // node that came out as before. The unions depend only on the children, so the nodes
    // end as recomputing every ancestor leaves them.
    if (changed->leaves.size() <= 4) {
        const OvTreeConfiguration* c = layer->tree.configuration;
        for (OvTreeLeaf* leaf : changed->leaves)
            if (leaf->head.parent)
                ovUpdateTreeLeaf(&layer->tree, leaf->head.parent,
                                 ovGetTreeChildIndex(c, &leaf->head));
        changed->leaves.clear();
        return;
    }
    std::unordered_map<OvTreeNode*, int64_t> depthOf;
    std::vector<OvTreeNode*> path;
    for (OvTreeLeaf* leaf : changed->leaves) {
        path.clear();
        OvTreeNode* node = leaf->head.parent;
        int64_t known = -1;
        for (; node; node = node->head.parent) {
            auto found = depthOf.find(node);
            if (found != depthOf.end()) {
                known = found->second;
                break;
            }
            path.push_back(node);
        }
        if (!node) {
            // The path reached the root: depths count from there.
            for (size_t i = 0; i < path.size(); i++)
                depthOf[path[i]] = static_cast<int64_t>(path.size() - 1 - i);
        } else {
            for (size_t i = 0; i < path.size(); i++)
                depthOf[path[i]] = known + static_cast<int64_t>(path.size() - i);
        }
    }
    std::vector<std::pair<int64_t, OvTreeNode*>> order;
    order.reserve(depthOf.size());
    for (auto& [node, depth] : depthOf)
        order.push_back({depth, node});
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    const OvTreeConfiguration* c = layer->tree.configuration;
    for (auto& [depth, node] : order)
        refreshNode(c, node);
    changed->leaves.clear();
}

// ---------------------------------------------------------------------------
// Life.

Layer* layerCreate(bool ownsElements) {
    auto* layer = ovNewStructOf<Layer>(&layerType);
    ovInitTree(&layer->tree, chunkTreeConfiguration());
    layer->ownsElements = ownsElements ? 1 : 0;
    layer->partnersLinked = 0;
    layer->lastLeaf = nullptr;
    layer->lastX = layer->lastY = 0;
    layer->lastDestroyed = 0;
    layer->priorLeaf = nullptr;
    layer->priorX = layer->priorY = 0;
    layer->priorDestroyed = 0;
    return layer;
}

namespace {

/*
 * An owning layer first takes its edges out of their points' edge lists: the points may
 * outlive the layer (undo actions hold them), and their lists hold no references.
 */
void destructLayer(void* record) {
    auto* layer = static_cast<Layer*>(record);
    if (layer->ownsElements) layerLinkElements(layer, false);
    ovEmptyTree(&layer->tree);
}

} // namespace

bool layerIsEmpty(const Layer* layer) {
    return layer->tree.root == nullptr;
}
OvTree* layerGetTree(Layer* layer) {
    return &layer->tree;
}
bool layerOwnsElements(const Layer* layer) {
    return layer->ownsElements != 0;
}

// ---------------------------------------------------------------------------
// Cells.

namespace {

/*
 * A remembered chunk (the last or the one before it) when it has the origin (ox, oy) and is
 * sure to be alive; the iterator is put on its leaf, and the chunk becomes the last one.
 */
Chunk* lastChunk(Layer* layer, int64_t ox, int64_t oy, OvTreeIterator* it) {
    if (!lastChunkUsed) return nullptr;
    if (layer->lastX != ox || layer->lastY != oy) {
        if (!layer->priorLeaf || layer->priorX != ox || layer->priorY != oy ||
            layer->priorDestroyed != chunkDestroyedCount)
            return nullptr;
        std::swap(layer->lastLeaf, layer->priorLeaf);
        std::swap(layer->lastX, layer->priorX);
        std::swap(layer->lastY, layer->priorY);
        std::swap(layer->lastDestroyed, layer->priorDestroyed);
    }
    if (!lastLeafAlive(layer)) return nullptr;
    it->current = &layer->lastLeaf->head;
    return static_cast<Chunk*>(ovGetTreeLeafData(layer->tree.configuration, layer->lastLeaf));
}

/*
 * The chunk becomes the last one; the last one, unless it is that chunk, the one before.
 */
void rememberChunk(Layer* layer, const OvTreeIterator* it, CellRect area) {
    auto* leaf = reinterpret_cast<OvTreeLeaf*>(it->current);
    if (leaf == layer->lastLeaf && layer->lastDestroyed == chunkDestroyedCount) return;
    layer->priorLeaf = layer->lastLeaf;
    layer->priorX = layer->lastX;
    layer->priorY = layer->lastY;
    layer->priorDestroyed = layer->lastDestroyed;
    layer->lastLeaf = leaf;
    layer->lastX = area.x;
    layer->lastY = area.y;
    layer->lastDestroyed = chunkDestroyedCount;
}

} // namespace

void layerUseLastChunk(bool on) {
    lastChunkUsed = on;
}

/*
 * Reads remember the chunk they found as writes do: the brushes read a run of cells along a
 * row of each layer of the edit before they write.
 */
Cell layerGetCell(Layer* layer, int64_t x, int64_t y) {
    Cell empty{};
    if (!coordinateIsValid(x) || !coordinateIsValid(y)) return empty;
    OvTreeIterator it;
    CellRect area{x & ~int64_t{15}, y & ~int64_t{15}, CHUNK_SIZE, CHUNK_SIZE};
    Chunk* chunk = lastChunk(layer, area.x, area.y, &it);
    if (!chunk) {
        chunk = layerChunkAt(layer, &it, static_cast<double>(x), static_cast<double>(y), &area);
        if (!chunk) return empty;
    }
    return chunkGetCell(chunk, x, y, area);
}

/*
 * The only door for cells: codes that drawing could not resolve never get in, and a colour
 * past the palette becomes the default colour, so no reader of the model indexes a table
 * out of range. An empty cell is not given a chunk that does not exist yet.
 *
 * The node data above a chunk summarise only its bounds, so when a write leaves the chunk's
 * cell bounds as they were (most writes of a dense drawing do), the nodes are left alone:
 * bubbling from the chunk would stop at its parent, which finds its unions unchanged.
 */
void layerSetCell(Layer* layer, Cell cell, int64_t x, int64_t y) {
    if (!coordinateIsValid(x) || !coordinateIsValid(y)) return;
    if (!cellCodeIsStorable(cell.code)) return;
    Cell stored = cellMake(cell.code, cellColorForStorage(cell.colour));
    bool set = cellHasCode(stored);
    OvTreeIterator it;
    ovInitTreeIterator(&it, &layer->tree);
    // Two's complement: clearing the low four bits is the floor to a multiple of 16.
    CellRect area{x & ~int64_t{15}, y & ~int64_t{15}, CHUNK_SIZE, CHUNK_SIZE};
    Chunk* chunk = lastChunk(layer, area.x, area.y, &it);
    if (!chunk) {
        double kx = static_cast<double>(x), ky = static_cast<double>(y);
        chunk = set ? layerChunkAtOrNew(layer, &it, kx, ky, &area)
                    : layerChunkAt(layer, &it, kx, ky, &area);
        if (!chunk) return;
    }
    int64_t column = x - area.x, row = y - area.y;
    if (set && column >= 0 && column < CHUNK_SIZE && row >= 0 && row < CHUNK_SIZE) {
        // The brushes pass over the same cells again and again while the edit is pending,
        // each time writing what the place holds already: nothing would change.
        if (cellEqual(chunkCellAt(chunk, column, row), stored)) return;
        // A chunk with a code is never empty.
        if (chunkStoreCodeCell(chunk, column, row, stored, area.x, area.y))
            layerChunkChanged(layer, &it, true);
        return;
    }
    if (set && cellEqual(chunkGetCell(chunk, x, y, area), stored)) return;
    CellRect before = chunk->cellBounds;
    // Clearing instead of storing a code-less cell spares the chunk an own array.
    chunkSetCell(chunk, x, y, stored, set, area);
    chunkUpdateCellBounds(chunk, area);
    if (!chunkIsEmpty(chunk) && cellRectEqual(before, chunk->cellBounds)) return;
    layerChunkChanged(layer, &it, true);
}

/*
 * layerSetCell for each cell of a row mask, the chunk found once and the tree told once:
 * the node data depend only on the chunk's final bounds, so the layer ends as the writes
 * one by one would leave it.
 */
void layerSetChunkCodes(Layer* layer, int64_t ox, int64_t oy, const Cell* cells,
                        const uint16_t* rows) {
    Cell stored[CHUNK_CELL_COUNT];
    uint16_t kept[CHUNK_SIZE] = {};
    int64_t firstX = 0, firstY = 0;
    bool any = false;
    for (int64_t j = 0; j < CHUNK_SIZE; j++) {
        for (uint32_t bits = rows[j]; bits; bits &= bits - 1) {
            int64_t i = std::countr_zero(bits);
            int64_t x = ox + i, y = oy + j;
            Cell cell = cells[j * CHUNK_SIZE + i];
            if (!coordinateIsValid(x) || !coordinateIsValid(y)) continue;
            if (!cellCodeIsStorable(cell.code)) continue;
            Cell made = cellMake(cell.code, cellColorForStorage(cell.colour));
            if (!cellHasCode(made)) continue;
            stored[j * CHUNK_SIZE + i] = made;
            kept[j] = static_cast<uint16_t>(kept[j] | 1u << i);
            if (!any) {
                firstX = x;
                firstY = y;
                any = true;
            }
        }
    }
    if (!any) return;
    OvTreeIterator it;
    ovInitTreeIterator(&it, &layer->tree);
    CellRect area{ox, oy, CHUNK_SIZE, CHUNK_SIZE};
    Chunk* chunk = lastChunk(layer, area.x, area.y, &it);
    if (!chunk) {
        chunk = layerChunkAtOrNew(layer, &it, static_cast<double>(firstX),
                                  static_cast<double>(firstY), &area);
        if (!chunk) return;
    }
    CellRect before = chunk->cellBounds;
    chunkSetCodeCells(chunk, stored, kept);
    chunkUpdateCellBounds(chunk, area);
    if (!chunkIsEmpty(chunk) && cellRectEqual(before, chunk->cellBounds)) return;
    layerChunkChanged(layer, &it, true);
}

// ---------------------------------------------------------------------------
// Elements.

/*
 * The chunk of an element's key position lists every element of the layer, so it alone
 * says whether the element is there: an element already listed is not listed (or linked)
 * again, and one that is not there is not unlinked from points that another layer linked.
 * The element is held across the removal, since the chunks may hold its last references.
 */
bool layerRegisterElement(Layer* layer, Element* element, bool add) {
    if (!elementIsPointOrEdge(element)) return false;
    bool listed = layerContainsElement(layer, element);
    if (add) {
        if (listed) return true;
        if (!elementIsStorable(element)) return false;
    } else if (!listed) {
        return false;
    }
    ovRetain(element);
    OvOnFailure dropHold{[&] { ovRelease(element); }};
    if (layer->ownsElements) {
        if (add)
            elementLinkToPoints(element);
        else
            elementUnlinkFromPoints(element);
    }
    OvStack keys;
    ovInitStack(&keys, sizeof(ChunkKey), 0, OV_STACK_GROW_GOLDEN);
    OvOnFailure dropKeys{[&] { ovClearStack(&keys); }};
    elementCollectChunkKeys(element, &keys, LAYER_CHUNK_EXPONENT);
    uint64_t count = ovGetStackCount(&keys);
    LayerChangedChunks changed;
    for (uint64_t i = 0; i < count; i++) {
        const auto* key = static_cast<const ChunkKey*>(ovGetStackElement(&keys, i));
        double kx = static_cast<double>(key->x), ky = static_cast<double>(key->y);
        OvTreeIterator it;
        Chunk* chunk = add ? layerChunkAtOrNew(layer, &it, kx, ky, nullptr)
                           : layerChunkAt(layer, &it, kx, ky, nullptr);
        if (!chunk) continue;
        if (add && chunkContainsElement(chunk, element)) continue;
        chunkAddOrRemoveElement(chunk, element, add);
        layerChunkChangedLater(layer, &it, !add, &changed);
    }
    layerUpdateChangedChunks(layer, &changed);
    ovClearStack(&keys);
    ovRelease(element);
    return true;
}

Point* layerAddJointPoint(Layer* layer, double x, double y) {
    Point* point = jointPointCreate(x, y);
    if (!point) return nullptr;
    OvOnFailure dropPoint{[&] { ovRelease(point); }};
    bool registered = layerRegisterElement(layer, &point->head, true);
    ovRelease(point);
    return registered ? point : nullptr;
}

Point* layerAddAnchorPoint(Layer* layer, double x, double y) {
    Point* point = anchorPointCreate(x, y);
    if (!point) return nullptr;
    OvOnFailure dropPoint{[&] { ovRelease(point); }};
    bool registered = layerRegisterElement(layer, &point->head, true);
    ovRelease(point);
    return registered ? point : nullptr;
}

Edge* layerAddEdge(Layer* layer, Point* start, Point* end, int32_t color, int32_t lineThickness,
                   int32_t startArrowHead, int32_t endArrowHead, uint32_t flags) {
    if (!start || !end) return nullptr;
    Edge* edge = edgeCreate(start, end, color, lineThickness, startArrowHead, endArrowHead, flags);
    if (!edge) return nullptr;
    OvOnFailure dropEdge{[&] { ovRelease(edge); }};
    bool registered = layerRegisterElement(layer, &edge->head, true);
    ovRelease(edge);
    return registered ? edge : nullptr;
}

namespace {

/*
 * The chunk at the element's rounded key position, or null.
 */
Chunk* keyChunk(Layer* layer, const Element* element, CellRect* area) {
    OvPos p = elementGetKeyPosition(element);
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return nullptr;
    OvTreeIterator it;
    return layerChunkAt(layer, &it, static_cast<double>(layerRound(p.x)),
                        static_cast<double>(layerRound(p.y)), area);
}

} // namespace

Element* layerFindElement(Layer* layer, const Element* element) {
    Chunk* chunk = keyChunk(layer, element, nullptr);
    return chunk ? chunkFindElement(chunk, element) : nullptr;
}

bool layerContainsElement(Layer* layer, const Element* element) {
    Chunk* chunk = keyChunk(layer, element, nullptr);
    return chunk && chunkContainsElement(chunk, element);
}

bool layerHoldsElement(Layer* layer, const Element* element) {
    CellRect area;
    Chunk* chunk = keyChunk(layer, element, &area);
    return chunk && chunkHoldsElement(chunk, element, area);
}

// ---------------------------------------------------------------------------
// Bounds.

/*
 * The root node's data sum up the whole tree; with the chunk configuration the root is a
 * node as soon as the layer holds a chunk.
 */
CellRect layerGetBounds(const Layer* layer) {
    const OvTreeItem* root = layer->tree.root;
    if (!root || (layer->tree.flags & 1)) return CellRect{0, 0, 0, 0};
    const auto* data = static_cast<const ChunkBounds*>(
        ovGetTreeNodeData(layer->tree.configuration, reinterpret_cast<const OvTreeNode*>(root)));
    if (!data) return CellRect{0, 0, 0, 0};
    return cellRectUnion(data->elementBounds, data->cellBounds);
}
