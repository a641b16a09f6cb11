/*
 * Buffers a remote player's move frames in a ring and plays them back behind the server clock.
 * Frames enter through addMoveFrame, which empties the queue instead when, outside a replay, a
 * frame is older than the reference or the player is dead. Each update turns the clock into a
 * render time and hands the controller the two frames around it. Playback removes nothing: a frame
 * leaves only when the ring is full or the queue is cleared.
 */
#include "battle/player/NetPlayerMove.h"

#include "battle/player/NetPlayerCtrl.h"
#include "engine/Time.h"

namespace kestrow::battle {

void NetPlayerMove::PopFront() {
    m_head = (m_head + 1) % m_ring.size();
    --m_count;
}

void NetPlayerMove::PushBack(const PlayerMoveFrame& frame) {
    // Needs a free entry: with all 31 held the index wraps round to m_head and would overwrite the
    // oldest frame, so addMoveFrame pops first.
    m_ring[(m_head + m_count) % m_ring.size()] = frame;
    ++m_count;
}

void NetPlayerMove::addMoveFrame(const PlayerMoveFrame& frame) {
    const PlayerServices& services = m_controller.services();
    if (!m_lastRecvFrame) {
        m_lastRecvFrame = ReferenceFrame{frame.clientFrameId, frame.serverTime};
    }
    const bool replay = services.battle.ReplayPlaying();
    if (!replay) {
        const bool dead = m_controller.IsDead();
        if (frame.clientFrameId < m_lastRecvFrame->clientFrameId || dead) {
            if (dead) {
                m_deadFrameID = frame.clientFrameId;
            }
            ClearFrame();
            return;
        }
    }
    if (frame.clientFrameId == m_deadFrameID) {
        return;
    }
    if (m_count > kQueueLimit) {
        PopFront();
    }
    PushBack(frame);
    auto registry = services.playerData.lock();
    const data::PlayerDataFace* main = registry ? registry->mainPlayerData() : nullptr;
    if (main != nullptr && main->isAlive()) {
        m_lastRecvFrame = ReferenceFrame{frame.clientFrameId, frame.serverTime};
    }
}

void NetPlayerMove::updateFrame(float /*dt*/) {
    if (!m_lastRecvFrame) {
        ClearFrame();
        return;
    }
    const PlayerServices& services = m_controller.services();
    const int id = m_controller.data ? m_controller.data->id : 0;
    const float delay = services.battle.PlayerDelay(id);
    float renderTime = services.battle.ServerTime() - delay;
    if (services.battle.ReplayPlaying()) {
        renderTime -= kReplayExtraDelay + services.battle.ReplayBackTime();
    }
    IntepolatePlayerState(renderTime);
}

void NetPlayerMove::IntepolatePlayerState(float t) {
    if (m_controller.IsDead()) {
        return;
    }
    std::optional<std::size_t> before;
    std::optional<std::size_t> after;
    for (std::size_t i = 0; i < m_count; ++i) {
        if (frameAt(i).serverTime < t) {
            before = i;
        } else {
            after = i;
            break;
        }
    }
    if (!before && !after) {
        return;
    }
    const std::size_t nextIndex = after ? *after : *before;
    // With frames at 1.0, 1.1 and 1.2 and t = 1.15, last is 1.1, next is 1.2 and the fraction 0.5.
    // When one side is missing, both are the same frame.
    const std::size_t lastIndex = before ? *before : nextIndex;
    PlayerMoveFrame& next = m_ring[(m_head + nextIndex) % m_ring.size()];
    const PlayerMoveFrame& last = frameAt(lastIndex);
    float span = next.serverTime - last.serverTime;
    // The same frame on both sides gives a zero span. The fixed step then stands in as divisor, so
    // a t past the newest frame gives a positive fraction that keeps growing, and a t before the
    // oldest a negative one.
    if (span == 0.0f) {
        span = engine::Time::fixedDeltaTime();
    }
    const float fraction = span != 0.0f ? (t - last.serverTime) / span : 0.0f;
    m_controller.UpdateState(false, last, next, fraction, t);
}

}  // namespace kestrow::battle
