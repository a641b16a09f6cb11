#pragma once
// The placement previews of the objects a held skill places: a turret set down in front of the
// player, a mine or instrument set on the ground along the aim, a path-finding mine whose target
// must be reachable over the map's surface, and a drone whose target hangs in the air. Each
// answers, every step, whether the object may go where the aim points, at which pose.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/actions/AssistShadow.h"
#include "battle/combat/NavMeshHelper.h"
#include "battle/combat/ParabolaMove.h"
#include "battle/player/PlayerSummoned.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/physics/Physics.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::battle {

// What a preview reads of the local player at one step.
struct PlacementPlayer {
    // Position, rotation and the player's own space.
    const engine::Transform* body = nullptr;
    bool squat = false;
    bool dead = false;
    engine::Vector3 headPosition;
    engine::Vector3 rightHandPosition;
};

// What the previews of one battle share: the local player, the crosshair, the map's surface and
// the line templates.
struct AssistShadowServices {
    std::function<std::optional<PlacementPlayer>()> localPlayer;
    std::function<std::optional<engine::Ray>()> crosshairRay;
    std::shared_ptr<NavMeshHelper> navigation;
    // A new instance of the template, answered once; none when it failed.
    std::function<void(const std::string& path, std::function<void(engine::GameObject*)>)> loadTemplate;
    engine::Color friendRobotColor = engine::Color(0.0f, 0.6f, 1.0f, 1.0f);
};

// The answer cache of the path-finding preview.
struct positions {
    engine::Vector3 startPosition;
    engine::Vector3 endPosition;
};

// Shared by the four kinds: the services and the loaded lines.
class AssistShadowBase : public AssistShadow {
public:
    static constexpr int Environment = 273;
    static constexpr int CanHit = 525585;
    static constexpr int CanPlace = 786705;
    static constexpr const char* kLinePath = "Prefabs/Effect/GrenadeLine";
    static constexpr const char* kSpherePath = "Prefabs/Effect/GrenadeWarnSphere";

    explicit AssistShadowBase(std::shared_ptr<const AssistShadowServices> services)
        : m_services(std::move(services)) {}
    void Reset() override {}
    // Stores the two objects and turns off the preview's first trail.
    void Init(engine::GameObject& preview, engine::GameObject& itemObject);

protected:
    const AssistShadowServices& services() const { return *m_services; }
    std::optional<PlacementPlayer> Player() const;
    // The player's pose, not placeable: the answer when nothing passes.
    PlacePositionInfo Refused(const std::optional<PlacementPlayer>& player) const;
    // Loads the line template once into `slot` (its renderer into `renderer`).
    void LoadLine(engine::Handle<engine::GameObject>& slot,
                  engine::Handle<engine::rendering::LineRenderer>& renderer);
    static void Colour(const std::vector<engine::Handle<engine::rendering::Renderer>>& renderers,
                       engine::rendering::MaterialPropertyBlock& block, bool canPlace);
    static void ShowLine(engine::rendering::LineRenderer* line, bool show);

    std::shared_ptr<const AssistShadowServices> m_services;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class AssistShadowOnGround : public AssistShadowBase {
public:
    using AssistShadowBase::AssistShadowBase;
    using AssistShadowBase::Init;
    void Init(engine::GameObject& preview, engine::GameObject& itemObject, float maxPlaceHeight,
              float maxPlaceAngle, float maxPlaceHeightDifferent);
    // The foot rests on the environment within `maxPlaceHeightDifferent` along the normal.
    bool CheckFootCanPlace(const engine::Vector3& footPosition, const engine::Vector3& footPositionNormal,
                           float maxPlaceHeightDifferent) const;

    float maxPlaceHeight = 0;
    float maxPlaceAngle = 0;
    float maxPlaceHeightDifferent = 0;

protected:
    // Each foot node found under the model passes the foot test (none found: passes).
    bool FeetCanPlace(engine::GameObject& itemModel, const std::array<const char*, 5>& names,
                      const engine::Vector3& normal, float heightDifferent) const;
    static bool OnEnvironment(const engine::physics::RaycastHit& hit);
};

class FixedPositionTypeAssistShadow final : public AssistShadowOnGround {
public:
    static constexpr std::array<const char*, 5> kFootNames = {
        "Bottom-center", "Bottom-leftUp", "Bottom-leftDown", "Bottom-rightUp", "Bottom-rightDown"};
    static constexpr float kCeilingProbe = 5.0f;

    using AssistShadowOnGround::AssistShadowOnGround;
    using AssistShadowOnGround::Init;
    void Init(data::battle::ESummoned summonedType, engine::GameObject& preview,
              engine::GameObject& itemObject, const engine::Vector3& installOffset, float maxPlaceHeight,
              float maxPlaceAngle, float maxPlaceHeightDifferent);
    PlacePositionInfo GetItemInstallPosition() override;
    void UpdateAssistShadow() override;
    void Reset() override;
    void SetCanPlaceEffect(bool canPlace);
    bool IsPlacePositionValid(engine::GameObject& itemModel, const engine::Vector3& point,
                              const engine::Vector3& normal, float heightDifferent) const;
    // Where the ground probe starts, for the install point `p` (under a ceiling or 5.1 m up).
    static engine::Vector3 DropPoint(const engine::Vector3& p);

private:
    std::vector<engine::Handle<engine::rendering::Renderer>> m_renderers;
    engine::rendering::MaterialPropertyBlock block;
    data::battle::ESummoned m_summonedType = data::battle::ESummoned::None;
    engine::Vector3 m_installOffset;
    bool m_shown = true;
};

class CheckLengthAssistShadow : public AssistShadowOnGround {
public:
    static constexpr std::array<const char*, 5> m_pointNames = {
        "Bottom - center", "Bottom-leftUp", "Bottom-leftDown", "Bottom-rightUp", "Bottom-rightDown"};
    static constexpr const char* m_pointCenterName = "Bottom - center";

