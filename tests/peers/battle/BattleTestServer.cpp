#include "tests/peers/battle/BattleTestServer.h"
#include "tests/peers/battle/RoomSummons.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <map>
#include <span>
#include <utility>

#include <fmt/format.h>

#include "CSP_CancelSkill.pb.h"
#include "CSP_ChangeProfession.pb.h"
#include "CSP_ChangeWeapon.pb.h"
#include "CSP_FireSync.pb.h"
#include "CSP_MoveSync.pb.h"
#include "CSP_Ping.pb.h"
#include "CSP_PlayerJoinRoom.pb.h"
#include "CSP_SyncTime.pb.h"
#include "CSP_UseSlot.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_BatteryRobotMoveSync.pb.h"
#include "SCP_BattleHeartbeat.pb.h"
#include "SCP_BattleReadyBegin.pb.h"
#include "SCP_BattleResult.pb.h"
#include "SCP_BattleScorePanel.pb.h"
#include "SCP_BuffRemove.pb.h"
#include "SCP_CancelSkill.pb.h"
#include "SCP_ChangeWeapon.pb.h"
#include "SCP_FireSync.pb.h"
#include "SCP_MotionStatusUpdate.pb.h"
#include "SCP_MoveSync.pb.h"
#include "SCP_MultiKill.pb.h"
#include "SCP_Ping.pb.h"
#include "SCP_PlayerAddScore.pb.h"
#include "SCP_PlayerDead.pb.h"
#include "SCP_PlayerExitReply.pb.h"
#include "SCP_PlayerJoinFailed.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_PlayerJoinOther.pb.h"
#include "SCP_PlayerJoinRoom.pb.h"
#include "SCP_PlayerKillInfo.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "SCP_ReconnectBattle.pb.h"
#include "SCP_ReviveNow.pb.h"
#include "SCP_RoomOver.pb.h"
#include "SCP_RoomStatusUpdate.pb.h"
#include "SCP_SendRobotDebugInfo.pb.h"
#include "SCP_SkillContinuousEnd.pb.h"
#include "SCP_SkillSynchronization.pb.h"
#include "SCP_SummonedCreate.pb.h"
#include "SCP_SummonedDead.pb.h"
#include "SCP_SummonedExplode.pb.h"
#include "SCP_SyncTime.pb.h"
#include "SCP_UpdateSlotInfo.pb.h"
#include "SCP_UseSlot.pb.h"
#include "net/codec/Config.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/connection/KCPConnection.h"
#include "net/connection/ReliableUdpConnection.h"
#include "net/stream/NetStream.h"
#include "tests/peers/IdTally.h"
#include "tests/peers/SamplePlayers.h"
#include "tests/peers/battle/BattleScript.h"
#include "tests/peers/battle/ModeScripts.h"
#include "tests/peers/battle/RoomHunt.h"
#include "tests/peers/battle/RoomRoster.h"
#include "tests/peers/battle/RoomVisor.h"
#include "tests/peers/battle/TeachScript.h"

