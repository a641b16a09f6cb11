/*
 * Decides from a skill's row whether it needs an enemy under the crosshair, then asks the battle's
 * own targeting whether one is there now. The precondition text is tried first and the knife
 * second; a row matching neither comes back with the defaults, not aimed and with target -1.
 */
#include "shell/run/RunHunt.h"

#include <fmt/format.h>

#include "battle/actions/PlayerActionMachine.h"
#include "battle/actions/PlayerActionServices.h"
#include "battle/actions/PlayerActionSkillTargets.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/IPlayerTables.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/PlayerFaces.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/BattleRows.h"
#include "data/battle/PlayerData.h"
#include "data/battle/SummonedData.h"
#include "engine/Math.h"

namespace kestrow::app {

namespace {

// A knife is thrown at an enemy no farther than it flies.
constexpr float kKnifeRange = 35.0f;

// The body under the crosshair is an enemy's: a knife thrown at a mate is wasted.
bool IsEnemy(const battle::PlayerActionMachine& machine, std::int32_t playerID) {
    // Any missing link on the way (no local player, no world, unknown id, no data) answers false,
    // so an unidentified body is not treated as an enemy.
    const battle::ILocalPlayer* self = machine.mainPlayer();
    const auto& players = self != nullptr ? self->battlePlayer().world() : nullptr;
    const battle::IBattlePlayer* other = players ? players->Player(playerID) : nullptr;
    const data::PlayerData* theirs = other != nullptr ? other->playerData() : nullptr;
    const data::PlayerData* own = machine.playerData();
    return theirs != nullptr && own != nullptr && theirs->camp() != own->camp();
}

// A row with summoned id 0 or below skips the table lookup and is no knife.
bool ThrowsKnife(const config::TableSkill& row) {
    const auto summoned = row.summonedId > 0 ? config::TableSummoned::Get(row.summonedId) : nullptr;
    return summoned != nullptr && summoned->itemType == static_cast<int>(data::battle::ESummoned::FlyKnife);
}

}  // namespace

// The search calls fill `target` by reference, so each runs before the text that prints it.
AimedSkillLook LookAimedSkill(battle::PlayerActionMachine& machine, const config::TableSkill& row) {
    AimedSkillLook look;
    std::int32_t target = -1;
    // Takes precedence over the knife test: a row with this precondition is judged as a back
    // strike whatever it summons.
    if (row.precondition == "backHunt") {
        engine::Vector3 spot;
        engine::Quaternion facing;
        look.aimed = true;
        // The check also fills a spot and a facing, which are not used here; only its answer and
        // the target are kept.
        look.ready = machine.skillTargets().CheckHuntPlayer(row.limitDistance, target, spot, facing);
        look.what = fmt::format("from behind player {} within {} m", target, row.limitDistance);
    } else if (row.precondition == "forwardHunt") {
        look.aimed = true;
        look.ready = machine.CheckCutterPlayer(row.limitDistance, target);
        look.what = fmt::format("on marked player {} in front within {} m", target, row.limitDistance);
    } else if (ThrowsKnife(row)) {
        look.aimed = true;
        // The order matters: the search must fill the target before its camp is compared. With a
        // mate in front, the search succeeds but the look is not ready.
        look.ready =
            machine.skillTargets().SearchAimPlayerInRange(kKnifeRange, target) && IsEnemy(machine, target);
        look.what = fmt::format("thrown at player {} in front within {} m", target, kKnifeRange);
    }
    // Set even when not ready, so read it together with `ready`.
    look.target = target;
    return look;
}

}  // namespace kestrow::app
