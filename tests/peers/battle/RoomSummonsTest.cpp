// The room's summoned objects: each of the others' kinds is made, works as its kind does (shots
// from the object, flames started and stopped, rockets launched and bursting) and ends; a hidden
// mine shows once its sighting is reported; the own player's items are answered; and a death by an
// object names it.

#include <gtest/gtest.h>

#include <google/protobuf/message.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CSP_CancelSkill.pb.h"
#include "CSP_SummonedVisible.pb.h"
#include "CSP_UseSlot.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_BatteryRobotMoveSync.pb.h"
#include "SCP_FireSummoned.pb.h"
#include "SCP_FireSync.pb.h"
#include "SCP_MotionStatusUpdate.pb.h"
#include "SCP_PlayerDead.pb.h"
#include "SCP_SpoutFlames.pb.h"
#include "SCP_SummonedCreate.pb.h"
#include "SCP_SummonedDead.pb.h"
#include "SCP_SummonedExplode.pb.h"
#include "SCP_UseSlot.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/BattleScript.h"
#include "tests/peers/battle/RoomSummons.h"

namespace kestrow::testing {
namespace {

namespace summon_ids = ::kestrow::protocol::ids;
using message::CustomEnum;

class SummonsRecorder final : public RoomPacketSink {
public:
    void Send(int msgType, const google::protobuf::Message& body) override {
        packets.emplace_back(msgType, body.SerializeAsString());
    }
    template <class T>
    std::vector<T> All(int msgType) const {
        std::vector<T> out;
        for (const auto& [type, bytes] : packets) {
            if (type == msgType) {
                out.emplace_back().ParseFromString(bytes);
            }
        }
        return out;
    }
    std::vector<std::pair<int, std::string>> packets;
};

// The own player at the origin, one of the others 10 m ahead and a second beside it; hurts noted.
class SummonsRoom final : public RoomSummonsRoom {
public:
    std::optional<RoomPoint> OwnAt() const override {
        return ownAlive ? std::optional<RoomPoint>(own) : std::nullopt;
    }
    std::int32_t AnyEnemy() override { return 2; }
    std::optional<RoomPoint> LivingAt(std::int32_t player) const override {
        const auto it = others.find(player);
        return it != others.end() ? std::optional<RoomPoint>(it->second) : std::nullopt;
    }
    int EnemiesNear(const RoomPoint& at, float reach, std::span<std::int32_t> into) const override {
        std::size_t count = 0;
        for (const auto& [id, where] : others) {
            if (count < into.size() && RoomDistance(at, where) <= reach) {
                into[count++] = id;
            }
        }
        return static_cast<int>(count);
    }
    void HurtByObject(std::int32_t owner, std::int32_t uid, const RoomPoint&, std::int32_t target,
                      std::int32_t damage, float, RoomPacketSink&) override {
        hurts.push_back({owner, uid, target, damage});
    }

