/*
 * Throws a grenade along a parabola, predicts where it lands and slows or explodes it on contact.
 * The local player's Throw() works out spawn point, aim and speed, sends the slot use and passes
 * on to the three-argument Throw, which starts the flight and stores the predicted target. After
 * that the collision callbacks take over, and the row's motion type number decides between a
 * grenade that loses speed and one that explodes when it hits.
 */
#include "battle/combat/GrenadeBehaviour.h"

#include <cmath>

#include "battle/combat/GrenadeTrackLine.h"
#include "battle/combat/SummonedAim.h"
#include "battle/player/PlayerConfig.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

using data::battle::EMotionType;

void GrenadeBehaviour::Init() {
    SummonedBehaviourBase::Init();
    // The search includes inactive children and is skipped when a trail is already set. The
    // renderer's time is remembered so that each throw can restore it.
    if (!trail) {
        trail = gameObject().GetComponentInChildren<engine::rendering::TrailRenderer>(true);
    }
    if (engine::rendering::TrailRenderer* line = trail.Get()) {
        trailTime = line->time;
        line->Clear();
    }
}

void GrenadeBehaviour::Throw() {
    IBattlePlayer* owner = OwnerEntity();
    isMainPlayer = owner != nullptr && owner->IsMainPlayer();
    const auto& summoned = row();
    if (!isMainPlayer || !summoned) {
        return;
    }
    const engine::Vector3 spawn = SummonedAim::SpawnPoint(*owner, *summoned);
    transform().SetPosition(spawn);
    CheckAndSetPos();
    if (engine::physics::Rigidbody* rigid = body()) {
        // A kinematic body is not moved by physics, so it has to be released before the throw
        // gives it a velocity.
        rigid->SetIsKinematic(false);
    }
    const std::optional<engine::Ray> aim =
        services() != nullptr && services()->crosshairRay ? services()->crosshairRay() : std::nullopt;
    // With no services, no crosshair function or no ray from it, the grenade goes where its owner
    // faces.
    const engine::Vector3 forward = aim ? aim->direction : owner->transform().forward();
    // The rotation has to be set before the next two steps: the pitch that determines the speed
    // and the forward direction of the velocity are both read back from the transform.
    transform().SetRotation(SummonedAim::AimRotation(forward, summoned->motionTable().throwAngle));
    const float pitch = SummonedAim::SignedAngle(transform().localEulerAngles().x);
    const engine::Vector3 velocity =
        transform().forward() * GrenadeTrackLine::ThrowSpeed(summoned->motionTable(), pitch);
    SendUseSlot(velocity, message::CustomEnum::skill_normal, false, message::CustomEnum::motion_type_static);
    Throw(spawn, velocity, static_cast<EMotionType>(summoned->motionTable().motionType));
    if (auto* registry = services()->client.registryOrNull()) {
        registry->SendEvent(MessageDefine::OnGrenadeThrowOut);
    }
}

void GrenadeBehaviour::Throw(const engine::Vector3& position, const engine::Vector3& speed,
                             EMotionType /*motionType*/) {
    // The thrower's own body does not stop its grenade.
    if (IBattlePlayer* owner = OwnerEntity()) {
        // Each of the owner's colliders, inactive ones included, is paired with the first collider
        // found on the grenade. This does not depend on the owner being the local player.
        if (auto* own = gameObject().GetComponentInChildren<engine::physics::Collider>(true)) {
            for (auto* collider :
                 owner->gameObject().GetComponentsInChildren<engine::physics::Collider>(true)) {
                engine::physics::Physics::IgnoreCollision(*collider, *own);
            }
        }
    }
    // A grenade always flies its parabola, whatever its row's motion type says.
    SummonedBehaviourBase::Throw(position, speed, EMotionType::parabola);
    if (engine::rendering::TrailRenderer* line = trail.Get()) {
        line->time = trailTime;
        // Clearing again drops whatever the line recorded since Init, so no streak joins an
        // earlier position to this throw.
        line->Clear();
    }
    const auto& summoned = row();
    m_targetPosition =
        summoned ? GetTargetPosition(position, speed, summoned->motionTable()) : engine::Vector3::zero();
}

engine::Vector3 GrenadeBehaviour::GetTargetPosition(const engine::Vector3& throwPosition,
                                                    const engine::Vector3& velocityVector,
                                                    const config::TableMotion& tableMotion) {
    bool hasCollision = false;
    GrenadeTrackLine::CalculateParabolaPath(throwPosition, velocityVector, tableMotion, m_path, hasCollision);
    // The last point of the path is the target whether or not the path ended in a collision, as
    // that flag is not used. An empty path gives the zero vector.
    return m_path.empty() ? engine::Vector3::zero() : m_path.back();
}

// A null object counts as no player, so such a contact uses the factor for other surfaces.
bool GrenadeBehaviour::OnPlayerLayer(const engine::GameObject* object) {
    return object != nullptr && (object->layer() == kPlayerLayer || object->layer() == kMainPlayerLayer);
}

void GrenadeBehaviour::OnCollisionEnter(const engine::physics::Collision& contact) {
    const auto& summoned = row();
    engine::physics::Rigidbody* rigid = body();
    if (!summoned) {
        return;
    }
    if (summoned->motionTable().type == 1 && rigid != nullptr) {
        // The factor is the share of speed lost per hit: at 0.3 a grenade moving at 10 leaves at
        // 7, and at 1 it stops.
        const float f = OnPlayerLayer(contact.gameObject) ? summoned->motionTable().speedReduceFactorHitPlayer
                                                          : summoned->motionTable().speedReduceFactorHitOther;
        rigid->SetVelocity(rigid->velocity() * (1.0f - f));
    } else if (summoned->motionTable().type == 2 && isShow &&
               (contact.gameObject == nullptr || contact.gameObject->tag() != "MainPlayer")) {
        // Type 2 explodes at its first touch while shown. An object tagged MainPlayer does not set
        // it off, but a contact without an object does.
        ExplosionMainPlayer();
    }
}

void GrenadeBehaviour::OnCollisionStay(const engine::physics::Collision& contact) {
    const auto& summoned = row();
    engine::physics::Rigidbody* rigid = body();
    if (!summoned || summoned->motionTable().type != 1 || rigid == nullptr ||
        OnPlayerLayer(contact.gameObject)) {
        return;
    }
    // Rolling friction on floors, none along walls.
    const float upShare = std::fabs(engine::Vector3::Dot(contact.normal.normalized(), engine::Vector3::up()));
    // The share is 1 on a floor and 0 on a wall, and the absolute value makes the normal's sign
    // irrelevant. With a factor of 0.5 and a step of 0.02, a floor leaves 0.99 of the speed per
    // step, a 45-degree slope about 0.993 and a wall all of it. The step time keeps the loss per
    // second about the same at other physics rates.
    rigid->SetVelocity(rigid->velocity() *
                       (1.0f - upShare * summoned->motionTable().speedReduceFactorHitOther *
                                   engine::Time::fixedDeltaTime()));
}

}  // namespace kestrow::battle
