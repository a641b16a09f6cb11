/*
 * Keeps a timed record of the gateway and the battle link and works on it from two sides. The
 * callbacks that OnInit installs on the network manager stamp times and counts into the record,
 * possibly on a transport thread, and queue status changes for the main thread. Update reads the
 * same record on the main thread and decides on time-outs, heartbeats and traffic windows. OnInit
 * must run first, since records and clock come from it; OnDestroy turns the record lookup off
 * again.
 */
#include "net/health/ConnectionProxy.h"

#include <algorithm>
#include <cmath>

#include "CSP_Heartbeat.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "engine/Clock.h"
#include "engine/ThreadSafety.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Routine.h"
#include "framework/tasks/TaskManager.h"
#include "framework/util/DateTime.h"
#include "net/manager/NetworkManager.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::net {

namespace {

// The weak handle is taken by value, so the coroutine frame keeps its own copy until the next
// step. Without the yield, a status callback on a transport thread would raise its event there.
framework::Routine RunOnMainThread(std::weak_ptr<framework::ProxyBase> proxy,
                                   void (ConnectionProxy::*deliver)()) {
    co_yield nullptr;  // the first step runs on the calling thread
    if (auto alive = proxy.lock()) {
        (static_cast<ConnectionProxy&>(*alive).*deliver)();
    }
}
}  // namespace

ConnectionProxy::ConnectionProxy(NetworkManager* network, std::weak_ptr<framework::TaskManager> tasks)
    : m_network(network != nullptr ? network->weak_from_this() : std::weak_ptr<NetworkManager>()),
      m_tasks(std::move(tasks)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(ConnectionProxy, network, tasks);
}

ConnectionProxy::~ConnectionProxy() = default;

// Null means not watched: before OnInit, after OnDestroy, for a kind past the array, or for a slot
// OnInit left empty. The acquire pairs with the release store in OnInit, so a thread that sees the
// flag also sees the records and the clock.
ConnectionProxy::ConnectionTime* ConnectionProxy::Find(std::uint32_t kind) const {
    if (!m_watching.load(std::memory_order_acquire) || kind >= m_timeDic.size()) {
        return nullptr;
    }
    return m_timeDic[kind].get();
}

const ConnectionProxy::ConnectionTime* ConnectionProxy::Record(EConnection connection) const {
    KESTROW_PATCHABLE(ConnectionProxy, Record, connection);
    return Find(Kind(connection));
}

// Clock seconds to 100 ns ticks, rounded to the nearest: 1.5 s gives 15,000,000. It needs m_clock,
// so callers first go through Find or the check in Update.
std::int64_t ConnectionProxy::NowTicks() const {
    return static_cast<std::int64_t>(std::llround(m_clock->Now() * static_cast<double>(kTicksPerSecond)));
}

namespace {
const char kDispatchObserverTag = 0;

// The identity is made of the proxy's address and the tag's address, not of the lambda, so the
// observer OnDestroy builds afresh has the same identity as the one OnInit added.
NetworkManager::DispatchObserver DispatchObserverOf(ConnectionProxy& proxy) {
    std::weak_ptr<framework::ProxyBase> weak = proxy.weak_from_this();
    return NetworkManager::DispatchObserver::WithIdentity(
        &proxy, reinterpret_cast<std::uintptr_t>(&kDispatchObserverTag),
        [weak](EConnection kind, const NetworkMessage& msg) {
            if (auto alive = weak.lock()) {
                static_cast<ConnectionProxy&>(*alive).OnMessageDispatched(kind, msg);
            }
        });
}
}  // namespace

