/*
 * Passes movement requests on to the player's movement object and adds two decisions of its own. A
 * jump needs the state's permission and is mirrored on the display, and a stand-up request becomes
 * a toggle only while the player squats.
 */
#include "battle/player/LocalPlayerMoves.h"

#include <utility>

#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerMoveBehaviour.h"

namespace kestrow::battle {

void LocalPlayerMoves::UIJump() {
    if (!m_state.canJump()) {
        return;
    }
    m_move.Jump();
    // The movement jumps with or without a display.
    if (m_display != nullptr) {
        m_display->drive().PlayJump(-1);
    }
}

void LocalPlayerMoves::ChangeStandStype() {
    m_move.ChangePlayerStandType();
}

void LocalPlayerMoves::SetStandMove() {
    // Without this test the toggle would make a standing player squat.
    if (m_move.isSquat()) {
        m_move.ChangePlayerStandType();
    }
}

void LocalPlayerMoves::MoveTo(const engine::Vector3& destination, bool mute, float duration,
                              std::function<void()> callback) {
    m_move.MoveTo(destination, mute, duration, std::move(callback));
}

void LocalPlayerMoves::ResetMoveTo() {
    m_move.ResetMoveTo();
}

void LocalPlayerMoves::SightRotate() {
    m_move.SightRotate();
}

void LocalPlayerMoves::Blink(const engine::Vector3& position, const engine::Quaternion& rotation) {
    m_move.Blink(position, rotation);
}

}  // namespace kestrow::battle
