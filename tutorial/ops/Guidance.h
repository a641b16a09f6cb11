#pragma once
// What the battle guidance operations of both tutorials share: the move guide (an arrow line
// along the walkable path to a point and a circle on it, from the effect pool), the planned view
// turn, and the test whether a world point lies near the screen centre. The graph operations and
// the step operations keep only their own timing around these.

#include <memory>
#include <span>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "framework/registry/Context.h"

namespace kestrow::engine::rendering {
class LineRenderer;
}
namespace kestrow::battle {
class PlayerEntity;
}

namespace kestrow::tutorial {

// The battle's local player, or null outside a battle.
battle::PlayerEntity* LocalPlayerOf(const framework::Context& client);

// The arrow and the circle that lead the local player to a point.
class MoveGuide {
public:
    static constexpr int MOVE_ARROW_EFFECT = 82;
    static constexpr int MOVE_CIRCLE_EFFECT = 77;
    static constexpr float NAVMESHPATH_UPDATE_TIME = 1.0f;
    static constexpr float SEGMENT_LENGTH = 0.1f;
    static constexpr float AGENT_START_HEIGHT = 2.5f;
    // How far the drawn line floats over the surface.
    static constexpr float kLineLift = 0.15f;

    MoveGuide();
    ~MoveGuide();
    MoveGuide(const MoveGuide&) = delete;
    MoveGuide& operator=(const MoveGuide&) = delete;

    // Shows the arrow (with `withLine`, the agent on `player` computing its paths) and the circle
    // at `position`. Effects come from the client's effect pool; one not loaded yet comes later.
    void Show(const framework::Context& client, battle::PlayerEntity& player, const engine::Vector3& position,
              bool withLine);
    // One update of the path and the line (`deltaTime`: the frame's duration).
    void Update(const framework::Context& client, float deltaTime);
    // Deactivates the arrow and the circle and gives them back to the pool; forgets them.
    void Hide(const framework::Context& client);
    // Forgets everything but the effects (the graph operation's reset before arrival hides them
    // first).
    void Reset();

    bool arrowShown() const { return m_arrow.Get() != nullptr && m_arrow->activeSelf(); }
    bool circleShown() const { return m_circle.Get() != nullptr && m_circle->activeSelf(); }
    engine::GameObject* arrow() const { return m_arrow.Get(); }
    engine::GameObject* circle() const { return m_circle.Get(); }
    const std::vector<engine::Vector3>& arrowPath() const { return m_arrowPath; }
    float arrowOffsetX() const { return m_arrowOffsetX; }
    float currentTime() const { return m_currentTime; }
    engine::navigation::NavMeshAgent* agent() const { return m_agent.Get(); }

    // The drawn points of the corners: each pair of non-empty neighbours gives its first corner,
    // the points every SEGMENT_LENGTH between them put on the surface, and its second corner.
    static void BuildArrowPath(std::span<const engine::Vector3> corners,
                               const engine::navigation::NavMesh* mesh, std::vector<engine::Vector3>& out);

private:
    void ShowArrow(const framework::Context& client, battle::PlayerEntity& player, bool withLine);
    void ShowCircle(const framework::Context& client);
    void DrawLine(float deltaTime);

    engine::Vector3 m_moveArrowTargetPos;
    engine::Handle<engine::GameObject> m_arrow;
    engine::Handle<engine::rendering::LineRenderer> m_line;
    engine::Handle<engine::GameObject> m_circle;
    engine::Handle<engine::navigation::NavMeshAgent> m_agent;
    engine::Handle<engine::Transform> m_player;
    std::weak_ptr<engine::navigation::NavMesh> m_mesh;
    std::unique_ptr<engine::navigation::NavMeshPath> m_path;
    std::unique_ptr<engine::navigation::CornerArray> m_cachedCorners;
    std::vector<engine::Vector3> m_arrowPath;
    float m_currentTime = 0.0f;
    float m_arrowOffsetX = 0.0f;
};

// The view turn towards a point, planned once: both axes end together.
struct RotatePlan {
    static constexpr float ROTATE_SPEED_MIN = 60.0f;
    static constexpr float ROTATE_SPEED_MAX = 160.0f;
    static constexpr float ROTATE_MAX_SPEED_ANGEL = 90.0f;

    float m_hRotate = 0.0f;
    float m_vRotate = 0.0f;
    float hRotateSpeed = 0.0f;
    float vRotateSpeed = 0.0f;
    float m_hRotateTotalValue = 0.0f;
    float m_vRotateTotalValue = 0.0f;

    // From the player's position and forward, the camera's pitch and the default pitch (degrees).
    static RotatePlan Plan(const engine::Vector3& playerPosition, const engine::Vector3& playerForward,
                           const engine::Vector3& target, float cameraPitch, float defaultPitch);
    // Nothing to turn: done at once, nothing pushed.
    bool empty() const { return m_hRotate == 0.0f && m_vRotate == 0.0f; }
    // One update's (horizontal, vertical) step; `done` once both totals reached their angles.
    engine::Vector2 Step(float deltaTime, bool& done);
};

// Pushes one view turn (degrees) as the aim input the touch controls push; false without a battle.
bool PushAimRotate(const framework::Context& client, const engine::Vector2& step);
// Plans the turn from the local player and the battle camera; none without a player.
bool PlanTurnTowards(const framework::Context& client, const engine::Vector3& target, RotatePlan& plan);
// Whether `target` is in front of the main camera and within `screenRadius` UI units of the
// screen centre.
bool NearScreenCentre(const engine::Vector3& target, float screenRadius);
// Whether the aim is on a living enemy.
bool AimOnEnemy(const framework::Context& client);
// The teaching zone point of the battle's room rule, when there is one.
bool TeachZonePoint(const framework::Context& client, engine::Vector3& out);

}  // namespace kestrow::tutorial
