#include "foundation/runtime.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

#include "foundation/assert.h"

namespace {

OvRuntime* runtime = nullptr;

// The tests' countdown (ovSetAllocationCountdown), one per thread so that the threads of Qt
// and the drivers do not move the failure of the thread under test.
thread_local int64_t allocationCountdown = -1;

/*
 * Whether the countdown refuses the allocation being made now.
 */
inline bool countdownRefuses() {
    if (allocationCountdown < 0) return false;
    return allocationCountdown-- == 0;
}

// A temporary block is exactly one 64 KiB malloc: link, count and the recorded pointers.
struct TmpBlock {
    TmpBlock* older;
    uint64_t used;
    void* entries[OV_TMP_BLOCK_ENTRIES];
};
static_assert(sizeof(TmpBlock) == 65536);
static_assert(sizeof(OvPoolPart) <= OV_POOL_PART_HEAD);

#if OV_POOL_USE_HEAP
// Under the heap switch a registered type points at this marker instead of a part.
OvPoolPart heapMarker;
#endif

/*
 * The list grows before the type changes, so that running out of memory leaves the type
 * as it was, to be registered by its next allocation.
 */
void registerType(OvTypeInfo* type) {
    uint64_t n = runtime->registeredTypeCount;
    auto** grown = static_cast<OvTypeInfo**>(ovMallocOrFail((n + 1) * sizeof(OvTypeInfo*)));
    if (type->refCounted) type->typeSize += 8;
    if (n) std::memcpy(grown, runtime->registeredTypes, n * sizeof(OvTypeInfo*));
    grown[n] = type;
    std::free(runtime->registeredTypes);
    runtime->registeredTypes = grown;
    runtime->registeredTypeCount = n + 1;
}

#if !OV_POOL_USE_HEAP
bool isRegistered(const OvTypeInfo* type) {
    for (uint64_t i = 0; i < runtime->registeredTypeCount; i++)
        if (runtime->registeredTypes[i] == type) return true;
    return false;
}

OvPoolPart* newPart(OvTypeInfo* type) {
    void* memory = nullptr;
    if (countdownRefuses() || posix_memalign(&memory, OV_POOL_PART_SIZE, OV_POOL_PART_SIZE) != 0)
        ovAllocationFailed();
    auto* part = static_cast<OvPoolPart*>(memory);
    part->type = type;
    part->capacity = (OV_POOL_PART_SIZE - OV_POOL_PART_HEAD) / type->typeSize;
    part->used = 0;
    part->handedOut = 0;
    part->nextSlot = static_cast<char*>(memory) + OV_POOL_PART_HEAD;
    part->prev = part;
    part->next = part;
    return part;
}

void unlinkPart(OvPoolPart* part) {
    part->prev->next = part->next;
    part->next->prev = part->prev;
    part->prev = part->next = part;
}

void insertPartAfter(OvPoolPart* anchor, OvPoolPart* part) {
    part->prev = anchor;
    part->next = anchor->next;
    anchor->next->prev = part;
    anchor->next = part;
}

inline OvPoolPart* partOf(void* slot) {
    return reinterpret_cast<OvPoolPart*>(reinterpret_cast<uintptr_t>(slot) & runtime->partMask);
}

/*
 * Gives a slot back to its part: push it on the free list, move a formerly full part
 * next in line, and free a part that empties unless it is the type's last.
 */
void releaseSlot(void* slot, bool counted) {
    OvPoolPart* part = partOf(slot);
    OvTypeInfo* type = part->type;
    // The free-list word is the first word of the record area.
    void** link = counted ? reinterpret_cast<void**>(static_cast<char*>(slot) + 8)
                          : static_cast<void**>(slot);
    *link = part->nextSlot;
    part->nextSlot = slot;
    if (part->used == part->capacity && part->next != part && type->currentPart != part) {
        unlinkPart(part);
        insertPartAfter(type->currentPart, part);
    }
    part->used--;
    if (part->used == 0 && part->next != part) {
        if (type->currentPart == part) type->currentPart = part->next;
        unlinkPart(part);
        std::free(part);
    }
}

void freeParts(OvTypeInfo* type) {
    OvPoolPart* first = type->currentPart;
    if (!first) return;
    OvPoolPart* part = first;
    do {
        OvPoolPart* next = part->next;
        std::free(part);
        part = next;
    } while (part != first);
}
#endif

} // namespace

