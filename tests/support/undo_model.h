// A model of undo for tests and fuzz targets: sessions of a work's own editing operations
// (tools, selection, paste, a grid-spacing action, undo and redo, commits of nothing, gestures
// left pending), driven by a source of choices. Every committed state is kept by value (each
// cell, each element with the chunks listing it, the selection, the spacing) and every later
// visit of the same place in the undo list must find exactly that state again.
#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/canvas_element.h"
#include "document/canvas_element_cell_marker.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/cell.h"
#include "document/chunk.h"
#include "document/document.h"
#include "document/grid_settings.h"
#include "document/layer.h"
#include "document/layer_internal.h"
#include "document/palette.h"
#include "editor/layer_edit.h"
#include "editor/undo_action.h"
#include "editor/work.h"
#include "editor/work_edit.h"
#include "foundation/list.h"
#include "foundation/string.h"

namespace vexotest {

// What one layer holds, by value: every cell with a code (x, y, code, colour), and every
// element as its numbers (kind, position or ends and style), the origins of the chunks that
// list it and, for a point of an owning layer, the edges linked to it. Two equal elements (the
// two joint points of a rectangle's corner) stay two entries.
struct ModelLayer {
    std::vector<std::vector<int64_t>> cells;
    std::vector<std::vector<double>> elements;
    bool operator==(const ModelLayer& o) const {
        return cells == o.cells && elements == o.elements;
    }
};

// A state is kept as digests of its two layers, and in a detailed run also whole, so that a
// failure can say what differs.
struct ModelState {
    uint64_t documentDigest;
    uint64_t selectionDigest;
    double spacing;
    bool detailed;
    ModelLayer document;  // detailed runs only
    ModelLayer selection; // the floating edit's base; detailed runs only
    bool operator==(const ModelState& o) const {
        return documentDigest == o.documentDigest && selectionDigest == o.selectionDigest &&
               spacing == o.spacing &&
               (!detailed || !o.detailed || (document == o.document && selection == o.selection));
    }
};

inline uint64_t modelMix(uint64_t v) {
    v += 0x9e3779b97f4a7c15u;
    v = (v ^ (v >> 30)) * 0xbf58476d1ce4e5b9u;
    v = (v ^ (v >> 27)) * 0x94d049bb133111ebu;
    return v ^ (v >> 31);
}

// One word into a running hash: a multiply and a shift, with one modelMix at the end of
// each term (the per-step digest runs over every element of both layers, so it is kept to
// a few operations a word).
inline uint64_t modelStep(uint64_t h, uint64_t word) {
    h = (h ^ word) * 0x9e3779b97f4a7c15u;
    return h ^ (h >> 29);
}

inline uint64_t modelBits(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

inline uint64_t modelPair(int64_t high, int64_t low) {
    return uint64_t{static_cast<uint32_t>(high)} << 32 | static_cast<uint32_t>(low);
}

inline uint64_t modelEdgeDigest(const Edge* e) {
    uint64_t h = ELEMENT_EDGE;
    h = modelStep(h, modelBits(e->start->x));
    h = modelStep(h, modelBits(e->start->y));
    h = modelStep(h, modelBits(e->end->x));
    h = modelStep(h, modelBits(e->end->y));
    h = modelStep(h, modelPair(e->colour, e->lineThickness));
    h = modelStep(h, modelPair(e->startArrowHead, e->endArrowHead));
    h = modelStep(h, static_cast<uint32_t>(e->flags));
    return modelMix(h);
}

/*
 * The same layer content gives the same digest whatever the order of chunks and lists: every
 * cell and every listing (an element's values with the origin of the chunk that lists it, and
 * for a point of an owning layer the edges linked to it) adds a mixed term.
 */
inline uint64_t modelDigestOf(Layer* layer) {
    uint64_t sum = 0;
    LayerChunkWalk walk;
    layerWalkAll(&walk, layer);
    Chunk* chunk;
    CellRect area;
    while (layerWalkNext(&walk, &chunk, &area)) {
        uint64_t origin =
            modelMix(modelMix(static_cast<uint64_t>(area.x)) ^ static_cast<uint64_t>(area.y));
        if (chunkHasCells(chunk)) {
            // A cell's place in its chunk and the chunk's origin name its position.
            uint64_t h = origin;
            for (int64_t j = 0; j < LAYER_CHUNK_SIDE; j++)
                for (uint32_t bits = chunk->codeRows[j]; bits; bits &= bits - 1) {
                    int64_t i = std::countr_zero(bits);
                    Cell c = chunk->cells[j * LAYER_CHUNK_SIDE + i];
                    uint64_t place = static_cast<uint64_t>(j * LAYER_CHUNK_SIDE + i);
                    h = (h ^
                         (place << 40 | uint64_t{c.code} << 32 | static_cast<uint32_t>(c.colour))) *
                        0x100000001b3u;
                }
            sum += modelMix(h);
        }
        OvListIterator it;
        ovInitListIterator(&it, &chunk->elements);
        while (ovIterateListForward(&it)) {
            auto* element = static_cast<Element*>(ovGetListCurrent(&it));
            uint64_t h;
            if (element->kind == ELEMENT_EDGE) {
                h = modelEdgeDigest(reinterpret_cast<Edge*>(element));
            } else {
                auto* p = reinterpret_cast<Point*>(element);
                h = modelStep(modelStep(static_cast<uint64_t>(element->kind), modelBits(p->x)),
                              modelBits(p->y));
                if (layerOwnsElements(layer)) {
                    uint64_t links = 0;
                    OvListIterator li;
                    ovInitListIterator(&li, &p->edges);
                    while (ovIterateListForward(&li))
                        links += modelEdgeDigest(static_cast<Edge*>(ovGetListCurrent(&li)));
                    h = modelMix(h ^ links);
                }
            }
            sum += modelMix(h ^ origin);
        }
    }
    return sum;
}

// Markers between the parts of an element's numbers, far from any coordinate.
inline constexpr double kModelListed = -1e300;
inline constexpr double kModelLinked = -2e300;

inline std::string modelNumber(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

inline void modelAppendEdge(std::vector<double>* out, const Edge* e) {
    out->insert(out->end(),
                {static_cast<double>(ELEMENT_EDGE), e->start->x, e->start->y, e->end->x, e->end->y,
                 static_cast<double>(e->colour), static_cast<double>(e->lineThickness),
                 static_cast<double>(e->startArrowHead), static_cast<double>(e->endArrowHead),
                 static_cast<double>(e->flags)});
}

inline ModelLayer modelLayerOf(Layer* layer) {
    ModelLayer out;
    std::map<Element*, std::vector<double>> listings;
    LayerChunkWalk walk;
    layerWalkAll(&walk, layer);
    Chunk* chunk;
    CellRect area;
    while (layerWalkNext(&walk, &chunk, &area)) {
        if (chunkHasCells(chunk))
            for (int64_t y = area.y; y < area.y + LAYER_CHUNK_SIDE; y++)
                for (int64_t x = area.x; x < area.x + LAYER_CHUNK_SIDE; x++) {
                    Cell c = chunkGetCell(chunk, x, y, area);
                    if (cellHasCode(c)) out.cells.push_back({x, y, c.code, c.colour});
                }
        OvListIterator it;
        ovInitListIterator(&it, &chunk->elements);
        while (ovIterateListForward(&it)) {
            std::vector<double>& origins = listings[static_cast<Element*>(ovGetListCurrent(&it))];
            origins.push_back(static_cast<double>(area.x));
            origins.push_back(static_cast<double>(area.y));
        }
    }
    for (auto& [element, origins] : listings) {
        std::vector<double> value;
        if (element->kind == ELEMENT_EDGE) {
            modelAppendEdge(&value, reinterpret_cast<Edge*>(element));
        } else {
            auto* p = reinterpret_cast<Point*>(element);
            value = {static_cast<double>(element->kind), p->x, p->y};
        }
        value.push_back(kModelListed); // the listings follow
        value.insert(value.end(), origins.begin(), origins.end());
        if (element->kind != ELEMENT_EDGE && layerOwnsElements(layer)) {
            std::vector<std::vector<double>> linked;
            OvListIterator it;
            ovInitListIterator(&it, &reinterpret_cast<Point*>(element)->edges);
            while (ovIterateListForward(&it)) {
                linked.emplace_back();
                modelAppendEdge(&linked.back(), static_cast<Edge*>(ovGetListCurrent(&it)));
            }
            std::sort(linked.begin(), linked.end());
            for (const auto& e : linked) {
                value.push_back(kModelLinked); // a linked edge follows
                value.insert(value.end(), e.begin(), e.end());
            }
        }
        out.elements.push_back(std::move(value));
    }
    std::sort(out.cells.begin(), out.cells.end());
    std::sort(out.elements.begin(), out.elements.end());
    return out;
}

inline ModelState modelStateOf(VexoWork* work, bool detailed) {
    Layer* document = documentGetLayer(work->document);
    Layer* selection = work->floating->base;
    ModelState state{modelDigestOf(document),
                     modelDigestOf(selection),
                     gridSettingsGetSpacing(documentGetGridSettings(work->document)),
                     detailed,
                     ModelLayer{},
                     ModelLayer{}};
    if (detailed) {
        state.document = modelLayerOf(document);
        state.selection = modelLayerOf(selection);
    }
    return state;
}

inline std::string modelElementText(const std::vector<double>& value) {
    std::string text = value[0] == static_cast<double>(ELEMENT_EDGE) ? "edge" : "point";
    for (size_t i = 1; i < value.size(); i++) {
        if (value[i] == kModelListed)
            text += " listed in";
        else if (value[i] == kModelLinked)
            text += " linked to";
        else
            text += " " + modelNumber(value[i]);
    }
    return text;
}

// The first thing in which two layers differ, for a failure message.
inline std::string modelLayerDifference(const ModelLayer& want, const ModelLayer& got) {
    auto cellText = [](const std::vector<int64_t>& c) {
        return std::to_string(c[0]) + "," + std::to_string(c[1]) + " " + std::to_string(c[2]) +
               "/" + std::to_string(c[3]);
    };
    std::string text;
    std::vector<std::vector<int64_t>> lostCells, newCells;
    std::set_difference(want.cells.begin(), want.cells.end(), got.cells.begin(), got.cells.end(),
                        std::back_inserter(lostCells));
    std::set_difference(got.cells.begin(), got.cells.end(), want.cells.begin(), want.cells.end(),
                        std::back_inserter(newCells));
    for (const auto& c : lostCells)
        text += "\n  missing cell " + cellText(c);
    for (const auto& c : newCells)
        text += "\n  extra cell   " + cellText(c);
    std::vector<std::vector<double>> missing, extra;
    std::set_difference(want.elements.begin(), want.elements.end(), got.elements.begin(),
                        got.elements.end(), std::back_inserter(missing));
    std::set_difference(got.elements.begin(), got.elements.end(), want.elements.begin(),
                        want.elements.end(), std::back_inserter(extra));
    for (const auto& m : missing)
        text += "\n  missing " + modelElementText(m);
    for (const auto& e : extra)
        text += "\n  extra   " + modelElementText(e);
    return text;
}

inline std::string modelDifference(const ModelState& want, const ModelState& got) {
    if (!want.detailed || !got.detailed) return "the digests differ";
    if (!(want.document == got.document))
        return "document: " + modelLayerDifference(want.document, got.document);
    if (!(want.selection == got.selection))
        return "selection: " + modelLayerDifference(want.selection, got.selection);
    if (want.spacing != got.spacing)
        return "spacing " + modelNumber(want.spacing) + " should be " + modelNumber(got.spacing);
    return "";
}

// Which operations a session draws from.
enum UndoModelOperations {
    UNDO_MODEL_ALL = 0,     // everything
    UNDO_MODEL_DRAWING = 1, // the drawing tools only: no selection, paste or spacing action
};

/*
 * One session on a new work. Choose gives a number below its argument (at least 1) through
 * its call operator; a source that can run dry answers 0 from then on and says so through
 * dry(), which ends the moves.
 */
template <class Choose> class UndoModelSession {
public:
    // detailed keeps whole states besides their digests (slower), for the failure message.
    UndoModelSession(Choose& choose, int32_t operations, bool detailed = false)
        : choose(choose), operations(operations), detailed(detailed) {
        OvString* name = ovNewStringWithFormat("%s", "Model");
        work = workCreate(name);
        ovDelete(name);
        initial = modelStateOf(work, detailed);
    }
    ~UndoModelSession() { workDestroy(work); }
    UndoModelSession(const UndoModelSession&) = delete;
    UndoModelSession& operator=(const UndoModelSession&) = delete;

    VexoWork* work;

    // Runs up to the given number of moves, then commits what is pending, undoes everything
    // and redoes everything. False at the first state that differs from the one kept for its
    // place in the undo list, with the move and the difference in failure.
    bool run(int moves, std::string* failure) {
        for (int i = 0; i < moves; i++) {
            std::vector<UndoAction*> before = actions();
            size_t doneBefore = done();
            last = "";
            move();
            forget(before, doneBefore);
            if (!check(failure, "move " + std::to_string(i) + " " + last)) return false;
            if (choose.dry()) break;
        }
        std::vector<UndoAction*> before = actions();
        size_t doneBefore = done();
        workCommitEdit(work);
        forget(before, doneBefore);
        if (!check(failure, "final commit")) return false;
        while (workCanUndo(work)) {
            workUndo(work);
            if (!check(failure, "undoing all")) return false;
        }
        ModelState undone = modelStateOf(work, detailed);
        if (!(undone == initial)) {
            *failure = "undoing all: " + modelDifference(initial, undone);
            return false;
        }
        while (workCanRedo(work)) {
            workRedo(work);
            if (!check(failure, "redoing all")) return false;
        }
        return true;
    }

private:
    Choose& choose;
    int32_t operations;
    bool detailed;
    ModelState initial;
    std::map<UndoAction*, ModelState> after; // the state after each action seen so far
    std::string last;                        // what the move did, for failure messages

    int64_t below(int64_t n) {
        uint32_t v = choose(static_cast<uint32_t>(n));
        return static_cast<int64_t>(v);
    }
    double coordinate() { return static_cast<double>(below(61) - 20); }
    double fraction() { return static_cast<double>(below(8)) / 8.0; }
    OvRect rect() {
        return OvRect{{coordinate() + fraction(), coordinate() + fraction()},
                      {fraction() + static_cast<double>(below(9)),
                       fraction() + static_cast<double>(below(9))}};
    }
    int32_t colour() { return static_cast<int32_t>(below(COLOR_ID_COUNT)); }
    int32_t thickness() { return static_cast<int32_t>(below(5)); }
    int32_t head() { return static_cast<int32_t>(below(ARROW_HEAD_COUNT)); }
    Cell cell() {
        int code = below(3) ? 'a' + static_cast<int>(below(26))
                            : CELL_CODE_SYMBOL + static_cast<int>(below(CELL_SYMBOL_SLOT_COUNT));
        return cellMake(static_cast<CellCode>(code), colour());
    }

    std::vector<UndoAction*> actions() {
        std::vector<UndoAction*> list;
        OvListIterator it;
        ovInitListIterator(&it, &work->undoList);
        while (ovIterateListForward(&it))
            list.push_back(static_cast<UndoAction*>(ovGetListCurrent(&it)));
        return list;
    }
    size_t done() {
        size_t n = 0;
        for (OvListElement* e = work->undoCursor.current->prev; e != &work->undoList.sentinel;
             e = e->prev)
            n++;
        return n;
    }
    /*
     * Every recording drops the actions from the cursor on before it appends; so when the
     * list changed at all, every place from the cursor of before the move holds a new action
     * (a new one may even reuse a dropped one's record).
     */
    void forget(const std::vector<UndoAction*>& before, size_t doneBefore) {
        std::vector<UndoAction*> now = actions();
        if (now == before) return;
        for (size_t i = doneBefore; i < before.size(); i++)
            after.erase(before[i]);
        for (size_t i = doneBefore; i < now.size(); i++)
            after.erase(now[i]);
    }
    // The state must be the one kept for the cursor's place; a place seen first is kept.
    bool check(std::string* failure, const std::string& where) {
        ModelState now = modelStateOf(work, detailed);
        OvListElement* previous = work->undoCursor.current->prev;
        const ModelState* want = &initial;
        if (previous != &work->undoList.sentinel) {
            auto* action = static_cast<UndoAction*>(previous->content.mutableP);
            auto found = after.find(action);
            if (found == after.end()) {
                after.emplace(action, now);
                return true;
            }
            want = &found->second;
        }
        if (*want == now) return true;
        *failure = where + ": " + modelDifference(*want, now);
        return false;
    }

    Element* nearest(double x, double y, double radius) {
        return layerEditFindNearest(work->edit, x, y, radius);
    }
    // A gesture ends with its release (a commit), or is left pending for the next move.
    void release() {
        if (below(4)) workCommitEdit(work);
    }

    void move() {
        int kinds = operations == UNDO_MODEL_DRAWING ? 12 : 20;
        int64_t kind = below(kinds);
        if (operations == UNDO_MODEL_DRAWING && kind >= 8) kind += 8; // undo, redo, commit
        switch (kind) {
        case 0: { // Draw
            Cell c = cell();
            bool large = cellIsSymbol(c) && below(2);
            int steps = 1 + static_cast<int>(below(3));
            double x = coordinate(), y = coordinate();
            for (int i = 0; i < steps; i++) {
                double nx = coordinate(), ny = coordinate();
                workStrokeLine(work, c, large, x, y, nx, ny);
                x = nx, y = ny;
            }
            last = "draw";
            release();
            break;
        }
        case 1: // Eraser
            for (int i = 1 + static_cast<int>(below(3)); i > 0; i--)
                workEraseRect(work, rect());
            last = "erase";
            release();
            break;
        case 2: // Paint Brush
            for (int i = 1 + static_cast<int>(below(3)); i > 0; i--)
                workPaintRect(work, thickness(), colour(), below(2), rect());
            last = "paint";
            release();
            break;
        case 3: { // Lines, from and to joint points where there are some
            double x0 = coordinate(), y0 = coordinate(), x1 = coordinate(), y1 = coordinate();
            Element* start = below(2) ? nearest(x0, y0, 2) : nullptr;
            Element* end = below(2) ? nearest(x1, y1, 2) : nullptr;
            workAddEdgeLine(work, head(), head(), start, end, thickness(), x0, y0, x1, y1, colour(),
                            true);
            if (start) ovRelease(start);
            if (end) ovRelease(end);
            last = "line";
            release();
            break;
        }
        case 4: // Rectangles
            workAddRectangleEdges(work, false, false, thickness(), colour(), rect());
            last = "rectangle";
            release();
            break;
        case 5: // Diamonds
            workAddDiamondEdges(work, false, false, thickness(), colour(), coordinate(),
                                coordinate(), coordinate(), coordinate());
            last = "diamond";
            release();
            break;
        case 6: // Hexagons
            workAddHexagonEdges(work, false, false, thickness(), colour(), coordinate(),
                                coordinate(), coordinate(), coordinate());
            last = "hexagon";
            release();
            break;
        case 7: { // Arrows on an edge near the press
            double x = coordinate(), y = coordinate();
            Element* element = nearest(x, y, 4);
            if (element) {
                workSetEdgeArrowHead(work, element, head(), x, y, x + coordinate() / 8,
                                     y + coordinate() / 8);
                ovRelease(element);
            }
            last = "arrows";
            release();
            break;
        }
        case 8:
        case 9:
            workSelectRect(work, below(2), rect());
            last = "select";
            release();
            break;
        case 10:
            workDeselectRect(work, below(2), rect());
            last = "deselect rectangle";
            release();
            break;
        case 11:
            workDeselect(work);
            last = "deselect";
            release();
            break;
        case 12: { // lift and drag the selection
            if (!workHasSelection(work)) break;
            if (!workHasLiftedSelection(work)) workLiftSelection(work, below(3) == 0);
            for (int i = 1 + static_cast<int>(below(3)); i > 0; i--) {
                if (below(2))
                    workMoveSelectionTo(work, coordinate() / 4, coordinate() / 4);
                else
                    workMoveSelectionBy(work, static_cast<int32_t>(below(5)) - 2,
                                        static_cast<int32_t>(below(5)) - 2);
            }
            last = "move selection";
            release();
            break;
        }
        case 13:
            workDeleteSelection(work);
            last = "delete";
            break;
        case 14: { // a small layer: two cells and an edge
            Layer* layer = layerCreate(false);
            double x = coordinate(), y = coordinate();
            layerSetCell(layer, cell(), static_cast<int64_t>(x), static_cast<int64_t>(y));
            layerSetCell(layer, cell(), static_cast<int64_t>(x) + 1, static_cast<int64_t>(y));
            Point* a = layerAddJointPoint(layer, x, y + 1);
            Point* b = layerAddJointPoint(layer, x + 1 + static_cast<double>(below(20)), y + 1);
            layerAddEdge(layer, a, b, colour(), thickness(), head(), head(), 0);
            workSetPasteAnchor(work, coordinate(), coordinate());
            workPasteLayer(work, layer);
            ovRelease(layer);
            last = "paste";
            break;
        }
        case 15: {          // a grid-spacing action, as the canvas panel records one
            if (below(2)) { // (less often than the rest: each run writes the preferences)
                workCommitEdit(work);
                last = "commit";
                break;
            }
            GridSettings* settings = gridSettingsCopy(documentGetGridSettings(work->document));
            gridSettingsSetSpacing(settings, 4.0 + static_cast<double>(below(20)));
            workPerformAction(work, &gridSettingsActionCreate(work->document, settings)->head);
            last = "spacing";
            break;
        }
        case 16:
        case 17:
            workUndo(work);
            last = "undo";
            break;
        case 18:
            workRedo(work);
            last = "redo";
            break;
        default:
            workCommitEdit(work);
            last = "commit";
            break;
        }
    }
};

} // namespace vexotest
