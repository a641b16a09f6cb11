#pragma once
// The run driver's skills, as a player's thumb works the HUD's skill buttons: a ready button is
// pressed once a look finds it ready, a tap for a click button, a held press for the others (a thrown or
// placed item is held, aimed with a small drag and let go; a riot shield is raised by its button's press,
// held a while and put down by the HUD's cancel button). What the presses lead to is told as it happens:
// the local player's skill states and its riot shield's steps (raised, held, put down) and the room
// setting the shield to work, the placement preview and the trajectory line while an item is held, and a
// death traced to the summoned object that made it.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "battle/combat/GrenadeTrackLine.h"
#include "battle/hud/PerceptionItems.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "engine/Handle.h"
#include "shell/run/RunScan.h"

namespace kestrow::engine {
class GameObject;
}

namespace kestrow::framework {
class GameFacade;
}

namespace kestrow::battle {
class BattleSceneProxy;
}

namespace kestrow::app {

class RunPresses;

class RunSkillButtons {
public:
    // Frames between two looks at the buttons, and how long a held button is held.
    static constexpr int kLookFrames = 30;
    static constexpr double kHoldSeconds = 0.9;
    // Frames a raised riot shield is held before the cancel button puts it down.
    static constexpr int kRiotHoldFrames = 75;
    // Frames without a packet from the room that make it silent: the others stand still.
    static constexpr int kQuietFrames = 15;
    static constexpr std::string_view kCancelButton = "GamePlayButtonView/CancelButton";

    using Report = std::function<void(std::string_view)>;
    // Asks the run for a picture of that name (`--snapshots`).
    using Picture = std::function<void(std::string_view)>;
    void SetPicture(Picture picture) { m_picture = std::move(picture); }

    // What the fight leaves the thumb this frame.
    struct Fight {
        // The crosshair rests on an enemy: a skill aimed at it may go.
        bool onEnemy = false;
        // The thumb is on the fire button: no skill starts.
        bool fireDown = false;
        // A fight under way (an enemy under the crosshair, a burst held or just fired): only the
        // skills aimed at that enemy (the knife, the cut, the back strike) go, between two bursts.
        bool midFight = false;
    };

    // One frame of the living player: `driver` carries the presses; `choose(n)` picks one of n,
    // drawn from the run's seed.
    void Step(engine::GameObject& driver, battle::BattleSceneProxy& world, const Fight& fight,
              const std::function<int(int)>& choose, const Report& report);
    // Every frame of the living player, whatever else the thumbs do: the own riot shield's steps
    // as the machine and the room take them (raised, at work, hit, held, taken out again by a
    // reconnect, put down); once held long enough, while the room hears, the cancel button is
    // pressed.
    void StepRiot(engine::GameObject& driver, battle::BattleSceneProxy& world, const Report& report);
    // One frame of the dead player: its death traced to a summoned object is told once.
    void StepDead(battle::BattleSceneProxy& world, const Report& report);
    // A skill press or a skill is under way: the thumb is not on the fire button.
    bool busy(battle::BattleSceneProxy& world) const;
    // A death: a press still under way is let go with it.
    void OnDeath();

private:
    void ReportStates(const engine::GameObject& driver, battle::BattleSceneProxy& world,
                      const Report& report);
    void TakeOnce(std::string_view what, bool& taken);
    void ReportMarkers(const engine::GameObject& driver, const Report& report);
    // The objects of the others as the player sees them come, and its own placed instrument.
    void ReportObjects(battle::BattleSceneProxy& world, const Report& report);
    void ReportAnswer(battle::BattleSceneProxy& world, const Report& report);

    int m_frames = 0;
    engine::Handle<RunPresses> m_press;
    battle::EActionState m_state = battle::EActionState::None;
    bool m_previewTold = false;
    bool m_lineTold = false;
    bool m_traceTold = false;
    bool m_cautionTold = false;
    bool m_itemTold = false;
    // The slot last pressed, until the room's answer stamps its last use.
    std::int32_t m_answerSlot = -1;
    float m_answerLast = 0;
    std::string m_answerName;
    // The skills pressed this run: one not tried yet goes first.
    std::set<std::int32_t> m_pressedSkills;
    bool m_othersRocketTold = false;
    bool m_thrownTold = false;
    bool m_mineArmedTold = false;
    bool m_mineTrippedTold = false;
    bool m_instrumentTold = false;
    bool m_seekerTold = false;
    bool m_instrumentHurtTold = false;
    Picture m_picture;
    bool m_previewPictured = false;
    bool m_linePictured = false;
    bool m_markerPictured = false;
    bool m_markerTold = false;
    // The riot shield: the step last told, the frames it has been held, the own shield's uid and
    // whether the room's work on it was told.
    enum class RiotStep : std::uint8_t { Away, Raised, Held, PutDown };
    RiotStep m_riotStep = RiotStep::Away;
    int m_riotHeldFrames = -1;
    std::int32_t m_riotUid = 0;
    bool m_riotWorkTold = false;
    bool m_riotHurtTold = false;
    // Taken out again by the reconnect, until it is held again.
    bool m_riotAgain = false;
    std::int32_t m_riotAgainUid = 0;
    // The battle link's last receipt as last seen, and the frames it has stayed so.
    std::int64_t m_lastHeard = 0;
    int m_quietFrames = 0;
    engine::Handle<RunPresses> m_cancelPress;
    RunScan<battle::GrenadeTrackLine> m_lines;
    RunScan<battle::UIBatteryRobotPerceptionItem> m_markers;
};

}  // namespace kestrow::app
