/*
 * Draws a timed line through the LineRenderer of the object it sits on. Attach passes the shot to
 * Init, which validates it, stores start, end, colours and lifetime and sets m_isBegin; while that
 * flag holds, Update redraws the line from those fields. Growth is measured from m_beginTime,
 * while the fade counts m_remainingTime down.
 */
#include "battle/hud/SniperWarning.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"

namespace kestrow::battle {

namespace {

bool TracerFinite(const engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

engine::Color TracerWithAlpha(engine::Color c, float alpha) {
    c.a = alpha;
    return c;
}

}  // namespace

// Reuses a SniperWarning the effect already carries, so a second call restarts that tracer instead
// of adding another to the same line.
void SniperWarning::Attach(engine::GameObject& effect, const engine::Vector3& firePos,
                           const engine::Vector3& hitPos, float duration, const engine::Color& startColor,
                           const engine::Color& endColor) {
    SniperWarning* warning = effect.GetComponent<SniperWarning>();
    if (warning == nullptr) {
        warning = &effect.AddComponent<SniperWarning>();
    }
    warning->Init(firePos, hitPos, duration, startColor, endColor);
}

void SniperWarning::Init(const engine::Vector3& firePos, const engine::Vector3& hitPos, float duration,
                         const engine::Color& startColor, const engine::Color& endColor) {
    m_lineRenderer = gameObject().GetComponent<engine::rendering::LineRenderer>();
    engine::rendering::LineRenderer* line = m_lineRenderer.Get();
    if (line != nullptr) {
        line->startColor = m_startColor;
        line->endColor = m_endColor;
        line->startWidth = kLineWidth;
        line->endWidth = kLineWidth;
    }
    // A NaN or infinite point becomes distance 0, which the check below rejects together with
    // coinciding points.
    const float distance =
        TracerFinite(firePos) && TracerFinite(hitPos) ? engine::Vector3::Distance(firePos, hitPos) : 0.0f;
    // A tracer with no life or no length would divide by zero: it shows nothing and goes.
    if (!std::isfinite(duration) || duration <= 0.0f || !std::isfinite(distance) || distance <= 0.0f) {
        // With m_isBegin cleared, an Update that still runs returns early; zero points wipe a line
        // left by an earlier Init.
        m_isBegin = false;
        if (line != nullptr) {
            line->SetPositionCount(0);
        }
        engine::Object::Destroy(&gameObject());
        return;
    }
    m_beginTime = engine::Time::time();
    m_lifeTime = m_remainingTime = duration;
    const engine::Vector3 direction = (hitPos - firePos) * (1.0f / distance);
    // A shot from (0,0,0) to (100,0,0) starts its line at (2,0,0).
    m_firePos = firePos + direction * kMuzzleOffset;
    m_distance = distance;
    m_hitPos = hitPos;
    m_startColor = startColor;
    m_endColor = endColor;
    m_isBegin = true;
}

void SniperWarning::Update() {
    if (!m_isBegin) {
        return;
    }
    // After 0.1 s the line is 17 units long; m_distance caps the growth.
    const float length = std::min(m_distance, (engine::Time::time() - m_beginTime) * kTrailSpeed);
    const engine::Vector3 towardHit = m_hitPos - m_firePos;
    const float span = towardHit.magnitude();
    // Past the hit (a shot shorter than the muzzle offset) the line keeps the muzzle's direction.
    const engine::Vector3 direction = span > 0.0f ? towardHit * (1.0f / span) : engine::Vector3();
    const engine::Vector3 end = m_firePos + direction * length;
    // Floored at 0 so alpha never goes negative: with a life of 2 s and 0.5 s left it is 0.25.
    // Init has ensured that m_lifeTime is above 0.
    m_remainingTime = std::max(m_remainingTime - engine::Time::deltaTime(), 0.0f);
    const float alpha = m_remainingTime / m_lifeTime;
    if (engine::rendering::LineRenderer* line = m_lineRenderer.Get()) {
        line->startColor = TracerWithAlpha(m_startColor, alpha);
        line->endColor = TracerWithAlpha(m_endColor, alpha);
        line->SetPositionCount(2);
        line->SetPosition(0, m_firePos);
        line->SetPosition(1, end);
    }
    if (m_remainingTime <= 0.0f) {
        m_isBegin = false;
        engine::Object::Destroy(&gameObject());
    }
}

}  // namespace kestrow::battle
