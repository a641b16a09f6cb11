#pragma once

#include <google/protobuf/arena.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/ThreadSafety.h"

namespace kestrow::net {

template <class T>
class ProtoPool;

// One pooled instance of message type T together with the arena that holds its contents.
// Renewing it empties the message in place: its lists keep their entries and strings their
// storage, so a reused message allocates nothing once the block is big enough. What a clear
// leaves behind in the arena (sub-messages, grown lists) is reclaimed by rewinding the arena
// once half the block is in use.
//
// The slot also holds the control block of the one counted reference it is handed out under
// (MessageTypePool<T>::Create), so that reference allocates nothing either, and while it is out
// the pool it goes back to, so that pool outlives whoever installed it.
template <class T>
class PooledMessageSlot {
public:
    static constexpr std::size_t kInitialBlockBytes = 1024;
    // A slot given back holding more than this starts over from the initial block.
    static constexpr std::size_t kMaxRetainedBytes = 256 * 1024;
    // An outgrown block is replaced by one this many times what the arena grew to. A renewed
    // message leaves its singular sub-messages behind in the arena (a clear drops them), so the
    // room lets many fills pass between two rewinds, each of which builds the message anew.
    static constexpr std::size_t kGrowth = 4;
    // Room for a counted reference's control block (a pointer, two counts, a deleter and an
    // allocator that names the slot).
    static constexpr std::size_t kCounterBytes = 96;

    PooledMessageSlot() { MakeArena(kInitialBlockBytes); }
    PooledMessageSlot(const PooledMessageSlot&) = delete;
    PooledMessageSlot& operator=(const PooledMessageSlot&) = delete;

    // An empty message. Call on the thread that will fill it: the arena's block serves the
    // thread that last rewound it, and another thread would take fresh blocks from the heap.
    T* Renew() {
        if (m_message == nullptr) {
            return Fresh();
        }
        const auto allocated = static_cast<std::size_t>(m_arena->SpaceAllocated());
        if (allocated > m_blockSize) {
            // The last use outgrew the block: grow it once instead of allocating every time.
            MakeArena(allocated * kGrowth);
            return Fresh();
        }
        if (m_owner != std::this_thread::get_id() ||
            static_cast<std::size_t>(m_arena->SpaceUsed()) > m_blockSize / 2) {
            m_arena->Reset();
            return Fresh();
        }
        m_message->Clear();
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

    void* CounterStorage() { return m_counter; }
    // The pool a handed-out slot goes back to; an idle slot holds none (its pool holds it).
    void SetHome(std::shared_ptr<ProtoPool<T>> pool) { m_home = std::move(pool); }
    std::shared_ptr<ProtoPool<T>> TakeHome() { return std::move(m_home); }

private:
    T* Fresh() {
        m_owner = std::this_thread::get_id();
        m_message = google::protobuf::Arena::CreateMessage<T>(&*m_arena);
        return m_message;
    }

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
    std::thread::id m_owner;
    std::shared_ptr<ProtoPool<T>> m_home;
    alignas(std::max_align_t) std::byte m_counter[kCounterBytes];
};

// The pool of one message type: a stack of idle slots behind one lock, so a take and a give
// back cost one lock each. The optional release action runs on every message given back,
// outside the lock; the message's contents are dropped when it is next handed out. Any thread.
template <class T>
class ProtoPool {
public:
    using Slot = PooledMessageSlot<T>;
    using Action = std::function<void(T&)>;

    explicit ProtoPool(Action releaseAction = {}) : m_releaseAction(std::move(releaseAction)) {}
    ProtoPool(const ProtoPool&) = delete;
    ProtoPool& operator=(const ProtoPool&) = delete;

    std::unique_ptr<Slot> Get() {
        {
            engine::MutexLock lock(m_lock);
            if (!m_idle.empty()) {
                std::unique_ptr<Slot> slot = std::move(m_idle.back());
                m_idle.pop_back();
                return slot;
            }
            // Room for every slot made, so that giving one back never grows the list.
            ++m_made;
            if (m_idle.capacity() < m_made) {
                m_idle.reserve(std::max(m_made, 2 * m_idle.capacity()));
            }
        }
        return std::make_unique<Slot>();
    }

    // Makes idle slots until `count` have been made, so that many can be out at once without a
    // take allocating. The pool still grows past it when more are out.
    void Reserve(std::size_t count) {
        engine::MutexLock lock(m_lock);
        if (m_made >= count) {
            return;
        }
        m_idle.reserve(count);
        for (; m_made < count; ++m_made) {
            m_idle.push_back(std::make_unique<Slot>());
        }
    }
    std::size_t MadeCount() const {
        engine::MutexLock lock(m_lock);
        return m_made;
    }

    // Gives a slot back (a null one is ignored). When the release action throws, the slot is
    // destroyed, not stored, and the error reaches the caller.
    void Release(std::unique_ptr<Slot> slot) {
        if (!slot) {
            return;
        }
        if (m_releaseAction && slot->Message() != nullptr) {
            m_releaseAction(*slot->Message());
        }
        slot->ShrinkIfLarge();
        engine::MutexLock lock(m_lock);
        m_idle.push_back(std::move(slot));
    }

    std::size_t IdleCount() const {
        engine::MutexLock lock(m_lock);
        return m_idle.size();
    }

    // Drops every idle slot; the next Get constructs again.
    void Clear() {
        std::vector<std::unique_ptr<Slot>> dropped;
        {
            engine::MutexLock lock(m_lock);
            dropped.swap(m_idle);
        }
    }

private:
    Action m_releaseAction;
    mutable engine::Mutex m_lock;
    std::vector<std::unique_ptr<Slot>> m_idle KESTROW_GUARDED_BY(m_lock);
    std::size_t m_made KESTROW_GUARDED_BY(m_lock) = 0;
};

}  // namespace kestrow::net
