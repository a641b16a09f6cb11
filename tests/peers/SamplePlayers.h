#pragma once
// The sample players both loopback servers name, so that the hall's lists (team, battle start,
// result ranks) and the room's (joins, kill feed, score panel) show the same people. The room seats
// them from the own player on, the teams alternating, the own team first: seat 0 is the own player
// (room id `kSampleOwnPlayerId`), seat 1 the first of the other team (room id 2), seat 2 the first
// team mate (3), and so on.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrow::testing {

inline constexpr std::array<const char*, 5> kSampleOwnTeam = {"Loopback", "Wren", "Tamsin", "Odile", "Piet"};
inline constexpr std::array<const char*, 5> kSampleOtherTeam = {"Harrow", "Quill", "Brisk", "Sorrel", "Vane"};

// The own player's room id. The client numbers the objects it summons itself from its own id on
// (its id + 1 to its id + 9999) and keeps them beside the players by id, so, as a real server's,
// the room's ids leave that span free: the others count from 2, the room's own objects and drops
// from a few thousand.
inline constexpr std::int32_t kSampleOwnPlayerId = 100000;

// The room id of seat `seat` (0 the own player) and the seat of room id `playerId` (-1 for none).
inline constexpr std::int32_t SamplePlayerIdOf(std::int32_t seat) {
    return seat == 0 ? kSampleOwnPlayerId : seat + 1;
}
inline constexpr std::int32_t SampleSeatOf(std::int32_t playerId) {
    return playerId == kSampleOwnPlayerId ? 0 : playerId >= 2 ? playerId - 1 : -1;
}

// The team (1 the own one, 2 the other) of room player `playerId`.
inline std::int32_t SampleTeamOf(std::int32_t playerId) {
    return SampleSeatOf(playerId) % 2 == 0 ? 1 : 2;
}

// The name of room player `playerId`, or "Player<id>" past the sample's ten.
inline std::string SamplePlayerName(std::int32_t playerId) {
    if (const std::int32_t seat = SampleSeatOf(playerId); seat >= 0) {
        const auto index = static_cast<std::size_t>(seat / 2);
        const auto& team = SampleTeamOf(playerId) == 1 ? kSampleOwnTeam : kSampleOtherTeam;
        if (index < team.size()) {
            return team[index];
        }
    }
    return "Player" + std::to_string(playerId);
}

}  // namespace kestrow::testing
