/*
 * Runs the placed robots: one shared base for setting down, installing and posing, and on top of
 * it the shooting, discharging, flying, flame and launching kinds. The owner's client sends the
 * placement record and then starts the throw; the poses come from sync messages that are cached
 * first and written to the transforms in the late update. Fire and flame messages arrive as entity
 * events and only drive animation, sound, effects and trails, with the hits read from the message.
 * Effects, materials and trails come through callbacks that may run after the robot is gone, so
 * these capture a handle and test it. Init must run first, because it finds the turret, gun and
 * muzzle nodes that the later steps read.
 */
#include "battle/combat/BatteryRobotBehaviour.h"

#include <algorithm>

#include "app/util/SceneObjectHelper.h"
#include "app/util/Utility.h"
#include "battle/combat/SummonedAim.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/Time.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace kestrow::battle {

using data::battle::EMotionType;
using data::battle::ESummonedState;

namespace {

void StopEffect(engine::GameObject& effect) {
    for (auto* particles : effect.GetComponentsInChildren<engine::effects::ParticleSystem>(true)) {
        particles->Stop();
    }
}

// The loop flag is written before Play so that the run being started already uses it.
void PlayEffect(engine::GameObject& effect, bool loop) {
    for (auto* particles : effect.GetComponentsInChildren<engine::effects::ParticleSystem>(true)) {
        particles->main.loop = loop;
        particles->Play(false);
    }
}

// A served direction as a facing: the previous one while it has no length (two opposite
// directions interpolate to nothing halfway), else the direction made unit.
engine::Vector3 Facing(const engine::Vector3& direction, const engine::Vector3& previous) {
    // The limit is compared with the squared length, so a direction shorter than about 0.001
    // counts as having none. For example (0.0005, 0, 0) squares to 2.5e-7 and gives the previous
    // facing, while (0, 0, 2) gives (0, 0, 1).
    constexpr float kNoLength = 1e-6f;
    return direction.sqrMagnitude() > kNoLength ? direction.normalized() : previous;
}

}  // namespace

// --- the robot ---

data::battle::BatteryRobotData* BatteryRobotBehaviour::batteryRobotData() const {
    // Null when there is no data or when it is of another type, so the result needs a check before
    // use.
    return dynamic_cast<data::battle::BatteryRobotData*>(data.get());
}

// A model may lack one of these nodes or the animator; the handle then stays empty, and the code
// that uses it tests it each time.
void BatteryRobotBehaviour::Init() {
    m_rootTransform = transform();
    m_curretTransform = app::SceneObjectHelper::GetNodeTransform(&gameObject(), kTurretNode);
    m_gunTransform = app::SceneObjectHelper::GetNodeTransform(&gameObject(), kGunNode);
    m_fireTransform = app::SceneObjectHelper::GetNodeTransform(&gameObject(), kFireNode);
    m_animator = gameObject().GetComponentInChildren<engine::animation::Animator>(true);
    SummonedBehaviourBase::Init();
}

// Shared by the robot and the drone, which differ only in the start they pass and in whether the
// begin position was moved beforehand. Without a record nothing is sent and nothing is thrown. The
// message is built from the begin and end poses held in parabolMove, so both must be final before
// this call.
void BatteryRobotBehaviour::PlaceByOwner(const engine::Vector3& start) {
    const auto* record = itemData();
    if (record == nullptr) {
        return;
    }
    SendUseSlot(
        SummonedAim::PlacementRecord(*record, parabolMove.beginPosition(), parabolMove.beginRotation(),
                                     parabolMove.endPosition(), parabolMove.endRotation()),
        nullptr);
    transform().SetRotation(parabolMove.endRotation());
    Throw(start, engine::Vector3::zero(), EMotionType::stationary);
}