namespace kestrow::testing {

namespace ids = ::kestrow::protocol::ids;
using Answer = LoopbackPeer::Answer;

namespace {

// Two linked waypoints and one robot walking from the first to the second; an entry with id -1
// that the client leaves out.
message::SCP_SendRobotDebugInfo RobotDebugView() {
    message::SCP_SendRobotDebugInfo view;
    for (int id : {1, 2, -1}) {
        auto* point = view.add_waypointinfos();
        point->set_id(id);
        point->mutable_position()->set_x(static_cast<float>(id) * 4.0f);
        point->set_arriveradius(0.5f);
        (*point->mutable_values())["weight"] = 1.0f;
        point->add_connectedid(id == 1 ? 2 : 1);
    }
    auto* robot = view.add_robotinfos();
    robot->set_id(7);
    robot->set_stateid("Patrol");
    robot->set_targetid(2);
    robot->set_currentid(1);
    robot->mutable_targetposition()->set_x(8.0f);
    return view;
}

const char* BattleTransportName(BattleTestServer::Transport transport) {
    switch (transport) {
        case BattleTestServer::Transport::Kcp:
            return "kcp";
        case BattleTestServer::Transport::ReliableUdp:
            return "udp";
        case BattleTestServer::Transport::Tcp:
            return "tcp";
    }
    return "?";
}

std::vector<std::uint8_t> BattleBodyBytes(const google::protobuf::Message& body) {
    const std::string bytes = body.SerializeAsString();
    return {bytes.begin(), bytes.end()};
}

// The rifle of the fight, as the server lists a weapon.
void FightWeapon(message::SCP_PlayerWeaponInfo& gun) {
    RoomRoster::RifleRecord(gun);
}

// The sidearm the skills script adds beside the rifle.
void SkillsSidearm(message::SCP_PlayerWeaponInfo& gun) {
    FightWeapon(gun);
    gun.set_weaponid(BattleTestServer::kSkillsSidearm);
    gun.set_weaponbulletnum(12);
    gun.set_magazinecapacity(12);
    gun.set_firerate(4);
}

// One slot of the own player in the skills script, ready to use.
void SkillsSlot(message::SlotInfo& slot, std::int32_t slotId, std::int32_t skillId) {
    slot.set_slotid(slotId);
    slot.set_skillid(skillId);
    slot.set_type(message::CustomEnum::slot_type_skill);
    slot.set_state(message::CustomEnum::slot_state_normal);
}

// A buff of the skills script: `lastTime` milliseconds from `now` on `target`, cast by `caster`.
message::SCP_SkillSynchronization SkillsBuff(float now, std::int32_t skill, std::int32_t buff,
                                             std::int32_t target, std::int32_t caster,
                                             std::int32_t lastTime) {
    message::SCP_SkillSynchronization sync;
    sync.set_skillid(skill);
    sync.set_buffid(buff);
    sync.set_servertime(now);
    sync.set_targetplayerid(target);
    sync.set_castplayerid(caster);
    sync.set_effectscale(1);
    sync.set_lasttime(lastTime);
    sync.set_buffcreatetime(now);
    return sync;
}

message::SCP_BuffRemove SkillsBuffRemoval(float now, std::int32_t skill, std::int32_t buff,
                                          std::int32_t player, std::int32_t caster) {
    message::SCP_BuffRemove removal;
    removal.set_skillid(skill);
    removal.set_buffid(buff);
    removal.set_playeruid(player);
    removal.set_servertime(now);
    removal.set_castplayeruid(caster);
    return removal;
}

message::SCP_ChangeWeapon SkillsWeaponChange(message::CustomEnum::ChangeWeaponType type, std::int32_t use,
                                             std::int32_t other) {
    message::SCP_ChangeWeapon change;
    change.set_playerid(BattleTestServer::kOwnPlayerId);
    change.set_changetype(type);
    change.set_useweaponkey(use);
    change.set_otherweaponkey(other);
    return change;
}

struct FightPoint {
    float x = 0;
    float y = 0;
    float z = 0;
};

void FightVector(message::Vector3Msg& v, float x, float y, float z) {
    v.set_x(x);
    v.set_y(y);
    v.set_z(z);
}

struct BattleInPacket {
    int msgType = 0;
    int requestId = 0;
    std::vector<std::uint8_t> body;
    std::uint64_t client = 0;  // the TCP client it came from; 0 on the datagram transports
};

// One client frame of a datagram transport, decoded with the project's codec.
std::optional<BattleInPacket> DecodeBattleFrame(const std::vector<std::uint8_t>& frame) {
    net::NetStream stream(false);
    stream.Add(frame.data(), frame.size());
    stream.ReadSeek(0);
    net::ProtobufMsgSerializer codec;
    net::NetInMessage in;
    try {
        if (!codec.Decode(stream, net::Config::HAS_HEAD, in) || !in.message) {
            return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    BattleInPacket packet{in.message->msgType, in.message->requestId, {}};
    if (const auto* body = in.message->Body(); body != nullptr && *body) {
        packet.body = BattleBodyBytes(**body);
    } else if (const auto* raw = in.message->RawBody()) {
        packet.body = *raw;
    }
    return packet;
}

// The battle script's packets as the server's answers.
class BattleAnswerSink final : public RoomPacketSink {
public:
    explicit BattleAnswerSink(std::vector<Answer>& out) : m_out(out) {}
    void Send(int msgType, const google::protobuf::Message& body) override {
        m_out.push_back(Answer::Of(msgType, body));
    }

private:
    std::vector<Answer>& m_out;
};

// A player of the battle script as the join and the load end list it: its hero, its gun (the own
// player the pistol beside the rifle), its life and where it stands.
message::SCP_PlayerJoinOther BattleSeatSnapshot(const BattleScript& room, const BattleScript::Seat& seat) {
    message::SCP_PlayerJoinOther other;
    const std::int32_t profession = SampleTeamOf(seat.playerId);
    other.set_professionpromoteid(profession * 10 + 1);
    other.set_professionlevelid(profession * 100 + 1);
    other.set_playeruid(100000 + seat.playerId);
    other.set_playerid(seat.playerId);
    other.set_teamside(seat.team);
    other.set_playename(seat.name);
    other.set_maxhp(BattleScript::kLife);
    other.set_currenthp(room.LifeOf(seat.playerId));
    // A full sprint gauge: the rush control runs.
    other.set_currentrushpower(BattleScript::kLife);
    other.set_maxrushpower(BattleScript::kLife);
    FightWeapon(*other.add_weaponinfo());
    other.mutable_weaponinfo(0)->set_weaponid(seat.gun);
    if (seat.playerId == BattleScript::kOwnPlayerId) {
        SkillsSidearm(*other.add_weaponinfo());
        // The battle cry, used as in the skills script.
        SkillsSlot(*other.add_slotinfo(), BattleTestServer::kBattleCrySlot,
                   BattleTestServer::kBattleCrySkill);
        RoomSummons::OwnSlot(*other.add_slotinfo(), RoomSummons::kHookSlot, RoomSummons::kHookSkill);
        RoomSummons::OwnSlot(*other.add_slotinfo(), RoomSummons::kItemSlot, RoomSummons::kItemSkills[0]);
    }
    other.set_useweaponid(seat.gun);
    const RoomPoint at = room.PositionOf(seat.playerId).value_or(seat.spawn);
    FightVector(*other.mutable_position(), at.x, at.y, at.z);
    constexpr float kRadians = 0.01745329f;
    FightVector(*other.mutable_direction(), std::sin(seat.yaw * kRadians), 0, std::cos(seat.yaw * kRadians));
    return other;
}

}  // namespace

struct BattleTestServer::Impl {
    std::unique_ptr<KcpEchoPeer> kcp = std::make_unique<KcpEchoPeer>(net::KCPConnection::CONNECTION_ID);
    std::unique_ptr<EnetEchoPeer> enet =
        std::make_unique<EnetEchoPeer>(net::ReliableUdpConnection::ConnectData());
    std::unique_ptr<LoopbackPeer> tcp = std::make_unique<LoopbackPeer>();
    int tcpPort = 0;
    // The room's clock: the steady clock's seconds, or the test's clock once it hands one in.
    std::shared_ptr<const engine::IClock> clock;
    double start = ClockSeconds();
    std::thread poller;
    std::atomic<bool> stop{false};

    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::vector<RemotePlayer> remotes{{2, "Remote", 2}};
    std::optional<std::int32_t> refuseReason;
    bool omitOwn = false;
    // The battle script's room sends the least a client must cope with (SetMinimalRoom).
    bool minimalRoom = false;
    bool begun = true;
    bool holdLoadEnds = false;
    ReconnectAnswer reconnect;
    std::optional<int> dropAfter;
    std::optional<std::chrono::steady_clock::time_point> dropAt;
    // The quick battle's room drops the client's link once, this far into the room (server
    // seconds), and answers the client's reconnect with the room as it then stands.
    static constexpr float kDropLinkSeconds = 30.0f;
    bool linkDropped = false;
    // From the room's drop to the client's reconnect the room is not heard, as a lost link's.
    bool unheard = false;
    // Once more while the own riot shield is up: the reconnect's snapshot lists the shield, which
    // its holder's client takes out again.
    static constexpr float kShieldDropSeconds = 1.5f;
    // Unhit, a little later, but while a driven run still holds it: a shield put down reaches the
    // room now, and the run holds one some two and a half seconds.
    static constexpr float kUnhitShieldDropSeconds = 2.0f;
    // Not so near the room's end that the client finds it over when it is back: the lost link
    // takes it some ten seconds to notice.
    static constexpr float kShieldDropRoomLeft = 25.0f;
    std::optional<float> shieldUpSince;
    bool shieldLinkDropped = false;
    int reconnectsAnswered = 0;
    int packetsIn = 0;
    int moveFrames = 0;
    // The robot view goes out with the first move frame after a load end, once the client's
    // viewer has had a frame to start.
    bool robotDebugDue = false;
    std::int64_t lastMoveFrame = 0;  // the client's last move frame id
    BattleTestServer::Script script = BattleTestServer::Script::Plain;
    TeachScript teach;
    std::function<void(const std::string&)> noticeSink;
    int shots = 0;
    int hits = 0;
    int exitRequests = 0;
    // Immediate revives (55) are refused while set; the diamonds left to pay them with.
    bool refuseRevives = false;
    std::int64_t diamonds = BattleTestServer::kReviveDiamonds;
    // The own player's first move-frame position and the farthest it has been from it, metres.
    std::optional<FightPoint> firstOwnPosition;
    float moved = 0;
    // Where its last move frame put it.
    std::optional<RoomPoint> lastOwnPosition;
    // The fight: each player's life in thousandths and deaths, the revivals due, and whether the
    // room's end went out.
    struct Fighter {
        std::int32_t life = BattleTestServer::kFightLife;
        int deaths = 0;
        int kills = 0;
        std::optional<float> reviveAt;
    };
    std::map<std::int32_t, Fighter> fighters;
    bool fightOver = false;
    // The room's length and when its first load end came, on the server's clock.
    std::optional<float> roomSeconds;
    std::int32_t roomWinner = 1;
    std::optional<float> roomStart;
    // The skills: what is due when on the fight's clock, and what the own player has done.
    std::vector<std::pair<float, Answer>> skillsDue;
    std::optional<float> skillsStart;
    float skillsLastDue = 0;
    static constexpr float kSkillsAnswerSeconds = 2.0f;
    // The remote player's riot shield: its object and its summoned row.
    static constexpr std::int32_t kRemoteShieldUid = 50001;
    static constexpr std::int32_t kRiotShieldRow = 801;
    bool battleCryUsed = false;
    bool riotShieldDown = false;
    // The own second skill button's knife and cut, on the two players as the skills room has them.
    RoomHunt skillsHunt{[this](const std::string& line) {
        if (noticeSink) {
            noticeSink("loopback battle server: " + line);
        }
    }};
    // The summoned objects: what is due when, the objects live now, and the counts.
    struct SummonedStep {
        float at = 0;
        Answer answer;
        // The object the step makes, changes or ends, as the room then has it.
        enum class Change { none, create, update, end } change = Change::none;
        message::MotionInfo info;
    };
    std::vector<SummonedStep> summonedDue;
    std::map<std::int32_t, message::MotionInfo> liveSummoned;
    bool summonedStarted = false;
    // The load end came: the remote player's objects start with the client's first move frame,
    // whose clock is the one it plays on, so that the times of the objects do not jump from the
    // server's seconds to it, however long the loading took.
    bool summonedDueToStart = false;
    bool moveClockSeen = false;
    int summonedCreated = 0;
    int summonedEnded = 0;
    std::optional<float> clientClock;
    double clientClockAt = 0;
    // The game mode played beside the script, its run from the first load end, and the room
    // statuses it has sent.
    const ModeScript* mode = nullptr;
    std::unique_ptr<ModeRun> modeRun;
    ModeClock modeClock;
    int modeStates = 0;
    // The mode state last sent: a fought room's winner is read from it.
    message::BattleModeInfo lastModeState;
    // Pushes the test asked for, sent with the timed ones.
    std::vector<Answer> pushes;
    std::map<int, std::vector<std::vector<std::uint8_t>>> bodies;
    std::optional<Transport> last;
    std::vector<std::string> transcript;
    std::ofstream transcriptFile;
    IdTally ids;
    std::size_t kcpSeen = 0;
    std::size_t enetSeen = 0;
    // Stepped by its caller: no thread of its own, and a drop is taken at the next step rather
    // than after real time.
    bool byCaller = false;
    // What the datagram peers brought and the next step answers, in arrival order (the stepping
    // thread's alone), and the request id of the last message the KCP port brought.
    struct Arrived {
        Transport transport = Transport::Kcp;
        BattleInPacket packet;
    };
    std::vector<Arrived> inbox;
    std::atomic<int> lastKcpRequest{-1};
    // The request ids the KCP port has brought, by id; the half of the id range ahead of the last
    // is cleared as it comes, so a lap of the numbering does not find its older marks.
    std::vector<std::uint8_t> kcpRequestsSeen = std::vector<std::uint8_t>(65536, 0);
    std::atomic<int> kcpSent{0};
    // Stepped by its caller, a dropped KCP link is a dead session: its messages are taken but not
    // answered, and nothing more goes out there, until a client joins or reconnects.
    std::atomic<bool> kcpDeaf{false};
    // The battle script: the fight map (read once), the room now, whether it never ends, when it
    // steps next, and the room's end once it is due to be told.
    std::shared_ptr<const RoomMap> roomMap;
    std::unique_ptr<BattleScript> room;
    int roomsMade = 0;
    bool endless = false;
    float nextRoomStep = 0;
    bool roomEndTold = false;
    std::optional<RoomEnd> roomEndDue;
    // The skill the own second skill button holds now, as the room last served it (0: its turn's
    // start): a reconnect's snapshot hands the button over as it stands.
    std::int32_t ownSecondSkill = 0;
    std::function<void(const RoomEnd&)> roomEndSink;
    std::atomic<int> roomEndsTold{0};  // once the sink has returned
    bool teachRoom = false;
    // The shared room: its seats in join order, what they passed on, and the packets due to other
    // members (by TCP client), sent as the answer leaves.
    struct Member {
        std::uint64_t client = 0;
        std::int32_t playerId = 0;
        int seat = 0;
        std::int32_t team = 0;
        std::string name;
        std::int64_t lastMoveFrame = 0;
        bool loaded = false;  // its load end came: it plays
        // The join held until the room is full: its request id and link type.
        std::optional<std::pair<int, message::CustomEnum::ClientLinkType>> heldJoin;
    };
    struct Relay {
        std::uint64_t client = 0;
        int requestId = 0;
        Answer answer;
    };
    int sharedSeats = 0;  // none: no shared room
    std::vector<Member> members;
    int relayedMoves = 0;
    int relayedShots = 0;
    std::vector<Relay> relays;

    // The fight's clock: the battle clock as the client last reported it (its move frames and shot
    // reports carry it), so revivals come 3 s later on the clock the client plays on, however
    // fast a test steps it; between reports (a dead player sends no frames) it runs on with the
    // server's own seconds, which it is before the first report.
    float FightSeconds() const {
        if (!clientClock) {
            return ServerSeconds();
        }
        return *clientClock + static_cast<float>(ClockSeconds() - clientClockAt);
    }
    void ReportedClock(float time) {
        if (!clientClock || time > *clientClock) {
            clientClock = time;
            clientClockAt = ClockSeconds();
        }
    }

    double ClockSeconds() const {
        if (clock) {
            return clock->Now();
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    float ServerSeconds() const { return static_cast<float>(ClockSeconds() - start); }

    void Note(const char* direction, Transport transport, int msgType) {
        const std::string line = fmt::format("{:.3f}\t{}\t{}\t{}", ServerSeconds(), direction,
                                             BattleTransportName(transport), msgType);
        transcript.push_back(line);
        ++(std::string_view(direction) == "in" ? ids.in : ids.out)[msgType];
        if (transcriptFile.is_open()) {
            transcriptFile << line << '\n';
            transcriptFile.flush();
        }
    }

    // Each player plays one of the sample heroes: team 1 the first, team 2 the second (their first
    // promote and level rows).
    template <class Info>
    static void SetHero(Info& info, std::int32_t team) {
        const std::int32_t profession = team == 1 ? 1 : 2;
        info.set_professionpromoteid(profession * 10 + 1);
        info.set_professionlevelid(profession * 100 + 1);
    }

    message::SCP_PlayerJoinOther Snapshot(const RemotePlayer& player) const {
        message::SCP_PlayerJoinOther other;
        SetHero(other, SampleTeamOf(player.playerId));
        other.set_playeruid(100000 + player.playerId);
        other.set_playerid(player.playerId);
        other.set_teamside(player.teamSide);
        other.set_playename(player.name);
        other.set_currenthp(100000);
        other.set_maxhp(100000);
        if (script == BattleTestServer::Script::Plain && player.playerId == kOwnPlayerId) {
            // Armed, so the own player walks at its gun's speed and can fire.
            FightWeapon(*other.add_weaponinfo());
            other.set_useweaponid(BattleTestServer::kFightGun);
        }
        if (script != BattleTestServer::Script::Plain) {
            const bool own = player.playerId == kOwnPlayerId;
            FightWeapon(*other.add_weaponinfo());
            if (script == BattleTestServer::Script::Skills) {
                SkillsSidearm(*other.add_weaponinfo());
                if (own) {
                    SkillsSlot(*other.add_slotinfo(), kBattleCrySlot, kBattleCrySkill);
                    SkillsSlot(*other.add_slotinfo(), kRiotShieldSlot, kRiotShieldSkill);
                    SkillsSlot(*other.add_slotinfo(), kRefusedSlot, kRefusedSkill);
                    RoomSummons::OwnSlot(*other.add_slotinfo(), RoomSummons::kHookSlot,
                                         skillsHunt.marked() ? RoomHunt::kCutSkill : RoomHunt::kKnifeSkill);
                }
            }
            other.set_useweaponid(BattleTestServer::kFightGun);
            const auto fighter = fighters.find(player.playerId);
            other.set_currenthp(fighter != fighters.end() ? fighter->second.life
                                                          : BattleTestServer::kFightLife);
            const FightPoint at = FightSpot(player.playerId);
            FightVector(*other.mutable_position(), at.x, at.y, at.z);
            FightVector(*other.mutable_direction(), 0, 0, own ? 1.0f : -1.0f);
        }
        if (mode != nullptr && mode->seat != nullptr) {
            mode->seat(other.playerid(), *other.mutable_weaponinfo());
        }
        return other;
    }

    // The own player at the spawn, the remote one 10 m before it.
    static FightPoint FightSpot(std::int32_t playerId) {
        return playerId == kOwnPlayerId ? FightPoint{0, 0, 0}
                                        : FightPoint{0, 0, BattleTestServer::kFightDistance};
    }

    // A shot of `shooter` at `target` as the server plays it back, with its hit when `hit`.
    static message::SCP_FireSync FightShot(float now, std::int32_t shooter,
                                           const message::CSP_FireSync* report, std::int32_t target,
                                           std::int32_t damage) {
        message::SCP_FireSync shot;
        shot.set_servertime(now);
        shot.set_fireobjectuid(shooter);
        shot.set_firesourcetype(message::CustomEnum::player);
        if (report != nullptr) {
            *shot.mutable_firepos() = report->firepos();
            *shot.mutable_hitinfolst() = report->hitinfolist();
            return shot;
        }
        const FightPoint from = FightSpot(shooter);
        const FightPoint to = FightSpot(target);
        FightVector(*shot.mutable_firepos(), from.x, from.y + 1.5f, from.z);
        auto* hit = shot.add_hitinfolst();
        hit->set_type(message::CustomEnum::player);
        hit->set_objectuid(target);
        hit->set_ishit(true);
        hit->mutable_damageinfo()->set_damagehp(damage);
        FightVector(*hit->mutable_worldpos(), to.x, to.y + 1.0f, to.z);
        // The client draws a hit on a player on the player it sees, at this point of its body.
        FightVector(*hit->mutable_localpos(), 0, 1.0f, 0);
        return shot;
    }

    // A hit on a living player: its life falls; at 0 it dies, and the score packets follow.
    void FightHit(std::int32_t shooter, std::int32_t target, std::int32_t damage, float now,
                  std::vector<Answer>& out) {
        Fighter& hurt = fighters[target];
        if (hurt.life <= 0) {
            return;
        }
        hurt.life = std::max(0, hurt.life - damage);
        message::SCP_PlayerStatusUpdate status;
        status.set_playerid(target);
        status.set_servertime(now);
        status.set_state(hurt.life > 0 ? message::CustomEnum::state_normal : message::CustomEnum::state_dead);
        status.mutable_changelifeinfo()->set_currenthp(hurt.life);
        out.push_back(Answer::Of(ids::SCP_PlayerStatusUpdate, status));
        if (hurt.life > 0) {
            return;
        }
        ++hurt.deaths;
        hurt.reviveAt = now + BattleTestServer::kReviveSeconds;
        Fighter& killer = fighters[shooter];
        ++killer.kills;
        message::SCP_PlayerDead dead;
        dead.set_servertime(now);
        dead.set_playeruuid(target);
        dead.set_fireplayeruuid(shooter);
        dead.set_killtype(message::CustomEnum::kill_type_body);
        dead.set_killway(message::CustomEnum::kill_way_gun);
        dead.set_damage(static_cast<float>(damage) * 0.001f);
        dead.set_revivetime(BattleTestServer::kReviveSeconds);
        const FightPoint from = FightSpot(shooter);
        FightVector(*dead.mutable_damagesrcposition(), from.x, from.y, from.z);
        out.push_back(Answer::Of(ids::SCP_PlayerDead, dead));
        message::SCP_BattleScorePanel panel;
        for (const auto& [id, fighter] : fighters) {
            auto* score = panel.add_playerscores();
            score->set_playeridinroom(id);
            score->set_killcount(fighter.kills);
            score->set_deadcount(fighter.deaths);
        }
        out.push_back(Answer::Of(ids::SCP_BattleScorePanel, panel));
        message::SCP_PlayerAddScore score;
        score.set_fireplayerid(shooter);
        score.set_addscoretype(message::ADD_SCORE_KILL);
        score.set_addscore(100);
        out.push_back(Answer::Of(ids::SCP_PlayerAddScore, score));
        if (shooter == kOwnPlayerId) {
            message::SCP_MultiKill multi;
            multi.set_multnum(killer.kills);
            out.push_back(Answer::Of(ids::SCP_MultiKill, multi));
        }
        message::SCP_PlayerKillInfo kill;
        kill.set_fireplayerid(shooter);
        kill.set_killedplayerid(target);
        kill.set_weapontype(1);
        out.push_back(Answer::Of(ids::SCP_PlayerKillInfo, kill));
    }

    // One shot report of the own player: played back, its hits applied, and the remote player
    // answers it with a shot of its own while both live.
    void FightShotReport(const BattleInPacket& in, std::vector<Answer>& out) {
        message::CSP_FireSync report;
        if (!report.ParseFromArray(in.body.data(), static_cast<int>(in.body.size())) || fightOver) {
            return;
        }
        ReportedClock(report.servertime());
        const float now = FightSeconds();
        out.push_back(Answer::Of(ids::SCP_FireSync, FightShot(now, kOwnPlayerId, &report, 0, 0)));
        // The answer comes first: a living remote player fires whether or not it was hit.
        if (fighters[kRemotePlayerId].life > 0 && fighters[kOwnPlayerId].life > 0) {
            out.push_back(Answer::Of(ids::SCP_FireSync, FightShot(now, kRemotePlayerId, nullptr, kOwnPlayerId,
                                                                  BattleTestServer::kRemoteHitDamage)));
            FightHit(kRemotePlayerId, kOwnPlayerId, BattleTestServer::kRemoteHitDamage, now, out);
        }
        for (const message::HitInfo& hit : report.hitinfolist()) {
            if (hit.type() == message::CustomEnum::player && hit.ishit() && hit.objectuid() != kOwnPlayerId &&
                fighters.contains(hit.objectuid())) {
                ++hits;
                FightHit(kOwnPlayerId, hit.objectuid(), BattleTestServer::kOwnHitDamage, now, out);
            }
        }
    }

    // `id` comes back at its spawn with a full life; its revival is no longer due.
    message::SCP_PlayerRevive Revive(std::int32_t id, float now) {
        Fighter& fighter = fighters[id];
        fighter.reviveAt.reset();
        fighter.life = BattleTestServer::kFightLife;
        message::SCP_PlayerRevive revive;
        revive.set_playerid(id);
        revive.set_currenthp(fighter.life);
        revive.set_maxhp(BattleTestServer::kFightLife);
        revive.set_weaponkey(BattleTestServer::kFightGun);
        revive.set_servertime(now);
        const FightPoint at = FightSpot(id);
        FightVector(*revive.mutable_bornpos(), at.x, at.y, at.z);
        FightVector(*revive.mutable_borndir(), 0, 0, id == kOwnPlayerId ? 1.0f : -1.0f);
        return revive;
    }

    // An immediate revive (55): granted (56 with result 1 and the diamonds left, then the revival
    // of a dead own player) unless revives are refused or no diamond is left (result 0).
    void ReviveNow(std::vector<Answer>& out) {
        const bool granted = !refuseRevives && diamonds > 0;
        if (granted) {
            --diamonds;
        }
        message::SCP_ReviveNow reply;
        reply.set_result(granted ? 1 : 0);
        reply.set_diamond(diamonds);
        out.push_back(Answer::Of(ids::SCP_ReviveNow, reply));
        if (granted && BattleScripted() && room) {
            BattleAnswerSink sink(out);
            room->ReviveOwn(FightSeconds(), sink);
        } else if (granted && OwnDead()) {
            out.push_back(Answer::Of(ids::SCP_PlayerRevive, Revive(kOwnPlayerId, FightSeconds())));
        }
    }

    // A hero change (96): the own player comes back at once as the profession it names, with the
    // guns it names (the rifle when it names none).
    void ChangeProfession(const BattleInPacket& in, std::vector<Answer>& out) {
        message::CSP_ChangeProfession change;
        if (!change.ParseFromArray(in.body.data(), static_cast<int>(in.body.size()))) {
            return;
        }
        message::SCP_PlayerRevive revive = Revive(kOwnPlayerId, FightSeconds());
        auto* hero = revive.mutable_changeprofessioninfo();
        hero->set_professionpromoteid(change.professionid() * 10 + 1);
        hero->set_professionlevelid(change.professionid() * 100 + 1);
        FightWeapon(*hero->add_weaponinfo());
        hero->set_useweaponid(BattleTestServer::kFightGun);
        if (mode != nullptr && mode->seat != nullptr) {
            mode->seat(kOwnPlayerId, *hero->mutable_weaponinfo());
        }
        if (modeRun) {
            modeRun->OwnGunsReset();
        }
        // The fighting room brings its own player back itself, at a spawn of its team.
        if (BattleScripted() && room) {
            BattleAnswerSink sink(out);
            room->ReviveOwnAs(*hero, FightSeconds(), sink);
            return;
        }
        out.push_back(Answer::Of(ids::SCP_PlayerRevive, revive));
    }

    bool OwnDead() const {
        const auto own = fighters.find(kOwnPlayerId);
        return own != fighters.end() && own->second.life <= 0;
    }

    // Keeps the farthest distance of the own player's move frames from its first one.
    void NoteOwnPosition(const message::Vector3Msg& at) {
        const FightPoint here{at.x(), at.y(), at.z()};
        lastOwnPosition = RoomPoint{at.x(), at.y(), at.z()};
        if (!firstOwnPosition) {
            firstOwnPosition = here;
            return;
        }
        const float dx = here.x - firstOwnPosition->x;
        const float dy = here.y - firstOwnPosition->y;
        const float dz = here.z - firstOwnPosition->z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (std::isfinite(d)) {
            moved = std::max(moved, d);
        }
    }

    // What the clock brings in the fight: the revivals due, then the room's end and the result
    // once both have died and come back.
    std::vector<Answer> FightDue() {
        std::vector<Answer> out;
        if (script != BattleTestServer::Script::Fight || fightOver) {
            return out;
        }
        const float now = FightSeconds();
        bool everyoneBack = !fighters.empty();
        for (auto& [id, fighter] : fighters) {
            if (fighter.reviveAt && now >= *fighter.reviveAt) {
                out.push_back(Answer::Of(ids::SCP_PlayerRevive, Revive(id, now)));
            }
            everyoneBack = everyoneBack && fighter.deaths > 0 && !fighter.reviveAt;
        }
        if (everyoneBack) {
            fightOver = true;
            message::SCP_RoomOver over;
            over.set_servertime(now);
            over.set_winteamid(1);
            out.push_back(Answer::Of(ids::SCP_RoomOver, over));
            message::SCP_BattleResult result;
            result.set_resulttype(2);
            result.set_winteam(1);
            result.set_duration(now);
            out.push_back(Answer::Of(ids::SCP_BattleResult, result));
        }
        return out;
    }

    // The room's own end once its length has run out: the room end and the result.
    void RoomClock(std::vector<Answer>& out) {
        if (!roomSeconds || !roomStart || fightOver || ServerSeconds() < *roomStart + *roomSeconds) {
            return;
        }
        fightOver = true;
        const float now = FightSeconds();
        message::SCP_RoomOver over;
        over.set_servertime(now);
        over.set_winteamid(roomWinner);
        out.push_back(Answer::Of(ids::SCP_RoomOver, over));
        message::SCP_BattleResult result;
        result.set_resulttype(2);
        result.set_winteam(roomWinner);
        result.set_duration(*roomSeconds);
        out.push_back(Answer::Of(ids::SCP_BattleResult, result));
        // What the hall's account of such a room has always been.
        RoomEnd end;
        end.winTeam = roomWinner;
        end.seconds = *roomSeconds;
        end.exp = 120;
        end.fund = 150;
        end.metal = 40;
        end.cups = 12;
        end.players.push_back({kOwnPlayerId, 1, 0, 0, 0});
        for (const RemotePlayer& player : remotes) {
            end.players.push_back({player.playerId, player.teamSide, 0, 0, 0});
        }
        roomEndDue = std::move(end);
    }

    // --- the battle script ---

    bool BattleScripted() const {
        return script == BattleTestServer::Script::Battle && roomMap != nullptr && !teachRoom;
    }
    // The teaching room's script plays under the teach script, and under the battle script for a
    // join of the teaching room (the hall names it apart), so a new account's road is served whole.
    bool Teaching() const {
        return script == BattleTestServer::Script::Teach ||
               (script == BattleTestServer::Script::Battle && teachRoom);
    }

    // The rule the room is fought by: the quick battle's, or the game mode's on its fight map.
    BattleRoomRule FightRule() const {
        if (mode == nullptr) {
            return QuickBattleRule();
        }
        BattleRoomRule rule = QuickBattleRule();
        rule.ruleId = mode->fight.ruleId;
        rule.mapId = mode->fight.mapId;
        rule.roomType = mode->gameMode;
        rule.scoreToWin = mode->fight.killsToWin;
        rule.seconds = mode->fight.seconds;
        return rule;
    }

    // A fought mode's state carries the room's kills, and its scores too where they are kills.
    void FoldFoughtKills(message::BattleModeInfo& state) const {
        if (!BattleScripted() || !room || mode == nullptr) {
            return;
        }
        state.set_teamakills(room->Score(1));
        state.set_teambkills(room->Score(2));
        if (mode->fight.scoresAreKills) {
            state.set_teamascore(room->Score(1));
            state.set_teambscore(room->Score(2));
        }
    }

    // A join starts a room unless one is still being fought.
    void BattleJoin() {
        if (!room || room->over()) {
            BattleScript::Options options;
            options.rule = FightRule();
            if (mode != nullptr) {
                // Read under the lock, as the room steps.
                options.modeWinTeam = [this] {
                    return ModeWinTeam(lastModeState, room ? room->Score(1) : 0, room ? room->Score(2) : 0);
                };
                options.modeOver = [this] {
                    const std::int32_t limit = mode->fight.scoreToWin;
                    return limit > 0 &&
                           std::max(lastModeState.teamascore(), lastModeState.teambscore()) >= limit;
                };
            }
            options.endless = endless;
            options.seed = static_cast<std::uint32_t>(++roomsMade);
            options.downs = true;
            // The sink is read under the lock, as the room runs.
            options.notice = [this](const std::string& line) {
                if (noticeSink) {
                    noticeSink("loopback battle server: " + line);
                }
            };
            room = std::make_unique<BattleScript>(*roomMap, options);
            ownSecondSkill = 0;
            roomEndTold = false;
            nextRoomStep = 0;
        }
    }

    // The room's clock while the client's reports flow: the clock they last carried, so the room
    // stands where the client's frames are however slowly they run; once they pause (a dead player
    // sends none) the fight's clock runs on.
    float RoomStepSeconds() const {
        constexpr double kReportsPause = 0.25;
        if (clientClock && ClockSeconds() - clientClockAt < kReportsPause) {
            return *clientClock;
        }
        return FightSeconds();
    }

    // The room's clock, thirty steps a second on whole steps from its start, each step its own time
    // whenever the server's thread comes to it; its end is told once.
    void BattleDue(std::vector<Answer>& out) {
        if (!BattleScripted() || !room || !room->started() || roomEndTold) {
            return;
        }
        constexpr float kStep = 1.0f / 30.0f;
        // A thread kept waiting long catches up by a second at most, then goes on from now.
        constexpr int kMostSteps = 30;
        const float now = RoomStepSeconds();
        if (nextRoomStep <= 0.0f) {
            nextRoomStep = now;
        }
        BattleAnswerSink sink(out);
        int steps = 0;
        while (nextRoomStep <= now && steps < kMostSteps && !room->over()) {
            room->Step(nextRoomStep, sink);
            nextRoomStep += kStep;
            ++steps;
        }
        if (steps == kMostSteps) {
            nextRoomStep = now + kStep;
        }
        DropLinkOnce();
        DropLinkUnderShield(now);
        if (room->over()) {
            roomEndTold = true;
            fightOver = true;
            roomEndDue = *room->end();
        }
    }

    // Once in the quick battle (not in a mode's, an endless or the least room): the link goes,
    // as a phone's does, and the client's reconnect finds the room where it is. A drop under the
    // riot shield before it is that one.
    void DropLinkOnce() {
        if (linkDropped || shieldLinkDropped || mode != nullptr || endless || minimalRoom || !roomStart ||
            ServerSeconds() < *roomStart + kDropLinkSeconds) {
            return;
        }
        linkDropped = true;
        unheard = true;
        dropAt = std::chrono::steady_clock::now();
        if (noticeSink) {
            noticeSink("loopback battle server: drops the client's link");
        }
    }

    // In the same rooms, once the own player has held its riot shield up a while (and not while
    // the first reconnect is under way).
    void DropLinkUnderShield(float now) {
        if (shieldLinkDropped || mode != nullptr || endless || minimalRoom) {
            return;
        }
        const auto shield = room->OwnShieldUp(now);
        shieldUpSince = shield ? std::optional<float>(shieldUpSince.value_or(now)) : std::nullopt;
        // Once the others' shots have met it (and the client has heard one), or a while later.
        const float after = shield && shield->hit ? kShieldDropSeconds : kUnhitShieldDropSeconds;
        if (!shield || now < *shieldUpSince + after || dropAt || (linkDropped && reconnectsAnswered == 0) ||
            !roomStart || ServerSeconds() + kShieldDropRoomLeft > *roomStart + FightRule().seconds) {
            return;
        }
        shieldLinkDropped = true;
        unheard = true;
        dropAt = std::chrono::steady_clock::now();
        if (noticeSink) {
            noticeSink(fmt::format(
                "loopback battle server: drops the client's link while its riot shield (uid {}) is up",
                shield->uid));
        }
    }

    // The main player's hold of its riot shield, as the reconnect's snapshot says it: the shield
    // among the objects, owned by that player.
    void TellHeldShield(const message::SCP_PlayerJoinLoadEnd& info) const {
        for (const message::MotionInfo& motion : info.motioninfolist()) {
            if (noticeSink && motion.ownerplayeruid() == kOwnPlayerId && motion.id() == kRiotShieldRow) {
                noticeSink(fmt::format(
                    "loopback battle server: the reconnect's snapshot has the own player holding its "
                    "riot shield (uid {})",
                    motion.uid()));
            }
        }
    }

    // A reconnect's snapshot of the room that fights back: its others where they stand, its
    // scores and its end time.
    void BattleSnapshot(message::SCP_PlayerJoinLoadEnd& info) const {
        if (!BattleScripted() || !room || !roomStart) {
            return;
        }
        info.set_battleendtime(*roomStart + (endless ? 600.0f : FightRule().seconds));
        // The own player too, where the room holds it: the client's moves go on from there.
        for (const BattleScript::Seat& seat : room->Seats()) {
            auto& snapshot = *info.add_playerinfolist() = BattleSeatSnapshot(*room, seat);
            OwnSecondSlot(seat, snapshot);
            if (seat.playerId == kOwnPlayerId) {
                snapshot.set_lastclientframeid(lastMoveFrame);
                // A shield held up is still on the first skill button, the cry's.
                for (message::SlotInfo& slot : *snapshot.mutable_slotinfo()) {
                    if (slot.slotid() == kBattleCrySlot && room->OwnShieldUp(FightSeconds())) {
                        SkillsSlot(slot, kBattleCrySlot, kRiotShieldSkill);
                    }
                }
            }
        }
        room->ListObjects(info);
        auto* state = info.mutable_battlemodeinfo();
        state->set_teamascore(room->Score(1));
        state->set_teambscore(room->Score(2));
        state->set_teamakills(room->Score(1));
        state->set_teambkills(room->Score(2));
    }

    // --- the skills script ---

    // The skills room's two players as the knife and the cut find and hurt them: where they stand
    // and their lives as the fight keeps them.
    class SkillsHuntRoom final : public RoomSummonsRoom {
    public:
        SkillsHuntRoom(Impl& impl, std::vector<Answer>& out) : m_impl(impl), m_out(out) {}
        std::optional<RoomPoint> OwnAt() const override {
            return Living(kOwnPlayerId) ? m_impl.lastOwnPosition : std::nullopt;
        }
        std::int32_t AnyEnemy() override {
            for (const RemotePlayer& player : m_impl.remotes) {
                if (Enemy(player) && Living(player.playerId)) {
                    return player.playerId;
                }
            }
            return 0;
        }
        std::optional<RoomPoint> LivingAt(std::int32_t player) const override {
            if (player == kOwnPlayerId) {
                return OwnAt();
            }
            if (!Living(player)) {
                return std::nullopt;
            }
            const FightPoint at = FightSpot(player);
            // The sway its move frames carry.
            return RoomPoint{at.x + 0.002f * static_cast<float>(m_impl.moveFrames % 100), at.y, at.z};
        }
        int EnemiesNear(const RoomPoint& at, float reach, std::span<std::int32_t> into) const override {
            int count = 0;
            for (const RemotePlayer& player : m_impl.remotes) {
                const auto feet = Enemy(player) ? LivingAt(player.playerId) : std::nullopt;
                if (!feet || static_cast<std::size_t>(count) >= into.size()) {
                    continue;
                }
                const float dx = feet->x - at.x;
                const float dy = feet->y - at.y;
                const float dz = feet->z - at.z;
                if (dx * dx + dy * dy + dz * dz <= reach * reach) {
                    into[static_cast<std::size_t>(count++)] = player.playerId;
                }
            }
            return count;
        }
        void HurtByObject(std::int32_t owner, std::int32_t /*uid*/, const RoomPoint& /*from*/,
                          std::int32_t target, std::int32_t damage, float now,
                          RoomPacketSink& /*out*/) override {
            m_impl.FightHit(owner, target, damage, now, m_out);
        }

    private:
        // The own player's side, as its join lists it.
        static constexpr std::int32_t kOwnTeamSide = 1;
        bool Living(std::int32_t player) const {
            const auto fighter = m_impl.fighters.find(player);
            return fighter == m_impl.fighters.end() || fighter->second.life > 0;
        }
        static bool Enemy(const RemotePlayer& player) { return player.teamSide != kOwnTeamSide; }

        Impl& m_impl;
        std::vector<Answer>& m_out;
    };

    // A use of the second skill button's knife or cut, as RoomHunt plays it.
    void SkillsHunt(const BattleInPacket& in, std::vector<Answer>& out) {
        SkillsHuntRoom players(*this, out);
        BattleAnswerSink sink(out);
        const int cuts = skillsHunt.cuts();
        skillsHunt.OnClient(in.msgType, in.body, FightSeconds(), players, sink);
        if (skillsHunt.cuts() > cuts) {
            // The cut's kill reaches the client before the room ends.
            skillsLastDue = FightSeconds();
        }
    }

    // The room's buffs a second after the load end: an attack buff on the remote player, taken off
    // later; a tactical visor and a precise strike on the own player.
    void StartSkills() {
        const float now = FightSeconds();
        skillsStart = now;
        const float at = now + 1.0f;
        const auto remote = kRemotePlayerId;
        skillsDue.emplace_back(
            at, Answer::Of(ids::SCP_SkillSynchronization,
                           SkillsBuff(at, kBattleCrySkill, kBattleCryBuff, remote, remote, 4000)));
        skillsDue.emplace_back(
            at, Answer::Of(ids::SCP_SkillSynchronization,
                           SkillsBuff(at, kVisorSkill, kVisorBuff, kOwnPlayerId, kOwnPlayerId, 4000)));
        skillsDue.emplace_back(at, Answer::Of(ids::SCP_SkillSynchronization,
                                              SkillsBuff(at, kPreciseStrikeSkill, kPreciseStrikeBuff,
                                                         kOwnPlayerId, kOwnPlayerId, 3000)));
        const float off = at + 2.0f;
        skillsDue.emplace_back(
            off, Answer::Of(ids::SCP_BuffRemove,
                            SkillsBuffRemoval(off, kBattleCrySkill, kBattleCryBuff, remote, remote)));
        // The remote player raises its riot shield (its slot use, as every client hears it) and
        // puts it down a few seconds later (the answer to its cancel).
        const float raise = at + 1.0f;
        message::SCP_UseSlot shield;
        shield.set_result(message::CustomEnum::sucess);
        shield.set_servertime(raise);
        shield.set_slotid(kRiotShieldSlot);
        shield.set_playeruid(remote);
        shield.set_skillid(kRiotShieldSkill);
        shield.set_lastcasttime(raise);
        shield.set_casttype(message::CustomEnum::skill_active);
        *shield.mutable_motioninfo() =
            SummonedMotion(kRemoteShieldUid, kRiotShieldRow, remote, message::CustomEnum::work, raise,
                           FightPoint{0, 0, BattleTestServer::kFightDistance - 0.8f});
        skillsDue.emplace_back(raise, Answer::Of(ids::SCP_UseSlot, shield));
        const float lower = raise + 3.0f;
        message::SCP_CancelSkill cancel;
        cancel.set_result(message::CustomEnum::sucess);
        cancel.set_servertime(lower);
        cancel.set_skillid(kRiotShieldSkill);
        cancel.set_motionuid(kRemoteShieldUid);
        cancel.set_slotid(kRiotShieldSlot);
        skillsDue.emplace_back(lower, Answer::Of(ids::SCP_CancelSkill, cancel));
    }

    // A slot use: refused for the refused slot; otherwise its result, the slot's state, and what
    // the skill brings.
    void SkillsSlotUse(const BattleInPacket& in, std::vector<Answer>& out) {
        message::CSP_UseSlot use;
        if (!use.ParseFromArray(in.body.data(), static_cast<int>(in.body.size()))) {
            return;
        }
        ReportedClock(use.servertime());
        const float now = FightSeconds();
        const bool refused = use.slotid() == kRefusedSlot;
        const bool battleCry = use.slotid() == kBattleCrySlot && use.skillid() == kBattleCrySkill;
        message::SCP_UseSlot reply;
        reply.set_result(refused ? message::CustomEnum::failed : message::CustomEnum::sucess);
        reply.set_servertime(now);
        reply.set_slotid(use.slotid());
        reply.set_playeruid(kOwnPlayerId);
        reply.set_skillid(use.skillid());
        reply.set_lastcasttime(refused ? 0.0f : now);
        if (use.has_motioninfo()) {
            *reply.mutable_motioninfo() = use.motioninfo();
        }
        if (battleCry && !refused) {
            // The cry works in a continuous stage of its own, which the server ends.
            reply.set_casttype(message::CustomEnum::skill_continuous);
            reply.set_continuoustime(1.5f);
            reply.set_continuouslastcasttime(now);
        }
        out.push_back(Answer::Of(ids::SCP_UseSlot, reply));
        message::SCP_UpdateSlotInfo slot;
        slot.set_servertime(now);
        slot.set_playerid(kOwnPlayerId);
        // The battle room's first skill button: the battle cry's use brings the riot shield, whose
        // putting down (85) brings the cry back.
        SkillsSlot(*slot.mutable_slotinfo(), use.slotid(),
                   BattleScripted() && battleCry ? kRiotShieldSkill : use.skillid());
        if (BattleScripted() &&
            (use.slotid() == RoomSummons::kHookSlot || use.slotid() == RoomSummons::kItemSlot)) {
            RoomSummons::OwnSlot(*slot.mutable_slotinfo(), use.slotid(),
                                 use.slotid() == RoomSummons::kItemSlot
                                     ? RoomSummons::NextItemSkill(use.skillid())
                                     : RoomVisor::NextSecondSkill(use.skillid()));
            if (use.slotid() == RoomSummons::kHookSlot && !refused) {
                ownSecondSkill = RoomVisor::NextSecondSkill(use.skillid());
            }
        }
        slot.mutable_slotinfo()->set_skillcooldowntime(refused ? 0 : 8000);
        if (BattleScripted() && battleCry) {
            // The shield's own cool-down (its TableSkill row's), counted from the cry.
            slot.mutable_slotinfo()->set_skillcooldowntime(kRiotShieldCoolDown);
        }
        if (BattleScripted() && use.slotid() == RoomSummons::kHookSlot) {
            slot.mutable_slotinfo()->set_skillcooldowntime(RoomHunt::CoolDownAfter(use.skillid()));
        }
        if (script == BattleTestServer::Script::Skills && use.slotid() == RoomSummons::kHookSlot) {
            // Each use brings the knife back; only a knife's mark brings the cut.
            RoomSummons::OwnSlot(*slot.mutable_slotinfo(), use.slotid(), RoomHunt::kKnifeSkill);
            slot.mutable_slotinfo()->set_skillcooldowntime(refused ? 0
                                                                   : RoomHunt::CoolDownAfter(use.skillid()));
        }
        if (BattleScripted() && use.slotid() == RoomSummons::kItemSlot) {
            // The next item comes soon, the charge's detonator at once.
            slot.mutable_slotinfo()->set_skillcooldowntime(use.skillid() == RoomSummons::kChargeSkill ? 0
                                                                                                      : 2500);
        }
        out.push_back(Answer::Of(ids::SCP_UpdateSlotInfo, slot));
        if (refused) {
            return;
        }
        if (battleCry) {
            battleCryUsed = true;
            out.push_back(Answer::Of(
                ids::SCP_SkillSynchronization,
                SkillsBuff(now, kBattleCrySkill, kBattleCryBuff, kOwnPlayerId, kOwnPlayerId, 3000)));
            message::SCP_SkillContinuousEnd end;
            end.set_servertime(now + 1.5f);
            end.set_skillid(use.skillid());
            end.set_lastcasttime(now + 1.5f);
            end.set_slotid(use.slotid());
            end.set_continuouslastcasttime(now);
            skillsDue.emplace_back(now + 1.5f, Answer::Of(ids::SCP_SkillContinuousEnd, end));
            skillsDue.emplace_back(
                now + 2.0f,
                Answer::Of(ids::SCP_BuffRemove, SkillsBuffRemoval(now + 2.0f, kBattleCrySkill, kBattleCryBuff,
                                                                  kOwnPlayerId, kOwnPlayerId)));
            if (BattleScripted()) {
                CryCharge(now, out);
            }
        } else if (script == BattleTestServer::Script::Skills && use.slotid() == kRiotShieldSlot) {
            out.push_back(Answer::Of(
                ids::SCP_ChangeWeapon,
                SkillsWeaponChange(message::CustomEnum::weapon_change_by_riotShield, kSkillsSidearm, 0)));
        }
    }

    // The cry's charge: half a second, its removal due like the cry's.
    void CryCharge(float now, std::vector<Answer>& out) {
        constexpr int kChargeMillis = 500;
        out.push_back(Answer::Of(ids::SCP_SkillSynchronization,
                                 SkillsBuff(now, kBattleCrySkill, BattleTestServer::kBattleCryChargeBuff,
                                            kOwnPlayerId, kOwnPlayerId, kChargeMillis)));
        skillsDue.emplace_back(
            now + 0.5f,
            Answer::Of(ids::SCP_BuffRemove,
                       SkillsBuffRemoval(now + 0.5f, kBattleCrySkill, BattleTestServer::kBattleCryChargeBuff,
                                         kOwnPlayerId, kOwnPlayerId)));
    }

    // The riot shield put down: gone, and the rifle back in hand.
    void SkillsCancel(const BattleInPacket& in, std::vector<Answer>& out) {
        message::CSP_CancelSkill cancel;
        if (!cancel.ParseFromArray(in.body.data(), static_cast<int>(in.body.size()))) {
            return;
        }
        ReportedClock(cancel.servertime());
        message::SCP_CancelSkill reply;
        reply.set_result(message::CustomEnum::sucess);
        reply.set_servertime(FightSeconds());
        reply.set_skillid(cancel.skillid());
        reply.set_motionuid(cancel.motionuid());
        reply.set_slotid(cancel.slotid());
        out.push_back(Answer::Of(ids::SCP_CancelSkill, reply));
        out.push_back(
            Answer::Of(ids::SCP_ChangeWeapon,
                       SkillsWeaponChange(message::CustomEnum::weapon_delete_and_change_by_riotShield,
                                          BattleTestServer::kFightGun, kSkillsSidearm)));
        riotShieldDown = true;
    }

    // The battle room's riot shield put down: the cancel answered, the cry back on its button.
    void BattleCancel(const BattleInPacket& in, std::vector<Answer>& out) {
        message::CSP_CancelSkill cancel;
        if (!cancel.ParseFromArray(in.body.data(), static_cast<int>(in.body.size()))) {
            return;
        }
        ReportedClock(cancel.servertime());
        const float now = FightSeconds();
        message::SCP_CancelSkill reply;
        reply.set_result(message::CustomEnum::sucess);
        reply.set_servertime(now);
        reply.set_skillid(cancel.skillid());
        reply.set_motionuid(cancel.motionuid());
        reply.set_slotid(cancel.slotid());
        out.push_back(Answer::Of(ids::SCP_CancelSkill, reply));
        if (cancel.skillid() != kRiotShieldSkill) {
            return;
        }
        message::SCP_UpdateSlotInfo slot;
        slot.set_servertime(now);
        slot.set_playerid(kOwnPlayerId);
        SkillsSlot(*slot.mutable_slotinfo(), cancel.slotid(), kBattleCrySkill);
        slot.mutable_slotinfo()->set_skillcooldowntime(8000);
        out.push_back(Answer::Of(ids::SCP_UpdateSlotInfo, slot));
    }

    void SkillsDue(float now, std::vector<Answer>& out) {
        for (auto it = skillsDue.begin(); it != skillsDue.end();) {
            if (now >= it->first) {
                skillsLastDue = now;
                out.push_back(it->second);
                it = skillsDue.erase(it);
            } else {
                ++it;
            }
        }
    }

    // What the clock brings in the skills script, and the room's end once the skills were used.
    void SkillsClock(std::vector<Answer>& out) {
        // The battle script's battle cry brings its stage's end and its buff's removal the same way.
        if (BattleScripted()) {
            SkillsDue(FightSeconds(), out);
        }
        if (script != BattleTestServer::Script::Skills || !skillsStart || fightOver) {
            return;
        }
        const float now = FightSeconds();
        SkillsDue(now, out);
        SkillsHuntRoom players(*this, out);
        BattleAnswerSink sink(out);
        skillsHunt.Step(now, players, sink);
        // The last answer sent has had time to reach its server time on the client's clock.
        const bool used = battleCryUsed && riotShieldDown && skillsHunt.cuts() > 0 && skillsDue.empty() &&
                          now >= skillsLastDue + kSkillsAnswerSeconds &&
                          now >= *skillsStart + BattleTestServer::kSkillsMinSeconds;
        // A client that never gets there still sees the room end.
        if (used || now >= *skillsStart + BattleTestServer::kSkillsMaxSeconds) {
            fightOver = true;
            message::SCP_RoomOver over;
            over.set_servertime(now);
            over.set_winteamid(1);
            out.push_back(Answer::Of(ids::SCP_RoomOver, over));
            message::SCP_BattleResult result;
            result.set_resulttype(2);
            result.set_winteam(1);
            result.set_duration(now);
            out.push_back(Answer::Of(ids::SCP_BattleResult, result));
        }
    }

    // --- the summoned script ---

    static message::MotionInfo SummonedMotion(std::int32_t uid, std::int32_t row, std::int32_t owner,
                                              message::CustomEnum::MotionStateEnum state, float now,
                                              const FightPoint& at) {
        message::MotionInfo info;
        info.set_id(row);
        info.set_uid(uid);
        info.set_ownerplayeruid(owner);
        info.set_type(message::CustomEnum::motion_type_static);
        FightVector(*info.mutable_startposition(), at.x, at.y, at.z);
        FightVector(*info.mutable_installposition(), at.x, at.y, at.z);
        info.set_state(state);
        info.set_hp(100000);
        info.set_maxhp(100000);
        info.set_createtime(now);
        info.set_lifetime(10000);
        info.set_isvisible(true);
        info.set_islifetimework(true);
        return info;
    }

    void SummonedCreateAt(float at, const message::MotionInfo& info) {
        message::SCP_SummonedCreate create;
        create.set_servertime(at);
        *create.mutable_motioninfo() = info;
        summonedDue.push_back(
            {at, Answer::Of(ids::SCP_SummonedCreate, create), SummonedStep::Change::create, info});
    }
    void SummonedStatusAt(float at, message::MotionInfo info, message::CustomEnum::MotionStateEnum state) {
        info.set_state(state);
        message::SCP_MotionStatusUpdate status;
        status.set_servertime(at);
        *status.mutable_motioninfo() = info;
        summonedDue.push_back(
            {at, Answer::Of(ids::SCP_MotionStatusUpdate, status), SummonedStep::Change::update, info});
    }
    void SummonedDeadAt(float at, const message::MotionInfo& info,
                        message::CustomEnum::SummonedDeadTypeEnum type) {
        message::SCP_SummonedDead dead;
        dead.set_servertime(at);
        dead.set_summoneduid(info.uid());
        dead.set_type(type);
        dead.set_ownerplayeruid(info.ownerplayeruid());
        summonedDue.push_back({at, Answer::Of(ids::SCP_SummonedDead, dead), SummonedStep::Change::end, info});
    }
    // An explosion hurting the own player.
    void SummonedExplodeAt(float at, const message::MotionInfo& info, const FightPoint& where) {
        message::SCP_SummonedExplode explode;
        explode.set_servertime(at);
        explode.set_triggerplayeruid(info.ownerplayeruid());
        explode.set_motionuid(info.uid());
        FightVector(*explode.mutable_position(), where.x, where.y, where.z);
        auto* damage = explode.add_damageinfolist();
        damage->set_type(message::CustomEnum::player);
        damage->set_objectuid(kOwnPlayerId);
        damage->mutable_damageinfo()->set_damagehp(BattleTestServer::kSummonedDamage);
        explode.set_type(message::CustomEnum::dead_trigger);
        explode.set_damageplayeruid(info.ownerplayeruid());
        explode.set_motiontableid(info.id());
        summonedDue.push_back(
            {at, Answer::Of(ids::SCP_SummonedExplode, explode), SummonedStep::Change::end, info});
    }
    // Move frames every 0.1 s from `from` to `to` over [begin, end].
    void SummonedMovesAt(float begin, float end, std::int32_t uid, message::CustomEnum::SummonedTypeEnum type,
                         const FightPoint& from, const FightPoint& to) {
        for (float t = begin; t <= end + 1e-3f; t += 0.1f) {
            const float k = end > begin ? (t - begin) / (end - begin) : 1.0f;
            message::SCP_BatteryRobotMoveSync move;
            move.set_servertime(t);
            move.set_itemuid(uid);
            FightVector(*move.mutable_bodyposition(), from.x + (to.x - from.x) * k,
                        from.y + (to.y - from.y) * k, from.z + (to.z - from.z) * k);
            FightVector(*move.mutable_bodydirection(), 0, 0, -1);
            FightVector(*move.mutable_turretdirection(), 0, 0, -1);
            FightVector(*move.mutable_gundirection(), 0, 0, -1);
            FightVector(*move.mutable_targetposition(), to.x, to.y, to.z);
            move.set_summonedtype(type);
            move.set_targetid(kOwnPlayerId);
            move.set_targettype(message::CustomEnum::targetIsPlayer);
            summonedDue.push_back(
                {t, Answer::Of(ids::SCP_BatteryRobotMoveSync, move), SummonedStep::Change::none, {}});
        }
    }
    // The turret's shots at the own player.
    void SummonedShotAt(float at, std::int32_t turret, const FightPoint& from) {
        message::SCP_FireSync shot =
            FightShot(at, turret, nullptr, kOwnPlayerId, BattleTestServer::kSummonedDamage);
        shot.set_firesourcetype(message::CustomEnum::summoned);
        FightVector(*shot.mutable_firepos(), from.x, from.y + 0.8f, from.z);
        summonedDue.push_back({at, Answer::Of(ids::SCP_FireSync, shot), SummonedStep::Change::none, {}});
    }

    // The standing mine of the room snapshot, listed once.
    message::MotionInfo StandingMine(float now) const {
        return SummonedMotion(BattleTestServer::kFirstSummonedUid, BattleTestServer::kMineRow,
                              kRemotePlayerId, message::CustomEnum::standby, now, FightPoint{-3, 0, 6});
    }

    // The remote player's objects from a second after the load end on.
    void StartSummoned() {
        summonedStarted = true;
        const float now = FightSeconds();
        const std::int32_t remote = kRemotePlayerId;
        const std::int32_t first = BattleTestServer::kFirstSummonedUid;
        const FightPoint before{0, 0, 5};
        const float t = now + 1.0f;

        auto grenade = SummonedMotion(first + 1, BattleTestServer::kGrenadeRow, remote,
                                      message::CustomEnum::notActive, t, FightSpot(remote));
        grenade.set_type(message::CustomEnum::motion_type_parabola);
        FightVector(*grenade.mutable_startvelocity(), 0, 4, -5);
        grenade.set_lifetime(3000);
        SummonedCreateAt(t, grenade);
        SummonedExplodeAt(t + 1.0f, grenade, FightPoint{0, 0, 1});

        const FightPoint turretAt{2, 0, 8};
        auto turret = SummonedMotion(first + 2, BattleTestServer::kTurretRow, remote,
                                     message::CustomEnum::installing, t + 0.5f, turretAt);
        SummonedCreateAt(t + 0.5f, turret);
        SummonedStatusAt(t + 1.0f, turret, message::CustomEnum::work);
        SummonedMovesAt(t + 1.0f, t + 4.0f, turret.uid(), message::CustomEnum::battery, turretAt,
                        FightPoint{2, 0, 6});
        for (float shot = t + 1.5f; shot <= t + 4.0f; shot += 0.5f) {
            SummonedShotAt(shot, turret.uid(), turretAt);
        }
        SummonedDeadAt(t + 5.0f, turret, message::CustomEnum::dead_time);

        const FightPoint seekerAt{-2, 0, 8};
        auto seeker = SummonedMotion(first + 3, BattleTestServer::kSeekerMineRow, remote,
                                     message::CustomEnum::installing, t + 1.5f, seekerAt);
        SummonedCreateAt(t + 1.5f, seeker);
        SummonedStatusAt(t + 2.0f, seeker, message::CustomEnum::work);
        SummonedMovesAt(t + 2.0f, t + 4.0f, seeker.uid(), message::CustomEnum::seekerBoom, seekerAt, before);
        SummonedExplodeAt(t + 4.2f, seeker, before);

        const FightPoint mineAt{1, 0, 3};
        auto mine = SummonedMotion(first + 4, BattleTestServer::kMineRow, remote,
                                   message::CustomEnum::installing, t + 2.0f, mineAt);
        SummonedCreateAt(t + 2.0f, mine);
        SummonedStatusAt(t + 2.5f, mine, message::CustomEnum::standby);
        SummonedStatusAt(t + 5.0f, mine, message::CustomEnum::trigger);
        SummonedExplodeAt(t + 5.5f, mine, mineAt);

        SummonedDeadAt(t + 6.0f, StandingMine(now), message::CustomEnum::dead_time);
    }

    // A slot use with an object: its status now, its end a second and a half later.
    void SummonedSlotUse(const BattleInPacket& in, std::vector<Answer>& out) {
        message::CSP_UseSlot use;
        if (!use.ParseFromArray(in.body.data(), static_cast<int>(in.body.size()))) {
            return;
        }
        ReportedClock(use.servertime());
        const float now = FightSeconds();
        message::SCP_UseSlot reply;
        reply.set_result(message::CustomEnum::sucess);
        reply.set_servertime(now);
        reply.set_slotid(use.slotid());
        reply.set_playeruid(kOwnPlayerId);
        reply.set_skillid(use.skillid());
        reply.set_lastcasttime(now);
        if (use.has_motioninfo()) {
            *reply.mutable_motioninfo() = use.motioninfo();
        }
        out.push_back(Answer::Of(ids::SCP_UseSlot, reply));
        if (!use.has_motioninfo() || use.motioninfo().uid() <= 0) {
            return;
        }
        message::MotionInfo info = use.motioninfo();
        info.set_ownerplayeruid(kOwnPlayerId);
        if (liveSummoned.emplace(info.uid(), info).second) {
            ++summonedCreated;
        }
        info.set_state(message::CustomEnum::work);
        message::SCP_MotionStatusUpdate status;
        status.set_servertime(now);
        *status.mutable_motioninfo() = info;
        out.push_back(Answer::Of(ids::SCP_MotionStatusUpdate, status));
        SummonedDeadAt(now + 1.5f, info, message::CustomEnum::dead_time);
    }

    // What the clock brings in the summoned script; each step keeps the live objects as sent.
    void SummonedClock(std::vector<Answer>& out) {
        if (script != BattleTestServer::Script::Summoned) {
            return;
        }
        if (summonedDueToStart && moveClockSeen) {
            summonedDueToStart = false;
            StartSummoned();
        }
        if (summonedDue.empty()) {
            return;
        }
        const float now = FightSeconds();
        std::stable_sort(summonedDue.begin(), summonedDue.end(),
                         [](const SummonedStep& a, const SummonedStep& b) { return a.at < b.at; });
        auto it = summonedDue.begin();
        for (; it != summonedDue.end() && now >= it->at; ++it) {
            switch (it->change) {
                case SummonedStep::Change::create:
                    if (liveSummoned.emplace(it->info.uid(), it->info).second) {
                        ++summonedCreated;
                    }
                    break;
                case SummonedStep::Change::update:
                    liveSummoned[it->info.uid()] = it->info;
                    break;
                case SummonedStep::Change::end:
                    if (liveSummoned.erase(it->info.uid()) > 0) {
                        ++summonedEnded;
                    }
                    break;
                case SummonedStep::Change::none:
                    break;
            }
            out.push_back(it->answer);
        }
        summonedDue.erase(summonedDue.begin(), it);
    }

    // --- the game mode ---

    // A mode plays on the fight's clock: a hand-in or a zone's capture takes its seconds on the
    // clock the client's bars fill on, however slow its frames are.
    ModeClock ModeNow() const {
        ModeClock clock = modeClock;
        clock.now = FightSeconds();
        clock.own = BattleScripted() && room ? room->PositionOf(kOwnPlayerId) : lastOwnPosition;
        return clock;
    }
    // A fighting room's snapshot of a seat, fitted to the mode.
    message::SCP_PlayerJoinOther SeatSnapshot(const BattleScript::Seat& seat) const {
        message::SCP_PlayerJoinOther snapshot = BattleSeatSnapshot(*room, seat);
        if (mode != nullptr && mode->seat != nullptr) {
            mode->seat(snapshot.playerid(), *snapshot.mutable_weaponinfo());
        }
        OwnSecondSlot(seat, snapshot);
        return snapshot;
    }
    // The own second skill button as it stands: the cut while the knife's mark lasts, else what the
    // room served last. A mode's turn starts at the back strike, the quick battle's at the hook
    // (the skills room serves the knife and its cut).
    void OwnSecondSlot(const BattleScript::Seat& seat, message::SCP_PlayerJoinOther& snapshot) const {
        if (seat.playerId != kOwnPlayerId) {
            return;
        }
        const std::int32_t skill = room->hunt().marked() ? RoomHunt::kCutSkill
                                   : ownSecondSkill != 0 ? ownSecondSkill
                                   : mode != nullptr     ? RoomHunt::kBackStrikeSkill
                                                         : RoomSummons::kHookSkill;
        for (message::SlotInfo& slot : *snapshot.mutable_slotinfo()) {
            if (slot.slotid() == RoomSummons::kHookSlot) {
                RoomSummons::OwnSlot(slot, RoomSummons::kHookSlot, skill);
            }
        }
    }

    // The first load end starts the mode's run; every snapshot carries its state.
    void ModeSnapshot(message::SCP_PlayerJoinLoadEnd& snapshot) {
        if (mode == nullptr) {
            return;
        }
        if (!modeRun) {
            modeRun = mode->start();
            modeClock = ModeClock{FightSeconds(), FightSeconds(), 0, std::nullopt};
        }
        message::BattleModeInfo& state = *snapshot.mutable_battlemodeinfo();
        state = modeRun->Snapshot(ModeNow());
        FoldFoughtKills(state);
        lastModeState = state;
        for (const message::DestructibleItemInfo& item : modeRun->Destructibles()) {
            *snapshot.add_destructibleiteminfolist() = item;
        }
    }

    // A room status with the mode's state for each whole second since the load end.
    void ModeSeconds(std::vector<Answer>& out) {
        if (!modeRun || fightOver || (BattleScripted() && room && room->over())) {
            return;
        }
        const float now = FightSeconds();
        while (now - modeClock.loadEnd >= static_cast<float>(modeClock.second + 1)) {
            ++modeClock.second;
            modeClock.now = now;
            modeClock.own = ModeNow().own;
            message::SCP_RoomStatusUpdate status;
            status.set_servertime(now);
            modeRun->Second(modeClock, *status.mutable_battlemodeinfo(), out);
            FoldFoughtKills(*status.mutable_battlemodeinfo());
            lastModeState = status.battlemodeinfo();
            out.push_back(Answer::Of(ids::SCP_RoomStatusUpdate, status));
            ++modeStates;
        }
    }

    void ListLiveSummoned(message::SCP_PlayerJoinLoadEnd& snapshot) const {
        for (const auto& [uid, info] : liveSummoned) {
            *snapshot.add_motioninfolist() = info;
        }
    }

    // --- the shared room ---

    Member* MemberOf(std::uint64_t client) {
        const auto it = std::find_if(members.begin(), members.end(),
                                     [client](const Member& m) { return m.client == client; });
        return it != members.end() ? &*it : nullptr;
    }
    // The others' moves and shots reach a member once it plays, as a room answers a client's own
    // frames.
    void ToOthers(const Member& from, const Answer& answer) {
        for (const Member& member : members) {
            if (member.client != from.client && member.loaded) {
                relays.push_back(Relay{member.client, 0, answer});
            }
        }
    }
    // A member as the room lists it: armed with the fight's rifle, at its spot, facing the other
    // team.
    static message::SCP_PlayerJoinOther MemberSnapshot(const Member& member) {
        message::SCP_PlayerJoinOther snapshot;
        SetHero(snapshot, member.team);
        snapshot.set_playeruid(100000 + member.playerId);
        snapshot.set_playerid(member.playerId);
        snapshot.set_teamside(member.team);
        snapshot.set_playename(member.name);
        snapshot.set_currenthp(BattleTestServer::kFightLife);
        snapshot.set_maxhp(BattleTestServer::kFightLife);
        FightWeapon(*snapshot.add_weaponinfo());
        snapshot.set_useweaponid(BattleTestServer::kFightGun);
        const FightPoint at = MemberSpot(member.seat);
        FightVector(*snapshot.mutable_position(), at.x, at.y, at.z);
        FightVector(*snapshot.mutable_direction(), 0, 0, member.team == 1 ? 1.0f : -1.0f);
        return snapshot;
    }
    // The fight's two spots, the later seats a step aside each.
    static FightPoint MemberSpot(int seat) {
        FightPoint at = FightSpot(seat % 2 == 0 ? kOwnPlayerId : kRemotePlayerId);
        at.x += static_cast<float>(seat / 2) * 2.0f;
        return at;
    }

    // A join takes the next seat; the room starts once every seat is taken, so each join reply
    // lists the whole room (the client loads every player's hero before the battle), and the joins
    // before the last wait for it. A member joining again (a reconnect) is answered at once.
    void SharedJoin(const BattleInPacket& in, std::vector<Answer>& out) {
        message::CSP_PlayerJoinRoom ask;
        ask.ParseFromArray(in.body.data(), static_cast<int>(in.body.size()));
        if (Member* again = MemberOf(in.client)) {
            JoinAnswers(*again, ask.linktype(), out);
            return;
        }
        const auto seat = static_cast<int>(members.size());
        members.push_back(Member{in.client, BattleTestServer::SharedSeatId(seat), seat, seat % 2 == 0 ? 1 : 2,
                                 fmt::format("Seat{}", seat + 1), 0, false,
                                 std::pair{in.requestId, ask.linktype()}});
        if (static_cast<int>(members.size()) < sharedSeats) {
            return;
        }
        for (Member& member : members) {
            if (const auto held = std::exchange(member.heldJoin, std::nullopt)) {
                std::vector<Answer> answers;
                JoinAnswers(member, held->second, answers);
                for (Answer& answer : answers) {
                    relays.push_back(Relay{member.client, held->first, std::move(answer)});
                }
            }
        }
    }
    // The join reply listing every seat, then one snapshot per seat.
    void JoinAnswers(const Member& self, message::CustomEnum::ClientLinkType linkType,
                     std::vector<Answer>& out) const {
        message::SCP_PlayerJoinRoom reply;
        reply.set_serversessionid(kSessionId);
        reply.set_result(true);
        reply.set_playerid(self.playerId);
        reply.set_linktype(linkType);
        for (const Member& member : members) {
            auto* info = reply.add_playerinfolist();
            info->set_playerid(member.playerId);
            info->set_teamside(member.team);
            info->set_playername(member.name);
            SetHero(*info, member.team);
        }
        out.push_back(Answer::Of(ids::SCP_PlayerJoinRoom, reply));
        for (const Member& member : members) {
            auto snapshot = MemberSnapshot(member);
            if (&member == &self) {
                snapshot.set_lastclientframeid(member.lastMoveFrame);
            }
            out.push_back(Answer::Of(ids::SCP_PlayerJoinOther, snapshot));
        }
    }
    // The room snapshot lists the other seats, whose players the client then places.
    void SharedLoadEnd(const BattleInPacket& in, std::vector<Answer>& out) {
        Member* self = MemberOf(in.client);
        if (self == nullptr) {
            return;
        }
        self->loaded = true;
        message::SCP_PlayerJoinLoadEnd reply;
        reply.set_isbegin(begun);
        reply.set_servertime(ServerSeconds());
        reply.set_battlebegintime(ServerSeconds());
        reply.set_battleendtime(ServerSeconds() + 600);
        for (const Member& member : members) {
            if (&member != self) {
                *reply.add_playerinfolist() = MemberSnapshot(member);
            }
        }
        out.push_back(Answer::Of(ids::SCP_PlayerJoinLoadEnd, reply));
        message::SCP_BattleReadyBegin ready;
        ready.set_roundbegintime(ServerSeconds());
        ready.set_roundendtime(ServerSeconds() + 600);
        out.push_back(Answer::Of(ids::SCP_BattleReadyBegin, ready));
    }
    void SharedMove(const BattleInPacket& in, std::vector<Answer>&) {
        ++moveFrames;
        Member* self = MemberOf(in.client);
        message::CSP_MoveSync sent;
        if (self == nullptr || !sent.ParseFromArray(in.body.data(), static_cast<int>(in.body.size()))) {
            return;
        }
        self->lastMoveFrame = std::max<std::int64_t>(self->lastMoveFrame, sent.clientframeid());
        message::SCP_MoveSync moves;
        auto* move = moves.add_moveinfolist();
        move->set_playerid(self->playerId);
        move->set_actmark(sent.actmark());
        *move->mutable_position() = sent.position();
        move->set_rotation(sent.rotation());
        move->set_clientframeid(sent.clientframeid());
        move->set_clientservertime(sent.cliientservertime());
        move->set_aimdirectionforanimation(sent.aimdirectionforanimation());
        move->set_currentusingskillid(sent.currentusingskillid());
        move->set_currentusingslotid(sent.currentusingslotid());
        move->set_isblink(sent.isblink());
        ToOthers(*self, Answer::Of(ids::SCP_MoveSync, moves));
        relayedMoves += members.size() > 1 ? 1 : 0;
    }
    // Played back to the shooter too, as the fight plays its shots back.
    void SharedShot(const BattleInPacket& in, std::vector<Answer>& out) {
        ++shots;
        Member* self = MemberOf(in.client);
        message::CSP_FireSync report;
        if (self == nullptr || !report.ParseFromArray(in.body.data(), static_cast<int>(in.body.size()))) {
            return;
        }
        message::SCP_FireSync shot;
        shot.set_servertime(report.servertime());
        shot.set_fireobjectuid(self->playerId);
        shot.set_firesourcetype(message::CustomEnum::player);
        *shot.mutable_firepos() = report.firepos();
        *shot.mutable_hitinfolst() = report.hitinfolist();
        out.push_back(Answer::Of(ids::SCP_FireSync, shot));
        ToOthers(*self, out.back());
        relayedShots += members.size() > 1 ? 1 : 0;
    }
    void SharedPing(const BattleInPacket& in, std::vector<Answer>& out) {
        message::CSP_Ping ask;
        ask.ParseFromArray(in.body.data(), static_cast<int>(in.body.size()));
        const Member* self = MemberOf(in.client);
        message::SCP_Ping reply;
        reply.set_playeruid(self != nullptr ? self->playerId : kOwnPlayerId);
        reply.set_ping(ask.ping());
        reply.set_frame(ask.frame());
        out.push_back(Answer::Of(ids::SCP_Ping, reply));
    }
    // What the shared room answers its own way; every other packet as the one-client room does.
    bool SharedRoomAnswers(const BattleInPacket& in, std::vector<Answer>& out) {
        using Handler = void (Impl::*)(const BattleInPacket&, std::vector<Answer>&);
        static constexpr std::pair<int, Handler> kRows[] = {
            {ids::CSP_PlayerJoinRoom, &Impl::SharedJoin}, {ids::CSP_PlayerJoinLoadEnd, &Impl::SharedLoadEnd},
            {ids::CSP_MoveSync, &Impl::SharedMove},       {ids::CSP_FireSync, &Impl::SharedShot},
            {ids::CSP_Ping, &Impl::SharedPing},
        };
        for (const auto& [id, handler] : kRows) {
            if (id == in.msgType) {
                (this->*handler)(in, out);
                return true;
            }
        }
        return false;
    }

    int CountOf(int msgType) const {
        const auto it = bodies.find(msgType);
        return it == bodies.end() ? 0 : static_cast<int>(it->second.size());
    }

    // The script, under the lock: what one packet of the client is answered with.
    std::vector<Answer> Answers(Transport transport, const BattleInPacket& in) {
        ++packetsIn;
        last = transport;
        bodies[in.msgType].push_back(in.body);
        Note("in", transport, in.msgType);
        std::vector<Answer> out;
        if (sharedSeats > 0 && transport == Transport::Tcp && SharedRoomAnswers(in, out)) {
            return Sent(transport, in.msgType, std::move(out));
        }
        switch (in.msgType) {
            case ids::CSP_PlayerJoinRoom: {
                message::SCP_PlayerJoinRoom reply;
                reply.set_serversessionid(kSessionId);
                if (refuseReason) {
                    message::SCP_PlayerJoinFailed failed;
                    failed.set_failedreason(*refuseReason);
                    out.push_back(Answer::Of(ids::SCP_PlayerJoinFailed, failed));
                    reply.set_result(false);
                    out.push_back(Answer::Of(ids::SCP_PlayerJoinRoom, reply));
                    break;
                }
                message::CSP_PlayerJoinRoom ask;
                ask.ParseFromArray(in.body.data(), static_cast<int>(in.body.size()));
                reply.set_result(true);
                reply.set_playerid(kOwnPlayerId);
                reply.set_linktype(ask.linktype());
                teachRoom = ask.roomid() == BattleTestServer::kTeachRoomId;
                if (BattleScripted()) {
                    BattleJoin();
                    for (const BattleScript::Seat& seat : room->Seats()) {
                        auto* info = reply.add_playerinfolist();
                        info->set_playerid(seat.playerId);
                        info->set_teamside(seat.team);
                        info->set_playername(seat.name);
                        SetHero(*info, SampleTeamOf(seat.playerId));
                        // The join reply's own record of a player: its weapons and slots. The
                        // client's replay copy of its own player takes its guns from here alone.
                        const auto snapshot = SeatSnapshot(seat);
                        *info->mutable_weaponlist() = snapshot.weaponinfo();
                        info->set_useweaponid(snapshot.useweaponid());
                        *info->mutable_slotinfo() = snapshot.slotinfo();
                    }
                    out.push_back(Answer::Of(ids::SCP_PlayerJoinRoom, reply));
                    // A room that keeps to the least lists its players in the join reply and the
                    // load end's snapshot alone.
                    for (const BattleScript::Seat& seat :
                         minimalRoom ? std::span<const BattleScript::Seat>{} : room->Seats()) {
                        auto snapshot = SeatSnapshot(seat);
                        if (seat.playerId == kOwnPlayerId) {
                            snapshot.set_lastclientframeid(lastMoveFrame);
                        }
                        out.push_back(Answer::Of(ids::SCP_PlayerJoinOther, snapshot));
                    }
                    break;
                }
                if (!omitOwn) {
                    auto* own = reply.add_playerinfolist();
                    own->set_playerid(kOwnPlayerId);
                    own->set_teamside(1);
                    own->set_playername(kSampleOwnTeam[0]);
                    SetHero(*own, SampleTeamOf(kOwnPlayerId));
                }
                for (const RemotePlayer& player : remotes) {
                    auto* info = reply.add_playerinfolist();
                    info->set_playerid(player.playerId);
                    info->set_teamside(player.teamSide);
                    info->set_playername(player.name);
                    SetHero(*info, SampleTeamOf(player.playerId));
                }
                out.push_back(Answer::Of(ids::SCP_PlayerJoinRoom, reply));
                // The own player's snapshot too: it makes the local player alive, and names the
                // last move frame this server saw from it.
                if (!omitOwn) {
                    auto own = Snapshot(RemotePlayer{kOwnPlayerId, kSampleOwnTeam[0], 1});
                    own.set_lastclientframeid(lastMoveFrame);
                    out.push_back(Answer::Of(ids::SCP_PlayerJoinOther, own));
                }
                for (const RemotePlayer& player : remotes) {
                    out.push_back(Answer::Of(ids::SCP_PlayerJoinOther, Snapshot(player)));
                }
                break;
            }
            case ids::CSP_SyncTime: {
                message::CSP_SyncTime ask;
                ask.ParseFromArray(in.body.data(), static_cast<int>(in.body.size()));
                message::SCP_SyncTime reply;
                reply.set_clienttime(ask.clienttime());
                reply.set_servertime(ServerSeconds());
                reply.set_delaytime(0.1f);
                out.push_back(Answer::Of(ids::SCP_SyncTime, reply));
                break;
            }
            case ids::CSP_Ping: {
                message::CSP_Ping ask;
                ask.ParseFromArray(in.body.data(), static_cast<int>(in.body.size()));
                message::SCP_Ping reply;
                reply.set_playeruid(kOwnPlayerId);
                reply.set_ping(ask.ping());
                reply.set_frame(ask.frame());
                out.push_back(Answer::Of(ids::SCP_Ping, reply));
                break;
            }
            case ids::CSP_Heartbeat: {
                message::SCP_BattleHeartbeat reply;
                reply.set_servertime(ServerSeconds());
                out.push_back(Answer::Of(ids::SCP_BattleHeartbeat, reply));
                break;
            }
            case ids::CSP_PlayerJoinLoadEnd: {
                if (holdLoadEnds) {
                    break;
                }
                if (!roomStart) {
                    roomStart = ServerSeconds();
                }
                message::SCP_PlayerJoinLoadEnd reply;
                reply.set_isbegin(begun);
                reply.set_servertime(ServerSeconds());
                reply.set_battlebegintime(ServerSeconds());
                reply.set_battleendtime(ServerSeconds() + 600);
                if (BattleScripted() && room) {
                    if (!room->started()) {
                        room->Start(FightSeconds());
                    }
                    const BattleRoomRule rule = FightRule();
                    reply.set_battleendtime(ServerSeconds() + (endless ? 600.0f : rule.seconds));
                    // Every player of the room, the joining one too: its life and where it stands.
                    for (const BattleScript::Seat& seat : room->Seats()) {
                        auto& snapshot = *reply.add_playerinfolist() = SeatSnapshot(seat);
                        if (seat.playerId == kOwnPlayerId) {
                            snapshot.set_lastclientframeid(lastMoveFrame);
                        }
                    }
                    auto* state = reply.mutable_battlemodeinfo();
                    state->set_teamascore(room->Score(1));
                    state->set_teambscore(room->Score(2));
                    state->set_teamakills(room->Score(1));
                    state->set_teambkills(room->Score(2));
                } else {
                    for (const RemotePlayer& player : remotes) {
                        *reply.add_playerinfolist() = Snapshot(player);
                    }
                }
                if (script == BattleTestServer::Script::Summoned) {
                    if (!summonedStarted && !summonedDueToStart) {
                        *reply.add_motioninfolist() = StandingMine(ServerSeconds());
                    } else {
                        ListLiveSummoned(reply);
                    }
                }
                ModeSnapshot(reply);
                reply.set_ismodeteach(Teaching());
                out.push_back(Answer::Of(ids::SCP_PlayerJoinLoadEnd, reply));
                message::SCP_BattleReadyBegin ready;
                ready.set_roundbegintime(ServerSeconds());
                // The round ends when the battle does: the HUD's clock counts down the room's time.
                ready.set_roundendtime(reply.battleendtime());
                out.push_back(Answer::Of(ids::SCP_BattleReadyBegin, ready));
                robotDebugDue = true;
                if (script == BattleTestServer::Script::Fight && fighters.empty()) {
                    fighters[kOwnPlayerId] = Fighter{};
                    for (const RemotePlayer& player : remotes) {
                        fighters[player.playerId] = Fighter{};
                    }
                }
                if (script == BattleTestServer::Script::Skills && !skillsStart) {
                    StartSkills();
                }
                if (script == BattleTestServer::Script::Summoned && !summonedStarted && !summonedDueToStart) {
                    const message::MotionInfo standing = StandingMine(FightSeconds());
                    liveSummoned.emplace(standing.uid(), standing);
                    ++summonedCreated;
                    summonedDueToStart = true;
                }
                break;
            }
            case ids::CSP_MoveSync: {
                ++moveFrames;
                if (robotDebugDue) {
                    robotDebugDue = false;
                    out.push_back(Answer::Of(ids::SCP_SendRobotDebugInfo, RobotDebugView()));
                }
                if (message::CSP_MoveSync sent;
                    sent.ParseFromArray(in.body.data(), static_cast<int>(in.body.size()))) {
                    lastMoveFrame = std::max<std::int64_t>(lastMoveFrame, sent.clientframeid());
                    if (sent.has_position()) {
                        NoteOwnPosition(sent.position());
                    }
                    if (script != BattleTestServer::Script::Plain || mode != nullptr) {
                        ReportedClock(sent.cliientservertime());
                        moveClockSeen = true;
                    }
                }
                if (BattleScripted()) {
                    if (room) {
                        BattleAnswerSink sink(out);
                        room->OnClient(in.msgType, in.body, FightSeconds(), sink);
                    }
                    break;
                }
                if (!remotes.empty()) {
                    message::SCP_MoveSync moves;
                    for (const RemotePlayer& player : remotes) {
                        auto* move = moves.add_moveinfolist();
                        move->set_playerid(player.playerId);
                        move->set_clientframeid(static_cast<std::uint32_t>(moveFrames));
                        move->set_clientservertime(
                            script != BattleTestServer::Script::Plain ? FightSeconds() : ServerSeconds());
                        auto* position = move->mutable_position();
                        if (script != BattleTestServer::Script::Plain) {
                            // A short sway across the line of fire, so that two samples differ.
                            const FightPoint at = FightSpot(player.playerId);
                            FightVector(*position, at.x + 0.002f * static_cast<float>(moveFrames % 100), at.y,
                                        at.z);
                            move->set_rotation(180.0f);
                            continue;
                        }
                        position->set_x(static_cast<float>(player.playerId));
                        position->set_z(0.01f * static_cast<float>(moveFrames % 100));
                    }
                    out.push_back(Answer::Of(ids::SCP_MoveSync, moves));
                }
                break;
            }
            case ids::CSP_FireSync:
                ++shots;
                if (script == BattleTestServer::Script::Fight) {
                    FightShotReport(in, out);
                } else if (BattleScripted() && room) {
                    if (message::CSP_FireSync report;
                        report.ParseFromArray(in.body.data(), static_cast<int>(in.body.size()))) {
                        ReportedClock(report.servertime());
                    }
                    BattleAnswerSink sink(out);
                    room->OnClient(in.msgType, in.body, FightSeconds(), sink);
                }
                break;
            case ids::CSP_UseSlot:
                if (script == BattleTestServer::Script::Skills || BattleScripted()) {
                    SkillsSlotUse(in, out);
                    if (script == BattleTestServer::Script::Skills) {
                        SkillsHunt(in, out);
                    }
                } else if (script == BattleTestServer::Script::Summoned) {
                    SummonedSlotUse(in, out);
                }
                // The battle room answers a thrown or placed item's object too.
                if (BattleScripted() && room) {
                    BattleAnswerSink sink(out);
                    room->OnClient(in.msgType, in.body, FightSeconds(), sink);
                }
                break;
            case ids::CSP_CancelSkill:
                if (script == BattleTestServer::Script::Skills) {
                    SkillsCancel(in, out);
                } else if (BattleScripted() && room) {
                    BattleCancel(in, out);
                    BattleAnswerSink sink(out);
                    room->OnClient(in.msgType, in.body, FightSeconds(), sink);
                }
                break;
            case ids::CSP_ReviveNow:
                ReviveNow(out);
                break;
            case ids::CSP_ChangeProfession:
                ChangeProfession(in, out);
                break;
            case ids::CSP_PlayerExitRequest:
                ++exitRequests;
                out.push_back(Answer::Of(ids::SCP_PlayerExitReply, message::SCP_PlayerExitReply()));
                break;
            case ids::CSP_ReconnectBattle: {
                if (reconnect.silent) {
                    break;
                }
                unheard = false;
                message::SCP_ReconnectBattle reply;
                reply.set_responsecode(reconnect.responseCode);
                reply.set_serversessionid(kSessionId);
                if (reconnect.withSnapshot) {
                    auto* info = reply.mutable_battleinfo();
                    info->set_isbegin(true);
                    info->set_servertime(ServerSeconds());
                    info->set_battleendtime(ServerSeconds() + 600);
                    if (BattleScripted()) {
                        BattleSnapshot(*info);
                        if (room && reconnect.responseCode == 1) {
                            room->Rejoined(FightSeconds());
                            ++reconnectsAnswered;
                            TellHeldShield(*info);
                        }
                    } else {
                        ListLiveSummoned(*info);
                    }
                    if (modeRun) {
                        *info->mutable_battlemodeinfo() = modeRun->Snapshot(ModeNow());
                    }
                }
                out.push_back(Answer::Of(ids::SCP_ReconnectBattle, reply));
                break;
            }
            default:
                if (BattleScripted() && room) {
                    BattleAnswerSink sink(out);
                    room->OnClient(in.msgType, in.body, FightSeconds(), sink);
                }
                if (modeRun) {
                    modeRun->Answer(ModeNow(), ModePacketIn{in.msgType, in.body}, out);
                    if (const auto handed = modeRun->TakeHandedGun(); handed && BattleScripted() && room) {
                        room->HandOwnGun(*handed);
                    }
                }
                if (Teaching()) {
                    teach.Answer(in.msgType, in.body, kOwnPlayerId, out, noticeSink);
                }
                break;
        }
        return Sent(transport, in.msgType, std::move(out));
    }

    // The answers to a packet of `msgType`, noted as they go out.
    std::vector<Answer> Sent(Transport transport, int msgType, std::vector<Answer> out) {
        for (const Answer& answer : out) {
            Note("out", transport, answer.msgType);
        }
        if (dropAfter && *dropAfter == msgType) {
            dropAfter.reset();
            // Late enough for the answers to leave first.
            dropAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        }
        changed.notify_all();
        return out;
    }

    void DropLinks() {
        if (tcp) {
            tcp->ResetConnection();
        }
        enet->DropClients();
        kcp->DropClient();
    }

    // The room's one step, whoever drives it: a drop due from an earlier step, what the datagram
    // peers brought (KCP first) answered in arrival order, then what the clock brings; every answer
    // leaves in the order it was made.
    void Step() {
        TakeDueDrop();
        Gather(Transport::Kcp);
        Gather(Transport::ReliableUdp);
        AnswerArrived();
        PushDue();
    }

    // The room's own thread (the room's program, and tests that do not step it).
    void Poll() {
        while (!stop) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void TakeDueDrop() {
        bool drop = false;
        {
            std::lock_guard guard(lock);
            if (dropAt && (byCaller || std::chrono::steady_clock::now() >= *dropAt)) {
                dropAt.reset();
                drop = true;
            }
        }
        if (!drop) {
            return;
        }
        if (!byCaller) {
            DropLinks();
            return;
        }
        // The KCP port still takes the dead session's messages (whoever steps the room waits for
        // them) and answers none.
        kcpDeaf = true;
        if (tcp) {
            tcp->ResetConnection();
        }
        enet->DropClients();
    }

    // The fight's timed packets go to the client on the transport it last spoke on.
    void PushDue() {
        std::vector<Answer> due;
        Transport transport = Transport::Tcp;
        LoopbackPeer* tcpPeer = nullptr;
        std::optional<RoomEnd> ended;
        std::function<void(const RoomEnd&)> tell;
        // The room's end is told after the lock, once its last packets are on their way.
        struct TellAfter {
            std::optional<RoomEnd>& end;
            std::function<void(const RoomEnd&)>& sink;
            std::atomic<int>& told;
            ~TellAfter() {
                if (end && sink) {
                    sink(*end);
                    told.fetch_add(1);
                }
            }
        } tellAfter{ended, tell, roomEndsTold};
        {
            std::lock_guard guard(lock);
            due = FightDue();
            BattleDue(due);
            if (script != BattleTestServer::Script::Battle) {
                RoomClock(due);
            }
            if (roomEndDue && last) {
                ended = std::move(roomEndDue);
                roomEndDue.reset();
                tell = roomEndSink;
            }
            SkillsClock(due);
            SummonedClock(due);
            ModeSeconds(due);
            due.insert(due.end(), pushes.begin(), pushes.end());
            // The room's end goes out all the same: the client may still hear it.
            if (unheard && !fightOver) {
                due.clear();
            }
            if (!due.empty() && last) {
                pushes.clear();
            }
            if (due.empty() || !last) {
                return;
            }
            transport = *last;
            if (transport == Transport::Kcp && kcpDeaf) {
                return;
            }
            tcpPeer = tcp.get();
            for (const Answer& answer : due) {
                Note("out", transport, answer.msgType);
            }
        }
        for (const Answer& answer : due) {
            auto frame = LoopbackPeer::Frame(answer.msgType, 0, answer.body, answer.resultType);
            if (transport == Transport::Kcp) {
                ++kcpSent;
                kcp->Send(std::move(frame));
            } else if (transport == Transport::ReliableUdp) {
                enet->Send(std::move(frame));
            } else if (tcpPeer != nullptr) {
                tcpPeer->SendRaw(std::move(frame));
            }
        }
    }

    // The peer's new messages into the inbox, decoded; what is not a battle frame is passed over.
    void Gather(Transport transport) {
        const bool isKcp = transport == Transport::Kcp;
        const std::size_t count = isKcp ? kcp->MessageCount() : enet->Messages().size();
        std::size_t& seen = isKcp ? kcpSeen : enetSeen;
        if (count <= seen) {
            return;
        }
        // Only the new ones are copied out of the KCP peer, which keeps a whole battle's.
        const std::size_t first = isKcp ? seen : 0;
        const auto messages = isKcp ? kcp->MessagesFrom(seen) : enet->Messages();
        for (std::size_t i = seen - first; i < messages.size(); ++i, ++seen) {
            auto packet = DecodeBattleFrame(messages[i]);
            if (!packet) {
                continue;
            }
            if (isKcp) {
                lastKcpRequest = packet->requestId;
                if (packet->requestId > 0 && packet->requestId < 65536) {
                    kcpRequestsSeen[static_cast<std::size_t>(packet->requestId)] = 1;
                    kcpRequestsSeen[static_cast<std::size_t>((packet->requestId + 32768) % 65536)] = 0;
                }
                if (packet->msgType == ids::CSP_PlayerJoinRoom ||
                    packet->msgType == ids::CSP_ReconnectBattle) {
                    kcpDeaf = false;
                }
                if (kcpDeaf) {
                    continue;
                }
            }
            inbox.push_back({transport, std::move(*packet)});
        }
    }

    void AnswerArrived() {
        for (const Arrived& arrived : std::exchange(inbox, {})) {
            std::vector<Answer> answers;
            {
                std::lock_guard guard(lock);
                answers = Answers(arrived.transport, arrived.packet);
            }
            for (const Answer& answer : answers) {
                auto frame = LoopbackPeer::Frame(answer.msgType, arrived.packet.requestId, answer.body,
                                                 answer.resultType);
                if (arrived.transport == Transport::Kcp) {
                    ++kcpSent;
                    kcp->Send(std::move(frame));
                } else {
                    enet->Send(std::move(frame));
                }
            }
        }
    }
};

BattleTestServer::BattleTestServer(Stepping stepping) : m_impl(std::make_unique<Impl>()) {
    m_impl->byCaller = stepping == Stepping::ByCaller;
    // Stepped in lockstep, the answers leave at once: the client's next frame waits for them.
    m_impl->kcp->SendAtOnce(m_impl->byCaller);
    m_impl->kcp->SetEcho(false);
    m_impl->enet->SetEcho(false);
    m_impl->tcpPort = m_impl->tcp->Port();
    m_impl->tcp->HandleUnknown([impl = m_impl.get()](const LoopbackPeer::Received& received) {
        std::lock_guard guard(impl->lock);
        auto answers = impl->Answers(Transport::Tcp, BattleInPacket{received.msgType, received.requestId,
                                                                    received.body, received.client});
        // What the other members get goes out beside the answer (posted to the peer's thread).
        for (const Impl::Relay& relay : std::exchange(impl->relays, {})) {
            const Answer& answer = relay.answer;
            impl->Note("out", Transport::Tcp, answer.msgType);
            impl->tcp->SendRawTo(relay.client, LoopbackPeer::Frame(answer.msgType, relay.requestId,
                                                                   answer.body, answer.resultType));
        }
        return answers;
    });
    if (!m_impl->byCaller) {
        m_impl->poller = std::thread([impl = m_impl.get()] { impl->Poll(); });
    }
}

void BattleTestServer::Step() {
    m_impl->Step();
}

bool BattleTestServer::AwaitKcpRequest(int requestId, std::chrono::milliseconds guard) {
    // Come, or passed: a later id came (another of the client's threads numbered one after it,
    // or the socket it went out on closed before sending it and a new one has spoken since).
    const auto came = [&] {
        m_impl->Gather(Transport::Kcp);
        if (requestId <= 0 || requestId >= 65536) {
            return true;
        }
        for (int ahead = 0; ahead < 256; ++ahead) {
            if (m_impl->kcpRequestsSeen[static_cast<std::size_t>((requestId + ahead) % 65536)] != 0) {
                return true;
            }
        }
        return false;
    };
    if (came()) {
        return true;
    }
    // The client's KCP sends once its clock has moved on, when it next wakes: now, and again at
    // each look while the room sends nothing else that would wake it (a dead session's).
    return WaitFor(
        [&] {
            m_impl->kcp->Nudge();
            return came();
        },
        guard);
}

int BattleTestServer::RoomEndsTold() const {
    return m_impl->roomEndsTold.load();
}

int BattleTestServer::KcpSent() const {
    return m_impl->kcpSent;
}

BattleTestServer::~BattleTestServer() {
    m_impl->stop = true;
    if (m_impl->poller.joinable()) {
        m_impl->poller.join();
    }
}

int BattleTestServer::Port(Transport transport) const {
    switch (transport) {
        case Transport::Kcp:
            return m_impl->kcp->Port();
        case Transport::ReliableUdp:
            return m_impl->enet->Port();
        case Transport::Tcp:
            return m_impl->tcpPort;
    }
    return 0;
}

message::BattleServerInfo BattleTestServer::RoomInfo(Transport offered, std::int32_t mapId) const {
    message::BattleServerInfo info;
    info.set_tcpip("127.0.0.1");
    info.set_tcpport(Port(Transport::Tcp));
    info.set_serversessionid(kSessionId);
    info.set_roomid(kRoomId);
    info.set_mapid(mapId);
    if (offered == Transport::Kcp) {
        info.set_kcpip("127.0.0.1");
        info.set_kcpport(Port(Transport::Kcp));
    } else if (offered == Transport::ReliableUdp) {
        info.set_udpip("127.0.0.1");
        info.set_udpport(Port(Transport::ReliableUdp));
    }
    return info;
}

void BattleTestServer::ShareRoom(int seats) {
    m_impl->tcp->KeepEveryClient();
    std::lock_guard guard(m_impl->lock);
    m_impl->sharedSeats = std::max(1, seats);
}

int BattleTestServer::Seats() const {
    std::lock_guard guard(m_impl->lock);
    return static_cast<int>(m_impl->members.size());
}

int BattleTestServer::RelayedMoves() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->relayedMoves;
}

int BattleTestServer::RelayedShots() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->relayedShots;
}

void BattleTestServer::SetRemotePlayers(std::vector<RemotePlayer> players) {
    std::lock_guard guard(m_impl->lock);
    m_impl->remotes = std::move(players);
}

void BattleTestServer::RefuseJoins(std::int32_t reason) {
    std::lock_guard guard(m_impl->lock);
    m_impl->refuseReason = reason;
}

void BattleTestServer::SetMinimalRoom(bool minimal) {
    std::lock_guard guard(m_impl->lock);
    m_impl->minimalRoom = minimal;
}

void BattleTestServer::OmitOwnPlayer(bool omit) {
    std::lock_guard guard(m_impl->lock);
    m_impl->omitOwn = omit;
}

void BattleTestServer::AnswerReconnects(ReconnectAnswer answer) {
    std::lock_guard guard(m_impl->lock);
    m_impl->reconnect = answer;
}

void BattleTestServer::SetBattleBegun(bool begun) {
    std::lock_guard guard(m_impl->lock);
    m_impl->begun = begun;
}

void BattleTestServer::HoldLoadEnds(bool hold) {
    std::lock_guard guard(m_impl->lock);
    m_impl->holdLoadEnds = hold;
}

void BattleTestServer::DropAfter(int msgType) {
    std::lock_guard guard(m_impl->lock);
    m_impl->dropAfter = msgType;
}

void BattleTestServer::Drop() {
    std::lock_guard guard(m_impl->lock);
    m_impl->dropAt = std::chrono::steady_clock::now();
}

void BattleTestServer::CloseTcpPort() {
    std::unique_ptr<LoopbackPeer> closing;
    {
        std::lock_guard guard(m_impl->lock);
        closing = std::move(m_impl->tcp);
    }
    closing.reset();
}

int BattleTestServer::PacketsIn() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->packetsIn;
}

int BattleTestServer::MoveFrames() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->moveFrames;
}

void BattleTestServer::Push(int msgType, const google::protobuf::Message& body) {
    std::lock_guard guard(m_impl->lock);
    m_impl->pushes.push_back(Answer::Of(msgType, body));
}

void BattleTestServer::Push(const std::vector<std::pair<int, const google::protobuf::Message*>>& bodies) {
    std::lock_guard guard(m_impl->lock);
    for (const auto& [msgType, body] : bodies) {
        m_impl->pushes.push_back(Answer::Of(msgType, *body));
    }
}

bool BattleTestServer::SetScript(Script script) {
    std::shared_ptr<const RoomMap> map;
    if (script == Script::Battle) {
        {
            std::lock_guard guard(m_impl->lock);
            map = m_impl->roomMap;
        }
        if (!map) {
            if (auto loaded = LoadRoomMap(KESTROW_BATTLE_ROOM_CONTENT)) {
                map = std::make_shared<const RoomMap>(std::move(*loaded));
            }
        }
    }
    std::lock_guard guard(m_impl->lock);
    m_impl->script = script;
    if (map) {
        m_impl->roomMap = std::move(map);
    }
    return script != Script::Battle || m_impl->roomMap != nullptr;
}

void BattleTestServer::UseClock(std::shared_ptr<const engine::IClock> clock) {
    std::lock_guard guard(m_impl->lock);
    // The room's seconds and the client's last report go on from where they are; a room nothing
    // has come to yet starts at the clock's now, so that its seconds are the clock's to the last
    // bit however long it took to make (a due time on a frame's edge falls the same way each run).
    const double now = m_impl->ClockSeconds();
    const double to = clock ? clock->Now() : now;
    const double shift = clock && m_impl->packetsIn == 0 ? to - m_impl->start : to - now;
    m_impl->start += shift;
    m_impl->clientClockAt += shift;
    m_impl->clock = std::move(clock);
}

void BattleTestServer::SetEndless(bool endless) {
    std::lock_guard guard(m_impl->lock);
    m_impl->endless = endless;
}

void BattleTestServer::SetRoomEndSink(std::function<void(const RoomEnd&)> sink) {
    std::lock_guard guard(m_impl->lock);
    m_impl->roomEndSink = std::move(sink);
}

std::optional<RoomAnnounce> BattleTestServer::Room() const {
    std::lock_guard guard(m_impl->lock);
    if (!m_impl->BattleScripted()) {
        return std::nullopt;
    }
    const BattleRoomRule rule = m_impl->FightRule();
    return RoomAnnounce{rule.mapId, rule.roomType};
}

int BattleTestServer::HitsAccepted() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->room ? m_impl->room->hitsAccepted() : 0;
}

int BattleTestServer::HitsRefused() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->room ? m_impl->room->hitsRefused() : 0;
}

