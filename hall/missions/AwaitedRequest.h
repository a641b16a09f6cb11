#pragma once
// The waiting terms every request of the hall's missions, season and bonuses shares: the gateway,
// the wait indicator shown, 10 seconds, no time-out handler. A refused or timed-out request runs
// nothing, so nothing changes and no event is sent.

#include <memory>
#include <utility>

#include "app/base/Proxy.h"

namespace kestrow::hall::detail {

inline constexpr float kRequestTimeout = 10.0f;

template <class Reply, class Msg, class Handler>
void SendAwaited(app::Proxy& proxy, int requestProto, const Msg& msg, int replyProto, Handler handler) {
    proxy.SendNetworkMessage(app::Proxy::Request<Reply>{
        .serverType = net::EConnection::Gateway,
        .requestProto = requestProto,
        .msg = msg,
        .responseProto = replyProto,
        .handler = [handler = std::move(handler)](std::shared_ptr<Reply> reply) { handler(*reply); },
        .showTimeout = true,
        .timeout = kRequestTimeout,
        .timeOutHandler = nullptr,
        .refusalHandler = nullptr});
}

}  // namespace kestrow::hall::detail
