#pragma once
// What the local player's handlers and action states ask of its movement: the jump, the stance,
// the scripted moves of a vault, the body turned toward the sight and a skill's blink. Made
// with the movement, which it drives and never outlives.

#include <functional>

#include "engine/Math.h"

namespace kestrow::battle {

class IPlayerDisplayObject;
class MainPlayerState;
class PlayerMoveBehaviour;

class LocalPlayerMoves final {
public:
    // `display` may be none (a player shown by no model).
    LocalPlayerMoves(PlayerMoveBehaviour& move, const MainPlayerState& state, IPlayerDisplayObject* display)
        : m_move(move), m_state(state), m_display(display) {}

    // Jumps when the state allows it, and shows the jump.
    void UIJump();
    // Toggles standing and squatting.
    void ChangeStandStype();
    // Stands up a squatting player.
    void SetStandMove();
    void MoveTo(const engine::Vector3& destination, bool mute, float duration,
                std::function<void()> callback);
    void ResetMoveTo();
    // Turns the body toward where the sight aims.
    void SightRotate();
    void Blink(const engine::Vector3& position, const engine::Quaternion& rotation);

private:
    PlayerMoveBehaviour& m_move;
    const MainPlayerState& m_state;
    IPlayerDisplayObject* m_display;
};

}  // namespace kestrow::battle
