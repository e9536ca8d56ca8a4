// The element list of one chunk and its bounds.
#include "document/canvas_element_cell_marker.h"
#include "document/chunk.h"
#include "foundation/assert.h"

bool chunkIsEmpty(const Chunk* chunk) {
    return !chunkHasCells(chunk) && ovGetListCount(&chunk->elements) == 0;
}

static bool locate(const Chunk* chunk, const Element* element, OvListIterator* it) {
    ovInitListIterator(it, const_cast<OvList*>(&chunk->elements));
    return ovLocateListContent(it, element);
}

/*
 * A chunk lists an element at most once: a layer registers an element in every chunk it
 * crosses, and merges bring elements that may be listed already; a second entry would hold
 * a reference that no removal gives back.
 */
void chunkAddOrRemoveElement(Chunk* chunk, Element* element, bool add) {
    OvListIterator it;
    bool listed = locate(chunk, element, &it);
    if (add) {
        if (listed) return;
        // Held once listed: without memory for the list entry, it is not held either.
        ovAddListLast(&chunk->elements, element);
        ovRetain(element);
        chunk->elementBounds = cellRectUnion(chunk->elementBounds, elementGetBounds(element));
        return;
    }
    if (!listed) return;
    ovRemoveListCurrent(&it);
    ovRelease(element);
    chunkUpdateElementBounds(chunk);
}

void chunkMergeElements(Chunk* chunk, const Chunk* other, bool add) {
    OV_ASSERT(chunk != other && "merging a chunk into itself");
    OvListIterator it;
    ovInitListIterator(&it, const_cast<OvList*>(&other->elements));
    while (ovIterateListForward(&it))
        chunkAddOrRemoveElement(chunk, static_cast<Element*>(ovGetListCurrent(&it)), add);
    chunkUpdateElementBounds(chunk);
}

void chunkUpdateElementBounds(Chunk* chunk) {
    CellRect bounds{0, 0, 0, 0};
    OvListIterator it;
    ovInitListIterator(&it, &chunk->elements);
    while (ovIterateListForward(&it))
        bounds =
            cellRectUnion(bounds, elementGetBounds(static_cast<Element*>(ovGetListCurrent(&it))));
    chunk->elementBounds = bounds;
}

Element* chunkFindElement(const Chunk* chunk, const Element* element) {
    OvListIterator it;
    return locate(chunk, element, &it) ? static_cast<Element*>(ovGetListCurrent(&it)) : nullptr;
}

bool chunkContainsElement(const Chunk* chunk, const Element* element) {
    return chunkFindElement(chunk, element) != nullptr;
}

bool chunkHoldsElement(const Chunk* chunk, const Element* element, CellRect area) {
    if (element->kind != ELEMENT_CELL_MARKER) return chunkContainsElement(chunk, element);
    auto* marker = reinterpret_cast<const CellMarker*>(element);
    return chunkHasSymbolAt(chunk, marker->cell.code, marker->x, marker->y, area);
}

void chunkLinkElements(Chunk* chunk, bool link) {
    OvListIterator it;
    ovInitListIterator(&it, &chunk->elements);
    while (ovIterateListForward(&it)) {
        auto* element = static_cast<Element*>(ovGetListCurrent(&it));
        if (!elementMarkVisited(element)) continue;
        if (link)
            elementLinkToPoints(element);
        else
            elementUnlinkFromPoints(element);
    }
}
