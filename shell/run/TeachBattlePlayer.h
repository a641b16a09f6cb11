#pragma once
// What a player does in the teaching battle while its tutorial leads: taps the full-screen tip away,
// drags the touch pad towards the drag guide's marker until the guide goes, presses the control
// the mask leaves open, and pushes the joystick along the move guide's arrow line until its circle
// goes. Every touch goes through the run's timed presses and drags (the event
// system), each once the thing has shown a moment. The run drivers of the teaching battle step it
// once a frame.

#include <functional>
#include <string>
#include <string_view>

#include "app/modules/RunPresses.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "framework/registry/Context.h"

namespace kestrow::app {

class TeachBattlePlayer {
public:
    // Frames a tip, a guide or a hole shows before the player acts on it.
    static constexpr int kSettleFrames = 10;
    // Screen pixels dragged per UI unit the marker lies off the centre, and the longest drag.
    static constexpr float kDragGain = 1.0f;
    static constexpr float kLongestDrag = 300.0f;
    static constexpr double kDragHold = 0.4;
    static constexpr std::string_view kFullScreenTip = "BattleTutorialView/FullScreenTip";
    static constexpr std::string_view kDragMarker = "BattleTutorialView/DragTarget";
    static constexpr std::string_view kTouchPad = "TouchPadView/DragArea";
    static constexpr std::string_view kJoystick = "JoystickView/Joystick";
    // The move guide's effects as the pool makes them: the arrow line and the circle at its end.
    static constexpr std::string_view kMoveArrow = "Fx_MoveArrow";
    static constexpr std::string_view kMoveCircle = "Fx_MoveCircle";
    // The joystick's push, short of its rush ring; the stick's finger, apart from the touch pad's.
    static constexpr float kStickPixels = 70.0f;
    static constexpr int kStickFinger = 8;
    // The line's next point is the first this far ahead (metres). Facing further off it than
    // kWalkCone degrees the player turns on the spot first; a frame turns the view by kWidestTurn
    // degrees at most, towards kWalkPitch (a little down).
    static constexpr float kLookAhead = 1.0f;
    static constexpr float kWalkCone = 45.0f;
    static constexpr float kWidestTurn = 12.0f;
    static constexpr float kWalkPitch = -8.0f;
    // What each sight's picture is named by (the object that shows it).
    static constexpr std::string_view kTipPicture = "FullScreenTip";
    static constexpr std::string_view kGuidePicture = "DragTarget";
    static constexpr std::string_view kMaskPicture = "Mask";
    static constexpr std::string_view kWalkPicture = "MoveGuide";

    // `onSight` hears the name of each tip, guide or mask as it comes into sight (for its picture).
    // `client` gives the battle's own player and view for the walk.
    TeachBattlePlayer(engine::GameObject& presser, std::function<void(std::string_view)> report,
                      std::function<void(std::string_view)> onSight = {}, framework::Context client = {});

    // Hears a press the screen refused (a covered or missing control): the run has failed.
    void SetOnRefused(std::function<void(std::string)> onRefused) { m_onRefused = std::move(onRefused); }
    // One frame in the teaching battle.
    void Step();
    // The drag, in screen pixels, that turns the view towards a marker lying `marker` UI units from
    // the screen centre.
    static engine::Vector2 DragTowards(engine::Vector2 marker);
    // The signed turn, degrees on the ground plane, from a view along `viewForward` to the way
    // from `at` to `goal`; 0 when either has no length there.
    static float TurnTowards(const engine::Vector3& viewForward, const engine::Vector3& at,
                             const engine::Vector3& goal);

private:
    enum class Sight { None, Tip, Guide, Hole, Walk };
    RunPresses* Presses();
    // One frame of the walk along the guide; the stick is let go once nothing is to walk to.
    void Walk(engine::GameObject& circle);
    void LiftStick();
    void Report(std::string_view line) const;

    engine::Handle<engine::GameObject> m_presser;
    engine::Handle<RunPresses> m_presses;
    std::function<void(std::string_view)> m_report;
    std::function<void(std::string_view)> m_onSight;
    std::function<void(std::string)> m_onRefused;
    Sight m_seen = Sight::None;
    int m_frames = 0;
    bool m_tipTapped = false;
    int m_drags = 0;
    framework::Context m_client;
    engine::Handle<RunPresses> m_stick;
    int m_pushes = 0;
    bool m_guideTold = false;
};

}  // namespace kestrow::app