void ConnectionProxy::OnInit() {
    KESTROW_PATCHABLE(ConnectionProxy, OnInit);
    // What it was not handed comes from its registry; its event sender is that registry's bus.
    if (m_network.expired()) {
        m_network = context().managerHandle<NetworkManager>();
    }
    {
        engine::MutexLock lock(m_tasksLock);
        if (m_tasks.expired()) {
            m_tasks = context().managerHandle<framework::TaskManager>();
        }
    }
    m_clock = engine::CurrentClock();

    auto make = [this](EConnection kind, std::int64_t receive, std::int64_t send, std::int64_t statistics) {
        auto record = std::make_unique<ConnectionTime>();
        record->type = kind;
        record->receiveTimeout = receive;
        record->sendTimeout = send;
        record->statisticsTimeout = statistics;
        m_timeDic[Kind(kind)] = std::move(record);
    };
    // Seconds, in the order receive, send, statistics. The gateway may be silent for 30 s and the
    // battle link for 8 s before Update raises the time-out; both count as quiet after 2 s.
    make(EConnection::Gateway, 30, 2, 10);
    make(EConnection::Gameplay, 8, 2, 2);
    m_watching.store(true, std::memory_order_release);

    const auto network = WatchedNetwork();
    if (network == nullptr) {
        return;
    }
    // Callbacks hold the proxy weakly: they stay installed after it is gone.
    std::weak_ptr<ProxyBase> weak = weak_from_this();
    auto with = [weak](auto fn) {
        return [weak, fn](auto... args) {
            if (auto alive = weak.lock()) {
                (static_cast<ConnectionProxy&>(*alive).*fn)(args...);
            }
        };
    };
    // Starts from the handlers already installed, so a slot the proxy does not set goes back as it
    // was.
    ConnectionHandlers handlers = network->ConnectionCallbacks();
    handlers.onConnected = with(&ConnectionProxy::OnConnected);
    handlers.onConnectionClosed = with(&ConnectionProxy::OnClosed);
    handlers.onConnectionLost = with(&ConnectionProxy::OnConnectionLost);
    handlers.onSent = with(&ConnectionProxy::OnSendSuccess);
    handlers.onReceived = with(&ConnectionProxy::OnReceiveSuccess);
    handlers.onStartConnect = with(&ConnectionProxy::OnStartConnect);
    network->SetConnectionCallbacks(std::move(handlers));
    network->AddDispatchObserver(DispatchObserverOf(*this));
}

void ConnectionProxy::OnDestroy() {
    KESTROW_PATCHABLE(ConnectionProxy, OnDestroy);
    if (const auto network = WatchedNetwork()) {
        network->RemoveDispatchObserver(DispatchObserverOf(*this));
    }
    {
        // SendNetworkStatus holds this lock while it queues, so a status is either scheduled
        // before the reset or dropped after it.
        engine::MutexLock lock(m_tasksLock);
        m_tasks.reset();
    }
    // The records stay allocated until the proxy is freed: a transport thread may be inside
    // a callback right now.
    m_watching.store(false, std::memory_order_release);
}

// The queue keeps the bare name pointer until a later step, so the name needs static storage, as
// the NetworkEvents constants have. With the task manager gone, the status is dropped.
void ConnectionProxy::SendNetworkStatus(const char* name, Network payload) {
    engine::MutexLock lock(m_tasksLock);
    if (const auto tasks = m_tasks.lock()) {
        // The scheduler steps its newest task first; the queue keeps the callbacks' order.
        m_statusQueue.Enqueue({name, payload});
        tasks->AddTask(
            framework::MakeRoutine(RunOnMainThread(weak_from_this(), &ConnectionProxy::DeliverStatus)));
    }
}

// Each status schedules its own routine, but the first to run drains the whole queue, so a later
// one may find it empty.
void ConnectionProxy::DeliverStatus() {
    while (auto status = m_statusQueue.Dequeue()) {
        if (auto* sender = eventSender()) {
            sender->Send(status->first, framework::Body(status->second));
        }
    }
}

// Restarts the silence measure, so paused time does not count: after a 40 s pause the gateway
// begins again at zero instead of passing its 30 s limit at once. OnConnected clears stopped, so a
// pause ends with a new link.
void ConnectionProxy::EnablePing(EConnection connection, bool enable) {
    KESTROW_PATCHABLE(ConnectionProxy, EnablePing, connection, enable);
    if (auto* record = Find(Kind(connection))) {
        record->lastReceiveTime = NowTicks();
        record->stopped = !enable;
    }
}

