/*
 * Measures a timed state's progress as elapsed clock time over its duration, clamped to 0..1, and
 * latches completion across two polls. Polling through IsProcessFinished advances that latch just
 * as GetProcessValue does, while progress only reads it.
 */
#include "battle/actions/PlayerActionStateBase.h"

#include "battle/actions/PlayerActionFaces.h"
#include "engine/Math.h"

namespace kestrow::battle {

void PlayerActionTimeStateBase::Exist() {
    ResetBeginTime();
}

float PlayerActionTimeStateBase::progress() const {
    // A duration of zero or less counts as complete, so the division below has no zero divisor.
    if (m_nextFrameIsDone || m_keepTime <= 0) {
        return 1.0f;
    }
    return engine::Mathf::Clamp01((clock().realtime() - m_beginTime) / m_keepTime);
}

float PlayerActionTimeStateBase::GetProcessValue() {
    if (m_nextFrameIsDone) {
        m_isDone = true;
        return 1.0f;
    }
    const float value = progress();
    if (engine::Mathf::Approximately(value, 1.0f)) {
        m_nextFrameIsDone = true;
    }
    return value;
}

void PlayerActionTimeStateBase::Init(float keepTime) {
    m_keepTime = keepTime;
    ResetBeginTime();
}

bool PlayerActionTimeStateBase::IsProcessFinished() {
    return engine::Mathf::Approximately(GetProcessValue(), 1.0f);
}

void PlayerActionTimeStateBase::ResetBeginTime() {
    m_beginTime = clock().realtime();
    m_nextFrameIsDone = false;
    m_isDone = false;
}

}  // namespace kestrow::battle
