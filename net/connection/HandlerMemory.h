#pragma once
// Handler memory for asio operations started from the main thread. asio recycles an operation's
// memory only on the threads that run its context, so an operation started elsewhere allocates
// each time; a HandlerAllocator bound to the handler (asio::bind_allocator) takes a block of a
// HandlerMemory instead. Blocks are freed on any thread (asio frees one before it runs its
// handler); a request that does not fit, or finds every block taken, goes to the heap.

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <new>

namespace kestrow::net {

class HandlerMemory {
public:
    void* Allocate(std::size_t size) {
        if (size <= kBlockSize) {
            for (std::size_t i = 0; i < kBlocks; ++i) {
                bool expected = false;
                if (m_inUse[i].compare_exchange_strong(expected, true, std::memory_order_acquire)) {
                    return m_blocks[i].bytes;
                }
            }
        }
        return ::operator new(size);
    }
    void Deallocate(void* p) {
        for (std::size_t i = 0; i < kBlocks; ++i) {
            if (p == m_blocks[i].bytes) {
                m_inUse[i].store(false, std::memory_order_release);
                return;
            }
        }
        ::operator delete(p);
    }

private:
    static constexpr std::size_t kBlocks = 4;
    static constexpr std::size_t kBlockSize = 256;
    struct alignas(std::max_align_t) Block {
        unsigned char bytes[kBlockSize];
    };
    std::array<Block, kBlocks> m_blocks{};
    std::array<std::atomic<bool>, kBlocks> m_inUse{};
};

template <class T>
struct HandlerAllocator {
    using value_type = T;
    explicit HandlerAllocator(std::shared_ptr<HandlerMemory> m) : memory(std::move(m)) {}
    template <class U>
    HandlerAllocator(const HandlerAllocator<U>& other) : memory(other.memory) {}  // NOLINT: rebinding

    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return static_cast<T*>(memory->Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t /*n*/) { memory->Deallocate(p); }
    template <class U>
    bool operator==(const HandlerAllocator<U>& other) const {
        return memory == other.memory;
    }

    std::shared_ptr<HandlerMemory> memory;  // kept by every operation that took a block of it
};

}  // namespace kestrow::net
