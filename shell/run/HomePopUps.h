#pragma once
// What a player does with the pop-ups the hall opens over home one after another on arrival (the
// season's rewards, a level up, a function opened): reads each a moment, then closes it by its own
// button, until home shows alone with nothing left to pop up. The run drivers step it from home.

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/GameObject.h"
#include "framework/registry/Context.h"

namespace kestrow::app {

class HomePopUps {
public:
    // Frames a pop-up shows before its close is pressed (its picture is taken sooner).
    static constexpr int kReadFrames = 30;

    HomePopUps(framework::Context context, std::function<void(std::string_view)> report);

    // One frame of it, presses made through `driver`'s press component: true while home shows
    // alone and the home's pop-up queue has nothing left.
    bool Step(engine::GameObject& driver);

private:
    // The entry the home's queue is opening or showing now: its place and module (empty when the
    // queue has nothing left).
    std::pair<int, std::string> Current() const;

    framework::Context m_context;
    std::function<void(std::string_view)> m_report;
    int m_shown = -1;  // the queue's entry open now, reported once
    int m_shownFrames = 0;
    bool m_closePressed = false;
};

}  // namespace kestrow::app
