#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/ThreadSafety.h"
#include "framework/collections/MpscLinkedQueue.h"
#include "framework/registry/ProxyBase.h"
#include "net/codec/NetworkMessage.h"
#include "net/health/NetworkStatus.h"
#include "net/manager/EConnection.h"
#include "scripting/PatchSlot.h"

namespace kestrow::framework {
class TaskManager;
}

namespace kestrow::net {

class NetworkManager;

// Watches the gateway and battle connections: turns connected, closed and lost into
// main-thread events, sends a heartbeat when a connection has been quiet, raises the time-out
// event when nothing was received for too long, and keeps traffic counts per window.
//
// Times come from the engine's clock (engine::CurrentClock), captured at OnInit; the
// heartbeat's clientTime still carries the wall clock's tick count, which the server may read.
class ConnectionProxy : public framework::ProxyBase {
public:
    static constexpr std::int64_t RECEIVE_MAX_TIMEOUT = 60;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::min() / 2;

    // One watched connection. Written by transport threads and the main thread; every field is
    // stored whole.
    struct ConnectionTime {
        std::atomic<std::int64_t> lastSendTime{kNever};  // ticks
        std::atomic<std::int64_t> lastReceiveTime{0};
        std::atomic<std::int64_t> sendTimeout{0};  // seconds
        std::atomic<std::int64_t> receiveTimeout{0};
        std::atomic<bool> connected{false};
        std::atomic<std::int64_t> statisticsTimeout{0};
        std::atomic<std::int64_t> lastStatisticsTime{0};
        std::atomic<std::int32_t> receiveCount{0};
        std::atomic<std::int32_t> sendCount{0};
        std::atomic<std::int32_t> totalSendCount{0};
        std::atomic<std::int32_t> totalReceiveCount{0};
        std::atomic<float> heartbeatCountdown{0};
        std::atomic<bool> stopped{false};
        EConnection type = EConnection::Account;
    };

    // The network manager and task manager of the registry unless others are given.
    explicit ConnectionProxy(NetworkManager* network = nullptr,
                             std::weak_ptr<framework::TaskManager> tasks = {});
    ~ConnectionProxy() override;

    void OnInit() override;
    void OnDestroy() override;
    void Update() override;
    // Base-call companions for patches that replace OnInit / OnDestroy / Update.
    KESTROW_BASE_CALL(framework::ProxyBase, OnInit)
    KESTROW_BASE_CALL(framework::ProxyBase, OnDestroy)
    KESTROW_BASE_CALL(framework::ProxyBase, Update)

    void EnablePing(EConnection connection, bool enable);
    // "s:{sends},r:{receives}" of the last finished window; empty when not watched or not
    // connected.
    std::string GetStatisticsDesc(EConnection connection) const;
    const ConnectionTime* Record(EConnection connection) const;

    // The connection callbacks (transport threads, or the main thread). unpatchable: a script
    // runs on the main thread only.
    void OnStartConnect(std::uint32_t kind);
    void OnConnected(std::uint32_t kind);
    void OnClosed(std::uint32_t kind);
    void OnConnectionLost(std::uint32_t kind, EConnectionError error);
    void OnReceiveSuccess(std::uint32_t kind);
    void OnSendSuccess(std::uint32_t kind);
    // Told about every dispatched message before its handlers run (watches nothing yet).
    void OnMessageDispatched(EConnection kind, const NetworkMessage& msg);

private:
    ConnectionTime* Find(std::uint32_t kind) const;
    std::int64_t NowTicks() const;
    void SendNetworkStatus(const char* name, Network payload);
    void DeliverStatus();
    void SendHeartbeat(ConnectionTime& record, std::int64_t now);

    // A handle: the proxy may outlive the network manager it watches.
    std::weak_ptr<NetworkManager> m_network;
    std::shared_ptr<NetworkManager> WatchedNetwork() const { return m_network.lock(); }
    // A handle as well: the registry may drop its task manager first. Cleared at OnDestroy while
    // callbacks may run.
    engine::Mutex m_tasksLock;
    std::weak_ptr<framework::TaskManager> m_tasks KESTROW_GUARDED_BY(m_tasksLock);
    std::shared_ptr<engine::IClock> m_clock;
    std::array<std::unique_ptr<ConnectionTime>, 5> m_timeDic;
    std::atomic<bool> m_watching{false};
    // Status changes in the order the callbacks came; drained on the main thread.
    framework::MpscLinkedQueue<std::pair<const char*, Network>> m_statusQueue;
    std::array<EConnection, 2> m_order{EConnection::Gateway, EConnection::Gameplay};
    double m_lastUpdate = -1;
};

}  // namespace kestrow::net
