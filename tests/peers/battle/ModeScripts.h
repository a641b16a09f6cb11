#pragma once
// The loopback battle server's game modes (`--mode NAME`, `BattleTestServer::SetMode`): one row a
// mode, naming its game mode and the map of its room rule, and the run that plays it. The room
// snapshot (80) carries the run's first mode state; from the load end on, the server sends a room
// status (81) with the run's next state each second, beside whatever further packets the run
// adds, and hands the run the client's packets the server scripts no answer for. The runs of the
// time, kill, conflict and conquer modes are in ModeScripts.cpp; attack-defence and resource in
// their own file, AttackDefenceResourceModes.cpp; the pick-weapon mode in PickWeaponMode.cpp.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "BattleServerMessageInfos.pb.h"
#include "SCP_PlayerWeaponInfo.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/peers/battle/RoomChecks.h"

namespace kestrow::testing {

using ModeAnswers = std::vector<LoopbackPeer::Answer>;
using ModeGuns = google::protobuf::RepeatedPtrField<message::SCP_PlayerWeaponInfo>;

// Where a mode run stands: the battle clock as the client last reported it (seconds; its move
// frames carry it, so a slow frame holds the mode's seconds back with the client's bars), the
// clock at the load end, and the whole seconds since then (0 for the snapshot, 1 for the first
// room status). The own player is of camp 1, the remote players of camp 2.
struct ModeClock {
    float now = 0;
    float loadEnd = 0;
    int second = 0;
    // Where the own player stands, as the fighting room last had it; none outside it.
    std::optional<RoomPoint> own;
};

// A client packet as a run sees it.
struct ModePacketIn {
    int msgType = 0;
    const std::vector<std::uint8_t>& body;
};

// One battle of a mode, made at the first load end and kept for the room's life. Called on the
// server's thread, under its lock.
class ModeRun {
public:
    virtual ~ModeRun() = default;
    // The mode state of the room snapshot (80) and of a reconnect's (43).
    virtual message::BattleModeInfo Snapshot(const ModeClock& clock) = 0;
    // Each second after the load end: the state the room status carries, and further packets.
    virtual void Second(const ModeClock& clock, message::BattleModeInfo& state, ModeAnswers& out) = 0;
    // A client packet the server has no answer of its own for; false leaves it unanswered.
    virtual bool Answer(const ModeClock& /*clock*/, const ModePacketIn& /*in*/, ModeAnswers& /*out*/) {
        return false;
    }
    // The destructible objects the room snapshot (80) lists.
    virtual std::vector<message::DestructibleItemInfo> Destructibles() const { return {}; }
    // A gun the run put in the own player's hand since the last call, which the fighting room
    // then takes as the gun its shots name.
    virtual std::optional<std::int32_t> TakeHandedGun() { return std::nullopt; }
    // The own player came back as another hero, with that hero's guns alone.
    virtual void OwnGunsReset() {}
};

// Under the battle script (`--script battle --mode NAME`) the room is fought on the yard: the
// mode's rule on the map the room fights on, and whether the camps' scores are their kills.
struct ModeFight {
    std::int32_t ruleId = 0;
    std::int32_t mapId = 3;
    // Kills, and mode scores, that end the room; 0: not those.
    std::int32_t killsToWin = 0;
    std::int32_t scoreToWin = 0;
    float seconds = 60.0f;
    bool scoresAreKills = false;
};

struct ModeScript {
    // The `--mode` value, also the hall server's.
    std::string_view name;
    // The game mode (the room rule's modeID and the battle start's room type) and the map.
    std::int32_t gameMode = 0;
    std::int32_t mapId = 1;
    std::unique_ptr<ModeRun> (*start)() = nullptr;
    ModeFight fight;
    // Fits a player's guns to the mode (the own player's loadout), as a snapshot or a hero change
    // lists them; none: as they are.
    void (*seat)(std::int32_t playerId, ModeGuns& guns) = nullptr;
};

// Every mode the servers play, in the order of the run command's help.
std::span<const ModeScript> ModeScripts();
// The row of a mode name; null for an unknown one.
const ModeScript* FindModeScript(std::string_view name);

// The winning camp (1 the own, 2 the other, 0 a draw) of a fought room whose last mode state was
// `last`: the attackers when every site has fallen, else the higher score, else the more kills.
std::int32_t ModeWinTeam(const message::BattleModeInfo& last, std::int32_t killsA, std::int32_t killsB);

// The runs of the attack-defence and resource modes (their own file).
std::unique_ptr<ModeRun> StartAttackDefenceMode();
std::unique_ptr<ModeRun> StartResourceMode();

// The pick-weapon mode (its own file): weapon drops near the own camp's spawns, each pick request
// (126) answered (127) and, when granted, the gun put in hand (7) and the drop taken (22).
std::unique_ptr<ModeRun> StartPickWeaponMode();
// The own player's loadout in it: the rifle its first gun, the pistol its second (which the pick
// button asks for).
void PickWeaponSeat(std::int32_t playerId, ModeGuns& guns);

}  // namespace kestrow::testing
