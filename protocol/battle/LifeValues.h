#pragma once

#include <cstdint>
#include <optional>

#include "SCP_PlayerStatusUpdate.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::protocol::battle {

// Hit points, shield, armour, energy and rush power travel as int32 thousandths of a point.
// Each value read from a packet goes through the one reading its field calls for.

// With its fraction (hit points, current shield): 1500 gives 1.5.
float LifePoints(std::int32_t thousandths);

// Whole points, the fraction dropped toward zero (maximum shield, armour): 1500 gives 1.
std::int32_t WholeLifePoints(std::int32_t thousandths);

// Whole points rounded to the nearest, halves to even (energy, rush power and their maxima):
// 2500 gives 2, 3500 gives 4.
std::int32_t RoundedLifePoints(std::int32_t thousandths);

// Energy as stored: rounded like RoundedLifePoints and never below 0.
std::int32_t EnergyPoints(std::int32_t thousandths);

// The new life values of a status change; a negative value on the wire leaves that value as
// it is (empty here).
struct LifeChange {
    std::optional<float> hitPoints;
    std::optional<float> shield;
    std::optional<float> armor;

    friend bool operator==(const LifeChange&, const LifeChange&) = default;
};

LifeChange ReadLifeChange(const message::ChangeLifeInfo& info);

}  // namespace kestrow::protocol::battle
