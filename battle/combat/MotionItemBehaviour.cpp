/*
 * Carries a summoned object through its life: thrown into the scene, driven by server statuses,
 * and finally given back to the world. UpdateState copies each status into the data record and, on
 * a change of state, ChangeStateEffect calls that state's entry operation, which derived kinds
 * override. HandleDelete releases the work effect and removes the object from the world, and
 * Destroy pools or destroys the model. Init has to run before a throw if the body is to take part,
 * since the rigidbody is found there.
 */
#include "battle/combat/MotionItemBehaviour.h"

#include "app/util/SceneObjectHelper.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/Camera.h"
#include "engine/Time.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

using data::battle::ESummoned;
using data::battle::ESummonedState;

float SummonedServices::Realtime() const {
    return client.frameTime().Realtime();
}

// Null when there is no data or when it is of another type, so each caller checks before use.
data::battle::SummonedDataBase* MotionItemBehaviour::itemData() const {
    return dynamic_cast<data::battle::SummonedDataBase*>(data.get());
}

BattleSceneProxy* MotionItemBehaviour::World() const {
    return m_services ? m_services->client.proxy<BattleSceneProxy>() : nullptr;
}

// Server time of the battle; without services it is 0, which callers cannot tell from a real start
// time.
float MotionItemBehaviour::Now() const {
    return m_services ? m_services->battle.ServerTime() : 0.0f;
}

void MotionItemBehaviour::Init() {
    if (!m_rigidbody) {
        m_rigidbody = gameObject().GetComponent<engine::physics::Rigidbody>();
    }
    // The lock point is the named node if the model has one, else the rigidbody's transform, else
    // the object's own. m_lockTransform is therefore set after every Init.
    engine::Transform* lock = app::SceneObjectHelper::GetNodeTransform(&gameObject(), kLockNode);
    if (lock == nullptr) {
        lock = m_rigidbody ? &m_rigidbody->transform() : &transform();
    }
    m_lockTransform = lock;
}

void MotionItemBehaviour::Hide() {
    isShow = false;
    gameObject().SetActive(false);
}

// Places and shows the object, gives a free body its push, then enters the state the record
// already holds. Derived kinds call this before their own setup.
void MotionItemBehaviour::Throw(const engine::Vector3& position, const engine::Vector3& velocity,
                                data::battle::EMotionType motionType) {
    using data::battle::EMotionType;
    transform().SetPosition(position);
    ChangeLayer();
    gameObject().SetActive(true);
    for (auto* particles : gameObject().GetComponentsInChildren<engine::effects::ParticleSystem>()) {
        // Looping is switched off before Play, so each system runs through one pass.
        particles->main.loop = false;
        particles->Play(false);
    }
    const auto& summoned = row();
    if (engine::physics::Rigidbody* rigid = body()) {
        // These two motion types are moved by code and get no push; for them flyTime and throwTime
        // stay unchanged. Other types have the velocity added to what the body already has.
        rigid->SetIsKinematic(motionType == EMotionType::stationary ||
                              motionType == EMotionType::normalStaticAndTriggerMove);
        if (!rigid->isKinematic()) {
            isShow = true;
            rigid->SetVelocity(rigid->velocity() + velocity);
            // The row's stayTime is in milliseconds: 1500 becomes 1.5 seconds. Without a row the
            // flight time is 0.
            flyTime = summoned ? static_cast<float>(summoned->stayTime) / 1000.0f : 0.0f;
            throwTime = m_services ? m_services->Realtime() : 0.0f;
        }
        // A missing row or a gravity factor of 0 turns gravity off altogether, and OnFixedUpdate
        // then has nothing to correct.
        rigid->SetUseGravity(summoned && summoned->gravityFactor != 0.0f);
    }
    BeginShow();
    // An object may first appear when it is already installing or working, so the entry operation
    // of its recorded state runs here without waiting for a change.
    if (const auto* record = itemData()) {
        ChangeStateEffect(record->summonedState, summoned ? summoned->itemType : ESummoned::None, position,
                          transform().rotation());
    }
}

void MotionItemBehaviour::OnFixedUpdate() {
    engine::physics::Rigidbody* rigid = body();
    const auto& summoned = row();
    if (rigid == nullptr || !rigid->useGravity() || !summoned) {
        return;
    }
    const float dt = engine::Time::fixedDeltaTime();
    // The engine's gravity: 9.81 m/s² down.
    const engine::Vector3 gravity(0.0f, -9.81f, 0.0f);
    // Gives back the part of gravity the row does not want. With a factor of 0.25 and a step of
    // 0.02 s, the engine adds −0.1962 m/s and this returns 0.14715, leaving −0.04905, a quarter. A
    // factor of 1 changes nothing.
    rigid->SetVelocity(rigid->velocity() - gravity * (dt * (1.0f - summoned->gravityFactor)));
}

