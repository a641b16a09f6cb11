#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/ThreadSafety.h"
#include "net/codec/INetMsgSerializer.h"
#include "net/codec/SenderRoleId.h"
#include "net/connection/ConnectionBase.h"

namespace kestrow::net {

class AsioService;

// Binds a connection kind to a connection class, a serializer class and a configuration word.
// The entry under kCommonKey is the fallback of every kind without one of its own. Owns the
// socket threads its socket connections run on (made with the first one) and the sender role id
// its serializers write.
class NetworkFactory {
public:
    static constexpr std::uint32_t kCommonKey = 0x40000000;
    // As a configuration word: keep the one already bound (or copy the common one).
    static constexpr std::uint32_t kKeepConfigure = 0xFFFFFFFF;

    struct ConnectionClass {
        std::type_index type = typeid(void);
        std::function<std::shared_ptr<ConnectionBase>(const NetworkFactory&)> make;
    };

    NetworkFactory() = default;
    NetworkFactory(const NetworkFactory&) = delete;
    NetworkFactory& operator=(const NetworkFactory&) = delete;
    ~NetworkFactory() { StopSockets(); }
    struct SerializerClass {
        std::type_index type = typeid(void);
        std::function<std::shared_ptr<INetMsgSerializer>(const NetworkFactory&)> make;
    };
    struct ConnectionMsgBinder {
        std::optional<SerializerClass> m_serializer;
        ConnectionClass m_connection;
        std::uint32_t m_configure = 0;
    };

    // A class made with the socket threads takes them (a std::shared_ptr<AsioService>).
    template <class T>
    void RegisterConnection(std::uint32_t kind, std::uint32_t configure) {
        RegisterConnectionClass(
            kind,
            ConnectionClass{typeid(T),
                            [](const NetworkFactory& factory) {
                                if constexpr (std::is_constructible_v<T, std::shared_ptr<AsioService>>) {
                                    return std::make_shared<T>(factory.Sockets());
                                } else {
                                    (void)factory;
                                    return std::make_shared<T>();
                                }
                            }},
            configure);
    }
    template <class T>
    void RegisterCommonConnection(std::uint32_t configure) {
        RegisterConnection<T>(kCommonKey, configure);
    }
    // Throws "Register Connection First" for a kind without a binder. A class made with the
    // sender role id takes it (a std::shared_ptr<const SenderRoleId>).
    template <class T>
    void RegisterMsgSerializer(std::uint32_t kind) {
        auto it = m_binderDic.find(kind);
        if (it == m_binderDic.end()) {
            throw std::runtime_error("Register Connection First");
        }
        it->second.m_serializer = SerializerClass{
            typeid(T), [](const NetworkFactory& factory) -> std::shared_ptr<INetMsgSerializer> {
                if constexpr (std::is_constructible_v<T, std::shared_ptr<const SenderRoleId>>) {
                    return std::make_shared<T>(std::shared_ptr<const SenderRoleId>(factory.m_roleId));
                } else {
                    (void)factory;
                    return std::make_shared<T>();
                }
            }};
    }
    template <class T>
    void RegisterCommonMsgSerializer() {
        RegisterMsgSerializer<T>(kCommonKey);
    }

    std::uint32_t GetConfigure(std::uint32_t kind) const;
    std::optional<SerializerClass> GetSerializerClassType(std::uint32_t kind) const;
    std::shared_ptr<INetMsgSerializer> CreateSerializer(std::uint32_t kind) const;
    // A new connection of the kind's class with its configuration word; none without a binder.
    std::shared_ptr<ConnectionBase> CreateConnection(std::uint32_t kind) const;

    void RegisterConnectionClass(std::uint32_t kind, ConnectionClass connection, std::uint32_t configure);

    // The sender role id of the serializers it makes. Any thread.
    SenderRoleId& RoleId() const { return *m_roleId; }

    // The socket threads, made on first use (again after StopSockets), logging to the listeners
    // set here (to those of the thread that makes them while none are set).
    std::shared_ptr<AsioService> Sockets() const;
    void SetLogListeners(std::shared_ptr<engine::LogListeners> log);
    // Stops the socket threads and lets them go (holders keep the stopped context).
    void StopSockets();

private:
    const ConnectionMsgBinder* Find(std::uint32_t kind) const;

    std::unordered_map<std::uint32_t, ConnectionMsgBinder> m_binderDic;
    // Shared with the serializers, which socket threads may still run after the factory is gone.
    const std::shared_ptr<SenderRoleId> m_roleId = std::make_shared<SenderRoleId>();
    mutable engine::Mutex m_socketsLock;
    mutable std::shared_ptr<AsioService> m_sockets KESTROW_GUARDED_BY(m_socketsLock);
    std::shared_ptr<engine::LogListeners> m_log KESTROW_GUARDED_BY(m_socketsLock);
};

}  // namespace kestrow::net
