/*
 * Fills the messages a session sends around login: the snapshot request, tutorial progress, the
 * player login and action tags. The fillers write into a message the caller owns. They do not
 * clear it first, so a field not set here keeps its earlier value.
 */
#include "protocol/hall/SessionRequests.h"

#include <utility>

#include "protocol/hall/TimeZoneHours.h"

namespace kestrow::protocol::hall {

void FillSyncInfoRequest(message::SyncInfoRequest& request) {
    auto* shopRefresh = request.mutable_shoprefresh();
    shopRefresh->set_ispay(false);
    shopRefresh->set_shopid(kAllShopsId);
}

void AddFinishedSegment(message::PlayerTutorialStepUpdateRequest& request, std::int32_t segmentId) {
    // Appends, so several calls put several segments in one request; old and new step both carry
    // the finished mark.
    auto* change = request.add_segmentchange();
    change->set_segmentid(segmentId);
    change->set_oldstepid(kFinishedStep);
    change->set_newstepid(kFinishedStep);
}

std::string DeviceIdOrFallback(std::string_view platformUuid, std::string_view engineIdentifier) {
    return std::string(platformUuid.empty() ? engineIdentifier : platformUuid);
}

void FillPlayerLoginRequest(message::PlayerLoginRequest& request, const PlayerLoginFields& fields) {
    request.set_sessionid(fields.sessionId);
    request.set_uuid(fields.deviceId);
    request.set_gamelanguage(fields.language);
    request.set_eventtype(fields.firstLoginOfProxy ? 0 : 1);
    request.set_playeruid(fields.playerUid);
}

void FillClientActionTag(message::ClientActionTag& tag, std::chrono::system_clock::time_point now,
                         std::chrono::minutes utcOffset, message::Const_ClientActionTagType type,
                         std::string extra) {
    // The cast drops the fraction; 2147483648 seconds, one past the 32-bit maximum, is then stored
    // as -2147483648.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // The wire field is 32 bits wide; the conversion wraps (defined since C++20).
    tag.set_logtime(static_cast<std::int32_t>(seconds));
    tag.set_clienttimezone(TimeZoneHours(utcOffset));
    tag.set_actiontype(type);
    tag.set_extra(std::move(extra));
}

}  // namespace kestrow::protocol::hall
