#pragma once
// The headless player's pick-ups in the pick-weapon mode, as a player does them: it walks to the
// nearest weapon drop while it carries a second gun, presses the HUD's pick button once that
// shows, and tells the gun the server then puts in its hand.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::engine {
class GameObject;
}

namespace kestrow::framework {
class Context;
}

namespace kestrow::app {

class RunPresses;

class RunPick {
public:
    using Report = std::function<void(std::string_view)>;
    static constexpr std::string_view kPickButton = "GamePlayButtonView/PickButton";

    // Asked once for a picture of the button the first time it shows ("pick").
    void SetPicture(Report picture) { m_picture = std::move(picture); }

    // One battle frame of a living player; returns the weapon drop to walk to, none outside the
    // mode or without one.
    std::optional<engine::Vector3> Step(const framework::Context& context, engine::GameObject& driver,
                                        const Report& report);

private:
    Report m_picture;
    bool m_pictured = false;
    engine::Handle<RunPresses> m_press;
    int m_pressWait = 0;
    // The drop last pressed for and its gun; the gun awaited in hand once an answer marked it.
    std::int32_t m_pressedDrop = -1;
    std::int32_t m_pressedGun = 0;
    std::int32_t m_awaitedGun = 0;
    std::int32_t m_awaitedDrop = -1;
    std::int32_t m_lastMarked = 0;
};

}  // namespace kestrow::app
