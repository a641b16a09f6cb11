#pragma once
// The run drivers' sight, stance and auto fire, as a player works those HUD buttons: the aim
// button once an enemy stands far off and a rifle is in hand, the aim-cancel button a moment later
// (or once the enemy is gone); the squat button while standing still with nobody near, and
// again to stand up; and, once in a run, the auto-fire toggle, which hides the fire button while
// the assist fires at what it locks, and the toggle again to hand the thumb the fire button back.
// Each line tells what the player's state took from the press, not the press itself.
#include <functional>
#include <string_view>

#include "engine/Handle.h"

namespace kestrow::engine {
class GameObject;
}

namespace kestrow::battle {
class Assist;
class MainPlayerState;
}  // namespace kestrow::battle

namespace kestrow::data::battle {
class GunData;
}

namespace kestrow::app {

class RunPresses;

class RunSight {
public:
    static constexpr std::string_view kAimButton = "GamePlayButtonView/AimButton";
    static constexpr std::string_view kAimCancelButton = "GamePlayButtonView/AimCancelButton";
    static constexpr std::string_view kSquatButton = "GamePlayButtonView/SquatButton";
    static constexpr std::string_view kAutoFireButton = "GamePlayButtonView/AutoFireButton";
    // An enemy this far off is worth the sight, metres.
    static constexpr float kSightRange = 14.0f;
    // Frames the sight stays up, the crouch lasts, and auto fire stays on.
    static constexpr int kSightFrames = 90;
    static constexpr int kCrouchFrames = 60;
    static constexpr int kAutoFireFrames = 150;
    // Frames without an enemy in sight or near before a crouch, and between two tries of a button.
    static constexpr int kQuietFrames = 30;
    // An enemy this far off leaves the moment quiet, metres.
    static constexpr float kFarEnemy = 18.0f;
    static constexpr int kRetryFrames = 30;

    // One frame of a life: `enemyAt` the distance to the nearest enemy in sight (0: none),
    // `still` the joystick rests.
    void Frame(engine::GameObject& driver, const battle::MainPlayerState& state, const battle::Assist* assist,
               const data::battle::GunData* gun, float enemyAt, bool still,
               const std::function<void(std::string_view)>& report);
    // Auto fire is on: the fire button is the assist's, not the thumb's.
    bool autoFire() const { return m_autoFireOn; }
    // A crouch is due or under way: the joystick is wanted at rest (the squat button rolls while
    // it is pushed).
    bool wantsStill() const { return m_wasSquat || (m_wait <= 0 && m_quiet >= kQuietFrames && !m_wasAim); }
    // A death drops the sight and the crouch (the auto-fire option stays as set).
    void Reset();
    // Auto fire may be tried from now: the HUD's picture, taken, shows the fire button.
    void AllowAutoFire() { m_autoFireAllowed = true; }

private:
    bool Tap(engine::GameObject& driver, std::string_view path);

    engine::Handle<RunPresses> m_press;
    int m_wait = 0;
    // Frames the sight has been up, the player crouched, auto fire on; -1: not so.
    int m_sightFrames = -1;
    int m_crouchFrames = -1;
    int m_autoFireFrames = -1;
    int m_quiet = 0;
    bool m_wasAim = false;
    bool m_wasSquat = false;
    bool m_autoFireOn = false;
    // Auto fire is tried until it comes on once in a run.
    bool m_autoFireTried = false;
    bool m_autoFireAllowed = false;
};

}  // namespace kestrow::app
