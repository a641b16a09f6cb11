#pragma once
// What a run nobody attends does with message boxes. A box that only informs or offers is logged
// once (title and text) and closed through its close button (its OK button when it has none), by
// a touch the event system turns into the press; a box that ends the run (event::MessageBox::
// endsRun) is logged and hands its text to the run's end. While a run-command press is still to
// come, someone counts as being at the screen and boxes are left alone. It looks for boxes only
// after a box or screen changed (UiChangeWatch) and follows the ones it found in between.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/modules/UiChangeWatch.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::app {

class MessageBox;

// Where a run-command press touches a UI object: the screen point of its rect's centre.
engine::Vector2 PressPoint(const engine::GameObject& target);

class UnattendedBoxes final : public engine::Component {
public:
    // Frames a box is left once it shows whole (its scale animation over) before it is pressed: a
    // run's picture of it comes first.
    static constexpr int kSettleFrames = 10;

    void SetPressPending(std::function<bool()> pending) { m_pressPending = std::move(pending); }
    void SetReport(std::function<void(std::string_view)> report) { m_report = std::move(report); }
    // Called once with the text of the box that ends the run; the run then quits.
    void SetOnEnd(std::function<void(std::string)> onEnd) { m_onEnd = std::move(onEnd); }

    // "<title>: <text>" as the box shows them (the text alone without a title).
    static std::string Describe(const MessageBox& box);

protected:
    void Update() override;

private:
    struct Showing {
        std::int32_t id;
        std::uint32_t generation;
        int frames = 0;
        bool pressed = false;
    };
    Showing& Track(const MessageBox& box);
    void Press(const MessageBox& box);
    // The boxes showing now: found by a scan after a change, else those found before that still show.
    void FindShowing();

    std::function<bool()> m_pressPending;
    std::function<void(std::string_view)> m_report;
    std::function<void(std::string)> m_onEnd;
    std::vector<Showing> m_seen;
    std::vector<engine::Handle<MessageBox>> m_showing;
    UiChangeWatch m_watch;
    bool m_touching = false;
    bool m_ended = false;
    engine::Vector2 m_at;
};

}  // namespace kestrow::app
