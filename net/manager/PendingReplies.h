#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/codec/NetworkMessage.h"
#include "net/manager/EConnection.h"

namespace kestrow::net {

class WaitForNetworkResponse;

// The reply waits of one network manager, by connection kind and request id, so that a
// received message finds the waits for its request with one lookup. A wait adds itself when
// it begins and removes itself when it ends or is destroyed; the table never owns one.
// Storage is kept when waits leave, so a steady run of requests allocates nothing here.
// Main thread.
class PendingReplies {
public:
    void Add(EConnection kind, int requestId, WaitForNetworkResponse& wait);
    void Remove(EConnection kind, int requestId, const WaitForNetworkResponse& wait);
    // Offers the message to each wait under its request id on the kind, oldest first: those
    // pending when the offer began, while they are still pending. A push's pool reference id is
    // no request id and reaches none.
    void Offer(EConnection kind, NetworkMessage& message);
    void Clear();
    std::size_t Count() const;

private:
    // Sorted by (requestId, order): the waits of one id sit together in the order they began.
    struct Entry {
        int requestId;
        std::uint64_t order;
        WaitForNetworkResponse* wait;
    };
    using List = std::vector<Entry>;

    List* ListOf(EConnection kind);

    std::array<List, static_cast<std::size_t>(EConnection::Count)> m_lists;
    std::uint64_t m_nextOrder = 0;
};

}  // namespace kestrow::net
