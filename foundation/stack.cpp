#include "foundation/stack.h"
#include "foundation/runtime.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "foundation/assert.h"

namespace {

void* newArray(uint64_t capacity, uint64_t elementSize) {
    auto* block = static_cast<uint64_t*>(ovMallocOrFail(8 + capacity * elementSize));
    block[0] = capacity;
    return block;
}

/*
 * A new array at the end of the stack's list; without memory for its list element, the
 * array goes again.
 */
void addArray(OvStack* stack, uint64_t capacity) {
    void* array = newArray(capacity, stack->elementSize);
    OvOnFailure freeArray{[&] { std::free(array); }};
    ovAddListLast(&stack->arrays, array);
}

/*
 * The capacity of the array that follows a full array of capacity n.
 */
uint64_t grownCapacity(uint64_t n, int32_t flags) {
    switch (flags & OV_STACK_GROWTH_MASK) {
    case OV_STACK_GROW_SAME:
        return n;
    case OV_STACK_GROW_DOUBLE:
        return 2 * n;
    default:
        return static_cast<uint64_t>(std::ceil(static_cast<double>(n) * 1.618033988749895));
    }
}

} // namespace

/*
 * Without an initial count the first array fills about one memory page.
 */
void ovInitStack(OvStack* stack, uint64_t elementSize, uint64_t initialCount, int32_t flags) {
    OV_ASSERT(elementSize > 0);
    stack->elementSize = elementSize;
    stack->flags = flags;
    if (initialCount == 0) {
        uint64_t page = ovGetMemoryPageSize();
        initialCount = page > 8 ? (page - 8) / elementSize : 0;
        if (initialCount == 0) initialCount = 1;
    }
    ovInitList(&stack->arrays);
    addArray(stack, initialCount);
    ovInitListIterator(&stack->currentArray, &stack->arrays);
    ovIterateListForward(&stack->currentArray);
    stack->elementsBefore = 0;
    stack->used = 0;
}

void ovClearStack(OvStack* stack) {
    OvListIterator it;
    ovInitListIterator(&it, &stack->arrays);
    while (ovIterateListForward(&it))
        std::free(ovGetListCurrent(&it));
    ovClearList(&stack->arrays);
    ovInitListIterator(&stack->currentArray, &stack->arrays);
    stack->elementsBefore = 0;
    stack->used = 0;
}

/*
 * Moves on to the next array; a spare left after pops is reused unchanged, whatever its
 * capacity, so that a stack that oscillates around an array boundary does not allocate.
 */
void ovAdvanceStackArray(OvStack* stack) {
    void* current = ovGetListCurrent(&stack->currentArray);
    uint64_t n = ovGetStackArrayCapacity(current);
    if (stack->currentArray.current->next == &stack->arrays.sentinel) {
        addArray(stack, grownCapacity(n, stack->flags));
    }
    ovIterateListForward(&stack->currentArray);
    stack->elementsBefore += n;
    stack->used = 0;
}

/*
 * Steps back to the previous (full) array. Unless the keep bits are set, every array
 * after the one that was current is freed, from the last backwards; that one stays as
 * the single spare.
 */
void ovRetreatStackArray(OvStack* stack) {
    OvListElement* was = stack->currentArray.current;
    if (was->prev == &stack->arrays.sentinel) return;
    if (!(stack->flags & OV_STACK_KEEP_MASK)) {
        OvListIterator it;
        ovInitListIterator(&it, &stack->arrays);
        while (ovIterateListBackward(&it) && it.current != was) {
            std::free(ovGetListCurrent(&it));
            ovRemoveListCurrent(&it);
            it.current = &stack->arrays.sentinel; // continue from the (new) last array
        }
    }
    ovIterateListBackward(&stack->currentArray);
    uint64_t capacity = ovGetStackArrayCapacity(ovGetListCurrent(&stack->currentArray));
    stack->used = capacity;
    stack->elementsBefore -= capacity;
}

void* ovGetStackTop(OvStack* stack) {
    if (stack->used == 0) return nullptr; // an empty stack
    return ovGetStackArrayElement(ovGetListCurrent(&stack->currentArray), stack->elementSize,
                                  stack->used - 1);
}

void ovDumpStack(const OvStack* stack, void* destination) {
    char* out = static_cast<char*>(destination);
    const OvListElement* e = stack->arrays.sentinel.next;
    const OvListElement* current = stack->currentArray.current;
    while (e != &stack->arrays.sentinel) {
        const auto* array = static_cast<const char*>(e->content.constant);
        uint64_t n = e == current ? stack->used : ovGetStackArrayCapacity(array);
        std::memcpy(out, array + 8, n * stack->elementSize);
        out += n * stack->elementSize;
        if (e == current) break;
        e = e->next;
    }
}

void* ovGetStackElement(OvStack* stack, uint64_t index) {
    OvListElement* e = stack->arrays.sentinel.next;
    while (e != &stack->arrays.sentinel) {
        uint64_t capacity = ovGetStackArrayCapacity(e->content.constant);
        if (index < capacity)
            return ovGetStackArrayElement(e->content.mutableP, stack->elementSize, index);
        index -= capacity;
        e = e->next;
    }
    return nullptr;
}

uint64_t ovGetStackCapacity(const OvStack* stack) {
    uint64_t total = stack->elementsBefore;
    const OvListElement* e = stack->currentArray.current;
    while (e != &stack->arrays.sentinel) {
        total += ovGetStackArrayCapacity(e->content.constant);
        e = e->next;
    }
    return total;
}

void ovFreeStackSpares(OvStack* stack, bool keepOne) {
    OvListElement* keep = stack->currentArray.current;
    if (keepOne && keep->next != &stack->arrays.sentinel) keep = keep->next;
    OvListIterator it;
    ovInitListIterator(&it, &stack->arrays);
    while (ovIterateListBackward(&it) && it.current != keep) {
        std::free(ovGetListCurrent(&it));
        ovRemoveListCurrent(&it);
        it.current = &stack->arrays.sentinel;
    }
}
