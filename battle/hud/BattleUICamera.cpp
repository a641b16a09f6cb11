/*
 * Looks up the battle camera on demand, casts lines against the physics world and reads the main
 * player's pelvis position through the scene proxy.
 */
#include "battle/hud/BattleUICamera.h"

#include "battle/player/BattlePlayer.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/Camera.h"
#include "engine/physics/Physics.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

engine::Camera* BattleUICamera::battleCamera() const {
    if (m_camera.Get() == nullptr) {
        // The handle is mutable so that this const method can fill it; while no main camera
        // exists, the next call looks again.
        m_camera = engine::Handle<engine::Camera>(engine::Camera::main());
    }
    return m_camera.Get();
}

bool BattleUICamera::Linecast(const engine::Vector3& from, const engine::Vector3& to, int layerMask) const {
    engine::physics::RaycastHit hit;
    return engine::physics::Physics::Linecast(from, to, hit, layerMask,
                                              engine::physics::QueryTriggerInteraction::Ignore);
}

std::optional<engine::Vector3> BattleUICamera::playerPelvisPosition() const {
    const auto* world = m_client.proxy<BattleSceneProxy>();
    const auto* body = world != nullptr ? AsBattlePlayer(world->mainPlayer()) : nullptr;
    // A missing scene proxy and a null from AsBattlePlayer both end as nullopt, so callers must
    // test the result.
    if (body == nullptr) {
        return std::nullopt;
    }
    return body->GetPelvisPosition();
}

}  // namespace kestrow::battle
