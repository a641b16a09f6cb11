#pragma once
// The short-lived tracer that warns of a sniper shot: a line on a loaded effect object that grows
// from 2 units ahead of the muzzle toward the hit at 170 units a second and fades out over its
// life, then destroys its object. A life of 0 or less, or a shot that does not travel, draws
// nothing and ends at once.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::battle {

class SniperWarning final : public engine::Cloneable<SniperWarning> {
public:
    static constexpr float kTrailSpeed = 170.0f;
    static constexpr float kMuzzleOffset = 2.0f;
    static constexpr float kLineWidth = 2.0f;

    SniperWarning() = default;

    // Adds a warning to `effect` (or takes the one it has) and starts it.
    static void Attach(engine::GameObject& effect, const engine::Vector3& firePos,
                       const engine::Vector3& hitPos, float duration, const engine::Color& startColor,
                       const engine::Color& endColor);

    void Init(const engine::Vector3& firePos, const engine::Vector3& hitPos, float duration,
              const engine::Color& startColor, const engine::Color& endColor);

    bool isBegin() const { return m_isBegin; }
    float remainingTime() const { return m_remainingTime; }

protected:
    void Update() override;

private:
    engine::Handle<engine::rendering::LineRenderer> m_lineRenderer;
    float m_lifeTime = 0.0f;
    float m_remainingTime = 0.0f;
    float m_distance = 0.0f;
    bool m_isBegin = false;
    float m_beginTime = 3.4028235e38f;
    engine::Color m_startColor{255, 227, 0, 1};
    engine::Color m_endColor{255, 153, 0, 1};
    engine::Vector3 m_firePos;
    engine::Vector3 m_hitPos;
};

}  // namespace kestrow::battle
