#include "shell/run/RunMoves.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/modules/RunPresses.h"
#include "battle/combat/NavMeshHelper.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/InputManager.h"
#include "battle/player/JumpTrigger.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/registry/GameFacade.h"
#include "shell/run/RunAim.h"

namespace kestrow::app {

namespace {

constexpr float kMovesRadToDeg = 57.29578f;
// The widest turn a finger makes in one frame, degrees; the view's pitch on the way, a little down.
constexpr float kMovesMaxTurn = 12.0f;
constexpr float kWayPitch = -8.0f;
// The joystick pushed most of the way up, short of the rush ring (its zone's radius is 100).
constexpr float kStickPixels = 70.0f;
// Facing further off the way than this, the player turns on the spot first.
constexpr float kWalkCone = 45.0f;
// Where the run at the wall starts, and where the vault lands, past the wall's faces (metres).
constexpr float kRunUp = 2.5f;
constexpr float kPastWall = 1.5f;
// The ledge's top stands above this, metres; the drop's way goes this far past its edge.
constexpr float kOnLedge = 1.5f;
constexpr float kPastEdge = 3.0f;
// A seeded wait, frames, before the first trip of a life.
constexpr int kTripWait = 20;
// Frames between two looks at the way's path, and how near its next corner counts as passed.
constexpr int kPathFrames = 15;
constexpr float kCornerReach = 0.5f;

engine::Vector3 Flat(const engine::Vector3& v) {
    return {v.x, 0.0f, v.z};
}

const engine::Transform* FindMarker(std::string_view name) {
    for (const engine::Transform* spot : engine::Object::FindObjectsOfType<engine::Transform>()) {
        if (spot->gameObject().name() == name) {
            return spot;
        }
    }
    return nullptr;
}

// The vault wall in its mark's frame: x across the wall (the vault's way), z along it.
struct Wall {
    engine::Vector3 centre;
    engine::Vector3 right;
    engine::Vector3 along;
    float halfWidth = 0;
    float halfLength = 0;

