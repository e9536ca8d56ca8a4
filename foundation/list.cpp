#include "foundation/list.h"

#include "foundation/assert.h"

OvTypeInfo ovListElementType = OV_TYPE_INFO(OvListElement, nullptr, 0);

void ovRemoveListCurrent(OvListIterator* it) {
    OvListElement* e = it->current;
    if (e == &it->list->sentinel) return; // nothing to remove at the sentinel
    e->prev->next = e->next;
    e->next->prev = e->prev;
    it->current = e->prev;
    it->list->count--;
    ovDelete(e);
}

void ovClearList(OvList* list) {
    OvListElement* e = list->sentinel.next;
    while (e != &list->sentinel) {
        OvListElement* next = e->next;
        ovDelete(e);
        e = next;
    }
    ovInitList(list);
}

bool ovLocateListContent(OvListIterator* it, const void* content) {
    it->current = &it->list->sentinel;
    while (ovIterateListForward(it)) {
        if (it->current->content.constant == content) return true;
    }
    return false;
}

/*
 * Walks from the nearer end: forward from the first element when the index lies in the
 * lower half (index < count / 2), else backward from the last. For index 2 of 5 that is
 * backward (2 < 5 / 2 is false), whatever an example may suggest.
 */
void ovLocateListIndexUnchecked(OvListIterator* it, uint64_t index) {
    OvList* list = it->list;
    OV_ASSERT(index < list->count);
    if (index < list->count / 2) {
        OvListElement* e = list->sentinel.next;
        for (uint64_t i = 0; i < index; i++)
            e = e->next;
        it->current = e;
    } else {
        OvListElement* e = list->sentinel.prev;
        for (uint64_t i = list->count - 1; i > index; i--)
            e = e->prev;
        it->current = e;
    }
}

bool ovLocateListIndex(OvListIterator* it, uint64_t index) {
    if (index >= it->list->count) {
        it->current = &it->list->sentinel;
        return false;
    }
    ovLocateListIndexUnchecked(it, index);
    return true;
}

bool ovLocateListIndexFromBack(OvListIterator* it, uint64_t n) {
    uint64_t count = it->list->count;
    if (n == 0 || n > count) {
        it->current = &it->list->sentinel;
        return false;
    }
    ovLocateListIndexUnchecked(it, count - n);
    return true;
}
