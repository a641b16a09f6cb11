/*
 * Answers what the parts of a display ask about their player, reading the entity's record afresh
 * on each call so that nothing here goes stale. When the entity or its record is absent, the
 * queries return plain defaults such as not main, not alive or id 0, which spares callers the
 * check.
 */
#include "battle/actions/DisplayBasis.h"

#include <utility>

#include "battle/player/BattlePlayer.h"
#include "battle/player/IPlayerTables.h"
#include "battle/player/PlayerSummoned.h"
#include "engine/Time.h"

namespace kestrow::battle {

DisplayBasis::DisplayBasis(PlayerDisplayServices services_, engine::Transform& root, IBattlePlayer& entity)
    : services(std::move(services_)), player(&root), playerCtrl(&entity) {
    // A display made without shared state gets its own, so later code can use the pointer
    // unchecked.
    if (!services.shared) {
        services.shared = std::make_shared<PlayerDisplayShared>();
    }
}

bool IsBoxNode(const engine::GameObject& object) {
    // Case matters and only the start counts: "BoxHead" matches, "HitBox" does not.
    return object.name().starts_with("Box");
}

PlayerData* DisplayBasis::playerData() const {
    return playerCtrl != nullptr ? playerCtrl->playerData() : nullptr;
}

bool DisplayBasis::IsMain() const {
    const PlayerData* data = playerData();
    return data != nullptr && data->isMain();
}

int DisplayBasis::PlayerID() const {
    const PlayerData* data = playerData();
    return data != nullptr ? data->id : 0;
}

bool DisplayBasis::IsAlive() const {
    const PlayerData* data = playerData();
    return data != nullptr && data->isAlive();
}

bool DisplayBasis::ReviveProtect() const {
    const PlayerData* data = playerData();
    return data != nullptr && data->playerState == EPlayerState::reviveProtect;
}

engine::Vector3 DisplayBasis::Position() const {
    return player ? player->position() : engine::Vector3::zero();
}

float DisplayBasis::FrameTime() const {
    return engine::Time::deltaTime();
}

// Goes from skill row to summoned row; a gap at either step gives nullopt.
std::optional<SummonedRow> DisplayBasis::SkillSummoned(int skillID) const {
    const auto& tables = playerCtrl != nullptr ? playerCtrl->tables() : nullptr;
    if (!tables) {
        return std::nullopt;
    }
    const auto skill = tables->Skill(skillID);
    return skill ? tables->Summoned(skill->summonedId) : std::nullopt;
}

}  // namespace kestrow::battle
