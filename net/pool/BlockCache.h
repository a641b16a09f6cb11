#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "engine/ThreadSafety.h"

namespace kestrow::net::detail {

// Recycles fixed-size blocks (the reply waits' own), so that starting a wait allocates nothing
// once the cache has warmed up. Thread-safe: blocks may be taken and given back on any thread.
template <std::size_t Size, std::size_t Align>
class BlockCache {
public:
    static void* Take() {
        auto& cache = Instance();
        {
            engine::MutexLock lock(cache.m_lock);
            if (!cache.m_free.empty()) {
                void* block = cache.m_free.back();
                cache.m_free.pop_back();
                return block;
            }
        }
        return ::operator new(Size, std::align_val_t(Align));
    }

    static void Give(void* block) {
        auto& cache = Instance();
        engine::MutexLock lock(cache.m_lock);
        cache.m_free.push_back(block);
    }

private:
    static BlockCache& Instance() {
        // Never destroyed: references may be dropped during static destruction.
        static auto* s_cache = new BlockCache();
        return *s_cache;
    }

    engine::Mutex m_lock;
    std::vector<void*> m_free KESTROW_GUARDED_BY(m_lock);
};

// Allocator for std::allocate_shared / shared_ptr control blocks drawing from BlockCache.
template <class T>
struct BlockAllocator {
    using value_type = T;

    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n != 1) {
            return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
        }
        return static_cast<T*>(BlockCache<sizeof(T), alignof(T)>::Take());
    }

    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1) {
            ::operator delete(p, std::align_val_t(alignof(T)));
            return;
        }
        BlockCache<sizeof(T), alignof(T)>::Give(p);
    }

    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace kestrow::net::detail
