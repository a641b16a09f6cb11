/*
 * Steps a phase machine once per Update, from the choice screens through the teaching battle to
 * the hall, where it quits the application. One counter, m_frames, serves the settle waits, the
 * battle limit and the hall wait in turn, so a phase that counts must find it at zero when it
 * starts. From the Pressed phase on, the game state, the tutorial proxy or that counter decides
 * when to move on.
 */
#include "shell/run/PlayTeach.h"

#include <string>

#include <fmt/format.h>

#include "app/modules/RunPresses.h"
#include "battle/session/GamePlayProxy.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "shell/BattleStates.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "tutorial/BattleTutorialProxy.h"
#include "ui/Tips.h"

namespace kestrow::app {

namespace {

// False without a manager and also without a current state, since dynamic_cast of a null pointer
// gives null. A state derived from S counts as S.
template <class S>
bool TeachIn(const framework::Context& context) {
    const GameManager* manager = context.get<GameManager>();
    return manager != nullptr && dynamic_cast<const S*>(manager->currentGameState()) != nullptr;
}

}  // namespace

void PlayTeach::Report(std::string_view line) const {
    if (m_report) {
        m_report(line);
    }
}

// The Choice phase holds back its confirm press as long as this returns true. Progress is kept in
// m_skillHeld, m_hold and m_liftTold across calls: start the hold, wait until it is no longer
// pending, drop it, report on the tip, then answer false from there on.
bool PlayTeach::HoldLockSkill() {
    if (!m_skillHeld) {
        // With no icon to press, the confirm press goes ahead without a hold.
        if (FindPressTarget(kLockSkill) == nullptr) {
            return false;
        }
        m_skillHeld = true;
        Report(fmt::format("teach: holding {} to read its skill", kLockSkill));
        m_hold = engine::Handle<RunPresses>(&gameObject().AddComponent<RunPresses>());
        m_hold->SetReport(m_report);
        m_hold->SetOnRefused(m_fail);
        m_hold->SetDrags(
            {TimedDrag{TimedPress{std::string(kLockSkill), engine::Time::realtimeSinceStartupAsDouble()},
                       engine::Vector2{}, kSkillHold}});
        return true;
    }
    const auto* tips = m_context.get<ui::Tips>();
    if (!m_skillTipSeen && tips != nullptr && tips->isShow()) {
        m_skillTipSeen = true;
        Report("teach: the skill's tip shows while its icon is held");
        if (m_onSight) {
            m_onSight(kSkillTipPicture);
        }
    }
    RunPresses* hold = m_hold.Get();
    if (hold != nullptr && hold->pending()) {
        return true;
    }
    if (hold != nullptr) {
        engine::Object::Destroy(hold);
        m_hold = {};
        // Update calls in here only once m_frames has reached kSettleFrames again, so this zero
        // puts ten counted frames between the lift and the look at the tip.
        m_frames = 0;
        return true;
    }
    // The release reaches the icon on a later frame: the tip is looked at once the lift has settled.
    if (!m_liftTold) {
        if (m_frames < kSettleFrames) {
            return true;
        }
        m_liftTold = true;
        Report(tips != nullptr && tips->isShow() ? "teach: the skill's tip stays after the lift"
                                                 : "teach: the skill's tip closed with the lift");
        // Ten more frames pass before the next call returns false and lets the confirm press
        // through.
        m_frames = 0;
        return true;
    }
    return false;
}

bool PlayTeach::TeachBattleEndReported() const {
    const auto* driver = m_context.proxy<tutorial::BattleTutorialProxy>();
    return driver != nullptr && driver->teachBattleEndSent();
}

// A missing proxy counts as over here, though not as a reported end above: nothing could ever turn
// the flag, and the hall would wait all 600 frames instead of about 30.
bool PlayTeach::TeachingSegmentOver() const {
    const auto* driver = m_context.proxy<tutorial::BattleTutorialProxy>();
    return driver == nullptr || driver->isOverTeachBattle();
}

void PlayTeach::Update() {
    switch (m_phase) {
        case Phase::Choice: {
            // However long the login takes: each button once it has shown a while.
            const bool choice = FindPressTarget(kNewSoldierButton) != nullptr;
            const bool character =
                !choice && !m_characterChosen && FindPressTarget(kCharacterButton) != nullptr;
            // Only an unbroken showing counts: one frame with neither button starts again from
            // zero, and the press falls on the tenth frame in a row.
            m_frames = choice || character ? m_frames + 1 : 0;
            if (character && m_frames >= kSettleFrames && HoldLockSkill()) {
                break;
            }
            if (m_frames >= kSettleFrames) {
                const std::string_view button = choice ? kNewSoldierButton : kCharacterButton;
                Report(fmt::format("teach: pressing {}", button));
                gameObject().AddComponent<RunPresses>().SetPresses(
                    {TimedPress{std::string(button), engine::Time::realtimeSinceStartupAsDouble()}});
                // Keeps a character button that is still up from being pressed twice; the phase
                // stays at Choice until the novice choice has been pressed too.
                m_characterChosen = true;
                m_phase = choice ? Phase::Pressed : Phase::Choice;
                m_frames = 0;
            }
            break;
        }
        case Phase::Pressed:
            if (TeachIn<GameplayState>(m_context)) {
                Report("teach: in the teaching battle");
                m_phase = Phase::Battle;
                m_frames = 0;
            }
            break;
        case Phase::Battle: {
            // The game left the battle by itself, so no exit is sent.
            if (!TeachIn<GameplayState>(m_context)) {
                Report(fmt::format("teach: the battle ended after {} frames", m_frames));
                m_phase = Phase::Leaving;
                break;
            }
            ++m_frames;
            // Built on the first battle frame because its constructor takes the callbacks and
            // context, which the setters fill in only after this component exists.
            if (!m_player) {
                m_player.emplace(gameObject(), m_report, m_onSight, m_context);
                m_player->SetOnRefused(m_fail);
            }
            m_player->Step();
            // Read after the step, so an end reported during it is acted on in the same frame.
            const bool ended = TeachBattleEndReported();
            if (ended || m_frames >= m_battleFrames) {
                Report(ended ? fmt::format(
                                   "teach: the teaching battle reported its end after {} frames; leaving",
                                   m_frames)
                             : fmt::format("teach: {} frames in the teaching battle; leaving", m_frames));
                if (auto* gameplay = m_context.proxy<battle::GamePlayProxy>()) {
                    gameplay->SendPlayerExit();
                }
                m_phase = Phase::Leaving;
            }
            break;
        }
        case Phase::Leaving:
            if (TeachIn<MainUIState>(m_context)) {
                Report("teach: back in the hall");
                m_phase = Phase::Hall;
                m_frames = 0;
            }
            break;
        case Phase::Hall: {
            // The teaching segment ends at the hall's key step; its report needs a moment to go out.
            ++m_frames;
            const bool over = TeachingSegmentOver();
            // Keeps the first frame the segment was seen over, with -1 for not yet. Seen at frame
            // 5, the run ends at frame 35; seen at 590, the limit of 600 comes first.
            if (over && m_overAt < 0) {
                m_overAt = m_frames;
            }
            if ((over && m_frames - m_overAt >= kReportFrames) || m_frames >= kHallFrames) {
                Report(over ? "teach: the teaching segment is over"
                            : "teach: the teaching segment did not end in the hall");
                m_phase = Phase::Done;
                engine::Application::Quit();
            }
            break;
        }
        case Phase::Done:
            break;
    }
}

}  // namespace kestrow::app
