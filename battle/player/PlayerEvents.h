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

// A player's periodic values of the room status, in client units.
struct PlayerStatusEvent {
    static constexpr std::string_view kName = app::event::names::Battle::PlayerInternal::STATUS_UPDATE;
    std::int32_t playerId = 0;
    float extraHp = 0;
    float currentEnergy = 0;
    float currentRushPower = 0;
    std::int32_t modeBuffLevel = 0;
};

// Plain names the HUD, the tutorial and the resource mode listen to.
inline constexpr std::string_view kMainPlayerScoreEvent = "mainPlayerScore";
inline constexpr std::string_view kRecoveryResourceBeginEvent = "recoveryResourceBegin";
inline constexpr std::string_view kRecoveryResourceEndEvent = "recoveryResourceEnd";
inline constexpr std::string_view kAnyRecoveryResourceSuccessEvent = "anyRecoveryResourceSuccess";

struct RecoveryResourcesEventInfo {
    std::int32_t playerID = 0;
    bool isSucceed = false;
    std::int32_t resourcesCount = 0;
};

}  // namespace kestrow::battle
