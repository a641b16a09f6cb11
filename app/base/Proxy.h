#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/registry/GameFacade.h"
#include "framework/registry/ProxyBase.h"
#include "net/manager/EConnection.h"
#include "net/manager/IPacketOP.h"
#include "net/manager/NetworkManager.h"
#include "net/manager/NetworkOPManager.h"
#include "net/manager/PacketOp.h"
#include "net/manager/WaitForNetworkResponseTask.h"
#include "net/registry/MessageRegistry.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

// Base of every data proxy that talks to a server. Handlers and packet operators registered
// through it are removed when it is destroyed; a typed request waits for its reply by request
// id in a task the proxy owns, and every pending wait is aborted with the proxy.
class Proxy : public framework::ProxyBase {
public:
    using EConnection = net::EConnection;
    using MsgHandler = net::NetworkManager::MsgHandler;
    // The requester's view of a refusal: the result code of the status message.
    using RefusalHandler = std::function<void(int resultCode)>;

    Proxy();
    ~Proxy() override;

    void OnInit() override { KESTROW_PATCHABLE(Proxy, OnInit); }
    void OnDestroy() override;
    // Base-call companions for patches that replace OnInit / OnDestroy.
    KESTROW_BASE_CALL(framework::ProxyBase, OnInit)
    KESTROW_BASE_CALL(framework::ProxyBase, OnDestroy)

    // --- plain handlers ---
    void RegisterNetworkHandler(EConnection serverType, int proto, const MsgHandler& handler);
    void UnRegisterNetworkHandler(EConnection serverType, int proto, const MsgHandler& handler);
    // The network manager of the proxy's client; nullptr until it is registered.
    net::NetworkManager* GetNetworkManager() const {
        KESTROW_PATCHABLE(Proxy, GetNetworkManager);
        return context().get<net::NetworkManager>();
    }

    // --- packet operators ---
    void RegisterNetworkOperator(EConnection serverType, int proto, std::shared_ptr<net::IPacketOP> op);
    void RegisterBattleNetworkOperator(int proto, std::shared_ptr<net::IPacketOP> op);
    // A typed handler as a packet operator: it runs at dispatch without a server-time function;
    // with one it is queued at the message's server time (under player -1) unless the immediate
    // test accepts the message.
    template <class T>
    void RegisterNetworkHandler(
        EConnection serverType, int proto, typename net::SC_CommonNetPacketOp<T>::Op handler,
        typename net::SC_CommonNetPacketOp<T>::ServerTime getServerTimeHandler = nullptr,
        typename net::SC_CommonNetPacketOp<T>::Immediate isImmediatelyHandler = nullptr) {
        RegisterNetworkOperator(serverType, proto,
                                std::make_shared<net::SC_CommonNetPacketOp<T>>(
                                    std::move(handler), std::move(getServerTimeHandler),
                                    std::move(isImmediatelyHandler), nullptr));
    }
    // The same on the battle connection, queued under the player the player-id function names.
    template <class T>
    void RegisterBattleNetworkHandler(
        int proto, typename net::SC_CommonNetPacketOp<T>::Op handler,
        typename net::SC_CommonNetPacketOp<T>::ServerTime getServerTimeHandler = nullptr,
        typename net::SC_CommonNetPacketOp<T>::Immediate isImmediatelyHandler = nullptr,
        typename net::SC_CommonNetPacketOp<T>::PlayerId getPlayerIDHandler = nullptr) {
        RegisterBattleNetworkOperator(
            proto, std::make_shared<net::SC_CommonNetPacketOp<T>>(
                       std::move(handler), std::move(getServerTimeHandler), std::move(isImmediatelyHandler),
                       std::move(getPlayerIDHandler)));
    }

    // --- sending ---
    // The request id the message went out under, or -1 when it was not sent.
    int SendNetworkMessage(EConnection serverType, int requestProto, const net::MessageObject& msg);

    // One request that waits for its reply, by field name at the call site.
    template <class T>
    struct Request {
        EConnection serverType;
        int requestProto;
        // A view: the caller keeps the message alive through the call.
        net::MessageObject msg;
        // The reply id; the reply must carry the request's id.
        int responseProto;
        std::function<void(std::shared_ptr<T>)> handler;
        bool showTimeout;
        float timeout;
        std::function<void()> timeOutHandler;
        RefusalHandler refusalHandler;
    };

    // Sends and waits for the reply. Exactly one of these follows: `handler` with the reply body;
    // `refusalHandler` with the result code of a status message for the request;
    // `timeOutHandler` after the time-out, or on the next frame when the request could not be
    // sent; nothing when the proxy is destroyed first.
    template <class T>
    void SendNetworkMessage(Request<T> request) {
        const int id = SendNetworkMessage(request.serverType, request.requestProto, request.msg);
        if (id < 0) {
            ReportSendFailure(std::move(request.timeOutHandler));
            return;
        }
        StartWait(net::WaitForNetworkResponseTask<T>::Make(
            request.serverType, request.requestProto, request.responseProto, id, std::move(request.handler),
            request.timeout, request.showTimeout, std::move(request.timeOutHandler),
            std::move(request.refusalHandler), GetNetworkManager()));
    }

    // Sends the wrapper itself under its request id (the HTTP connections take the wrapped
    // message and the reply id from it).
    int SendNetworkMessage(EConnection serverType, const net::MessageRequestObject& msg);

    // The wrapper sent as above, waiting for its reply id.
    template <class T>
    void SendNetworkMessage(EConnection serverType, const net::MessageRequestObject& msg,
                            std::function<void(std::shared_ptr<T>)> handler, bool showTimeout, float timeout,
                            std::function<void()> timeOutHandler = nullptr,
                            RefusalHandler refusalHandler = nullptr) {
        SendNetworkMessage(Request<T>{.serverType = serverType,
                                      .requestProto = msg.requestProto,
                                      .msg = net::MessageObject(msg),
                                      .responseProto = msg.replyProto,
                                      .handler = std::move(handler),
                                      .showTimeout = showTimeout,
                                      .timeout = timeout,
                                      .timeOutHandler = std::move(timeOutHandler),
                                      .refusalHandler = std::move(refusalHandler)});
    }

    // Registered triples, for tests and diagnostics.
    std::size_t HandlerCount() const;
    std::size_t OperatorCount() const;

protected:
    template <class T>
    T* GetProxy() const {
        return context().proxy<T>();
    }

protected:
    // A callback that reaches the proxy only while it lives: a receiver kept by a longer-lived
    // owner (the snapshot hub, the own account) never calls a proxy of an earlier login.
    template <class Self, class F>
    auto WhileAlive(F apply) {
        return [weak = std::weak_ptr<framework::ProxyBase>(weak_from_this()), apply](auto&&... args) {
            if (auto alive = weak.lock()) {
                apply(static_cast<Self&>(*alive), std::forward<decltype(args)>(args)...);
            }
        };
    }

private:
    struct NetHandlerItem {
        EConnection connection;
        int protoType;
        MsgHandler handler;
    };

    void StartWait(const framework::AbortableTaskPtr& task);
    void ReportSendFailure(std::function<void()> failureHandler);

    std::vector<NetHandlerItem> m_netHandlers;
    net::NetworkOPManager m_netOperator;
};

}  // namespace kestrow::app
