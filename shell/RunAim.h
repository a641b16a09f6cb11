#pragma once
// The run drivers' aim, as a player's finger on the touch pad does it: the nearest living enemy
// the own player sees, and the turn that brings the crosshair onto its chest. Both read only what
// the frame shows, so a driven fight turns the same way however fast the machine runs it.
#include "engine/Math.h"

namespace kestrow::framework {
class GameFacade;
}

namespace kestrow::battle {
class InputManager;
class PlayerEntity;
}  // namespace kestrow::battle

namespace kestrow::app {

// The signed turn from `from` to `to`, degrees in (-180, 180].
float RunTurn(float from, float to);

// The nearest living enemy in the own player's perception, or in front of it; null without one.
const battle::PlayerEntity* RunNearestEnemy(framework::GameFacade& registry);

// The touch pad's turn this frame (degrees, horizontal and vertical) that brings the view's ray
// half the way onto the chest of a player standing at `feet`, a finger's widest turn at most.
engine::Vector2 RunTurnToward(const engine::Ray& view, const engine::Vector3& feet);

// The fire button as a player works it: held while the crosshair rests on an enemy, pressed anew
// every `every` frames (a rifle's burst, a pistol's next shot), released when it leaves.
class RunTrigger {
public:
    void Step(battle::InputManager& input, bool onEnemy, int frame, int every);
    // Lets go of a held button (a death, the battle's end).
    void Release(battle::InputManager& input);
    bool held() const { return m_held; }

private:
    bool m_held = false;
};

}  // namespace kestrow::app