    struct Hurt {
        std::int32_t owner, uid, target, damage;
    };
    RoomPoint own{0, 0, 0};
    bool ownAlive = true;
    std::map<std::int32_t, RoomPoint> others{{2, {0, 0, 10}}, {4, {1, 0, 10}}};
    std::vector<Hurt> hurts;
};

std::vector<std::uint8_t> SummonBytes(const google::protobuf::Message& message) {
    const std::string bytes = message.SerializeAsString();
    return {bytes.begin(), bytes.end()};
}

void RunUntil(RoomSummons& summons, SummonsRoom& room, SummonsRecorder& out, float& t, float until) {
    for (; t < until; t += 1.0f / 30) {
        summons.Step(t, room, out);
    }
}

// What each of the others' objects must have sent by its end.
struct SummonedKindCase {
    std::int32_t row;
    bool shoots;    // 8 with the object as a summoned shooter
    bool flames;    // 121 begin, then stop
    bool launches;  // 120 naming the object, each rocket bursting (74)
    bool moves;     // 84 of its uid; the drone's with the type the enum does not name
};

TEST(RoomSummons, EachOfTheOthersObjectsIsMadeWorksAsItsKindAndEnds) {
    const SummonedKindCase cases[] = {
        {RoomSummons::kArmedRobotRow, true, false, false, true},
        {RoomSummons::kFlameRobotRow, false, true, false, true},
        {RoomSummons::kElectricRobotRow, true, false, false, true},
        {RoomSummons::kLauncherRobotRow, false, false, true, true},
        {RoomSummons::kDroneRow, true, false, false, true},
        {RoomSummons::kMineRow, false, false, false, false},
        {RoomSummons::kKnifeRow, false, false, false, false},
        {RoomSummons::kFireSeaRow, false, false, false, false},
        {RoomSummons::kInstrumentRow, false, false, false, false},
    };
    RoomSummons summons(1, {});
    SummonsRoom room;
    SummonsRecorder out;
    float t = 0;
    summons.Start(t);
    RunUntil(summons, room, out, t, 60);

    std::map<std::int32_t, std::int32_t> uidOf;  // row -> uid
    for (const auto& create : out.All<message::SCP_SummonedCreate>(summon_ids::SCP_SummonedCreate)) {
        EXPECT_EQ(create.motioninfo().ownerplayeruid(), 2);
        EXPECT_NE(create.motioninfo().id(), RoomSummons::kFireSeaRow) << "thrown from a slot, not made";
        uidOf[create.motioninfo().id()] = create.motioninfo().uid();
    }
    // The fire bomb is its owner's slot use, as every client hears one.
    for (const auto& use : out.All<message::SCP_UseSlot>(summon_ids::SCP_UseSlot)) {
        EXPECT_EQ(use.result(), CustomEnum::sucess);
        EXPECT_EQ(use.playeruid(), 2);
        EXPECT_EQ(use.skillid(), RoomSummons::kFireBombSkill);
        EXPECT_EQ(use.motioninfo().ownerplayeruid(), 2);
        uidOf[use.motioninfo().id()] = use.motioninfo().uid();
    }
    std::set<std::int32_t> ended;
    for (const auto& dead : out.All<message::SCP_SummonedDead>(summon_ids::SCP_SummonedDead)) {
        ended.insert(dead.summoneduid());
    }
    for (const auto& blast : out.All<message::SCP_SummonedExplode>(summon_ids::SCP_SummonedExplode)) {
        ended.insert(blast.motionuid());
    }
    const auto shots = out.All<message::SCP_FireSync>(summon_ids::SCP_FireSync);
    const auto flames = out.All<message::SCP_SpoutFlames>(summon_ids::SCP_SpoutFlames);
    const auto launches = out.All<message::SCP_FireSummoned>(summon_ids::SCP_FireSummoned);
    const auto moves = out.All<message::SCP_BatteryRobotMoveSync>(summon_ids::SCP_BatteryRobotMoveSync);
    for (const SummonedKindCase& kind : cases) {
        SCOPED_TRACE(kind.row);
        ASSERT_TRUE(uidOf.contains(kind.row)) << "never made";
        const std::int32_t uid = uidOf[kind.row];
        EXPECT_TRUE(ended.contains(uid)) << "never ended";
        const bool shot = std::any_of(shots.begin(), shots.end(), [uid](const auto& s) {
            return s.fireobjectuid() == uid && s.firesourcetype() == CustomEnum::summoned;
        });
        EXPECT_EQ(shot, kind.shoots);
        std::vector<CustomEnum::SpoutFlamesType> jet;
        for (const auto& f : flames) {
            if (f.objectuid() == uid) {
                jet.push_back(f.type());
            }
        }
        const std::vector<CustomEnum::SpoutFlamesType> started{CustomEnum::SpoutBegin, CustomEnum::SpoutStop};
        EXPECT_EQ(jet, kind.flames ? started : std::vector<CustomEnum::SpoutFlamesType>{});
        int rockets = 0;
        for (const auto& launch : launches) {
            if (launch.objectuid() == uid) {
                ++rockets;
                EXPECT_EQ(launch.motioninfo().id(), RoomSummons::kRocketRow);
                EXPECT_TRUE(ended.contains(launch.motioninfo().uid())) << "a rocket that never burst";
            }
        }
        EXPECT_EQ(rockets > 0, kind.launches);
        const auto moved =
            std::find_if(moves.begin(), moves.end(), [uid](const auto& m) { return m.itemuid() == uid; });
        ASSERT_EQ(moved != moves.end(), kind.moves);
        if (kind.moves) {
            EXPECT_EQ(static_cast<int>(moved->summonedtype()), kind.row == RoomSummons::kDroneRow ? 9 : 6);
        }
    }
    // The objects hurt the own player, each hurt naming its object and owner.
    ASSERT_FALSE(room.hurts.empty());
    for (const auto& hurt : room.hurts) {
        EXPECT_EQ(hurt.owner, 2);
        EXPECT_EQ(hurt.target, BattleScript::kOwnPlayerId);
        EXPECT_GE(hurt.uid, RoomSummons::kFirstUid);
    }
}

TEST(RoomSummons, TheHiddenMineShowsOnceItsSightingIsReportedAndOnlyThen) {
    RoomSummons summons(1, {});
    SummonsRoom room;
    SummonsRecorder out;
    float t = 0;
    summons.Start(t);
    RunUntil(summons, room, out, t, RoomSummons::kWaveStarts[0] + 0.1f);
    const auto made = out.All<message::SCP_SummonedCreate>(summon_ids::SCP_SummonedCreate);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0].motioninfo().id(), RoomSummons::kMineRow);
    EXPECT_FALSE(made[0].motioninfo().isvisible());
    const std::int32_t mine = made[0].motioninfo().uid();