int BattleTestServer::MovesRefused() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->room ? m_impl->room->checks().movesRefused() : 0;
}

int BattleTestServer::TeamScore(int team) const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->room ? m_impl->room->Score(team) : 0;
}

bool BattleTestServer::RoomEnded() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->room && m_impl->room->over();
}

bool BattleTestServer::SetMode(std::string_view name) {
    const ModeScript* mode = FindModeScript(name);
    std::lock_guard guard(m_impl->lock);
    m_impl->mode = mode;
    return mode != nullptr;
}

int BattleTestServer::ModeStates() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->modeStates;
}

void BattleTestServer::SetNoticeSink(std::function<void(const std::string&)> sink) {
    std::lock_guard guard(m_impl->lock);
    m_impl->noticeSink = std::move(sink);
}

std::vector<std::int32_t> BattleTestServer::TeachRequests() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->teach.confirmedRequests();
}

std::vector<std::int32_t> BattleTestServer::TeachSteps() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->teach.steps();
}

int BattleTestServer::Shots() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->shots;
}

int BattleTestServer::Hits() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->hits;
}

int BattleTestServer::ExitRequests() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->exitRequests;
}

int BattleTestServer::SlotUses() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->CountOf(ids::CSP_UseSlot);
}

int BattleTestServer::LockReports() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->CountOf(ids::CSP_AimLockCrit) + m_impl->CountOf(ids::CSP_AimLockCritEnd) +
           m_impl->CountOf(ids::CSP_SkillLock);
}

