#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "framework/base/Callback.h"

namespace kestrow::framework {

// A copy-on-write list of handlers; an invocation runs over the list as it was when it began.
// A change while no send holds the list edits it in place; one during a send builds a new list
// and publishes it with a compare-and-swap, so concurrent changes are not lost. Each handler is
// held once and shared by every list that names it, so a new list copies pointers, not the
// handlers' functions (registering many handlers copied each of them again and again). Sends take
// no allocation.
template <typename... Args>
class HandlerList {
public:
    using Handler = Callback<Args...>;
    using Entry = std::shared_ptr<const Handler>;
    using List = std::vector<Entry>;

    HandlerList() = default;
    HandlerList(const HandlerList&) = delete;
    HandlerList& operator=(const HandlerList&) = delete;

    // Removes the handler, then appends it: a handler is never listed twice.
    void MoveToEnd(const Handler& handler) {
        Entry entry = std::make_shared<const Handler>(handler);
        Update([&](List& list, Entry& dropped) {
            dropped = EraseLast(list, handler);
            list.push_back(entry);
        });
    }
    void Add(const Handler& handler) {
        Entry entry = std::make_shared<const Handler>(handler);
        Update([&](List& list, Entry&) { list.push_back(entry); });
    }
    void Remove(const Handler& handler) {
        Update([&](List& list, Entry& dropped) { dropped = EraseLast(list, handler); });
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
        for (const Entry& handler : *snapshot) {
            (*handler)(args...);
        }
        return snapshot->size();
    }

private:
    // The handler taken out, for its caller to release outside the lock.
    static Entry EraseLast(List& list, const Handler& handler) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if ((*it)->SameAs(handler)) {
                Entry taken = std::move(*it);
                list.erase(std::next(it).base());
                return taken;
            }
        }
        return nullptr;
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

    // The list edited in place when only this object holds it: a snapshot is taken under the
    // lock, so none can appear while the edit runs. What the edit takes out is released after it.
    template <typename Edit>
    bool EditInPlace(Edit& edit, Entry& dropped, std::shared_ptr<List>& emptied) {
        Guard guard(m_lock);
        if (!m_list || m_list.use_count() != 1) {
            return false;
        }
        edit(*m_list, dropped);
        if (m_list->empty()) {
            emptied = std::move(m_list);
        }
        return true;
    }

    template <typename Edit>
    void Update(Edit edit) {
        Entry dropped;
        std::shared_ptr<List> emptied;
        if (EditInPlace(edit, dropped, emptied)) {
            return;
        }
        auto current = Snapshot();
        for (;;) {
            dropped = nullptr;
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            edit(*next, dropped);
            std::shared_ptr<List> published = next->empty() ? nullptr : std::move(next);
            if (CompareExchange(current, std::move(published))) {
                return;
            }
        }
    }

    bool CompareExchange(std::shared_ptr<const List>& expected, std::shared_ptr<List> desired) {
        Guard guard(m_lock);
        if (m_list == expected) {
            std::shared_ptr<const List> old = std::move(m_list);
            m_list = std::move(desired);
            expected = std::move(old);  // the old list is released outside the lock
            return true;
        }
        expected = m_list;
        return false;
    }

    mutable std::atomic<bool> m_lock{false};
    std::shared_ptr<List> m_list;
};

}  // namespace kestrow::framework
