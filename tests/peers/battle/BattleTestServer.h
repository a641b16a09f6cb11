#pragma once
// A battle server on the loopback interface, for the battle entry tests and the run command. It
// serves one room on three ports of 127.0.0.1 at once: KCP, reliable UDP (ENet) and TCP, each on
// the landed loopback peers, with one script for all three: a room join (77) is answered by the
// join reply (78) listing the own player and the scripted remote players, followed by one player
// snapshot (12) per remote player; time synchronisations (6003 → 6004), pings (39 → 40) and
// heartbeats (18 → 502) are answered; the load end (79) gets the room snapshot (80) and the
// readiness push (94); move frames (5) are counted and each answered by a move packet (10) of
// every scripted remote player; an exit request (41) by the exit reply (46); a reconnect request
// (42) by its scripted answer (43). Refused joins get the join failure (19) and a refusing 78.
// The own player carries the fight's rifle under every script. Under every script an immediate
// revive (55) is answered (56) with result 1 and the diamonds left,
// and a dead own player revives (15); with revives refused the result is 0. A hero change (96) is
// answered by the own player's revival (15) as the profession it names; revive stops (97) are
// recorded. The farthest the own player's move frames have gone from the first is kept. Every
// packet in and out goes into a transcript line.
//
// The fight script (`SetScript(Script::Fight)`) arms both players with the rifle and stands the
// remote player 10 m before the own spawn, facing it: each shot report (3) is played back (8),
// each hit on a living player lowers its life (108), and a living remote player fires back at once;
// a player at 0 dies (71, with 705, 510, 36 for the own kills and 54) and revives 6 s later (15).
// Once each has died and come back the room ends (128) and the result follows (28, type 2, the
// own camp winning).
//
// The skills script (`SetScript(Script::Skills)`) arms both players with the rifle and the pistol
// and gives the own player three slots: a battle cry (an attack buff), a riot shield and an energy
// shield whose uses the server refuses. Each slot use (123) is answered by its result (124) and
// the slot's new state (125); the battle cry's buff lands on the own player (53) in a continuous
// stage that ends (100) before the buff is taken off (64); the riot shield's use puts the pistol
// in hand behind the shield (7, type 5), and its cancel (85) is answered (86) with the rifle back
// (7, type 6). A second after the load end the remote player gets an attack buff, taken off (64)
// a while later, and the own player a tactical visor and a precise strike (53). Sniper lock
// reports (101, 102) and skill locks (111) are counted. The own second skill button holds the
// flying knife, played by RoomHunt on the two players as they stand: a knife that strikes the remote
// player marks it and brings the cut, whose use finishes it; every other use brings the knife back.
// Once the own player has used the battle cry, put the riot shield down and cut a marked player, and
// a few seconds have run, the room ends (128, 28) as in the fight; 150 s after the load end it ends
// all the same.
//
// The summoned script (`SetScript(Script::Summoned)`) lists a standing mine of the remote player
// in the room snapshot (80) and plays the remote player's objects from a second after the client's
// first move frame after the load end: a grenade (48, then 74 hurting the own player), a turret robot
// (48, 82 working, 84 every 0.1 s and shots at the own player (8), then 83 `dead_time`), a seeker mine (48,
// 82, 84 of type 7, then 74) and a mine (48, 82 trigger, then 74); the standing mine ends (83) at the last. A
// slot use with a motion record (123) is answered by its result (124), the object's status (82) and its end
// (83) a second and a half later. A reconnect's snapshot (43) lists the objects then live. The room stays
// open; the client leaves it.
//
// The battle script (`SetScript(Script::Battle)`, BattleScript.h) plays the quick battle on the
// fight map: the room's players of both teams walk, aim and fire; the client's move frames, shots
// and hits pass the room's checks (RoomChecks.h) or are refused and counted; the room ends at the
// rule's score or time (128, 28) and tells its end to the room-end sink (the hall's link); with
// `SetEndless(true)` it never ends. It steps thirty whole steps a second on the battle clock the
// client's reports carry while they flow, so a slow client finds the room where its own frames
// are; while they pause (a dead own player sends none) the room runs on the fight's clock, which
// is where two runs of one seed part. A join after the room's end starts a new room; a join of the
// teaching room (kTeachRoomId) plays the teach script. The own player carries the rifle and the
// pistol (a switch is answered, 7) and, on its first skill button, the battle cry, whose use is
// answered as in the skills script and brings the riot shield to the button; the shield's putting
// down (85, answered by 86) brings the cry back and the room takes the shield away; its second
// skill button holds the hook, the tactical visor, the flying knife, the cut, the back strike and the
// energy shield in turn (RoomHunt.h, RoomVisor.h), a mode's turn starting at the back strike; a
// reconnect's snapshot lists the button as the room last served it.
// While the own riot shield is up in the quick battle (not a mode's, an endless or the least
// room), or thirty seconds into it when no shield was up before, the server drops the client's
// link once, and once more under a shield raised after that first reconnect; it is silent until
// the reconnect (42), which is answered with the room's players, objects (the held shield among
// them, the first skill button holding it), drops and scores.
//
// The teach script (`SetScript(Script::Teach)`, TeachScript.h) serves the teaching room: the room
// snapshot says `isModeTeach`, teaching requests (103) are carried out and confirmed (104), the
// steps reached (105) are taken, each told to the notice sink as it happens.
//
// The shared room (`ShareRoom(seats)`, under the plain script, over TCP) seats each client that
// joins: player ids `SharedSeatId(0)`, `SharedSeatId(1)`, ... in join order, ten thousand apart so
// that no client's own summoned objects (its id + 1 to + 9999) take another's id, the first seat
// and every other one after it on team 1, the rest on team 2, standing where the fight stands its
// two players. It starts once its seats are taken: every join is then
// answered by the join reply (78) listing all the seats and one player snapshot (12) per seat, and
// a load end by the room snapshot (80) listing the other seats. Once a member has loaded, the
// others' move frames reach it as move packets (10) and everyone's shot reports as shots (8); a
// ping (39) is answered for the member that sent it.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "GameServerInfos.pb.h"
#include "engine/Clock.h"
#include "protocol/MessageNamespace.h"
#include "tests/net/support/EnetEchoPeer.h"
#include "tests/net/support/KcpEchoPeer.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/peers/SamplePlayers.h"
#include "tests/peers/battle/RoomLink.h"

