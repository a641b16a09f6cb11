/*
 * Queues client action tags and sends them to the gateway in batches. AddTag stamps and queues a
 * tag at any time; Update calls Run at fixed intervals, and Run sends once a login has succeeded
 * and the gateway is connected. Until then the tags wait in a bounded queue that gives up its
 * oldest entries first.
 */
#include "app/diagnostics/UserLogProxy.h"

#include <chrono>

#include <fmt/format.h>

#include "MsgTypeEnumProto.pb.h"
#include "Player.pb.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "protocol/hall/SessionRequests.h"

namespace kestrow::app {

namespace ids = protocol::ids;

void UserLogProxy::OnInit() {
    KESTROW_PATCHABLE(UserLogProxy, OnInit);
    Proxy::OnInit();
    RegisterNetworkHandler(EConnection::Gateway, ids::PlayerLoginReply,
                           MsgHandler::Bind<&UserLogProxy::OnPlayerLoginReply>(this));
    m_nextRun = engine::Time::time() + kRunInterval;
}

void UserLogProxy::OnDestroy() {
    KESTROW_PATCHABLE(UserLogProxy, OnDestroy);
    // Tags still queued are dropped unsent.
    m_tags.clear();
    Proxy::OnDestroy();
}

void UserLogProxy::OnPlayerLoginReply(net::NetMsgRouter& /*router*/, net::NetworkMessage& msg) {
    const auto* reply = msg.As<message::PlayerLoginReply>();
    if (reply != nullptr && reply->result() == 0) {
        m_started = true;
    }
}

void UserLogProxy::AddTag(message::Const_ClientActionTagType type, std::string extra) {
    KESTROW_PATCHABLE(UserLogProxy, AddTag, type, extra);
    if (m_tags.size() >= kMaxQueued) {
        m_tags.pop_front();
        // Only the first loss is logged here; Run reports the total after the next send and resets
        // it.
        if (m_dropped++ == 0) {
            engine::LogWarning(
                fmt::format("Action tags: more than {} queued; the oldest are dropped", kMaxQueued));
        }
    }
    const auto clock = engine::CurrentClock();
    const auto now = clock->WallNow();
    // The offset is looked up for the moment of queuing, so a tag sent later keeps its own local
    // time.
    const auto offset = std::chrono::duration_cast<std::chrono::minutes>(
        clock->ZoneOffset(std::chrono::floor<std::chrono::seconds>(now)));
    protocol::hall::FillClientActionTag(m_tags.emplace_back(), now, offset, type, std::move(extra));
}

void UserLogProxy::Update() {
    KESTROW_PATCHABLE(UserLogProxy, Update);
    Proxy::Update();
    const float now = engine::Time::time();
    if (m_nextRun < 0 || now < m_nextRun) {
        return;
    }
    // Adding to the planned time, not to `now`, keeps a late frame from shifting the later runs.
    m_nextRun += kRunInterval;
    Run();
}

void UserLogProxy::Run() {
    if (!m_tags.empty()) {
        --m_countdown;
    }
    // After a send the countdown is 1: the first run with tags makes it 0 and waits, the second
    // makes it -1 and sends. More than kSendAtOnce tags skip the wait.
    if (m_tags.size() <= kSendAtOnce && m_countdown >= 0) {
        return;
    }
    auto* network = GetNetworkManager();
    // Tested before the tags are moved out, so a run that cannot send leaves the queue whole, and
    // the negative countdown lets the next run try again.
    if (!m_started || network == nullptr || !network->IsConnected(EConnection::Gateway)) {
        return;
    }
    message::ClientActionTagRequest request;
    for (auto& tag : m_tags) {
        *request.add_tags() = std::move(tag);
    }
    SendNetworkMessage(EConnection::Gateway, ids::ClientActionTagRequest, request);
    m_tags.clear();
    if (m_dropped > 0) {
        engine::LogWarning(fmt::format("Action tags: {} dropped while they could not be sent", m_dropped));
        m_dropped = 0;
    }
    m_countdown = 1;
}

}  // namespace kestrow::app
