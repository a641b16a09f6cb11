#pragma once
// The headless player's part in a game mode, as a player sees and does it: it tells what the
// battle's scene shows through (camera, listener, the map's dressing) once, the mode's HUD, the
// camps' mode scores as they change (where they are not the kills) and the mode's last scores at
// the battle's end; carrying resource points it walks to the open recovery zone and, inside it,
// presses the HUD's hand-in button; the first hand-in it calls off once with the same button and
// starts again, as a player who changes its mind; in the pick-weapon mode it picks up guns
// (RunPick).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "shell/run/RunPick.h"

namespace kestrow::engine {
class GameObject;
}

namespace kestrow::framework {
class Context;
}

namespace kestrow::app {

class RunPresses;

class RunModes {
public:
    using Report = std::function<void(std::string_view)>;

    // Where the pictures of the mode's HUD parts are asked for.
    void SetPicture(Report picture) { m_pick.SetPicture(std::move(picture)); }
    // One battle frame; `ended` once the battle's end shows. Returns where the mode wants the
    // player to walk (the recovery zone while it carries points), none otherwise.
    std::optional<engine::Vector3> Step(const framework::Context& context, engine::GameObject& driver,
                                        bool ended, const Report& report);

private:
    // Presses the hand-in button (cancel while a hand-in is under way) and leaves it a while.
    void PressHandIn(engine::GameObject& driver, const Report& report, std::string_view line);

    bool m_sceneTold = false;
    bool m_hudTold = false;
    bool m_endTold = false;
    std::string m_score;
    int m_handIns = 0;
    int m_pressWait = 0;
    engine::Handle<RunPresses> m_press;
    // Frames of the hand-in under way, and whether the first was called off.
    int m_handInFrames = 0;
    bool m_calledOff = false;
    RunPick m_pick;
};

}  // namespace kestrow::app
