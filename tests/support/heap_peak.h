// A counting allocator for tests and benchmarks that bound memory: the bytes the heap holds
// now and the most it held since the last reset, whatever allocated them (pools, buffers,
// the standard library, Qt). Under AddressSanitizer its allocator is asked; otherwise the
// C allocator's entry points are replaced by counting ones. Those definitions make this a
// header for exactly one source file of a program.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXO_HEAP_PEAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VEXO_HEAP_PEAK_ASAN 1
#endif

namespace vexotest {

inline std::atomic<int64_t> heapNowBytes{0};
inline std::atomic<int64_t> heapPeakBytes{0};
// Allocations that still succeed before one fails, counted for the thread that set the
// failure only: the threads of the platform (Qt's, the font and D-Bus helpers) allocate at
// their own pace, and counting theirs would move where the failure lands from run to run.
// Negative: none fails. Only the replaced C allocator honours it (not under
// AddressSanitizer). Constant-initialised, so that reading it from the allocator never
// allocates itself.
constinit inline thread_local int64_t heapAllocationsLeft = -1;

// The allocation of this thread after its next n fails (returns null), as a large request
// fails when the address space is short while small ones still succeed; the later ones
// succeed again.
inline void heapFailAfter(int64_t n) {
    heapAllocationsLeft = n;
}
// Whether the allocation set to fail by heapFailAfter has been asked for (and refused).
inline bool heapFailureLanded() {
    return heapAllocationsLeft < 0;
}
inline void heapStopFailing() {
    heapAllocationsLeft = -1;
}
// False when an allocation of this thread is to fail now.
inline bool heapMayAllocate() {
    int64_t left = heapAllocationsLeft;
    if (left < 0) return true;
    heapAllocationsLeft = left - 1;
    return left != 0;
}

inline void heapNoteGrowth(int64_t now) {
    int64_t peak = heapPeakBytes.load(std::memory_order_relaxed);
    while (now > peak &&
           !heapPeakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

} // namespace vexotest

#ifdef VEXO_HEAP_PEAK_ASAN

extern "C" {
size_t __sanitizer_get_current_allocated_bytes(void);
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
}

namespace vexotest {

inline void heapPeakMallocHook(const volatile void*, size_t) {
    heapNoteGrowth(static_cast<int64_t>(__sanitizer_get_current_allocated_bytes()));
}

inline int64_t heapBytesNow() {
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(heapPeakMallocHook, nullptr) != 0;
    (void)installed;
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
}

} // namespace vexotest

#else

#include <malloc.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

namespace vexotest {

inline void* heapCounted(void* block) {
    if (block) {
        int64_t size = static_cast<int64_t>(malloc_usable_size(block));
        heapNoteGrowth(heapNowBytes.fetch_add(size, std::memory_order_relaxed) + size);
    }
    return block;
}

inline void heapUncount(void* block) {
    if (block)
        heapNowBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)),
                               std::memory_order_relaxed);
}

inline int64_t heapBytesNow() {
    return heapNowBytes.load(std::memory_order_relaxed);
}

} // namespace vexotest

// The whole program allocates through these.
extern "C" {
void* malloc(size_t size) {
    if (!vexotest::heapMayAllocate()) return nullptr;
    return vexotest::heapCounted(__libc_malloc(size));
}
void* calloc(size_t count, size_t size) {
    if (!vexotest::heapMayAllocate()) return nullptr;
    return vexotest::heapCounted(__libc_calloc(count, size));
}
void* realloc(void* block, size_t size) {
    if (size && !vexotest::heapMayAllocate()) return nullptr;
    vexotest::heapUncount(block);
    void* grown = __libc_realloc(block, size);
    if (!grown && size) {
        vexotest::heapCounted(block); // the old block stays
        return nullptr;
    }
    return vexotest::heapCounted(grown);
}
void free(void* block) {
    vexotest::heapUncount(block);
    __libc_free(block);
}
void* memalign(size_t alignment, size_t size) {
    if (!vexotest::heapMayAllocate()) return nullptr;
    return vexotest::heapCounted(__libc_memalign(alignment, size));
}
void* aligned_alloc(size_t alignment, size_t size) {
    if (!vexotest::heapMayAllocate()) return nullptr;
    return vexotest::heapCounted(__libc_memalign(alignment, size));
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    if (!vexotest::heapMayAllocate()) return 12; // ENOMEM
    void* block = __libc_memalign(alignment, size);
    if (!block) return 12; // ENOMEM
    *out = vexotest::heapCounted(block);
    return 0;
}
}

#endif

namespace vexotest {

// The peak from now on starts at what the heap holds now.
inline void heapPeakReset() {
    heapPeakBytes.store(heapBytesNow(), std::memory_order_relaxed);
}

// The most the heap held since the last reset, less what it held at the reset: the cost of
// what ran in between at its worst moment.
struct HeapPeakScope {
    int64_t start = (heapPeakReset(), heapBytesNow());
    int64_t growth() const { return heapPeakBytes.load(std::memory_order_relaxed) - start; }
};

} // namespace vexotest
