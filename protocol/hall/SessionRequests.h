#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "Common.pb.h"
#include "Player.pb.h"
#include "SyncInfo.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::hall {

// Shop id that stands for every shop: the snapshot refreshes all of them.
inline constexpr std::int32_t kAllShopsId = 100;

// Step id the tutorial records for a finished segment.
inline constexpr std::int32_t kFinishedStep = -1;

// The hall snapshot request: a free refresh of every shop (encodes to 12 02 10 64).
void FillSyncInfoRequest(message::SyncInfoRequest& request);

// The one move that reports a whole tutorial segment as done.
void AddFinishedSegment(message::PlayerTutorialStepUpdateRequest& request, std::int32_t segmentId);

// The device id the logins send: the platform's device UUID, or the engine's
// device identifier when the platform reports none.
std::string DeviceIdOrFallback(std::string_view platformUuid, std::string_view engineIdentifier);

struct PlayerLoginFields {
    std::string sessionId;
    std::string deviceId;
    message::Const_ChatLanguage language = message::Const::English;
    bool firstLoginOfProxy = true;
    std::int64_t playerUid = 0;
};

// eventType is 0 for the first player login a login proxy sends, 1 afterwards;
// gateSessionId is never filled.
void FillPlayerLoginRequest(message::PlayerLoginRequest& request, const PlayerLoginFields& fields);

// An action tag stamped with the time in whole seconds since 1970 (UTC) and the
// device's whole-hour UTC offset.
void FillClientActionTag(message::ClientActionTag& tag, std::chrono::system_clock::time_point now,
                         std::chrono::minutes utcOffset, message::Const_ClientActionTagType type,
                         std::string extra);

}  // namespace kestrow::protocol::hall
