// Layers: random fills, erases, merges and copies against a map of cells and a list of
// edges; bounds against a recomputation; refused input; edge cutting; the chunks that region
// walks visit.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "document/canvas_element_cell_marker.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/chunk.h"
#include "document/geometry_pass.h"
#include "document/layer.h"
#include "document/layer_internal.h"
#include "editor/layer_edit.h"
#include "foundation/stack.h"
#include "tests/support/layer_walk.h"

namespace {

struct ChunkEnvironment : ::testing::Environment {
    void SetUp() override { chunkModuleInit(16); }
    void TearDown() override { chunkModuleShutdown(); }
};
const auto* environment = ::testing::AddGlobalTestEnvironment(new ChunkEnvironment);

using Key = std::pair<int64_t, int64_t>;

Cell cell(int code, int colour) {
    return cellMake(static_cast<CellCode>(code), colour);
}

// Every chunk origin of a layer.
std::set<Key> chunkOrigins(Layer* layer) {
    std::set<Key> out;
    LayerChunkWalk walk;
    layerWalkAll(&walk, layer);
    Chunk* chunk;
    CellRect area;
    while (layerWalkNext(&walk, &chunk, &area))
        out.insert({area.x, area.y});
    return out;
}

// Every cell with a code, read chunk by chunk.
std::map<Key, Cell> allCells(Layer* layer) {
    std::map<Key, Cell> out;
    LayerChunkWalk walk;
    layerWalkAll(&walk, layer);
    Chunk* chunk;
    CellRect area;
    while (layerWalkNext(&walk, &chunk, &area)) {
        for (int64_t y = area.y; y < area.y + 16; y++)
            for (int64_t x = area.x; x < area.x + 16; x++) {
                Cell c = chunkGetCell(chunk, x, y, area);
                if (cellHasCode(c)) out[{x, y}] = c;
            }
    }
    return out;
}

// How often each element is listed, over all chunks; fails on a chunk listing one twice.
std::map<Element*, int> listings(Layer* layer) {
    std::map<Element*, int> out;
    LayerChunkWalk walk;
    layerWalkAll(&walk, layer);
    Chunk* chunk;
    CellRect area;
    while (layerWalkNext(&walk, &chunk, &area)) {
        std::set<Element*> seen;
        OvListIterator li;
        ovInitListIterator(&li, &chunk->elements);
        while (ovIterateListForward(&li)) {
            auto* e = static_cast<Element*>(ovGetListCurrent(&li));
            EXPECT_TRUE(seen.insert(e).second)
                << "listed twice in chunk " << area.x << "," << area.y;
            out[e]++;
        }
    }
    return out;
}

std::vector<Edge*> edgesOf(Layer* layer) {
    std::vector<Edge*> out;
    for (auto& [e, n] : listings(layer))
        if (e->kind == ELEMENT_EDGE) out.push_back(reinterpret_cast<Edge*>(e));
    return out;
}

// How many chunks the edge's segment crosses.
uint64_t squaresCrossed(Edge* edge) {
    OvStack stack;
    ovInitStack(&stack, sizeof(ChunkKey), 0, 0);
    edgeCellsCrossed(edge, &stack, 4);
    std::set<Key> keys;
    for (uint64_t i = 0; i < ovGetStackCount(&stack); i++) {
        auto* k = static_cast<ChunkKey*>(ovGetStackElement(&stack, i));
        keys.insert({k->x, k->y});
    }
    ovClearStack(&stack);
    return keys.size();
}

// The bounds recomputed from what the chunks hold.
CellRect recomputedBounds(Layer* layer) {
    CellRect r{0, 0, 0, 0};
    for (auto& [key, c] : allCells(layer))
        r = cellRectExtend(r, key.first, key.second);
    for (auto& [e, n] : listings(layer))
        r = cellRectUnion(r, elementGetBounds(e));
    return r;
}

// Every node's rectangles are the unions over its children, however far below the root an
// update stopped; returns the node's own.
ChunkBounds expectNodeCurrent(OvTree* tree, OvTreeNode* node) {
    const OvTreeConfiguration* c = tree->configuration;
    ChunkBounds want{CellRect{0, 0, 0, 0}, CellRect{0, 0, 0, 0}};
    OvTreeItem** children = ovGetTreeNodeChildren(node);
    for (int i = 0; i < 4; i++) {
        if (!children[i]) continue;
        ChunkBounds child =
            ovIsTreeItemLeaf(tree, children[i])
                ? *static_cast<const ChunkBounds*>(
                      ovGetTreeLeafData(c, reinterpret_cast<OvTreeLeaf*>(children[i])))
                : expectNodeCurrent(tree, reinterpret_cast<OvTreeNode*>(children[i]));
        want.elementBounds = cellRectUnion(want.elementBounds, child.elementBounds);
        want.cellBounds = cellRectUnion(want.cellBounds, child.cellBounds);
    }
    const auto* got = static_cast<const ChunkBounds*>(ovGetTreeNodeData(c, node));
    EXPECT_TRUE(cellRectEqual(got->elementBounds, want.elementBounds));
    EXPECT_TRUE(cellRectEqual(got->cellBounds, want.cellBounds));
    return *got;
}

void expectBounds(Layer* layer) {
    CellRect got = layerGetBounds(layer), want = recomputedBounds(layer);
    EXPECT_TRUE(cellRectEqual(got, want))
        << got.x << "," << got.y << " " << got.width << "x" << got.height << " want " << want.x
        << "," << want.y << " " << want.width << "x" << want.height;
    OvTree* tree = layerGetTree(layer);
    if (tree->root && !ovIsTreeItemLeaf(tree, tree->root))
        expectNodeCurrent(tree, reinterpret_cast<OvTreeNode*>(tree->root));
}

int64_t roundHalfAway(double v) {
    return static_cast<int64_t>(std::round(v));
}

// A simple model: cells in a map, edges as their rounded end positions.
struct Model {
    std::map<Key, Cell> cells;
    std::multiset<std::pair<Key, Key>> edges;