    const auto seen = [&](std::int32_t uid) {
        message::CSP_SummonedVisible report;
        report.set_servertime(t);
        report.set_motionuid(uid);
        out.packets.clear();
        EXPECT_TRUE(summons.OnClient(summon_ids::CSP_SummonedVisible, SummonBytes(report), t, room, out));
        return out.All<message::SCP_MotionStatusUpdate>(summon_ids::SCP_MotionStatusUpdate);
    };
    EXPECT_TRUE(seen(mine + 100).empty()) << "an unknown object";
    const auto shown = seen(mine);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].motioninfo().uid(), mine);
    EXPECT_TRUE(shown[0].motioninfo().isvisible());
    EXPECT_EQ(shown[0].motioninfo().state(), CustomEnum::standby);
    EXPECT_TRUE(seen(mine).empty()) << "already shown";
    EXPECT_EQ(summons.sightings(), 1);
}

// The others' mine is armed once it lies, pops up when the own player comes within its reach and
// bursts a fuse later; one the own player keeps away from never trips.
TEST(RoomSummons, AnArmedMineTripsOnTheOwnPlayerWithinItsReachAndBursts) {
    for (const bool near : {true, false}) {
        SCOPED_TRACE(near ? "the own player walks up" : "the own player stays away");
        RoomSummons summons(1, {});
        SummonsRoom room;
        SummonsRecorder out;
        float t = 0;
        summons.Start(t);
        RunUntil(summons, room, out, t, RoomSummons::kWaveStarts[0] + 0.1f);
        const std::int32_t mine =
            out.All<message::SCP_SummonedCreate>(summon_ids::SCP_SummonedCreate).at(0).motioninfo().uid();
        room.own = {0, 0, -20};  // out of its reach while it arms
        RunUntil(summons, room, out, t, t + 1.0f);
        std::vector<CustomEnum::MotionStateEnum> states;
        const auto statesOf = [&] {
            states.clear();
            for (const auto& s :
                 out.All<message::SCP_MotionStatusUpdate>(summon_ids::SCP_MotionStatusUpdate)) {
                if (s.motioninfo().uid() == mine) {
                    states.push_back(s.motioninfo().state());
                }
            }
            return states;
        };
        EXPECT_EQ(statesOf(), std::vector<CustomEnum::MotionStateEnum>{CustomEnum::work});
        if (near) {
            room.own = {0, 0, 0};
        }
        RunUntil(summons, room, out, t, t + 1.0f);
        bool burst = false;
        for (const auto& blast : out.All<message::SCP_SummonedExplode>(summon_ids::SCP_SummonedExplode)) {
            burst = burst || blast.motionuid() == mine;
        }
        EXPECT_FALSE(burst) << "not before its fuse";
        RunUntil(summons, room, out, t, t + 2.5f);
        for (const auto& blast : out.All<message::SCP_SummonedExplode>(summon_ids::SCP_SummonedExplode)) {
            burst = burst || blast.motionuid() == mine;
        }
        EXPECT_EQ(burst, near);
        const auto tripped =
            near ? std::vector<CustomEnum::MotionStateEnum>{CustomEnum::work, CustomEnum::trigger}
                 : std::vector<CustomEnum::MotionStateEnum>{CustomEnum::work};
        EXPECT_EQ(statesOf(), tripped);
    }
}

