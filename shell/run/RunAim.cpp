#include "shell/run/RunAim.h"

#include <algorithm>
#include <cmath>

#include <limits>
#include <string>

#include "app/modules/RunPresses.h"
#include "battle/actions/Aim.h"
#include "battle/hud/OperateButton.h"
#include "battle/hud/Perception.h"
#include "battle/session/PlayerEntity.h"
#include "data/battle/PlayerData.h"
#include "data/battle/SkillConstString.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::app {

namespace {

constexpr float kAimRadToDeg = 57.29578f;
// The enemy's chest above its feet, where the crosshair is brought.
constexpr float kAimChestHeight = 1.2f;
// The widest turn a finger makes in one frame, degrees.
constexpr float kAimMaxTurn = 12.0f;
// The thumb on the fire button slides a little as it holds: the button turns the view with it.
// Past the event system's drag threshold.
constexpr float kFireSlidePixels = 40.0f;

}  // namespace

float RunTurn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d <= -180.0f) {
        d += 360.0f;
    }
    return d;
}

bool RunKnifeMarked(const battle::PlayerEntity& player, std::int32_t by) {
    const auto* data = dynamic_cast<const data::PlayerData*>(player.data.get());
    return data != nullptr && data->skillBuffData().GetBuffInfoByEffectType(
                                  data::battle::SkillConstString::wait_fly_knife_kill, by) != nullptr;
}

const battle::PlayerEntity* RunNearestEnemy(framework::GameFacade& registry) {
    const battle::Aim* aim = battle::Aim::In(registry);
    const battle::Perception* perception = battle::Perception::In(registry);
    if (perception == nullptr || aim == nullptr) {
        return nullptr;
    }
    const engine::Ray view = aim->aimScreenPointToRay();
    const battle::PlayerEntity* target = nullptr;
    float nearest = 0;
    bool targetMarked = false;
    const std::int32_t self = perception->mainPlayerID();
    for (const auto& [id, record] : perception->perceptions()) {
        const battle::PlayerEntity* player = record != nullptr ? record->player() : nullptr;
        const auto* data =
            player != nullptr ? dynamic_cast<const data::PlayerData*>(player->data.get()) : nullptr;
        // A downed enemy lies out of the crosshair's way: the standing ones are the fight.
        if (data == nullptr || !data->isAlive() || battle::OperateButton::IsDowned(*data) ||
            record->isTeammate() ||
            (record->curLevel() == battle::PerceptionLevel::None && !aim->isFrontOfMainPlayer(*player))) {
            continue;
        }
        // An enemy the own knife marked goes first: the cut finishes it while the mark lasts.
        const bool marked = RunKnifeMarked(*player, self);
        const float d = engine::Vector3::Distance(player->GetPosition(), view.origin);
        if (target == nullptr || (marked && !targetMarked) || (marked == targetMarked && d < nearest)) {
            target = player;
            nearest = d;
            targetMarked = marked;
        }
    }
    return target;
}

engine::Vector2 RunTurnToward(const engine::Ray& view, const engine::Vector3& feet) {
    const engine::Vector3 to = feet + engine::Vector3(0, kAimChestHeight, 0) - view.origin;
    const float yaw = std::atan2(view.direction.x, view.direction.z) * kAimRadToDeg;
    const float pitch = std::asin(std::clamp(view.direction.y, -1.0f, 1.0f)) * kAimRadToDeg;
    const float toYaw = std::atan2(to.x, to.z) * kAimRadToDeg;
    const float toPitch = std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z)) * kAimRadToDeg;
    return {std::clamp(RunTurn(yaw, toYaw) * 0.5f, -kAimMaxTurn, kAimMaxTurn),
            std::clamp((toPitch - pitch) * 0.5f, -kAimMaxTurn, kAimMaxTurn)};
}

float RunOffAim(const engine::Ray& view, const engine::Vector3& feet) {
    const engine::Vector3 to = feet + engine::Vector3(0, kAimChestHeight, 0) - view.origin;
    if (to.sqrMagnitude() < 1e-6f || view.direction.sqrMagnitude() < 1e-6f) {
        return 0.0f;
    }
    const float cos = engine::Vector3::Dot(to.normalized(), view.direction.normalized());
    return std::acos(std::clamp(cos, -1.0f, 1.0f)) * kAimRadToDeg;
}

void RunTrigger::Step(engine::GameObject& driver, bool onEnemy, int every, int leastHold) {
    if (m_held) {
        ++m_heldFrames;
    }
    if (!onEnemy && !(m_held && m_heldFrames < leastHold)) {
        m_again = false;
        Release();
        return;
    }
    if (m_again || !m_held) {
        m_again = false;
        m_held = Press(driver);
        m_heldFrames = 0;
    } else if (m_heldFrames >= std::max(every, 1)) {
        Release();
        m_again = onEnemy;
    }
}

bool RunTrigger::Press(engine::GameObject& driver) {
    if (!CheckDragTarget(kFireButton).refusal.empty()) {
        return false;
    }
    auto& press = driver.AddComponent<RunPresses>();
    press.SetLetGo(true);
    // A press a burst: its lines would drown the run's.
    press.SetReport([](std::string_view) {});
    press.SetFirstFinger(kFireFinger);
    // Held until lifted, a hold longer than any battle, the thumb sliding a little each press, one
    // way and then back.
    m_slide = -m_slide;
    press.SetDrags(
        {TimedDrag{TimedPress{std::string(kFireButton), engine::Time::realtimeSinceStartupAsDouble()},
                   engine::Vector2{m_slide * kFireSlidePixels, 0.0f}, std::numeric_limits<double>::max()}});
    m_press = engine::Handle<RunPresses>(&press);
    return true;
}

void RunTrigger::Release() {
    m_held = false;
    m_heldFrames = 0;
    if (RunPresses* press = m_press.Get()) {
        press->Lift();
        press->SetEnabled(false);
        engine::Object::Destroy(press);
    }
    m_press = {};
}

}  // namespace kestrow::app
