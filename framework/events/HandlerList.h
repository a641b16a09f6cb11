#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "framework/base/Callback.h"

namespace kestrow::framework {

// An immutable, copy-on-write list of handlers. Every change builds a new list and
// publishes it with a compare-and-swap, so concurrent changes are not lost; an
// invocation runs over the list as it was when it began. Sends take no allocation.
template <typename... Args>
class HandlerList {
public:
    using Handler = Callback<Args...>;
    using List = std::vector<Handler>;

    HandlerList() = default;
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

    // Removes the handler, then appends it: a handler is never listed twice.
    void MoveToEnd(const Handler& handler) {
        Update([&](List& list) {
            EraseLast(list, handler);
            list.push_back(handler);
        });
    }
    void Add(const Handler& handler) {
        Update([&](List& list) { list.push_back(handler); });
    }
    void Remove(const Handler& handler) {
        Update([&](List& list) { EraseLast(list, handler); });
    }
    void Clear() {
        std::shared_ptr<const List> old;
        {
            Guard guard(m_lock);
            old = std::move(m_list);
            m_list = nullptr;
        }
    }

    bool Empty() const {
        auto snapshot = Snapshot();
        return !snapshot || snapshot->empty();
    }
    std::shared_ptr<const List> Snapshot() const {
        Guard guard(m_lock);
        return m_list;
    }

    // How many handlers it called.
    template <typename... CallArgs>
    std::size_t Invoke(CallArgs&&... args) const {
        const auto snapshot = Snapshot();
        if (!snapshot) {
            return 0;
        }
        for (const Handler& handler : *snapshot) {
            handler(args...);
        }
        return snapshot->size();
    }

private:
    static void EraseLast(List& list, const Handler& handler) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (it->SameAs(handler)) {
                list.erase(std::next(it).base());
                return;
            }
        }
    }

    // The lock only guards reading and swapping the pointer; lists are built outside it.
    class Guard {
    public:
        explicit Guard(std::atomic<bool>& lock) : m_lock(lock) {
            while (m_lock.exchange(true, std::memory_order_acquire)) {
                while (m_lock.load(std::memory_order_relaxed)) {
                }
            }
        }
        ~Guard() { m_lock.store(false, std::memory_order_release); }

    private:
        std::atomic<bool>& m_lock;
    };

    bool CompareExchange(std::shared_ptr<const List>& expected, std::shared_ptr<const List> desired) {
        Guard guard(m_lock);
        if (m_list == expected) {
            m_list.swap(desired);
            expected = std::move(desired);  // the old list is released outside the lock below
            return true;
        }
        expected = m_list;
        return false;
    }

    template <typename Edit>
    void Update(Edit edit) {
        auto current = Snapshot();
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            edit(*next);
            std::shared_ptr<const List> published = next->empty() ? nullptr : std::move(next);
            if (CompareExchange(current, std::move(published))) {
                return;
            }
        }
    }

    mutable std::atomic<bool> m_lock{false};
    std::shared_ptr<const List> m_list;
};

}  // namespace kestrow::framework
