/*
 * Turns relayed movement records into pooled frames and recycles those frames. A frame is taken
 * with Create or Clone, filled by SetFrom, and comes back through its MoveFrameReturn deleter,
 * which has the pool reset and shelve it. The deleter holds the pool weakly, so a frame may
 * outlive its pool.
 */
#include "battle/player/PlayerMoveFrame.h"

#include <cmath>

namespace kestrow::battle {

namespace {
bool Finite(const message::Vector3Msg& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}
}  // namespace

bool PlayerMoveFrame::SetFrom(const message::MoveInfo& info, float recvTime) {
    // Checked before the first write, so a refused record leaves no half-filled frame.
    if (!std::isfinite(info.clientservertime()) || (info.has_position() && !Finite(info.position()))) {
        return false;
    }
    serverTime = info.clientservertime();
    actMark = info.actmark();
    hasPosition = info.has_position();
    position = hasPosition ? engine::Vector3(info.position().x(), info.position().y(), info.position().z())
                           : engine::Vector3::zero();
    const float yaw = std::isfinite(info.rotation()) ? info.rotation() : 0.0f;
    rotation = engine::Quaternion::Euler(0.0f, yaw, 0.0f);
    clientFrameId = info.clientframeid();
    clientRecvTime = recvTime;
    currentUsingSkill = info.currentusingskillid();
    currentUsingSlot = info.currentusingslotid();
    aimDirectionForAnimation = static_cast<float>(info.aimdirectionforanimation());
    return true;
}

void MoveFrameReturn::operator()(PlayerMoveFrame* frame) const {
    // Owned from the first line, so the frame is freed when the lock below fails.
    std::unique_ptr<PlayerMoveFrame> owned(frame);
    if (auto pool = m_pool.lock()) {
        pool->Return(std::move(owned));
    }
}

std::shared_ptr<PlayerMoveFramePool> PlayerMoveFramePool::Make(std::size_t reserve) {
    // The private constructor rules out make_shared; the pool must be owned by a shared_ptr for
    // weak_from_this in Create to work.
    std::shared_ptr<PlayerMoveFramePool> pool(new PlayerMoveFramePool());
    pool->m_idle.reserve(reserve);
    return pool;
}

PooledMoveFrame PlayerMoveFramePool::Create() {
    std::unique_ptr<PlayerMoveFrame> frame;
    if (!m_idle.empty()) {
        frame = std::move(m_idle.back());
        m_idle.pop_back();
    } else {
        frame = std::make_unique<PlayerMoveFrame>();
        // Counts allocations, not handouts: two frames made, both dropped and one taken again
        // leave m_made at 2 with one idle.
        ++m_made;
    }
    return PooledMoveFrame(frame.release(), MoveFrameReturn(weak_from_this()));
}

PooledMoveFrame PlayerMoveFramePool::Clone(const PlayerMoveFrame& source) {
    PooledMoveFrame copy = Create();
    *copy = source;
    return copy;
}

void PlayerMoveFramePool::Return(std::unique_ptr<PlayerMoveFrame> frame) {
    frame->OnRelease();
    m_idle.push_back(std::move(frame));
}

}  // namespace kestrow::battle