    using AssistShadowOnGround::AssistShadowOnGround;
    using AssistShadowOnGround::Init;
    virtual void Init(float checkLength, engine::GameObject& preview, engine::GameObject& itemObject,
                      float maxPlaceHeight, float maxPlaceAngle, float maxPlaceHeightDifferent);
    PlacePositionInfo GetItemInstallPosition() override;
    void UpdateAssistShadow() override;
    virtual bool IsPlacePositionValid(engine::GameObject& itemModel, const engine::Vector3& point,
                                      const engine::Vector3& normal, float heightDifferent, float maxAngle);
    // The step-back distances along the aim, each min(check length, step).
    static std::array<float, 6> StepBacks(float checkLength);

    float checkLength() const { return m_checkLength; }

protected:
    std::vector<engine::Handle<engine::rendering::Renderer>> m_renderers;
    float m_checkLength = 0;
    positions m_lastPathPositions;
    engine::rendering::MaterialPropertyBlock block;
};

class MineTypeAssistShadow final : public CheckLengthAssistShadow {
public:
    static constexpr int pathCount = 20;

    using CheckLengthAssistShadow::CheckLengthAssistShadow;
    using CheckLengthAssistShadow::Init;
    void Init(float checkLength, const engine::Vector3& createOffset, engine::GameObject& preview,
              engine::GameObject& itemObject, float maxPlaceHeight, float maxPlaceAngle,
              float maxPlaceHeightDifferent);
    void UpdateAssistShadow() override;
    void Reset() override;
    bool IsPlacePositionValid(engine::GameObject& itemModel, const engine::Vector3& point,
                              const engine::Vector3& normal, float heightDifferent, float maxAngle) override;

    const std::array<engine::Vector3, pathCount>& path() const { return m_path; }
    engine::rendering::LineRenderer* line() const { return m_lineRender.Get(); }

private:
    engine::Handle<engine::GameObject> m_lineObject;
    engine::Handle<engine::rendering::LineRenderer> m_lineRender;
    engine::Vector3 m_createOffset;
    ParabolaMove m_parabola;
    std::array<engine::Vector3, pathCount> m_path{};
    std::vector<engine::Vector3> m_linePoints;
};

// The route line is one for every path-finding preview of a battle: the maker holds it.
struct RouteLine {
    engine::Handle<engine::GameObject> object;
    engine::Handle<engine::rendering::LineRenderer> renderer;
    bool loading = false;
};

class PathFindingMineAssistShadow final : public CheckLengthAssistShadow {
public:
    static constexpr std::array<float, 6> kStepBacks = {0.1f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f};
    static constexpr float kRouteLift = 0.3f;

    PathFindingMineAssistShadow(std::shared_ptr<const AssistShadowServices> services,
                                std::shared_ptr<RouteLine> routeLine);
    using CheckLengthAssistShadow::Init;
    void Init(float checkLength, engine::GameObject& preview, engine::GameObject& itemObject,
              float maxPlaceHeight, float maxPlaceAngle, float maxPlaceHeightDifferent) override;
    PlacePositionInfo GetItemInstallPosition() override;
    void UpdateAssistShadow() override;
    void Reset() override;

    const NavMeshCalculateResult& pathResult() const { return m_pathResult; }
    int pathQueries() const { return m_pathQueries; }
    const std::vector<engine::Vector3>& route() const { return m_route; }

private:
    bool Reachable(const engine::Vector3& from, const engine::Vector3& to);

    std::shared_ptr<RouteLine> m_lineRender;
    NavMeshCalculateResult m_pathResult;
    std::vector<engine::Vector3> m_route;
    int m_pathQueries = 0;
};

class AssistShadowInTheAir final : public AssistShadowBase {
public:
    static constexpr float kProbeRadius = 0.9f;

    using AssistShadowBase::AssistShadowBase;
    using AssistShadowBase::Init;
    void Init(engine::GameObject& preview, engine::GameObject& itemObject, const SummonedRow& tableSummoned);
    PlacePositionInfo GetItemInstallPosition() override;
    void UpdateAssistShadow() override;
    void Reset() override;

    const engine::Vector3& startPosition() const { return m_startPosition; }
    engine::GameObject* attackArea() const { return m_attackArea.Get(); }
    engine::rendering::LineRenderer* line() const { return m_lineRender.Get(); }

private:
    std::optional<SummonedRow> tableSummoned;
    engine::Handle<engine::GameObject> m_lineObject;
    engine::Handle<engine::rendering::LineRenderer> m_lineRender;
    engine::Handle<engine::GameObject> m_attackArea;
    std::vector<engine::Handle<engine::rendering::Renderer>> renderers;
    engine::Vector3 m_startPosition;
    std::array<engine::Vector3, 2> lineVertices{};
    std::vector<engine::Vector3> m_linePoints;
    engine::rendering::MaterialPropertyBlock block;
};

// Makes the local player's previews by kind; the path-finding route line is shared among them.
class AssistShadowMaker final : public IAssistShadowMaker {
public:
    explicit AssistShadowMaker(std::shared_ptr<const AssistShadowServices> services);
    std::unique_ptr<AssistShadow> Make(const AssistShadowSettings& settings, engine::GameObject& ghost,
                                       const SummonedRow& row) override;

private:
    std::shared_ptr<const AssistShadowServices> m_services;
    std::shared_ptr<RouteLine> m_routeLine = std::make_shared<RouteLine>();
};

}  // namespace kestrow::battle
