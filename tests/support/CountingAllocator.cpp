#include "tests/support/CountingAllocator.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

// Counted at the C allocator where it can be replaced: operator new of every form, and what
// calls malloc, calloc, realloc or the aligned forms itself (asio's recycled handler memory is
// aligned_alloc). Under a sanitizer, which owns the C allocator, only operator new is counted.
// g++ says so with __SANITIZE_*__, clang with __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KESTROW_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(KESTROW_SANITIZED_ALLOCATOR)
#define KESTROW_COUNT_AT_C_ALLOCATOR 0
#else
#define KESTROW_COUNT_AT_C_ALLOCATOR 1
#endif
// clang links ThreadSanitizer's own operator new whole into every executable, so it cannot be
// replaced there: under clang's ThreadSanitizer nothing is counted (the counts are checked in the
// other builds; that tree looks for races).
#if defined(__clang__) && defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KESTROW_REPLACE_NEW 0
#endif
#endif
#ifndef KESTROW_REPLACE_NEW
#define KESTROW_REPLACE_NEW 1
#endif

namespace {

// Plain integers with constant initialisation: safe to touch before any constructor runs.
// The process count is spread over counters of their own cache line, one per thread (threads
// past the number of shards share them), so threads that allocate side by side do not contend.
constexpr std::size_t kShards = 64;
struct alignas(64) Shard {
    std::atomic<std::int64_t> count{0};
};
thread_local std::int64_t t_allocations = 0;
thread_local std::size_t t_shard = kShards;  // none yet
std::atomic<std::size_t> g_nextShard{0};
Shard g_shards[kShards];

void Count() {
    ++t_allocations;
    if (t_shard == kShards) {
        t_shard = g_nextShard.fetch_add(1, std::memory_order_relaxed) % kShards;
    }
    g_shards[t_shard].count.fetch_add(1, std::memory_order_relaxed);
}

[[maybe_unused]] void CountNew() {
#if !KESTROW_COUNT_AT_C_ALLOCATOR
    Count();
#endif
}

[[maybe_unused]] void* Allocate(std::size_t size) {
    CountNew();
    if (size == 0) {
        size = 1;
    }
    while (true) {
        if (void* p = std::malloc(size)) {
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

[[maybe_unused]] void* AllocateAligned(std::size_t size, std::align_val_t align) {
    CountNew();
    std::size_t alignment = static_cast<std::size_t>(align);
    if (alignment < sizeof(void*)) {
        alignment = sizeof(void*);
    }
    if (size == 0) {
        size = 1;
    }
    while (true) {
        void* p = nullptr;
        if (posix_memalign(&p, alignment, size) == 0) {
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

}  // namespace

namespace kestrow::testing {

std::int64_t ThreadAllocationCount() {
    return t_allocations;
}
std::int64_t ProcessAllocationCount() {
    std::int64_t total = 0;
    for (const Shard& shard : g_shards) {
        total += shard.count.load(std::memory_order_relaxed);
    }
    return total;
}

}  // namespace kestrow::testing

#if KESTROW_COUNT_AT_C_ALLOCATOR
// glibc's own entry points, which its malloc family forwards to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);

void* malloc(std::size_t size) noexcept {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    Count();
    return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    Count();
    void* p = __libc_memalign(alignment, size);
    if (p == nullptr) {
        return ENOMEM;
    }
    *out = p;
    return 0;
}
}
#endif

#if KESTROW_REPLACE_NEW
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return AllocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
#endif