int BattleTestServer::SkillCancels() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->CountOf(ids::CSP_CancelSkill);
}

namespace {

// The battle script's refused shots and where the accepted ones came from over the shooter's feet.
std::string MuzzleTally(const BattleScript* room) {
    if (room == nullptr) {
        return {};
    }
    const RoomChecks& checks = room->checks();
    std::string line = fmt::format(", {} shots refused, {} not from the head, {} moves after the end",
                                   checks.shotsRefused(), checks.muzzlesRefused(), room->movesAfterEnd());
    if (const auto muzzles = checks.muzzles()) {
        line += fmt::format(", fired {:.2f}-{:.2f} m over the feet and up to {:.2f} m aside", muzzles->low,
                            muzzles->high, muzzles->aside);
    }
    return line;
}

}  // namespace

std::string BattleTestServer::Tally() const {
    std::lock_guard guard(m_impl->lock);
    const Impl& impl = *m_impl;
    int deaths = 0;
    for (const auto& [id, fighter] : impl.fighters) {
        deaths += fighter.deaths;
    }
    // Every death in the battle script's room is a kill.
    if (impl.room) {
        deaths += impl.room->Score(1) + impl.room->Score(2);
    }
    const std::string counts = fmt::format(
        "{} packets in, {} move frames, {} shots, {} hits, {} exit requests, {} slot uses, {} lock reports, "
        "{} skill cancels, {} summoned created, {} ended, {} summoned sightings, {} deaths, "
        "{} revive requests, {} hero changes, {} revive stops, moved {:.1f} m, {} mode states, {} shots, "
        "{} hits accepted, {} hits refused, {} moves refused",
        impl.packetsIn, impl.moveFrames, impl.shots, impl.hits, impl.exitRequests,
        impl.CountOf(ids::CSP_UseSlot),
        impl.CountOf(ids::CSP_AimLockCrit) + impl.CountOf(ids::CSP_AimLockCritEnd) +
            impl.CountOf(ids::CSP_SkillLock),
        impl.CountOf(ids::CSP_CancelSkill), impl.summonedCreated, impl.summonedEnded,
        impl.CountOf(ids::CSP_SummonedVisible), deaths, impl.CountOf(ids::CSP_ReviveNow),
        impl.CountOf(ids::CSP_ChangeProfession), impl.CountOf(ids::CSP_ReviveStop), impl.moved,
        impl.modeStates, impl.shots, impl.room ? impl.room->hitsAccepted() : impl.hits,
        impl.room ? impl.room->hitsRefused() : 0, impl.room ? impl.room->checks().movesRefused() : 0);
    return counts + MuzzleTally(impl.room.get());
}

