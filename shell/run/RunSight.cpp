#include "shell/run/RunSight.h"

#include "app/modules/RunPresses.h"
#include "battle/actions/Assist.h"
#include "battle/player/MainPlayerState.h"
#include "data/battle/BattleGunData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"

namespace kestrow::app {

namespace {

// Frames after the sight came down or the player stood up before the next time.
constexpr int kSightAgainFrames = 600;
constexpr int kCrouchAgainFrames = 900;

}  // namespace

void RunSight::Reset() {
    m_sightFrames = -1;
    m_crouchFrames = -1;
    m_quiet = 0;
    m_wait = kRetryFrames;
}

bool RunSight::Tap(engine::GameObject& driver, std::string_view path) {
    if (!CheckPressTarget(path).refusal.empty()) {
        return false;
    }
    auto& press = ReplaceDriverPress(driver, m_press);
    press.SetPresses({TimedPress{std::string(path), engine::Time::realtimeSinceStartupAsDouble()}});
    m_wait = kRetryFrames;
    return true;
}

void RunSight::Frame(engine::GameObject& driver, const battle::MainPlayerState& state,
                     const battle::Assist* assist, const data::battle::GunData* gun, float enemyAt,
                     bool still, const std::function<void(std::string_view)>& report) {
    // What the presses did, as the player's state shows it.
    const bool aim = state.isAimMode();
    if (aim != m_wasAim) {
        m_wasAim = aim;
        report(aim ? "battle: sight up" : "battle: sight down");
        m_sightFrames = aim ? 0 : -1;
        if (!aim) {
            m_wait = kSightAgainFrames;
        }
    }
    const bool squat = state.isSquat();
    if (squat != m_wasSquat) {
        m_wasSquat = squat;
        report(squat ? "battle: crouched" : "battle: stood up");
        m_crouchFrames = squat ? 0 : -1;
        if (!squat) {
            m_wait = kCrouchAgainFrames;
        }
    }
    const bool autoFire = assist != nullptr && assist->isAutoFire();
    if (autoFire != m_autoFireOn) {
        m_autoFireOn = autoFire;
        report(autoFire ? "battle: auto fire on, the fire button hidden" : "battle: auto fire off");
        m_autoFireFrames = autoFire ? 0 : -1;
        m_autoFireTried = m_autoFireTried || autoFire;
    }
    // Quiet: nobody in sight, or nobody near.
    m_quiet = enemyAt > 0.0f && enemyAt < kFarEnemy ? 0 : m_quiet + 1;
    m_sightFrames += m_sightFrames >= 0 ? 1 : 0;
    m_crouchFrames += m_crouchFrames >= 0 ? 1 : 0;
    m_autoFireFrames += m_autoFireFrames >= 0 ? 1 : 0;
    if (--m_wait > 0) {
        return;
    }

    // Auto fire once a run, with an enemy in sight (pressed again until the assist takes it); off
    // again after a while.
    const bool toggleShown = assist != nullptr && assist->canAutoFire();
    if (!m_autoFireTried && m_autoFireAllowed && toggleShown && enemyAt > 0.0f && !aim &&
        Tap(driver, kAutoFireButton)) {
        return;
    }
    if (m_autoFireOn && toggleShown && m_autoFireFrames >= kAutoFireFrames) {
        Tap(driver, kAutoFireButton);
        return;
    }

    // The sight for a far enemy with a gun that raises it by its own button.
    const bool sightGun = gun != nullptr && !gun->isSniper() && !gun->isRpg();
    if (!aim && sightGun && enemyAt >= kSightRange && state.canUseAimSight()) {
        Tap(driver, kAimButton);
        return;
    }
    if (aim && (m_sightFrames >= kSightFrames || enemyAt <= 0.0f)) {
        Tap(driver, kAimCancelButton);
        return;
    }

    // A crouch in a quiet moment, standing still; up again after a while or once an enemy shows.
    // The squat button rolls instead while the joystick is pushed, so it waits for a rest.
    if (!still) {
        return;
    }
    if (!squat && m_quiet >= kQuietFrames && !aim) {
        Tap(driver, kSquatButton);
    } else if (squat && (m_crouchFrames >= kCrouchFrames || (enemyAt > 0.0f && enemyAt < kFarEnemy))) {
        Tap(driver, kSquatButton);
    }
}

}  // namespace kestrow::app
