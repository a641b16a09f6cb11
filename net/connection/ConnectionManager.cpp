/*
 * Maps each kind to a shared connection and each serializer type to one shared serializer, both
 * filled on demand from the factory. A connect goes through CreateConnection, which finds or
 * builds the connection with its router, sets the router's serializer, and then starts the
 * attempt. Closes, updates and removals copy the shared pointer out under the dictionary lock and
 * act on the connection after releasing it. Connections and serializers have separate locks, so
 * serializer lookups never wait on the connection dictionary.
 */
#include "net/connection/ConnectionManager.h"

#include "engine/ThreadSafety.h"
#include "net/connection/ConnectionException.h"

namespace kestrow::net {

ConnectionManager::~ConnectionManager() {
    OnDestroy();
}

void ConnectionManager::OnDestroy() {
    for (auto& connection : Snapshot()) {
        connection->Close(false, EConnectionError::None);
    }
    {
        engine::MutexLock lock(m_connectionLock);
        m_connectionDict.clear();
    }
    {
        engine::MutexLock lock(m_serializerLock);
        m_serializerDict.clear();
    }
    // The socket threads go with the network service (the root's teardown), not at exit.
    m_factory.StopSockets();
    // Codecs still decoding on a socket thread take new messages from here on.
    m_pools->Reset();
}

// Close waits for close notices that other threads are raising, and a handler there may look up a
// connection here. Closing from this copy, with the lock released, keeps the two from waiting on
// each other.
std::vector<std::shared_ptr<ConnectionBase>> ConnectionManager::Snapshot() const {
    engine::MutexLock lock(m_connectionLock);
    std::vector<std::shared_ptr<ConnectionBase>> all;
    all.reserve(m_connectionDict.size());
    for (const auto& [kind, connection] : m_connectionDict) {
        all.push_back(connection);
    }
    return all;
}

void ConnectionManager::OnUpdate() {
    KESTROW_ASSERT_MAIN_THREAD();
    m_updateList.clear();
    {
        engine::MutexLock lock(m_connectionLock);
        for (const auto& entry : m_connectionDict) {
            m_updateList.push_back(entry);
        }
    }
    // If the handler of kind 1 removes kind 2, the lookup for 2 yields null and it is skipped; if
    // it replaces 2, the new connection is updated. A kind added during the loop waits for the
    // next frame.
    for (const auto& [kind, connection] : m_updateList) {
        // A handler may have removed or replaced the kind's connection meanwhile.
        if (auto current = FindConnection(kind)) {
            current->Update();
        }
    }
    // Drops the references, so a connection removed during the loop is not kept alive until the
    // next frame.
    m_updateList.clear();
}

bool ConnectionManager::HasConnection(std::uint32_t kind) const {
    engine::MutexLock lock(m_connectionLock);
    return m_connectionDict.count(kind) != 0;
}

std::shared_ptr<ConnectionBase> ConnectionManager::FindConnection(std::uint32_t kind) const {
    engine::MutexLock lock(m_connectionLock);
    auto it = m_connectionDict.find(kind);
    return it != m_connectionDict.end() ? it->second : nullptr;
}

std::shared_ptr<ConnectionBase> ConnectionManager::GetConnection(std::uint32_t kind,
                                                                 std::shared_ptr<NetMsgRouter> router) {
    // Held across lookup and creation, so two threads asking for the same new kind get the same
    // connection. A router passed for an existing kind is ignored.
    engine::MutexLock lock(m_connectionLock);
    if (auto it = m_connectionDict.find(kind); it != m_connectionDict.end()) {
        return it->second;
    }
    auto connection = m_factory.CreateConnection(kind);
    if (!connection) {
        return nullptr;
    }
    if (!router) {
        router = std::make_shared<NetMsgRouter>(kind, connection->Configure());
        router->Start();
    }
    // The kind must be set before SetRouter, which copies it to the router. The dictionary entry
    // comes last, so other threads only find a fully wired connection.
    connection->SetConnectionType(kind);
    connection->SetStreamPool(m_streams);
    connection->SetRouter(std::move(router));
    m_connectionDict[kind] = connection;
    return connection;
}

std::shared_ptr<ConnectionBase> ConnectionManager::CreateConnection(std::uint32_t kind) {
    auto connection = GetConnection(kind);
    if (connection) {
        connection->Router()->SetSerializer(GetSerializer(kind));
    }
    return connection;
}

std::shared_ptr<INetMsgSerializer> ConnectionManager::GetSerializer(std::uint32_t kind) {
    auto type = m_factory.GetSerializerClassType(kind);
    if (!type) {
        return nullptr;
    }
    engine::MutexLock lock(m_serializerLock);
    // Keyed by class, so two kinds registered with the same serializer type share one instance.
    auto& slot = m_serializerDict[type->type];
    if (!slot) {
        slot = type->make(m_factory);
        slot->SetPools(m_pools);
    }
    return slot;
}

std::shared_ptr<ConnectionBase> ConnectionManager::Connect(std::uint32_t kind, const std::string& ip,
                                                           int port) {
    auto connection = CreateConnection(kind);
    if (!connection) {
        return nullptr;
    }
    if (connection->Connected()) {
        throw ConnectionException(kind, "Connection Is Not Closed");
    }
    connection->Connect(kind, ip, port);
    return connection;
}

void ConnectionManager::ReConnect(std::uint32_t kind) {
    if (auto connection = GetConnection(kind)) {
        connection->ReConnect();
    }
}

void ConnectionManager::Disconnect(std::uint32_t kind) {
    if (auto connection = FindConnection(kind)) {
        connection->Close(false, EConnectionError::None);
    }
}

void ConnectionManager::DisconnectAll() {
    for (auto& connection : Snapshot()) {
        connection->Close(false, EConnectionError::None);
    }
}

std::shared_ptr<ConnectionBase> ConnectionManager::ChangeConnectionType(std::uint32_t srcType,
                                                                        std::uint32_t destType) {
    auto connection = GetConnection(srcType);
    if (!connection) {
        return nullptr;
    }
    // The router is stopped while the kind, configuration and serializer change, and restarts once
    // all three match destType. The removal passes false, so the connection is re-keyed without
    // being closed.
    const auto& router = connection->Router();
    router->Shutdown();
    RemoveConnection(srcType, false);
    AddConnection(destType, connection);
    connection->ChangeType(destType, m_factory.GetConfigure(destType));
    router->SetSerializer(GetSerializer(destType));
    router->Start();
    return connection;
}

std::shared_ptr<NetMsgRouter> ConnectionManager::GetRouter(std::uint32_t kind) {
    auto connection = GetConnection(kind);
    return connection ? connection->Router() : nullptr;
}

void ConnectionManager::RemoveConnection(std::uint32_t kind, bool close) {
    std::shared_ptr<ConnectionBase> removed;
    {
        engine::MutexLock lock(m_connectionLock);
        auto it = m_connectionDict.find(kind);
        if (it == m_connectionDict.end()) {
            return;
        }
        // This reference outlives the lock, so neither Close nor a final destruction runs under
        // it.
        removed = it->second;
        m_connectionDict.erase(it);
    }
    if (close) {
        removed->Close(false, EConnectionError::None);
    }
}

void ConnectionManager::AddConnection(std::uint32_t kind, std::shared_ptr<ConnectionBase> connection) {
    if (!connection) {
        return;
    }
    connection->SetStreamPool(m_streams);
    engine::MutexLock lock(m_connectionLock);
    // Replaces whatever the kind held without closing it; a caller that wants the old connection
    // closed calls RemoveConnection with close set first.
    m_connectionDict[kind] = std::move(connection);
}

}  // namespace kestrow::net
