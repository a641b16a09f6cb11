#pragma once

// The battle clock a test moves: the server time is the test's own number, read where the test
// keeps it, so moving time is setting it. A delay the test leaves unset reads as its base clock's
// (the client's own, MakeClientBattleClock), or 0 without one.

#include <memory>
#include <optional>
#include <utility>

#include "data/battle/IBattleClock.h"

namespace kestrow::battle::testing {

using data::IBattleClock;

class TestBattleClock final : public IBattleClock {
public:
    // `serverTime` must outlive the clock.
    explicit TestBattleClock(const float& serverTime, std::shared_ptr<const IBattleClock> base = nullptr)
        : m_serverTime(&serverTime), m_base(std::move(base)) {}

    float ServerTime() const override { return *m_serverTime; }
    float DelayTime() const override { return Or(delay, &IBattleClock::DelayTime); }
    float MainPlayerDelay() const override { return Or(mainPlayerDelay, &IBattleClock::MainPlayerDelay); }
    float PlayerDelay(int playerID) const override {
        return playerDelay ? *playerDelay : m_base ? m_base->PlayerDelay(playerID) : 0.0f;
    }

    std::optional<float> delay;
    std::optional<float> mainPlayerDelay;
    // Every remote player's.
    std::optional<float> playerDelay;

private:
    float Or(const std::optional<float>& set, float (IBattleClock::*base)() const) const {
        return set ? *set : m_base ? (m_base.get()->*base)() : 0.0f;
    }

    const float* m_serverTime;
    std::shared_ptr<const IBattleClock> m_base;
};

}  // namespace kestrow::battle::testing
