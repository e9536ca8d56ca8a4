// What the document fuzz targets check after every read: nothing the model cannot hold got
// in, no point is left without its edge, and the element listings stay within the read's
// budget. A violation stops the run.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "document/canvas_element.h"
#include "document/canvas_element_edge.h"
#include "document/canvas_element_point.h"
#include "document/cell.h"
#include "document/layer.h"
#include "document/reader_message.h"
#include "tests/support/layer_walk.h"

namespace fuzzcheck {

using Cells = std::map<std::pair<int64_t, int64_t>, std::pair<int, int>>;

// Traps rather than asserts, so the checks also hold in builds where NDEBUG removes assert.
inline void require(bool condition) {
    if (!condition) __builtin_trap();
}

// Checks the layer and returns its cells.
inline Cells checkLayer(Layer* layer, int64_t inputSize) {
    Cells cells;
    std::set<const Point*> points, ends;
    std::set<const Edge*> edges;
    // Counts every visit, repeats included, while the sets above keep each element once.
    int64_t listings = 0;
    vexotest::forEachLayerCell(layer, [&](int64_t x, int64_t y, Cell c) {
        require(cellCodeIsStorable(c.code));
        require(c.colour >= 0 && c.colour < COLOR_ID_COUNT);
        // Keyed by position in an ordered map, so two results compare equal whatever order the
        // cells were visited in.
        cells[{x, y}] = {c.code, c.colour};
    });
    vexotest::forEachLayerListing(layer, [&](Element* e) {
        listings++;
        if (e->kind != ELEMENT_EDGE) {
            auto* p = reinterpret_cast<const Point*>(e);
            require(elementPositionIsValid(p->x, p->y));
            points.insert(p);
            return;
        }
        auto* edge = reinterpret_cast<const Edge*>(e);
        // An edge can be listed more than once; the visit is already counted, and its fields need
        // checking only the first time.
        if (!edges.insert(edge).second) return;
        require(edge->colour >= 0 && edge->colour < COLOR_ID_COUNT);
        require(edge->lineThickness >= 0 && edge->lineThickness <= 4);
        require(edge->startArrowHead >= 0 && edge->startArrowHead < ARROW_HEAD_COUNT);
        require(edge->endArrowHead >= 0 && edge->endArrowHead < ARROW_HEAD_COUNT);
        require(edgeEndsAreValid(edge->start->x, edge->start->y, edge->end->x, edge->end->y));
        ends.insert(edge->start);
        ends.insert(edge->end);
    });
    // Equality works both ways: with one edge A-B and a stray point C, {A, B, C} differs from {A,
    // B}; an edge end that is never listed fails too.
    require(points == ends);
    // The budget grows with the input: 100 bytes allow at most 65636 listings.
    require(listings <= inputSize + 65536);
    return cells;
}

// Checks the messages of a read and then empties the list, so a caller that needs them must look
// first. With allowOnlyErased, a single message of another code stops the run.
inline void checkMessages(OvList* messages, bool allowOnlyErased) {
    require(ovGetListCount(messages) <= READ_MESSAGE_LIST_LIMIT);
    OvListIterator it;
    ovInitListIterator(&it, messages);
    while (ovIterateListForward(&it)) {
        auto* m = static_cast<const ReadMessage*>(ovGetListCurrent(&it));
        require(m->code >= 0 && m->code < READ_MESSAGE_CODE_COUNT);
        if (allowOnlyErased) require(m->code == READ_MESSAGE_INVALID_CONTENTS_ERASED);
    }
    readMessageClearList(messages);
}

} // namespace fuzzcheck
