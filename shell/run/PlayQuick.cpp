/*
 * Plays one quick battle from the hall and back, then quits the application. Update runs one phase
 * per frame: it waits for home to settle, presses the battle button, acts in the battle and waits
 * for the hall to return. In battle, m_fight aims and fires, m_skills plays a fixed input script
 * and then hunts, and with neither set the run asks to leave after m_battleFrames frames. m_frames
 * is shared, counting settled frames in the hall and battle frames later, so it is set back to 0
 * between the two. Head movement gathered during the battle is summed up in one line when the
 * battle phase ends.
 */
#include "shell/run/PlayQuick.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/modules/RunPresses.h"
#include "battle/actions/Aim.h"
#include "battle/combat/RiotShieldBehaviour.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/InputManager.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "data/account/MainPlayerData.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "framework/ui/StackProxy.h"
#include "hall/shell/MainPlayerProxy.h"
#include "shell/BattleStates.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "shell/run/RunAim.h"

namespace kestrow::app {

namespace {

// A state derived from S counts as well; no manager or no current state gives false.
template <class S>
bool QuickIn(const framework::Context& context) {
    const GameManager* manager = context.get<GameManager>();
    return manager != nullptr && dynamic_cast<const S*>(manager->currentGameState()) != nullptr;
}

}  // namespace

// Home on top of the stack is only one of the tests: a message box is looked for separately, and
// the battle button must be findable because it is what the hall phase presses next.
bool HomeShowsAlone(const framework::Context& context) {
    auto* stack = context.proxy<framework::StackProxy>();
    return QuickIn<MainUIState>(context) && stack != nullptr && stack->GetTopModule() == "Home" &&
           FindPressTarget("MessageBox") == nullptr && FindPressTarget(PlayQuick::kBattleButton) != nullptr;
}

void PlayQuick::Report(std::string_view line) const {
    if (m_report) {
        m_report(line);
    }
}

void PlayQuick::Fire() {
    auto* input = m_context.get<battle::InputManager>();
    framework::GameFacade* registry = m_context.registryOrNull();
    const battle::Aim* aim = registry != nullptr ? battle::Aim::In(*registry) : nullptr;
    // A null registry leaves aim null as well, so this test also covers the uses of *registry
    // below.
    if (input == nullptr || aim == nullptr) {
        return;
    }
    // The crosshair brought onto the nearest enemy, as a finger on the touch pad would; the fire
    // button held while it rests there, pressed anew every few frames, released when it leaves.
    if (const battle::PlayerEntity* target = RunNearestEnemy(*registry)) {
        const engine::Vector2 turn = RunTurnToward(aim->aimScreenPointToRay(), target->GetPosition());
        // A turn of 0.01 or less on both axes is not sent, so a settled crosshair does not keep
        // feeding the queue. A turn of (0.005, 0.2) still goes, since one axis is over the limit.
        if (std::abs(turn.x) > 0.01f || std::abs(turn.y) > 0.01f) {
            input->Push(battle::InputState(battle::EInputType::AimRotate, turn));
        }
    }
    // Stepped even when no enemy was found: the trigger has to hear that the crosshair is off an
    // enemy, or a held button would not be let go.
    m_trigger.Step(gameObject(), aim->aimTargetIsEnemy(), kFirePressFrames);
}

void PlayQuick::UseSkills() {
    auto* input = m_context.get<battle::InputManager>();
    if (input == nullptr) {
        return;
    }
    using battle::EInputType;
    using battle::SlotUseInputParam;
    // The loopback server's skills script: slot 1 the battle cry, 2 the riot shield, 3 refused.
    struct SkillStep {
        int frame;
        EInputType input;
        SlotUseInputParam slot;
    };
    // Each button press has its release two frames later, such as 100 and 102 for slot 1. Hunt
    // starts at frame 360, so steps added here must stay below that or both would feed the input
    // queue together.
    static constexpr SkillStep kSkillSteps[] = {
        {30, EInputType::EnterAim, {}},
        {70, EInputType::CancelAim, {}},
        {100, EInputType::SkillButtonPress, {1, 7301}},
        {102, EInputType::SkillButtonRelease, {1, 7301}},
        {160, EInputType::SkillButtonPress, {3, 7303}},
        {162, EInputType::SkillButtonRelease, {3, 7303}},
        {220, EInputType::SkillButtonPress, {2, 7302}},
        {222, EInputType::SkillButtonRelease, {2, 7302}},
        {320, EInputType::CancelHoldSkill, {}},
    };
    for (const SkillStep& step : kSkillSteps) {
        // An exact match, not a threshold: a step goes out once because Update adds one to
        // m_frames before each call. If the count ever jumped over a step's frame, that step would
        // be lost.
        if (step.frame != m_frames) {
            continue;
        }
        // Slot ID 0 marks a step that carries no slot; the slots used in the table start at 1.
        if (step.slot.slotID != 0) {
            input->Push(battle::InputState(step.input, step.slot));
        } else {
            input->Push(battle::InputState(step.input));
        }
    }
}

void PlayQuick::Hunt() {
    // After the riot shield is put down (the last scripted step) and its answer has come.
    constexpr int kHuntFromFrame = 360;
    auto* world = m_context.proxy<battle::BattleSceneProxy>();
    framework::GameFacade* registry = m_context.registryOrNull();
    const battle::Aim* aim = registry != nullptr ? battle::Aim::In(*registry) : nullptr;
    auto* input = m_context.get<battle::InputManager>();
    if (m_frames < kHuntFromFrame || world == nullptr || aim == nullptr || input == nullptr) {
        return;
    }
    // Aims as Fire does but leaves the trigger alone: the turn is there to bring an enemy under
    // the crosshair for the skill buttons.
    if (const battle::PlayerEntity* target = RunNearestEnemy(*registry)) {
        const engine::Vector2 turn = RunTurnToward(aim->aimScreenPointToRay(), target->GetPosition());
        if (std::abs(turn.x) > 0.01f || std::abs(turn.y) > 0.01f) {
            input->Push(battle::InputState(battle::EInputType::AimRotate, turn));
        }
    }
    // Only the skills aimed at the enemy under the crosshair go: the knife, then the cut.
    RunSkillButtons::Fight fight;
    fight.onEnemy = aim->aimTargetIsEnemy();
    fight.midFight = true;
    // The chooser answers 0 whatever the count, so the skill buttons get the same choice each time
    // and nothing random enters this run.
    m_hunt.Step(
        gameObject(), *world, fight, [](int) { return 0; }, [this](std::string_view line) { Report(line); });
    // The cut's effect: the marked enemy falls, as the kill feed shows it.
    m_marks.KillNotices(*registry, [this](std::string_view line) { Report(line); });
}

// The others' riot shields as the player sees them: raised, and put down.
void PlayQuick::WatchShields() {
    const auto* world = m_context.proxy<battle::BattleSceneProxy>();
    for (const auto* shield : engine::Object::FindObjectsOfType<battle::RiotShieldBehaviour>()) {
        const auto* record = shield->itemData();
        // Without the scene there is no own player ID to compare with, so no shield is reported;
        // the player's own shield is left out.
        if (record == nullptr || world == nullptr || record->ownerPlayerID == world->MainPlayerID()) {
            continue;
        }
        const std::int32_t uid = record->id;
        // The insert succeeds only the first time an ID is met, so a shield seen on many frames
        // gives one line.
        if (m_shieldsUp.insert(uid).second) {
            Report(fmt::format("skills: player {} raised a riot shield", record->ownerPlayerID));
        }
        // isDropped() is tested first, because the insert would otherwise record a standing shield
        // as put down and swallow its later line. A shield first met already dropped gives both
        // lines, raised and then down.
        if (shield->isDropped() && m_shieldsDown.insert(uid).second) {
            Report(fmt::format("skills: player {} put its riot shield down", record->ownerPlayerID));
        }
    }
}

void PlayQuick::TallyDisplays() {
    auto* world = m_context.proxy<battle::BattleSceneProxy>();
    if (world == nullptr) {
        return;
    }
    for (const auto& handle : world->playerSubManager().items()) {
        const auto* player = battle::AsBattlePlayer(handle.Get());
        const battle::IPlayerDisplayObject* display =
            player != nullptr ? player->playerDisplayObject() : nullptr;
        const battle::HitBoxReading boxes =
            display != nullptr ? display->rig().HitBoxes() : battle::HitBoxReading{};
        // A player without a head reading or data is skipped for this frame but keeps its track.
        // When readings come back, the straight distance from the last known point is added.
        if (!boxes.headBottom || player->data == nullptr) {
            continue;
        }
        // Keyed by player ID, so the travel goes on in the same track if the player's display
        // object is replaced.
        HeadTrack& track = m_heads[player->data->id];
        track.hitBoxes = boxes.count;
        // Taken in the player's own space, so walking or turning the whole player adds nothing;
        // what counts is the head moving against the body.
        const engine::Vector3 head = player->transform().InverseTransformPoint(*boxes.headBottom);
        // The first reading only sets the starting point, otherwise the distance from the default
        // point would be added. Head heights of 1.5, 1.6 and 1.5 give a travel of 0.2.
        if (track.started) {
            track.travel += engine::Vector3::Distance(head, track.last);
        }
        track.last = head;
        track.started = true;
    }
}

void PlayQuick::ReportDisplays() const {
    int fewest = 0;
    int most = 0;
    float travel = 0;
    for (const auto& [id, track] : m_heads) {
        // Zero stands for no minimum yet, so the first track sets it. Counts of 12, 9 and 12 end
        // with fewest 9 and most 12, reported as "9 to 12 hit boxes"; with no tracks both stay 0
        // and the line says "0 hit boxes each".
        fewest = fewest == 0 ? track.hitBoxes : std::min(fewest, track.hitBoxes);
        most = std::max(most, track.hitBoxes);
        travel += track.travel;
    }
    const std::string boxes = fewest == most ? fmt::format("{} hit boxes each", most)
                                             : fmt::format("{} to {} hit boxes", fewest, most);
    Report(fmt::format("display: {} player models, {}, head box travel {:.2f} m", m_heads.size(), boxes,
                       travel));
}

// Made at first use and kept, so the object that notes the account before the press is the one
// that reports it after the battle.
ResultScreenPresser& PlayQuick::Results() {
    if (!m_results) {
        m_results = std::make_unique<ResultScreenPresser>(m_context, m_report);
    }
    return *m_results;
}

bool PlayQuick::ButtonNeverCame() {
    // Finding the button or leaving the main UI state clears the wait, so only one unbroken
    // stretch without the button can fail the run.
    if (!QuickIn<MainUIState>(m_context) || FindPressTarget(kBattleButton) != nullptr) {
        m_buttonMissingSince = -1;
        return false;
    }
    const double now = engine::Time::timeAsDouble();
    if (m_buttonMissingSince < 0) {
        m_buttonMissingSince = now;
    }
    // Measured in engine seconds, not frames, so a high frame rate does not cut the wait short.
    if (now - m_buttonMissingSince < kButtonWaitSeconds) {
        return false;
    }
    const std::string line = fmt::format("cannot press {}: not found", kBattleButton);
    Report(fmt::format("quick: {}", line));
    if (m_fail) {
        m_fail(line);
    }
    // Set before quitting, so if Update is called again before the application ends it does
    // nothing and the failure is not reported twice.
    m_phase = Phase::Done;
    engine::Application::Quit();
    return true;
}

void PlayQuick::Update() {
    switch (m_phase) {
        case Phase::Hall:
            if (ButtonNeverCame()) {
                return;
            }
            // Counts frames in a row: a single frame with something over home starts it again from
            // 0.
            m_frames = HomeShowsAlone(m_context) ? m_frames + 1 : 0;
            if (m_frames >= kSettleFrames) {
                Report(fmt::format("quick: pressing {}", kBattleButton));
                // Noted before the press is queued, while the battle cannot have changed the
                // account yet; ReportAccountAfter relies on it at the end.
                Results().NoteAccountBefore();
                gameObject().AddComponent<RunPresses>().SetPresses(
                    {TimedPress{std::string(kBattleButton), engine::Time::realtimeSinceStartupAsDouble()}});
                m_phase = Phase::Pressed;
                m_frames = 0;
            }
            break;
        case Phase::Pressed:
            if (QuickIn<GameplayState>(m_context)) {
                Report("quick: in battle");
                m_phase = Phase::Battle;
                m_frames = 0;
            }
            break;
        case Phase::Battle:
            // The battle ended without this driver asking to leave. This path and the frame
            // limit's path each report the displays and then leave the phase, so that line comes
            // once.
            if (!QuickIn<GameplayState>(m_context)) {
                if (m_fight || m_skills) {
                    Report(fmt::format("{}: the battle ended after {} frames", m_fight ? "fight" : "skills",
                                       m_frames));
                }
                ReportDisplays();
                m_phase = Phase::Leaving;
                break;
            }
            TallyDisplays();
            // Stepped ahead of the mode checks, so result screens are handled in the fight and
            // skills runs too.
            Results().Step(gameObject());
            // The fight and skills runs both break out before the m_battleFrames check, so they
            // last until the gameplay state itself ends. If both are set, the fight wins.
            if (m_fight) {
                ++m_frames;
                Fire();
                if (const auto* world = m_context.proxy<battle::BattleSceneProxy>()) {
                    m_marks.DeathReplay(*world, [this](std::string_view line) { Report(line); });
                }
                break;
            }
            if (m_skills) {
                // The steps count from the own player standing in the room: a slow client may load
                // its player long after the battle state opens.
                if (const auto* world = m_context.proxy<battle::BattleSceneProxy>();
                    world != nullptr && world->mainPlayer() != nullptr) {
                    ++m_frames;
                    UseSkills();
                    Hunt();
                    WatchShields();
                }
                break;
            }
            // The battle's end leads out through its screens.
            if (!Results().seen().empty()) {
                break;
            }
            // Reached only while no result screen has been seen, so the exit is not sent once the
            // battle is already leading out.
            if (++m_frames >= m_battleFrames) {
                Report(fmt::format("quick:{} frames in battle; leaving", m_frames));
                ReportDisplays();
                // The phase moves on even without the proxy; Leaving then waits for the main UI
                // state.
                if (auto* gameplay = m_context.proxy<battle::GamePlayProxy>()) {
                    gameplay->SendPlayerExit();
                }
                m_phase = Phase::Leaving;
            }
            break;
        case Phase::Leaving:
            if (QuickIn<MainUIState>(m_context)) {
                Report("quick: back in the hall");
                Results().ReportAccountAfter();
                m_phase = Phase::Done;
                engine::Application::Quit();
            }
            break;
        case Phase::Done:
            break;
    }
}

}  // namespace kestrow::app
