#pragma once
// The player-scoped events the players proxy sends, keyed (player kind 1, player id, name), and
// their bodies. Receivers copy what they keep.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "SCP_FireSync.pb.h"
#include "app/events/EventNames.h"
#include "framework/events/DispatchableKey.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

inline constexpr std::int32_t kPlayerEventKind = 1;

inline framework::DispatchableKeyView PlayerEventKey(std::int32_t playerId, std::string_view name) {
    return framework::DispatchableKeyView(kPlayerEventKind, playerId, name);
}

// Plain names the HUD, the tutorial and the resource mode listen to.
inline constexpr auto kMainPlayerScoreEvent = app::event::names::Battle::Message::mainPlayerScore;
inline constexpr auto kRecoveryResourceBeginEvent = app::event::names::Battle::Message::recoveryResourceBegin;
inline constexpr auto kRecoveryResourceEndEvent = app::event::names::Battle::Message::recoveryResourceEnd;
inline constexpr auto kAnyRecoveryResourceSuccessEvent =
    app::event::names::Battle::Message::anyRecoveryResourceSuccess;

struct RecoveryResourcesEventInfo {
    std::int32_t playerID = 0;
    bool isSucceed = false;
    std::int32_t resourcesCount = 0;
};

}  // namespace kestrow::battle