    float X(const engine::Vector3& p) const { return engine::Vector3::Dot(Flat(p - centre), right); }
    float Z(const engine::Vector3& p) const { return engine::Vector3::Dot(Flat(p - centre), along); }
    engine::Vector3 At(float x, float z) const { return centre + right * x + along * z; }
};

std::optional<Wall> FindWall() {
    for (const battle::JumpTriggerComponent* mark :
         engine::Object::FindObjectsOfType<battle::JumpTriggerComponent>()) {
        const engine::Transform* frame = mark->frame();
        if (frame == nullptr) {
            continue;
        }
        // A mark vaulted across its x sides lies along z; one vaulted across its z sides, along x.
        const bool acrossX = mark->isLeft2RightValid || mark->isRight2LeftValid;
        Wall wall;
        wall.centre = Flat(frame->position());
        wall.right = Flat(acrossX ? frame->right() : frame->forward()).normalized();
        wall.along = Flat(acrossX ? frame->forward() : frame->right()).normalized();
        wall.halfWidth = (acrossX ? mark->width : mark->length) * 0.5f;
        wall.halfLength = (acrossX ? mark->length : mark->width) * 0.5f;
        return wall;
    }
    return std::nullopt;
}

}  // namespace

void RunMoves::Reset() {
    Lift();
    m_way.clear();
    m_next = 0;
    m_legFrames = 0;
    m_pathFrames = 0;
    m_path.clear();
    m_waited = 0;
    m_delay = -1;
    m_planned = false;
}

void RunMoves::Plan(const engine::Vector3& at, const Report& report) {
    m_planned = true;
    m_way.clear();
    m_next = 0;
    const std::optional<Wall> wall = FindWall();
    const engine::Transform* foot = FindMarker(kStairsFoot);
    const engine::Transform* edge = FindMarker(kLedgeEdge);
    std::vector<Point> vault;
    if (!m_vaulted && wall) {
        // The run at the wall starts on the player's side of it.
        const float side = wall->X(at) > 0.0f ? 1.0f : -1.0f;
        vault.push_back({wall->At(side * (wall->halfWidth + kRunUp), 0.0f), Leg::Walk, 0.6f});
        vault.push_back({wall->At(-side * (wall->halfWidth + kPastWall), 0.0f), Leg::Vault, 1.0f});
    }
    std::vector<Point> ledge;
    if (!m_fell && foot != nullptr && edge != nullptr) {
        const engine::Vector3 beyond =
            Flat(edge->position()) + Flat(edge->position() - foot->position()).normalized() * kPastEdge;
        ledge.push_back({Flat(foot->position()), Leg::Walk, 0.6f});
        ledge.push_back({Flat(edge->position()), Leg::Climb, 0.6f});
        ledge.push_back({beyond, Leg::Jump, 1.5f});
    }
    // The ledge's longer way first, while the enemies are still far; the wall is near the spawns.
    m_way = ledge;
    m_way.insert(m_way.end(), vault.begin(), vault.end());
    if (!m_way.empty()) {
        report(fmt::format("battle: moves: {}", ledge.empty()   ? "the vault wall"
                                                : vault.empty() ? "the ledge"
                                                                : "the ledge, then the vault wall"));
    }
}

void RunMoves::Hold(engine::GameObject& driver) {
    if (m_stick.Get() != nullptr || !CheckDragTarget(kJoystick).refusal.empty()) {
        return;
    }
    auto& stick = driver.AddComponent<RunPresses>();
    stick.SetLetGo(true);
    stick.SetReport([](std::string_view) {});
    stick.SetFirstFinger(kStickFinger);
    stick.SetDrags(
        {TimedDrag{TimedPress{std::string(kJoystick), engine::Time::realtimeSinceStartupAsDouble()},
                   engine::Vector2{0.0f, kStickPixels}, std::numeric_limits<double>::max()}});
    m_stick = engine::Handle<RunPresses>(&stick);
}

void RunMoves::Lift() {
    if (RunPresses* stick = m_stick.Get()) {
        stick->Lift();
        stick->SetEnabled(false);
        engine::Object::Destroy(stick);
    }
    m_stick = {};
}

void RunMoves::PressRoll(engine::GameObject& driver, const Report& report) {
    m_rolled = true;
    auto& roll = driver.AddComponent<RunPresses>();
    roll.SetLetGo(true);
    roll.SetReport(report);
    roll.SetPresses({TimedPress{std::string(kSquatButton), engine::Time::realtimeSinceStartupAsDouble()}});
}

void RunMoves::Tell(const battle::MainPlayerState* state, const engine::Vector3& at, const Report& report) {
    if (state == nullptr) {
        return;
    }
    const bool vaulting = state->actionStateType() == battle::EActionState::SpeedVault;
    if (vaulting && !m_inVault) {
        m_vaulted = true;
        report("battle: action SpeedVault");
    }
    m_inVault = vaulting;
    // A roll on the move and a stagger after a heavy blow, as the player's action shows them.
    const battle::EActionState action = state->actionStateType();
    if (action != m_told &&
        (action == battle::EActionState::Roll || action == battle::EActionState::Stagger)) {
        report(action == battle::EActionState::Roll ? "battle: action Roll" : "battle: action Stagger");
        m_rollFrom = at;
        m_rollFrames = 0;
    }
    if (action == battle::EActionState::Roll) {
        ++m_rollFrames;
    } else if (m_told == battle::EActionState::Roll) {
        // The roll's clip paces it: quick at first, slowing to a stop.
        report(fmt::format("battle: rolled {:.1f} m in {} frames", Flat(at - m_rollFrom).magnitude(),
                           m_rollFrames));
    }
    m_told = action;
    // A fall under way holds the free fall's own state, so no other can start.
    const bool falling = !state->canFreeFall();
    if (falling && !m_falling) {
        m_fell = true;
        report("battle: action FreeFall");
    } else if (!falling && m_falling) {
        report("battle: landed from the fall");
    }
    m_falling = falling;
}

void RunMoves::TellStaggersAgain(battle::BattleSceneProxy& world, const Report& report) {
    for (const auto& handle : world.playerSubManager().items()) {
        const auto* player = battle::AsBattlePlayer(handle.Get());
        const battle::IPlayerDisplayObject* display =
            player != nullptr ? player->playerDisplayObject() : nullptr;
        if (display == nullptr || player->data == nullptr) {
            continue;
        }
        const std::int32_t id = player->data->id;
        if (!display->drive().IsStaggerAgainPending() || !m_staggeredAgain.insert(id).second) {
            continue;
        }
        report(id == world.MainPlayerID() ? std::string("battle: staggered again")
                                          : fmt::format("battle: player {} staggered again", id));
    }
}

bool RunMoves::Frame(engine::GameObject& driver, framework::GameFacade& registry, const engine::Vector3& at,
                     const engine::Ray& view, const battle::MainPlayerState* state, bool free,
                     battle::InputManager& input, std::mt19937_64& random, const Report& report) {
    Tell(state, at, report);
    // Once a run, a roll out of a run, the crouch button pressed while the player runs.
    if (!m_rolled && state != nullptr && state->actionStateType() == battle::EActionState::Rush &&
        state->canRoll() && CheckPressTarget(kSquatButton).refusal.empty()) {
        PressRoll(driver, report);
    }
    if (m_delay < 0) {
        m_delay = kFirstTripFrames + std::uniform_int_distribution<int>(0, kTripWait)(random);
    }
    if (!m_planned && free && ++m_waited >= m_delay) {
        Plan(at, report);
    }
    if (!free || m_next >= m_way.size() || state == nullptr) {
        Lift();
        return false;
    }
    const Point& point = m_way[m_next];
    const engine::Vector3 to = Flat(point.goal - at);
    const bool arrived = to.magnitude() < point.reach && (point.leg != Leg::Climb || at.y > kOnLedge);
    if (arrived) {
        report(fmt::format("battle: moves: at ({:.1f}, {:.1f}, {:.1f})", at.x, at.y, at.z));
        ++m_next;
        m_legFrames = 0;
        m_pathFrames = 0;
        if (m_next < m_way.size() && m_way[m_next].leg == Leg::Jump &&
            CheckPressTarget(kJumpButton).refusal.empty()) {
            // At the ledge's edge: the jump button, the stick still forward.
            auto& jump = driver.AddComponent<RunPresses>();
            jump.SetLetGo(true);
            jump.SetReport(report);
            jump.SetPresses(
                {TimedPress{std::string(kJumpButton), engine::Time::realtimeSinceStartupAsDouble()}});
            m_jump = engine::Handle<RunPresses>(&jump);
        }
        if (m_next >= m_way.size()) {
            report("battle: moves: way done");
            Lift();
            return false;
        }
        return true;
    }
    if (++m_legFrames > kLegFrames) {
        report(fmt::format("battle: moves: gave up the way to ({:.1f}, {:.1f})", point.goal.x, point.goal.z));
        m_way.clear();
        Lift();
        return false;
    }
    // Walking, the way goes round what stands in it as the map's navigation finds it; the vault's
    // run goes straight at its wall, the climb straight up the stairs and the jump off the ledge.
    engine::Vector3 toward = to;
    if (point.leg == Leg::Walk) {
        if (--m_pathFrames <= 0) {
            m_pathFrames = kPathFrames;
            m_path.clear();
            if (battle::NavMeshHelper* navigation = battle::NavMeshHelper::In(registry)) {
                battle::NavMeshCalculateResult found;
                navigation->CalculatePath(found, at, point.goal);
                m_path = std::move(found.path);
            }
            m_corner = 0;
        }
        // The corners passed are behind: the next one ahead.
        while (m_corner < m_path.size() && Flat(m_path[m_corner] - at).magnitude() < kCornerReach) {
            ++m_corner;
        }
        if (m_corner < m_path.size()) {
            toward = Flat(m_path[m_corner] - at);
        }
    }
    // The view toward the point, level but for a little down; the stick forward once it faces it.
    const float yaw = std::atan2(view.direction.x, view.direction.z) * kMovesRadToDeg;
    const float pitch = std::asin(std::clamp(view.direction.y, -1.0f, 1.0f)) * kMovesRadToDeg;
    const float off = RunTurn(yaw, std::atan2(toward.x, toward.z) * kMovesRadToDeg);
    const engine::Vector2 turn{std::clamp(off * 0.5f, -kMovesMaxTurn, kMovesMaxTurn),
                               std::clamp((kWayPitch - pitch) * 0.5f, -kMovesMaxTurn, kMovesMaxTurn)};
    if (std::abs(turn.x) > 0.01f || std::abs(turn.y) > 0.01f) {
        input.Push(battle::InputState(battle::EInputType::AimRotate, turn));
    }
    if (std::fabs(off) < kWalkCone) {
        Hold(driver);
        // Once a run, a roll along the walk: the crouch button with the stick held, while the hands
        // are free (a reload, a skill or a jump under way rolls nothing).
        const battle::EActionState action = state->actionStateType();
        if (!m_rolled && point.leg == Leg::Walk && ++m_walkFrames >= kRollAfterFrames && state->canRoll() &&
            (action == battle::EActionState::Idle || action == battle::EActionState::Rush) &&
            CheckPressTarget(kSquatButton).refusal.empty()) {
            PressRoll(driver, report);
        }
    } else {
        Lift();
    }
    return true;
}

}  // namespace kestrow::app
