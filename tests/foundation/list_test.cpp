// Lists and stacks.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/list.h"
#include "foundation/stack.h"

namespace {

// Each element equals its own index, so a test can store &values[i] in a list and read i back. The
// lists hold only these pointers, and static storage keeps them valid for longer than any list.
int values[8] = {0, 1, 2, 3, 4, 5, 6, 7};

// Walks the list with its own iterator, so an iterator the caller has placed stays where it is. A
// fresh iterator stands at the sentinel, which is why the first step, in either direction, reaches
// an end element and not the one after it.
std::vector<int> contents(OvList* list, bool backward = false) {
    std::vector<int> out;
    OvListIterator it;
    ovInitListIterator(&it, list);
    while (backward ? ovIterateListBackward(&it) : ovIterateListForward(&it))
        out.push_back(*static_cast<int*>(ovGetListCurrent(&it)));
    return out;
}

struct ListOf5 : ::testing::Test {
    OvList list;
    void SetUp() override {
        ovInitList(&list);
        for (int i = 0; i < 5; i++) ovAddListLast(&list, &values[i]);
    }
    void TearDown() override { ovClearList(&list); }
};

TEST(List, EmptyListIteratesNothing) {
    OvList list;
    ovInitList(&list);
    OvListIterator it;
    ovInitListIterator(&it, &list);
    EXPECT_FALSE(ovIterateListForward(&it));
    EXPECT_FALSE(ovIterateListBackward(&it));
    EXPECT_FALSE(ovLocateListIndex(&it, 0));
    // Indexes from the back count from 1, so 1 would be the last element if there were one.
    EXPECT_FALSE(ovLocateListIndexFromBack(&it, 1));
    EXPECT_EQ(ovGetListCurrent(&it), nullptr);
    ovRemoveListCurrent(&it); // at the sentinel: nothing happens
    EXPECT_EQ(ovGetListCount(&list), 0u);
}

TEST_F(ListOf5, OrderBothWaysAndInsertions) {
    EXPECT_EQ(contents(&list), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(contents(&list, true), (std::vector<int>{4, 3, 2, 1, 0}));
    // The list is now 7 0 1 2 3 4, so index 3 below is the value 2, and 6 goes in between 1 and 2.
    ovAddListFirst(&list, &values[7]);
    OvListIterator it;
    ovInitListIterator(&it, &list);
    ASSERT_TRUE(ovLocateListIndex(&it, 3));
    ovAddListBefore(&it, &values[6]);
    EXPECT_EQ(*static_cast<int*>(ovGetListCurrent(&it)), 2) << "the iterator stays";
    // Initialising again takes the iterator off the value 2 and back to the sentinel.
    ovInitListIterator(&it, &list);
    ovAddListBefore(&it, &values[5]); // before the sentinel: at the end
    EXPECT_EQ(contents(&list), (std::vector<int>{7, 0, 1, 6, 2, 3, 4, 5}));
    EXPECT_EQ(ovGetListCount(&list), 8u);
}

TEST_F(ListOf5, LocateByIndexFromEitherEnd) {
    // With five elements the valid indexes are 0 to 4 from the front and 1 to 5 from the back, so
    // {true, 5} and {false, 0} name the same element. The value is compared only when the element
    // is found; in the other rows it is a filler.
    struct Case {
        bool fromBack;
        uint64_t n;
        bool found;
        int value;
    } cases[] = {
        {false, 0, true, 0}, {false, 2, true, 2}, {false, 3, true, 3}, {false, 4, true, 4},
        {false, 5, false, 0}, {true, 1, true, 4}, {true, 5, true, 0}, {true, 6, false, 0},
        {true, 0, false, 0},
    };
    for (const Case& c : cases) {
        OvListIterator it;
        ovInitListIterator(&it, &list);
        bool found = c.fromBack ? ovLocateListIndexFromBack(&it, c.n) : ovLocateListIndex(&it, c.n);
        EXPECT_EQ(found, c.found) << c.fromBack << " " << c.n;
        if (found) EXPECT_EQ(*static_cast<int*>(ovGetListCurrent(&it)), c.value);
        else EXPECT_TRUE(ovIsListIteratorAtSentinel(&it));
    }
}

TEST_F(ListOf5, RemovingInsideAForwardLoopContinuesWithTheNext) {
    OvListIterator it;
    ovInitListIterator(&it, &list);
    std::vector<int> seen;
    while (ovIterateListForward(&it)) {
        int v = *static_cast<int*>(ovGetListCurrent(&it));
        seen.push_back(v);
        // Removing 0 leaves the iterator at the sentinel, just in front of 1, so the next step
        // forward gives 1. No element is skipped or seen twice, and the loop needs no special case
        // for a removal.
        if (v % 2 == 0) ovRemoveListCurrent(&it);
        if (v == 0) {
            EXPECT_TRUE(ovIsListIteratorAtSentinel(&it));
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(contents(&list), (std::vector<int>{1, 3}));
    EXPECT_EQ(ovGetListCount(&list), 2u);
}

TEST_F(ListOf5, LocateContentFindsTheFirstOccurrence) {
    ovAddListLast(&list, &values[1]);
    OvListIterator it;
    ovInitListIterator(&it, &list);
    ASSERT_TRUE(ovLocateListContent(&it, &values[1]));
    // The list is 0 1 2 3 4 1 and both entries hold the same pointer, so the content cannot tell
    // them apart. The node can: the first occurrence is the second node.
    EXPECT_EQ(it.current, list.sentinel.next->next);
    // The iterator stands on an element before this search, so the check below shows that a failed
    // search moves it to the sentinel.
    EXPECT_FALSE(ovLocateListContent(&it, &values[7]));
    EXPECT_TRUE(ovIsListIteratorAtSentinel(&it));
}

TEST(Stack, GoldenGrowthAndSpareReuse) {
    if (ovGetMemoryPageSize() != 4096) GTEST_SKIP() << "sizes assume a 4096-byte page";
    OvStack stack;
    ovInitStack(&stack, 8, 0, 0);
    // With 8-byte elements the first array takes 511 of them, 4088 bytes, and push 512 opens the
    // second. The capacities expected below are the previous one times about 1.618, rounded up:
    // 511 gives 826.8, so 827.
    for (uint64_t i = 0; i < 511; i++) *static_cast<uint64_t*>(ovPushStack(&stack)) = i;
    EXPECT_EQ(ovGetListCount(&stack.arrays), 1u);
    *static_cast<uint64_t*>(ovPushStack(&stack)) = 511;
    EXPECT_EQ(ovGetStackCount(&stack), 512u);
    ASSERT_EQ(ovGetListCount(&stack.arrays), 2u);
    EXPECT_EQ(ovGetStackArrayCapacity(ovGetListLast(&stack.arrays)), 827u);

    // The second array held a single element, so this pop empties it and the full first array,
    // with 511 used, is current again.
    ovPopStack(&stack);
    EXPECT_EQ(stack.used, 511u);
    EXPECT_EQ(ovGetListCount(&stack.arrays), 2u) << "the emptied array stays as the spare";
    void* spare = ovGetListLast(&stack.arrays);
    ovPushStack(&stack);
    EXPECT_EQ(ovGetListCurrent(&stack.currentArray), spare);

    // Further arrays: 827 -> 1339 -> 2167.
    while (ovGetStackCount(&stack) < 511 + 827 + 1) ovPushStack(&stack);
    // The loop above stops at 1339 elements, one more than the 1338 that the first two arrays hold
    // together, so a third array had to open.
    EXPECT_EQ(ovGetStackArrayCapacity(ovGetListLast(&stack.arrays)), 1339u);
    ovClearStack(&stack);
}

TEST(Stack, GrowthRules) {
    struct Case {
        int32_t flags;
        uint64_t second;
    } cases[] = {{0, 17}, {2, 17}, {1, 10}, {3, 20}};
    // The first array holds 10, so the eleventh push opens the second. Flags 0 and 2 grow it by
    // the usual ratio (16.2, rounded up to 17), 1 repeats the size and 3 doubles it.
    for (const Case& c : cases) {
        OvStack stack;
        ovInitStack(&stack, 4, 10, c.flags);
        for (int i = 0; i < 11; i++) ovPushStack(&stack);
        EXPECT_EQ(ovGetStackArrayCapacity(ovGetListLast(&stack.arrays)), c.second) << c.flags;
        EXPECT_EQ(ovGetStackCapacity(&stack), 10 + c.second);
        ovClearStack(&stack);
    }
}

TEST(Stack, DumpAfterPushesAndPopsKeepsPushOrder) {
    OvStack stack;
    ovInitStack(&stack, sizeof(int), 3, 0);
    std::vector<int> model;
    unsigned seed = 7;
    for (int step = 0; step < 2000; step++) {
        // The fixed seed makes each run take the same steps. The choice uses the bits from 16 up
        // because the low bits of such a generator repeat after short periods. About one step in
        // three pops, so the stack grows on the whole while still crossing array borders both
        // ways.
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 16) % 3 == 0) {
            ovPopStack(&stack); // popping an empty stack is harmless
            if (!model.empty()) model.pop_back();
        } else {
            *static_cast<int*>(ovPushStack(&stack)) = step;
            model.push_back(step);
        }
        ASSERT_EQ(ovGetStackCount(&stack), model.size());
        if (!model.empty()) {
            ASSERT_EQ(*static_cast<int*>(ovGetStackTop(&stack)), model.back());
        }
    }
    // The dump gets a bare pointer and no size, so the vector must have its full length
    // beforehand.
    std::vector<int> dumped(model.size());
    ovDumpStack(&stack, dumped.data());
    EXPECT_EQ(dumped, model);
    for (size_t i = 0; i < model.size(); i++)
        EXPECT_EQ(*static_cast<int*>(ovGetStackElement(&stack, i)), model[i]);
    ovClearStack(&stack);
}

TEST(Stack, KeepBitsKeepEmptiedArrays) {
    OvStack stack;
    ovInitStack(&stack, 8, 2, OV_STACK_KEEP_ARRAYS | OV_STACK_GROW_SAME);
    for (int i = 0; i < 8; i++) ovPushStack(&stack);
    EXPECT_EQ(ovGetListCount(&stack.arrays), 4u);
    for (int i = 0; i < 8; i++) ovPopStack(&stack);
    EXPECT_EQ(ovGetStackCount(&stack), 0u);
    EXPECT_EQ(ovGetListCount(&stack.arrays), 4u);
    // Eight elements in arrays of two fill four arrays, and popping them all keeps the four.
    // Passing true leaves one spare beside the first array; passing false frees that one too. The
    // first array stays even though the stack is empty.
    ovFreeStackSpares(&stack, true);
    EXPECT_EQ(ovGetListCount(&stack.arrays), 2u);
    ovFreeStackSpares(&stack, false);
    EXPECT_EQ(ovGetListCount(&stack.arrays), 1u);
    ovClearStack(&stack);
}

} // namespace