namespace kestrow::testing {

class BattleTestServer {
public:
    enum class Transport { Kcp, ReliableUdp, Tcp };

    struct RemotePlayer {
        std::int32_t playerId = 0;
        std::string name;
        std::int32_t teamSide = 2;
    };

    // How a reconnect request (42) is answered.
    struct ReconnectAnswer {
        std::int32_t responseCode = 1;
        bool withSnapshot = true;
        bool silent = false;  // no answer at all
    };

    enum class Script { Plain, Fight, Skills, Summoned, Teach, Battle };

    static constexpr std::int64_t kRoomId = 7001;
    // The teaching room's id as the hall's battle starts name it.
    static constexpr std::int64_t kTeachRoomId = 7002;
    static constexpr std::int32_t kRemotePlayerId = 2;
    // The fight: the rifle both carry, how far the remote player stands, what a hit takes of a
    // life of 100 (thousandths), and how long the dead wait.
    static constexpr std::int32_t kFightGun = 101;
    static constexpr float kFightDistance = 10.0f;
    static constexpr std::int32_t kFightLife = 100000;
    static constexpr std::int32_t kOwnHitDamage = 34000;
    static constexpr std::int32_t kRemoteHitDamage = 25000;
    // Longer than the client's three-second look at its own death, so its death replay shows.
    static constexpr float kReviveSeconds = 6.0f;
    // The skills: the own player's slots, the refused one, the buffs the server hands out, and how
    // long the room runs at least once the skills were used.
    static constexpr std::int32_t kSkillsSidearm = 201;
    static constexpr std::int32_t kBattleCrySlot = 1;
    static constexpr std::int32_t kBattleCrySkill = 7301;
    static constexpr std::int32_t kBattleCryBuff = 73011;
    // The cry's short charge of the battle script: the own player runs on until it meets something.
    static constexpr std::int32_t kBattleCryChargeBuff = 73012;
    static constexpr std::int32_t kRiotShieldSlot = 2;
    static constexpr std::int32_t kRiotShieldSkill = 7302;
    static constexpr std::int32_t kRiotShieldCoolDown = 10000;
    static constexpr std::int32_t kRefusedSlot = 3;
    static constexpr std::int32_t kRefusedSkill = 7303;
    static constexpr std::int32_t kVisorSkill = 7201;
    static constexpr std::int32_t kVisorBuff = 72011;
    static constexpr std::int32_t kPreciseStrikeSkill = 7305;
    static constexpr std::int32_t kPreciseStrikeBuff = 73051;
    static constexpr float kSkillsMinSeconds = 6.0f;
    static constexpr float kSkillsMaxSeconds = 150.0f;
    // The summoned script's rows (the sample content's) and the uid of its first object.
    static constexpr std::int32_t kGrenadeRow = 101;
    static constexpr std::int32_t kMineRow = 201;
    static constexpr std::int32_t kTurretRow = 601;
    static constexpr std::int32_t kSeekerMineRow = 701;
    static constexpr std::int32_t kFirstSummonedUid = 9000;
    static constexpr std::int32_t kSummonedDamage = 5000;
    static constexpr const char* kSessionId = "loopback-room";
    static constexpr std::int32_t kOwnPlayerId = kSampleOwnPlayerId;
    static constexpr std::int32_t SharedSeatId(int seat) { return kOwnPlayerId + seat * 10000; }
    // The diamonds the own player may pay immediate revives with.
    static constexpr std::int64_t kReviveDiamonds = 10;