std::string ConnectionProxy::GetStatisticsDesc(EConnection connection) const {
    KESTROW_PATCHABLE(ConnectionProxy, GetStatisticsDesc, connection);
    const auto* record = Find(Kind(connection));
    if (record == nullptr || !record->connected) {
        return {};
    }
    // Counts of the last window Update closed, not a running sum. OnConnected leaves them alone,
    // so just after a reconnect they are still the earlier link's.
    return "s:" + std::to_string(record->totalSendCount.load()) +
           ",r:" + std::to_string(record->totalReceiveCount.load());
}

void ConnectionProxy::OnStartConnect(std::uint32_t kind) {
    const auto network = WatchedNetwork();
    if (kind != Kind(EConnection::Gameplay) || network == nullptr) {
        return;
    }
    try {
        if (auto connection = network->Connections().FindConnection(kind)) {
            connection->SetAttribute("PingInterval", 2.0f)
                .SetAttribute("ConnectionTimeout", 5.0f)
                .SetAttribute("ResendHandshakeInterval", 3.0f)
                .SetAttribute("MaximumHandshakeAttempts", 2);
        }
    } catch (...) {
        // Tuning is best effort.
    }
}

void ConnectionProxy::OnConnected(std::uint32_t kind) {
    if (auto* record = Find(kind)) {
        const auto now = NowTicks();
        // Stored before connected: Update may run at the same time and skips the record until that
        // flag is set. In the other order it could measure silence from the previous link and
        // raise a time-out at once.
        record->lastReceiveTime = now;
        record->stopped = false;
        record->connected = true;
        const auto network = kind == Kind(EConnection::Gameplay) ? WatchedNetwork() : nullptr;
        if (network != nullptr) {
            auto connection = network->Connections().FindConnection(kind);
            if (connection && connection->UsesLongReceiveTimeout()) {
                record->receiveTimeout = RECEIVE_MAX_TIMEOUT;  // for the rest of the run
            }
        }
        record->sendCount = 0;
        record->receiveCount = 0;
        record->lastStatisticsTime = now;
    }
    SendNetworkStatus(NetworkEvents::CONNECTION_CONNECTED, Network{static_cast<EConnection>(kind)});
}

void ConnectionProxy::OnClosed(std::uint32_t kind) {
    if (auto* record = Find(kind)) {
        record->connected = false;
    }
    SendNetworkStatus(NetworkEvents::CONNECTION_CLOSED, Network{static_cast<EConnection>(kind)});
}

void ConnectionProxy::OnConnectionLost(std::uint32_t kind, EConnectionError error) {
    if (auto* record = Find(kind)) {
        record->connected = false;
    }
    SendNetworkStatus(NetworkEvents::CONNECTION_LOST, Network{static_cast<EConnection>(kind), error});
}

void ConnectionProxy::OnReceiveSuccess(std::uint32_t kind) {
    if (auto* record = Find(kind)) {
        record->lastReceiveTime = NowTicks();
        record->receiveCount.fetch_add(1);
        record->heartbeatCountdown = static_cast<float>(record->sendTimeout.load());
    }
}

void ConnectionProxy::OnSendSuccess(std::uint32_t kind) {
    if (auto* record = Find(kind)) {
        record->lastSendTime = NowTicks();
        record->sendCount.fetch_add(1);
    }
}

void ConnectionProxy::OnMessageDispatched(EConnection kind, const NetworkMessage& msg) {
    KESTROW_PATCHABLE(ConnectionProxy, OnMessageDispatched, kind, msg);
}

