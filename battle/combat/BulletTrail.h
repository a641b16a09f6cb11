#pragma once
// The short-lived effects that show a shot's path: a streak flying from the muzzle to the hit
// point, a beam linking two moving nodes for a fixed time, and an effect its user places and ends.
// Each wraps one pooled effect object and goes back to the pool under its effect id.

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "presentation/scene/SceneEffects.h"

namespace kestrow::battle {

class BulletTrail {
public:
    BulletTrail(int effectID, engine::GameObject& effect);
    virtual ~BulletTrail() = default;
    BulletTrail(const BulletTrail&) = delete;
    BulletTrail& operator=(const BulletTrail&) = delete;

    // Called once per frame with the frame's clocks; true once the trail is finished.
    virtual bool CanHide(float deltaTime, float gameTime) = 0;

    // Empty once the effect object is gone.
    engine::GameObject* gameObject() const { return m_object.Get(); }
    const int bulletTrailEffectID;

protected:
    engine::Handle<engine::Transform> m_transform;
    engine::Handle<engine::GameObject> m_object;
};

// A streak that flies at `m_speed` towards its end point and ends there.
class BulletTrailMoveToPoint final : public BulletTrail {
public:
    static constexpr float m_speed = 170.0f;

    using BulletTrail::BulletTrail;
    // `beginTime` is the real-time clock value the shot left the muzzle (≤ 0: now); a shot still
    // ahead of `now` starts that much further along.
    void BeginShow(float beginTime, const engine::Vector3& beginPos, const engine::Vector3& endPos,
                   float now);
    bool CanHide(float deltaTime, float gameTime) override;

    float distance() const { return m_distance; }
    const engine::Vector3& endPos() const { return m_endPos; }

private:
    float m_distance = 0.0f;
    engine::Vector3 m_dir;
    engine::Vector3 m_endPos;
};

// A beam from a point on one node to a point on another, for the effect row's keep time; it ends
// early when either node goes.
class BulletTrailLifeTimeAndLinkPoints final : public BulletTrail {
public:
    BulletTrailLifeTimeAndLinkPoints(int effectID, engine::GameObject& effect, float keepTime);
    void BeginShow(float beginTime, engine::Transform& beginTrans, const engine::Vector3& beginLocalPos,
                   engine::Transform& endTrans, const engine::Vector3& endLocalPos);
    bool CanHide(float deltaTime, float gameTime) override;

private:
    void LinkTwoTransform();

    float m_beginTime = 0.0f;
    float m_keepTime = 0.0f;
    engine::Handle<engine::Transform> m_beginTransform;
    engine::Handle<engine::Transform> m_endTransform;
    engine::Vector3 m_beginLocalPos;
    engine::Vector3 m_endLocalPos;
    engine::Handle<presentation::ElectricParticleScale> m_particleScale;
};

// An effect its user places and gives back (a turret's flame jet); it never ends by itself.
class BulletTrailCustomHide final : public BulletTrail {
public:
    using BulletTrail::BulletTrail;
    // Places the effect at `beginPos` facing `direction`.
    void BeginShow(float beginTime, const engine::Vector3& beginPos, const engine::Vector3& direction);
    bool CanHide(float /*deltaTime*/, float /*gameTime*/) override { return false; }
};

}  // namespace kestrow::battle
