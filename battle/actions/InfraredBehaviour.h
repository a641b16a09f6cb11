#pragma once
// The local player's laser sight: a short beam from its own node along the node's forward and a
// dot where the aim ray meets the world, scaled with distance. Content decides which node carries
// it and calls Init, or marks it to start on the local player's gun; late in each frame the beam and dot
// follow the aim.
//
// The aim ray is cast twice, against the hit-box layer and against the world's layers; when both
// hit, the nearer hit ends the beam and carries the dot (a hit box in front of a wall is what the
// player aims at; a wall in front of a hit box hides it).

#include <optional>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::engine::animation {
class Animator;
}

namespace kestrow::battle {

class InfraredBehaviour final : public engine::Cloneable<InfraredBehaviour> {
public:
    static constexpr const char* kLaserPath = "Prefabs/Effect/laserLiner";
    static constexpr float kRayLength = 100.0f;
    static constexpr int kHitBoxMask = 1 << 10;
    // Layers 0, 2, 4 and 8: the world a laser dot lands on.
    static constexpr int kWorldMask = 277;
    static constexpr float kShowDelay = 0.5f;

    struct HitPoint {
        engine::Vector3 point;
        engine::Vector3 normal;
    };

    float scrollSpeed = 0.5f;
    float pulseSpeed = 1.5f;
    float noiseSize = 1;
    float maxWidth = 0.1f;
    float minWidth = 0.8f;
    float widthFator = 1;
    float m_aniDir = 1;
    // Set by content on a gun whose laser shows: it starts on its own once the gun is in the local
    // player's hands (another player's gun draws nothing, the laser follows the local aim).
    bool startOnLocalGun = false;

    void Init();
    bool CheckAnimatorState();
    void UpdateLaserParam();

    // The dot's uniform scale at a distance from the laser node; the beam's length (0: hidden).
    static float DotScale(float distance);
    static float BeamLength(float distance, bool hit);
    // What the beam ends on, seen from `from`: the only hit, or the nearer of the two.
    static std::optional<HitPoint> ChooseHit(const engine::Vector3& from, const std::optional<HitPoint>& box,
                                             const std::optional<HitPoint>& world);

    const HitPoint& hitPoint() const { return m_hitPoint; }
    engine::GameObject* laser() const { return m_infraredObject.Get(); }
    engine::rendering::LineRenderer* line() const { return m_lineRenderer.Get(); }
    engine::Transform* dot() const { return m_laserDot.Get(); }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLaser(engine::Handle<engine::GameObject> templ);
    void UpdateHitPoint();
    void UpdateDot();
    void UpdateBeam();
    bool Reloading() const;

    engine::Handle<engine::GameObject> m_infraredObject;
    engine::Handle<engine::rendering::LineRenderer> m_lineRenderer;
    engine::Handle<engine::Transform> m_laserDot;
    engine::Handle<engine::animation::Animator> m_animator1P;
    bool m_hasPlayer = false;
    HitPoint m_hitPoint;
    engine::Vector3 linePosition[2];
    bool m_start = false;
    float m_showTime = 0;
    bool m_initialised = false;
};

}  // namespace kestrow::battle
