#include "net/manager/PendingReplies.h"

#include <algorithm>
#include <tuple>

#include "net/manager/WaitForNetworkResponseTask.h"

namespace kestrow::net {

namespace {
struct Key {
    int requestId;
    std::uint64_t order;
};

template <class E>
bool Before(const E& entry, const Key& key) {
    return std::tie(entry.requestId, entry.order) < std::tie(key.requestId, key.order);
}
}  // namespace

PendingReplies::List* PendingReplies::ListOf(EConnection kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < m_lists.size() ? &m_lists[index] : nullptr;
}

void PendingReplies::Add(EConnection kind, int requestId, WaitForNetworkResponse& wait) {
    List* list = ListOf(kind);
    if (list == nullptr) {
        return;
    }
    const Key key{requestId, m_nextOrder++};
    // Request ids grow, so this is almost always the end.
    const auto at = std::lower_bound(list->begin(), list->end(), key, Before<Entry>);
    list->insert(at, Entry{requestId, key.order, &wait});
}

void PendingReplies::Remove(EConnection kind, int requestId, const WaitForNetworkResponse& wait) {
    List* list = ListOf(kind);
    if (list == nullptr) {
        return;
    }
    for (auto it = std::lower_bound(list->begin(), list->end(), Key{requestId, 0}, Before<Entry>);
         it != list->end() && it->requestId == requestId; ++it) {
        if (it->wait == &wait) {
            list->erase(it);
            return;
        }
    }
}

void PendingReplies::Offer(EConnection kind, NetworkMessage& message) {
    List* list = ListOf(kind);
    if (list == nullptr || message.requestIdFromPool) {
        return;
    }
    // A wait's handler may start or end waits: each next one is looked up afresh, and one that
    // began during this offer is not offered the message.
    const std::uint64_t end = m_nextOrder;
    Key next{message.requestId, 0};
    for (;;) {
        const auto it = std::lower_bound(list->begin(), list->end(), next, Before<Entry>);
        if (it == list->end() || it->requestId != next.requestId || it->order >= end) {
            return;
        }
        next.order = it->order + 1;
        it->wait->Take(message);  // nothing of the entry is touched after this
    }
}

void PendingReplies::Clear() {
    for (auto& list : m_lists) {
        list.clear();
    }
}

std::size_t PendingReplies::Count() const {
    std::size_t count = 0;
    for (const auto& list : m_lists) {
        count += list.size();
    }
    return count;
}

}  // namespace kestrow::net
