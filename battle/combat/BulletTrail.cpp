/*
 * Moves and ends the effects that show a shot's path. A trail is placed by its BeginShow, then
 * CanHide is called each frame, which both advances the trail and tells whether it is finished.
 * Nodes are held by handles and tested at each use, so an effect object or a linked node may
 * vanish while the trail is still running.
 */
#include "battle/combat/BulletTrail.h"

#include <algorithm>

namespace kestrow::battle {

BulletTrail::BulletTrail(int effectID, engine::GameObject& effect)
    : bulletTrailEffectID(effectID), m_transform(effect.transform()), m_object(effect) {}

void BulletTrailMoveToPoint::BeginShow(float beginTime, const engine::Vector3& beginPos,
                                       const engine::Vector3& endPos, float now) {
    const engine::Vector3 v = endPos - beginPos;
    m_distance = v.magnitude();
    if (beginTime > 0.0f) {
        // A shot timed 0.1 s ahead of `now` has 17 units taken off its path, so one of 34 units
        // has 17 left. The node still starts at `beginPos`; the first CanHide moves it along.
        m_distance = std::max(0.0f, m_distance - m_speed * std::max(0.0f, beginTime - now));
    }
    m_dir = v.normalized();
    m_endPos = endPos;
    if (engine::Transform* node = m_transform.Get()) {
        node->SetPosition(beginPos);
        // With both points in the same place there is no direction to face, so the old facing
        // stays.
        if (m_dir != engine::Vector3::zero()) {
            node->SetForward(m_dir);
        }
    }
}

bool BulletTrailMoveToPoint::CanHide(float deltaTime, float /*gameTime*/) {
    m_distance = std::max(0.0f, m_distance - m_speed * deltaTime);
    if (m_distance <= 0.0f) {
        return true;
    }
    if (engine::Transform* node = m_transform.Get()) {
        // Measured back from the end point, so the streak stays on its line whatever the frame
        // times are.
        node->SetPosition(m_endPos - m_dir * m_distance);
    }
    return false;
}

BulletTrailLifeTimeAndLinkPoints::BulletTrailLifeTimeAndLinkPoints(int effectID, engine::GameObject& effect,
                                                                   float keepTime)
    : BulletTrail(effectID, effect),
      m_keepTime(keepTime),
      m_particleScale(effect.GetComponentInChildren<presentation::ElectricParticleScale>(true)) {}

void BulletTrailLifeTimeAndLinkPoints::BeginShow(float beginTime, engine::Transform& beginTrans,
                                                 const engine::Vector3& beginLocalPos,
                                                 engine::Transform& endTrans,
                                                 const engine::Vector3& endLocalPos) {
    m_beginTime = beginTime;
    m_beginTransform = beginTrans;
    m_endTransform = endTrans;
    m_beginLocalPos = beginLocalPos;
    m_endLocalPos = endLocalPos;
    LinkTwoTransform();
}

void BulletTrailLifeTimeAndLinkPoints::LinkTwoTransform() {
    engine::Transform* begin = m_beginTransform.Get();
    engine::Transform* end = m_endTransform.Get();
    engine::Transform* node = m_transform.Get();
    // With any of the three nodes gone, the beam stays where it was last placed.
    if (begin == nullptr || end == nullptr || node == nullptr) {
        return;
    }
    const engine::Vector3 from = begin->TransformPoint(m_beginLocalPos);
    const engine::Vector3 to = end->TransformPoint(m_endLocalPos);
    node->SetPosition(from);
    if (to != from) {
        node->SetForward(to - from);
    }
    if (presentation::ElectricParticleScale* scale = m_particleScale.Get()) {
        scale->Show(node->position(), to);
    }
}

bool BulletTrailLifeTimeAndLinkPoints::CanHide(float /*deltaTime*/, float gameTime) {
    // The beam is linked again before the test, so it follows moving nodes up to its last frame.
    // `m_beginTime` must come from the same clock as `gameTime`, or the keep time is measured
    // wrongly.
    LinkTwoTransform();
    return !m_beginTransform || !m_endTransform || gameTime - m_beginTime >= m_keepTime;
}

void BulletTrailCustomHide::BeginShow(float /*beginTime*/, const engine::Vector3& beginPos,
                                      const engine::Vector3& direction) {
    if (engine::Transform* node = m_transform.Get()) {
        node->SetPosition(beginPos);
        // A zero direction keeps the facing the effect already has.
        if (direction != engine::Vector3::zero()) {
            node->SetForward(direction);
        }
    }
}

}  // namespace kestrow::battle
