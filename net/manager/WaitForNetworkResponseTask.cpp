#include "net/manager/WaitForNetworkResponseTask.h"

#include <google/protobuf/descriptor.h>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "net/manager/NetworkManager.h"
#include "net/manager/NetworkWaitIndicator.h"
#include "net/registry/MessageRegistry.h"

namespace kestrow::net {

std::string MessageIdName(int id) {
    if (const auto* descriptor = MessageRegistry::Default().DescriptorOf(id)) {
        return std::string(descriptor->name());
    }
    return std::to_string(id);
}

struct WaitForNetworkResponse::Core {
    bool m_bGetResponse = false;
    ReplyHandler m_handler;
    RefusalHandler m_refusalHandler;
    int m_requestId = 0;
    std::string m_remoteIp;
    EConnection m_connectionType = EConnection::Account;
    int m_requestProto = 0;
    int m_responseProto = 0;
    bool m_showTimeout = false;
    float m_timeOut = 0;
    bool m_isTimeout = false;
    double m_requestTime = 0;
    std::function<void()> m_timeOutHandler;
    // The manager the wait registered with (the one given, else the instance when it began):
    // empty once that manager is gone, so a late end touches nothing.
    std::weak_ptr<NetworkManager> m_network;
    bool m_registered = false;

    static constexpr std::uintptr_t kReplyOp = 1;
    static constexpr std::uintptr_t kStatusOp = 2;

    std::shared_ptr<NetworkManager> Network() const { return m_network.lock(); }

    void Register(const std::shared_ptr<Core>& self) {
        const auto network = Network();
        if (network == nullptr) {
            return;
        }
        m_registered = true;
        network->RegisterHandler(m_connectionType, m_responseProto,
                                 NetworkManager::MsgHandler::WithIdentity(
                                     this, kReplyOp, [self](NetMsgRouter&, NetworkMessage& msg) {
                                         self->OnMessageReceived(msg);
                                     }));
        network->RegisterHandler(
            m_connectionType, 0,
            NetworkManager::MsgHandler::WithIdentity(
                this, kStatusOp, [self](NetMsgRouter&, NetworkMessage& msg) { self->OnError(msg); }));
    }

    void Unregister() {
        if (!m_registered) {
            return;
        }
        m_registered = false;
        if (const auto network = Network()) {
            network->UnRegisterHandler(m_connectionType, m_responseProto,
                                       NetworkManager::MsgHandler::WithIdentity(this, kReplyOp));
            network->UnRegisterHandler(m_connectionType, 0,
                                       NetworkManager::MsgHandler::WithIdentity(this, kStatusOp));
        }
    }

    // The texts are built only while a telemetry sink listens: in steady state a wait makes
    // none of them.
    template <class ResponseText>
    void Report(const ResponseText& responseText, double endTime) const {
        const auto network = Network();
        if (network == nullptr || !network->TelemetrySink()) {
            return;
        }
        network->TelemetrySink()(ResponseTelemetry{m_remoteIp, m_requestId, MessageIdName(m_requestProto),
                                                   responseText(), m_requestTime, endTime});
    }

    void OnAbort() {
        if (m_bGetResponse) {
            return;
        }
        if (m_showTimeout) {
            if (auto indicator = NetworkWaitIndicator::Get()) {
                indicator->Hide(m_isTimeout);
            }
        }
        m_isTimeout = false;
        Unregister();
        m_bGetResponse = true;
        m_timeOutHandler = nullptr;
    }

    // A push's pool reference id is no request id, even when the numbers meet.
    bool IsAnswer(const NetworkMessage& message) const {
        return !message.requestIdFromPool && message.requestId == m_requestId;
    }

    void OnMessageReceived(NetworkMessage& message) {
        if (m_bGetResponse || !IsAnswer(message)) {
            return;
        }
        Report([&] { return MessageIdName(message.msgType); }, engine::CurrentClock()->Now());
        auto handler = std::move(m_handler);
        OnAbort();
        if (handler) {
            handler(message);
        }
    }

    void OnError(NetworkMessage& message) {
        if (m_bGetResponse || !IsAnswer(message)) {
            return;
        }
        const int code = message.msgHead ? message.msgHead->resulttype() : 0;
        auto refusal = std::move(m_refusalHandler);
        OnAbort();
        Report([code] { return "ERROR: " + std::to_string(code); }, engine::CurrentClock()->Now());
        if (refusal) {
            refusal(code);
        }
    }

    bool Step() {
        if (m_bGetResponse) {
            return false;
        }
        const bool indicatorUp = m_showTimeout && [] {
            auto indicator = NetworkWaitIndicator::Get();
            return indicator && indicator->IsShowing();
        }();
        if (engine::CurrentClock()->Now() - m_requestTime <= m_timeOut || indicatorUp) {
            return true;
        }
        if (auto handler = m_timeOutHandler) {
            handler();
        }
        m_isTimeout = true;
        OnAbort();
        engine::LogError("Connection : " + std::string(ToString(m_connectionType)) +
                         ",  Response Timeout : " + MessageIdName(m_responseProto) +
                         ",  requestId = " + std::to_string(m_requestId));
        Report([] { return std::string("TIMEOUT ERROR"); }, 0);
        return true;
    }
};

WaitForNetworkResponse::WaitForNetworkResponse(EConnection connectionType, int requestProto,
                                               int responseProto, int requestId, ReplyHandler handler,
                                               float timeOut, bool showTimeout,
                                               std::function<void()> timeOutHandler,
                                               RefusalHandler refusalHandler, NetworkManager* network)
    : m_core(std::make_shared<Core>()) {
    Core& core = *m_core;
    core.m_showTimeout = showTimeout;
    core.m_requestTime = engine::CurrentClock()->Now();
    core.m_timeOut = timeOut;
    if (showTimeout) {
        if (auto indicator = NetworkWaitIndicator::Get()) {
            indicator->Show(timeOut);
        }
    }
    core.m_handler = std::move(handler);
    core.m_refusalHandler = std::move(refusalHandler);
    core.m_requestId = requestId;
    core.m_connectionType = connectionType;
    core.m_requestProto = requestProto;
    core.m_responseProto = responseProto;
    core.m_timeOutHandler = std::move(timeOutHandler);
    if (NetworkManager* manager = network != nullptr ? network : NetworkManager::instance()) {
        core.m_network = manager->weak_from_this();
    }
    if (const auto manager = core.Network()) {
        if (auto connection = manager->Connections().FindConnection(Kind(connectionType))) {
            core.m_remoteIp = connection->IP();
        }
    }
    core.Register(m_core);
}

WaitForNetworkResponse::~WaitForNetworkResponse() {
    // A wait that is dropped without an end still lets go of its handlers and its indicator.
    m_core->OnAbort();
}

EConnection WaitForNetworkResponse::ConnectionType() const {
    return m_core->m_connectionType;
}

void WaitForNetworkResponse::OnAbort() {
    m_core->OnAbort();
}

bool WaitForNetworkResponse::Step() {
    return m_core->Step();
}

bool WaitForNetworkResponse::Ended() const {
    return m_core->m_bGetResponse;
}

int WaitForNetworkResponse::RequestId() const {
    return m_core->m_requestId;
}

}  // namespace kestrow::net
