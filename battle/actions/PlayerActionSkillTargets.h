#pragma once
// Whether a targeted skill may be cast: the player under the crosshair within the skill's range,
// the spot behind an enemy that a back-stab lands on, and the knife mark a cutter needs. A check
// that finds its target makes it (with the spot and facing) the skill's.

#include <cstdint>
#include <utility>

#include "engine/Math.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

class IActionPlayer;
struct PlayerActionTriggers;

class PlayerActionSkillTargets {
public:
    // `client`: the client whose aim finds the body under the crosshair.
    PlayerActionSkillTargets(const IActionPlayer& player, framework::Context client,
                             PlayerActionTriggers& triggers)
        : m_player(player), m_client(std::move(client)), m_triggers(triggers) {}

    // A player body under the crosshair within `range`; `playerID` is -1 without a body.
    bool SearchAimPlayerInRange(float range, std::int32_t& playerID) const;
    // An enemy with room behind it and ground below: the spot and facing of the back-stab.
    bool CheckHuntPlayer(float range, std::int32_t& playerID, engine::Vector3& castSkillPosition,
                         engine::Quaternion& castSkillRotataion) const;
    // The same, the target, spot and facing becoming the skill's.
    bool CheckHuntPlayer(float range, std::int32_t& playerID);
    // A player under the crosshair carrying this player's flying-knife mark.
    bool CheckCutterPlayer(float range, std::int32_t& playerID);

private:
    const IActionPlayer& m_player;
    framework::Context m_client;
    PlayerActionTriggers& m_triggers;
};

}  // namespace kestrow::battle
