/*
 * Declares the mine's state, which three paths share: server statuses write the trigger pose and
 * start time, the fixed step writes the enemy distance and beep state, and the frame update reads
 * them to pose the model. Engine objects are held through handles and checked on each use, because
 * effects and components can disappear independently of the mine.
 */
#pragma once
// The mine: flies on its placement parabola to the chosen spot, lies there armed with friend-or-
// foe warning effects and, once the server reports it triggered, pops up and beeps faster the
// nearer the closest enemy is, until the server's explosion ends it. Enemy mines stay unseen and
// without colliders until the server says otherwise.

#include <limits>
#include <vector>

#include "battle/combat/ParabolaMove.h"
#include "battle/combat/SummonedBehaviourBase.h"
#include "data/battle/EntityData.h"
#include "engine/Handle.h"
#include "engine/animation/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::battle {

class MineBehaviour : public SummonedBehaviourBase {
public:
    // AddWarningEffect picks one warning and one explosion warning from these four, either both
    // friendly or both enemy.
    static constexpr int kFriendWarningEffect = 10003;
    static constexpr int kEnemyWarningEffect = 10004;
    static constexpr int kFriendExplosionWarningEffect = 10005;
    static constexpr int kEnemyExplosionWarningEffect = 10006;
    static constexpr const char* kRotateFlag = "rotate";
    // Used when the mine has no summoned row; otherwise the row's workRadius applies.
    static constexpr float kDefaultScanRadius = 5.0f;

    void Destroy() override;
    void OnFixedUpdate() override;
    void OnUpdate() override;
    void Throw() override;
    void Throw(const engine::Vector3& position, const engine::Vector3& speed,
               data::battle::EMotionType motionType) override;
    using SummonedBehaviourBase::Throw;
    void UpdateState(float serverTime, bool isVisible, int lifeTimeMs, const engine::Vector3& position,
                     const engine::Quaternion& rotation, data::battle::ESummonedState state, int hpServer,
                     int maxHpServer, int targetID, int targetType, bool isLifeTimeCosting,
                     bool forceEnter) override;
    void BeginWorking() override;

    void RefreshVisible();
    void SetVisible(bool visible);
    void BeginTrigger();
    void AddWarningEffect();
    void DestroyWarning();
    void DestroyExplosion();
    void ChangeWarningParticle(bool trigger);
    void FixedUpdateNearestPlayerDist();
    void FixedUpdateWarningParticle();
    // The largest float when no enemy was found, so compare it with a radius and do not display it
    // as a distance.
    float nearestEnemyDist() const { return m_nearestEnemyDist; }
    float scanRadius() const { return m_scanRadius; }
    bool popUpFinished() const { return m_isRotate; }
    engine::GameObject* warningParticle() const { return m_warningParticle.Get(); }
    engine::GameObject* explosionWarningParticle() const { return m_explosionWarningParticle.Get(); }

    // Bounds of the pause between beeps, in seconds: the minimum applies at distance 0, the
    // maximum at the scan radius and beyond. Minimum must not exceed maximum, as std::clamp
    // requires.
    float m_audioTimeSpaceMin = 0.1f;
    float m_audioTimeSpaceMax = 1.0f;
    int m_audioID = 10;

private:
    float Realtime() const;
    void OnWarningDelivered(engine::GameObject* effect, bool explosion);
    void ReleaseEffect(engine::Handle<engine::GameObject>& effect, int& effectID);

    // Looked up once in the positioned Throw, then used both to choose the effects and to tell
    // enemies apart.
    data::ECamp m_ownerCamp = data::ECamp::NoTeam;
    float m_scanRadius = kDefaultScanRadius;
    float m_nearestEnemyDist = std::numeric_limits<float>::max();
    engine::Handle<engine::GameObject> m_warningParticle;
    engine::Handle<engine::GameObject> m_explosionWarningParticle;
    // 0 means no effect is requested or held; ReleaseEffect resets both IDs to it.
    int m_particleWarningID = 0;
    int m_particleExplosionID = 0;
    // The range result of the last warning step, kept so that the effects are swapped only when an
    // enemy enters or leaves the radius.
    bool m_lastWarningActive = false;
    float m_lastWarningTime = 0;
    engine::Vector3 m_triggerPosition;
    engine::Quaternion m_triggerRotation;
    // The pose at the moment BeginTrigger ran; the pop-up blends from here to the trigger pose.
    engine::Vector3 m_originPosition;
    engine::Quaternion m_originRotation;
    bool m_updatePosition = false;
    // Set when the pop-up reaches its end, after which OnUpdate stops writing the pose.
    bool m_isRotate = false;
    engine::Handle<engine::animation::Animator> m_animator;
    std::vector<engine::Handle<engine::rendering::Renderer>> m_renderers;
    std::vector<engine::Handle<engine::physics::Collider>> m_colliders;
    std::vector<engine::Handle<engine::effects::ParticleSystem>> m_particles;
    // What SetVisible last gave the model.
    bool m_visible = true;
};

}  // namespace kestrow::battle
