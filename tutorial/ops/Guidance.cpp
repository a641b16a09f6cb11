/*
 * Leads the player to a point with pooled effects and turns the view by precomputed steps.
 * MoveGuide::Show stores the target, requests the effects and prepares a navigation agent; Update
 * then refreshes the path, resamples it into closely spaced points and hands them to the line
 * renderer. Hide returns the effects to the pool, while Reset drops the remaining state. For the
 * view, PlanTurnTowards fills a RotatePlan, Step yields one update's share of it, and
 * PushAimRotate feeds such a share to the input manager. The remaining functions are stateless
 * checks on the screen position, the aim and the room rule.
 */
#include "tutorial/ops/Guidance.h"

#include <algorithm>
#include <cmath>

#include "app/ui/UIScreenSpace.h"
#include "battle/actions/Aim.h"
#include "battle/combat/NavMeshHelper.h"
#include "battle/player/InputManager.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "config/rows/BattleRows.h"
#include "data/battle/BattleSelection.h"
#include "engine/Camera.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/rendering/Renderer.h"
#include "framework/registry/GameFacade.h"
#include "presentation/camera/CameraConfig.h"
#include "presentation/effects/ParticlesManager.h"
#include "presentation/scene/ShaderTool.h"

namespace kestrow::tutorial {
namespace {

constexpr std::string_view kArrowMiddle = "_Middle";
constexpr std::string_view kArrowRangeFactor = "_RangeFactor";
// 180 / pi, needed because std::acos answers in radians while the plan is kept in degrees.
constexpr float kRadToDeg = 57.29578f;

}  // namespace

battle::PlayerEntity* LocalPlayerOf(const framework::Context& client) {
    const auto* world = client.proxy<battle::BattleSceneProxy>();
    return world != nullptr ? world->mainPlayer() : nullptr;
}

// ---------------------------------------------------------------- move guide

MoveGuide::MoveGuide() = default;
// Destruction does not call Hide, so the effects go back to the pool only through an explicit Hide
// beforehand.
MoveGuide::~MoveGuide() = default;

void MoveGuide::Show(const framework::Context& client, battle::PlayerEntity& player,
                     const engine::Vector3& position, bool withLine) {
    // Stored before the two calls below because both read it: ShowArrow as the agent's
    // destination, ShowCircle as the circle's place.
    m_moveArrowTargetPos = position;
    ShowArrow(client, player, withLine);
    ShowCircle(client);
}

void MoveGuide::ShowArrow(const framework::Context& client, battle::PlayerEntity& player, bool withLine) {
    if (m_arrow.Get() == nullptr) {
        if (auto* particles = client.get<presentation::ParticlesManager>()) {
            particles->GetParticlesInPool(MOVE_ARROW_EFFECT, [this](engine::GameObject* arrow) {
                m_arrow = engine::Handle(arrow);
                // A cached line renderer belongs to the previous arrow; clearing it makes DrawLine
                // look it up again in the new one.
                m_line = {};
            });
        }
    } else {
        m_arrow->SetActive(true);
    }
    // Update needs both this transform and the agent. With withLine false the agent is not set up
    // here, so a fresh guide shows its effects without computing a path.
    m_player = engine::Handle(&player.transform());
    if (!withLine) {
        return;
    }
    // Reuses an agent already on the player, so repeated calls do not stack components.
    auto* agent = player.gameObject().GetComponent<engine::navigation::NavMeshAgent>();
    if (agent == nullptr) {
        agent = &player.gameObject().AddComponent<engine::navigation::NavMeshAgent>();
    }
    // Without a navigation helper m_mesh keeps its former value, which may be empty.
    const framework::GameFacade* registry = client.registryOrNull();
    if (const auto* navigation = registry != nullptr ? battle::NavMeshHelper::In(*registry) : nullptr) {
        m_mesh = navigation->navMeshHandle();
    }
    agent->SetNavMesh(m_mesh);
    // The agent only computes paths: it never moves the player.
    agent->updatePosition = false;
    agent->updateRotation = false;
    agent->SetNextPosition(player.GetPosition());
    agent->SetDestination(m_moveArrowTargetPos);
    agent->isStopped = true;
    m_agent = engine::Handle(agent);
}

void MoveGuide::ShowCircle(const framework::Context& client) {
    // A circle already held is only moved. Hide clears the handle, so the next Show after it
    // requests one from the pool again.
    if (m_circle.Get() != nullptr) {
        m_circle->transform().SetPosition(m_moveArrowTargetPos);
        return;
    }
    auto* particles = client.get<presentation::ParticlesManager>();
    if (particles == nullptr) {
        return;
    }
    particles->GetParticles(MOVE_CIRCLE_EFFECT, [this](engine::GameObject* circle) {
        if (circle == nullptr) {
            return;
        }
        m_circle = engine::Handle(circle);
        // Reads the member when the callback runs, so a circle that arrives late lands on the
        // newest target, not on the one current at the request.
        circle->transform().SetPosition(m_moveArrowTargetPos);
        for (auto* system : circle->GetComponentsInChildren<engine::effects::ParticleSystem>()) {
            engine::Transform& frame = system->transform();
            frame.SetLocalScale(frame.localScale() * 2.0f);
        }
    });
}

void MoveGuide::Update(const framework::Context& /*client*/, float deltaTime) {
    engine::navigation::NavMeshAgent* agent = m_agent.Get();
    engine::Transform* player = m_player.Get();
    // Handles go empty when nothing was set up or after Reset, so Update may be called every frame
    // regardless of the guide's state.
    if (agent == nullptr || player == nullptr) {
        return;
    }
    // Path and corner buffer are created together on first use. Reset drops only the path, which
    // is enough for the next Update to renew both.
    if (!m_path) {
        m_path = std::make_unique<engine::navigation::NavMeshPath>();
        m_cachedCorners = std::make_unique<engine::navigation::CornerArray>();
    }
    // Position updates are switched off on the agent, so it has to be told each frame where the
    // player really is.
    agent->SetNextPosition(player->position());
    engine::navigation::CornerArray& corners = *m_cachedCorners;
    // The buffer is reused, so corners of an earlier, longer path would otherwise remain behind
    // the new ones.
    engine::navigation::MarkCornersEmpty(corners);
    // A path with at least two corners that the agent refuses is computed anew at once, without
    // waiting for the timer.
    if (engine::navigation::GetCornersNonAlloc(*m_path, corners) > 1 && !agent->SetPath(*m_path)) {
        agent->CalculatePath(m_moveArrowTargetPos, *m_path);
        agent->SetPath(*m_path);
        m_currentTime = 0.0f;
    }
    // The comparison is strict and the time is added afterwards. With frames of 0.25 s the timer
    // reads 1.0 after four updates and 1.25 after five, so the sixth recomputes the path and
    // starts again from 0.
    if (m_currentTime > NAVMESHPATH_UPDATE_TIME) {
        m_currentTime = 0.0f;
        agent->CalculatePath(m_moveArrowTargetPos, *m_path);
        agent->SetPath(*m_path);
    } else {
        m_currentTime += deltaTime;
    }
    engine::navigation::MarkCornersEmpty(corners);
    const int count = engine::navigation::GetCornersNonAlloc(agent->path(), corners);
    // Holding the shared pointer keeps the mesh alive while the points are built. If the mesh is
    // gone, the pointer is null and the points stay on the straight segments.
    const std::shared_ptr<engine::navigation::NavMesh> mesh = m_mesh.lock();
    BuildArrowPath(std::span<const engine::Vector3>(corners.data(), static_cast<std::size_t>(count)),
                   mesh.get(), m_arrowPath);
    DrawLine(deltaTime);
}

void MoveGuide::BuildArrowPath(std::span<const engine::Vector3> corners,
                               const engine::navigation::NavMesh* mesh, std::vector<engine::Vector3>& out) {
    // A segment 0.25 long gives four points: the first corner, points at 0.1 and 0.2, and the
    // second corner. Neighbouring segments share a corner, so an inner corner appears twice in a
    // row. Fewer than two corners leave the output empty.
    out.clear();
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const engine::Vector3& first = corners[i];
        const engine::Vector3& second = corners[i + 1];
        // Unused buffer entries are marked empty; joining one to a real corner would draw a line
        // to a meaningless place.
        if (engine::navigation::IsEmptyCorner(first) || engine::navigation::IsEmptyCorner(second)) {
            continue;
        }
        out.push_back(first);
        const float distance = engine::Vector3::Distance(first, second);
        // Shorter segments need no points in between, and this test also keeps the division below
        // away from a distance of 0.
        if (distance > SEGMENT_LENGTH) {
            const engine::Vector3 direction = (second - first) / distance;
            const int steps = static_cast<int>(std::floor(distance / SEGMENT_LENGTH));
            for (int j = 1; j <= steps; ++j) {
                engine::Vector3 point = first + direction * (static_cast<float>(j) * SEGMENT_LENGTH);
                engine::navigation::NavMeshHit hit;
                // Straight interpolation can pass above or below uneven ground, so each point
                // moves to the nearest mesh position found. Without a hit the interpolated point
                // is kept.
                if (mesh != nullptr && mesh->SampleNearest(point, AGENT_START_HEIGHT, hit)) {
                    point = hit.position;
                }
                out.push_back(point);
            }
        }
        out.push_back(second);
    }
}

