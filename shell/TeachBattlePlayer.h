#pragma once
// What a player does in the teaching battle while its tutorial leads: taps the full-screen tip away,
// drags the touch pad towards the drag guide's marker until the guide goes, and presses the control
// the mask leaves open. Every touch goes through the run's timed presses and drags (the event
// system), each once the thing has shown a moment. The run drivers of the teaching battle step it
// once a frame.

#include <functional>
#include <string>
#include <string_view>

#include "app/modules/RunPresses.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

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
    // What each sight's picture is named by (the object that shows it).
    static constexpr std::string_view kTipPicture = "FullScreenTip";
    static constexpr std::string_view kGuidePicture = "DragTarget";
    static constexpr std::string_view kMaskPicture = "Mask";

    // `onSight` hears the name of each tip, guide or mask as it comes into sight (for its picture).
    TeachBattlePlayer(engine::GameObject& presser, std::function<void(std::string_view)> report,
                      std::function<void(std::string_view)> onSight = {});

    // One frame in the teaching battle.
    void Step();
    // The drag, in screen pixels, that turns the view towards a marker lying `marker` UI units from
    // the screen centre.
    static engine::Vector2 DragTowards(engine::Vector2 marker);

private:
    enum class Sight { None, Tip, Guide, Hole };
    RunPresses* Presses();
    void Report(std::string_view line) const;

    engine::Handle<engine::GameObject> m_presser;
    engine::Handle<RunPresses> m_presses;
    std::function<void(std::string_view)> m_report;
    std::function<void(std::string_view)> m_onSight;
    Sight m_seen = Sight::None;
    int m_frames = 0;
    bool m_tipTapped = false;
    int m_drags = 0;
};

}  // namespace kestrow::app