    // Who steps the room: its own thread every millisecond on the room's clock (the room's program,
    // and tests that only wait for it), or the caller (Step), once per client frame, so that a
    // client on a clock of frames meets one fight per seed however busy the machine is.
    enum class Stepping { OwnThread, ByCaller };

    explicit BattleTestServer(Stepping stepping = Stepping::OwnThread);
    ~BattleTestServer();
    BattleTestServer(const BattleTestServer&) = delete;
    BattleTestServer& operator=(const BattleTestServer&) = delete;

    // The room as the hall names it: the TCP endpoint always, and the KCP or reliable-UDP one
    // when that is the transport offered first.
    message::BattleServerInfo RoomInfo(Transport offered, std::int32_t mapId = 0) const;
    int Port(Transport transport) const;

    // --- script (any thread) ---
    // The room's seconds are this clock's from now on (the client's, in a test that steps its
    // clock), so the room and the client keep one time however slowly the client's frames run.
    void UseClock(std::shared_ptr<const engine::IClock> clock);
    // False when the battle script's map cannot be read from the content (the script is kept).
    bool SetScript(Script script);
    // The battle script's room never ends while on.
    void SetEndless(bool endless);
    // The room's real end (the battle script's, or the room's length run out) is told here, on the
    // server's thread: the link to the hall server, or a test's hall server in-process.
    void SetRoomEndSink(std::function<void(const RoomEnd&)> sink);
    // The room the battle script plays, as the hall's battle start names it; none under the others.
    std::optional<RoomAnnounce> Room() const;
    // Plays a game mode (ModeScripts.h) beside the script: the room snapshot carries its state and
    // a room status (81) follows each second; false for a name no mode has.
    bool SetMode(std::string_view name);
    // Lines the script tells at once (the teaching room's confirmations and steps), on the server's
    // threads; none without a sink.
    void SetNoticeSink(std::function<void(const std::string&)> sink);
    void SetRemotePlayers(std::vector<RemotePlayer> players);
    // Joins are refused: the join failure (19) with `reason`, then a join reply with result false.
    void RefuseJoins(std::int32_t reason);
    // The battle script's room sends the least a client must cope with: the join reply (78) lists
    // every player with its weapons and slots, no player snapshot (12) follows it, and the load
    // end's snapshot (80), which lists every player, is the first to give the joining player its
    // life and place.
    void SetMinimalRoom(bool minimal);
    // The join reply leaves the own player out of the room's list.
    void OmitOwnPlayer(bool omit);
    void AnswerReconnects(ReconnectAnswer answer);
    // Immediate revives (55) are answered with result 0 while on.
    void RefuseRevives(bool refuse);
    // The load end is answered with a snapshot whose `isBegin` is this (true by default).
    void SetBattleBegun(bool begun);
    // Load ends are taken without an answer while on.
    void HoldLoadEnds(bool hold);
    // The link of the client is dropped right after the next packet of `msgType` was answered.
    void DropAfter(int msgType);
    // The link is dropped now.
    void Drop();
    // Closes the TCP port for good: every later connection attempt there is refused.
    void CloseTcpPort();
    // One room of `seats` clients (see above). Set before the clients connect.
    void ShareRoom(int seats = 2);
    // The shared room's seats taken, and the move frames and shots it passed on.
    int Seats() const;
    int RelayedMoves() const;
    int RelayedShots() const;
    // The room ends that many seconds after its first load end (the room's end, 128, then the
    // battle's result, 28, with the winner below); none (the default): it ends only by its script.
    void SetRoomSeconds(std::optional<float> seconds);
    // The camp that room's end names the winner (1, the own, by default): 2 loses the battle.
    void SetRoomWinner(std::int32_t team);
    // Sends a push to the client on the transport it last spoke on (shortly, from the server's
    // own thread).
    void Push(int msgType, const google::protobuf::Message& body);
    // Several pushes back to back in one go, as the packets of one server frame leave together.
    void Push(const std::vector<std::pair<int, const google::protobuf::Message*>>& bodies);

