#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "framework/core/Callback.h"

namespace kestrow::framework {

// An immutable, copy-on-write list of handlers. Every change builds a new list and
// publishes it with a compare-and-swap, so concurrent changes are not lost; an
// invocation runs over the list as it was when it began.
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
    void Clear() { m_list.store(nullptr); }

    bool Empty() const {
        auto snapshot = m_list.load();
        return !snapshot || snapshot->empty();
    }
    std::shared_ptr<const List> Snapshot() const { return m_list.load(); }

    template <typename... CallArgs>
    void Invoke(CallArgs&&... args) const {
        const auto snapshot = m_list.load();
        if (!snapshot) {
            return;
        }
        for (const Handler& handler : *snapshot) {
            handler(args...);
        }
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

    template <typename Edit>
    void Update(Edit edit) {
        auto current = m_list.load();
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            edit(*next);
            std::shared_ptr<const List> published = next->empty() ? nullptr : std::move(next);
            if (m_list.compare_exchange_weak(current, published)) {
                return;
            }
        }
    }

    std::atomic<std::shared_ptr<const List>> m_list;
};

}  // namespace kestrow::framework
