#pragma once
// The run driver's timed presses: at its run time each press touches the centre of a UI object's
// rect through the event system, as a person would. The object is named by a path of object names
// joined by "/": the first active object whose own name is the last one and whose ancestors hold
// the others in that order. A press a player could not make (nothing at the path, only inactive
// objects there, a centre off the screen, or another raycast target in front) ends the run.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace kestrow::app {

struct TimedPress {
    std::string path;
    double seconds = 0.0;
};

// "PATH@SECONDS" with a non-empty path and a time of 0 or more; nothing otherwise.
std::optional<TimedPress> ParseTimedPress(std::string_view text);

// The first active object the path names, or null.
engine::GameObject* FindPressTarget(std::string_view path);

// What a press at the path would touch, or why a player could not press it there: "not found",
// "inactive", "outside the canvas" or "covered by NAME" (the raycast target in front).
struct PressCheck {
    engine::GameObject* target = nullptr;
    std::string refusal;  // empty when the target can be pressed
};
PressCheck CheckPressTarget(std::string_view path);

class RunPresses final : public engine::Component {
public:
    void SetPresses(std::vector<TimedPress> presses);
    void SetReport(std::function<void(std::string_view)> report) { m_report = std::move(report); }
    // Called once with "cannot press PATH: REASON" when a press is refused; the run then quits.
    void SetOnRefused(std::function<void(std::string)> onRefused) { m_onRefused = std::move(onRefused); }
    // Presses are still to come: someone counts as being at the screen.
    bool pending() const;

protected:
    void Update() override;

private:
    void Report(const std::string& line) const;

    std::vector<TimedPress> m_presses;  // in time order
    std::size_t m_next = 0;
    bool m_touching = false;
    engine::Vector2 m_at;
    std::function<void(std::string_view)> m_report;
    std::function<void(std::string)> m_onRefused;
    bool m_refused = false;
};

}  // namespace kestrow::app
