// Doubly linked lists of untyped content pointers, embedded in their owner and walked
// with an iterator on the caller's stack. Circular through a sentinel element that
// stands before the first and after the last element. Lists never own their contents.
#pragma once
#include <cstdint>

#include "foundation/runtime.h"

union OvPtr {
    const void* constant;
    void* mutableP;
};

struct OvListElement {
    OvPtr content;
    OvListElement* next;
    OvListElement* prev;
};

struct OvList {
    uint64_t count;         // number of elements
    OvListElement sentinel; // content null; next = first, prev = last
};

struct OvListIterator {
    OvList* list;
    OvListElement* current; // an element, or the list's sentinel
};

extern OvTypeInfo ovListElementType;

inline void ovInitList(OvList* list) {
    list->count = 0;
    list->sentinel.content.mutableP = nullptr;
    list->sentinel.next = &list->sentinel;
    list->sentinel.prev = &list->sentinel;
}

inline uint64_t ovGetListCount(const OvList* list) {
    return list->count;
}

// Links a new element for `content` between `prev` and `next`.
inline void ovLinkListElement(OvList* list, OvListElement* prev, OvListElement* next,
                              const void* content) {
    auto* e = ovNewStructOf<OvListElement>(&ovListElementType);
    e->content.constant = content;
    e->prev = prev;
    e->next = next;
    prev->next = e;
    next->prev = e;
    list->count++;
}

inline void ovAddListFirst(OvList* list, const void* content) {
    ovLinkListElement(list, &list->sentinel, list->sentinel.next, content);
}

inline void ovAddListLast(OvList* list, const void* content) {
    ovLinkListElement(list, list->sentinel.prev, &list->sentinel, content);
}

// Links a new element before the iterator's current one (before the sentinel: at the
// end); the iterator stays where it is.
inline void ovAddListBefore(OvListIterator* it, const void* content) {
    ovLinkListElement(it->list, it->current->prev, it->current, content);
}

// Unlinks and deletes the current element; the iterator moves to the element before it,
// so that a forward loop continues with the element after the removed one.
void ovRemoveListCurrent(OvListIterator* it);

// Deletes every element (never the contents).
void ovClearList(OvList* list);

inline void ovInitListIterator(OvListIterator* it, OvList* list) {
    it->list = list;
    it->current = &list->sentinel;
}

// Steps forward / backward; false once the iterator is back at the sentinel.
inline bool ovIterateListForward(OvListIterator* it) {
    it->current = it->current->next;
    return it->current != &it->list->sentinel;
}
inline bool ovIterateListBackward(OvListIterator* it) {
    it->current = it->current->prev;
    return it->current != &it->list->sentinel;
}

// The current content (null at the sentinel).
inline void* ovGetListCurrent(const OvListIterator* it) {
    return it->current->content.mutableP;
}

inline bool ovIsListIteratorAtSentinel(const OvListIterator* it) {
    return it->current == &it->list->sentinel;
}

// The first element whose content pointer equals `content`; false (at the sentinel) when none.
bool ovLocateListContent(OvListIterator* it, const void* content);

// Element `index` (0 = first), walking from the nearer end; false (at the sentinel) when
// the index is not below the count.
bool ovLocateListIndex(OvListIterator* it, uint64_t index);

// The same without the bound test: the index must be below the count.
void ovLocateListIndexUnchecked(OvListIterator* it, uint64_t index);

// Element n counted from the back (1 = last, count = first); false (at the sentinel)
// when n is 0 or exceeds the count.
bool ovLocateListIndexFromBack(OvListIterator* it, uint64_t n);

// Convenience: the first and last contents (null when empty).
inline void* ovGetListFirst(const OvList* list) {
    return list->sentinel.next->content.mutableP;
}
inline void* ovGetListLast(const OvList* list) {
    return list->sentinel.prev->content.mutableP;
}
