#pragma once
// The sample players both loopback servers name, so that the hall's lists (team, battle start,
// result ranks) and the room's (joins, kill feed, score panel) show the same people. The room seats
// them from the own player on, the teams alternating, the own team first: room id 1 is the own
// player, 2 the first of the other team, 3 the first team mate, and so on.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrow::testing {

inline constexpr std::array<const char*, 5> kSampleOwnTeam = {"Loopback", "Wren", "Tamsin", "Odile", "Piet"};
inline constexpr std::array<const char*, 5> kSampleOtherTeam = {"Harrow", "Quill", "Brisk", "Sorrel", "Vane"};

// The team (1 the own one, 2 the other) of room player `playerId`.
inline std::int32_t SampleTeamOf(std::int32_t playerId) {
    return (playerId - 1) % 2 == 0 ? 1 : 2;
}

// The name of room player `playerId` (from 1), or "Player<id>" past the sample's ten.
inline std::string SamplePlayerName(std::int32_t playerId) {
    if (playerId >= 1) {
        const auto index = static_cast<std::size_t>((playerId - 1) / 2);
        const auto& team = SampleTeamOf(playerId) == 1 ? kSampleOwnTeam : kSampleOtherTeam;
        if (index < team.size()) {
            return team[index];
        }
    }
    return "Player" + std::to_string(playerId);
}

}  // namespace kestrow::testing
