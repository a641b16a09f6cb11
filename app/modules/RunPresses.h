#pragma once
// The run driver's timed presses: at its run time each press touches the centre of a UI object's
// rect through the event system, as a person would (a drag starts on a free part of it). The object is named
// by a path of object names joined by "/": the first active object whose own name is the last one and whose
// ancestors hold the others in that order ("#N" after the last name takes the N-th such object instead). A
// press a player could not make (nothing at the path, only inactive objects there, a centre off the screen,
// or another raycast target in front) ends the run. A press may carry a text: once the pressed field has the
// keyboard the text is typed into it, as a person types after tapping a field.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Math.h"

namespace kestrow::app {

struct TimedPress {
    // What `seconds` counts from: the run's start, the run first entering the battle state, or
    // home first showing alone (so that a tour of the hall waits for the login, however long).
    enum class From { Start, Battle, Home };
    std::string path;
    double seconds = 0.0;
    From from = From::Start;
    // Typed into the pressed text field once it is focused; nothing when empty.
    std::string typed{};
};

// The keyboard test harness's timed key (developer builds): a key code at a run time that counts
// as a press's does.
struct TimedKey {
    engine::KeyCode key = engine::KeyCode::None;
    double seconds = 0.0;
    TimedPress::From from = TimedPress::From::Start;
};

// When the run first met what its times count from: the battle state, home showing alone.
class RunAnchors {
public:
    void SetInBattle(std::function<bool()> inBattle) { m_inBattle = std::move(inBattle); }
    void SetAtHome(std::function<bool()> atHome) { m_atHome = std::move(atHome); }
    // Notes the anchors met by `now`; called once a frame before the due times are read.
    void Step(double now);
    // The run time a thing timed `seconds` after `from` is due at; none while its anchor is unmet.
    std::optional<double> DueAt(TimedPress::From from, double seconds) const;

private:
    std::function<bool()> m_inBattle;
    std::optional<double> m_battleStart;
    std::function<bool()> m_atHome;
    std::optional<double> m_homeStart;
};

struct TimedDrag {
    TimedPress press;
    // How far the finger moves, screen pixels.
    engine::Vector2 move;
    // Seconds from the touch to the lift.
    double hold = 1.0;
};

// "PATH@SECONDS", "PATH@battle+SECONDS" or "PATH@home+SECONDS" with a non-empty path and a time
// of 0 or more; nothing otherwise.
std::optional<TimedPress> ParseTimedPress(std::string_view text);
// "PATH@TIME:DX,DY" or "PATH@TIME:DX,DY:HOLD", TIME as a press's, a hold above 0; nothing otherwise.
std::optional<TimedDrag> ParseTimedDrag(std::string_view text);
// "PATH@TIME=TEXT", TIME as a press's and TEXT not empty (it may hold "@" and "="): the press with
// the text to type; nothing otherwise.
std::optional<TimedPress> ParseTimedTyping(std::string_view text);

// The first active object the path names, or null; "PATH#N" names the N-th of them (a list's rows).
engine::GameObject* FindPressTarget(std::string_view path);

// What a press at the path would touch, or why a player could not press it there: "not found",
// "inactive", "outside the canvas" or "covered by NAME" (the raycast target in front).
struct PressCheck {
    engine::GameObject* target = nullptr;
    std::string refusal;   // empty when the target can be pressed
    engine::Vector2 at{};  // where the finger lands, screen pixels
};
PressCheck CheckPressTarget(std::string_view path);
// The same for a drag, which a player starts on any part of a large area that shows: at the
// centre, or when something covers that, at the free point of the object nearest its centre.
PressCheck CheckDragTarget(std::string_view path);

class RunPresses final : public engine::Component {
public:
    // How long a drag takes to move its distance, seconds.
    static constexpr double kDragMoveSeconds = 0.2;
    // Frames a pressed field has to take the keyboard before its text is typed.
    static constexpr int kFocusFrames = 30;

    void SetPresses(std::vector<TimedPress> presses);
    void SetDrags(std::vector<TimedDrag> drags);
    // Whether the run is in the battle state now; "battle+S" times wait for it.
    void SetInBattle(std::function<bool()> inBattle) { m_anchors.SetInBattle(std::move(inBattle)); }
    // Whether home shows alone now; "home+S" times wait for it.
    void SetAtHome(std::function<bool()> atHome) { m_anchors.SetAtHome(std::move(atHome)); }
    void SetReport(std::function<void(std::string_view)> report) { m_report = std::move(report); }
    // Called once with "cannot press PATH: REASON" when a press is refused; the run then quits.
    void SetOnRefused(std::function<void(std::string)> onRefused) { m_onRefused = std::move(onRefused); }
    // A press or drag whose target cannot be pressed when it is due is let go with a line instead
    // of refused: the battle's buttons come and go with the player's life, as a thumb finds.
    void SetLetGo(bool letGo) { m_letGo = letGo; }
    // Presses are still to come: someone counts as being at the screen.
    bool pending() const;
    // The drags' fingers count from this one (1 unless set): drags of two components held at once
    // (a held fire button beside the joystick) need fingers of their own.
    void SetFirstFinger(int finger) { m_firstFinger = finger; }
    // Lifts every drag's finger now, started or not, as a thumb leaves a held control early.
    void Lift();

protected:
    void Update() override;

private:
    void Report(const std::string& line) const;
    // The run time the press is due at; none while it waits for the battle.
    std::optional<double> DueAt(const TimedPress& press) const;
    // The check of `press` when it passes; else none, after letting it go or reporting the refusal
    // and quitting the run.
    std::optional<PressCheck> Target(const TimedPress& press, const PressCheck& check, double now);
    void StepDrags(double now);
    // Types the text of the press before, once its field is focused; false while it waits.
    bool StepTyping(double now);

    struct ActiveDrag {
        std::size_t index = 0;
        double start = 0;
        engine::Vector2 from;
        engine::Vector2 at;
    };

    std::vector<TimedPress> m_presses;  // in time order
    std::vector<bool> m_pressed;
    std::vector<TimedDrag> m_drags;
    std::vector<bool> m_dragStarted;
    std::vector<ActiveDrag> m_active;
    RunAnchors m_anchors;
    bool m_touching = false;
    engine::Vector2 m_at;
    struct PendingTyping {
        std::string path;
        std::string text;
        engine::Handle<engine::GameObject> field;
        int frames = 0;
    };
    std::optional<PendingTyping> m_typing;
    std::function<void(std::string_view)> m_report;
    std::function<void(std::string)> m_onRefused;
    bool m_refused = false;
    bool m_letGo = false;
    int m_firstFinger = 1;
};

// A driver's one press at a time: the press still going (held in `held`) is dropped and a fresh
// one, letting go of its fingers when done, put on `driver` and held there.
RunPresses& ReplaceDriverPress(engine::GameObject& driver, engine::Handle<RunPresses>& held);

}  // namespace kestrow::app
