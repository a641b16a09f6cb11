/*
 * Converts wire integers to points and keeps no state. ReadLifeChange passes three fields through
 * Changed, which leaves the division to LifePoints, and EnergyPoints clamps what RoundedLifePoints
 * returns.
 */
#include "protocol/battle/LifeValues.h"

#include <algorithm>

namespace kestrow::protocol::battle {
namespace {

constexpr std::int32_t kPerPoint = 1000;

std::optional<float> Changed(std::int32_t thousandths) {
    // Zero passes, so hit points falling to 0 still count as a change.
    if (thousandths < 0) {
        return std::nullopt;
    }
    return LifePoints(thousandths);
}

}  // namespace

float LifePoints(std::int32_t thousandths) {
    return static_cast<float>(thousandths) / static_cast<float>(kPerPoint);
}

std::int32_t WholeLifePoints(std::int32_t thousandths) {
    return thousandths / kPerPoint;
}

// Integer arithmetic, so 2500 is an exact half and not a float a hair off it.
std::int32_t RoundedLifePoints(std::int32_t thousandths) {
    std::int32_t whole = thousandths / kPerPoint;
    const std::int32_t rest = thousandths % kPerPoint;  // same sign as the value
    const std::int32_t twice = 2 * (rest < 0 ? -rest : rest);
    // Taken from the input because whole may be 0: -700 has whole 0 and twice 1400, giving -1.
    const std::int32_t away = thousandths < 0 ? -1 : 1;
    // On an exact half only an odd whole moves: -3500 goes from -3 to -4, -2500 stays at -2.
    if (twice > kPerPoint || (twice == kPerPoint && whole % 2 != 0)) {
        whole += away;
    }
    return whole;
}

std::int32_t EnergyPoints(std::int32_t thousandths) {
    return std::max(0, RoundedLifePoints(thousandths));
}

LifeChange ReadLifeChange(const message::ChangeLifeInfo& info) {
    return {Changed(info.currenthp()), Changed(info.currentshield()), Changed(info.currentarmor())};
}

}  // namespace kestrow::protocol::battle
