#pragma once

#include <google/protobuf/arena.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "framework/pool/ObjectPool.h"

namespace kestrow::net {

// One pooled instance of message type T together with the arena that holds its contents.
// Renewing it rewinds the arena and makes a fresh, empty T in the same memory, so that a
// reused message, its lists, strings and sub-messages allocate nothing once the block is big
// enough (a plain Clear would free the sub-messages and the next parse allocate them again).
template <class T>
class PooledMessageSlot {
public:
    static constexpr std::size_t kInitialBlockBytes = 1024;
    // A slot given back holding more than this starts over from the initial block.
    static constexpr std::size_t kMaxRetainedBytes = 256 * 1024;

    PooledMessageSlot() { MakeArena(kInitialBlockBytes); }
    PooledMessageSlot(const PooledMessageSlot&) = delete;
    PooledMessageSlot& operator=(const PooledMessageSlot&) = delete;

    // Call on the thread that will fill the message (the arena serves that thread from its
    // own block without allocating).
    T* Renew() {
        if (m_message != nullptr && m_arena->SpaceAllocated() > m_blockSize) {
            // The last use outgrew the block: grow it once instead of allocating every time.
            MakeArena(static_cast<std::size_t>(m_arena->SpaceAllocated()) * 2);
        } else if (m_message != nullptr) {
            m_arena->Reset();
        }
        m_message = google::protobuf::Arena::CreateMessage<T>(&*m_arena);
        return m_message;
    }

    T* Message() const { return m_message; }
    // Bytes the slot keeps while idle: its block, or what its arena grew to.
    std::size_t RetainedBytes() const {
        return std::max(m_blockSize, static_cast<std::size_t>(m_arena->SpaceAllocated()));
    }
    // On release: one huge message must not pin its memory in the pool.
    void ShrinkIfLarge() {
        if (RetainedBytes() > kMaxRetainedBytes) {
            MakeArena(kInitialBlockBytes);
        }
    }

private:
    void MakeArena(std::size_t bytes) {
        m_arena.reset();
        m_block = std::make_unique<char[]>(bytes);
        m_blockSize = bytes;
        m_arena.emplace(m_block.get(), bytes);
        m_message = nullptr;
    }

    std::unique_ptr<char[]> m_block;
    std::size_t m_blockSize = 0;
    std::optional<google::protobuf::Arena> m_arena;
    T* m_message = nullptr;
};

// The pool of one message type (thread-safe). The optional release action runs on every
// message given back; the message's contents are dropped when it is next handed out.
template <class T>
class ProtoPool {
public:
    using Slot = PooledMessageSlot<T>;
    using Action = std::function<void(T&)>;

    explicit ProtoPool(Action releaseAction = {})
        : m_pool({}, [action = std::move(releaseAction)](Slot& slot) {
              if (action && slot.Message() != nullptr) {
                  action(*slot.Message());
              }
              slot.ShrinkIfLarge();
          }) {}

    std::unique_ptr<Slot> Get() { return m_pool.Get(); }
    void Release(std::unique_ptr<Slot> slot) { m_pool.Release(std::move(slot)); }
    std::size_t IdleCount() const { return m_pool.IdleCount(); }
    void Clear() { m_pool.Clear(); }

private:
    framework::ObjectPool<Slot> m_pool;
};

}  // namespace kestrow::net
