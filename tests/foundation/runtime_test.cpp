// Records through the public interface: lifetimes, counts and destructors. These also run
// under the heap switch, where the sanitizers see every record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <thread>
#include <vector>

#include "foundation/runtime.h"

namespace {

// Checks record lifetimes and memory helpers through what a caller can see: destructor calls,
// reference counts, contents and failures. The same Item struct backs a plain type, ended by
// ovDelete, and a counted one, ended by its last release; its destructor bumps a log in the test,
// so a missed or repeated call shows up as a wrong number. Later tests cover temporary memory,
// which lasts until ovCollectGarbage, and a per-thread countdown that makes a chosen allocation
// fail.
struct Item {
    int* log;
    int id;
};
// Writes through the record's log pointer, so a test must set log before it lets the record go.
void destructItem(void* p) { *static_cast<Item*>(p)->log += 1; }

OvTypeInfo itemType = OV_TYPE_INFO(Item, destructItem, 0);
OvTypeInfo sharedItemType = OV_TYPE_INFO(Item, destructItem, 1);

TEST(Runtime, DeleteRunsDestructorOnce) {
    int log = 0;
    auto* item = ovNewStructOf<Item>(&itemType);
    item->log = &log;
    ovDelete(item);
    EXPECT_EQ(log, 1);
    ovDelete(nullptr); // harmless
}

TEST(Runtime, ReleaseAtZeroRunsDestructorOnce) {
    int log = 0;
    auto* item = ovNewStructOf<Item>(&sharedItemType);
    item->log = &log;
    // ovRetain returns its argument and the count is now 2. The first release leaves 1 and must
    // not run the destructor; the second reaches zero.
    EXPECT_EQ(ovRetain(item), item);
    ovRelease(item);
    EXPECT_EQ(log, 0);
    ovReleaseCallback(item);
    EXPECT_EQ(log, 1);
    EXPECT_EQ(ovCountPooledRecords(&sharedItemType), 0u);
}

struct Resurrecting {
    int64_t destructions;
};
Resurrecting* keeper = nullptr;
// The first run takes a new reference to the dying record and parks it in keeper. The counter then
// stands at 1, so the second run takes none and the record can go. The test must zero the counter
// before the first release.
void resurrectOnce(void* p) {
    auto* r = static_cast<Resurrecting*>(p);
    if (r->destructions++ == 0) keeper = static_cast<Resurrecting*>(ovRetain(r));
}
OvTypeInfo resurrectingType = OV_TYPE_INFO(Resurrecting, resurrectOnce, 1);

TEST(Runtime, DestructorThatRetainsKeepsTheRecord) {
    auto* r = ovNewStructOf<Resurrecting>(&resurrectingType);
    r->destructions = 0;
    ovRelease(r);
    ASSERT_EQ(keeper, r);
    // The count fell from 1 to 0, and the destructor raised it to 1 again, so the record is still
    // alive and keeper owns it.
    EXPECT_EQ(ovGetRefCount(r), 1);
    ovRelease(keeper);
    EXPECT_EQ(ovCountPooledRecords(&resurrectingType), 0u);
}

struct WithData {
    void* owner;
    void* data;
    void (*cleanup)(void*);
};
// The type has no destructor, so the call to cleanupData must come from the pointer stored in the
// record.
OvTypeInfo withDataType = OV_TYPE_INFO(WithData, nullptr, 0);
int cleaned = 0;
void cleanupData(void* d) {
    cleaned++;
    std::free(d);
}

TEST(Runtime, DeleteWithDataCallsTheCleanup) {
    auto* r = ovNewStructOf<WithData>(&withDataType);
    r->owner = nullptr;
    r->data = std::malloc(4);
    r->cleanup = cleanupData;
    ovDeleteStructWithData(r);
    EXPECT_EQ(cleaned, 1);
}

TEST(Runtime, ManyRecordsAcrossPartsKeepTheirContents) {
    std::vector<Item*> items;
    int log = 0;
    for (int i = 0; i < 20000; i++) {
        auto* it = ovNewStructOf<Item>(&itemType);
        it->log = &log;
        it->id = i;
        items.push_back(it);
    }
    // Frees every other record, so that freed slots lie between live ones; an id overwritten by
    // that would show in the next loop.
    for (int i = 0; i < 20000; i += 2) ovDelete(items[i]);
    for (int i = 1; i < 20000; i += 2) EXPECT_EQ(items[i]->id, i);
    for (int i = 1; i < 20000; i += 2) ovDelete(items[i]);
    EXPECT_EQ(log, 20000);
    EXPECT_EQ(ovCountPooledRecords(&itemType), 0u);
}

TEST(Runtime, TemporaryMemoryIsUsableForOnePass) {
    char* text = static_cast<char*>(ovMallocTmp(6));
    std::memcpy(text, "hello", 6);
    for (int i = 0; i < 10000; i++) ovMallocTmp(16); // crosses a block boundary
    EXPECT_STREQ(text, "hello");
    ovCollectGarbage();
}

/*
 * The tests' countdown: each helper refuses the allocation it was counted down to, as memory
 * that cannot be had, and the next ones succeed again; another thread is not counted.
 */
TEST(Runtime, TheCountdownFailsTheNthAllocationOfItsThread) {
    void* grown = ovMallocOrFail(8);
    ovMallocTmp(1); // the temporary block is there, so each temporary takes one allocation
    // The realloc helper captures grown and updates it at each success, so the next call starts
    // from the current block. When the call throws, the assignment does not happen and grown keeps
    // the old block.
    const struct {
        const char* name;
        std::function<void*()> allocate;
    } helpers[] = {
        {"malloc", [] { return ovMallocOrFail(16); }},
        {"calloc", [] { return ovCallocOrFail(2, 16); }},
        {"realloc", [&] { return grown = ovReallocOrFail(grown, 32); }},
        {"temporary", [] { return ovMallocTmp(16); }},
    };
    for (const auto& h : helpers) {
        SCOPED_TRACE(h.name);
        std::vector<void*> made;
        // A countdown of 2 lets two allocations pass and fails the third. It reads 0 while the
        // failure is pending and negative once that is spent, so the fourth call succeeds.
        ovSetAllocationCountdown(2);
        made.push_back(h.allocate());
        made.push_back(h.allocate());
        EXPECT_EQ(ovGetAllocationCountdown(), 0);
        EXPECT_THROW(h.allocate(), std::bad_alloc);
        EXPECT_LT(ovGetAllocationCountdown(), 0) << "the failure was handed out";
        made.push_back(h.allocate());
        for (void* p : made)
            EXPECT_NE(p, nullptr);
        // Only these blocks are freed one by one. The realloc entries are successive addresses of
        // a single block, freed through grown at the end, and the temporaries go with
        // ovCollectGarbage.
        if (std::strcmp(h.name, "malloc") == 0 || std::strcmp(h.name, "calloc") == 0)
            for (void* p : made)
                std::free(p);
    }
    ovCollectGarbage();
    std::free(grown);

    ovSetAllocationCountdown(0);
    EXPECT_EQ(ovMallocOrNull(8), nullptr);
    // Set again because the null result above used up the failure.
    ovSetAllocationCountdown(0);
    void* elsewhere = nullptr;
    std::thread([&] { elsewhere = ovMallocOrFail(8); }).join();
    EXPECT_NE(elsewhere, nullptr);
    std::free(elsewhere);
    // Also spends the pending failure, so it does not reach a later test on this thread.
    EXPECT_THROW(ovMallocOrFail(8), std::bad_alloc) << "still this thread's to fail";
}

#if OV_POOL_USE_HEAP && VEXO_ASAN
// Under the sanitizer build with heap pools, a use of temporary memory after the next
// pass is caught.
TEST(RuntimeDeathTest, TemporaryMemoryUsedAfterTheNextPassIsCaught) {
    // The block runs in a child process, which the sanitizer ends at the second write. The
    // characters are volatile so that the compiler keeps both writes.
    EXPECT_DEATH(
        {
            volatile char* text = static_cast<char*>(ovMallocTmp(8));
            text[0] = 'x';
            ovCollectGarbage();
            text[0] = 'y';
        },
        "heap-use-after-free");
}

// The log is set first because ovDelete runs the destructor, which writes through it; the only bad
// access is then the write to id.
TEST(RuntimeDeathTest, RecordUsedAfterDeleteIsCaught) {
    EXPECT_DEATH(
        {
            int log = 0;
            auto* volatile item = ovNewStructOf<Item>(&itemType);
            item->log = &log;
            ovDelete(item);
            item->id = 3;
        },
        "heap-use-after-free");
}
#endif

} // namespace