// The countdown and the send time are set even when no network manager is left; otherwise the
// condition in Update would stay true and a heartbeat would be tried on each frame.
void ConnectionProxy::SendHeartbeat(ConnectionTime& record, std::int64_t now) {
    message::CSP_Heartbeat heartbeat;
    // The client time of a heartbeat is the wall clock's tick count (100 ns), sent as a float.
    heartbeat.set_clienttime(static_cast<float>(framework::DateTime::Now().Ticks()));
    record.heartbeatCountdown = static_cast<float>(record.sendTimeout.load());
    if (const auto network = WatchedNetwork()) {
        network->SendMsg(record.type, protocol::ids::CSP_Heartbeat, heartbeat);
    }
    record.lastSendTime = now;
}

void ConnectionProxy::Update() {
    KESTROW_ASSERT_MAIN_THREAD();
    KESTROW_PATCHABLE(ConnectionProxy, Update);
    if (!m_clock) {
        return;
    }
    const double nowSeconds = m_clock->Now();
    // m_lastUpdate starts at -1, so the first call counts as a frame of zero length.
    const float frame = m_lastUpdate < 0 ? 0.0f : static_cast<float>(nowSeconds - m_lastUpdate);
    m_lastUpdate = nowSeconds;
    // A frame longer than the heartbeat's interval stalled the client, not the server: no
    // heartbeat could ask for an answer, and what came meanwhile may still wait undispatched.
    // That frame is no silence; the next heartbeat goes out now and has its full time-out.
    const auto stalled =
        static_cast<std::int64_t>(std::llround(frame * static_cast<double>(kTicksPerSecond)));
    for (EConnection kind : m_order) {
        ConnectionTime* record = Find(Kind(kind));
        if (record != nullptr && record->sendTimeout >= 1 &&
            stalled >= record->sendTimeout * kTicksPerSecond) {
            // With the 2 s send time-out, a 3 s frame on a link last heard 1 s before it shows 4 s
            // of silence, which this cuts to 1 s. The min keeps the time out of the future when a
            // message was stamped during the frame.
            record->lastReceiveTime = std::min(NowTicks(), record->lastReceiveTime + stalled);
        }
    }
    for (EConnection kind : m_order) {
        ConnectionTime* record = Find(Kind(kind));
        if (record == nullptr || !record->connected || record->stopped) {
            continue;
        }
        const std::int64_t now = NowTicks();
        const std::int64_t sendTimeout = record->sendTimeout;
        const std::int64_t silence = now - record->lastReceiveTime;
        // The countdown serves a link that sends often but hears nothing, whose send time alone
        // would not fall due. It starts to run after 2 s of silence and drops below zero about 2 s
        // later, so a heartbeat goes out some 4 s after the last receipt.
        if (silence >= sendTimeout * kTicksPerSecond) {
            record->heartbeatCountdown = record->heartbeatCountdown - frame;
        }
        if (silence >= record->receiveTimeout * kTicksPerSecond) {
            if (auto* sender = eventSender()) {
                sender->Send(NetworkEvents::HEARTBEAT_TIMEOUT, framework::Body(Network{kind}));
            }
            // Spaces the event out: if the gateway stays silent, it is raised again after another
            // 30 s, not on the next frame. The record stays connected.
            record->lastReceiveTime = now;
            return;  // the other records wait for the next frame
        }
        // lastSendTime starts at kNever, half the lowest int64, so the subtraction does not
        // overflow and the first heartbeat is due at once. A send time-out below 1 turns
        // heartbeats off.
        if (sendTimeout >= 1 &&
            (now - record->lastSendTime >= sendTimeout * kTicksPerSecond || record->heartbeatCountdown < 0)) {
            SendHeartbeat(*record, now);
        }
        // Closes the window, 10 s on the gateway and 2 s on the battle link: its counts become the
        // totals and counting starts again from zero.
        if (now - record->lastStatisticsTime >= record->statisticsTimeout * kTicksPerSecond) {
            record->lastStatisticsTime = now;
            record->totalSendCount = record->sendCount.load();
            record->totalReceiveCount = record->receiveCount.load();
            record->sendCount = 0;
            record->receiveCount = 0;
        }
    }
}

}  // namespace kestrow::net