void MotionItemBehaviour::UpdateState(float serverTime, bool isVisible, int lifeTimeMs,
                                      const engine::Vector3& position, const engine::Quaternion& rotation,
                                      ESummonedState state, int hpServer, int maxHpServer, int targetID,
                                      int targetType, bool isLifeTimeCosting, bool forceEnter) {
    auto* record = itemData();
    if (record == nullptr) {
        return;
    }
    // The server counts hit points in thousandths, so 75000 becomes 75.
    record->SetHp(static_cast<float>(hpServer) * 0.001f);
    record->SetMaxHP(static_cast<float>(maxHpServer) * 0.001f);
    record->lifeTime = static_cast<float>(lifeTimeMs) / 1000.0f;
    record->isVisible = isVisible;
    record->targetID = targetID;
    record->targetType = targetType;
    // The old state is saved before it is overwritten, because both tests below depend on it.
    const ESummonedState previous = record->summonedState;
    record->summonedState = state;
    record->isLastTimeCosting = isLifeTimeCosting;
    if (isLifeTimeCosting) {
        // The remaining life counts from the status's time.
        record->createTime = serverTime;
    }
    // A repeated status with the same state does not run the entry operation again unless
    // forceEnter is set, so effects are not started twice.
    if (previous != state || forceEnter) {
        const auto& summoned = row();
        ChangeStateEffect(state, summoned ? summoned->itemType : ESummoned::None, position, rotation);
    }
    // Runs once the object leaves notActive, after the new state's entry operation.
    if (previous == ESummonedState::notActive && state != ESummonedState::notActive) {
        ExistShow();
    }
    // Written last, so the entry operations above still see the time of the previous status.
    currentStateBeginServerTime = serverTime;
}

// Calls the entry operation of a state. Position and rotation matter only for working, where the
// body is moved to the server's pose before BeginWorking fixes it there. Trigger has no operation
// here; a kind that needs one handles it in its own UpdateState, as the mine does.
void MotionItemBehaviour::ChangeStateEffect(ESummonedState state, ESummoned itemType,
                                            const engine::Vector3& position,
                                            const engine::Quaternion& rotation) {
    switch (state) {
        case ESummonedState::notActive:
            BeginShow();
            return;
        case ESummonedState::installing:
            BeginInstall();
            return;
        case ESummonedState::standby:
            BeginStandby();
            return;
        case ESummonedState::working:
            // The shield stays in its owner's hand and the hook on its line.
            if (itemType != ESummoned::RiotShield && itemType != ESummoned::Hook) {
                // The body is raised by centerOffset along world up: a server height of 2.0 with
                // an offset of 0.3 puts it at 2.3.
                if (engine::physics::Rigidbody* rigid = body()) {
                    rigid->transform().SetPositionAndRotation(position + engine::Vector3::up() * centerOffset,
                                                              rotation);
                }
            }
            BeginWorking();
            return;
        case ESummonedState::trigger:
            return;
    }
}

// Stops the body, makes it kinematic so that physics no longer moves it, and asks for the row's
// work effect if it has one. The effect is stored on delivery for HandleDelete to release.
void MotionItemBehaviour::BeginWorking() {
    if (engine::physics::Rigidbody* rigid = body()) {
        rigid->SetVelocity(engine::Vector3::zero());
        rigid->SetIsKinematic(true);
    }
    const auto& summoned = row();
    if (!summoned || summoned->workEffect <= 0 || !m_services || !m_services->playEffect) {
        return;
    }
    // The callback holds a handle, not a plain pointer, because the object may be gone by the time
    // the effect arrives.
    m_services->playEffect(summoned->workEffect, transform(),
                           [self = engine::Handle<MotionItemBehaviour>(this)](engine::GameObject* effect) {
                               if (MotionItemBehaviour* live = self.Get();
                                   live != nullptr && effect != nullptr) {
                                   live->m_installParticles = effect;
                               }
                           });
}

void MotionItemBehaviour::HandleDelete() {
    if (engine::GameObject* effect = m_installParticles.Get()) {
        const auto& summoned = row();
        if (summoned && m_services && m_services->releaseEffect) {
            m_services->releaseEffect(summoned->workEffect, *effect);
        }
    }
    m_installParticles = nullptr;
    const int id = data ? data->id : 0;
    BattleSceneProxy* world = World();
    // The world destroys what it holds; an object it does not hold (never thrown) goes by itself.
    const bool held = world != nullptr && world->GetSummonedController(id) == this;
    if (world != nullptr) {
        world->RemoveSummoned(id);
    }
    // This relies on the lookup made before RemoveSummoned. Asked afterwards, the world would no
    // longer hold the object, and one it had just destroyed would be destroyed again.
    if (!held) {
        Destroy();
    }
}