    static std::pair<Key, Key> edgeKey(Edge* e) {
        return {{roundHalfAway(e->start->x), roundHalfAway(e->start->y)},
                {roundHalfAway(e->end->x), roundHalfAway(e->end->y)}};
    }
};

// The layer against the model, and the layer's own invariants: every edge listed in exactly
// the squares it crosses, points' edge lists without doubles, bounds as recomputed.
void expectMatches(Layer* layer, const Model& model, const char* when) {
    SCOPED_TRACE(when);
    std::map<Key, Cell> cells = allCells(layer);
    ASSERT_EQ(cells.size(), model.cells.size());
    for (auto& [key, c] : model.cells) {
        Cell got = layerGetCell(layer, key.first, key.second);
        ASSERT_TRUE(cellEqual(got, c)) << key.first << "," << key.second;
    }
    std::multiset<std::pair<Key, Key>> edges;
    for (auto& [e, n] : listings(layer)) {
        if (e->kind != ELEMENT_EDGE) continue;
        auto* edge = reinterpret_cast<Edge*>(e);
        edges.insert(Model::edgeKey(edge));
        EXPECT_EQ(static_cast<uint64_t>(n), squaresCrossed(edge));
        EXPECT_TRUE(layerContainsElement(layer, e));
        if (layer->ownsElements) {
            for (Point* p : {edge->start, edge->end}) {
                std::set<Edge*> seen;
                OvListIterator li;
                ovInitListIterator(&li, &p->edges);
                while (ovIterateListForward(&li))
                    EXPECT_TRUE(seen.insert(static_cast<Edge*>(ovGetListCurrent(&li))).second);
                EXPECT_TRUE(seen.count(edge));
            }
        }
    }
    EXPECT_EQ(edges, model.edges);
    expectBounds(layer);
}

Edge* addEdge(Layer* layer, double x0, double y0, double x1, double y1, int colour = 3) {
    Point* a = layerAddJointPoint(layer, x0, y0);
    Point* b = layerAddJointPoint(layer, x1, y1);
    return layerAddEdge(layer, a, b, colour, LINE_THICKNESS_THIN, 0, 0, 0);
}

const int kCodes[] = {'A', 'z', ' ', '~', 0x80, 0x80 + 49, 0x80 + 7};

TEST(Layer, RandomEditsMatchAMapModel) {
    std::mt19937 rng(20240611);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (bool owning : {true, false}) {
        Layer* layer = layerCreate(owning);
        Model model;
        for (int round = 0; round < 8; round++) {
            // Fills and erases, some across chunk borders and on negative coordinates.
            for (int i = 0; i < 400; i++) {
                int64_t x = uniform(-40, 40), y = uniform(-40, 40);
                if (uniform(0, 3) == 0) {
                    layerSetCell(layer, cell(0, 5), x, y);
                    model.cells.erase({x, y});
                } else {
                    Cell c = cell(kCodes[uniform(0, 6)], uniform(0, 49));
                    layerSetCell(layer, c, x, y);
                    model.cells[{x, y}] = c;
                }
            }
            // Edges of all lengths; some removed again.
            std::vector<Edge*> added;
            for (int i = 0; i < 20; i++) {
                Edge* e = addEdge(layer, uniform(-60, 60), uniform(-60, 60), uniform(-60, 60),
                                  uniform(-60, 60));
                ASSERT_NE(e, nullptr);
                model.edges.insert(Model::edgeKey(e));
                added.push_back(e);
            }
            for (int i = 0; i < 5; i++) {
                size_t k = static_cast<size_t>(uniform(0, static_cast<int>(added.size()) - 1));
                Edge* e = added[k];
                added.erase(added.begin() + static_cast<std::ptrdiff_t>(k));
                model.edges.erase(model.edges.find(Model::edgeKey(e)));
                EXPECT_TRUE(layerRegisterElement(layer, &e->head, false));
            }
            expectMatches(layer, model, "after fills and edges");

            // Merging in a layer of new cells and edges, and some of the layer's own edges
            // again: those must not be listed or linked twice.
            Layer* other = layerCreate(false);
            for (int i = 0; i < 100; i++) {
                int64_t x = uniform(-80, 80), y = uniform(-80, 80);
                Cell c = cell(kCodes[uniform(0, 6)], uniform(0, 49));
                layerSetCell(other, c, x, y);
            }
            for (auto& [key, c] : allCells(other))
                model.cells[key] = c;
            for (int i = 0; i < 5; i++) {
                Edge* e = addEdge(other, uniform(-70, 70), uniform(-70, 70), uniform(-70, 70),
                                  uniform(-70, 70));
                model.edges.insert(Model::edgeKey(e));
            }
            for (Edge* e : edgesOf(layer))
                if (uniform(0, 2) == 0) layerRegisterElement(other, &e->head, true);
            layerMerge(layer, other, true);
            ovRelease(other);
            expectMatches(layer, model, "after merging in");

            // Merging out a layer that holds some of the cells (any value) and edges.
            Layer* removal = layerCreate(false);
            for (auto& [key, c] : std::map<Key, Cell>(model.cells)) {
                if (uniform(0, 2) != 0) continue;
                layerSetCell(removal, cell('#', 1), key.first, key.second);
                model.cells.erase(key);
            }
            for (Edge* e : edgesOf(layer)) {
                if (uniform(0, 2) != 0) continue;
                layerRegisterElement(removal, &e->head, true);
                model.edges.erase(model.edges.find(Model::edgeKey(e)));
            }
            layerMerge(layer, removal, false);
            ovRelease(removal);
            expectMatches(layer, model, "after merging out");

            // A moved copy holds the same content at the rounded offset.
            double dx = uniform(-100, 100) / 4.0, dy = uniform(-100, 100) / 4.0;
            Layer* copy = layerCopyMoved(layer, dx, dy);
            ASSERT_NE(copy, nullptr);
            int64_t rx = roundHalfAway(dx), ry = roundHalfAway(dy);
            Model moved;
            for (auto& [key, c] : model.cells)
                moved.cells[{key.first + rx, key.second + ry}] = c;
            for (auto& [a, b] : model.edges)
                moved.edges.insert({{a.first + rx, a.second + ry}, {b.first + rx, b.second + ry}});
            expectMatches(copy, moved, "moved copy");
            for (Edge* e : edgesOf(copy)) {
                EXPECT_TRUE(layerContainsElement(copy, &e->start->head));
                EXPECT_TRUE(layerContainsElement(copy, &e->end->head));
                EXPECT_EQ(elementGetPartner(&e->head), nullptr);
            }
            ovRelease(copy);
        }
        for (auto& [e, n] : listings(layer))
            EXPECT_EQ(elementGetPartner(e), nullptr);
        ovRelease(layer);
    }
}

/*
 * A layer remembers the chunk of its last cell write and leaves the nodes alone when a write
 * does not move the chunk's bounds. Runs of writes along rows and columns, scattered writes,
 * erasing whole chunks away (so that remembered chunks are destroyed) and edges that keep
 * chunks without cells must build the same tree, node data included, as writes that search
 * from the root and bubble every time.
 */
TEST(Layer, RememberedChunkBuildsTheSameTree) {
    std::mt19937 rng(7);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    struct Write {
        int64_t x, y;
        Cell c;
    };
    std::vector<Write> writes;
    for (int run = 0; run < 60; run++) {
        int64_t x = uniform(-70, 70), y = uniform(-70, 70);
        bool across = uniform(0, 1) == 0, erase = uniform(0, 3) == 0;
        for (int i = 0; i < uniform(1, 40); i++)
            writes.push_back({across ? x + i : x, across ? y : y - i,
                              erase ? cell(0, 3) : cell(kCodes[uniform(0, 6)], uniform(0, 80))});
    }
    for (int64_t y = -20; y < 12; y++) // a block emptied again, chunk by chunk
        for (int64_t x = -20; x < 12; x++)
            writes.push_back({x, y, cell('q', 2)});
    for (int64_t y = -20; y < 12; y++)
        for (int64_t x = -20; x < 12; x++)
            writes.push_back({x, y, cell(0, 0)});
    // A chunk that its one cell leaves, written again at once: the chunk remembered is gone.
    for (int64_t x : {100, 117, -90})
        for (const Cell& c : {cell('a', 1), cell(0, 0), cell('b', 2), cell(0, 0), cell(0, 0)})
            writes.push_back({x, 5, c});
    std::vector<std::string> built[2];
    for (int cached = 0; cached < 2; cached++) {
        layerUseLastChunk(cached == 1);
        Layer* layer = layerCreate(true);
        addEdge(layer, -50, -5, 60, 30);
        for (size_t i = 0; i < writes.size(); i++) {
            layerSetCell(layer, writes[i].c, writes[i].x, writes[i].y);
            if (i % 97 == 0) addEdge(layer, writes[i].x, writes[i].y, 0, 0);
            if (i % 13 == 0) built[cached].push_back(vexotest::describeLayerTree(layer));
        }
        built[cached].push_back(vexotest::describeLayerTree(layer));
        ovRelease(layer);
    }
    layerUseLastChunk(true);
    ASSERT_EQ(built[0].size(), built[1].size());
    for (size_t i = 0; i < built[0].size(); i++) {
        ASSERT_EQ(built[0][i], built[1][i]) << "after write " << i * 13;
        ASSERT_EQ(built[1][i].find("STALE"), std::string::npos) << "after write " << i * 13;
    }
}

TEST(Layer, ChunksComeAndGoWithTheirContent) {
    Layer* layer = layerCreate(true);
    layerSetCell(layer, cell('a', 2), -1, 0);
    EXPECT_EQ(chunkOrigins(layer), (std::set<Key>{{-16, 0}}));
    layerSetCell(layer, cell(0, 0), -1, 0);
    EXPECT_TRUE(layerIsEmpty(layer));

    Edge* e = addEdge(layer, 0, 0, 40, 0);
    EXPECT_EQ(chunkOrigins(layer), (std::set<Key>{{0, 0}, {16, 0}, {32, 0}}));
    Point* a = e->start;
    Point* b = e->end;
    layerRegisterElement(layer, &e->head, false);
    EXPECT_EQ(ovGetListCount(&a->edges), 0u);
    layerRegisterElement(layer, &a->head, false);
    layerRegisterElement(layer, &b->head, false);
    EXPECT_TRUE(layerIsEmpty(layer));

    layerSetCell(layer, cell('x', 1), 3, 4);
    EXPECT_TRUE(cellRectEqual(layerGetBounds(layer), CellRect{3, 4, 1, 1}));
    Layer* empty = layerCreate(false);
    EXPECT_TRUE(cellRectEqual(layerGetBounds(empty), CellRect{0, 0, 0, 0}));
    ovRelease(empty);
    ovRelease(layer);
}

// Whatever drawing could not resolve stays out; colours past the palette become 20.
TEST(Layer, RefusesWhatDrawingCannotResolve) {
    Layer* layer = layerCreate(false);
    struct {
        int code;
        int64_t x, y;
        bool stored;
    } cases[] = {
        {'A', 0, 0, true},
        {0x80 + 49, 1, 0, true},
        {1, 2, 0, false},
        {31, 3, 0, false},
        {127, 4, 0, false},
        {0x80 + 50, 5, 0, false},
        {255, 6, 0, false},
        {'A', int64_t{1} << 31, 0, true},
        {'A', (int64_t{1} << 31) + 1, 0, false},
        {'A', 0, -(int64_t{1} << 40), false},
    };
    for (auto& c : cases) {
        layerSetCell(layer, cell(c.code, 4), c.x, c.y);
        EXPECT_EQ(cellHasCode(layerGetCell(layer, c.x, c.y)), c.stored) << c.code << " " << c.x;
    }
    layerSetCell(layer, cell('B', 999), 9, 9);
    EXPECT_EQ(layerGetCell(layer, 9, 9).colour, 20);

    EXPECT_EQ(layerAddJointPoint(layer, NAN, 0), nullptr);
    EXPECT_EQ(layerAddJointPoint(layer, 0, INFINITY), nullptr);
    EXPECT_EQ(layerAddJointPoint(layer, 3e9, 0), nullptr);
    Point* a = layerAddJointPoint(layer, 0, 0);
    Point* far = layerAddJointPoint(layer, 70000, 0);
    Point* near = layerAddJointPoint(layer, 65536, 0);
    EXPECT_EQ(layerAddEdge(layer, a, far, 3, 2, 0, 0, 0), nullptr);
    EXPECT_NE(layerAddEdge(layer, a, near, 3, 2, 0, 0, 0), nullptr);
    EXPECT_EQ(layerAddEdge(layer, a, near, 3, 7, 0, 0, 0), nullptr);
    EXPECT_EQ(layerAddEdge(layer, a, near, 3, 2, 6, 0, 0), nullptr);
    EXPECT_EQ(layerAddEdge(layer, a, near, 3, 2, 0, -1, 0), nullptr);
    Edge* coloured = layerAddEdge(layer, a, near, 300, 2, 5, 5, 0);
    ASSERT_NE(coloured, nullptr);
    EXPECT_EQ(coloured->colour, 20);
    expectBounds(layer);
    ovRelease(layer);
}

TEST(Layer, RegisteringTwiceListsAndLinksOnce) {
    Layer* layer = layerCreate(true);
    Edge* e = addEdge(layer, 0, 0, 20, 5);
    EXPECT_TRUE(layerRegisterElement(layer, &e->head, true));
    EXPECT_TRUE(layerRegisterElement(layer, &e->start->head, true));
    EXPECT_EQ(listings(layer)[&e->head], 2);
    EXPECT_EQ(ovGetListCount(&e->start->edges), 1u);

    // Merging a layer that holds the same edge again changes nothing either.
    Layer* other = layerCreate(false);
    layerRegisterElement(other, &e->head, true);
    layerMerge(layer, other, true);
    EXPECT_EQ(listings(layer)[&e->head], 2);
    EXPECT_EQ(ovGetListCount(&e->end->edges), 1u);

    // Merging it out unlinks; merging in a fresh layer links.
    layerMerge(layer, other, false);
    EXPECT_EQ(ovGetListCount(&e->end->edges), 0u);
    layerMerge(layer, other, true);
    EXPECT_EQ(ovGetListCount(&e->end->edges), 1u);
    ovRelease(other);
    ovRelease(layer);
}

TEST(Layer, MissingEndPointsAndMaskedCells) {
    Layer* owner = layerCreate(true);
    Edge* e = addEdge(owner, 1, 1, 30, 1);
    Layer* bare = layerCreate(false);
    layerRegisterElement(bare, &e->head, true);
    layerAddMissingEndPoints(bare);
    EXPECT_TRUE(layerContainsElement(bare, &e->start->head));
    EXPECT_TRUE(layerContainsElement(bare, &e->end->head));
    EXPECT_EQ(listings(bare).size(), 3u);
    expectBounds(bare);

    Layer* mask = layerCreate(false);
    Layer* source = layerCreate(false);
    Layer* out = layerCreate(false);
    layerSetCell(mask, cell('m', 1), 2, 2);
    layerSetCell(mask, cell('m', 1), 3, 3);
    layerSetCell(source, cell('s', 7), 2, 2);
    layerSetCell(source, cell('s', 7), 4, 4);
    layerCopyMaskedCells(out, mask, source);
    EXPECT_EQ(allCells(out).size(), 1u);
    EXPECT_TRUE(cellEqual(layerGetCell(out, 2, 2), cell('s', 7)));
    for (Layer* l : {owner, bare, mask, source, out})
        ovRelease(l);
}

TEST(Layer, CopyMovedRoundsTheOffsetAndKeepsEdgesOnTheirPoints) {
    Layer* layer = layerCreate(true);
    layerSetCell(layer, cell('q', 3), 15, 15);
    Edge* e = addEdge(layer, 2, 3, 9, 3);
    Layer* copy = layerCopyMoved(layer, 0.5, -0.5);
    EXPECT_TRUE(cellEqual(layerGetCell(copy, 16, 14), cell('q', 3)));
    std::vector<Edge*> edges = edgesOf(copy);
    ASSERT_EQ(edges.size(), 1u);
    EXPECT_NE(edges[0], e);
    EXPECT_EQ(edges[0]->start->x, 3);
    EXPECT_EQ(edges[0]->start->y, 2);
    EXPECT_EQ(edges[0]->end->x, 10);
    EXPECT_TRUE(layerContainsElement(copy, &edges[0]->start->head));
    EXPECT_EQ(layerCopyMoved(layer, NAN, 0), nullptr);
    EXPECT_EQ(layerCopyMoved(layer, 0, 1e12), nullptr);
    ovRelease(copy);
    ovRelease(layer);
}

// A 10-cell edge with heads on both ends, erased across its middle.
TEST(Layer, ErasingAcrossAnEdgeSplitsIt) {
    Layer* base = layerCreate(true);
    Point* a = layerAddJointPoint(base, 0, 0);
    Point* b = layerAddJointPoint(base, 10, 0);
    Edge* e = layerAddEdge(base, a, b, 4, LINE_THICKNESS_MEDIUM, 1, 2,
                           EDGE_FLAG_START_TURNED | EDGE_FLAG_END_TURNED | 0x100);
    LayerEdit* edit = layerEditCreate(base);
    layerEraseRect(base, edit->additions, edit->removals, OvRect{{3.5, -1}, {2.5, 2}});
    EXPECT_TRUE(layerContainsElement(edit->removals, &e->head));
    EXPECT_TRUE(layerContainsElement(edit->removals, &a->head));
    EXPECT_TRUE(layerContainsElement(edit->removals, &b->head));
    std::vector<Edge*> pieces = edgesOf(edit->additions);
    ASSERT_EQ(pieces.size(), 2u);
    if (pieces[0]->start != a) std::swap(pieces[0], pieces[1]);
    Edge* left = pieces[0];
    Edge* right = pieces[1];
    ASSERT_EQ(left->start, a);
    EXPECT_EQ(left->end->x, 3); // 3.5 cut to whole cells
    EXPECT_EQ(left->startArrowHead, 1);
    EXPECT_EQ(left->endArrowHead, 0);
    EXPECT_EQ(left->flags, uint32_t{EDGE_FLAG_START_TURNED});
    ASSERT_EQ(right->end, b);
    EXPECT_EQ(right->start->x, 6);
    EXPECT_EQ(right->startArrowHead, 0);
    EXPECT_EQ(right->endArrowHead, 2);
    EXPECT_EQ(right->flags, uint32_t{EDGE_FLAG_END_TURNED});
    EXPECT_EQ(left->colour, 4);
    EXPECT_EQ(right->lineThickness, LINE_THICKNESS_MEDIUM);
    EXPECT_TRUE(layerContainsElement(edit->additions, &a->head));
    EXPECT_TRUE(layerContainsElement(edit->additions, &left->end->head));
    EXPECT_EQ(left->end->head.kind, ELEMENT_JOINT_POINT);

    // Erasing again over the left piece, which now lives in the additions, cuts that piece
    // and leaves the base's edge alone (it is among the removals already).
    layerEraseRect(base, edit->additions, edit->removals, OvRect{{0.5, -1}, {1, 2}});
    pieces = edgesOf(edit->additions);
    EXPECT_EQ(pieces.size(), 2u);
    for (Edge* p : pieces)
        EXPECT_NE(p, left);
    EXPECT_EQ(edgesOf(edit->removals).size(), 1u);

    // An edge wholly inside goes with its points and leaves no pieces.
    Edge* inner = addEdge(base, 20, 20, 22, 20);
    layerEraseRect(base, edit->additions, edit->removals, OvRect{{19, 19}, {4, 2}});
    EXPECT_TRUE(layerContainsElement(edit->removals, &inner->head));
    EXPECT_TRUE(layerContainsElement(edit->removals, &inner->end->head));
    EXPECT_EQ(edgesOf(edit->additions).size(), 2u);
    ovRelease(edit);
    ovRelease(base);
}

TEST(Layer, RestylingReplacesEarlierCopies) {
    Layer* base = layerCreate(true);
    Edge* e = addEdge(base, 0, 0, 40, 0, 3);
    Layer* removals = layerCreate(false);
    Layer* additions = layerCreate(false);
    layerRestyleEdgesInRect(base, LINE_THICKNESS_THICK, 9, removals, additions, true,
                            OvRect{{1, -1}, {30, 2}});
    std::vector<Edge*> copies = edgesOf(additions);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->colour, 9);
    EXPECT_EQ(copies[0]->lineThickness, LINE_THICKNESS_THICK);
    EXPECT_EQ(copies[0]->start, e->start);
    EXPECT_TRUE(layerContainsElement(removals, &e->head));
    layerRestyleEdgesInRect(base, LINE_THICKNESS_THIN, 11, removals, additions, false,
                            OvRect{{1, -1}, {30, 2}});
    copies = edgesOf(additions);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->colour, 11);
    EXPECT_EQ(copies[0]->lineThickness, LINE_THICKNESS_THIN);
    EXPECT_EQ(edgesOf(removals).size(), 1u);
    layerClearPartners(base);
    for (Layer* l : {base, removals, additions})
        ovRelease(l);
}