    // --- stepped by the caller (Stepping::ByCaller, on the client's clock: UseClock) ---
    // One step of the room: a drop asked for before, the messages the datagram ports brought
    // answered in arrival order, then what the room's clock brings. A KCP link it drops is a dead
    // session: the port takes its messages but the room answers none and sends nothing there until
    // a client joins or reconnects. The TCP port still answers on its own thread.
    void Step();
    // Takes in what the KCP port brings until the client's message of that request id is in (true),
    // or the guard runs out (false); the next step answers it. Before a step, with the id of the
    // last message a client frame sent, so that the step finds everything that frame sent; the
    // client's KCP is woken to send it (KcpEchoPeer::Nudge).
    bool AwaitKcpRequest(int requestId, std::chrono::milliseconds guard = kWaitGuard);
    // Messages sent on the KCP port so far.
    int KcpSent() const;
    // Room ends told to the room-end sink so far (counted once the sink has returned).
    int RoomEndsTold() const;

    // --- what came in ---
    int PacketsIn() const;
    int MoveFrames() const;
    // Shot reports in, the hits on a player they named, and exit requests.
    int Shots() const;
    int Hits() const;
    // The battle script's checks: hits accepted and refused, and move frames refused.
    int HitsAccepted() const;
    int HitsRefused() const;
    int MovesRefused() const;
    // The battle script's team kills (team 1 the own) and whether its room has ended.
    int TeamScore(int team) const;
    bool RoomEnded() const;
    int ExitRequests() const;
    // Slot uses (123), lock reports (101, 102, 111) and skill cancels (85).
    int SlotUses() const;
    int LockReports() const;
    int SkillCancels() const;
    // Summoned objects the room made (created or listed first) and ended, the ones live now, and
    // the client's sightings of hidden objects (99).
    int SummonedCreated() const;
    int SummonedEnded() const;
    int SummonedSightings() const;
    std::vector<std::int32_t> LiveSummoned() const;
    // The farthest the own player's move frames have gone from its first, metres.
    float MovedMetres() const;
    // Every counter, under every script: "<n> packets in, <m> move frames, <f> shots, <h> hits, <x>
    // exit requests, <u> slot uses, <l> lock reports, <c> skill cancels, <s> summoned created, <e>
    // ended, <v> summoned sightings, <d> deaths, <r> revive requests, <p> hero changes, <s> revive
    // stops, moved <d> m, <k> mode states, <f> shots, <a> hits accepted, <r> hits refused, <m> moves
    // refused", and under the battle script ", <s> shots refused, <n> not from the head, <e> moves after
    // the end" with, once a
    // shot came, ", fired <low>-<high> m over the feet and up to <a> m aside".
    std::string Tally() const;
    // Every packet in and out by message id (IdTally::Format).
    std::string IdCounts() const;
    int Count(int msgType) const;
    // Room statuses (81) sent with a mode state.
    int ModeStates() const;
    // The teaching requests confirmed and the teaching steps taken, in order.
    std::vector<std::int32_t> TeachRequests() const;
    std::vector<std::int32_t> TeachSteps() const;
    // The messages of one kind in arrival order, as their bodies.
    std::vector<std::vector<std::uint8_t>> Bodies(int msgType) const;
    // The transport of the last packet in, none before the first.
    std::optional<Transport> LastTransport() const;
    // Tab-separated lines: seconds since start, "in" or "out", transport, message id.
    std::vector<std::string> Transcript() const;
    // Every later transcript line is also written to this file; false when it cannot be opened.
    bool WriteTranscript(const std::string& path);
    // Bounded wait on the calling thread (kWaitGuard: a guard only).
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = kWaitGuard) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace kestrow::testing
