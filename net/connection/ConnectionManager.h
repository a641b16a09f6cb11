#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/ThreadSafety.h"
#include "framework/base/Manager.h"
#include "net/connection/ConnectionBase.h"
#include "net/connection/NetworkFactory.h"
#include "net/pool/MessagePools.h"
#include "net/router/NetMsgRouter.h"
#include "net/stream/NetMsgStreamPool.h"

namespace kestrow::net {

// Owns one connection per kind, creates it on first use with its router, connects, closes,
// re-keys and removes connections, and lets every connection dispatch once per frame.
// Transport threads look connections up, so the dictionary has its own lock. Every connection
// it makes or is given draws its streams from its one stream pool, and every codec it makes takes
// received messages from its one set of message pools.
class ConnectionManager : public framework::Manager<ConnectionManager> {
public:
    ConnectionManager() = default;
    ~ConnectionManager() override;

    void OnInit() override {}
    void OnDestroy() override;
    void OnUpdate() override;

    // Re-binds the kind and rebuilds its connection at once; the new connection keeps the old
    // one's router (queues, handlers, request ids).
    template <class T>
    ConnectionManager& RegisterConnection(std::uint32_t kind, std::uint32_t configure) {
        std::shared_ptr<NetMsgRouter> router;
        if (auto old = FindConnection(kind)) {
            router = old->Router();
        }
        RemoveConnection(kind, true);
        m_factory.RegisterConnection<T>(kind, configure);
        GetConnection(kind, std::move(router));
        return *this;
    }
    template <class T>
    ConnectionManager& RegisterCommonConnection(std::uint32_t configure) {
        m_factory.RegisterCommonConnection<T>(configure);
        return *this;
    }
    template <class T>
    ConnectionManager& RegisterMsgSerializer(std::uint32_t kind) {
        m_factory.RegisterMsgSerializer<T>(kind);
        return *this;
    }
    template <class T>
    ConnectionManager& RegisterCommonMsgSerializer() {
        m_factory.RegisterCommonMsgSerializer<T>();
        return *this;
    }

    bool HasConnection(std::uint32_t kind) const;
    // The connection of the kind, created (with `router`, or a new started router) when the
    // factory can make one.
    std::shared_ptr<ConnectionBase> GetConnection(std::uint32_t kind,
                                                  std::shared_ptr<NetMsgRouter> router = nullptr);
    // The registered connection of the kind, never creating one.
    std::shared_ptr<ConnectionBase> FindConnection(std::uint32_t kind) const;
    // GetConnection, then the router's serializer from the factory.
    std::shared_ptr<ConnectionBase> CreateConnection(std::uint32_t kind);
    std::shared_ptr<INetMsgSerializer> GetSerializer(std::uint32_t kind);

    // Throws ConnectionException "Connection Is Not Closed" when the kind is connected.
    std::shared_ptr<ConnectionBase> Connect(std::uint32_t kind, const std::string& ip, int port);
    void ReConnect(std::uint32_t kind);
    void Disconnect(std::uint32_t kind);
    void DisconnectAll();
    std::shared_ptr<ConnectionBase> ChangeConnectionType(std::uint32_t srcType, std::uint32_t destType);
    std::shared_ptr<NetMsgRouter> GetRouter(std::uint32_t kind);

    void RemoveConnection(std::uint32_t kind, bool close);
    void AddConnection(std::uint32_t kind, std::shared_ptr<ConnectionBase> connection);

    // The sender role id its codecs write (see SenderRoleId): the login flow sets it from the
    // player login and clears it on logout and on each return to login. Any thread.
    std::int64_t roleid() const { return m_factory.RoleId().roleid(); }
    void SetRoleId(std::int64_t uid) { m_factory.RoleId().SetRoleId(uid); }
    void ClearRoleId() { m_factory.RoleId().ClearRoleId(); }

    NetworkFactory& Factory() { return m_factory; }
    // The stream pool of its connections and routers (the network manager installs the game's).
    const std::shared_ptr<NetMsgStreamPoolProvider>& StreamPool() const { return m_streams; }
    // The received-message pools of its codecs, which the battle's pools are installed in and
    // its holders take their references from.
    const std::shared_ptr<MessagePools>& Pools() const { return m_pools; }

private:
    std::vector<std::shared_ptr<ConnectionBase>> Snapshot() const;

    mutable engine::Mutex m_connectionLock;
    std::map<std::uint32_t, std::shared_ptr<ConnectionBase>> m_connectionDict
        KESTROW_GUARDED_BY(m_connectionLock);
    engine::Mutex m_serializerLock;
    std::map<std::type_index, std::shared_ptr<INetMsgSerializer>> m_serializerDict
        KESTROW_GUARDED_BY(m_serializerLock);
    NetworkFactory m_factory;
    const std::shared_ptr<NetMsgStreamPoolProvider> m_streams = std::make_shared<NetMsgStreamPoolProvider>();
    const std::shared_ptr<MessagePools> m_pools = std::make_shared<MessagePools>();
    std::vector<std::pair<std::uint32_t, std::shared_ptr<ConnectionBase>>> m_updateList;  // reused each frame
};

}  // namespace kestrow::net