TEST(Layer, NearestElement) {
    Layer* layer = layerCreate(true);
    layerSetCell(layer, cell('k', 6), 5, 5);
    Edge* e = addEdge(layer, 0, 0, 10, 0);
    struct {
        double x, y, radius;
        int kind; // -1 none
    } cases[] = {
        {4.8, 5.2, 1, ELEMENT_CELL_MARKER},
        {5, 0.3, 1, ELEMENT_EDGE},
        {0.2, 0.2, 1, ELEMENT_JOINT_POINT},
        {5, 2.5, 1, -1},
        {NAN, 0, 1, -1},
    };
    for (auto& c : cases) {
        Element* found = nullptr;
        double distance = INFINITY;
        layerFindNearest(layer, &found, &distance, c.x, c.y, c.radius);
        EXPECT_EQ(found ? found->kind : -1, c.kind) << c.x << "," << c.y;
        if (found && found->kind == ELEMENT_EDGE) {
            EXPECT_EQ(found, &e->head);
        }
        if (found && found->kind == ELEMENT_CELL_MARKER) {
            EXPECT_TRUE(cellEqual(reinterpret_cast<CellMarker*>(found)->cell, cell('k', 6)));
        }
        if (found) ovRelease(found);
    }
    ovRelease(layer);
}