void MotionItemBehaviour::CheckAndSetPos() {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return;
    }
    const engine::Vector3 from = camera->transform().position();
    const engine::Vector3 d = (transform().position() - from).normalized();
    engine::physics::RaycastHit hit;
    // The line runs 0.22 m past the object, so a wall just behind it counts too. With the object
    // 2.0 m from the camera and a wall at 2.1 m, it is pulled back to 1.88 m.
    if (engine::physics::Physics::Linecast(from, transform().position() + d * 0.22f, hit, kEnvironmentMask)) {
        transform().SetPosition(hit.point - d * 0.22f);
    }
}

// Puts the model on the friendly layer only when owner and main player are both known and share a
// camp; in all other cases it gets the enemy layer.
void MotionItemBehaviour::ChangeLayer() {
    bool friendly = false;
    BattleSceneProxy* world = World();
    if (const auto* record = itemData(); record != nullptr && world != nullptr) {
        const auto* players = world->playerDataRegistry();
        const auto* owner = players != nullptr ? players->GetPlayerData(record->ownerPlayerID) : nullptr;
        const auto* main = players != nullptr ? players->mainPlayerData() : nullptr;
        friendly = owner != nullptr && main != nullptr && owner->camp() == main->camp();
    }
    app::SceneObjectHelper::ChangeLayer(&gameObject(), friendly ? kFriendLayer : kEnemyLayer);
}

namespace {

// The effect once at `position`, its up axis turned to world up once delivered.
void PlayUpright(const SummonedServices& services, int effectID, const engine::Vector3& position) {
    if (effectID <= 0 || !services.playEffectAt) {
        return;
    }
    services.playEffectAt(effectID, position, engine::Vector3::forward(), [](engine::GameObject* effect) {
        if (effect != nullptr) {
            effect->transform().SetUp(engine::Vector3::up());
        }
    });
}

}  // namespace

// Static, with everything passed in, so the effects can be played without the object itself. An ID
// of 0 or less in the row means no effect, sound or hole.
void MotionItemBehaviour::PlayExplisionParticles(const SummonedServices& services,
                                                 const engine::Vector3& position, int summonedID) {
    const auto summoned = services.tables ? services.tables->Summoned(summonedID) : std::nullopt;
    if (!summoned) {
        return;
    }
    const auto& motion = summoned->motionTable();
    PlayUpright(services, motion.explosionEffect, position);
    if (motion.explosionSound > 0 && services.playSound) {
        services.playSound(motion.explosionSound, position);
    }
    engine::physics::RaycastHit hit;
    // A hole needs a surface within 0.1 m below the point, so an explosion higher in the air
    // leaves none. It is placed 0.05 m off the surface along the normal, so the two do not
    // coincide.
    if (motion.holeEffect >= 1 && services.playEffectAt &&
        CheckEnvironment(position, engine::Vector3::down(), hit)) {
        services.playEffectAt(motion.holeEffect, hit.point + hit.normal * 0.05f, hit.normal, nullptr);
    }
}

// Plays the row's deadEffect alone, with no sound and no hole.
void MotionItemBehaviour::PlayNeturalDeadParticles(const SummonedServices& services,
                                                   const engine::Vector3& position, int summonedID) {
    const auto summoned = services.tables ? services.tables->Summoned(summonedID) : std::nullopt;
    if (summoned) {
        PlayUpright(services, summoned->motionTable().deadEffect, position);
    }
}

bool MotionItemBehaviour::CheckEnvironment(const engine::Vector3& pos, const engine::Vector3& dir,
                                           engine::physics::RaycastHit& hit) {
    // Starting 0.1 m back lets the ray meet a surface that `pos` lies on or slightly behind.
    // Looking down from a height of 0.05, it covers 0.15 to −0.05 and finds a floor at 0.
    return engine::physics::Physics::Raycast(pos - dir * 0.1f, dir, hit, 0.2f, kEnvironmentMask);
}

// Components are cleared first in both cases. Only a model with a realPath and a living world can
// go to the pool; others are destroyed by BattleEntity.
void MotionItemBehaviour::Destroy() {
    ClearComponents();
    isShow = false;
    if (BattleSceneProxy* world = World(); world != nullptr && !realPath.empty()) {
        // The pool strips this component from the model and parks the model for the next object.
        world->FreeMotionModel(realPath, &gameObject());
        // The pool has stripped this component by now, so no member may be touched after the call.
        return;
    }
    BattleEntity::Destroy();
}

}  // namespace kestrow::battle
