#include "net/manager/WaitForNetworkResponseTask.h"

#include <google/protobuf/descriptor.h>

#include <utility>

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

void WaitForNetworkResponse::Begin(NetworkManager* network) {
    if (network == nullptr) {
        return;
    }
    m_network = network->weak_from_this();
    if (m_showTimeout) {
        if (auto indicator = network->WaitIndicator()) {
            m_waitToken = indicator->Show(m_timeOut);
        }
    }
    const auto manager = Network();
    if (manager == nullptr) {
        return;
    }
    if (auto connection = manager->Connections().FindConnection(Kind(m_connectionType))) {
        m_remoteIp = connection->IP();
    }
    m_registered = true;
    manager->ReplyWaits().Add(m_connectionType, m_requestId, *this);
}

std::shared_ptr<INetworkWaitIndicator> WaitForNetworkResponse::Indicator() const {
    const auto network = Network();
    return network != nullptr ? network->WaitIndicator() : nullptr;
}

// The texts are built only while a telemetry sink listens: in steady state a wait makes none
// of them.
template <class ResponseText>
void WaitForNetworkResponse::Report(const ResponseText& responseText, double endTime) const {
    const auto network = Network();
    if (network == nullptr || !network->TelemetrySink()) {
        return;
    }
    network->TelemetrySink()(ResponseTelemetry{m_remoteIp, m_requestId, MessageIdName(m_requestProto),
                                               responseText(), m_requestTime, endTime});
}

void WaitForNetworkResponse::End() {
    if (m_bGetResponse) {
        return;
    }
    if (m_showTimeout) {
        if (auto indicator = Indicator()) {
            indicator->Hide(std::exchange(m_waitToken, 0), m_isTimeout);
        }
    }
    m_isTimeout = false;
    if (std::exchange(m_registered, false)) {
        if (const auto network = Network()) {
            network->ReplyWaits().Remove(m_connectionType, m_requestId, *this);
        }
    }
    m_bGetResponse = true;
    m_timeOutHandler = nullptr;
}

void WaitForNetworkResponse::Take(NetworkMessage& message) {
    if (message.msgType == m_responseProto) {
        OnMessageReceived(message);
    } else if (message.msgType == 0) {
        OnError(message);
    }
}

// A push's pool reference id is no request id, even when the numbers meet.
bool WaitForNetworkResponse::IsAnswer(const NetworkMessage& message) const {
    return !m_bGetResponse && !message.requestIdFromPool && message.requestId == m_requestId;
}

void WaitForNetworkResponse::OnMessageReceived(NetworkMessage& message) {
    if (!IsAnswer(message)) {
        return;
    }
    Report([&] { return MessageIdName(message.msgType); }, engine::CurrentClock()->Now());
    Answer(message);
}

void WaitForNetworkResponse::Answer(const NetworkMessage& message) {
    auto handler = std::move(m_handler);
    End();
    if (handler) {
        handler(message);
    }
}

void WaitForNetworkResponse::OnError(NetworkMessage& message) {
    if (!IsAnswer(message)) {
        return;
    }
    const int code = message.msgHead ? message.msgHead->resulttype() : 0;
    auto refusal = std::move(m_refusalHandler);
    End();
    Report([code] { return "ERROR: " + std::to_string(code); }, engine::CurrentClock()->Now());
    if (refusal) {
        refusal(code);
    }
}

bool WaitForNetworkResponse::Step() {
    if (m_bGetResponse) {
        return false;
    }
    const bool indicatorUp = m_showTimeout && [this] {
        auto indicator = Indicator();
        return indicator && indicator->IsShowing();
    }();
    if (engine::CurrentClock()->Now() - m_requestTime <= m_timeOut || indicatorUp) {
        return true;
    }
    if (auto handler = m_timeOutHandler) {
        handler();
    }
    m_isTimeout = true;
    End();
    engine::LogError("Connection : " + std::string(ToString(m_connectionType)) + ",  Response Timeout : " +
                     MessageIdName(m_responseProto) + ",  requestId = " + std::to_string(m_requestId));
    // A time-out ends when the wait gave up, so its interval is never negative.
    Report([] { return std::string("TIMEOUT ERROR"); }, engine::CurrentClock()->Now());
    return true;
}

WaitForNetworkResponse::WaitForNetworkResponse(EConnection connectionType, int requestProto,
                                               int responseProto, int requestId, ReplyHandler handler,
                                               float timeOut, bool showTimeout,
                                               std::function<void()> timeOutHandler,
                                               RefusalHandler refusalHandler, NetworkManager* network)
    : m_handler(std::move(handler)),
      m_refusalHandler(std::move(refusalHandler)),
      m_requestId(requestId),
      m_connectionType(connectionType),
      m_requestProto(requestProto),
      m_responseProto(responseProto),
      m_showTimeout(showTimeout),
      m_timeOut(timeOut),
      m_requestTime(engine::CurrentClock()->Now()),
      m_timeOutHandler(std::move(timeOutHandler)) {
    Begin(network);
}

WaitForNetworkResponse::~WaitForNetworkResponse() {
    // A wait that is dropped without an end still lets go of its listening and its indicator.
    End();
}

EConnection WaitForNetworkResponse::ConnectionType() const {
    return m_connectionType;
}

void WaitForNetworkResponse::OnAbort() {
    End();
}

bool WaitForNetworkResponse::Ended() const {
    return m_bGetResponse;
}

int WaitForNetworkResponse::RequestId() const {
    return m_requestId;
}

}  // namespace kestrow::net