// A point wins over an edge that ends at it, also when the chunk lists the edge first (as
// the pending edit of the Lines tool does, which registers a new edge before its points).
TEST(Layer, JointPointWinsOverTheEdgeEndingAtIt) {
    Layer* layer = layerCreate(false);
    Point* a = jointPointCreate(2, 3);
    Point* b = jointPointCreate(9, 3);
    Edge* e = edgeCreate(a, b, 0, LINE_THICKNESS_THIN, 0, 0, 0);
    layerRegisterElement(layer, &e->head, true);
    layerRegisterElement(layer, &a->head, true);
    layerRegisterElement(layer, &b->head, true);
    for (Point* p : {a, b}) {
        Element* found = nullptr;
        double distance = INFINITY;
        layerFindNearest(layer, &found, &distance, p->x, p->y, 1);
        EXPECT_EQ(found, &p->head);
        if (found) ovRelease(found);
    }
    ovRelease(e);
    ovRelease(a);
    ovRelease(b);
    ovRelease(layer);
}

/*
 * Where no element is near, the nearest search looks the cell up instead of walking the
 * chunks in reach. On random layers (cells only; cells with points and edges in one part;
 * elements only), from random places with random radii, with and without an element found
 * before, both ways must give the same element, cell marker and distance.
 */