// Goes on only for the main player's own robot; with no owner, or another player's, it just leaves
// isMainPlayer false. The begin position is overwritten before PlaceByOwner reads it, so the
// record sent has the same begin and end position.
void BatteryRobotBehaviour::Throw() {
    IBattlePlayer* owner = OwnerEntity();
    isMainPlayer = owner != nullptr && owner->IsMainPlayer();
    if (!isMainPlayer) {
        return;
    }
    // Set down where it is installed: no flight.
    parabolMove.SetBeginPosition(parabolMove.endPosition());
    PlaceByOwner(parabolMove.endPosition());
}

void BatteryRobotBehaviour::Throw(const engine::Vector3& position, const engine::Vector3& velocity,
                                  EMotionType motionType) {
    // The duration is set before the base throw, so that the throw starts with this robot's own
    // down time.
    parabolMove.ResetDuration(m_downDuration);
    SummonedBehaviourBase::Throw(position, velocity, motionType);
}

void BatteryRobotBehaviour::BeginShow() {
    const SummonedServices* live = services();
    if (live != nullptr && live->playEffect) {
        live->playEffect(kNotActiveEffect, transform(),
                         [self = engine::Handle<BatteryRobotBehaviour>(this)](engine::GameObject* effect) {
                             // The effect can arrive late, after the robot is gone or after its
                             // state has moved on. In the second case ExistShow may already have
                             // run and found no effect to stop, so the state is checked again here
                             // and the effect is stopped on arrival.
                             BatteryRobotBehaviour* robot = self.Get();
                             if (robot == nullptr || effect == nullptr) {
                                 return;
                             }
                             robot->m_notActiveParticles = effect;
                             const auto* record = robot->itemData();
                             if (record != nullptr && record->summonedState != ESummonedState::notActive) {
                                 StopEffect(*effect);
                             }
                         });
    }
    // A robot first shown while its record already says installing goes straight into the install
    // step.
    if (const auto* record = itemData();
        record != nullptr && record->summonedState == ESummonedState::installing) {
        BeginInstall();
    }
}

void BatteryRobotBehaviour::ExistShow() {
    if (engine::GameObject* effect = m_notActiveParticles.Get()) {
        StopEffect(*effect);
    }
}

void BatteryRobotBehaviour::BeginInstall() {
    // The search includes inactive children, and only the first box found is switched on. It
    // happens before the base install step runs.
    if (auto* box = gameObject().GetComponentInChildren<engine::physics::BoxCollider>(true)) {
        box->SetEnabled(true);
    }
    SummonedBehaviourBase::BeginInstall();
}

// The three rotations are facing directions, not angles. Nothing moves here: the values are kept
// for ApplyServerPose. On the first message a direction without length falls back along a chain:
// body to the current forward, turret to the body, gun to the turret. With body and turret zero
// and gun (0, 0, 2), body and turret take the current forward and the gun gets (0, 0, 1). The
// assignments must stay in this order, since each fallback reads the one before.
void BatteryRobotBehaviour::MoveInfoSync(const engine::Vector3& position, const engine::Vector3& rotation,
                                         const engine::Vector3& turretRotateion,
                                         const engine::Vector3& gunRotation, int targetID, int targetType) {
    const bool first = !m_isServerSyncInfoCached;
    m_syncPosition = position;
    m_syncRotation = Facing(rotation, first ? transform().forward() : m_syncRotation);
    m_syncTurretRotation = Facing(turretRotateion, first ? m_syncRotation : m_syncTurretRotation);
    m_syncGunRotation = Facing(gunRotation, first ? m_syncTurretRotation : m_syncGunRotation);
    m_isServerSyncInfoCached = true;
    if (auto* record = itemData()) {
        record->targetID = targetID;
        record->targetType = targetType;
    }
}

void BatteryRobotBehaviour::ApplyServerPose() {
    // Until the first sync the robot keeps the pose its placement gave it.
    if (!m_isServerSyncInfoCached) {
        return;
    }
    transform().SetPosition(m_syncPosition);
    // The body is turned before the turret and the gun, because turning it afterwards would carry
    // the nodes beneath it away from their own synced facings.
    transform().SetForward(m_syncRotation);
    if (engine::Transform* turret = m_curretTransform.Get()) {
        turret->SetForward(m_syncTurretRotation);
    }
    if (engine::Transform* gun = m_gunTransform.Get()) {
        gun->SetForward(m_syncGunRotation);
    }
}

