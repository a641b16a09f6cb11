#include "app/base/Proxy.h"

#include "framework/events/EventManager.h"
#include "framework/tasks/Tasks.h"

namespace kestrow::app {

Proxy::Proxy() {
    SetEventSender(framework::EventManager::sharedInstance());
}

Proxy::~Proxy() = default;

void Proxy::OnDestroy() {
    ProxyBase::OnDestroy();
    m_netOperator.Clear();
    for (const auto& item : m_netHandlers) {
        UnRegisterNetworkHandler(item.connection, item.protoType, item.handler);
    }
    // Pending reply waits end with the proxy: no handler of a destroyed proxy ever runs.
    if (auto* facade = framework::GameFacade::instance()) {
        facade->RemoveAllTasks(this);
    }
}

void Proxy::RegisterNetworkHandler(EConnection serverType, int proto, const MsgHandler& handler) {
    if (auto* network = GetNetworkManager()) {
        network->RegisterHandler(serverType, proto, handler);
    }
    m_netHandlers.push_back(NetHandlerItem{serverType, proto, handler});
}

void Proxy::UnRegisterNetworkHandler(EConnection serverType, int proto, const MsgHandler& handler) {
    if (auto* network = GetNetworkManager()) {
        network->UnRegisterHandler(serverType, proto, handler);
    }
}

void Proxy::RegisterNetworkOperator(EConnection serverType, int proto, std::shared_ptr<net::IPacketOP> op) {
    m_netOperator.RegisterNetOp(serverType, proto, std::move(op));
}

int Proxy::SendNetworkMessage(EConnection serverType, int requestProto, const net::MessageObject& msg) {
    auto* network = GetNetworkManager();
    return network != nullptr ? network->SendMsg(serverType, requestProto, msg, false) : -1;
}

void Proxy::StartWait(const framework::AbortableTaskPtr& task) {
    if (auto* facade = framework::GameFacade::instance()) {
        facade->StartTask(static_cast<const ProxyBase*>(this), task);
    }
}

void Proxy::ReportSendFailure(std::function<void()> failureHandler) {
    auto* facade = framework::GameFacade::instance();
    if (!failureHandler || facade == nullptr) {
        return;
    }
    // Two steps: the first runs inside the start, the second (the handler) in the next frame.
    facade->StartTask(static_cast<const ProxyBase*>(this),
                      framework::Task::Updates(2, [handler = std::move(failureHandler)] { handler(); }));
}

}  // namespace kestrow::app