TEST(Layer, NearestSearchLooksUpCellsAsTheWalkFindsThem) {
    std::mt19937 rng(11);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto real = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    struct Found {
        int kind = -1;
        const Element* element = nullptr; // points and edges
        Cell cell{};
        double x = 0, y = 0, distance = 0;
    };
    auto search = [](Layer* layer, Element* before, double x, double y, double radius) {
        Element* found = before ? static_cast<Element*>(ovRetain(before)) : nullptr;
        double distance = before ? 0.75 : INFINITY;
        layerFindNearest(layer, &found, &distance, x, y, radius);
        Found out;
        out.distance = distance;
        if (!found) return out;
        out.kind = found->kind;
        if (found->kind == ELEMENT_CELL_MARKER) {
            auto* marker = reinterpret_cast<CellMarker*>(found);
            out.cell = marker->cell;
            out.x = marker->x;
            out.y = marker->y;
        } else {
            out.element = found;
        }
        ovRelease(found);
        return out;
    };
    const double radii[] = {0, 0.3, 0.5, 1, 2.5, 40};
    for (int shape = 0; shape < 3; shape++) {
        for (int round = 0; round < 4; round++) {
            Layer* layer = layerCreate(true);
            if (shape != 2)
                for (int i = 0; i < 3000; i++)
                    layerSetCell(layer, cell(kCodes[uniform(0, 6)], uniform(0, 49)),
                                 uniform(-90, 90), uniform(-90, 90));
            if (shape != 0)
                for (int i = 0; i < 6; i++) {
                    double x = real(10, 80), y = real(-80, 80);
                    addEdge(layer, x, y, x + real(-20, 20), y + real(-20, 20));
                    layerAddAnchorPoint(layer, real(10, 80), real(-80, 80));
                }
            Element* before = reinterpret_cast<Element*>(cellMarkerCreate(cell('b', 2), 1, 1));
            for (int q = 0; q < 3000; q++) {
                double x = real(-100, 100), y = real(-100, 100);
                if (q % 5 == 0) { // right on a cell, or half-way between two
                    x = uniform(-95, 95) + (q % 10 == 0 ? 0.0 : 0.5);
                    y = uniform(-95, 95);
                }
                double radius = radii[uniform(0, 5)];
                Element* given = q % 7 == 0 ? before : nullptr;
                layerFindNearestLooksUpCells(false);
                Found walked = search(layer, given, x, y, radius);
                layerFindNearestLooksUpCells(true);
                Found looked = search(layer, given, x, y, radius);
                SCOPED_TRACE(testing::Message() << "shape " << shape << " at " << x << ", " << y
                                                << " radius " << radius);
                ASSERT_EQ(looked.kind, walked.kind);
                EXPECT_EQ(looked.element, walked.element);
                EXPECT_TRUE(cellEqual(looked.cell, walked.cell));
                EXPECT_EQ(looked.x, walked.x);
                EXPECT_EQ(looked.y, walked.y);
                EXPECT_EQ(looked.distance, walked.distance);
            }
            ovRelease(before);
            ovRelease(layer);
        }
    }
    layerFindNearestLooksUpCells(true);
}

