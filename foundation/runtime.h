// The memory layer under every record: pooled typed allocation with reference counts,
// and temporary memory that lives until the next garbage collection (one main-loop pass).
// Records of a type are cut from 64 KiB aligned pool parts that belong to its descriptor.
#pragma once
#include <cstdint>
#include <exception>

struct OvPoolPart;

// Static, writable descriptor of a pooled record type; one per type, passed by address.
struct OvTypeInfo {
    OvPoolPart* currentPart; // null until the first record; maintained by the runtime
    uint64_t typeSize;       // declared size; +8 (count word) while a counted type is registered
    void (*destructor)(void* record); // run before the slot is given back, or null
    uint8_t refCounted;               // 1: ends through ovRelease; 0: through ovDelete
#if OV_POOL_USE_HEAP
    uint64_t heapLive; // heap switch: records alive (there are no parts)
#endif
};

// Head of a 65536-byte pool part (the first 64 bytes of the part).
struct OvPoolPart {
    OvTypeInfo* type;
    uint64_t capacity;  // (65536 - 64) / type size
    uint64_t used;      // records alive in this part
    uint64_t handedOut; // slots ever used; those beyond have never been touched
    void* nextSlot;     // head of the free list, or the first never-used slot
    OvPoolPart* prev;   // ring of the type's parts
    OvPoolPart* next;
};

// The one runtime record of the process.
struct OvRuntime {
    uint64_t memoryPageSize; // the operating system's page size
    uint64_t partSize;       // 65536
    uint64_t partMask;       // clears the low 16 bits of a record address
    void* tmpBlocks;         // newest temporary block first, or null
    uint64_t registeredTypeCount;
    OvTypeInfo** registeredTypes; // in order of first use
};

inline constexpr uint64_t OV_POOL_PART_SIZE = 65536;
inline constexpr uint64_t OV_POOL_PART_HEAD = 64;
inline constexpr uint64_t OV_TMP_BLOCK_ENTRIES = 8190;

// Lifecycle. Starting is skipped when the runtime already runs; stopping frees every
// temporary block and every pool part (records still alive go without their destructors).
void ovStartRuntime();
void ovStopRuntime();
OvRuntime* ovGetRuntime(); // null when the runtime is not running
uint64_t ovGetMemoryPageSize();

// Pooled records. The memory is not cleared: creators fill every field.
void* ovNewStruct(OvTypeInfo* type);
void ovDelete(void* record);          // uncounted types only
void* ovRetain(void* record);         // counted types only; returns the record
void ovRelease(void* record);         // counted types only
void ovReleaseCallback(void* record); // ovRelease as a one-pointer cleanup callback
// Deletes a record whose second and third words hold a data pointer and its cleanup.
void ovDeleteStructWithData(void* record);

template <typename T> inline T* ovNewStructOf(OvTypeInfo* type) {
    return static_cast<T*>(ovNewStruct(type));
}

// Temporary memory, freed by the next ovCollectGarbage; callers never free it.
void* ovMallocTmp(uint64_t size);

// Memory that cannot be had: throws std::bad_alloc, as operator new does. The commands that
// read, paste or save catch it and report the failure, so that running out of memory leaves
// the document as it was instead of ending the program. Everywhere else it ends the program
// as before.
[[noreturn]] void ovAllocationFailed();
// Gives back what a step had made when a failure (memory that ran out) leaves the scope:
// the cleanup runs during the unwinding only, never on the normal way out.
//     OvString* key = ...;
//     OvOnFailure dropKey{[&] { ovDelete(key); }};
template <typename Cleanup> struct OvOnFailure {
    Cleanup cleanup;
    int exceptionsBefore = std::uncaught_exceptions();
    ~OvOnFailure() {
        if (std::uncaught_exceptions() > exceptionsBefore) cleanup();
    }
};
template <typename Cleanup> OvOnFailure(Cleanup) -> OvOnFailure<Cleanup>;
// malloc, calloc and realloc that call ovAllocationFailed instead of returning null (a
// realloc that fails leaves the old block as it was).
void* ovMallocOrFail(uint64_t size);
void* ovCallocOrFail(uint64_t count, uint64_t size);
void* ovReallocOrFail(void* block, uint64_t size);
// malloc that returns null instead, for the few callers that get over a failure on their own
// (a cache they can do without, a picture they can leave undrawn).
void* ovMallocOrNull(uint64_t size);

// For tests: the allocation after the next n that the calling thread makes through this
// runtime (the helpers above, pool parts, temporary memory) fails as memory that cannot be
// had; later ones succeed again. Negative: none fails. Other threads are not affected, and
// unlike a replaced C allocator this works under AddressSanitizer.
void ovSetAllocationCountdown(int64_t n);
// What is left of the countdown: negative once the failure has been handed out (or when none
// was set).
int64_t ovGetAllocationCountdown();
void ovCollectGarbage();

// Introspection (not used by the program itself).
uint64_t ovCountPooledRecords(const OvTypeInfo* type);
int64_t ovGetRefCount(const void* record);

// A descriptor initialiser: OvTypeInfo fooType = OV_TYPE_INFO(Foo, destructFoo, 0);
#define OV_TYPE_INFO(Type, destructorFn, counted)                                                  \
    OvTypeInfo {                                                                                   \
        nullptr, sizeof(Type), destructorFn, counted                                               \
    }
