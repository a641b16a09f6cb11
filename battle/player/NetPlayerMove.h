#pragma once
// A remote player's move frames, queued and shown behind the battle clock: every frame the two
// frames around the render time go to the controller with their blend fraction. Frames are held
// by value in a fixed ring, so the steady state allocates nothing, and the reference frame the
// staleness check compares with is kept as its id and time, never as a frame that may already be
// reused.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "battle/player/PlayerDataLink.h"

namespace kestrow::battle {

class NetPlayerCtrl;

class NetPlayerMove {
public:
    // More than kQueueLimit queued: the oldest goes before a new one is added (at most 31 held).
    static constexpr std::size_t kQueueLimit = 30;
    static constexpr float kReplayExtraDelay = 0.1f;

    // The frame the staleness check compares with: the first ever received, then the newest
    // queued while the main player was alive.
    struct ReferenceFrame {
        std::int64_t clientFrameId = 0;
        float serverTime = 0;
    };

    explicit NetPlayerMove(NetPlayerCtrl& controller) : m_controller(controller) {}

    void addMoveFrame(const PlayerMoveFrame& frame);
    void updateFrame(float dt);
    void IntepolatePlayerState(float t);
    // Empties the queue; the reference stays.
    void ClearFrame() { m_count = 0; }
    void Reset(std::int64_t /*reviveFrameID*/) { ClearFrame(); }

    std::size_t frameCount() const { return m_count; }
    const PlayerMoveFrame& frameAt(std::size_t index) const {
        return m_ring[(m_head + index) % m_ring.size()];
    }
    const std::optional<ReferenceFrame>& lastRecvFrame() const { return m_lastRecvFrame; }
    std::int64_t deadFrameID() const { return m_deadFrameID; }

private:
    void PopFront();
    void PushBack(const PlayerMoveFrame& frame);

    NetPlayerCtrl& m_controller;
    std::optional<ReferenceFrame> m_lastRecvFrame;
    std::int64_t m_deadFrameID = -1;
    std::array<PlayerMoveFrame, kQueueLimit + 1> m_ring{};
    std::size_t m_head = 0;
    std::size_t m_count = 0;
};

}  // namespace kestrow::battle
