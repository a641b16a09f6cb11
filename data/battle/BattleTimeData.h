#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace kestrow::net {
class GameTimer;
}

namespace kestrow::data {

enum class EBattleTimeState : std::int32_t {
    WAITTING = 0,
    READY = 1,
    STARTED = 2,
    END = 3,
};

// The battle's (or round's) begin and end on the battle server's clock and what follows from
// them, read every battle frame. Once the battle has ended every value stands still at the
// last server time read before the end.
class BattleTimeData {
public:
    // Reads `timer`, the battle clock of its maker's registry.
    explicit BattleTimeData(std::weak_ptr<const net::GameTimer> timer) : m_timer(std::move(timer)) {}
    // For an owner that learns its registry's clock after making the record.
    void SetTimer(std::weak_ptr<const net::GameTimer> timer) { m_timer = std::move(timer); }

    void Init(float beginTime, float endTime, bool isGameStarted);
    void AddOverTime(float time) { m_end += time; }

    bool isBattleEnd() const { return m_isBattleEnd; }
    void isBattleEnd(bool value) { m_isBattleEnd = value; }
    bool isGameStarted() const { return m_isGameStarted; }

    // The battle server's time until the end, the last time read from then on. Without a clock
    // the last time read stands.
    float fixedServerTime() const;
    float elapse() const { return fixedServerTime() - m_begin; }
    float duration() const { return m_end - m_begin; }
    float remain() const;
    float remainPercent() const { return remain() / (m_end - m_begin); }
    // The remaining time rounded up to a whole second.
    std::int32_t remainInt() const;
    // Both 0 before the begin.
    std::int32_t minutes() const;
    std::int32_t seconds() const;
    EBattleTimeState state() const { return GetCurrentTimeState(); }
    EBattleTimeState GetCurrentTimeState() const;

private:
    std::weak_ptr<const net::GameTimer> m_timer;
    float m_begin = 0.0f;
    float m_end = 0.0f;
    bool m_isGameStarted = false;
    bool m_isBattleEnd = false;
    mutable float m_lastServerTime = 0.0f;
};

}  // namespace kestrow::data
