#pragma once
// The loopback room that fights back (`--script battle`): the own player and the room's other
// players, two teams of the room rule's size, on the fight map. The others walk the map's
// navigation toward the nearest enemy they know of, turn toward it, and fire with their gun's rate,
// range and damage while it stands in reach and no cover is between; the room plays each shot
// back (8), lowers the life of the hit (108), and on a death sends the death (71), the score panel
// (510), the added score (36), the multi-kill of the own player (705) and the kill notice (54);
// the dead come back at a spawn of their team after the revive time (15). Each death leaves a
// supply box (21) that the first player within reach takes (22, back to a full life, 108). The own player's
// reports pass RoomChecks first: refused ones are counted and never applied. The room ends (128, then the
// battle result 28) when a team reaches the rule's score or the rule's time has run, never when
// endless, and names its end (RoomEnd) for the hall.
//
// No threads, no clock of its own: the owner hands in the battle clock's seconds with each call
// and takes the packets through a sink, so a benchmark drives it in-process, frame by frame. The
// others' packets go out of messages the script keeps and rewrites in place, so once each kind has
// gone out once a step allocates nothing (a room's end does; reading the client's packets does).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tests/peers/SamplePlayers.h"
#include "tests/peers/battle/RoomChecks.h"
#include "tests/peers/battle/RoomLink.h"

namespace google::protobuf {
class Message;
}

namespace com::vantrell::kestrow::protocol::battle {
class ChangeProfessionInfo;
class SCP_PlayerJoinLoadEnd;
}  // namespace com::vantrell::kestrow::protocol::battle
namespace message {
using com::vantrell::kestrow::protocol::battle::ChangeProfessionInfo;
using com::vantrell::kestrow::protocol::battle::SCP_PlayerJoinLoadEnd;
}  // namespace message

namespace kestrow::engine::navigation {
class NavMesh;
}

namespace kestrow::testing {

class RoomHunt;

// The fight map as the room knows it: its walkable surface (the one the client builds at loading),
// the boxes that give cover and each team's spawn points.
struct RoomMap {
    std::int32_t mapId = 0;
    std::shared_ptr<engine::navigation::NavMesh> navigation;
    std::vector<RoomBox> cover;
    std::vector<RoomPoint> spawnsA;  // team 1, the own player's
    std::vector<RoomPoint> spawnsB;  // team 2
};

// The fight map of the sample content: "Scenes/Map_Yard" read from `content` (the build's content
// folder) in an engine of its own made and gone inside the call; none when it cannot be read.
std::optional<RoomMap> LoadRoomMap(const std::filesystem::path& content);

// The quick battle's room rule (the sample content's TableRoomRule row on the fight map).
struct BattleRoomRule {
    std::int32_t ruleId = 0;
    std::int32_t mapId = 0;
    std::int32_t roomType = 0;
    std::int32_t teamSize = 0;
    std::int32_t scoreToWin = 0;  // kills of one team; 0: only the time ends the room
    float seconds = 0;
    float reviveSeconds = 3;
};
const BattleRoomRule& QuickBattleRule();

// Where the packets go: one call per packet, the body valid for the call only.
class RoomPacketSink {
public:
    virtual ~RoomPacketSink() = default;
    virtual void Send(int msgType, const google::protobuf::Message& body) = 0;
};

class BattleScript {
public:
    static constexpr std::int32_t kOwnPlayerId = kSampleOwnPlayerId;
    static constexpr std::int32_t kLife = 100000;
    // How often the others' move frames go out, and how far they see.
    static constexpr float kMoveInterval = 0.1f;
    static constexpr float kSightMetres = 40.0f;

    struct Options {
        BattleRoomRule rule = QuickBattleRule();
        bool endless = false;
        std::uint32_t seed = 1;
        // Everybody in the room, the own player included; 0: the rule's two teams.
        int players = 0;
        // A blow that would kill a player near the own one takes it down instead, for a rescue or
        // an execution (RoomLife); off: every such blow kills.
        bool downs = false;
        // Told each kill as "kill KILLER -> VICTIM, score A:B" (names, team kills) and each refused
        // report as "refused <what>: <verdict>"; none: nothing is told.
        std::function<void(const std::string&)> notice;
        // A game mode's room: its own statuses carry the scores (the room sends none on a kill),
        // and it names the winning team at the end.
        std::function<std::int32_t()> modeWinTeam;
        // Whether the mode's own end has come (a camp reached the mode's score).
        std::function<bool()> modeOver;
    };

    // A player of the room: its id, team (1 the own, 2 the other), name, gun and where it spawns.
    struct Seat {
        std::int32_t playerId = 0;
        std::int32_t team = 0;
        std::string name;
        std::int32_t gun = 0;
        RoomPoint spawn;
        float yaw = 0;  // degrees about Y, 0 facing +Z
    };

    BattleScript(const RoomMap& map, Options options);
    ~BattleScript();
    BattleScript(const BattleScript&) = delete;
    BattleScript& operator=(const BattleScript&) = delete;

    // The own player first, then the others.
    std::span<const Seat> Seats() const;
    // The life of a player now (thousandths), 0 while dead.
    std::int32_t LifeOf(std::int32_t player) const;
    std::optional<RoomPoint> PositionOf(std::int32_t player) const;

    // The load end: the fight starts on the battle clock's `now`.
    void Start(float now);
    bool started() const;
    // A packet of the own player's client: move frames (5), shot reports (3) and weapon switches;
    // false when the script takes no part in it.
    bool OnClient(int msgType, std::span<const std::uint8_t> body, float now, RoomPacketSink& out);
    // An immediate revive the room granted: a dead own player comes back now (15); false when it
    // lives.
    bool ReviveOwn(float now, RoomPacketSink& out);
    // The same as the hero the hero-change screen confirmed (15 with the hero's record).
    bool ReviveOwnAs(const message::ChangeProfessionInfo& hero, float now, RoomPacketSink& out);
    // The clock's step: the others' moves, aims and shots, the revivals due and the room's end.
    void Step(float now, RoomPacketSink& out);
    // The server put `gun` in the own player's hand (a game mode's pick): its shots name it now.
    void HandOwnGun(std::int32_t gun);

    // What a reconnect's room snapshot lists of the room beside its players: the summoned objects
    // and the drops lying now.
    void ListObjects(message::SCP_PlayerJoinLoadEnd& info) const;
    // A reconnect's snapshot placed the own player where the room holds it: the moves its client
    // sent before it took the snapshot come from its own course while the link was down.
    void Rejoined(float now);
    // The own player's riot shield held up now: its uid, and whether the others' shots have met
    // it; none without one.
    struct HeldShield {
        std::int32_t uid = 0;
        bool hit = false;
    };
    std::optional<HeldShield> OwnShieldUp(float now) const;

    bool over() const;
    // The room's end as the hall is told it; none before.
    const std::optional<RoomEnd>& end() const;
    // Kills of team 1 and team 2.
    std::int32_t Score(std::int32_t team) const;

    // The client's shot reports, and its hits accepted and refused (a refused shot's hits are
    // refused with it); the checks' own counts.
    // Supply boxes taken.
    int pickups() const;
    // Downed mates the own player rescued, downed enemies it executed.
    int rescues() const;
    int executions() const;
    int shots() const;
    int hitsAccepted() const;
    int hitsRefused() const;
    // The own player's move frames that came after the room's end (its last one of the battle).
    int movesAfterEnd() const;
    const RoomChecks& checks() const;
    // The own player's knife, cut and back strike as the room served them.
    const RoomHunt& hunt() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kestrow::testing