/*
 * A read that misses the remembered chunks searches from the last one rather than from the
 * root. Reads scattered, in runs, and a brush's rows over a chunk corner (going back and forth
 * between the remembered chunks, painting as it goes), between writes that make chunks and
 * empty them again (so that nodes and remembered leaves come and go), must read what
 * searches from the root read.
 */
TEST(Layer, RememberedChunkReadsTheSameCells) {
    std::vector<std::vector<uint64_t>> read(2);
    for (int cached = 0; cached < 2; cached++) {
        std::mt19937 rng(5);
        auto uniform = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(rng);
        };
        layerUseLastChunk(cached == 1);
        Layer* layer = layerCreate(false);
        for (int step = 0; step < 20000; step++) {
            int64_t x = uniform(-300, 300), y = uniform(-300, 300);
            int what = uniform(0, 9);
            if (what < 3) {
                layerSetCell(layer, what == 0 ? cell(0, 0) : cell(kCodes[uniform(0, 6)], 5), x,
                             y);
            } else if (what == 3) { // a chunk emptied
                for (int64_t j = 0; j < 16; j++)
                    for (int64_t i = 0; i < 16; i++)
                        layerSetCell(layer, cell(0, 0), (x & ~15) + i, (y & ~15) + j);
            } else if (what == 4) { // a brush over the corner of four chunks
                for (int64_t j = (y & ~15) - 2; j < (y & ~15) + 2; j++)
                    for (int64_t i = (x & ~15) - 2; i < (x & ~15) + 2; i++) {
                        Cell c = layerGetCell(layer, i, j);
                        read[cached].push_back(uint64_t{c.code} << 32 | uint32_t(c.colour));
                        if (cellHasCode(c) && uniform(0, 1)) layerSetCell(layer, cell(c.code, 9), i, j);
                    }
            } else {
                int64_t run = uniform(1, 40);
                for (int64_t i = 0; i < run; i++) {
                    Cell c = layerGetCell(layer, x + i * (what & 1), y + i * (1 - (what & 1)));
                    read[cached].push_back(uint64_t{c.code} << 32 | uint32_t(c.colour));
                }
            }
        }
        ovRelease(layer);
    }
    layerUseLastChunk(true);
    ASSERT_EQ(read[0].size(), read[1].size());
    for (size_t i = 0; i < read[0].size(); i++)
        ASSERT_EQ(read[0][i], read[1][i]) << "read " << i;
}

