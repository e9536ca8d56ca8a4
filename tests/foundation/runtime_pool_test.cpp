// The record pools: parts, free lists, ring order and temporary blocks, looked at from
// inside. These run only where records really come from the pools.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/runtime.h"

namespace {

struct Rec16 {
    uint64_t a, b;
};
struct Counted8 {
    uint64_t value;
};

int destroyed = 0;
void countDestruction(void*) { destroyed++; }

OvPoolPart* partOf(void* record) {
    return reinterpret_cast<OvPoolPart*>(reinterpret_cast<uintptr_t>(record) &
                                         ovGetRuntime()->partMask);
}

TEST(Pool, FirstRecordRegistersTypeAndMakesOnePart) {
    static OvTypeInfo type = OV_TYPE_INFO(Rec16, nullptr, 0);
    uint64_t before = ovGetRuntime()->registeredTypeCount;
    void* r = ovNewStruct(&type);
    EXPECT_EQ(ovGetRuntime()->registeredTypeCount, before + 1);
    OvPoolPart* part = type.currentPart;
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->next, part);
    EXPECT_EQ(partOf(r), part);
    ovDelete(r);
    EXPECT_EQ(type.currentPart, part) << "the last part of a type survives";
    EXPECT_EQ(ovCountPooledRecords(&type), 0u);
}

TEST(Pool, PartsFillRingAndEmptyPartsAreFreed) {
    static OvTypeInfo type = OV_TYPE_INFO(Rec16, nullptr, 0);
    const uint64_t perPart = (65536 - 64) / 16;
    ASSERT_EQ(perPart, 4092u);
    std::vector<void*> recs;
    for (uint64_t i = 0; i < perPart; i++) recs.push_back(ovNewStruct(&type));
    OvPoolPart* first = type.currentPart;
    EXPECT_EQ(first->next, first) << "4092 records fit one part";
    recs.push_back(ovNewStruct(&type));
    OvPoolPart* second = type.currentPart;
    EXPECT_NE(second, first);
    EXPECT_EQ(first->next, second);
    EXPECT_EQ(second->next, first);
    EXPECT_EQ(ovCountPooledRecords(&type), perPart + 1);

    // Deleting from the full part that is not current puts it next in line.
    ovDelete(recs[10]);
    EXPECT_EQ(first->used, perPart - 1);
    EXPECT_EQ(second->next, first);
    // A freed slot is handed out before a never-used one.
    void* again = ovNewStruct(&type);
    EXPECT_EQ(partOf(again), second) << "the current part still has room";
    ovDelete(again);

    // Emptying the second part frees it; the first becomes the only part.
    ovDelete(recs.back());
    recs.pop_back();
    EXPECT_EQ(type.currentPart, first);
    EXPECT_EQ(first->next, first);
    for (size_t i = 0; i < recs.size(); i++)
        if (i != 10) ovDelete(recs[i]);
    EXPECT_EQ(ovCountPooledRecords(&type), 0u);
}

TEST(Pool, FreedSlotIsReusedBeforeUntouchedSlots) {
    static OvTypeInfo type = OV_TYPE_INFO(Rec16, nullptr, 0);
    void* a = ovNewStruct(&type);
    void* b = ovNewStruct(&type);
    uint64_t handedOut = type.currentPart->handedOut;
    ovDelete(a);
    void* c = ovNewStruct(&type);
    EXPECT_EQ(c, a);
    EXPECT_EQ(type.currentPart->handedOut, handedOut);
    ovDelete(b);
    ovDelete(c);
}

TEST(Pool, CountedRecordsCarryTheirCountInFront) {
    static OvTypeInfo type = OV_TYPE_INFO(Counted8, countDestruction, 1);
    destroyed = 0;
    void* r = ovNewStruct(&type);
    EXPECT_EQ(type.typeSize, sizeof(Counted8) + 8);
    EXPECT_EQ(ovGetRefCount(r), 1);
    ovRetain(r);
    EXPECT_EQ(ovGetRefCount(r), 2);
    ovRelease(r);
    EXPECT_EQ(destroyed, 0);
    ovRelease(r);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(ovCountPooledRecords(&type), 0u);
}

TEST(Pool, TemporaryBlocksHold8190EntriesAndOneStaysAfterCollection) {
    ovCollectGarbage();
    for (uint64_t i = 0; i < OV_TMP_BLOCK_ENTRIES; i++) ovMallocTmp(8);
    struct Block {
        Block* older;
        uint64_t used;
    };
    auto* newest = static_cast<Block*>(ovGetRuntime()->tmpBlocks);
    EXPECT_EQ(newest->used, OV_TMP_BLOCK_ENTRIES);
    ovMallocTmp(8);
    auto* second = static_cast<Block*>(ovGetRuntime()->tmpBlocks);
    EXPECT_NE(second, newest);
    EXPECT_EQ(second->older, newest);
    EXPECT_EQ(second->used, 1u);
    ovCollectGarbage();
    auto* left = static_cast<Block*>(ovGetRuntime()->tmpBlocks);
    EXPECT_EQ(left, newest) << "the oldest block stays for reuse";
    EXPECT_EQ(left->older, nullptr);
    EXPECT_EQ(left->used, 0u);
}

// Stopping frees the pools and gives counted types their declared size back, so that
// the runtime can start again. Run in a child so the test program's runtime stays.
bool restartKeepsTypeSizes() {
    static OvTypeInfo counted = OV_TYPE_INFO(Counted8, nullptr, 1);
    ovStopRuntime();
    ovStartRuntime();
    ovRelease(ovNewStruct(&counted));
    ovStopRuntime();
    bool ok = counted.typeSize == sizeof(Counted8) && counted.currentPart == nullptr &&
              ovGetRuntime() == nullptr;
    ovStartRuntime();
    void* r = ovNewStruct(&counted);
    return ok && counted.typeSize == sizeof(Counted8) + 8 && ovGetRefCount(r) == 1;
}

TEST(Pool, StopRestoresTypeSizesForARestart) {
    EXPECT_EXIT(std::exit(restartKeepsTypeSizes() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

} // namespace
