/*
 * Steps the sight cycle from normal through fade-in, sight, keep and fade-out back to normal. On
 * entry a state announces its mode, and the fades and the keep state also start or stop a field of
 * view change. Each step then takes a pending request from the machine or reads a clock, and moves
 * on through ChangeState. The states share the machine's SightData and its two cooldowns, and the
 * fade-out relies on the state before it having started its clock on leaving.
 */
#include "battle/actions/PlayerSightStates.h"

#include <algorithm>
#include <cmath>

#include "battle/actions/PlayerSightMachine.h"
#include "engine/tween/Ease.h"

namespace kestrow::battle {

namespace {

using data::EAimMode;

// Progress values within 1e-6 of 1 count as done (a float share rarely lands on it).
constexpr float kFinishedSlack = 1e-6f;

}  // namespace

PlayerSightStateBase::PlayerSightStateBase(EAimMode mode, PlayerSightMachine& machine)
    : StateTemplate(mode, &machine), m_machine(machine) {}

void PlayerSightStateBase::Enter() {
    m_machine.AnnounceMode(m_state);
}

// --- normal ---

PlayerSightNormalState::PlayerSightNormalState(PlayerSightMachine& machine)
    : PlayerSightStateBase(EAimMode::NormalMode, machine) {}

void PlayerSightNormalState::Process() {
    if (m_machine.CheckEnterState(EAimMode::SightFadeIn)) {
        m_machine.ChangeState(EAimMode::SightFadeIn);
    }
}

// --- fading into the sight ---

PlayerSightSightFadeInState::PlayerSightSightFadeInState(PlayerSightMachine& machine)
    : PlayerSightStateBase(EAimMode::SightFadeIn, machine) {}

// The fade time is read once and kept, because Process divides by it: the cooldown set here and
// the divisor must be the same number for progress to start at 0.
void PlayerSightSightFadeInState::Enter() {
    const float fov = m_machine.GetAimModeFOV();
    m_fadeTime = m_machine.GetFovLerpTime(true);
    m_machine.SetSightInCoolDown(m_fadeTime);
    m_machine.mutableSightData().sightInLerp = 0;
    m_machine.SetUseLocledPlayer(m_machine.lastAimMode() == EAimMode::NormalMode);
    PlayerSightStateBase::Enter();
    m_machine.LerptoFov(fov, m_fadeTime);
    m_machine.CameraAdvance(m_fadeTime, fov);
}

void PlayerSightSightFadeInState::Process() {
    // An automatic sniper always finishes its fade-in: a leave request made during it is dropped.
    if (m_machine.CheckEnterState(EAimMode::Keep) && !m_machine.holdsAutoSniper()) {
        m_machine.ChangeState(EAimMode::Keep);
        // Without this return, the step would go on to write fade-in progress and could change
        // state a second time.
        return;
    }
    // With a fade of 0.4 s and 0.1 s left, progress is 0.75 and the eased value about 0.24. A fade
    // time of 0 counts as done at once, which also avoids the division.
    const float progress = m_fadeTime > 0 ? 1 - m_machine.sightInCoolDown() / m_fadeTime : 1.0f;
    m_machine.mutableSightData().sightInLerp =
        engine::tween::Evaluate(engine::tween::Ease::InQuint, progress);
    if (m_machine.sightInCoolDown() <= 0) {
        m_machine.ChangeState(EAimMode::SightMode);
    }
}

// --- in the sight ---

PlayerSightSightState::PlayerSightSightState(PlayerSightMachine& machine)
    : PlayerSightStateBase(EAimMode::SightMode, machine) {}

void PlayerSightSightState::Process() {
    if (m_machine.CheckEnterState(EAimMode::Keep)) {
        m_machine.ChangeState(EAimMode::Keep);
    }
}

void PlayerSightSightState::Exist() {
    m_machine.ExitSightMode();
}

// --- timed states ---

PlayerSightTimeCountDownStateBase::PlayerSightTimeCountDownStateBase(EAimMode mode,
                                                                     PlayerSightMachine& machine)
    : PlayerSightStateBase(mode, machine) {}

void PlayerSightTimeCountDownStateBase::Arm(float keepTime, float beginTime) {
    m_keepTime = keepTime;
    m_beginTime = beginTime;
}

// A keep time of 0.2 s begun at 10.0 gives 0.25 at 10.05, and stays at 1 from 10.2 on.
float PlayerSightTimeCountDownStateBase::GetProcessValue() const {
    if (m_keepTime <= 0) {
        return 1;
    }
    return std::clamp((m_machine.Realtime() - m_beginTime) / m_keepTime, 0.0f, 1.0f);
}

bool PlayerSightTimeCountDownStateBase::IsProcessFinished() const {
    return std::fabs(GetProcessValue() - 1) <= kFinishedSlack;
}

// --- keeping the field of view ---

PlayerSightKeepState::PlayerSightKeepState(PlayerSightMachine& machine)
    : PlayerSightTimeCountDownStateBase(EAimMode::Keep, machine) {}

void PlayerSightKeepState::Enter() {
    // The state object is reused, so the flag still holds the way the last keep ended until it is
    // cleared here.
    m_toNormal = false;
    PlayerSightStateBase::Enter();
    // A change of no duration to where the view is stops a running one there.
    m_machine.LerptoFov(m_machine.currentFov(), 0);
}

void PlayerSightKeepState::Process() {
    EAimMode next = EAimMode::None;
    if (m_machine.CheckEnterState(EAimMode::SightFadeIn)) {
        next = EAimMode::SightFadeIn;
    }
    // Tested second so that it overrides the enter request: when both hold in one step, the
    // machine fades out.
    if (IsProcessFinished() && m_machine.CanLeaveKeep()) {
        next = EAimMode::NormalFadeIn;
    }
    if (next != EAimMode::None) {
        // Must be set before ChangeState, which leaves this state and so runs Exist, where the
        // flag is read.
        m_toNormal = next == EAimMode::NormalFadeIn;
        m_machine.ChangeState(next);
    }
}

void PlayerSightKeepState::Exist() {
    if (m_toNormal) {
        m_machine.ExitSightMode();
    }
}

// --- fading out of the sight ---

PlayerSightNomalFadeInState::PlayerSightNomalFadeInState(PlayerSightMachine& machine)
    : PlayerSightStateBase(EAimMode::NormalFadeIn, machine) {}

void PlayerSightNomalFadeInState::Enter() {
    const float fadeTime = m_machine.GetFovLerpTime(false);
    PlayerSightStateBase::Enter();
    m_machine.LerptoFov(m_machine.baseFov(), fadeTime);
    m_machine.CameraBackNormal(fadeTime);
}

void PlayerSightNomalFadeInState::Process() {
    if (m_machine.CheckEnterState(EAimMode::SightFadeIn)) {
        m_machine.ChangeState(EAimMode::SightFadeIn);
        return;
    }
    const float fadeTime = m_machine.GetFovLerpTime(false);
    SightData& sight = m_machine.mutableSightData();
    // The clock runs down, so the value falls from 1 to 0: with half the fade left OutCubic gives
    // 0.875. A fade time of 0 yields 0 and ends the state in its first step.
    sight.normalInLerp = fadeTime > 0 ? engine::tween::Evaluate(engine::tween::Ease::OutCubic,
                                                                m_machine.sightOutCoolDown() / fadeTime)
                                      : 0.0f;
    if (sight.normalInLerp <= 0) {
        m_machine.ChangeState(EAimMode::NormalMode);
    }
}

}  // namespace kestrow::battle
