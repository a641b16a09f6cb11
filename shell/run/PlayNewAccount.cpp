/*
 * Walks an account to home one frame at a time as a state machine. Step charges the frame limit,
 * then waits while a press is pending or a message box shows, and only then looks at the game
 * state. On the road it tries the table of known screens, then the tutorial mask's target, then
 * home standing alone. Entering the gameplay state hands over to the battle steps, and the main UI
 * state hands back. The screen, mask and home steps share m_showing and m_frames, so whichever
 * changes m_showing must also restart the count. Once m_failure is set, Step does nothing more.
 */
#include "shell/run/PlayNewAccount.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "battle/session/GamePlayProxy.h"
#include "engine/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "framework/registry/ViewBase.h"
#include "framework/ui/StackProxy.h"
#include "hall/shell/TutorialMask.h"
#include "shell/BattleStates.h"
#include "shell/ChooseProfessionState.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "tutorial/BattleTutorialProxy.h"

namespace kestrow::app {

namespace {

// Tests by dynamic_cast, so a state derived from S counts too; a missing manager or a null current
// state reads as false.
template <class S>
bool RoadIn(const framework::Context& context) {
    const GameManager* manager = context.get<GameManager>();
    return manager != nullptr && dynamic_cast<const S*>(manager->currentGameState()) != nullptr;
}

// Being registered is not enough: the controller must be a mediator whose view exists and is
// active in the hierarchy, so a hidden screen does not hold up the road.
bool RoadShown(const framework::Context& context, std::string_view module) {
    framework::GameFacade* registry = context.registryOrNull();
    const auto* mediator =
        registry != nullptr
            ? dynamic_cast<const framework::MediatorBase*>(registry->GetController(std::string(module)))
            : nullptr;
    const framework::ViewBase* view = mediator != nullptr ? mediator->viewComponent() : nullptr;
    return view != nullptr && view->gameObject().activeInHierarchy();
}

// The mask's open cut-out that passes presses, or null.
engine::ui::RectTransform* RoadMaskTarget() {
    for (hall::TutorialMask* mask : engine::Object::FindObjectsOfType<hall::TutorialMask>()) {
        engine::ui::RectTransform* target = mask->targetForTouch();
        // A mask may give no target, or one whose object is hidden; such a mask is passed over so
        // that a later one can still answer.
        if (target != nullptr && target->gameObject().activeInHierarchy()) {
            return target;
        }
    }
    return nullptr;
}

constexpr std::string_view kRoadHomeButton = "HomeView/BtnBattle";
constexpr std::string_view kRoadNameField = "ChangeNameView/Input";
// Frames home may show with a tutorial segment still running and nothing to press before the
// road hands over all the same.
constexpr int kRoadTutorialWaitFrames = 300;

}  // namespace

PlayNewAccount::PlayNewAccount(framework::Context context, engine::GameObject& presser, Choices choices,
                               std::function<void(std::string_view)> report,
                               std::function<void(std::string_view)> onScreen)
    : m_context(std::move(context)),
      m_presser(&presser),
      m_choices(std::move(choices)),
      m_report(std::move(report)),
      m_onScreen(std::move(onScreen)) {}

void PlayNewAccount::Report(std::string_view line) const {
    if (m_report) {
        m_report(line);
    }
}

void PlayNewAccount::Saw(std::string_view screen) {
    // Keeps m_screens free of duplicates and in first-seen order: a screen that comes back, such
    // as a second reward, is neither logged nor handed on again.
    if (std::find(m_screens.begin(), m_screens.end(), screen) != m_screens.end()) {
        return;
    }
    m_screens.emplace_back(screen);
    Report(fmt::format("new account: screen {}", screen));
    if (m_onScreen) {
        m_onScreen(screen);
    }
}

bool PlayNewAccount::Pressing() const {
    // Before the first press there is no RunPresses component, which reads as nothing pending.
    const RunPresses* presses = m_presses.Get();
    return presses != nullptr && presses->pending();
}

void PlayNewAccount::Press(std::string_view path) {
    RunPresses* presses = m_presses.Get();
    engine::GameObject* presser = m_presser.Get();
    // The component is added at the first press and found again through the handle afterwards. If
    // the presser is gone as well, the press is dropped without a report, though the callers still
    // count the step as taken.
    if (presses == nullptr && presser != nullptr) {
        presses = &presser->AddComponent<RunPresses>();
        presses->SetReport(m_report);
        m_presses = engine::Handle<RunPresses>(presses);
    }
    if (presses == nullptr) {
        return;
    }
    Report(fmt::format("new account: pressing {}", path));
    // Step does not reach the road's steps while Pressing() is true, so this list is not set over
    // one still pending.
    presses->SetPresses({TimedPress{std::string(path), engine::Time::realtimeSinceStartupAsDouble()}});
}

// The first table row whose module shows wins, so the order of rows decides when two show at once.
// It answers true on frames without a press too, which keeps the mask and home checks from acting
// underneath a screen.
bool PlayNewAccount::StepScreen() {
    // The screens of the road in the order they come, each with what a person presses there.
    struct RoadScreen {
        std::string_view module;
        // Called once per kSettleFrames counted frames while the screen stays up; where a screen
        // needs several steps, m_acted says which is next.
        void (*act)(PlayNewAccount& road);
    };
    static constexpr RoadScreen kRoadScreens[] = {
        {"ChooseCharacter",
         [](PlayNewAccount& road) {
             // Looked at, tapped, confirmed.
             if (road.m_acted == 0) {
                 road.Press(road.m_choices.character == 1 ? "ChooseCharacter/BtnChooseChar2"
                                                          : "ChooseCharacter/BtnChooseChar1");
             } else if (road.m_acted == 1) {
                 road.Press("ChooseCharacter/BtnSure");
             } else {
                 // Both presses are made: m_acted stays at 2 and the road waits for the screen to
                 // go.
                 return;
             }
             ++road.m_acted;
         }},
        {"NoviceChoice",
         [](PlayNewAccount& road) {
             if (road.m_acted == 0) {
                 road.Press(road.m_choices.teachingBattle ? "NoviceChoice/BtnNewSoldier"
                                                          : "NoviceChoice/BtnOldSoldier");
                 ++road.m_acted;
             }
         }},
        {"RewardDialog",
         [](PlayNewAccount& road) {
             // Each reward looked at and put away: one that shows again a moment after the press is
             // the next one (the tutorial's own reward follows the mission's).
             road.Press("RewardDialogView/OK");
             ++road.m_acted;
         }},
        {"ChangeName",
         [](PlayNewAccount& road) {
             // The field tapped (it takes the keyboard), the name typed, the button pressed.
             if (road.m_acted == 0) {
                 road.Press(kRoadNameField);
                 ++road.m_acted;
                 return;
             }
             if (road.m_acted == 1) {
                 engine::GameObject* field = FindPressTarget(kRoadNameField);
                 auto* input = field != nullptr ? field->GetComponent<engine::ui::InputField>() : nullptr;
                 // The tap may not have given the field focus yet. m_acted stays 1, so the focus
                 // is looked at again after another kSettleFrames frames instead of tapping anew.
                 if (input == nullptr || !input->isFocused()) {
                     return;
                 }
                 input->Append(road.m_choices.name);
                 // Append adds to the field rather than replacing its text, so the line quotes
                 // what the field holds, not the chosen name.
                 road.Report(fmt::format("new account: typed the name \"{}\"", input->text()));
                 ++road.m_acted;
                 road.m_frames = 0;  // the typed name shows a moment before the press
                 return;
             }
             if (road.m_acted == 2) {
                 road.Press("ChangeNameView/OK");
                 ++road.m_acted;
             }
         }},
    };
    for (const RoadScreen& screen : kRoadScreens) {
        if (!RoadShown(m_context, screen.module)) {
            continue;
        }
        if (m_showing != screen.module) {
            m_showing = std::string(screen.module);
            m_frames = 0;
            m_acted = 0;
            Saw(screen.module);
        }
        // With kSettleFrames at 10, the first act comes on the tenth counted frame and the next
        // ten counted frames later. Frames under a pending press or a message box do not count,
        // since Step returns before reaching here.
        if (++m_frames >= kSettleFrames) {
            m_frames = 0;
            screen.act(*this);
        }
        return true;
    }
    return false;
}

bool PlayNewAccount::PressTutorialTarget() {
    engine::ui::RectTransform* target = RoadMaskTarget();
    if (target == nullptr) {
        return false;
    }
    const std::string& name = target->gameObject().name();
    // A control is pressed once while it stays the target. When StepRoad finds neither a screen
    // nor a target it changes m_showing, so the same control can be pressed again if the mask
    // returns to it.
    if (m_showing != name) {
        m_showing = name;
        m_frames = 0;
        m_acted = 0;
        Saw(name);
    }
    if (m_acted == 0 && ++m_frames >= kSettleFrames) {
        // The object's bare name serves as the press path, unlike the table's screen and button
        // paths.
        Press(name);
        m_acted = 1;
    }
    return true;
}

void PlayNewAccount::StepRoad() {
    // Must come before the next test, which returns in the gameplay state as in other states the
    // road does not press in.
    if (RoadIn<GameplayState>(m_context)) {
        Report("new account: in the teaching battle");
        Saw("TeachingBattle");
        m_phase = Phase::TeachingBattle;
        m_frames = 0;
        return;
    }
    if (!RoadIn<MainUIState>(m_context) && !RoadIn<ChooseProfessionState>(m_context)) {
        return;
    }
    // Home is judged only when neither a screen nor a mask target claims the frame.
    if (StepScreen() || PressTutorialTarget()) {
        return;
    }
    auto* stack = m_context.proxy<framework::StackProxy>();
    const bool homeAlone = RoadIn<MainUIState>(m_context) && stack != nullptr &&
                           stack->GetTopModule() == "Home" && FindPressTarget(kRoadHomeButton) != nullptr;
    // Throws the home count away, so home glimpsed between two screens does not end the road.
    if (!homeAlone) {
        m_showing.clear();
        m_frames = 0;
        return;
    }
    if (m_showing != "Home") {
        m_showing = "Home";
        m_frames = 0;
    }
    ++m_frames;
    const auto* driver = m_context.proxy<tutorial::BattleTutorialProxy>();
    // Without the proxy no tutorial counts as running, and home then needs only kHomeFrames.
    const bool tutorialRunning =
        driver != nullptr && !driver->isOver() && !driver->runningSegmentSteps().empty();
    // Without a tutorial step the road ends at frame 15, with one still running at frame 300. The
    // count is shared, so a tutorial that stops at frame 100 ends the road on that frame.
    if ((!tutorialRunning && m_frames >= kHomeFrames) || m_frames >= kRoadTutorialWaitFrames) {
        Saw("Home");
        Report(tutorialRunning ? "new account: home, a tutorial step still waits with nothing to press"
                               : "new account: home");
        m_phase = Phase::Home;
    }
}

void PlayNewAccount::StepTeachingBattle() {
    if (m_phase == Phase::LeavingBattle) {
        // The road starts again with no screen name held, so whatever the hall opens after the
        // battle goes through StepRoad as new.
        if (RoadIn<MainUIState>(m_context)) {
            Report("new account: back in the hall");
            m_phase = Phase::Road;
            m_showing.clear();
            m_frames = 0;
        }
        return;
    }
    // The battle state can end before this side asks to leave; no exit is sent then.
    if (!RoadIn<GameplayState>(m_context)) {
        Report(fmt::format("new account: the teaching battle ended after {} frames", m_frames));
        m_phase = Phase::LeavingBattle;
        return;
    }
    ++m_frames;
    if (!m_teachPlayer) {
        if (engine::GameObject* presser = m_presser.Get()) {
            m_teachPlayer.emplace(*presser, m_report, m_onScreen, m_context);
            // The callback holds `this`, so this object must not move while m_teachPlayer lives.
            // Only the first refusal is kept as the failure, while m_fail hears each one; the line
            // is copied into m_failure before the move gives it away.
            m_teachPlayer->SetOnRefused([this](std::string line) {
                if (!m_failure) {
                    m_failure = line;
                }
                if (m_fail) {
                    m_fail(std::move(line));
                }
            });
        }
    }
    if (m_teachPlayer) {
        m_teachPlayer->Step();
    }
    const auto* driver = m_context.proxy<tutorial::BattleTutorialProxy>();
    const bool ended = driver != nullptr && driver->teachBattleEndSent();
    // Reaching the frame limit is not a failure: the road leaves the battle and goes on to home.
    if (!ended && m_frames < kTeachingBattleFrames) {
        return;
    }
    Report(ended ? fmt::format("new account: the teaching battle reported its end after {} frames; leaving",
                               m_frames)
                 : fmt::format("new account: {} frames in the teaching battle; leaving", m_frames));
    // The phase moves on even without the proxy, and since LeavingBattle returns early above, the
    // exit is sent once per battle.
    if (auto* gameplay = m_context.proxy<battle::GamePlayProxy>()) {
        gameplay->SendPlayerExit();
    }
    m_phase = Phase::LeavingBattle;
}

void PlayNewAccount::Step() {
    if (m_phase == Phase::Home || m_failure) {
        return;
    }
    // Charged before the waits below, so frames spent on presses and boxes count too. With a limit
    // of 9000, the 9001st call fails.
    if (++m_roadFrames > m_frameLimit) {
        m_failure = fmt::format("new account: no way home after {} frames, at {}", m_frameLimit,
                                m_showing.empty() ? std::string_view("no screen of the road") : m_showing);
        Report(*m_failure);
        if (m_fail) {
            m_fail(*m_failure);
        }
        return;
    }
    // A box is the unattended-box rule's; a press under way finishes first.
    if (Pressing() || FindPressTarget("MessageBox") != nullptr) {
        return;
    }
    if (m_phase == Phase::Road) {
        StepRoad();
    } else {
        StepTeachingBattle();
    }
}

}  // namespace kestrow::app