void ovStartRuntime() {
    if (runtime) return;
    runtime = static_cast<OvRuntime*>(ovMallocOrFail(sizeof(OvRuntime)));
    long page = sysconf(_SC_PAGESIZE);
    runtime->memoryPageSize = page > 0 ? static_cast<uint64_t>(page) : 4096;
    runtime->partSize = OV_POOL_PART_SIZE;
    runtime->partMask = ~(OV_POOL_PART_SIZE - 1);
    runtime->tmpBlocks = nullptr;
    runtime->registeredTypeCount = 0;
    runtime->registeredTypes = nullptr;
}

/*
 * Temporary memory goes first, then every registered type's pool in the order of
 * registration; a reference-counted type gets its size without the count back, so that a
 * runtime started again registers it as new.
 */
void ovStopRuntime() {
    if (!runtime) return;
    ovCollectGarbage();
    std::free(runtime->tmpBlocks);
    runtime->tmpBlocks = nullptr;
    while (runtime->registeredTypeCount) {
        OvTypeInfo* type = runtime->registeredTypes[0];
#if !OV_POOL_USE_HEAP
        freeParts(type);
#else
        type->heapLive = 0;
#endif
        type->currentPart = nullptr;
        uint64_t n = --runtime->registeredTypeCount;
        OvTypeInfo** shorter = nullptr;
        if (n) {
            shorter = static_cast<OvTypeInfo**>(ovMallocOrFail(n * sizeof(OvTypeInfo*)));
            std::memcpy(shorter, runtime->registeredTypes + 1, n * sizeof(OvTypeInfo*));
        }
        std::free(runtime->registeredTypes);
        runtime->registeredTypes = shorter;
        if (type->refCounted) type->typeSize -= 8;
    }
    std::free(runtime);
    runtime = nullptr;
}

OvRuntime* ovGetRuntime() {
    return runtime;
}

uint64_t ovGetMemoryPageSize() {
    if (runtime) return runtime->memoryPageSize;
    long page = sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<uint64_t>(page) : 4096;
}

/*
 * One record of the type. The first record registers the type and makes its first part;
 * afterwards a full current part hands over to the next part of the ring, and only when
 * that one is full too is a new part made.
 */
void* ovNewStruct(OvTypeInfo* type) {
    OV_ASSERT(runtime && "ovStartRuntime first");
#if OV_POOL_USE_HEAP
    // Heap switch: every record is its own malloc, so that the sanitizers and Valgrind
    // see each one. A hidden word in front of the slot names the descriptor.
    if (!type->currentPart) {
        registerType(type);
        type->currentPart = &heapMarker;
    }
    OV_ASSERT(type->typeSize <= OV_POOL_PART_SIZE - OV_POOL_PART_HEAD);
    auto* block = static_cast<char*>(ovMallocOrFail(8 + type->typeSize));
    type->heapLive++;
    *reinterpret_cast<OvTypeInfo**>(block) = type;
    char* slot = block + 8;
    if (type->refCounted) {
        *reinterpret_cast<int64_t*>(slot) = 1;
        return slot + 8;
    }
    return slot;
#else
    OvPoolPart* part = type->currentPart;
    if (!part) {
        // Registered already when memory ran out for the type's first part.
        if (!isRegistered(type)) registerType(type);
        OV_ASSERT(type->typeSize <= OV_POOL_PART_SIZE - OV_POOL_PART_HEAD);
        part = newPart(type);
        type->currentPart = part;
    } else if (part->used == part->capacity) {
        part = part->next;
        type->currentPart = part;
        if (part->used == part->capacity) {
            OvPoolPart* fresh = newPart(type);
            insertPartAfter(part, fresh);
            part = fresh;
            type->currentPart = part;
        }
    }
    char* slot = static_cast<char*>(part->nextSlot);
    char* record = slot;
    if (type->refCounted) {
        *reinterpret_cast<int64_t*>(slot) = 1;
        record = slot + 8;
    }
    if (part->used == part->handedOut) {
        part->nextSlot = slot + type->typeSize;
        part->handedOut++;
    } else {
        part->nextSlot = *reinterpret_cast<void**>(record);
    }
    part->used++;
    return record;
#endif
}

namespace {

/*
 * The descriptor of a record: from its part, or under the heap switch from the hidden word.
 */
OvTypeInfo* typeOf(void* slot) {
#if OV_POOL_USE_HEAP
    return *reinterpret_cast<OvTypeInfo**>(static_cast<char*>(slot) - 8);
#else
    return partOf(slot)->type;
#endif
}

void giveBack(void* slot, OvTypeInfo* type) {
#if OV_POOL_USE_HEAP
    type->heapLive--;
    std::free(static_cast<char*>(slot) - 8);
#else
    releaseSlot(slot, type->refCounted);
#endif
}

} // namespace

