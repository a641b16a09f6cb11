#pragma once
// The battle room's life and death beyond a plain kill: a player near the own one who would die
// goes down instead (108 with state near-death) and dies when nobody comes (its mate rescues it
// with 110, the own player executes a downed enemy with 122); the spawn protection of each revival
// ends after a while (35); one of the others is handed to the room's robot for a while and back
// (50); the server's own frame record goes out now and then (31); the own player's kills bring
// their score items (23); the hero-change screen's request is granted (97, answered by 98); an
// assault's end is noted (129). The room script owns it and applies what it decides.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "tests/peers/battle/RoomChecks.h"

namespace kestrow::testing {

class RoomPacketSink;

class RoomLife {
public:
    // Seconds: between two frame records, of spawn protection, lying down unhelped, a rescue
    // (the content's saving time), and the robot's turn (from the start).
    static constexpr float kFrameSyncSeconds = 2.0f;
    static constexpr float kProtectSeconds = 2.0f;
    static constexpr float kDownSeconds = 12.0f;
    static constexpr float kSaveSeconds = 3.0f;
    static constexpr float kRobotFrom = 12.0f;
    static constexpr float kRobotUntil = 24.0f;
    // A blow takes down rather than kills only this near the own player (metres), one player at a
    // time and not again within the pause after a downed one got up or died.
    static constexpr float kDownReach = 25.0f;
    static constexpr float kDownPause = 4.0f;
    // The life a downed player keeps (thousandths).
    static constexpr std::int32_t kDownedLife = 1;
    // TableBattleScore's kill and multi-kill rows.
    static constexpr std::int32_t kKillScoreKey = 1;
    static constexpr std::int32_t kMultiKillScoreKey = 4;

    struct Body {
        std::int32_t id = 0;
        std::int32_t team = 0;
        RoomPoint at;
        bool alive = false;
    };

    // What a step decided for the script to apply: players who got up, and who died (with who
    // is credited).
    struct Outcome {
        std::vector<std::int32_t> rescued;
        std::vector<std::pair<std::int32_t, std::int32_t>> died;  // dead, killer
    };

    explicit RoomLife(std::function<void(const std::string&)> notice);
    ~RoomLife();
    RoomLife(const RoomLife&) = delete;
    RoomLife& operator=(const RoomLife&) = delete;

    void Start(float now);
    // A player back on its feet: its spawn protection ends kProtectSeconds later.
    void Revived(std::int32_t id, float now);
    // A blow leaves `hurt` without life: true when it goes down instead (the script keeps it at
    // kDownedLife); `own` is the own player.
    bool TakesDown(const Body& hurt, std::int32_t shooter, const Body& own, float now);
    // A player who died for good: it lies down no longer.
    void Gone(std::int32_t id, float now);
    bool Down(std::int32_t id) const;
    // A rescue of this player is under way.
    bool BeingSaved(std::int32_t id) const;

    // The own player's client: 97, 110, 122 and 129; false for any other id. A rescue or an
    // execution shows in the next step's outcome.
    bool OnClient(int msgType, std::span<const std::uint8_t> body, float now, std::span<const Body> bodies,
                  RoomPacketSink& out);
    // The own player's kill: its score items (23).
    void OwnKill(std::int32_t kills, RoomPacketSink& out);
    // The clock: frame records, protection ends, the robot's turn; rescues done, the downed
    // whose time ran out. The outcome is valid until the next step.
    const Outcome& Step(float now, std::span<const Body> bodies, RoomPacketSink& out);

    int rescues() const;
    int executions() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kestrow::testing
