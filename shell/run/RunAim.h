#pragma once
// The run drivers' aim, as a player's finger on the touch pad does it: the nearest living enemy
// the own player sees, and the turn that brings the crosshair onto its chest. Both read only what
// the frame shows, so a driven fight turns the same way however fast the machine runs it.
#include <cstdint>
#include <string_view>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::engine {
class GameObject;
}

namespace kestrow::framework {
class GameFacade;
}

namespace kestrow::battle {
class PlayerEntity;
}  // namespace kestrow::battle

namespace kestrow::app {

class RunPresses;

// The signed turn from `from` to `to`, degrees in (-180, 180].
float RunTurn(float from, float to);

// Whether `player` carries the mark of a flying knife thrown by player `by`.
bool RunKnifeMarked(const battle::PlayerEntity& player, std::int32_t by);

// The nearest living enemy on its feet in the own player's perception, or in front of it (one the
// own flying knife marked before any other); null without one.
const battle::PlayerEntity* RunNearestEnemy(framework::GameFacade& registry);

// The touch pad's turn this frame (degrees, horizontal and vertical) that brings the view's ray
// half the way onto the chest of a player standing at `feet`, a finger's widest turn at most.
engine::Vector2 RunTurnToward(const engine::Ray& view, const engine::Vector3& feet);

// Degrees between the view's ray and the chest of a player standing at `feet`.
float RunOffAim(const engine::Ray& view, const engine::Vector3& feet);

// The HUD's fire button as a thumb works it: pressed while the crosshair rests on an enemy, lifted
// and pressed anew once a press has been held `every` frames (a rifle's burst, a pistol's next
// shot). A press may be held at least `leastHold` frames even as the crosshair slips off: the
// body's turn to the aim and the gun's raise come before its first shot, and a shorter press fires
// none. The touches are made by a component added to `driver`; a lift and the next press are a frame
// apart, as a thumb's are. The thumb slides a few pixels as it holds, which the drag-enabled button
// hands to the touch pad as a turn of the view.
class RunTrigger {
public:
    static constexpr std::string_view kFireButton = "GamePlayButtonView/FireButton";
    // The thumb on the fire button, apart from the other drivers' fingers.
    static constexpr int kFireFinger = 7;
    // The turn to the aim and the raise take half a second; a press that outlasts them.
    static constexpr int kLeastHoldFrames = 24;

    void Step(engine::GameObject& driver, bool onEnemy, int every, int leastHold = 0);
    // Lifts the thumb off a held button at once (a death, a skill, an empty magazine).
    void Release();
    bool held() const { return m_held; }

private:
    bool Press(engine::GameObject& driver);

    bool m_held = false;
    // Frames the press under way has been held.
    int m_heldFrames = 0;
    // Lifted for a burst's next press, which comes with the next frame.
    bool m_again = false;
    // The side the thumb slides to on the next press.
    float m_slide = 1.0f;
    engine::Handle<RunPresses> m_press;
};

}  // namespace kestrow::app