// The own player's item as its client reports it.
std::vector<std::uint8_t> OwnItem(std::int32_t row, std::int32_t uid, const RoomPoint& from,
                                  const RoomPoint& velocity, bool installed = false) {
    message::CSP_UseSlot use;
    use.set_slotid(RoomSummons::kItemSlot);
    auto& info = *use.mutable_motioninfo();
    info.set_id(row);
    info.set_uid(uid);
    info.set_ownerplayeruid(BattleScript::kOwnPlayerId);
    info.mutable_startposition()->set_x(from.x);
    info.mutable_startposition()->set_y(from.y);
    info.mutable_startposition()->set_z(from.z);
    info.mutable_startvelocity()->set_x(velocity.x);
    info.mutable_startvelocity()->set_y(velocity.y);
    info.mutable_startvelocity()->set_z(velocity.z);
    if (installed) {
        *info.mutable_installposition() = info.startposition();
    }
    return SummonBytes(use);
}

TEST(RoomSummons, TheOwnPlayersItemsAreAnswered) {
    RoomSummons summons(1, {});
    SummonsRoom room;
    room.ownAlive = false;  // no wave of the others in the way
    SummonsRecorder out;
    float t = 0;
    summons.Start(t);

    // A grenade thrown ahead bursts where it lands, before its fuse runs out, and hurts both of the
    // others near it.
    summons.OnClient(summon_ids::CSP_UseSlot, OwnItem(RoomSummons::kGrenadeRow, 7, {0, 1.5f, 0}, {0, 0, 14}),
                     t, room, out);
    RunUntil(summons, room, out, t, 2.0f);
    const auto blasts = out.All<message::SCP_SummonedExplode>(summon_ids::SCP_SummonedExplode);
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0].motionuid(), 7);
    EXPECT_NEAR(blasts[0].position().z(), 7.74f, 0.1f) << "where its arc meets the ground";
    EXPECT_NEAR(blasts[0].position().y(), 0.0f, 1e-3f);
    ASSERT_EQ(blasts[0].damageinfolist_size(), 2);
    ASSERT_EQ(room.hurts.size(), 2u);
    EXPECT_EQ(room.hurts[0].uid, 7);

    // A hook thrown beside the others catches the nearest; one thrown far away flies back empty.
    out.packets.clear();
    summons.OnClient(summon_ids::CSP_UseSlot, OwnItem(RoomSummons::kHookRow, 8, {0, 1.5f, 5}, {0, 0, 40}), t,
                     room, out);
    summons.OnClient(summon_ids::CSP_UseSlot, OwnItem(RoomSummons::kHookRow, 9, {0, 1.5f, -40}, {0, 0, -40}),
                     t, room, out);
    const auto hooks = out.All<message::SCP_MotionStatusUpdate>(summon_ids::SCP_MotionStatusUpdate);
    ASSERT_EQ(hooks.size(), 2u);
    EXPECT_EQ(hooks[0].motioninfo().targetid(), 2);
    EXPECT_EQ(hooks[0].motioninfo().state(), CustomEnum::work);
    EXPECT_EQ(hooks[1].motioninfo().targetid(), 0);

    // A placed mine is armed and ends when its time is up.
    out.packets.clear();
    summons.OnClient(summon_ids::CSP_UseSlot, OwnItem(RoomSummons::kMineRow, 10, {2, 0, 2}, {}, true), t,
                     room, out);
    RunUntil(summons, room, out, t, t + 9.0f);
    const auto states = out.All<message::SCP_MotionStatusUpdate>(summon_ids::SCP_MotionStatusUpdate);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].motioninfo().state(), CustomEnum::work);
    EXPECT_EQ(states[0].motioninfo().ownerplayeruid(), BattleScript::kOwnPlayerId);
    std::set<std::int32_t> ended;
    for (const auto& dead : out.All<message::SCP_SummonedDead>(summon_ids::SCP_SummonedDead)) {
        ended.insert(dead.summoneduid());
    }
    EXPECT_TRUE(ended.contains(8) && ended.contains(9) && ended.contains(10));

    // A remote charge set down beside the others waits for its detonator, which sets it off.
    out.packets.clear();
    room.hurts.clear();
    summons.OnClient(summon_ids::CSP_UseSlot, OwnItem(RoomSummons::kChargeRow, 11, {0, 0, 9}, {}, true), t,
                     room, out);
    RunUntil(summons, room, out, t, t + 3.0f);
    EXPECT_TRUE(out.All<message::SCP_SummonedExplode>(summon_ids::SCP_SummonedExplode).empty());
    message::CSP_UseSlot detonate;
    detonate.set_slotid(RoomSummons::kItemSlot);
    detonate.set_skillid(RoomSummons::kDetonateSkill);
    summons.OnClient(summon_ids::CSP_UseSlot, SummonBytes(detonate), t, room, out);
    const auto charge = out.All<message::SCP_SummonedExplode>(summon_ids::SCP_SummonedExplode);
    ASSERT_EQ(charge.size(), 1u);
    EXPECT_EQ(charge[0].motionuid(), 11);
    EXPECT_EQ(room.hurts.size(), 2u);
    summons.OnClient(summon_ids::CSP_UseSlot, SummonBytes(detonate), t, room, out);
    EXPECT_EQ(out.All<message::SCP_SummonedExplode>(summon_ids::SCP_SummonedExplode).size(), 1u)
        << "a charge goes off once";

    // A riot shield goes to work when raised and, put down (85), is taken away a moment later
    // rather than at the end of its time, once.
    out.packets.clear();
    constexpr std::int32_t kRiotShieldRow = 801;
    summons.OnClient(summon_ids::CSP_UseSlot, OwnItem(kRiotShieldRow, 12, {0, 1, 0.5f}, {}), t, room, out);
    const auto raised = out.All<message::SCP_MotionStatusUpdate>(summon_ids::SCP_MotionStatusUpdate);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].motioninfo().state(), CustomEnum::work);
    RunUntil(summons, room, out, t, t + 2.0f);
    EXPECT_TRUE(out.All<message::SCP_SummonedDead>(summon_ids::SCP_SummonedDead).empty());
    message::CSP_CancelSkill down;
    down.set_motionuid(12);
    summons.OnClient(summon_ids::CSP_CancelSkill, SummonBytes(down), t, room, out);
    RunUntil(summons, room, out, t, t + 1.5f);
    const auto away = out.All<message::SCP_SummonedDead>(summon_ids::SCP_SummonedDead);
    ASSERT_EQ(away.size(), 1u);
    EXPECT_EQ(away[0].summoneduid(), 12);
    RunUntil(summons, room, out, t, t + 8.0f);
    EXPECT_EQ(out.All<message::SCP_SummonedDead>(summon_ids::SCP_SummonedDead).size(), 1u);

    // A seeker mine set down 10 m short of the others rolls after one of them, each frame naming
    // it, and bursts at its feet.
    out.packets.clear();
    room.hurts.clear();
    summons.OnClient(summon_ids::CSP_UseSlot, OwnItem(RoomSummons::kSeekerRow, 12, {0, 0, 0}, {}, true), t,
                     room, out);
    RunUntil(summons, room, out, t, t + 4.0f);
    const auto rolls = out.All<message::SCP_BatteryRobotMoveSync>(summon_ids::SCP_BatteryRobotMoveSync);
    ASSERT_GE(rolls.size(), 5u);
    for (const auto& roll : rolls) {
        EXPECT_EQ(roll.itemuid(), 12);
        EXPECT_EQ(roll.summonedtype(), CustomEnum::seekerBoom);
        EXPECT_EQ(roll.targettype(), CustomEnum::targetIsPlayer);
        EXPECT_EQ(roll.targetid(), 2);
        EXPECT_NEAR(roll.targetposition().z(), 10.0f, 1e-3f);
    }
    EXPECT_GT(rolls.back().bodyposition().z(), rolls.front().bodyposition().z())
        << "it rolls toward its prey";
    const auto seeker = out.All<message::SCP_SummonedExplode>(summon_ids::SCP_SummonedExplode);
    ASSERT_EQ(seeker.size(), 1u);
    EXPECT_EQ(seeker[0].motionuid(), 12);
    EXPECT_GT(seeker[0].position().z(), 8.0f);
    EXPECT_EQ(room.hurts.size(), 2u);
}

