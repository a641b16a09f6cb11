/*
 * Launches a rocket and a knife in a straight line from the main player's client, and hides the
 * mesh of a thrown field once it works. Each parameterless Throw() fixes the start pose first,
 * derives the velocity from it, sends the shot to the server, then starts the flight through the
 * base overload that takes a position and a velocity. On other clients the parameterless form
 * returns without moving anything.
 */
#include "battle/combat/RPGBehaviour.h"

#include "battle/combat/SummonedAim.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/session/BattleEntity.h"
#include "battle/session/GamePlayProxy.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::battle {

using data::battle::EMotionType;

namespace {

// Empty when there are no services, no ray function or no ray this time; the rocket then flies
// along its owner's own forward.
std::optional<engine::Vector3> CameraForward(const SummonedServices* services) {
    const auto ray = services != nullptr && services->crosshairRay ? services->crosshairRay() : std::nullopt;
    return ray ? std::optional<engine::Vector3>(ray->direction) : std::nullopt;
}

}  // namespace

void RPGBehaviour::Init() {
    SummonedBehaviourBase::Init();
}

void RPGBehaviour::Throw() {
    IBattlePlayer* owner = OwnerEntity();
    isMainPlayer = owner != nullptr && owner->IsMainPlayer();
    const auto& summoned = row();
    if (!isMainPlayer || !summoned) {
        return;
    }
    const IPlayerDisplayObject* display = owner->playerDisplayObject();
    const std::optional<engine::Vector3> muzzle =
        display != nullptr ? display->slots().FirePointPosition() : std::nullopt;
    if (!muzzle) {
        return;
    }
    transform().SetPosition(*muzzle);
    CheckAndSetPos();
    const engine::Vector3 forward = CameraForward(services()).value_or(owner->transform().forward());
    transform().SetRotation(SummonedAim::AimRotation(forward, summoned->motionTable().throwAngle));
    // Read from the transform after SetRotation, so the throw angle is part of the velocity; taken
    // earlier it would hold the old heading.
    const engine::Vector3 velocity = transform().forward() * summoned->throwSpeed;
    message::MotionInfo motion = MotionRecord(velocity, false, message::CustomEnum::motion_type_straightLine);
    if (auto* play = services()->client.proxy<GamePlayProxy>()) {
        play->SendRpgFire(motion);
    }
    SummonedBehaviourBase::Throw(*muzzle, velocity, EMotionType::straight);
}

void RPGBehaviour::OnFixedUpdate() {
    const SummonedServices* live = services();
    const float now = live != nullptr ? live->Realtime() : 0.0f;
    // With throwTime 12 and flyTime 3, the first fixed step at or after 15 ends the flight.
    if (isShow && now >= throwTime + flyTime) {
        ExplosionMainPlayer();
    }
    SummonedBehaviourBase::OnFixedUpdate();
}

void RPGBehaviour::OnCollisionEnter(const engine::physics::Collision& /*contact*/) {
    if (isShow) {
        ExplosionMainPlayer();
    }
}

void FlyKnifeBehaviour::Throw() {
    IBattlePlayer* owner = OwnerEntity();
    isMainPlayer = owner != nullptr && owner->IsMainPlayer();
    const auto& summoned = row();
    if (!isMainPlayer || !summoned) {
        return;
    }
    const engine::Vector3 spawn = SummonedAim::SpawnPoint(*owner, *summoned);
    const SummonedServices* live = services();
    const auto ray = live != nullptr && live->crosshairRay ? live->crosshairRay() : std::nullopt;
    // Without a crosshair ray the knife heads for a point kAimDistance ahead of its spawn point.
    engine::Vector3 target = spawn + owner->transform().forward() * kAimDistance;
    if (ray) {
        target = SummonedAim::PointPastOwner(*ray, *owner, kAimDistance, kAimMask);
    }
    transform().SetPosition(spawn);
    // A target equal to the spawn point gives no direction to look along, so the current rotation
    // stays.
    if (target != spawn) {
        transform().SetRotation(engine::Quaternion::LookRotation(target - spawn));
    }
    const engine::Vector3 velocity = transform().forward() * summoned->throwSpeed;
    SendUseSlot(velocity, message::CustomEnum::skill_normal, false,
                message::CustomEnum::motion_type_straightLine);
    SummonedBehaviourBase::Throw(spawn, velocity, EMotionType::straight);
}

void FireSeaBehaviour::BeginWorking() {
    // The true argument includes inactive children, so a mesh switched on later stays hidden too.
    for (auto* mesh : gameObject().GetComponentsInChildren<engine::rendering::SkinnedMeshRenderer>(true)) {
        mesh->SetEnabled(false);
    }
    SummonedBehaviourBase::BeginWorking();
}

}  // namespace kestrow::battle
