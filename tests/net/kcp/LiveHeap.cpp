#include "tests/net/kcp/LiveHeap.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::int64_t> g_live{0};
std::atomic<std::int64_t> g_peak{0};

void Track(std::int64_t delta) {
    const std::int64_t now = g_live.fetch_add(delta, std::memory_order_relaxed) + delta;
    std::int64_t peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

}  // namespace

namespace kestrow::net::testing {

std::int64_t LiveHeapBytes() {
    return g_live.load(std::memory_order_relaxed);
}
std::int64_t PeakHeapBytes() {
    return g_peak.load(std::memory_order_relaxed);
}
void ResetPeakHeapBytes() {
    g_peak.store(LiveHeapBytes(), std::memory_order_relaxed);
}

}  // namespace kestrow::net::testing

// The array and nothrow forms forward to these two by default.
void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    Track(static_cast<std::int64_t>(malloc_usable_size(p)));
    return p;
}

void operator delete(void* p) noexcept {
    if (p != nullptr) {
        Track(-static_cast<std::int64_t>(malloc_usable_size(p)));
        std::free(p);
    }
}

void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}
