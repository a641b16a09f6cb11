/*
 * Ties a proxy's network use to its lifetime, from registration to the cleanup in OnDestroy. Plain
 * handlers go straight to the network manager and are noted in a list, while packet operators pass
 * through an operator manager that is given the network first. The plain send returns a request id
 * or a negative number, and the typed send in the header branches on that sign: StartWait for the
 * reply, or ReportSendFailure. Both of these start tasks under the proxy as owner, so OnDestroy
 * can end them.
 */
#include "app/base/Proxy.h"

#include "framework/events/EventManager.h"
#include "framework/tasks/Tasks.h"

namespace kestrow::app {

Proxy::Proxy() {
    KESTROW_PATCHABLE_CONSTRUCTOR(Proxy);
}

Proxy::~Proxy() = default;

void Proxy::OnDestroy() {
    KESTROW_PATCHABLE(Proxy, OnDestroy);
    ProxyBase::OnDestroy();
    m_netOperator.Clear();
    // UnRegisterNetworkHandler leaves m_netHandlers untouched, so it can be called while the loop
    // walks the list.
    for (const auto& item : m_netHandlers) {
        UnRegisterNetworkHandler(item.connection, item.protoType, item.handler);
    }
    // Pending reply waits end with the proxy: no handler of a destroyed proxy ever runs.
    if (auto* facade = context().registryOrNull()) {
        facade->RemoveAllTasks(this);
    }
}

void Proxy::RegisterNetworkHandler(EConnection serverType, int proto, const MsgHandler& handler) {
    // The cast picks this overload; the bare member name would be ambiguous beside the typed
    // template.
    KESTROW_PATCHABLE_OVERLOAD(
        Proxy,
        static_cast<void (Proxy::*)(EConnection, int, const MsgHandler&)>(&Proxy::RegisterNetworkHandler),
        "RegisterNetworkHandler", serverType, proto, handler);
    if (auto* network = GetNetworkManager()) {
        network->RegisterHandler(serverType, proto, handler);
    }
    // The triple is noted even when there is no manager, so HandlerCount counts it either way.
    m_netHandlers.push_back(NetHandlerItem{serverType, proto, handler});
}

void Proxy::UnRegisterNetworkHandler(EConnection serverType, int proto, const MsgHandler& handler) {
    KESTROW_PATCHABLE(Proxy, UnRegisterNetworkHandler, serverType, proto, handler);
    if (auto* network = GetNetworkManager()) {
        network->UnRegisterHandler(serverType, proto, handler);
    }
}

void Proxy::RegisterNetworkOperator(EConnection serverType, int proto, std::shared_ptr<net::IPacketOP> op) {
    KESTROW_PATCHABLE(Proxy, RegisterNetworkOperator, serverType, proto, op);
    // The handle is set again on each registration, so no separate setup has to come before the
    // first operator.
    m_netOperator.SetNetwork(context().managerHandle<net::NetworkManager>());
    m_netOperator.RegisterNetOp(serverType, proto, std::move(op));
}

void Proxy::RegisterBattleNetworkOperator(int proto, std::shared_ptr<net::IPacketOP> op) {
    KESTROW_PATCHABLE(Proxy, RegisterBattleNetworkOperator, proto, op);
    RegisterNetworkOperator(EConnection::Gameplay, proto, std::move(op));
}

std::size_t Proxy::HandlerCount() const {
    KESTROW_PATCHABLE(Proxy, HandlerCount);
    return m_netHandlers.size();
}

std::size_t Proxy::OperatorCount() const {
    KESTROW_PATCHABLE(Proxy, OperatorCount);
    return m_netOperator.Count();
}

int Proxy::SendNetworkMessage(EConnection serverType, int requestProto, const net::MessageObject& msg) {
    KESTROW_PATCHABLE_OVERLOAD(
        Proxy,
        static_cast<int (Proxy::*)(EConnection, int, const net::MessageObject&)>(&Proxy::SendNetworkMessage),
        "SendNetworkMessage", serverType, requestProto, msg);
    auto* network = GetNetworkManager();
    // Having no manager gives -1, which the typed send treats like any other unsent request.
    return network != nullptr ? network->SendMsg(serverType, requestProto, msg, false) : -1;
}

int Proxy::SendNetworkMessage(EConnection serverType, const net::MessageRequestObject& msg) {
    // The patch name differs from the other overload's, so a patch can address either one alone.
    KESTROW_PATCHABLE_OVERLOAD(Proxy,
                               static_cast<int (Proxy::*)(EConnection, const net::MessageRequestObject&)>(
                                   &Proxy::SendNetworkMessage),
                               "SendNetworkMessageRequest", serverType, msg);
    return SendNetworkMessage(serverType, msg.requestProto, net::MessageObject(msg));
}

void Proxy::StartWait(const framework::AbortableTaskPtr& task) {
    if (auto* facade = context().registryOrNull()) {
        facade->StartTask(static_cast<const ProxyBase*>(this), task);
    }
}

// The delay keeps the handler from running inside the caller's own send call. With no handler or
// no registry, nothing is started.
void Proxy::ReportSendFailure(std::function<void()> failureHandler) {
    auto* facade = context().registryOrNull();
    if (!failureHandler || facade == nullptr) {
        return;
    }
    // Two steps: the first runs inside the start, the second (the handler) in the next frame.
    facade->StartTask(static_cast<const ProxyBase*>(this),
                      framework::Task::Updates(2, [handler = std::move(failureHandler)] { handler(); }));
}

}  // namespace kestrow::app
