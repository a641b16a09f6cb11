#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "MsgTypeEnumProto.pb.h"

#include "framework/base/Callback.h"
#include "framework/base/LifetimeToken.h"
#include "framework/base/Manager.h"
#include "framework/events/HandlerList.h"
#include "framework/registry/Context.h"
#include "net/codec/NetworkMessage.h"
#include "net/connection/ConnectionManager.h"
#include "net/http/UrlPolicy.h"
#include "net/manager/EConnection.h"
#include "net/manager/NetworkWaitIndicator.h"
#include "net/manager/PendingReplies.h"
#include "net/registry/MessageObject.h"

namespace kestrow::net {

class NetworkManager;

// The battle's death replay as the dispatch sees it. While it plays, live battle messages are
// held back (all but the ids of NetworkManager::kHandledDuringReplay) and it re-delivers the
// recorded ones through HandleMsg. Every battle message is offered to Record, handled or not;
// a gate that keeps one takes a pool reference of its own.
class IReplayGate {
public:
    virtual ~IReplayGate() = default;
    // Before each battle message; may re-deliver recorded messages.
    virtual void DoUpdate(NetworkManager& network) = 0;
    virtual bool IsPlay() const = 0;
    virtual void Record(const NetworkMessage& msg) = 0;
};

// The battle's server-time frame queue as packet operators see it: `execute` runs with the
// queued message once the battle clock reaches `serverTime`, in the queue of the player. An
// operator makes its callback once and shares it with every frame it queues, so queuing a
// message copies no callback.
class IPendingFrameQueue {
public:
    using Execute = std::function<void(const std::shared_ptr<const google::protobuf::Message>&)>;
    using ExecutePtr = std::shared_ptr<const Execute>;
    virtual ~IPendingFrameQueue() = default;
    virtual void AddPendingFrame(ExecutePtr execute, int proto,
                                 std::shared_ptr<const google::protobuf::Message> msg, int requestID,
                                 float serverTime, int playerID, bool isPendingInReplay) = 0;
};

// The game's network service: declares the connection kinds, connects and disconnects them,
// sends messages, and dispatches every received message on the main thread to the handlers
// registered per (kind, message id). Main thread, except the connection callbacks, which run
// on transport threads.
class NetworkManager : public framework::Manager<NetworkManager>,
                       public std::enable_shared_from_this<NetworkManager> {
public:
    using MsgHandler = framework::Callback<NetMsgRouter&, NetworkMessage&>;
    using DispatchObserver = framework::Callback<EConnection, const NetworkMessage&>;

    // Battle messages still handled while a replay plays.
    static constexpr std::array<int, 7> kHandledDuringReplay = {
        protocol::ids::SCP_PlayerRevive,    protocol::ids::SCP_BattleResult, protocol::ids::SCP_Ping,
        protocol::ids::SCP_PlayerExitReply, protocol::ids::SCP_ReviveNow,    protocol::ids::SCP_ReviveStop,
        protocol::ids::SCP_BattleScorePanel};
    static bool HandledDuringReplay(int id);
    // Battle pushes the client decodes and reads nothing of (a script-backed proxy may still
    // take them): dropped without a word, where another push nobody takes is warned of.
    // A pick's answer is among them: its gun comes by the weapon change, its drop's end by the
    // drop's delete.
    static constexpr std::array<int, 4> kIgnoredBattlePushes = {
        protocol::ids::SCP_TeamKillTimer, protocol::ids::SCP_PlayerKillInfo,
        protocol::ids::SCP_PlayerSavingUpdate, protocol::ids::SCP_PickWeapon};
    static bool IgnoredBattlePush(int id);

    // Uses its registry's connection manager (made there when missing).
    explicit NetworkManager(framework::RegistryBase& registry);
    explicit NetworkManager(std::shared_ptr<ConnectionManager> connectionManager);
    ~NetworkManager() override;

    // Binds the kinds to their transports and serializers.
    void OnInit() override;
    // Keeps its registry's context: deferred connects run as that registry's tasks.
    void OnAdded(framework::RegistryBase& registry) override;
    // Drops every registered handler and stops every reply wait listening; connections stay as
    // they are.
    void OnDestroy() override;

    // --- handlers ---
    // A handler already under the key moves to the end; never listed twice.
    void RegisterHandler(EConnection kind, int id, const MsgHandler& handler);
    void UnRegisterHandler(EConnection kind, int id, const MsgHandler& handler);
    void RegisterMsgHandler(EConnection kind, int id, const MsgHandler& handler) {
        RegisterHandler(kind, id, handler);
    }
    void UnRegisterMsgHandler(EConnection kind, int id, const MsgHandler& handler) {
        UnRegisterHandler(kind, id, handler);
    }
    void RegisterConnectionMsgHandler(EConnection kind, const MsgHandler& handler);
    void UnRegisterConnectionMsgHandler(EConnection kind, const MsgHandler& handler);
    void AddDispatchObserver(const DispatchObserver& observer) { m_onMessageDispatched.MoveToEnd(observer); }
    void RemoveDispatchObserver(const DispatchObserver& observer) { m_onMessageDispatched.Remove(observer); }

    // The death replay, held weakly: it is the battle's to create and destroy. None by default.
    void SetReplayGate(std::weak_ptr<IReplayGate> gate) { m_replayGate = std::move(gate); }
    // The battle's frame queue, held weakly likewise; queued packets are dropped without one.
    void SetFrameQueue(std::weak_ptr<IPendingFrameQueue> queue) { m_frameQueue = std::move(queue); }
    std::shared_ptr<IPendingFrameQueue> FrameQueue() const { return m_frameQueue.lock(); }

    // --- connections ---
    void Connect(EConnection kind, const std::string& ip, int port);
    // Re-binds the kind to transport T at the next task-manager update (keeping its router
    // and configuration word), then connects. Nothing happens if this manager is gone by then.
    template <class T>
    void Connect(EConnection kind, const std::string& ip, int port) {
        ConnectLater(kind, ip, port, [kind](NetworkManager& self) {
            self.m_connectionManager->RegisterConnection<T>(Kind(kind), NetworkFactory::kKeepConfigure);
        });
    }
    void ReConnect(EConnection kind);
    void Disconnect(EConnection kind);
    void DisconnectAll();
    std::shared_ptr<ConnectionBase> ChangeType(EConnection srcType, EConnection destType);
    std::shared_ptr<ConnectionBase> GetConnection(EConnection kind);
    bool IsConnected(EConnection kind);
    // The connection of that kind made so far; none (and none made) before.
    std::shared_ptr<ConnectionBase> FindConnection(EConnection kind) const;
    bool HasConfig(EConnection kind, std::uint32_t flag);

    // The request id the message went out under, or -1 when nothing was sent.
    int SendMsg(EConnection kind, int id, const MessageObject& msg, bool isRaw = false);

    // The reply waits listening on each kind; a handled message is offered to those under its
    // request id after the handlers of its id.
    PendingReplies& ReplyWaits() { return m_replyWaits; }

    // --- dispatch ---
    void Dispatch(NetMsgRouter& router, NetInMessage& inMsg);
    void HandleMsg(EConnection kind, NetMsgRouter& router, NetworkMessage& msg);
    void HandleMsg(EConnection kind, NetworkMessage& msg);

    // Reports of a router and of a transport (logged).
    void OnError(NetMsgRouter& router, int error, const std::string& text);
    void OnException(const std::exception& exception);

    // The status callbacks copied onto a connection at each Connect (the exception callback
    // is always this manager's).
    const ConnectionHandlers& ConnectionCallbacks() const { return m_callbacks; }
    void SetConnectionCallbacks(ConnectionHandlers callbacks) { m_callbacks = std::move(callbacks); }

    ConnectionManager& Connections() { return *m_connectionManager; }

    // Which server-supplied URLs the HTTP connections accept, copied onto them at each Connect.
    void SetUrlPolicy(UrlPolicy policy) { m_urlPolicy = std::move(policy); }
    const UrlPolicy& GetUrlPolicy() const { return m_urlPolicy; }

    // The wait indicator and telemetry sink of reply waits (NetworkWaitIndicator serves them).
    // Main thread.
    const std::shared_ptr<INetworkWaitIndicator>& WaitIndicator() const { return m_waitIndicator; }
    void SetWaitIndicator(std::shared_ptr<INetworkWaitIndicator> indicator) {
        m_waitIndicator = std::move(indicator);
    }
    const std::function<void(const ResponseTelemetry&)>& TelemetrySink() const { return m_telemetrySink; }
    void SetTelemetrySink(std::function<void(const ResponseTelemetry&)> sink) {
        m_telemetrySink = std::move(sink);
    }

private:
    using HandlerList = framework::HandlerList<NetMsgRouter&, NetworkMessage&>;
    using HandlerMap = std::unordered_map<int, std::unique_ptr<HandlerList>>;

    static bool ValidKind(EConnection kind) {
        return static_cast<int>(kind) >= 0 && kind < EConnection::Count;
    }
    void ConnectLater(EConnection kind, std::string ip, int port,
                      std::function<void(NetworkManager&)> rebind);
    void Attach(ConnectionBase& connection);

    std::array<HandlerMap, static_cast<std::size_t>(EConnection::Count)> m_handlerMap;
    std::array<HandlerList, static_cast<std::size_t>(EConnection::Count)> m_connectionHandlerMap;
    PendingReplies m_replyWaits;
    framework::HandlerList<EConnection, const NetworkMessage&> m_onMessageDispatched;
    ConnectionHandlers m_callbacks;
    UrlPolicy m_urlPolicy;
    std::shared_ptr<INetworkWaitIndicator> m_waitIndicator;
    std::function<void(const ResponseTelemetry&)> m_telemetrySink;
    std::shared_ptr<ConnectionManager> m_connectionManager;
    std::weak_ptr<IReplayGate> m_replayGate;
    std::weak_ptr<IPendingFrameQueue> m_frameQueue;
    // The battle message ids that came with no handler, each reported once.
    std::unordered_set<int> m_unhandledBattleIds;
    framework::Context m_context;
    // Expires with this manager: a deferred connect that outlives it does nothing.
    framework::LifetimeToken m_lifetime;
};

}  // namespace kestrow::net