void MoveGuide::DrawLine(float deltaTime) {
    engine::GameObject* arrow = m_arrow.Get();
    if (arrow == nullptr || !arrow->activeSelf()) {
        return;
    }
    // Looked up once per arrow and then cached, as this runs on each update.
    if (m_line.Get() == nullptr) {
        m_line = engine::Handle(arrow->GetComponentInChildren<engine::rendering::LineRenderer>(true));
    }
    engine::rendering::LineRenderer* line = m_line.Get();
    if (line == nullptr) {
        return;
    }
    line->SetPositionCount(static_cast<int>(m_arrowPath.size()));
    for (std::size_t i = 0; i < m_arrowPath.size(); ++i) {
        // The lift keeps the line from sinking into the surface its points were placed on.
        line->SetPosition(static_cast<int>(i), m_arrowPath[i] + engine::Vector3(0.0f, kLineLift, 0.0f));
    }
    // The arrow texture scrolls along the line by one width per second.
    m_arrowOffsetX -= deltaTime;
    engine::rendering::MaterialPropertyBlock& block = presentation::ShaderTool::GetPropertyBlock(*line);
    block.SetVector(kArrowMiddle, engine::Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    block.SetVector(kArrowRangeFactor, engine::Vector4(26.6f, 0.5f, 0.0f, 0.0f));
    // The first two components are the texture's tiling and the third its horizontal offset. After
    // half a second the offset is -0.5, which shifts the arrows without moving any line point.
    block.SetVector(presentation::ShaderTool::MainTexST, engine::Vector4(1.0f, 1.0f, m_arrowOffsetX, 0.0f));
    presentation::ShaderTool::SetPropertyBlock(*line);
}

void MoveGuide::Hide(const framework::Context& client) {
    auto* particles = client.get<presentation::ParticlesManager>();
    if (engine::GameObject* arrow = m_arrow.Get()) {
        // Deactivated before the release, and also when no effect manager is available, so the
        // arrow disappears either way.
        arrow->SetActive(false);
        if (particles != nullptr) {
            particles->ReleaseParticle(MOVE_ARROW_EFFECT, arrow);
        }
    }
    if (engine::GameObject* circle = m_circle.Get()) {
        circle->SetActive(false);
        if (particles != nullptr) {
            particles->ReleaseParticle(MOVE_CIRCLE_EFFECT, circle);
        }
    }
    // Once released, the objects belong to the pool, so the guide must not touch them again. The
    // agent and the path stay, which means Update still computes corners, but DrawLine returns
    // early without an arrow.
    m_arrow = {};
    m_line = {};
    m_circle = {};
}

// The effect handles are cleared here without a release, which is why Hide has to come first. The
// target, the mesh handle and the corner buffer survive; Update stays idle until a Show with a
// line sets the agent again.
void MoveGuide::Reset() {
    m_arrowPath.clear();
    m_arrow = {};
    m_line = {};
    m_circle = {};
    m_agent = {};
    m_path.reset();
    m_player = {};
    m_currentTime = 0.0f;
    m_arrowOffsetX = 0.0f;
}

// ---------------------------------------------------------------- view turn

RotatePlan RotatePlan::Plan(const engine::Vector3& playerPosition, const engine::Vector3& playerForward,
                            const engine::Vector3& target, float cameraPitch, float defaultPitch) {
    RotatePlan plan;
    engine::Vector3 direction = target - playerPosition;
    // Height is removed so that a target above or below the player does not affect the horizontal
    // angle.
    direction.y = 0.0f;
    const float flat = direction.magnitude();
    // A target straight above, below or at the player has no horizontal direction, so that angle
    // stays 0.
    if (flat > 0.0f && std::isfinite(flat)) {
        direction = direction / flat;
        // Rounding can put the dot product of two unit vectors just past 1.
        const float dot = std::clamp(engine::Vector3::Dot(playerForward, direction), -1.0f, 1.0f);
        plan.m_hRotate = std::acos(dot) * kRadToDeg;
        // The arc cosine gives only 0 to 180 degrees; the cross product supplies the side. Facing
        // (0, 0, 1), a target towards (1, 0, 0) gives +90 and one towards (-1, 0, 0) gives -90.
        if (engine::Vector3::Cross(playerForward, direction).y < 0.0f) {
            plan.m_hRotate = -plan.m_hRotate;
        }
    }
    float vertical = cameraPitch - defaultPitch;
    // Euler angles can be reported as 350 instead of -10. With a default pitch of 10 the
    // difference is 340, which becomes a turn of -20 rather than nearly a full circle.
    if (vertical > 180.0f) {
        vertical -= 360.0f;
    }
    plan.m_vRotate = std::isfinite(vertical) ? vertical : 0.0f;
    if (!std::isfinite(plan.m_hRotate)) {
        plan.m_hRotate = 0.0f;
    }
    if (plan.empty()) {
        return plan;  // nothing to turn: no speeds, so no 0 / 0
    }
    // The larger angle sets the speed and the smaller one is scaled to finish at the same time.
    // For 45 horizontal and -9 vertical, the lead speed is 60 + 100 * 0.5 = 110 and the other is
    // 110 * 9 / 45 = 22, stored as -22. Both take about 0.41 s. From 90 degrees on, the lead speed
    // stays at 160.
    const float h = std::abs(plan.m_hRotate);
    const float v = std::abs(plan.m_vRotate);
    const bool horizontalLeads = h > v;
    const float lead = horizontalLeads ? h : v;
    const float speed = ROTATE_SPEED_MIN +
                        (ROTATE_SPEED_MAX - ROTATE_SPEED_MIN) * std::min(1.0f, lead / ROTATE_MAX_SPEED_ANGEL);
    const float other = speed * ((horizontalLeads ? v : h) / lead);
    plan.hRotateSpeed = std::copysign(horizontalLeads ? speed : other, plan.m_hRotate);
    plan.vRotateSpeed = std::copysign(horizontalLeads ? other : speed, plan.m_vRotate);
    return plan;
}

engine::Vector2 RotatePlan::Step(float deltaTime, bool& done) {
    done = false;
    if (empty()) {
        done = true;
        return {};
    }
    float h = hRotateSpeed * deltaTime;
    float v = vRotateSpeed * deltaTime;
    m_hRotateTotalValue += h;
    m_vRotateTotalValue += v;
    // As soon as one axis passes its angle, both are set to their ends, so rounding cannot leave
    // one behind. With a target of 10, a total of 8 and a step of 4, the total becomes 12 and the
    // step is cut to 2. The steps thus add up to the planned angles. Landing exactly on the angle
    // does not finish yet; the next call returns a zero step and sets done.
    if (std::abs(m_hRotateTotalValue) > std::abs(m_hRotate) ||
        std::abs(m_vRotateTotalValue) > std::abs(m_vRotate)) {
        h -= m_hRotateTotalValue - m_hRotate;
        v -= m_vRotateTotalValue - m_vRotate;
        m_hRotateTotalValue = m_hRotate;
        m_vRotateTotalValue = m_vRotate;
        done = true;
    }
    return {h, v};
}

bool PushAimRotate(const framework::Context& client, const engine::Vector2& step) {
    auto* input = client.get<battle::InputManager>();
    // A non-finite step is refused here so that it never reaches the input queue.
    if (input == nullptr || !std::isfinite(step.x) || !std::isfinite(step.y)) {
        return false;
    }
    input->Push(battle::InputState(battle::EInputType::AimRotate, step));
    return true;
}

bool PlanTurnTowards(const framework::Context& client, const engine::Vector3& target, RotatePlan& plan) {
    // On false the plan is left as the caller passed it, so the result must be checked before
    // stepping.
    const battle::PlayerEntity* player = LocalPlayerOf(client);
    if (player == nullptr) {
        return false;
    }
    const engine::Camera* camera = engine::Camera::main();
    // Without a main camera the default pitch stands in, which makes the vertical turn 0.
    const float pitch = camera != nullptr ? camera->transform().eulerAngles().x
                                          : static_cast<float>(presentation::CameraConfigExt::defaultAngle());
    plan = RotatePlan::Plan(player->GetPosition(), player->transform().forward(), target, pitch,
                            static_cast<float>(presentation::CameraConfigExt::defaultAngle()));
    return true;
}

bool NearScreenCentre(const engine::Vector3& target, float screenRadius) {
    const engine::Vector3 screen = app::UIScreenSpace::GetScreenPosition(target);
    // The depth test rejects points behind the camera, whose projected x and y could still fall
    // near the centre. A point exactly at screenRadius does not count as near.
    return screen.z > 0.0f && engine::Vector2(screen.x, screen.y).magnitude() < screenRadius;
}

bool AimOnEnemy(const framework::Context& client) {
    const auto* aim = client.get<battle::Aim>();
    return aim != nullptr && aim->aimTargetIsEnemy();
}

bool TeachZonePoint(const framework::Context& client, engine::Vector3& out) {
    const auto* selection = client.get<data::BattleSelection>();
    // The output is written only on success; with no selection or no room rule it keeps the
    // caller's value.
    if (selection == nullptr || !selection->tableRoomRule()) {
        return false;
    }
    out = selection->tableRoomRule()->BattleTeachZoneInfo;
    return true;
}

}  // namespace kestrow::tutorial