// A held riot shield stays up until it is put down, past any item's time; the others' shots
// lower the life a reconnect's snapshot lists; a new shield ends the one held, and the holder's
// death puts it down.
TEST(RoomSummons, AHeldRiotShieldStaysUpUntilItIsPutDownAndKeepsItsLifeForTheSnapshot) {
    RoomSummons summons(1, {});
    SummonsRoom room;
    SummonsRecorder out;
    float t = 1;
    summons.Start(t);
    const auto listed = [&summons](std::int32_t uid) -> std::optional<message::MotionInfo> {
        google::protobuf::RepeatedPtrField<message::MotionInfo> live;
        summons.ListLive(live);
        for (const auto& info : live) {
            if (info.uid() == uid) {
                return info;
            }
        }
        return std::nullopt;
    };
    summons.OnClient(summon_ids::CSP_UseSlot, OwnItem(RoomSummons::kRiotShieldRow, 12, {0, 1, 0.5f}, {}), t,
                     room, out);
    RunUntil(summons, room, out, t, t + 12.0f);
    const auto up = summons.OwnAtWork(RoomSummons::kRiotShieldRow, t);
    ASSERT_TRUE(up.has_value()) << "no item time ends a held shield";
    EXPECT_EQ(up->uid, 12);
    EXPECT_FALSE(up->hit);
    summons.HurtOwn(12, 25000);
    EXPECT_TRUE(summons.OwnAtWork(RoomSummons::kRiotShieldRow, t)->hit);
    ASSERT_TRUE(listed(12).has_value());
    EXPECT_EQ(listed(12)->hp(), RoomSummons::kRiotShieldLife - 25000);
    EXPECT_EQ(listed(12)->maxhp(), RoomSummons::kRiotShieldLife);
    EXPECT_EQ(listed(12)->ownerplayeruid(), BattleScript::kOwnPlayerId);

    // Raised anew (a reconnect's take-out): the old one is taken away at once.
    summons.OnClient(summon_ids::CSP_UseSlot, OwnItem(RoomSummons::kRiotShieldRow, 13, {0, 1, 0.5f}, {}), t,
                     room, out);
    RunUntil(summons, room, out, t, t + 0.1f);
    const auto ended = out.All<message::SCP_SummonedDead>(summon_ids::SCP_SummonedDead);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].summoneduid(), 12);
    EXPECT_FALSE(listed(12).has_value());
    EXPECT_EQ(summons.OwnAtWork(RoomSummons::kRiotShieldRow, t)->uid, 13);

    summons.OwnDied(t);
    RunUntil(summons, room, out, t, t + 1.5f);
    EXPECT_FALSE(summons.OwnAtWork(RoomSummons::kRiotShieldRow, t).has_value()) << "put down with its holder";
    EXPECT_EQ(out.All<message::SCP_SummonedDead>(summon_ids::SCP_SummonedDead).size(), 2u);
}

