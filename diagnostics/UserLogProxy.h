#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "Common.pb.h"
#include "app/base/ActionLog.h"
#include "app/base/Proxy.h"
#include "protocol/MessageNamespace.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

// The client action tags: each report is stamped and queued, and the queue goes to the gateway
// in one request from a run every two seconds, once the player login has been answered and
// while the gateway is connected. The queue is bounded: while offline the oldest tags go first.
class UserLogProxy : public Proxy, public IActionLog {
public:
    // The tag kinds that are made only while their bit is set in `enableLogType` (the local
    // configuration's `userLogType` at the proxy's start).
    enum UserLogType : std::int32_t {
        Resource_Load = 1,
        Resource_Download = 2,
    };

    static constexpr float kRunInterval = 2.0f;
    // More queued tags than this are sent by the next run.
    static constexpr std::size_t kSendAtOnce = 10;
    // The most tags kept while they cannot be sent; older ones are dropped.
    static constexpr std::size_t kMaxQueued = 200;

    void OnInit() override;
    KESTROW_BASE_CALL(Proxy, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(Proxy, OnDestroy)
    void Update() override;
    KESTROW_BASE_CALL(Proxy, Update)

    // Queues one tag made now; `extra` is the JSON text of its record, or empty.
    void AddTag(message::Const_ClientActionTagType type, std::string extra = {}) override;
    void ActionTagResource(std::string_view path, float startTime, float endTime) override;
    void ActionTagResource(std::string_view path, float time) override;
    bool EnableLogType(UserLogType type) const {
        KESTROW_PATCHABLE(UserLogProxy, EnableLogType, type);
        return (enableLogType & type) != 0;
    }
    std::int32_t enableLogType = 0;
    // The device tag sent at every entry of the login state.
    void ActionTagDevice() {
        KESTROW_PATCHABLE(UserLogProxy, ActionTagDevice);
        AddTag(message::Const::active_device);
    }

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
    bool started() const {
        KESTROW_PATCHABLE(UserLogProxy, started);
        return m_started;
    }

private:
    void OnPlayerLoginReply(net::NetMsgRouter& router, net::NetworkMessage& msg);
    void Run();

    std::deque<message::ClientActionTag> m_tags;
    std::size_t m_dropped = 0;
    std::int32_t m_countdown = 1;
    bool m_started = false;
    float m_nextRun = -1;
};

}  // namespace kestrow::app