void ovDelete(void* record) {
    if (!record) return;
    OvTypeInfo* type = typeOf(record);
    OV_ASSERT(!type->refCounted && "ovDelete on a reference-counted record");
    if (type->destructor) type->destructor(record);
    giveBack(record, type);
}

void* ovRetain(void* record) {
    if (!record) return nullptr;
    int64_t* count = reinterpret_cast<int64_t*>(static_cast<char*>(record) - 8);
    OV_ASSERT(typeOf(count)->refCounted && "ovRetain on an uncounted record");
    ++*count;
    return record;
}

void ovRelease(void* record) {
    if (!record) return;
    int64_t* count = reinterpret_cast<int64_t*>(static_cast<char*>(record) - 8);
    OvTypeInfo* type = typeOf(count);
    OV_ASSERT(type->refCounted && "ovRelease on an uncounted record");
    OV_ASSERT(*count > 0 && "released more often than retained");
    if (--*count != 0) return;
    if (type->destructor) type->destructor(record);
    // A destructor may resurrect the record by retaining it again.
    if (*count != 0) return;
    giveBack(count, type);
}

void ovReleaseCallback(void* record) {
    ovRelease(record);
}

void ovDeleteStructWithData(void* record) {
    if (!record) return;
    void** words = static_cast<void**>(record);
    void* data = words[1];
    auto cleanup = reinterpret_cast<void (*)(void*)>(words[2]);
    if (cleanup) cleanup(data);
    ovDelete(record);
}

/*
 * Temporary memory is plain malloc'd memory listed in blocks of entries, all of it freed
 * by the next ovCollectGarbage; a request for 0 bytes still gets a pointer of its own.
 */
void ovAllocationFailed() {
    throw std::bad_alloc();
}

void* ovMallocOrFail(uint64_t size) {
    void* memory = countdownRefuses() ? nullptr : std::malloc(size ? size : 1);
    if (!memory) ovAllocationFailed();
    return memory;
}

void* ovCallocOrFail(uint64_t count, uint64_t size) {
    void* memory = countdownRefuses() ? nullptr : std::calloc(count ? count : 1, size ? size : 1);
    if (!memory) ovAllocationFailed();
    return memory;
}

void* ovReallocOrFail(void* block, uint64_t size) {
    void* memory = countdownRefuses() ? nullptr : std::realloc(block, size ? size : 1);
    if (!memory) ovAllocationFailed();
    return memory;
}

void* ovMallocOrNull(uint64_t size) {
    return countdownRefuses() ? nullptr : std::malloc(size ? size : 1);
}

void ovSetAllocationCountdown(int64_t n) {
    allocationCountdown = n < 0 ? -1 : n;
}

int64_t ovGetAllocationCountdown() {
    return allocationCountdown;
}

/*
 * The block's room is made before the memory itself, so that a failure of either leaves
 * nothing unrecorded behind.
 */
void* ovMallocTmp(uint64_t size) {
    OV_ASSERT(runtime && "ovStartRuntime first");
    auto* block = static_cast<TmpBlock*>(runtime->tmpBlocks);
    if (!block || block->used == OV_TMP_BLOCK_ENTRIES) {
        auto* fresh = static_cast<TmpBlock*>(ovMallocOrFail(sizeof(TmpBlock)));
        fresh->older = block;
        fresh->used = 0;
        runtime->tmpBlocks = fresh;
        block = fresh;
    }
    void* memory = ovMallocOrFail(size);
    block->entries[block->used++] = memory;
    return memory;
}

/*
 * Frees everything recorded since the previous collection. The oldest block stays, empty,
 * for the next pass, so that a steady loop does not touch the heap for its bookkeeping.
 */
void ovCollectGarbage() {
    if (!runtime) return;
    auto* block = static_cast<TmpBlock*>(runtime->tmpBlocks);
    while (block) {
        for (uint64_t i = 0; i < block->used; i++)
            std::free(block->entries[i]);
        block->used = 0;
        if (!block->older) break;
        TmpBlock* older = block->older;
        std::free(block);
        block = older;
    }
    runtime->tmpBlocks = block;
}

uint64_t ovCountPooledRecords(const OvTypeInfo* type) {
#if OV_POOL_USE_HEAP
    return type->heapLive;
#else
    const OvPoolPart* first = type->currentPart;
    if (!first) return 0;
    uint64_t sum = 0;
    const OvPoolPart* part = first;
    do {
        sum += part->used;
        part = part->next;
    } while (part != first);
    return sum;
#endif
}

int64_t ovGetRefCount(const void* record) {
    return *reinterpret_cast<const int64_t*>(static_cast<const char*>(record) - 8);
}