// The cached pose is written again at each late update, so once a sync has arrived it replaces a
// root position set earlier in the frame, such as the drone's flight step.
void BatteryRobotBehaviour::OnLateUpdate() {
    ApplyServerPose();
}

// --- the bullet robot ---

BulletTrailSpawner* BatteryRobotShootBehaviour::Trails() const {
    const SummonedServices* live = services();
    return live != nullptr ? live->client.get<BulletTrailSpawner>() : nullptr;
}

// Friend means the same camp as the main player. An unknown owner gives no value rather than
// false, so the caller can leave the trail out instead of showing it as an enemy's. A known owner
// with no main player counts as not friendly.
std::optional<bool> BatteryRobotShootBehaviour::OwnerIsFriend() const {
    const auto* record = itemData();
    const BattleSceneProxy* world = World();
    const auto* players = world != nullptr ? world->playerDataRegistry() : nullptr;
    const auto* owner =
        players != nullptr && record != nullptr ? players->GetPlayerData(record->ownerPlayerID) : nullptr;
    if (owner == nullptr) {
        return std::nullopt;
    }
    const auto* main = players->mainPlayerData();
    return main != nullptr && main->camp() == owner->camp();
}

void BatteryRobotShootBehaviour::OnInit() {
    BatteryRobotBehaviour::OnInit();
    RegisterEntityEventOf<app::event::Battle::FireSync>(
        app::event::Battle::FireSync::FIRE, framework::Callback<const app::event::Battle::FireSync&>(
                                                [this](const app::event::Battle::FireSync& evt) {
                                                    // An event without a message is dropped.
                                                    if (evt.fireSync != nullptr) {
                                                        FireSync(*evt.fireSync);
                                                    }
                                                }));
    InitAimLine();
}

void BatteryRobotShootBehaviour::InitAimLine() {
    if (engine::Transform* held = transform().Find(AIM_LINE_PARENT)) {
        // A model back from the pool keeps its line.
        m_aimLine = held->gameObject().GetComponent<engine::rendering::LineRenderer>();
        if (engine::rendering::LineRenderer* line = m_aimLine.Get()) {
            // The material is taken back from the kept line, so SetLineMat can switch on again
            // what Destroy switched off, without another load.
            lineMat = line->sharedMaterial();
        }
        SetLineMat();
        return;
    }
    engine::GameObject& parent = engine::GameObject::Create(AIM_LINE_PARENT, &transform());
    auto& line = parent.AddComponent<engine::rendering::LineRenderer>();
    // A new line stays off until SetLineMat has given it a material.
    line.SetEnabled(false);
    line.receiveShadows = false;
    line.shadowCastingMode = engine::rendering::ShadowCastingMode::Off;
    line.startWidth = aimLineWidth;
    line.endWidth = aimLineWidth;
    line.SetPositionCount(2);
    m_aimLine = line;
    const SummonedServices* live = services();
    if (live != nullptr && live->loadMaterial) {
        live->loadMaterial(kLineMaterial, [self = engine::Handle<BatteryRobotShootBehaviour>(this)](
                                              std::shared_ptr<engine::rendering::Material> material) {
            if (BatteryRobotShootBehaviour* robot = self.Get()) {
                robot->OnLineMatLoadDone(std::move(material));
            }
        });
    }
}

void BatteryRobotShootBehaviour::OnLineMatLoadDone(std::shared_ptr<engine::rendering::Material> material) {
    // A failed load leaves the line as it is, so a newly made one stays disabled.
    if (material) {
        lineMat = std::move(material);
        SetLineMat();
    }
}

