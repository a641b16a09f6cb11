#pragma once
// The local player's grenade throw preview: while shown it draws the predicted throw each frame
// as a line, puts the warning sphere where the path ends and switches the caution mark of every
// living enemy inside it. The path rule (`CalculateParabolaPath`) is also the grenade's own
// landing prediction.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/actions/IGrenadeTrackLine.h"
#include "battle/player/PlayerSummoned.h"
#include "config/rows/BattleRows.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "framework/base/LifetimeToken.h"

namespace kestrow::battle {

// What the line reads of the battle: the local player, the main camera, the players for the
// caution marks and the two templates.
class ITrackLineWorld {
public:
    virtual ~ITrackLineWorld() = default;
    // The local player's body while it and its display object exist.
    virtual const engine::Transform* LocalPlayerBody(bool& squat) const = 0;
    virtual engine::Camera* MainCamera() const = 0;
    // Every living player of a camp other than the local player's, and its position.
    virtual void ForEachEnemy(
        const std::function<void(int playerID, const engine::Vector3& position)>& visit) const = 0;
    virtual bool HasPlayer(int playerID) const = 0;
    virtual void ShowCaution(int playerID, bool show) = 0;
    // A new instance of the template, answered once; none when it failed.
    virtual void LoadTemplate(const std::string& path, std::function<void(engine::GameObject*)> done) = 0;
};

class GrenadeTrackLine final : public engine::Cloneable<GrenadeTrackLine, engine::Component>,
                               public IGrenadeTrackLine {
public:
    static constexpr int smoothFactor = 2;
    static constexpr int collisionMask = 273;
    static constexpr const char* k_sphereResPath = "Prefabs/Effect/GrenadeWarnSphere";
    static constexpr const char* k_lineResPath = "Prefabs/Effect/GrenadeLine";
    static constexpr float m_sphereRadiusType1 = 0.2f;
    static constexpr float m_sphereAlphaType1 = 0.5f;
    static constexpr float m_maxLengthType1 = 200.0f;
    static constexpr float m_sphereAlphaType2 = 0.05f;
    // The start is kept this far in front of what the camera's line meets.
    static constexpr float kStartClearance = 0.22f;
    // Samples past the apex of a row that has none (no gravity): the list stays bounded.
    static constexpr int kMaxSamplesWithoutApex = 200;

    GrenadeTrackLine() = default;

    void SetWorld(std::shared_ptr<ITrackLineWorld> world) { m_world = std::move(world); }
    // Reads the rows and loads the missing templates; a row without a line leaves it idle.
    void Init(int summonedID);
    // The same with the rows at hand.
    void Init(const config::TableSummoned& summoned, const config::TableMotion& motion);
    void ShowTrackLine() { isStart_ = true; }
    void HideTrackLine(float delay) override;

    // --- IGrenadeTrackLine ---
    void SetTableData(const SummonedRow& row) override { Init(row.id); }
    void SetStart(bool start) override;
    bool isStart() const override { return isStart_; }
    bool isInited() const override { return isTrackLineInited && isWarnSphereInited; }
    engine::Vector3 landPosition() const override { return m_landPosition; }

    // The predicted throw: points from the throw position, cut at the first obstacle
    // (`hasCollision`), re-spaced and smoothed. `out` is cleared first.
    static void CalculateParabolaPath(const engine::Vector3& throwPosition,
                                      const engine::Vector3& velocityVector,
                                      const config::TableMotion& tableMotion,
                                      std::vector<engine::Vector3>& out, bool& hasCollision);
    // The horizontal distances the path is sampled at, in order.
    static void SampleDistances(float horizontalSpeed, float verticalSpeed,
                                const config::TableMotion& tableMotion, std::vector<float>& out);
    static float GetCoordinateY(const config::TableMotion& tableMotion, float velocityX, float velocityY,
                                float coordinateX);
    // The throw speed for a pitch (degrees in (−180, 180], negative aiming up).
    static float ThrowSpeed(const config::TableMotion& tableMotion, float pitch);

    bool showTrakLine() const { return m_showTrakLine; }
    float explosionRadius() const { return m_explosionRadius; }
    const std::vector<int>& lastCautionIds() const { return m_lastCautionIds; }
    engine::GameObject* sphere() const { return m_sphere.Get(); }
    engine::rendering::LineRenderer* lineRenderer() const { return m_renderer.Get(); }

protected:
    void Update() override;

private:
    void OnSphere(engine::GameObject* sphere);
    void OnLine(engine::GameObject* line);
    void Hide();
    void SwitchOffCautions();
    void DrawParabola();
    void UpdateCautionEffect();

    std::shared_ptr<ITrackLineWorld> m_world;
    std::optional<config::TableMotion> m_tableMotion;
    std::optional<config::TableSummoned> m_tableSummoned;
    bool isStart_{false};
    bool m_showTrakLine{false};
    bool isTrackLineInited{false};
    bool isWarnSphereInited{false};
    bool m_loading{false};
    bool hasShowWarnEffect{false};
    float m_assistSphereScaleFactor{0.95f};
    float m_explosionRadius{0.0f};
    // Seconds left of a delayed hide; below zero while none is pending.
    float m_hideIn{-1.0f};
    engine::Vector3 m_landPosition;
    engine::Handle<engine::rendering::LineRenderer> m_renderer;
    engine::Handle<engine::GameObject> m_sphere;
    engine::Handle<engine::GameObject> m_lineObject;
    engine::rendering::MaterialPropertyBlock block;
    std::vector<int> m_lastCautionIds;
    std::vector<int> m_previousCautionIds;
    // Scratch of the frame's path, kept for its capacity.
    std::vector<engine::Vector3> m_path;
    framework::LifetimeToken m_alive;
};

}  // namespace kestrow::battle
