#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "Common.pb.h"
#include "app/base/ActionLog.h"
#include "app/base/GameStates.h"
#include "app/base/Proxy.h"
#include "diagnostics/UserLogRecords.h"
#include "framework/base/Callback.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

// The client action tags: each report is stamped and queued, and the queue goes to the gateway
// in one request from a run every two seconds, once the player login has been answered and
// while the gateway is connected. The queue is bounded: while offline the oldest tags go first.
// A batch leaves the queue only once the gateway took it.
class UserLogProxy : public Proxy, public IActionLog {
public:
    // The tag kinds that are made only while their bit is set in `enableLogType` (the local
    // configuration's `userLogType` at the proxy's start). In battle a kind's bit is its hall bit
    // shifted by `Battle_Start`.
    enum UserLogType : std::int32_t {
        Resource_Load = 1,
        Resource_Download = 2,
        NetRequest = 4,
        UIClick = 8,
        State_Change = 16,
        Page_Change = 32,
        Battle_Resource_Load = 64,
        Battle_Resource_Download = 128,
        Battle_NetRequest = 256,
        Battle_UIClick = 512,
        Battle_State_Change = 1024,
        Battle_Page_Change = 2048,
    };
    static constexpr int Battle_Start = 6;

    static constexpr float kRunInterval = 2.0f;
    // More queued tags than this are sent by the next run.
    static constexpr std::size_t kSendAtOnce = 10;
    // The most tags kept while they cannot be sent; older ones are dropped.
    static constexpr std::size_t kMaxQueued = 200;

    explicit UserLogProxy(GameStatesHandle states = {});

    void OnInit() override;
    KESTROW_BASE_CALL(Proxy, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(Proxy, OnDestroy)
    void Update() override;
    KESTROW_BASE_CALL(Proxy, Update)

    // Queues one tag made now; `extra` is the JSON text of its record, or empty.
    void AddTag(message::Const_ClientActionTagType type, std::string extra = {}) override;
    KESTROW_BASE_CALL(IActionLog, AddTag)
    void ActionTagResource(std::string_view path, float startTime, float endTime) override;
    void ActionTagResource(std::string_view path, float time) override;
    KESTROW_BASE_CALL(IActionLog, ActionTagResource)
    void ActionTagNetRequest(std::string_view remoteIp, std::int32_t requestId, std::string_view requestType,
                             std::string_view replyType, float startTime, float endTime) override;
    KESTROW_BASE_CALL(IActionLog, ActionTagNetRequest)
    // A click routed to a view or list item, at the pointer's pixel.
    void ActionTagClickUI(const std::string& page, const std::string& target, std::int32_t positionX,
                          std::int32_t positionY);
    void ActionTagPageState(std::string_view category, std::string_view lastModuleId,
                            std::string_view moduleId) override;
    KESTROW_BASE_CALL(IActionLog, ActionTagPageState)
    void ActionTagClientState(std::string_view category, std::string_view stage) override;
    KESTROW_BASE_CALL(IActionLog, ActionTagClientState)
    // A state tag of the record's category: it starts where that category's previous one ended,
    // the first one of a category at its own end.
    void ActionTagClientState(userlog::ClientStageLog log);
    void ActionTagLoadingProgress(std::string_view stage) override;
    KESTROW_BASE_CALL(IActionLog, ActionTagLoadingProgress)
    // The battle's summary as the battle state leaves: no tag when the map has no row.
    void ActionTagPerformance(userlog::PerformanceLog log, std::int32_t mapId);
    // A caught exception, never gated.
    void ActionTagException(const userlog::ExceptionLog& log);

    // Whether a tag kind is made now (its battle bit while in battle).
    bool EnableLogType(UserLogType type) const;
    std::int32_t enableLogType = 0;
    // The device tag sent at every entry of the login state.
    void ActionTagDevice();

    std::size_t queued() const {
        KESTROW_PATCHABLE(UserLogProxy, queued);
        return m_tags.size();
    }
    const std::deque<message::ClientActionTag>& queuedTags() const {
        KESTROW_PATCHABLE(UserLogProxy, queuedTags);
        return m_tags;
    }
    std::size_t dropped() const {
        KESTROW_PATCHABLE(UserLogProxy, dropped);
        return m_dropped;
    }
    // The state machine the battle bit and the state tags ask.
    const GameStatesHandle& gameStates() const {
        KESTROW_PATCHABLE(UserLogProxy, gameStates);
        return m_states;
    }
    bool started() const {
        KESTROW_PATCHABLE(UserLogProxy, started);
        return m_started;
    }

private:
    void OnPlayerLoginReply(net::NetMsgRouter& router, net::NetworkMessage& msg);
    void Run();
    void OnClickHandled(const std::string& page, const std::string& target, std::int32_t x, std::int32_t y);
    void SetTelemetry(bool on);

    GameStatesHandle m_states;
    std::deque<message::ClientActionTag> m_tags;
    std::size_t m_dropped = 0;
    std::int32_t m_countdown = 1;
    bool m_started = false;
    float m_nextRun = -1;
    float m_lastClientClickTime = 0;
    float m_lastClientPageTime = 0;
    std::map<std::string, float, std::less<>> m_lastClientStateTimes;
    framework::Callback<const std::string&, const std::string&, std::int32_t, std::int32_t> m_onClick;
};

}  // namespace kestrow::app
