/*
 * Works out remaining time and state from a single source, fixedServerTime(), set against the
 * begin and end that Init stores. That read also caches its result, and the cache is what stands
 * still after the end.
 */
#include "data/battle/BattleTimeData.h"

#include <algorithm>
#include <cmath>

#include "data/base/MissingService.h"
#include "net/clock/GameTimer.h"

namespace kestrow::data {

// Leaves the end flag and the cached server time alone: a record that has ended stays frozen until
// isBattleEnd(false).
void BattleTimeData::Init(float beginTime, float endTime, bool isGameStarted) {
    m_begin = beginTime;
    m_end = endTime;
    m_isGameStarted = isGameStarted;
}

float BattleTimeData::fixedServerTime() const {
    if (m_isBattleEnd) {
        return m_lastServerTime;
    }
    if (const auto timer = m_timer.lock()) {
        m_lastServerTime = timer->ServerTime();
    } else {
        NoteMissingService("battle clock");
    }
    return m_lastServerTime;
}

float BattleTimeData::remain() const {
    return std::max(0.0f, m_end - fixedServerTime());
}

// With 59.2 seconds left this gives 60, so minutes() is 1 and seconds() is 0.
std::int32_t BattleTimeData::remainInt() const {
    return static_cast<std::int32_t>(std::ceil(remain()));
}

std::int32_t BattleTimeData::minutes() const {
    return fixedServerTime() - m_begin < 0.0f ? 0 : remainInt() / 60;
}

std::int32_t BattleTimeData::seconds() const {
    return fixedServerTime() - m_begin < 0.0f ? 0 : remainInt() % 60;
}

EBattleTimeState BattleTimeData::GetCurrentTimeState() const {
    if (!m_isGameStarted) {
        return EBattleTimeState::WAITTING;
    }
    // Tested before the end flag, so a time frozen ahead of the begin still reads READY.
    if (fixedServerTime() - m_begin < 0.0f) {
        return EBattleTimeState::READY;
    }
    return m_isBattleEnd ? EBattleTimeState::END : EBattleTimeState::STARTED;
}

}  // namespace kestrow::data