TEST(RoomSummons, TheItemButtonBringsEachItemInTurnAndTheChargesDetonator) {
    std::vector<std::int32_t> turn{RoomSummons::kItemSkills[0]};
    for (std::size_t i = 0; i < std::size(RoomSummons::kItemSkills); ++i) {
        turn.push_back(RoomSummons::NextItemSkill(turn.back()));
    }
    EXPECT_EQ(turn, (std::vector<std::int32_t>{7306, 7320, 7316, 7310, 7311, 7308, 7309, 7307, 7306}));
    EXPECT_EQ(RoomSummons::NextItemSkill(RoomSummons::kChargeSkill), RoomSummons::kDetonateSkill);
    EXPECT_EQ(RoomSummons::NextItemSkill(1), RoomSummons::kItemSkills[0])
        << "an unknown skill starts the turn";
}

// Through the whole room: the own player, standing in the open, dies to an object at least once,
// and each such death names the object, is credited to its owner and comes from where it stands.
TEST(RoomSummons, ADeathByAnObjectNamesIt) {
    RoomMap map;
    map.spawnsA = {{0, 0, 0}};
    map.spawnsB = {{0, 0, 60}};  // out of the other's sight: only its objects reach the own player
    BattleScript::Options options;
    options.players = 2;
    options.endless = true;
    BattleScript room(map, options);
    SummonsRecorder out;
    room.Start(0);
    for (float t = 0; t < 60; t += 1.0f / 30) {
        room.Step(t, out);
    }
    std::map<std::int32_t, RoomPoint> placed;
    for (const auto& create : out.All<message::SCP_SummonedCreate>(summon_ids::SCP_SummonedCreate)) {
        const auto& at = create.motioninfo().installposition();
        placed[create.motioninfo().uid()] = {at.x(), at.y(), at.z()};
    }
    for (const auto& launch : out.All<message::SCP_FireSummoned>(summon_ids::SCP_FireSummoned)) {
        placed[launch.motioninfo().uid()] = {};
    }
    int byObject = 0;
    // Out of the other's sight, every death is an object's.
    for (const auto& dead : out.All<message::SCP_PlayerDead>(summon_ids::SCP_PlayerDead)) {
        EXPECT_EQ(dead.playeruuid(), BattleScript::kOwnPlayerId);
        EXPECT_EQ(dead.fireplayeruuid(), 2);
        EXPECT_EQ(dead.killway(), CustomEnum::kill_way_summoned);
        EXPECT_TRUE(placed.contains(dead.objectuid())) << dead.objectuid();
        ++byObject;
    }
    EXPECT_GT(byObject, 0);
}

}  // namespace
}  // namespace kestrow::testing
