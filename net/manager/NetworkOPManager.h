#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "framework/base/LifetimeToken.h"
#include "net/manager/EConnection.h"
#include "net/manager/IPacketOP.h"
#include "net/manager/NetworkManager.h"

namespace kestrow::net {

// The packet operators of one proxy, one per (kind, message id); registers itself as the
// network handler of each key and is detached by Clear (when its proxy is destroyed).
// Main thread.
class NetworkOPManager {
public:
    struct NetProtoKey {
        int proto = 0;
        EConnection connection = EConnection::Account;
        bool operator==(const NetProtoKey&) const = default;
    };
    struct NetProtoKeyComparer {
        std::size_t operator()(const NetProtoKey& key) const noexcept {
            return static_cast<std::uint32_t>(static_cast<std::uint32_t>(key.connection) |
                                              (static_cast<std::uint32_t>(key.proto) << 2));
        }
    };

    // Against `network`; one made before its owner knows it is given it with SetNetwork.
    explicit NetworkOPManager(std::weak_ptr<NetworkManager> network = {}) : m_network(std::move(network)) {}
    // Operators are registered with the manager set when they are added.
    void SetNetwork(std::weak_ptr<NetworkManager> network) noexcept { m_network = std::move(network); }
    ~NetworkOPManager();
    NetworkOPManager(const NetworkOPManager&) = delete;
    NetworkOPManager& operator=(const NetworkOPManager&) = delete;

    // Throws std::invalid_argument for a key that already has an operator (the first stays).
    void RegisterNetOp(EConnection connection, int proto, std::shared_ptr<IPacketOP> op);
    void HandleMessage(NetMsgRouter& router, NetworkMessage& msg);
    void Clear();

    std::size_t Count() const { return m_netOp.size(); }

private:
    std::shared_ptr<NetworkManager> Network() const { return m_network.lock(); }
    NetworkManager::MsgHandler Handler();

    std::weak_ptr<NetworkManager> m_network;
    // Watched by the registered handlers: it ends when this table is destroyed, so a handler
    // still in a running dispatch's snapshot does nothing.
    framework::LifetimeToken m_lifetime;
    std::unordered_map<NetProtoKey, std::shared_ptr<IPacketOP>, NetProtoKeyComparer> m_netOp;
};

}  // namespace kestrow::net
