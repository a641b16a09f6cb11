/*
 * Plays back one object's move frames a little behind the battle clock. Frames are appended as
 * they arrive; UpdateFrame works out the play time, takes passed frames off the head of the list
 * and blends between the last one passed and the next. SyncItem turns the play time into a factor,
 * and the virtual SyncItemPosition applies it to the object, so a derived manager can place it in
 * its own way.
 */
#include "battle/session/RoomItemSyncFrameManager.h"

#include <algorithm>

#include "battle/session/PlayerEntity.h"

namespace kestrow::battle {

RoomItemSyncFrameManager::RoomItemSyncFrameManager(Sources sources) : m_sources(std::move(sources)) {}

RoomItemSyncFrameManager::~RoomItemSyncFrameManager() = default;

bool RoomItemSyncFrameManager::Add(const ItemMoveFrame& frame) {
    if (m_itemMoveFrameList.Count() >= kMaxFrames) {
        return false;
    }
    // Nothing is sorted here: playback looks only at the list's head, so it counts on frames
    // arriving in rising server time.
    m_itemMoveFrameList.AddLast(frame);
    return true;
}

void RoomItemSyncFrameManager::Clear() {
    m_hasFrames = false;
    m_itemMoveFrameList.Clear();
}

SummonedEntity* RoomItemSyncFrameManager::Controller(int uid) const {
    return m_sources.controller ? m_sources.controller(uid) : nullptr;
}

void RoomItemSyncFrameManager::UpdateFrame() {
    if (m_itemMoveFrameList.Count() == 0) {
        // Once the list has run dry the object stays where it was put, and the next frame to
        // arrive starts a fresh pair.
        m_hasFrames = false;
        return;
    }
    // At clock 10.35 with a delay of 0.1 the 0.3 floor holds, so t is 10.05; between frames at
    // 10.0 and 10.2 the factor is then 0.25.
    const float delay = std::max(m_sources.battle.DelayTime(), k_playBackDelayTime);
    const float t = m_sources.battle.ServerTime() - delay;
    m_nextFrame = m_itemMoveFrameList.First()->Value();
    if (!m_hasFrames) {
        m_lastFrame = m_nextFrame;
        m_hasFrames = true;
    }
    while (m_itemMoveFrameList.Count() > 0 && t > m_nextFrame.serverTime) {
        m_lastFrame = m_nextFrame;
        m_itemMoveFrameList.RemoveFirst();
        if (m_itemMoveFrameList.Count() > 0) {
            m_nextFrame = m_itemMoveFrameList.First()->Value();
            SyncItem(m_lastFrame, m_nextFrame, t);
        }
    }
    SyncItem(m_lastFrame, m_nextFrame, t);
}

void RoomItemSyncFrameManager::SyncItem(const ItemMoveFrame& last, const ItemMoveFrame& next, float t) {
    float span = next.serverTime - last.serverTime;
    if (span == 0.0f) {
        // Two frames of one time: the physics step keeps the factor finite.
        span = m_sources.battle.FixedDeltaTime();
    }
    const float factor =
        span != 0.0f ? std::clamp(std::max(0.0f, t - last.serverTime) / span, 0.0f, 1.0f) : 1.0f;
    const ItemPositionInfo& src = last.itemPositionInfo;
    SyncItemPosition(src, next.GetItemPositionInfo(src.itemUUID), factor);
}

void RoomItemSyncFrameManager::SyncItemPosition(const ItemPositionInfo& src, const ItemPositionInfo* des,
                                                float intepolateFactor) {
    SummonedEntity* controller = Controller(src.itemUUID);
    if (controller == nullptr) {
        return;
    }
    engine::Vector3 position = src.position;
    engine::Vector3 direction = src.rotation;
    if (des != nullptr) {
        position = engine::Vector3::Lerp(src.position, des->position, intepolateFactor);
        direction = engine::Vector3::LerpUnclamped(src.rotation, des->rotation, intepolateFactor);
    }
    engine::Transform& transform = controller->transform();
    transform.SetPosition(position + engine::Vector3::up() * controller->CenterOffset());
    // A zero direction gives no facing, so the object keeps the one it has.
    if (direction.sqrMagnitude() > 0.0f) {
        transform.SetForward(direction);
    }
}

}  // namespace kestrow::battle
