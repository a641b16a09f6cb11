/*
 * Runs a mine on the client from placement to removal, following the states the server reports.
 * The owner's own Throw reports the placement and then calls the positioned Throw, which also
 * gathers the renderers and colliders. UpdateState brings the server's status into the data
 * record, and OnUpdate poses the mine by the state found there. OnFixedUpdate measures the closest
 * enemy first and then drives the effects and beeps from that distance. Warning effects arrive
 * later through callbacks, so visibility is applied again after each delivery.
 */
#include "battle/combat/MineBehaviour.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/combat/SummonedAim.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/Object.h"

namespace kestrow::battle {

using data::battle::EMotionType;
using data::battle::ESummonedState;

namespace {

// The camp of player `id` of the battle; none when the player is not in it.
std::optional<data::ECamp> CampOf(const BattleSceneProxy* world, int id) {
    const auto* players = world != nullptr ? world->playerDataRegistry() : nullptr;
    const auto* player = players != nullptr ? players->GetPlayerData(id) : nullptr;
    return player != nullptr ? std::optional<data::ECamp>(player->camp()) : std::nullopt;
}

// The main player's camp, or none while the world, its registry or that player is absent. Callers
// must treat none as "not friendly" and not compare it as if it were a camp.
std::optional<data::ECamp> MainCamp(const BattleSceneProxy* world) {
    const auto* players = world != nullptr ? world->playerDataRegistry() : nullptr;
    const auto* main = players != nullptr ? players->mainPlayerData() : nullptr;
    return main != nullptr ? std::optional<data::ECamp>(main->camp()) : std::nullopt;
}

// Starts the particle systems of an effect that is already attached, so each beep reuses the same
// object instead of asking for a new one.
void PlayOnce(engine::GameObject& effect) {
    for (auto* particles : effect.GetComponentsInChildren<engine::effects::ParticleSystem>()) {
        particles->Play(false);
    }
}

// 1 − (1 − t)⁵: fast at first, settling at the end.
float QuintEaseOut(float t) {
    // Halfway through, t = 0.5 gives u = 0.5 and 1 − 0.03125 = 0.96875, so nearly all of the way
    // is covered in the first half. The result stays within 0 to 1 when t does.
    const float u = 1.0f - t;
    return 1.0f - u * u * u * u * u;
}

}  // namespace

// The client's clock, used for spacing the beeps; flight and pop-up are timed by Now(), the
// server's clock. The two must not be mixed in one difference.
float MineBehaviour::Realtime() const {
    const SummonedServices* live = services();
    return live != nullptr ? live->Realtime() : 0.0f;
}

// The owner's placement. It does nothing unless the owner is the main player and both the row and
// the record exist. The end pose of parabolMove must be set beforehand, because it is sent as it
// stands.
void MineBehaviour::Throw() {
    IBattlePlayer* owner = OwnerEntity();
    isMainPlayer = owner != nullptr && owner->IsMainPlayer();
    const auto& summoned = row();
    const auto* record = itemData();
    if (!isMainPlayer || !summoned || record == nullptr) {
        return;
    }
    // The begin position must be in parabolMove before the placement record is built, since both
    // the record and the local throw below read it from there.
    parabolMove.SetBeginPosition(SummonedAim::SpawnPoint(*owner, *summoned));
    SendUseSlot(
        SummonedAim::PlacementRecord(*record, parabolMove.beginPosition(), parabolMove.beginRotation(),
                                     parabolMove.endPosition(), parabolMove.endRotation()),
        nullptr);
    // The base Throw takes only a position, so the rotation is set here. The velocity is zero
    // because OnUpdate moves the mine along the parabola and no push is needed.
    transform().SetRotation(parabolMove.endRotation());
    Throw(parabolMove.beginPosition(), engine::Vector3::zero(),
          static_cast<EMotionType>(summoned->motionTable().motionType));
}

void MineBehaviour::Throw(const engine::Vector3& position, const engine::Vector3& speed,
                          EMotionType motionType) {
    SummonedBehaviourBase::Throw(position, speed, motionType);
    const auto* record = itemData();
    // NoTeam stands in when the record or the owner cannot be found, so players of every other
    // camp then count as enemies in the distance check.
    m_ownerCamp = record != nullptr ? CampOf(World(), record->ownerPlayerID).value_or(data::ECamp::NoTeam)
                                    : data::ECamp::NoTeam;
    const auto& summoned = row();
    m_scanRadius = summoned ? summoned->workRadius : kDefaultScanRadius;
    m_animator = gameObject().GetComponentInChildren<engine::animation::Animator>(true);
    // Both lists are emptied first, so a second Throw does not hold the same component twice.
    // Particle systems are not gathered here but in OnWarningDelivered, once the effects hang
    // under the model.
    m_renderers.clear();
    for (auto* renderer : gameObject().GetComponentsInChildren<engine::rendering::Renderer>(true)) {
        m_renderers.emplace_back(renderer);
    }
    m_colliders.clear();
    for (auto* collider : gameObject().GetComponentsInChildren<engine::physics::Collider>(true)) {
        m_colliders.emplace_back(collider);
    }
    RefreshVisible();
}

// Shows the mine when the server marks it visible or when its owner shares the main player's camp.
// Run it after anything that changes the record's isVisible or adds parts to the model.
void MineBehaviour::RefreshVisible() {
    const auto* record = itemData();
    const BattleSceneProxy* world = World();
    const auto owner = record != nullptr ? CampOf(world, record->ownerPlayerID) : std::nullopt;
    const auto main = MainCamp(world);
    // Both camps must be known: two empty results would compare equal, and a mine with an unknown
    // owner would then count as friendly.
    const bool ownSide = owner && main && *owner == *main;
    SetVisible((record != nullptr && record->isVisible) || ownSide);
}

// Switches renderers, particle objects and colliders together, so a hidden mine cannot be hit by a
// physics query either. Components that are gone or already in the wanted state are left alone.
void MineBehaviour::SetVisible(bool visible) {
    for (const auto& held : m_renderers) {
        if (auto* renderer = held.Get(); renderer != nullptr && renderer->enabled() != visible) {
            renderer->SetEnabled(visible);
        }
    }
    for (const auto& held : m_particles) {
        if (auto* particles = held.Get();
            particles != nullptr && particles->gameObject().activeSelf() != visible) {
            particles->gameObject().SetActive(visible);
        }
    }
    for (const auto& held : m_colliders) {
        if (auto* collider = held.Get(); collider != nullptr && collider->enabled() != visible) {
            collider->SetEnabled(visible);
        }
    }
    // Kept even when the lists are empty, because OnUpdate reads it to skip the pop-up motion of
    // an unseen mine.
    m_visible = visible;
}

void MineBehaviour::UpdateState(float serverTime, bool isVisible, int lifeTimeMs,
                                const engine::Vector3& position, const engine::Quaternion& rotation,
                                ESummonedState state, int hpServer, int maxHpServer, int targetID,
                                int targetType, bool isLifeTimeCosting, bool forceEnter) {
    auto* record = itemData();
    if (record == nullptr) {
        return;
    }
    // States other than trigger take the base path. Visibility is worked out after that call, so
    // it uses the isVisible value the record holds by then.
    if (state != ESummonedState::trigger) {
        SummonedBehaviourBase::UpdateState(serverTime, isVisible, lifeTimeMs, position, rotation, state,
                                           hpServer, maxHpServer, targetID, targetType, isLifeTimeCosting,
                                           forceEnter);
        RefreshVisible();
        return;
    }
    // Hit points, maximum and target stay as they were: a trigger status does not carry them.
    m_triggerPosition = position;
    m_triggerRotation = rotation;
    currentStateBeginServerTime = serverTime;
    // The record still holds the previous state here, so this test must stay above the assignment
    // that follows. A repeated trigger status does not capture the start pose again unless
    // forceEnter asks for it.
    if (record->summonedState != ESummonedState::trigger || forceEnter) {
        BeginTrigger();
    }
    record->summonedState = ESummonedState::trigger;
    record->isVisible = isVisible;
    // Life restarts only when its countdown switches on, not with each trigger status. A status at
    // server time 100 with 3000 ms then gives createTime 100 and lifeTime 3 seconds.
    if (!record->isLastTimeCosting && isLifeTimeCosting) {
        record->createTime = serverTime;
        record->lifeTime = static_cast<float>(lifeTimeMs) / 1000.0f;
    }
    record->isLastTimeCosting = isLifeTimeCosting;
    RefreshVisible();
}

// Captures the present pose as the start of the pop-up; OnUpdate blends from it to the trigger
// pose of the status. Until m_updatePosition is set here, OnUpdate leaves a triggered mine where
// it is.
void MineBehaviour::BeginTrigger() {
    m_originPosition = transform().position();
    m_originRotation = transform().rotation();
    m_updatePosition = true;
    if (engine::animation::Animator* animator = m_animator.Get()) {
        animator->SetBool(kRotateFlag, true);
    }
}

void MineBehaviour::BeginWorking() {
    AddWarningEffect();
    if (const SummonedServices* live = services(); live != nullptr && live->playSound) {
        live->playSound(m_audioID, transform().position());
    }
    SummonedBehaviourBase::BeginWorking();
}

// Asks for the friendly or enemy pair of effects: one for the plain warning, one for an enemy
// within range. Without a known main player the enemy pair is chosen.
void MineBehaviour::AddWarningEffect() {
    // Old effects go first, because ReleaseEffect needs the IDs they were played under and those
    // are overwritten further down.
    DestroyWarning();
    DestroyExplosion();
    const SummonedServices* live = services();
    const auto* record = itemData();
    if (live == nullptr || !live->playEffect || record == nullptr) {
        return;
    }
    const auto main = MainCamp(World());
    const bool friendly = main && *main == m_ownerCamp;
    m_particleWarningID = friendly ? kFriendWarningEffect : kEnemyWarningEffect;
    m_particleExplosionID = friendly ? kFriendExplosionWarningEffect : kEnemyExplosionWarningEffect;
    // A delivery that finds the mine gone goes straight back to its pool.
    auto deliver = [services = services(), self = engine::Handle<MineBehaviour>(this)](
                       int id, bool explosion, engine::GameObject* effect) {
        if (effect == nullptr) {
            return;
        }
        if (MineBehaviour* mine = self.Get()) {
            mine->OnWarningDelivered(effect, explosion);
        } else if (services != nullptr && services->releaseEffect) {
            services->releaseEffect(id, *effect);
        }
    };
    // The callbacks keep their own copies of the IDs. By the time an effect arrives the members
    // may have been reset to 0, and the pool needs the ID the effect was requested with.
    const int warning = m_particleWarningID;
    const int explosion = m_particleExplosionID;
    live->playEffect(warning, transform(),
                     [deliver, warning](engine::GameObject* e) { deliver(warning, false, e); });
    live->playEffect(explosion, transform(),
                     [deliver, explosion](engine::GameObject* e) { deliver(explosion, true, e); });
}

void MineBehaviour::OnWarningDelivered(engine::GameObject* effect, bool explosion) {
    if (effect == nullptr) {
        return;
    }
    (explosion ? m_explosionWarningParticle : m_warningParticle) = effect;
    // The effect stands along the mine's own up axis, so on a slope it leans with the mine.
    effect->transform().SetUp(transform().up());
    // The whole list is rebuilt from the model's children, since the two effects can arrive in
    // either order and each brings its own systems. The refresh afterwards hides an effect that
    // arrives while the mine is unseen.
    m_particles.clear();
    for (auto* particles : gameObject().GetComponentsInChildren<engine::effects::ParticleSystem>(true)) {
        m_particles.emplace_back(particles);
    }
    RefreshVisible();
}

// Returns an effect to the pool under its ID, or destroys it when the ID is below 1 or no release
// function is set. Handle and ID are both cleared through the references, so a second call does
// nothing.
void MineBehaviour::ReleaseEffect(engine::Handle<engine::GameObject>& effect, int& effectID) {
    if (engine::GameObject* object = effect.Get()) {
        const SummonedServices* live = services();
        if (effectID < 1 || live == nullptr || !live->releaseEffect) {
            engine::Object::Destroy(object);
        } else {
            live->releaseEffect(effectID, *object);
        }
    }
    effectID = 0;
    effect = nullptr;
}

void MineBehaviour::DestroyWarning() {
    ReleaseEffect(m_warningParticle, m_particleWarningID);
}

void MineBehaviour::DestroyExplosion() {
    ReleaseEffect(m_explosionWarningParticle, m_particleExplosionID);
}

// Swaps the two effects: true shows the explosion warning and hides the plain one, false the
// reverse. Either may still be missing, and objects already in the right state are not switched
// again.
void MineBehaviour::ChangeWarningParticle(bool trigger) {
    if (engine::GameObject* warning = m_warningParticle.Get();
        warning != nullptr && warning->activeSelf() == trigger) {
        warning->SetActive(!trigger);
    }
    if (engine::GameObject* explosion = m_explosionWarningParticle.Get();
        explosion != nullptr && explosion->activeSelf() != trigger) {
        explosion->SetActive(trigger);
    }
}

void MineBehaviour::OnFixedUpdate() {
    // The distance has to be measured first; the warning step would otherwise use the value of the
    // previous fixed step.
    FixedUpdateNearestPlayerDist();
    FixedUpdateWarningParticle();
}

void MineBehaviour::FixedUpdateNearestPlayerDist() {
    // Starting from the largest float means that no world or no enemy counts as "out of range" and
    // gives the slowest beep.
    m_nearestEnemyDist = std::numeric_limits<float>::max();
    BattleSceneProxy* world = World();
    if (world == nullptr) {
        return;
    }
    const engine::Vector3 here = transform().position();
    for (const auto& held : world->GetPlayersAll(data::ECamp::NoTeam, false, false)) {
        const PlayerEntity* player = held.Get();
        if (player != nullptr && player->data && player->data->camp() != m_ownerCamp) {
            m_nearestEnemyDist =
                std::min(m_nearestEnemyDist, engine::Vector3::Distance(here, player->GetPosition()));
        }
    }
}

void MineBehaviour::FixedUpdateWarningParticle() {
    const auto* record = itemData();
    // Beeps belong to the trigger state only and wait until the plain warning effect has been
    // delivered.
    if (record == nullptr || record->summonedState != ESummonedState::trigger || !m_warningParticle) {
        return;
    }
    const float distance = m_nearestEnemyDist;
    const bool inRange = distance < m_scanRadius;
    if (inRange != m_lastWarningActive) {
        ChangeWarningParticle(inRange);
    }
    // The pause grows linearly with distance and is clamped at both ends. With the default values
    // 0.1, 1.0 and a radius of 5, an enemy at 2.5 m gives 0.1 + 2.5 × 0.9 / 5 = 0.55 seconds.
    const float interval =
        distance > 0.0f
            ? std::clamp(
                  m_audioTimeSpaceMin + distance * (m_audioTimeSpaceMax - m_audioTimeSpaceMin) / m_scanRadius,
                  m_audioTimeSpaceMin, m_audioTimeSpaceMax)
            : m_audioTimeSpaceMin;
    const float now = Realtime();
    if (now >= m_lastWarningTime + interval) {
        if (engine::GameObject* explosion = m_explosionWarningParticle.Get();
            inRange && explosion != nullptr) {
            PlayOnce(*explosion);
        } else if (engine::GameObject* warning = m_warningParticle.Get()) {
            PlayOnce(*warning);
        }
        if (const SummonedServices* live = services(); live != nullptr && live->playSound) {
            live->playSound(m_audioID, transform().position());
        }
        m_lastWarningTime = now;
    }
    m_lastWarningActive = inRange;
}

void MineBehaviour::OnUpdate() {
    const auto* record = itemData();
    const SummonedServices* live = services();
    if (record == nullptr || live == nullptr) {
        return;
    }
    const float delay = live->battle.DelayTime();
    switch (record->summonedState) {
        case ESummonedState::notActive:
        case ESummonedState::installing: {
            // The pose is computed afresh from the time since createTime, not advanced step by
            // step, so a skipped frame causes no drift.
            const float passed =
                SummonedAim::PassedTime(Now(), record->createTime, OwnedByMainPlayer(), delay);
            transform().SetPositionAndRotation(parabolMove.GetCurrentPosition(passed),
                                               parabolMove.GetCurrentRotateion(passed));
            return;
        }
        case ESummonedState::working:
            // Pins the mine to the end of its parabola, whatever point the last flight frame had
            // reached.
            transform().SetPositionAndRotation(parabolMove.endPosition(), parabolMove.endRotation());
            return;
        case ESummonedState::trigger: {
            // Nothing moves before BeginTrigger, while unseen, or after the pop-up has finished.
            // As progress comes from server time, a mine that becomes visible midway joins at the
            // right point.
            if (!m_updatePosition || !m_visible || m_isRotate) {
                return;
            }
            const auto& summoned = row();
            const float span =
                summoned ? static_cast<float>(summoned->summonedTable().triggerTime) / 1000.0f : 0.0f;
            // Without a pop-up time the mine takes its trigger pose at once.
            const float f = span > 0.0f
                                ? engine::Mathf::Clamp01((Now() - delay - currentStateBeginServerTime) / span)
                                : 1.0f;
            // With a triggerTime of 500 ms, 0.25 seconds after the delayed start gives f = 0.5 and
            // e = 0.96875.
            const float e = QuintEaseOut(f);
            transform().SetPositionAndRotation(
                engine::Vector3::LerpUnclamped(m_originPosition, m_triggerPosition, e),
                engine::Quaternion::LerpUnclamped(m_originRotation, m_triggerRotation, e));
            if (f >= 1.0f) {
                m_isRotate = true;
            }
            return;
        }
        case ESummonedState::standby:
            return;
    }
}

void MineBehaviour::Destroy() {
    // The effects hang under the model, so they are returned before the base call; otherwise they
    // could go into the model's pool along with it.
    DestroyWarning();
    DestroyExplosion();
    m_renderers.clear();
    m_colliders.clear();
    m_particles.clear();
    SummonedBehaviourBase::Destroy();
}

}  // namespace kestrow::battle