// Region walks see only the chunks near their rectangle.
TEST(Layer, RegionWalksStayNearTheirRectangle) {
    Layer* layer = layerCreate(false);
    for (int64_t y = -200; y < 200; y += 7)
        for (int64_t x = -200; x < 200; x += 5)
            layerSetCell(layer, cell('o', 1), x, y);
    struct {
        double x0, y0, x1, y1;
    } boxes[] = {{0, 0, 15, 15}, {-17, 3, 40, 3.5}, {16, 16, 16, 16}, {-1, -1, 0, 0}};
    for (auto& b : boxes) {
        LayerChunkWalk walk;
        layerWalkBox(&walk, layer, b.x0, b.y0, b.x1, b.y1);
        std::set<Key> seen;
        Chunk* chunk;
        CellRect area;
        while (layerWalkNext(&walk, &chunk, &area))
            seen.insert({area.x, area.y});
        std::set<Key> want;
        for (const Key& k : chunkOrigins(layer)) {
            double ox = static_cast<double>(k.first), oy = static_cast<double>(k.second);
            if (ox <= b.x1 && b.x0 < ox + 16 && oy <= b.y1 && b.y0 < oy + 16) want.insert(k);
        }
        EXPECT_EQ(seen, want) << b.x0 << "," << b.y0;
    }
    ovRelease(layer);
}

} // namespace
