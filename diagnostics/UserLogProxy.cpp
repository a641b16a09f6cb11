/*
 * Turns client events into action tags and sends them to the gateway in batches. Clicks and
 * finished network requests arrive through callbacks hooked up at init, other events through
 * direct calls; most kinds are checked against a bit mask before their record is written as JSON
 * and queued by `AddTag`. `Update` starts a run at a fixed interval, and the run decides whether
 * the queue is large or old enough to go. Login and connection hold back sending only, so tags
 * made earlier wait in the queue.
 */
#include "diagnostics/UserLogProxy.h"

#include <chrono>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "MsgTypeEnumProto.pb.h"
#include "Player.pb.h"
#include "app/util/TimeTool.h"
#include "config/local/GameConfig.h"
#include "config/rows/BattleRows.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "net/manager/NetworkWaitIndicator.h"
#include "protocol/hall/SessionRequests.h"
#include "ui/UIEventListener.h"

namespace kestrow::app {

namespace ids = protocol::ids;

namespace {

int Ms(float seconds) {
    return TimeTool::ToMillSeconds(seconds);
}
float Now() {
    return engine::Time::time();
}

userlog::DeviceLog MakeDeviceLog() {
    const engine::DeviceInfo& device = engine::Device::info();
    userlog::DeviceLog log;
    log.device_unique_identifier = userlog::FieldText(engine::Device::deviceUniqueIdentifier());
    log.system_time_zone = TimeTool::TimeZoneOffset();
    log.system_language = userlog::FieldText(device.systemLanguage);
    log.device_name = userlog::FieldText(device.deviceName);
    log.device_model = userlog::FieldText(device.deviceModel);
    log.operating_system = userlog::FieldText(device.operatingSystem);
    log.processor_type = userlog::FieldText(device.processorType);
    log.processor_frequency = device.processorFrequency;
    log.processor_count = device.processorCount;
    log.system_memory_size = device.systemMemorySize;
    log.graphics_device_name = userlog::FieldText(device.graphicsDeviceName);
    log.graphics_memory_size = device.graphicsMemorySize;
    log.graphics_device_vendor = userlog::FieldText(device.graphicsDeviceVendor);
    log.graphics_device_type = userlog::FieldText(device.graphicsDeviceType);
    log.graphics_device_version = userlog::FieldText(device.graphicsDeviceVersion);
    log.graphics_shader_level = device.graphicsShaderLevel;
    // Gives text of the form "1920 x 1080 @ 60Hz".
    log.screen_resolution = fmt::format("{} x {} @ {}Hz", engine::Screen::width(), engine::Screen::height(),
                                        engine::Screen::refreshRate());
    log.screen_dpi = engine::Screen::dpi();
    const engine::Rect area = engine::Screen::safeArea();
    log.safe_area = fmt::format("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", area.x, area.y,
                                area.width, area.height);
    return log;
}

// Leaves the start and end times unset; callers fill them in before the record becomes JSON.
userlog::ClientStageLog StageLog(std::string_view category, std::string_view stage) {
    userlog::ClientStageLog log;
    log.category = userlog::FieldText(category);
    log.stage = userlog::FieldText(stage);
    return log;
}

}  // namespace

UserLogProxy::UserLogProxy(GameStatesHandle states) : m_states(std::move(states)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(UserLogProxy, m_states);
}

void UserLogProxy::OnInit() {
    KESTROW_PATCHABLE(UserLogProxy, OnInit);
    Proxy::OnInit();
    RegisterNetworkHandler(EConnection::Gateway, ids::PlayerLoginReply,
                           MsgHandler::Bind<&UserLogProxy::OnPlayerLoginReply>(this));
    m_countdown = 1;
    // The member starts negative, which keeps `Update` from running; this arms it, with the first
    // run one interval from now.
    m_nextRun = Now() + kRunInterval;
    if (const auto* settings = context().get<config::GameConfig>()) {
        enableLogType = settings->userLogType;
    }
    // Kept in a member because OnDestroy has to remove the same callback from the channel.
    m_onClick = decltype(m_onClick)::Bind<&UserLogProxy::OnClickHandled>(this);
    if (auto* registry = context().registryOrNull()) {
        ui::UIUtils::Channels(*registry)->OnEventHandled.Add(m_onClick);
    }
    SetTelemetry(true);
    // Makes this proxy the one that `ActionLog()` hands out, until it is destroyed or another
    // takes its place.
    SetActionLog(std::static_pointer_cast<UserLogProxy>(shared_from_this()));
}

void UserLogProxy::OnDestroy() {
    KESTROW_PATCHABLE(UserLogProxy, OnDestroy);
    if (auto* registry = context().registryOrNull()) {
        ui::UIUtils::Channels(*registry)->OnEventHandled.Remove(m_onClick);
    }
    SetTelemetry(false);
    // Tags still queued are dropped unsent.
    m_tags.clear();
    // Withdraws only its own registration; if another log has been set since, that one stays.
    if (ActionLog() == this) {
        SetActionLog({});
    }
    Proxy::OnDestroy();
}

// Every end of an awaited request on this client's network manager comes here.
void UserLogProxy::SetTelemetry(bool on) {
    auto* network = GetNetworkManager();
    if (network == nullptr) {
        return;
    }
    if (!on) {
        net::NetworkWaitIndicator::SetTelemetrySink(network, {});
        return;
    }
    // The sink outlives this call, so it holds a weak reference: it neither keeps the proxy alive
    // nor calls one that is gone.
    std::weak_ptr<UserLogProxy> self = std::static_pointer_cast<UserLogProxy>(shared_from_this());
    net::NetworkWaitIndicator::SetTelemetrySink(network, [self](const net::ResponseTelemetry& end) {
        if (auto log = self.lock()) {
            log->ActionTagNetRequest(end.remoteIp, end.requestId, end.requestName, end.responseText,
                                     static_cast<float>(end.requestTime), static_cast<float>(end.endTime));
        }
    });
}

void UserLogProxy::OnPlayerLoginReply(net::NetMsgRouter& /*router*/, net::NetworkMessage& msg) {
    const auto* reply = msg.As<message::PlayerLoginReply>();
    // Only a reply with result 0 opens sending. Nothing here closes it again, so a later
    // disconnect is caught by the connection check in `Run`.
    if (reply != nullptr && reply->result() == 0) {
        m_started = true;
    }
}

bool UserLogProxy::EnableLogType(UserLogType type) const {
    KESTROW_PATCHABLE(UserLogProxy, EnableLogType, type);
    const auto states = m_states.lock();
    // In battle `NetRequest` (4) becomes 4 << 6 = 256, which is `Battle_NetRequest`. Callers must
    // therefore pass the hall kinds; a battle kind would be shifted a second time. When the state
    // machine is gone, the hall bit is used.
    const std::int32_t bit = states != nullptr && states->isInBattle() ? type << Battle_Start : type;
    return (bit & enableLogType) > 0;
}

void UserLogProxy::AddTag(message::Const_ClientActionTagType type, std::string extra) {
    KESTROW_PATCHABLE(UserLogProxy, AddTag, type, extra);
    // Room is made before the new tag is added, so the queue never grows past `kMaxQueued`. Only
    // the first drop is logged here; the count goes on rising and is reported and reset after the
    // next successful send.
    if (m_tags.size() >= kMaxQueued) {
        m_tags.pop_front();
        if (m_dropped++ == 0) {
            engine::LogWarning(
                fmt::format("Action tags: more than {} queued; the oldest are dropped", kMaxQueued));
        }
    }
    // The time is read once and the zone offset is asked for that same moment, so the two agree
    // even around a daylight saving change.
    const auto clock = engine::CurrentClock();
    const auto now = clock->WallNow();
    const auto offset = std::chrono::duration_cast<std::chrono::minutes>(
        clock->ZoneOffset(std::chrono::floor<std::chrono::seconds>(now)));
    protocol::hall::FillClientActionTag(m_tags.emplace_back(), now, offset, type, std::move(extra));
}

void UserLogProxy::ActionTagDevice() {
    KESTROW_PATCHABLE(UserLogProxy, ActionTagDevice);
    // Not gated by the mask, so it is queued even when `enableLogType` is 0.
    AddTag(message::Const::active_device, userlog::ToExtra(MakeDeviceLog()));
}

namespace {

// The record of a resource's client-state tag.
std::string ResourceStage(std::string_view path, int startMs, int endMs) {
    userlog::ClientStageLog log = StageLog("resource", path);
    log.start_time = startMs;
    log.end_time = endMs;
    return userlog::ToExtra(log);
}

}  // namespace

void UserLogProxy::ActionTagResource(std::string_view path, float startTime, float endTime) {
    // The name is overloaded, so the cast picks which version is meant, and the text gives each
    // overload a name of its own.
    KESTROW_PATCHABLE_OVERLOAD(
        UserLogProxy,
        static_cast<void (UserLogProxy::*)(std::string_view, float, float)>(&UserLogProxy::ActionTagResource),
        "ActionTagResourceSpan", path, startTime, endTime);
    if (EnableLogType(Resource_Load)) {
        AddTag(message::Const::client_state, ResourceStage(path, Ms(startTime), Ms(endTime)));
    }
}

void UserLogProxy::ActionTagResource(std::string_view path, float time) {
    KESTROW_PATCHABLE_OVERLOAD(
        UserLogProxy,
        static_cast<void (UserLogProxy::*)(std::string_view, float)>(&UserLogProxy::ActionTagResource),
        "ActionTagResourceSince", path, time);
    if (EnableLogType(Resource_Download)) {
        // `time` is a duration, unlike the other overload's start and end: 1.5 seconds reported at
        // second 10 gives a span from 8.5 to 10. It also has its own bit, `Resource_Download`.
        const int end = Ms(Now());
        AddTag(message::Const::client_state, ResourceStage(path, end - Ms(time), end));
    }
}

void UserLogProxy::ActionTagNetRequest(std::string_view remoteIp, std::int32_t requestId,
                                       std::string_view requestType, std::string_view replyType,
                                       float startTime, float endTime) {
    KESTROW_PATCHABLE(UserLogProxy, ActionTagNetRequest, remoteIp, requestId, requestType, replyType,
                      startTime, endTime);
    // Also reached from the telemetry sink, so with the bit off a finished request costs only this
    // check.
    if (!EnableLogType(NetRequest)) {
        return;
    }
    userlog::NetRequestLog log;
    log.category = "client";
    log.start_time = Ms(startTime);
    log.end_time = Ms(endTime);
    log.remote_ip = userlog::FieldText(remoteIp);
    log.request_id = requestId;
    log.request_type = userlog::FieldText(requestType);
    log.reply_type = userlog::FieldText(replyType);
    AddTag(message::Const::net_request, userlog::ToExtra(log));
}

void UserLogProxy::OnClickHandled(const std::string& page, const std::string& target, std::int32_t x,
                                  std::int32_t y) {
    ActionTagClickUI(page, target, x, y);
}

void UserLogProxy::ActionTagClickUI(const std::string& page, const std::string& target,
                                    std::int32_t positionX, std::int32_t positionY) {
    KESTROW_PATCHABLE(UserLogProxy, ActionTagClickUI, page, target, positionX, positionY);
    if (!EnableLogType(UIClick)) {
        return;
    }
    userlog::ClientClickLog log;
    log.category = userlog::FieldText(page);
    // The span is the time since the last recorded click: clicks at seconds 12 and 15 make the
    // second tag run from 12 to 15. The first one starts at 0. Clicks made while the bit is off
    // leave the stored time alone, so the next tag's span covers them.
    log.start_time = Ms(m_lastClientClickTime);
    log.end_time = Ms(Now());
    log.target = userlog::FieldText(target);
    log.screen_x = positionX;
    log.screen_y = positionY;
    m_lastClientClickTime = Now();
    AddTag(message::Const::client_click, userlog::ToExtra(log));
}

void UserLogProxy::ActionTagPageState(std::string_view category, std::string_view lastModuleId,
                                      std::string_view moduleId) {
    KESTROW_PATCHABLE(UserLogProxy, ActionTagPageState, category, lastModuleId, moduleId);
    // Gated by the state bit, as the server's reports expect; every page tag is of "page".
    if (!EnableLogType(State_Change)) {
        return;
    }
    userlog::ClientPageLog log;
    log.category = "page";
    log.page_from = userlog::FieldText(lastModuleId);
    log.page_to = userlog::FieldText(moduleId);
    // Chained like the clicks: a page tag starts where the last recorded page change ended, so its
    // length is the time spent on the page being left.
    log.start_time = Ms(m_lastClientPageTime);
    log.end_time = Ms(Now());
    m_lastClientPageTime = Now();
    AddTag(message::Const::client_page, userlog::ToExtra(log));
}

void UserLogProxy::ActionTagClientState(std::string_view category, std::string_view stage) {
    KESTROW_PATCHABLE_OVERLOAD(UserLogProxy,
                               static_cast<void (UserLogProxy::*)(std::string_view, std::string_view)>(
                                   &UserLogProxy::ActionTagClientState),
                               "ActionTagClientStateOf", category, stage);
    // The mask is checked here because the overload taking a record queues without asking; code
    // that calls that one directly has to do its own gating.
    if (EnableLogType(State_Change)) {
        ActionTagClientState(StageLog(category, stage));
    }
}

void UserLogProxy::ActionTagClientState(userlog::ClientStageLog log) {
    KESTROW_PATCHABLE_OVERLOAD(
        UserLogProxy,
        static_cast<void (UserLogProxy::*)(userlog::ClientStageLog)>(&UserLogProxy::ActionTagClientState),
        "ActionTagClientState", log);
    // Read once, so this tag's end and the next one's start are the same moment. Stages of one
    // category at seconds 3 and 5 give the spans 3 to 3 and 3 to 5.
    const float now = Now();
    // Records without a category share one chain, under the empty name.
    const std::string category = log.category.value_or(std::string());
    const auto previous = m_lastClientStateTimes.find(category);
    log.end_time = Ms(now);
    log.start_time = previous != m_lastClientStateTimes.end() ? Ms(previous->second) : log.end_time;
    m_lastClientStateTimes[category] = now;
    AddTag(message::Const::client_state, userlog::ToExtra(log));
}

void UserLogProxy::ActionTagLoadingProgress(std::string_view stage) {
    KESTROW_PATCHABLE(UserLogProxy, ActionTagLoadingProgress, stage);
    // Gated by the resource bit although it makes a client-state tag. All stages share the
    // "loading" category, so each one's span starts at the stage before it.
    if (EnableLogType(Resource_Load)) {
        ActionTagClientState(StageLog("loading", stage));
    }
}

void UserLogProxy::ActionTagPerformance(userlog::PerformanceLog log, std::int32_t mapId) {
    KESTROW_PATCHABLE(UserLogProxy, ActionTagPerformance, log, mapId);
    const auto map = config::TableMap::Get(mapId);
    // The scene name comes from the map's row, so an unknown map id makes no tag. The mask is not
    // asked.
    if (map == nullptr) {
        return;
    }
    log.scene_name = userlog::FieldText(map->name);
    AddTag(message::Const::performance, userlog::ToExtra(log));
}

void UserLogProxy::ActionTagException(const userlog::ExceptionLog& log) {
    KESTROW_PATCHABLE(UserLogProxy, ActionTagException, log);
    AddTag(message::Const::exception, userlog::ToExtra(log));
}

void UserLogProxy::Update() {
    KESTROW_PATCHABLE(UserLogProxy, Update);
    Proxy::Update();
    const float now = Now();
    if (m_nextRun < 0 || now < m_nextRun) {
        return;
    }
    // Advances from the planned time, not from now, which keeps the average interval steady. After
    // a stall the missed runs follow one per update: due at 10 but reached at 15, it runs at once
    // and then on the next two updates, for 12 and 14.
    m_nextRun += kRunInterval;
    Run();
}

void UserLogProxy::Run() {
    if (!m_tags.empty()) {
        // Counts only the runs that find tags waiting, so an idle stretch does not use up the
        // wait.
        --m_countdown;
    }
    // More than 10 tags go at once. A smaller batch waits for its second run: the countdown goes
    // from 1 to 0, which waits, then to -1, which sends. That groups tags made close together and
    // still bounds the delay.
    if (m_tags.size() <= kSendAtOnce && m_countdown >= 0) {
        return;
    }
    auto* network = GetNetworkManager();
    // Returning here keeps the tags and the countdown already reached, so a waiting batch goes
    // with the first run after login and connection are there.
    if (!m_started || network == nullptr || !network->IsConnected(EConnection::Gateway)) {
        return;
    }
    message::ClientActionTagRequest request;
    for (const auto& tag : m_tags) {
        *request.add_tags() = tag;
    }
    // A batch the connection did not take stays queued for the next run.
    if (SendNetworkMessage(EConnection::Gateway, ids::ClientActionTagRequest, request) < 0) {
        engine::LogWarning(fmt::format("Action tags: a batch of {} could not be sent; kept", m_tags.size()));
        return;
    }
    // The request holds copies of the tags, and the queue is emptied only after the send was
    // accepted.
    m_tags.clear();
    if (m_dropped > 0) {
        engine::LogWarning(fmt::format("Action tags: {} dropped while they could not be sent", m_dropped));
        m_dropped = 0;
    }
    // Gives the next small batch its full wait again.
    m_countdown = 1;
}

}  // namespace kestrow::app