void BattleTestServer::SetRoomSeconds(std::optional<float> seconds) {
    std::lock_guard guard(m_impl->lock);
    m_impl->roomSeconds = seconds;
}

void BattleTestServer::SetRoomWinner(std::int32_t team) {
    std::lock_guard guard(m_impl->lock);
    m_impl->roomWinner = team;
}

void BattleTestServer::RefuseRevives(bool refuse) {
    std::lock_guard guard(m_impl->lock);
    m_impl->refuseRevives = refuse;
}

float BattleTestServer::MovedMetres() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->moved;
}

int BattleTestServer::SummonedCreated() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->summonedCreated;
}

int BattleTestServer::SummonedEnded() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->summonedEnded;
}

int BattleTestServer::SummonedSightings() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->CountOf(ids::CSP_SummonedVisible);
}

std::vector<std::int32_t> BattleTestServer::LiveSummoned() const {
    std::lock_guard guard(m_impl->lock);
    std::vector<std::int32_t> uids;
    for (const auto& [uid, info] : m_impl->liveSummoned) {
        uids.push_back(uid);
    }
    return uids;
}

int BattleTestServer::Count(int msgType) const {
    std::lock_guard guard(m_impl->lock);
    const auto it = m_impl->bodies.find(msgType);
    return it == m_impl->bodies.end() ? 0 : static_cast<int>(it->second.size());
}

std::vector<std::vector<std::uint8_t>> BattleTestServer::Bodies(int msgType) const {
    std::lock_guard guard(m_impl->lock);
    const auto it = m_impl->bodies.find(msgType);
    return it == m_impl->bodies.end() ? std::vector<std::vector<std::uint8_t>>{} : it->second;
}

std::optional<BattleTestServer::Transport> BattleTestServer::LastTransport() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->last;
}

std::string BattleTestServer::IdCounts() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->ids.Format();
}

std::vector<std::string> BattleTestServer::Transcript() const {
    std::lock_guard guard(m_impl->lock);
    return m_impl->transcript;
}

bool BattleTestServer::WriteTranscript(const std::string& path) {
    std::lock_guard guard(m_impl->lock);
    m_impl->transcriptFile.open(path, std::ios::out | std::ios::trunc);
    return m_impl->transcriptFile.is_open();
}

bool BattleTestServer::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) const {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace kestrow::testing
