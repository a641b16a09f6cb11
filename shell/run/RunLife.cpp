#include "shell/run/RunLife.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "app/modules/RunPresses.h"
#include "battle/hud/OperateButton.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "data/battle/PlayerData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/physics/Physics.h"

namespace kestrow::app {

namespace {

constexpr std::string_view kOperateButton = "GamePlayButtonView/OperateButton";
constexpr std::string_view kJoystick = "JoystickView/Joystick";
// A goal this far (metres) is run to: the joystick pushed up to its rim, held this long.
constexpr float kRushDistance = 12.0f;
constexpr double kRushSeconds = 1.5;
constexpr int kRushFrames = 240;
// The treatment bar is up this many frames after the rescue's press.
constexpr int kRescuePictureFrames = 15;
constexpr std::string_view kChangeHeroButton = "DeadUIStateView/ChangeHeroButton";
constexpr std::string_view kHeroConfirmButton = "ChangeHeroView/OKButton";
// The death screen waits this many frames before the change-hero button, as a player reads it.
constexpr int kHeroChangeFrames = 8;
// One death in this many changes hero; past this many frames the revive button is pressed after all.
constexpr int kHeroChangeChance = 2;
constexpr int kHeroChangeGiveUpFrames = 150;
// Eyes and chest above the feet, metres; the ring of places looked at for cover.
constexpr float kEye = 1.5f;
constexpr float kChest = 1.2f;
constexpr float kCoverRing = 4.0f;
constexpr int kCoverPoints = 12;

bool RunLifePressable(std::string_view path) {
    return CheckPressTarget(path).refusal.empty();
}

const battle::OperateButton* RunLifeOperateButton() {
    if (!RunLifePressable(kOperateButton)) {
        return nullptr;
    }
    engine::GameObject* object = FindPressTarget(kOperateButton);
    const auto* button = object != nullptr ? object->GetComponent<battle::OperateButton>() : nullptr;
    return button != nullptr && button->isShow() ? button : nullptr;
}

}  // namespace

std::optional<engine::Vector3> RunLife::CoverPoint(const engine::Vector3& around,
                                                   const engine::Vector3& enemy) {
    std::optional<engine::Vector3> best;
    float bestDistance = std::numeric_limits<float>::max();
    const engine::Vector3 eye{enemy.x, enemy.y + kEye, enemy.z};
    for (int i = 0; i < kCoverPoints; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / kCoverPoints;
        const engine::Vector3 spot{around.x + std::sin(angle) * kCoverRing, around.y,
                                   around.z + std::cos(angle) * kCoverRing};
        const engine::Vector3 chest{spot.x, spot.y + kChest, spot.z};
        engine::physics::RaycastHit hit;
        // Hidden: a wall stands between the enemy's eyes and the spot's chest; the way there is free.
        if (!engine::physics::Physics::Linecast(eye, chest, hit) || hit.distance < 0.5f) {
            continue;
        }
        const engine::Vector3 from{around.x, around.y + kChest, around.z};
        if (engine::physics::Physics::Linecast(from, chest, hit)) {
            continue;
        }
        const float d = engine::Vector3::Distance(spot, enemy);
        // The hidden spot farthest from the enemy.
        if (!best || -d < bestDistance) {
            bestDistance = -d;
            best = spot;
        }
    }
    return best;
}

RunLife::Steer RunLife::Live(battle::BattleSceneProxy& world, const battle::PlayerEntity* enemy,
                             const std::optional<engine::Vector3>& drop, engine::GameObject& driver,
                             const Report& report) {
    Steer steer;
    battle::PlayerEntity* own = world.mainPlayer();
    const auto* ownData = own != nullptr ? dynamic_cast<const data::PlayerData*>(own->data.get()) : nullptr;
    if (ownData == nullptr) {
        return steer;
    }
    const engine::Vector3 at = own->GetPosition();
    ++m_pressFrames;
    DropGonePresses();
    if (m_rescuePictureIn > 0 && --m_rescuePictureIn == 0) {
        m_rescuePictureIn = -2;
        steer.picture = "treatment";
    }
    // Far from a drop it walks to: run there.
    if (drop && enemy == nullptr) {
        RushIfFar(*drop, at, driver, report);
    }

    // A downed player near: a mate to rescue, an enemy to finish; the rescue first.
    const battle::PlayerEntity* downed = nullptr;
    bool mate = false;
    float nearest = kDownedSight;
    for (const auto& handle : world.GetOthers()) {
        const battle::PlayerEntity* player = handle.Get();
        const auto* data =
            player != nullptr ? dynamic_cast<const data::PlayerData*>(player->data.get()) : nullptr;
        if (data == nullptr || !battle::OperateButton::IsDowned(*data)) {
            continue;
        }
        const bool friendly = data->camp() == ownData->camp();
        const float d = engine::Vector3::Distance(player->GetPosition(), at);
        if ((friendly && !mate) || d < nearest) {
            if (d < kDownedSight) {
                downed = player;
                mate = friendly;
                nearest = d;
            }
        }
    }
    if (downed != nullptr) {
        steer.goal = downed->GetPosition();
        RushIfFar(*steer.goal, at, driver, report);
        steer.holdFire = !mate;
        if (const battle::OperateButton* button = RunLifeOperateButton();
            button != nullptr && m_pressFrames >= kPressFrames) {
            m_pressFrames = 0;
            const auto& operate = button->operate();
            report(fmt::format("battle: {} player {}", operate.canSave() ? "rescue" : "execute",
                               operate.targetPlayerID));
            if (!m_operatePictured) {
                m_operatePictured = true;
                steer.picture = "operate";
            }
            if (operate.canSave() && m_rescuePictureIn == -1) {
                m_rescuePictureIn = kRescuePictureFrames;
            }
            Press(driver, kOperateButton);
        }
        return steer;
    }

    // Low and seen: behind the nearest wall from that enemy, looked for now and then.
    const bool low = ownData->maxHP() > 0 && ownData->hp() / ownData->maxHP() < kLowLife;
    if (!low) {
        m_cover.reset();
        m_inCover = false;
        return steer;
    }
    if (enemy != nullptr && (++m_coverFrames >= kCoverFrames || !m_cover)) {
        m_coverFrames = 0;
        if (const auto spot = CoverPoint(at, enemy->GetPosition())) {
            if (!m_cover) {
                report("battle: cover");
            }
            m_cover = spot;
        }
    }
    if (m_cover && engine::Vector3::Distance(*m_cover, at) > 0.8f) {
        steer.goal = m_cover;
    }
    return steer;
}

void RunLife::RushIfFar(const engine::Vector3& goal, const engine::Vector3& at, engine::GameObject& driver,
                        const Report& report) {
    if (++m_rushFrames < kRushFrames || engine::Vector3::Distance(goal, at) < kRushDistance ||
        !RunLifePressable(kJoystick)) {
        return;
    }
    m_rushFrames = 0;
    report("battle: rush");
    // Straight up past the rush ring, as a thumb pushes it.
    auto& rush = driver.AddComponent<RunPresses>();
    rush.SetLetGo(true);
    rush.SetDrags({TimedDrag{TimedPress{std::string(kJoystick), engine::Time::realtimeSinceStartupAsDouble()},
                             {0.0f, 140.0f},
                             kRushSeconds}});
}

bool RunLife::Dead(int deadFrames, std::mt19937_64& random, engine::GameObject& driver,
                   const Report& report) {
    if (m_heroChange == HeroChange::undecided) {
        const bool change = std::uniform_int_distribution<int>(0, kHeroChangeChance - 1)(random) == 0;
        m_heroChange = change ? HeroChange::waiting : HeroChange::no;
    }
    DropGonePresses();
    if (m_heroChange == HeroChange::waiting && deadFrames >= kHeroChangeFrames &&
        RunLifePressable(kChangeHeroButton)) {
        m_heroChange = HeroChange::pressed;
        report("battle: hero change");
        Press(driver, kChangeHeroButton);
        m_pressFrames = 0;
    } else if (m_heroChange == HeroChange::pressed && ++m_pressFrames >= 4 &&
               RunLifePressable(kHeroConfirmButton)) {
        m_heroChange = HeroChange::confirmed;
        Press(driver, kHeroConfirmButton);
    }
    // A screen that never came leaves the revive button to the player.
    if (deadFrames > kHeroChangeGiveUpFrames) {
        return false;
    }
    return m_heroChange != HeroChange::no;
}

void RunLife::Press(engine::GameObject& driver, std::string_view path) {
    auto& press = driver.AddComponent<RunPresses>();
    press.SetLetGo(true);
    press.SetPresses({TimedPress{std::string(path), engine::Time::realtimeSinceStartupAsDouble()}});
    m_pending.push_back({engine::Handle<RunPresses>(&press), std::string(path)});
}

void RunLife::DropGonePresses() {
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        RunPresses* press = it->press.Get();
        if (press != nullptr && press->pending() && !RunLifePressable(it->path)) {
            press->SetEnabled(false);
            engine::Object::Destroy(press);
            press = nullptr;
        }
        if (press == nullptr || !press->pending()) {
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
}

void RunLife::Revived() {
    m_heroChange = HeroChange::undecided;
    m_cover.reset();
    m_inCover = false;
}

}  // namespace kestrow::app
