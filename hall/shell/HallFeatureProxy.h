#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "app/base/Proxy.h"
#include "app/login/HallSync.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"
#include "hall/shell/Reddot.h"
#include "scripting/PatchSlot.h"

namespace kestrow::hall {

// Base of the hall's proxies (the feature proxies are made once per login): requests on the
// gateway with a reply awaited for a fixed time, changes announced by events on the bus of the
// registry that holds the proxy, badges by red-dot events, and the snapshot hub's steps taken once
// every proxy of the login is registered. The gateway messages a proxy handles are its table of
// (id, member) rows (app/base/HandlerTable.h, GatewayRow).
class HallFeatureProxy : public app::Proxy {
public:
    static constexpr float kRequestTimeout = 10.0f;
    using ToastSink = std::function<void(std::string_view key, std::span<const framework::FormatArg> args)>;

    HallFeatureProxy() { KESTROW_PATCHABLE_CONSTRUCTOR(HallFeatureProxy); }

    // Takes the hub's steps, red-dot receivers and follow-ups this feature owns. The login calls
    // it on each proxy after the whole login's set is registered; by default it takes none.
    virtual void ConnectHub(app::HallInfoProxy& hub) { KESTROW_PATCHABLE(HallFeatureProxy, ConnectHub, hub); }
    // Where toasts go; by default the scene toast of the proxy's client, none without one.
    void SetToast(ToastSink sink) {
        KESTROW_PATCHABLE(HallFeatureProxy, SetToast, sink);
        m_toast = std::move(sink);
    }

protected:
    // A gateway request whose reply runs `handler`; a refusal or the time-out changes nothing.
    template <class Reply>
    void Ask(int requestProto, const google::protobuf::Message& msg, int replyProto,
             std::function<void(const Reply&)> handler, bool showWait = true) {
        SendNetworkMessage(Request<Reply>{
            .serverType = EConnection::Gateway,
            .requestProto = requestProto,
            .msg = msg,
            .responseProto = replyProto,
            .handler = [handler = std::move(handler)](std::shared_ptr<Reply> reply) { handler(*reply); },
            .showTimeout = showWait,
            .timeout = kRequestTimeout,
            .timeOutHandler = nullptr,
            .refusalHandler = nullptr});
    }
    // The same with a member of the asking proxy as the handler. The wait belongs to this proxy
    // and ends with it, so the handler never outlives `this`.
    template <class Reply, class Self>
    requires std::is_base_of_v<HallFeatureProxy, Self>
    void Ask(int requestProto, const google::protobuf::Message& msg, int replyProto,
             void (Self::*onReply)(const Reply&), bool showWait = true) {
        Self* self = static_cast<Self*>(this);
        Ask<Reply>(
            requestProto, msg, replyProto, [self, onReply](const Reply& reply) { (self->*onReply)(reply); },
            showWait);
    }
    // A gateway request nothing waits for.
    void Tell(int requestProto, const google::protobuf::Message& msg) {
        SendNetworkMessage(EConnection::Gateway, requestProto, msg);
    }
    // Events go to the bus of the registry that holds the proxy; unregistered, nowhere.
    void Announce(std::string_view event) const {
        if (auto* facade = context().registryOrNull()) {
            facade->SendEvent(event);
        }
    }
    // The table's typed names: a send of another form than the event's row does not compile.
    void Announce(framework::EventId<framework::NoBody> event) const { Announce(event.name); }
    template <class E>
    void Announce(framework::EventId<E>) const = delete;  // the event carries a body
    template <class T, class E>
    void Announce(framework::EventId<E> event, const T& body) const {
        static_assert(std::is_same_v<T, E>, "the event's row carries another body type");
        Announce<T>(event.name, body);
    }
    template <class T>
    void Announce(std::string_view event, const T& body) const {
        if (auto* facade = context().registryOrNull()) {
            facade->SendEventT<T>(event, body);
        }
    }
    void SendReddot(const Reddot& dot) const;
    void Toast(std::string_view key, std::span<const framework::FormatArg> args = {}) const;

private:
    ToastSink m_toast;
};

}  // namespace kestrow::hall
