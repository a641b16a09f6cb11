/*
 * Finds the player a targeted skill would hit. SearchAimPlayerInRange does the shared part, from
 * the crosshair to a player id within range. The hunt check then wants an active enemy with a free
 * spot and ground behind it, and the cutter check wants a mark on the target. Both store their
 * result in the triggers, from which the charge state takes its target and spot. The id can be
 * filled in even when a check fails, so callers must go by the returned bool.
 */
#include "battle/actions/PlayerActionSkillTargets.h"

#include "battle/actions/Aim.h"
#include "battle/actions/PlayerActionFaces.h"
#include "battle/actions/PlayerActionServices.h"
#include "battle/actions/PlayerActionTriggers.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerFaces.h"
#include "battle/session/BattleEntity.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {

namespace target_physics = engine::physics;

// Default, IngoreRaycast, HitBox, SummonedFriend, SummonedEnemy: what blocks the spot behind a
// back-stab target.
constexpr int kHuntSpotMask = 787461;
constexpr float kHuntBehindDistance = 1.2f;
constexpr float kHuntGroundRayLength = 273.0f;
constexpr float kSearchSphereRadius = 0.5f;
constexpr const char* kFlyKnifeMark = "wait_fly_knife_kill";

engine::Quaternion FlatLookRotation(const engine::Vector3& direction) {
    engine::Vector3 flat{direction.x, 0, direction.z};
    // A direction straight up or down has no flat part to look along.
    if (flat.sqrMagnitude() <= 0) {
        return engine::Quaternion::identity();
    }
    return engine::Quaternion::LookRotation(flat);
}

const IBattlePlayer* WorldPlayer(const ILocalPlayer& self, std::int32_t playerID) {
    const auto& players = self.battlePlayer().world();
    return players ? players->Player(playerID) : nullptr;
}

}  // namespace

bool PlayerActionSkillTargets::SearchAimPlayerInRange(float range, std::int32_t& playerID) const {
    playerID = -1;
    const framework::GameFacade* registry = m_client.registryOrNull();
    const Aim* aim = registry != nullptr ? Aim::In(*registry) : nullptr;
    const ILocalPlayer* self = m_player.mainPlayer();
    if (aim == nullptr || self == nullptr) {
        return false;
    }
    const engine::Ray& ray = aim->aimScreenPointToRay();
    target_physics::RaycastHit hit;
    // From the camera, past the player's own body, which stands between it and the crosshair.
    if (!aim->CastPastOwn(ray, kSearchSphereRadius, hit, range + 1.0f)) {
        return false;
    }
    const target_physics::Collider* collider = hit.collider.Get();
    // A hit on any other layer ends the search; nothing behind it is considered.
    if (collider == nullptr || collider->gameObject().layer() != ECustomLayerMask::HitBoxLayer) {
        return false;
    }
    engine::GameObject* root = hit.rootObject();
    const auto* entity = root != nullptr ? root->GetComponent<BattleEntity>() : nullptr;
    if (entity == nullptr || entity->data == nullptr) {
        return false;
    }
    playerID = entity->data->id;
    const engine::Vector3 offset = root->transform().position() - self->battlePlayer().transform().position();
    return offset.magnitude() <= range;
}

bool PlayerActionSkillTargets::CheckHuntPlayer(float range, std::int32_t& playerID,
                                               engine::Vector3& castSkillPosition,
                                               engine::Quaternion& castSkillRotataion) const {
    // Reset first, so a failed check leaves no spot from an earlier one.
    castSkillPosition = engine::Vector3::zero();
    castSkillRotataion = engine::Quaternion::identity();
    const ILocalPlayer* self = m_player.mainPlayer();
    if (!SearchAimPlayerInRange(range, playerID) || self == nullptr) {
        return false;
    }
    const IBattlePlayer* target = WorldPlayer(*self, playerID);
    const data::PlayerData* targetData = target != nullptr ? target->playerData() : nullptr;
    const data::PlayerData* own = m_player.playerData();
    if (target == nullptr || !target->IsActive() || targetData == nullptr || own == nullptr ||
        targetData->camp() == own->camp()) {
        return false;
    }
    const engine::Transform& body = target->transform();
    // A target at the origin facing along +z gives a spot at z = -1.2.
    const engine::Vector3 spot = body.position() - body.forward() * kHuntBehindDistance;
    const engine::Vector3 boxCentre = spot + engine::Vector3::up() * PlayerConfig::playerExtend.y;
    // Anything in the box refuses the hunt, trigger colliders included. The box keeps to the world
    // axes whichever way the target faces.
    if (!target_physics::Physics::OverlapBox(boxCentre, PlayerConfig::playerExtend,
                                             engine::Quaternion::identity(), kHuntSpotMask,
                                             target_physics::QueryTriggerInteraction::Collide)
             .empty()) {
        return false;
    }
    target_physics::RaycastHit ground;
    // Starts one unit above the spot so that ground slightly higher than the target's feet is
    // still found. With no ground within the ray's length there is nowhere to stand.
    if (!target_physics::Physics::Raycast(spot + engine::Vector3::up(), engine::Vector3::down(), ground,
                                          kHuntGroundRayLength)) {
        return false;
    }
    castSkillPosition = ground.point;
    // Measured from the ground point, so the player faces the target's back; the height difference
    // is dropped and does not tilt the player.
    castSkillRotataion = FlatLookRotation(body.position() - ground.point);
    return true;
}

bool PlayerActionSkillTargets::CheckHuntPlayer(float range, std::int32_t& playerID) {
    // Writes straight into the triggers, so a failed check also replaces the spot stored before.
    const bool found =
        CheckHuntPlayer(range, playerID, m_triggers.skillCastPosition, m_triggers.skillCastRotation);
    m_triggers.skillTargetPlayerID = playerID;
    return found;
}

bool PlayerActionSkillTargets::CheckCutterPlayer(float range, std::int32_t& playerID) {
    const ILocalPlayer* self = m_player.mainPlayer();
    const data::PlayerData* own = m_player.playerData();
    if (!SearchAimPlayerInRange(range, playerID) || self == nullptr || own == nullptr) {
        return false;
    }
    // Stored before the mark is tested, so the triggers name the aimed player even when the answer
    // is false.
    m_triggers.skillTargetPlayerID = playerID;
    const IBattlePlayer* target = WorldPlayer(*self, playerID);
    const data::PlayerData* targetData = target != nullptr ? target->playerData() : nullptr;
    // The mark is looked up together with the local player's id, and without an entry for that
    // pair the target is refused.
    return targetData != nullptr &&
           targetData->skillBuffData().GetBuffInfoByEffectType(kFlyKnifeMark, own->id) != nullptr;
}

}  // namespace kestrow::battle
