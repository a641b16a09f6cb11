#pragma once

#include <cstdint>

namespace kestrow::data {

// The game mode of a battle; numbered as the hall's room types.
enum class EGameMode : std::int32_t {
    None = 0,
    Time = 1,
    Kill = 2,
    Conflict = 3,
    Resource = 4,
    AttackDefense = 5,
    Conquer = 7,
    Teach = 8,
    PickWeapon = 9,
    QuickPlay = 100,
};

// The kind of a battle; numbered as the hall's battle modes.
enum class ECompetition : std::int32_t {
    Normal = 1,
    Season = 2,
    Tutorial = 3,
    Activity = 4,
};

}  // namespace kestrow::data
