/*
 * Keeps a table from connection kind to the makers and configure flags used to build its
 * connection and serializer, with the entry under kCommonKey as the fallback. It also owns the
 * socket service, built on first use and shared by all callers until StopSockets; m_socketsLock
 * guards that service and its log.
 */
#include "net/connection/NetworkFactory.h"

#include <utility>

#include "net/connection/AsioService.h"

namespace kestrow::net {

void NetworkFactory::RegisterConnectionClass(std::uint32_t kind, ConnectionClass connection,
                                             std::uint32_t configure) {
    // Registering a kind again replaces its maker but leaves its serializer alone. Flags of 3 stay
    // 3 when kKeepConfigure is passed.
    if (auto it = m_binderDic.find(kind); it != m_binderDic.end()) {
        it->second.m_connection = std::move(connection);
        if (configure != kKeepConfigure) {
            it->second.m_configure = configure;
        }
        return;
    }
    ConnectionMsgBinder binder;
    binder.m_connection = std::move(connection);
    binder.m_configure = configure;
    if (configure == kKeepConfigure) {
        auto common = m_binderDic.find(kCommonKey);
        if (common != m_binderDic.end()) {
            // Copied once: later changes to the common flags do not reach this kind.
            binder.m_configure = common->second.m_configure;
        }
    }
    m_binderDic.emplace(kind, std::move(binder));
}

const NetworkFactory::ConnectionMsgBinder* NetworkFactory::Find(std::uint32_t kind) const {
    if (auto it = m_binderDic.find(kind); it != m_binderDic.end()) {
        return &it->second;
    }
    if (auto it = m_binderDic.find(kCommonKey); it != m_binderDic.end()) {
        return &it->second;
    }
    return nullptr;
}

std::uint32_t NetworkFactory::GetConfigure(std::uint32_t kind) const {
    const ConnectionMsgBinder* binder = Find(kind);
    return binder != nullptr ? binder->m_configure : 0;
}

std::optional<NetworkFactory::SerializerClass> NetworkFactory::GetSerializerClassType(
    std::uint32_t kind) const {
    // Unlike Find, this also falls back when the kind has an entry but no serializer in it.
    if (auto it = m_binderDic.find(kind); it != m_binderDic.end() && it->second.m_serializer) {
        return it->second.m_serializer;
    }
    if (auto it = m_binderDic.find(kCommonKey); it != m_binderDic.end()) {
        return it->second.m_serializer;
    }
    return std::nullopt;
}

std::shared_ptr<INetMsgSerializer> NetworkFactory::CreateSerializer(std::uint32_t kind) const {
    auto type = GetSerializerClassType(kind);
    return type ? type->make(*this) : nullptr;
}

std::shared_ptr<ConnectionBase> NetworkFactory::CreateConnection(std::uint32_t kind) const {
    const ConnectionMsgBinder* binder = Find(kind);
    // Find picks a whole entry, so a kind registered without a maker gives null even if the common
    // entry has one.
    if (binder == nullptr || !binder->m_connection.make) {
        return nullptr;
    }
    auto connection = binder->m_connection.make(*this);
    connection->SetConfigure(binder->m_configure);
    return connection;
}

std::shared_ptr<AsioService> NetworkFactory::Sockets() const {
    engine::MutexLock lock(m_socketsLock);
    if (!m_sockets) {
        m_sockets = m_log ? std::make_shared<AsioService>(m_log) : std::make_shared<AsioService>();
    }
    return m_sockets;
}

// Affects only a service built afterwards; one that already exists keeps the log it was made with.
void NetworkFactory::SetLogListeners(std::shared_ptr<engine::LogListeners> log) {
    engine::MutexLock lock(m_socketsLock);
    m_log = std::move(log);
}

void NetworkFactory::StopSockets() {
    std::shared_ptr<AsioService> sockets;
    {
        engine::MutexLock lock(m_socketsLock);
        // Taken out under the lock and stopped outside it, so callers of Sockets() do not wait for
        // the stop; their next call builds a new service.
        sockets = std::move(m_sockets);
    }
    if (sockets) {
        sockets->Stop();
    }
}

}  // namespace kestrow::net