// Reached both from the load callback and from the reuse of a pooled line, and does nothing until
// line and material are both there.
void BatteryRobotShootBehaviour::SetLineMat() {
    engine::rendering::LineRenderer* line = m_aimLine.Get();
    if (line == nullptr || !lineMat) {
        return;
    }
    line->SetSharedMaterial(lineMat);
    engine::rendering::MaterialPropertyBlock block;
    // The red goes into this renderer's property block, not into the material, which other lines
    // may share. Reading the block first keeps the other properties already set in it.
    line->GetPropertyBlock(block);
    block.SetColor("_Color", engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    line->SetPropertyBlock(block);
    line->SetEnabled(true);
}

// Answers false, leaving targetPos untouched, when the muzzle or the row is missing or when
// nothing is hit within the work radius.
bool BatteryRobotShootBehaviour::GetAimPos(engine::Vector3& targetPos) const {
    const engine::Transform* muzzle = m_fireTransform.Get();
    const auto& summoned = row();
    if (muzzle == nullptr || !summoned) {
        return false;
    }
    engine::physics::RaycastHit hit;
    if (engine::physics::Physics::Raycast(muzzle->position(), muzzle->forward(), hit, summoned->workRadius)) {
        targetPos = hit.point;
        return true;
    }
    return false;
}

void BatteryRobotShootBehaviour::UpdateAimLine() {
    engine::rendering::LineRenderer* line = m_aimLine.Get();
    const engine::Transform* muzzle = m_fireTransform.Get();
    const auto& summoned = row();
    if (line == nullptr || muzzle == nullptr || !summoned) {
        return;
    }
    const engine::Transform* turret = m_curretTransform.Get();
    const engine::Vector3 turretForward = turret != nullptr ? turret->forward() : muzzle->forward();
    // The line starts slightly ahead of the muzzle along the turret's facing, while its end
    // follows the muzzle's. With the muzzle at the origin, both facing +z and a work radius of 10,
    // it runs from z = 0.05 to the hit point, or to z = 10.05 when there is no hit.
    aimLinePoints[0] = muzzle->position() + turretForward * 0.05f;
    if (!GetAimPos(aimLinePoints[1])) {
        aimLinePoints[1] = aimLinePoints[0] + muzzle->forward() * summoned->workRadius;
    }
    line->SetPositionCount(2);
    line->SetPosition(0, aimLinePoints[0]);
    line->SetPosition(1, aimLinePoints[1]);
}

void BatteryRobotShootBehaviour::OnLateUpdate() {
    // The base call poses the gun first; drawn before it, the line would follow the muzzle's
    // earlier pose.
    BatteryRobotBehaviour::OnLateUpdate();
    UpdateAimLine();
    // The whole object is switched off once the battle has ended, not only its line.
    if (const SummonedServices* live = services(); live != nullptr && live->battle.BattleEnded()) {
        gameObject().SetActive(false);
    }
}

void BatteryRobotShootBehaviour::Destroy() {
    // The line object stays under the model, where InitAimLine finds it again, so it is hidden
    // here rather than removed.
    if (engine::rendering::LineRenderer* line = m_aimLine.Get()) {
        line->SetEnabled(false);
    }
    BatteryRobotBehaviour::Destroy();
}

// Shared by the bullet and electric robots. Animation, sound and muzzle effect are independent: a
// missing animator or muzzle does not silence the sound. The effect also needs a row with a
// particle id above zero.
void BatteryRobotShootBehaviour::PlayShot() {
    if (engine::animation::Animator* animator = m_animator.Get()) {
        animator->SetBool(kFireFlag, true);
    }
    const SummonedServices* live = services();
    if (live != nullptr && live->playSound) {
        live->playSound(kFireSound, transform().position());
    }
    const auto& summoned = row();
    if (engine::Transform* muzzle = m_fireTransform.Get();
        summoned && summoned->summonedTable().fireParticle > 0 && muzzle != nullptr && live != nullptr &&
        live->playEffect) {
        live->playEffect(summoned->summonedTable().fireParticle, *muzzle, [](engine::GameObject*) {});
    }
}

void BatteryRobotShootBehaviour::FireSync(const message::SCP_FireSync& msg) {
    // The shot is played before the checks, so it is seen and heard even when no trail can be
    // drawn.
    PlayShot();
    const engine::Transform* muzzle = m_fireTransform.Get();
    if (muzzle == nullptr) {
        return;
    }
    const std::optional<bool> friendly = OwnerIsFriend();
    BulletTrailSpawner* trails = Trails();
    if (!friendly || trails == nullptr) {
        return;
    }
    // One trail is drawn for each hit in the message, so a message without hits draws none.
    for (const auto& hit : msg.hitinfolst()) {
        trails->ShowOneBulletTrail(-1.0f, muzzle->position(), app::Utility::ToVec3(hit.worldpos()),
                                   *friendly);
    }
}

// --- the electric robot ---

void BatteryRobotDischargingBehaviour::FireSync(const message::SCP_FireSync& msg) {
    PlayShot();
    engine::Transform* muzzle = m_fireTransform.Get();
    BulletTrailSpawner* trails = Trails();
    BattleSceneProxy* world = World();
    if (muzzle == nullptr || trails == nullptr || world == nullptr) {
        return;
    }
    for (const auto& hit : msg.hitinfolst()) {
        // Only players draw an arc.
        if (PlayerEntity* player = world->GetPlayer(hit.objectuid())) {
            // The arc is given the two transforms rather than fixed points, with an offset of one
            // unit up on the player's side.
            trails->ShowElectricTrail(trails->GameTime(), *muzzle, engine::Vector3::zero(),
                                      player->transform(), engine::Vector3(0.0f, 1.0f, 0.0f));
        }
    }
}

// --- the drone ---

void UAVBehaviour::Init() {
    BatteryRobotShootBehaviour::Init();
    // Cleared at each Init, so a drone that is set up again can fly again.
    m_finishFly = false;
    m_transformStateHash = engine::animation::Animator::StringToHash(kTransformState);
}

void UAVBehaviour::Throw() {
    IBattlePlayer* owner = OwnerEntity();
    isMainPlayer = owner != nullptr && owner->IsMainPlayer();
    if (!isMainPlayer) {
        return;
    }
    // The drone sets off from where it is launched.
    PlaceByOwner(parabolMove.beginPosition());
}

void UAVBehaviour::Throw(const engine::Vector3& position, const engine::Vector3& velocity,
                         EMotionType motionType) {
    // The transform animation is started after the base throw.
    BatteryRobotShootBehaviour::Throw(position, velocity, motionType);
    if (engine::animation::Animator* animator = m_animator.Get()) {
        animator->Play(kTransformState, 0);
    }
}

void UAVBehaviour::OnUpdate() {
    const auto* record = itemData();
    engine::Transform* root = m_rootTransform.Get();
    if (record == nullptr || root == nullptr) {
        return;
    }
    const ESummonedState state = record->summonedState;
    // Flies only before the working state and until m_finishFly is set. The direction is taken
    // from begin to end, not from the current position, so it stays the same throughout the
    // flight.
    if ((state == ESummonedState::notActive || state == ESummonedState::installing) && !m_finishFly) {
        const auto& summoned = row();
        const engine::Vector3 end = parabolMove.endPosition();
        const engine::Vector3 direction = (end - parabolMove.beginPosition()).normalized();
        // The step is capped at the distance left, so a long frame does not overshoot. At speed 5
        // and a frame of 0.1 s the step would be 0.5, but with 0.3 left it is 0.3.
        const float step =
            std::min((summoned ? summoned->summonedTable().flySpeed : 0.0f) * engine::Time::deltaTime(),
                     engine::Vector3::Distance(root->position(), end));
        if (step == 0.0f) {
            m_finishFly = true;
            return;
        }
        root->SetPosition(root->position() + direction * step);
    } else if (state == ESummonedState::working) {
        // A working drone is put on the end position, however far its flight had come.
        root->SetPosition(parabolMove.endPosition());
    }
}

// --- the flame robot ---

BulletTrailSpawner* BatteryRobotSpoutFlames::Trails() const {
    const SummonedServices* live = services();
    return live != nullptr ? live->client.get<BulletTrailSpawner>() : nullptr;
}

void BatteryRobotSpoutFlames::Init() {
    BatteryRobotBehaviour::Init();
    if (BulletTrailSpawner* trails = Trails()) {
        // The jet may arrive after this call returns, so the callback tests the robot's handle.
        // The robot keeps only a weak reference, which is why its users lock it first.
        trails->GetCustomHideTrail(m_flamesEffectID,
                                   [self = engine::Handle<BatteryRobotSpoutFlames>(this),
                                    trails](const std::shared_ptr<BulletTrailCustomHide>& trail) {
                                       BatteryRobotSpoutFlames* robot = self.Get();
                                       if (robot == nullptr) {
                                           // The robot went before its jet arrived.
                                           trails->Hide(*trail);
                                           return;
                                       }
                                       robot->m_bulletTrail = trail;
                                       if (engine::GameObject* object = trail->gameObject()) {
                                           // The jet arrives stopped, so no flame shows before a
                                           // begin message.
                                           StopEffect(*object);
                                       }
                                   });
    }
    RegisterEntityEventOf<app::event::Battle::SpoutFlamesSync>(
        app::event::Battle::SpoutFlamesSync::SpoutFlames,
        framework::Callback<const app::event::Battle::SpoutFlamesSync&>(
            [this](const app::event::Battle::SpoutFlamesSync& evt) {
                if (evt.spoutFlames != nullptr) {
                    SyncSpoutFlames(static_cast<int>(evt.spoutFlames->type()));
                }
            }));
}

// Types other than begin and stop are ignored.
void BatteryRobotSpoutFlames::SyncSpoutFlames(int type) {
    if (type == message::CustomEnum::SpoutBegin) {
        BeginSpoutFlames();
    } else if (type == message::CustomEnum::SpoutStop) {
        StopSpoutFlames();
    }
}

void BatteryRobotSpoutFlames::BeginSpoutFlames() {
    if (const auto trail = m_bulletTrail.lock()) {
        if (engine::GameObject* object = trail->gameObject()) {
            // Looping is switched on so that the jet keeps burning until the stop message.
            PlayEffect(*object, true);
        }
    }
}

void BatteryRobotSpoutFlames::StopSpoutFlames() {
    if (const auto trail = m_bulletTrail.lock()) {
        if (engine::GameObject* object = trail->gameObject()) {
            StopEffect(*object);
        }
    }
}

void BatteryRobotSpoutFlames::OnUpdate() {
    const auto trail = m_bulletTrail.lock();
    const engine::Transform* muzzle = m_fireTransform.Get();
    if (trail && muzzle != nullptr) {
        // The jet is placed at the muzzle again on each update, burning or not, so it follows the
        // turning gun.
        trail->BeginShow(0.0f, muzzle->position(), muzzle->forward());
    }
}

void BatteryRobotSpoutFlames::Destroy() {
    if (const auto trail = m_bulletTrail.lock()) {
        if (BulletTrailSpawner* trails = Trails()) {
            // The jet belongs to the spawner and is handed back before the base teardown. The
            // reference is then dropped, so that this robot no longer moves or plays a jet it has
            // given up.
            trails->Hide(*trail);
        }
    }
    m_bulletTrail.reset();
    BatteryRobotBehaviour::Destroy();
}

// --- the launcher robot ---

void BatteryRobotFireSummoned::Init() {
    BatteryRobotBehaviour::Init();
    // The event's content is not read: its arrival alone triggers the launch animation.
    RegisterEntityEventOf<app::event::Battle::FireSummonedSync>(
        app::event::Battle::FireSummonedSync::FireSummoned,
        framework::Callback<const app::event::Battle::FireSummonedSync&>(
            [this](const app::event::Battle::FireSummonedSync&) { OnFireSync(); }));
}

// Uses the same animator flag as the shooting robots, but adds no sound, muzzle effect or trail.
void BatteryRobotFireSummoned::OnFireSync() {
    if (engine::animation::Animator* animator = m_animator.Get()) {
        animator->SetBool(BatteryRobotShootBehaviour::kFireFlag, true);
    }
}

}  // namespace kestrow::battle
