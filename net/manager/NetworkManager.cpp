/*
 * Carries network traffic between the game and its connections. Connecting first hooks a
 * connection's callbacks and its router to this manager, then opens it; from then on each decoded
 * message enters at Dispatch, passes the replay gate and the observers, and reaches the handlers
 * of its kind and id, then the reply waits. A pooled push holds one pool reference for the length
 * of its dispatch. Handlers, gate and waits are main-thread state without locks, while exception
 * reports may arrive on transport threads.
 */
#include "net/manager/NetworkManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/ThreadSafety.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Routine.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/connection/ConnectionException.h"
#include "net/connection/TCPAsyncConnection.h"
#include "net/http/HTTPConnection.h"
#include "net/http/WebSerializers.h"
#include "net/pool/MessagePools.h"
#include "net/stream/NetMsgStreamPool.h"

namespace kestrow::net {

namespace {
constexpr std::uint32_t kSocketConfigure = Config::HAS_HEAD | Config::MULTIPLE_SENDS;  // 0x40002

// Takes the action by value, so the coroutine frame owns it across the yield; a reference could
// dangle by the time the routine resumes.
framework::Routine RunNextUpdate(std::function<void()> action) {
    co_yield nullptr;
    action();
}
}  // namespace

NetworkManager::NetworkManager(framework::RegistryBase& registry)
    : NetworkManager(ConnectionManager::CreateIn(registry)) {}

NetworkManager::NetworkManager(std::shared_ptr<ConnectionManager> connectionManager)
    : m_connectionManager(std::move(connectionManager)) {
    // Set before any connection is made through this manager, so their streams come from this
    // pool.
    m_connectionManager->StreamPool()->SetPool(std::make_shared<NetMsgStreamPool>());
}

// In a destructor the virtual call resolves to this class's own OnDestroy. It may already have run
// through the registry, so it has to tolerate a second run.
NetworkManager::~NetworkManager() {
    OnDestroy();
}

// Account and Gateway have no line of their own and rest on the common transport and serializer;
// Gameplay names only its transport and rests on the common serializer.
void NetworkManager::OnInit() {
    // The announcement endpoint copies the common word; the order endpoint's envelopes carry no
    // frame head.
    m_connectionManager->RegisterCommonConnection<HallTCPConnection>(kSocketConfigure)
        .RegisterConnection<TCPAsyncConnection>(Kind(EConnection::Gameplay), kSocketConfigure)
        .RegisterCommonMsgSerializer<ProtobufMsgSerializer>()
        .RegisterConnection<HTTPConnection>(Kind(EConnection::HTTP), NetworkFactory::kKeepConfigure)
        .RegisterMsgSerializer<WebFormSerializer>(Kind(EConnection::HTTP))
        .RegisterConnection<HTTPConnection>(Kind(EConnection::IAP), Config::MULTIPLE_SENDS)
        .RegisterMsgSerializer<WebProtobufSerializer>(Kind(EConnection::IAP));
}

void NetworkManager::OnAdded(framework::RegistryBase& registry) {
    // A registry that is not a GameFacade leaves the context unset, and ConnectLater then runs its
    // work at once instead of as a task.
    if (auto* facade = dynamic_cast<framework::GameFacade*>(&registry)) {
        m_context = facade->context();
    }
}

void NetworkManager::OnDestroy() {
    for (auto& map : m_handlerMap) {
        map.clear();
    }
    m_replyWaits.Clear();
}

void NetworkManager::RegisterHandler(EConnection kind, int id, const MsgHandler& handler) {
    KESTROW_ASSERT_MAIN_THREAD();
    if (!ValidKind(kind) || !handler) {
        return;
    }
    // The list is made with the first handler of an id and stays in the map after its last one
    // goes, so finding an entry does not mean somebody listens.
    auto& slot = m_handlerMap[static_cast<std::size_t>(kind)][id];
    if (!slot) {
        slot = std::make_unique<HandlerList>();
    }
    slot->MoveToEnd(handler);
}

void NetworkManager::UnRegisterHandler(EConnection kind, int id, const MsgHandler& handler) {
    KESTROW_ASSERT_MAIN_THREAD();
    if (!ValidKind(kind)) {
        return;
    }
    auto& map = m_handlerMap[static_cast<std::size_t>(kind)];
    if (auto it = map.find(id); it != map.end()) {
        // Empties the list but keeps the entry: a handler that unregisters itself while it runs
        // does not destroy the list being invoked.
        it->second->Remove(handler);
    }
}

void NetworkManager::RegisterConnectionMsgHandler(EConnection kind, const MsgHandler& handler) {
    if (ValidKind(kind) && handler) {
        // A single handler here takes the whole kind over: Dispatch then skips the per-id
        // handlers.
        m_connectionHandlerMap[static_cast<std::size_t>(kind)].MoveToEnd(handler);
    }
}

void NetworkManager::UnRegisterConnectionMsgHandler(EConnection kind, const MsgHandler& handler) {
    if (ValidKind(kind)) {
        m_connectionHandlerMap[static_cast<std::size_t>(kind)].Remove(handler);
    }
}

// Must run before the connection opens, so that no message or failure arrives without a receiver.
// Callbacks and URL policy are copied, so a later change to either reaches the connection at its
// next Connect.
void NetworkManager::Attach(ConnectionBase& connection) {
    std::weak_ptr<NetworkManager> weak = weak_from_this();
    // False when no shared_ptr owns the manager, for instance one on the stack. The callbacks then
    // use the raw pointer, and the manager has to outlive them.
    const bool shared = !weak.expired();
    NetworkManager* self = this;
    // Holds the manager alive through a call from a transport thread when it is shared.
    auto with = [weak, shared, self](auto&& fn) {
        if (!shared) {
            // With shared ownership the lock below fails once the manager is gone, and the report
            // or message is dropped.
            fn(*self);
        } else if (auto alive = weak.lock()) {
            fn(*alive);
        }
    };
    ConnectionHandlers handlers = m_callbacks;
    handlers.onException = [with](const std::exception& e) {
        with([&](NetworkManager& m) { m.OnException(e); });
    };
    connection.SetHandlers(std::move(handlers));
    if (auto* http = dynamic_cast<HTTPConnection*>(&connection)) {
        http->SetUrlPolicy(m_urlPolicy);
    }
    const auto& router = connection.Router();
    router->SetDispatchHandler(
        [with](NetMsgRouter& r, NetInMessage& in) { with([&](NetworkManager& m) { m.Dispatch(r, in); }); });
    router->SetErrorHandler([with](NetMsgRouter& r, int error, const std::string& text) {
        with([&](NetworkManager& m) { m.OnError(r, error, text); });
    });
}

void NetworkManager::Connect(EConnection kind, const std::string& ip, int port) {
    KESTROW_ASSERT_MAIN_THREAD();
    // Created, attached, then connected: the transport can report as soon as it starts connecting.
    auto connection = m_connectionManager->CreateConnection(Kind(kind));
    if (!connection) {
        return;
    }
    Attach(*connection);
    try {
        m_connectionManager->Connect(Kind(kind), ip, port);
    } catch (const ConnectionException&) {
        // Still connected: nothing to do.
    }
}

void NetworkManager::ConnectLater(EConnection kind, std::string ip, int port,
                                  std::function<void(NetworkManager&)> rebind) {
    // The raw self pointer is used only after the lifetime token says the manager still exists.
    // The rebind comes before Connect, because Connect creates the connection from whatever type
    // is registered at that moment.
    auto run = [alive = m_lifetime.Watch(), self = this, kind, ip = std::move(ip), port,
                rebind = std::move(rebind)] {
        if (!alive) {
            return;
        }
        rebind(*self);
        self->Connect(kind, ip, port);
    };
    if (auto* facade = m_context.registryOrNull()) {
        // Waiting for a task update keeps the transport from being replaced within the caller's
        // own call, which may come from a handler of that same connection.
        facade->StartTask(framework::MakeRoutine(RunNextUpdate(std::move(run))));
    } else {
        run();
    }
}

void NetworkManager::ReConnect(EConnection kind) {
    KESTROW_ASSERT_MAIN_THREAD();
    try {
        m_connectionManager->ReConnect(Kind(kind));
    } catch (const ConnectionException&) {
    }
}

void NetworkManager::Disconnect(EConnection kind) {
    KESTROW_ASSERT_MAIN_THREAD();
    m_connectionManager->Disconnect(Kind(kind));
}

void NetworkManager::DisconnectAll() {
    KESTROW_ASSERT_MAIN_THREAD();
    m_connectionManager->DisconnectAll();
}

std::shared_ptr<ConnectionBase> NetworkManager::ChangeType(EConnection srcType, EConnection destType) {
    KESTROW_ASSERT_MAIN_THREAD();
    return m_connectionManager->ChangeConnectionType(Kind(srcType), Kind(destType));
}

std::shared_ptr<ConnectionBase> NetworkManager::GetConnection(EConnection kind) {
    return m_connectionManager->GetConnection(Kind(kind));
}

std::shared_ptr<ConnectionBase> NetworkManager::FindConnection(EConnection kind) const {
    return m_connectionManager->FindConnection(Kind(kind));
}

bool NetworkManager::IsConnected(EConnection kind) {
    auto connection = m_connectionManager->FindConnection(Kind(kind));
    return connection && connection->Connected();
}

bool NetworkManager::HasConfig(EConnection kind, std::uint32_t flag) {
    auto connection = GetConnection(kind);
    return connection && connection->HasConfigure(flag);
}

int NetworkManager::SendMsg(EConnection kind, int id, const MessageObject& msg, bool isRaw) {
    auto connection = m_connectionManager->FindConnection(Kind(kind));
    // The -1 here means the kind has no connection yet; otherwise the connection's own result is
    // passed on.
    return connection ? connection->SendMsg(id, msg, isRaw) : -1;
}

namespace {
// The dispatch's pool reference on a push. Keeps its own copy of the message, so the reference
// is released even when a handler throws or moves the body out of the message.
class DispatchReference {
public:
    // An id of 0 means no reference was taken, and the destructor then releases nothing. The pools
    // must outlive this object.
    DispatchReference(MessagePools& pools, MessagePtr message, int id)
        : m_pools(pools), m_message(std::move(message)), m_id(id) {}
    ~DispatchReference() {
        if (m_id != 0) {
            m_pools.Release(m_message, m_id);
        }
    }
    // A copy would release the same reference a second time.
    DispatchReference(const DispatchReference&) = delete;
    DispatchReference& operator=(const DispatchReference&) = delete;

private:
    MessagePools& m_pools;
    MessagePtr m_message;
    int m_id;
};
}  // namespace

bool NetworkManager::HandledDuringReplay(int id) {
    return std::find(kHandledDuringReplay.begin(), kHandledDuringReplay.end(), id) !=
           kHandledDuringReplay.end();
}

bool NetworkManager::IgnoredBattlePush(int id) {
    return std::find(kIgnoredBattlePushes.begin(), kIgnoredBattlePushes.end(), id) !=
           kIgnoredBattlePushes.end();
}

// Takes one decoded message through its whole way. The order matters: the replay advances before
// it is asked whether it plays, the pool reference is taken before any handler runs, and recording
// comes last, while that reference is still held.
void NetworkManager::Dispatch(NetMsgRouter& router, NetInMessage& inMsg) {
    KESTROW_ASSERT_MAIN_THREAD();
    if (!inMsg.message) {
        return;
    }
    const auto kind = static_cast<EConnection>(router.Kind());
    if (!ValidKind(kind)) {
        return;
    }
    NetworkMessage& msg = *inMsg.message;
    auto& connectionWide = m_connectionHandlerMap[static_cast<std::size_t>(kind)];
    // Connection-wide handlers get the message alone: no observer, replay step, pool reference,
    // recording or reply wait follows.
    if (!connectionWide.Empty()) {
        connectionWide.Invoke(router, msg);
        return;
    }
    bool live = true;
    if (kind == EConnection::Gameplay) {
        // This pointer's scope ends before the gate is locked again. Held longer, it would keep
        // alive a gate whose owner dropped it during DoUpdate.
        if (auto gate = m_replayGate.lock()) {
            gate->DoUpdate(*this);
        }
        // The update may have ended the replay and dropped its manager.
        if (auto gate = m_replayGate.lock()) {
            live = !gate->IsPlay();
        }
    }
    // Observers also see messages the replay holds back, and see the request id before a pool
    // reference replaces it.
    m_onMessageDispatched.Invoke(kind, msg);
    // The connection manager's pools: the ones its codecs took the message from.
    MessagePools& pools = *m_connectionManager->Pools();
    int reference = 0;
    MessagePtr pooled;
    // Only a message with request id 0, a push, is given a reference; a reply keeps the id its
    // wait is listed under.
    if (const MessagePtr* body = msg.Body(); msg.requestId == 0 && body != nullptr && *body) {
        reference = pools.AddReference(*body, 0);
        if (reference != 0) {
            pooled = *body;
            msg.requestId = reference;
            // Keeps the push recognisable. With reference 7 the request id becomes 7, and without
            // this flag HandleMsg would take it for a reply and not warn when nobody handles it.
            msg.requestIdFromPool = true;
        }
    }
    // Released after the handlers and the recording, however they end.
    const DispatchReference hold(pools, std::move(pooled), reference);
    // While a replay plays, SCP_Ping still passes and a battle id outside the list stops here. For
    // other kinds live stays true.
    if (live || kind != EConnection::Gameplay || HandledDuringReplay(msg.msgType)) {
        HandleMsg(kind, router, msg);
    }
    if (kind == EConnection::Gameplay) {
        // Locked afresh, since a handler may have set or dropped the gate.
        if (auto gate = m_replayGate.lock()) {
            gate->Record(msg);
        }
    }
}

void NetworkManager::HandleMsg(EConnection kind, NetMsgRouter& router, NetworkMessage& msg) {
    if (!ValidKind(kind)) {
        return;
    }
    auto& map = m_handlerMap[static_cast<std::size_t>(kind)];
    const auto it = map.find(msg.msgType);
    // An id whose list is empty counts as unhandled. In the warning branch the insert is tested
    // last, so a reply or an ignored push does not use up its id's one warning.
    if (it != map.end() && !it->second->Empty()) {
        // A handler that fails loses its own message only: the messages after it and the rest of
        // the frame still run.
        try {
            it->second->Invoke(router, msg);
        } catch (const std::exception& e) {
            engine::LogError(std::string("Connection : ") + ToString(kind) + ", handler of message " +
                             std::to_string(msg.msgType) + " failed: " + e.what());
        }
    } else if (kind == EConnection::Gameplay && (msg.requestId == 0 || msg.requestIdFromPool) &&
               !IgnoredBattlePush(msg.msgType) && m_unhandledBattleIds.insert(msg.msgType).second) {
        // A push nobody takes: said once per id, so a stream of them cannot flood the log.
        engine::LogWarning("Connection : Gameplay, no handler for message " + std::to_string(msg.msgType) +
                           "; dropped (said once per id)");
    }
    // Reached also when a handler failed with a standard exception or none was registered, so a
    // waiting request still gets its reply.
    m_replyWaits.Offer(kind, msg);
}

void NetworkManager::HandleMsg(EConnection kind, NetworkMessage& msg) {
    // For callers without a router, such as the replay. This way in bypasses Dispatch, so a
    // re-delivered message is neither held back nor recorded again.
    if (auto router = m_connectionManager->GetRouter(Kind(kind))) {
        HandleMsg(kind, *router, msg);
    }
}

void NetworkManager::OnError(NetMsgRouter& router, int error, const std::string& text) {
    // The connection closes itself as lost right after; this records why.
    const auto kind = static_cast<EConnection>(router.Kind());
    // ToString copes with a kind outside the enum, so no range check is needed before logging.
    engine::LogError(std::string("Connection : ") + ToString(kind) + ", undecodable frame (" +
                     std::to_string(error) + "): " + text);
}

// May run on a transport thread, so it only logs and touches no member.
void NetworkManager::OnException(const std::exception& exception) {
    engine::LogError(std::string("Connection exception: ") + exception.what());
}

}  // namespace kestrow::net
