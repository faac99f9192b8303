/*
 * Routes the global new and delete through malloc and free, keeping process-wide counts on the
 * way. Each successful allocation passes through Counted and each non-null delete through Release,
 * both measuring a block by its usable size, so live bytes balance. The testsupport functions read
 * those counters.
 */
#include "support/AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocationCount{0};
std::atomic<long> liveBytes{0};
std::atomic<long> peakBytes{0};

void* Counted(void* p) {
    if (!p) return p;
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    // fetch_add returns the value before the addition, so the size is added again: 100 live plus a
    // 24-byte block gives 124.
    const long live = liveBytes.fetch_add(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed) +
                      static_cast<long>(malloc_usable_size(p));
    long peak = peakBytes.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once another thread has stored an equal or
    // higher one.
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {}
    return p;
}

void Release(void* p) {
    if (!p) return;
    // The size must be read before free, while the block is still valid.
    liveBytes.fetch_sub(static_cast<long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}

// malloc(0) may return null, which operator new would report as bad_alloc.
void* Allocate(std::size_t size) { return Counted(std::malloc(size == 0 ? 1 : size)); }
}  // namespace

namespace testsupport {
long AllocationCount() { return allocationCount.load(std::memory_order_relaxed); }
long LiveBytes() { return liveBytes.load(std::memory_order_relaxed); }
long PeakBytes() { return peakBytes.load(std::memory_order_relaxed); }
void ResetPeakBytes() { peakBytes.store(liveBytes.load(std::memory_order_relaxed), std::memory_order_relaxed); }
}  // namespace testsupport

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
