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

std::optional<engine::Vector3> CameraForward(const SummonedServices* services) {
    const auto ray = services != nullptr && services->crosshairRay ? services->crosshairRay() : std::nullopt;
    return ray ? std::optional<engine::Vector3>(ray->direction) : std::nullopt;
}

// The crosshair's point: the camera sees the thrower's back, so the ray goes on past the thrower's
// own body (a knife aimed at it would fly backward).
engine::Vector3 PointPastOwner(const engine::Ray& ray, const PlayerCtrlBase& owner) {
    constexpr int kMostOwnBoxes = 16;
    constexpr float kPastBox = 0.01f;
    const engine::GameObject* own = &owner.transform().root().gameObject();
    engine::Ray rest = ray;
    float travelled = 0;
    for (int i = 0; i <= kMostOwnBoxes && travelled < FlyKnifeBehaviour::kAimDistance; ++i) {
        engine::physics::RaycastHit hit;
        if (!engine::physics::Physics::Raycast(rest, hit, FlyKnifeBehaviour::kAimDistance - travelled,
                                               FlyKnifeBehaviour::kAimMask)) {
            break;
        }
        const engine::GameObject* root = hit.rootObject();
        const BattleEntity* entity = root != nullptr ? root->GetComponent<BattleEntity>() : nullptr;
        if (root != own && entity != &owner) {
            return hit.point;
        }
        travelled += hit.distance + kPastBox;
        rest = engine::Ray(ray.GetPoint(travelled), ray.direction);
    }
    return ray.GetPoint(FlyKnifeBehaviour::kAimDistance);
}

}  // namespace

void RPGBehaviour::Init() {
    SummonedBehaviourBase::Init();
}

void RPGBehaviour::Throw() {
    PlayerCtrlBase* owner = OwnerEntity();
    isMainPlayer = owner != nullptr && owner->IsMainPlayer();
    const auto& summoned = row();
    if (!isMainPlayer || !summoned) {
        return;
    }
    const IDisplayPoints* display = owner->playerDisplayObject();
    const std::optional<engine::Vector3> muzzle =
        display != nullptr ? display->FirePointPosition() : std::nullopt;
    if (!muzzle) {
        return;
    }
    transform().SetPosition(*muzzle);
    CheckAndSetPos();
    const engine::Vector3 forward = CameraForward(services()).value_or(owner->transform().forward());
    transform().SetRotation(SummonedAim::AimRotation(forward, summoned->motionTable().throwAngle));
    const engine::Vector3 velocity = transform().forward() * summoned->throwSpeed;
    message::MotionInfo motion = MotionRecord(velocity, false, message::CustomEnum::motion_type_straightLine);
    if (auto* play = services()->client.proxy<GamePlayProxy>()) {
        play->SendRpgFire(motion);
    }
    SummonedBehaviourBase::Throw(*muzzle, velocity, EMotionType::straight);
}

void RPGBehaviour::OnFixedUpdate() {
    const SummonedServices* live = services();
    const float now = live != nullptr && live->realtime ? live->realtime() : 0.0f;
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
    PlayerCtrlBase* owner = OwnerEntity();
    isMainPlayer = owner != nullptr && owner->IsMainPlayer();
    const auto& summoned = row();
    if (!isMainPlayer || !summoned) {
        return;
    }
    const engine::Vector3 spawn = SummonedAim::SpawnPoint(*owner, *summoned);
    const SummonedServices* live = services();
    const auto ray = live != nullptr && live->crosshairRay ? live->crosshairRay() : std::nullopt;
    engine::Vector3 target = spawn + owner->transform().forward() * kAimDistance;
    if (ray) {
        target = PointPastOwner(*ray, *owner);
    }
    transform().SetPosition(spawn);
    if (target != spawn) {
        transform().SetRotation(engine::Quaternion::LookRotation(target - spawn));
    }
    const engine::Vector3 velocity = transform().forward() * summoned->throwSpeed;
    SendUseSlot(velocity, message::CustomEnum::skill_normal, false,
                message::CustomEnum::motion_type_straightLine);
    SummonedBehaviourBase::Throw(spawn, velocity, EMotionType::straight);
}

void FireSeaBehaviour::BeginWorking() {
    for (auto* mesh : gameObject().GetComponentsInChildren<engine::rendering::SkinnedMeshRenderer>(true)) {
        mesh->SetEnabled(false);
    }
    SummonedBehaviourBase::BeginWorking();
}

}  // namespace kestrow::battle
