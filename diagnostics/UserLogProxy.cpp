#include "diagnostics/UserLogProxy.h"

#include <chrono>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "MsgTypeEnumProto.pb.h"
#include "Player.pb.h"
#include "app/util/TimeTool.h"
#include "config/local/GameConfig.h"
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
    if (const auto* settings = context().get<config::GameConfig>()) {
        enableLogType = settings->userLogType;
    }
    SetActionLog(std::static_pointer_cast<UserLogProxy>(shared_from_this()));
}

void UserLogProxy::OnDestroy() {
    KESTROW_PATCHABLE(UserLogProxy, OnDestroy);
    // Tags still queued are dropped unsent.
    m_tags.clear();
    if (ActionLog() == this) {
        SetActionLog({});
    }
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
        if (m_dropped++ == 0) {
            engine::LogWarning(
                fmt::format("Action tags: more than {} queued; the oldest are dropped", kMaxQueued));
        }
    }
    const auto clock = engine::CurrentClock();
    const auto now = clock->WallNow();
    const auto offset = std::chrono::duration_cast<std::chrono::minutes>(
        clock->ZoneOffset(std::chrono::floor<std::chrono::seconds>(now)));
    protocol::hall::FillClientActionTag(m_tags.emplace_back(), now, offset, type, std::move(extra));
}

namespace {

// The record of a resource's client-state tag.
std::string ResourceStage(std::string_view path, int startMs, int endMs) {
    return nlohmann::json{
        {"category", "resource"}, {"stage", path}, {"start_time", startMs}, {"end_time", endMs}}
        .dump();
}

}  // namespace

void UserLogProxy::ActionTagResource(std::string_view path, float startTime, float endTime) {
    KESTROW_PATCHABLE_OVERLOAD(
        UserLogProxy,
        static_cast<void (UserLogProxy::*)(std::string_view, float, float)>(&UserLogProxy::ActionTagResource),
        "ActionTagResourceSpan", path, startTime, endTime);
    if (EnableLogType(Resource_Load)) {
        AddTag(message::Const::client_state,
               ResourceStage(path, TimeTool::ToMillSeconds(startTime), TimeTool::ToMillSeconds(endTime)));
    }
}

void UserLogProxy::ActionTagResource(std::string_view path, float time) {
    KESTROW_PATCHABLE_OVERLOAD(
        UserLogProxy,
        static_cast<void (UserLogProxy::*)(std::string_view, float)>(&UserLogProxy::ActionTagResource),
        "ActionTagResourceSince", path, time);
    if (EnableLogType(Resource_Download)) {
        const int end = TimeTool::ToMillSeconds(engine::Time::time());
        AddTag(message::Const::client_state, ResourceStage(path, end - TimeTool::ToMillSeconds(time), end));
    }
}

void UserLogProxy::Update() {
    KESTROW_PATCHABLE(UserLogProxy, Update);
    Proxy::Update();
    const float now = engine::Time::time();
    if (m_nextRun < 0 || now < m_nextRun) {
        return;
    }
    m_nextRun += kRunInterval;
    Run();
}

void UserLogProxy::Run() {
    if (!m_tags.empty()) {
        --m_countdown;
    }
    if (m_tags.size() <= kSendAtOnce && m_countdown >= 0) {
        return;
    }
    auto* network = GetNetworkManager();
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
