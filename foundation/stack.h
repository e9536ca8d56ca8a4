// Growable sequences of fixed-size elements kept in a list of arrays, so that a push
// never moves the elements already stored. Arrays grow by the golden ratio (the default),
// by the same size or by doubling.
#pragma once
#include <cstdint>

#include "foundation/list.h"

enum OvStackFlags : int32_t {
    OV_STACK_GROW_GOLDEN = 0, // also 2
    OV_STACK_GROW_SAME = 1,
    OV_STACK_GROW_DOUBLE = 3,
    OV_STACK_GROWTH_MASK = 0x0f,
    OV_STACK_KEEP_ARRAYS = 0x10, // any of bits 4..7: emptied arrays are kept
    OV_STACK_KEEP_MASK = 0xf0,
};

struct OvStack {
    uint64_t elementSize;
    int32_t flags;
    OvList arrays;               // contents: malloc blocks {uint64 capacity; elements...}
    OvListIterator currentArray; // the array being filled
    uint64_t elementsBefore;     // capacities of all (full) arrays before the current one
    uint64_t used;               // elements in use in the current array
};

// Initial count 0: as many elements as fit into one memory page less 8 bytes.
void ovInitStack(OvStack* stack, uint64_t elementSize, uint64_t initialCount, int32_t flags);
void ovClearStack(OvStack* stack); // frees every array; initialise again before reuse

void ovAdvanceStackArray(OvStack* stack);
void ovRetreatStackArray(OvStack* stack);

// Capacity of an array block and the address of its element i.
inline uint64_t ovGetStackArrayCapacity(const void* array) {
    return *static_cast<const uint64_t*>(array);
}
inline void* ovGetStackArrayElement(void* array, uint64_t elementSize, uint64_t i) {
    return static_cast<char*>(array) + 8 + i * elementSize;
}

// Memory of the new top element (uninitialised).
inline void* ovPushStack(OvStack* stack) {
    void* array = ovGetListCurrent(&stack->currentArray);
    if (stack->used == ovGetStackArrayCapacity(array)) {
        ovAdvanceStackArray(stack);
        array = ovGetListCurrent(&stack->currentArray);
    }
    return ovGetStackArrayElement(array, stack->elementSize, stack->used++);
}

// Drops the top element; popping an empty stack does nothing.
inline void ovPopStack(OvStack* stack) {
    if (stack->used == 0) {
        if (stack->elementsBefore == 0) return;
        ovRetreatStackArray(stack);
    }
    stack->used--;
    if (stack->used == 0) ovRetreatStackArray(stack);
}

inline uint64_t ovGetStackCount(const OvStack* stack) {
    return stack->elementsBefore + stack->used;
}

// The top element, or null for an empty stack.
void* ovGetStackTop(OvStack* stack);

// Copies the elements in use, in push order, into caller memory of count x size bytes.
void ovDumpStack(const OvStack* stack, void* destination);

// Element at an index counted over all arrays from the first (null past the last array).
void* ovGetStackElement(OvStack* stack, uint64_t index);

// Capacity of all arrays, the current one and the spares after it included.
uint64_t ovGetStackCapacity(const OvStack* stack);

// Frees the spare arrays after the current one; with keepOne, one spare stays.
void ovFreeStackSpares(OvStack* stack, bool keepOne);
