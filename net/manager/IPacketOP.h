#pragma once

#include <memory>

#include "net/pool/MessagePtr.h"

namespace kestrow::net {

class NetworkManager;

// A battle packet handler: takes one typed message and runs it now or queues it.
class IPacketOP {
public:
    virtual ~IPacketOP() = default;
    virtual int proto() const = 0;
    virtual void setProto(int proto) = 0;
    // Stores the received body and its request id (the pool reference id of a pooled push).
    virtual void SetMessage(const MessagePtr& message, int requestID) = 0;
    // Runs or queues the stored message; what it needs beyond this call it must take now.
    virtual void ProcessMsg() = 0;
    // The network manager whose battle frame queue a queued message goes to; the operator
    // table hands it over when the operator is registered.
    virtual void SetNetwork(std::weak_ptr<NetworkManager> /*network*/) {}
};

}  // namespace kestrow::net
