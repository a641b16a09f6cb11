// The room's comings and goings: one of the others leaves near the end and the room plays on
// without it, the own player's rescue is reported as it begins and stops, each team's first kill
// starts its kill timer, the own player's revival brings the rifle's record, and a
// reconnect's snapshot lists the room's objects and drops as they are.

#include <gtest/gtest.h>

#include <google/protobuf/message.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CSP_SavePlayer.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_ItemDropDelete.pb.h"
#include "SCP_ItemDropped.pb.h"
#include "SCP_MoveSync.pb.h"
#include "SCP_PlayerExitOther.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_PlayerSavingUpdate.pb.h"
#include "SCP_PlayerWeaponInfo.pb.h"
#include "SCP_SummonedCreate.pb.h"
#include "SCP_SummonedDead.pb.h"
#include "SCP_SummonedExplode.pb.h"
#include "SCP_TeamKillTimer.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/BattleScript.h"
#include "tests/peers/battle/RoomLife.h"
#include "tests/peers/battle/RoomRoster.h"
#include "tests/peers/battle/RoomSummons.h"

namespace kestrow::testing {
namespace {

namespace roster_ids = ::kestrow::protocol::ids;

// Every packet in the order it went out.
struct RosterSink final : RoomPacketSink {
    std::vector<std::pair<int, std::string>> sent;
    void Send(int msgType, const google::protobuf::Message& body) override {
        sent.emplace_back(msgType, body.SerializeAsString());
    }
    template <class M>
    std::vector<M> All(int id) const {
        std::vector<M> all;
        for (const auto& [type, body] : sent) {
            if (type == id) {
                all.emplace_back().ParseFromString(body);
            }
        }
        return all;
    }
};

TEST(RoomRoster, TheOwnPlayersRescueIsReportedAsItBeginsAndAsItStops) {
    const std::vector<RoomLife::Body> bodies{
        {BattleScript::kOwnPlayerId, 1, {0, 0, 0}, true}, {3, 1, {4, 0, 0}, true}, {2, 2, {0, 0, 8}, true}};
    RoomLife life(nullptr);
    life.Start(0);
    RoomRoster roster(nullptr);
    RosterSink out;
    ASSERT_TRUE(life.TakesDown(bodies[1], 2, bodies[0], 1));
    roster.WatchRescue(life, bodies, 1, out);
    EXPECT_TRUE(out.sent.empty()) << "down, but nobody saves it yet";

    message::CSP_SavePlayer save;
    save.set_targetplayerid(3);
    const std::string bytes = save.SerializeAsString();
    life.OnClient(roster_ids::CSP_SavePlayer,
                  {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, 2, bodies, out);
    out.sent.clear();
    roster.WatchRescue(life, bodies, 2, out);
    roster.WatchRescue(life, bodies, 2.5f, out);
    life.Step(2 + RoomLife::kSaveSeconds, bodies, out);
    roster.WatchRescue(life, bodies, 2 + RoomLife::kSaveSeconds, out);
    roster.WatchRescue(life, bodies, 6, out);

    const auto reports = out.All<message::SCP_PlayerSavingUpdate>(roster_ids::SCP_PlayerSavingUpdate);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].state(), message::CustomEnum::begin);
    EXPECT_EQ(reports[0].playerid(), 3);
    EXPECT_EQ(reports[0].savingplayerid(), BattleScript::kOwnPlayerId);
    EXPECT_FLOAT_EQ(reports[0].begintime(), 2);
    EXPECT_EQ(reports[1].state(), message::CustomEnum::stop);
    EXPECT_EQ(reports[1].playerid(), 3);
    EXPECT_EQ(roster.rescueReports(), 2);
}

TEST(RoomRoster, EachTeamsFirstKillStartsItsTimerAndARevivalBringsTheRiflesRecord) {
    RoomRoster roster(nullptr);
    RosterSink out;
    for (const std::int32_t team : {1, 1, 2, 2, 0, 3}) {
        roster.Kill(team, out);
    }
    const auto timers = out.All<message::SCP_TeamKillTimer>(roster_ids::SCP_TeamKillTimer);
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers[0].teamid(), 1);
    EXPECT_EQ(timers[1].teamid(), 2);

    out.sent.clear();
    roster.OwnRevived(6, out);
    const auto records = out.All<message::SCP_PlayerWeaponInfo>(roster_ids::SCP_PlayerWeaponInfo);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].weaponid(), RoomRoster::kRifle);
    EXPECT_EQ(records[0].weaponbulletnum(), records[0].magazinecapacity());
    EXPECT_FLOAT_EQ(records[0].servertime(), 6);
}

TEST(RoomRoster, TheLastOfTheOthersLeavesNearTheEndAndTheRoomPlaysOnWithoutIt) {
    const auto map = LoadRoomMap(KESTROW_SAMPLE_CONTENT_DIR);
    ASSERT_TRUE(map.has_value());
    BattleScript room(*map, {});
    const std::int32_t last = room.Seats().back().playerId;
    const std::size_t seats = room.Seats().size();
    RosterSink out;
    room.Start(0.0f);
    float leftAt = -1;
    for (float t = 0; t < 90.0f && !room.over(); t += 1.0f / 30) {
        const std::size_t before = out.sent.size();
        room.Step(t, out);
        for (std::size_t i = before; i < out.sent.size() && leftAt < 0; ++i) {
            leftAt = out.sent[i].first == roster_ids::SCP_PlayerExitOther ? t : leftAt;
        }
    }
    ASSERT_TRUE(room.over());
    const auto exits = out.All<message::SCP_PlayerExitOther>(roster_ids::SCP_PlayerExitOther);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0].playerid(), last);
    EXPECT_GE(leftAt, QuickBattleRule().seconds * RoomRoster::kLeaveShare);
    EXPECT_LT(leftAt, QuickBattleRule().seconds);

    // After it: no move of it, no seat, no place in the result.
    bool movedAfter = false;
    bool after = false;
    for (const auto& [type, body] : out.sent) {
        after = after || type == roster_ids::SCP_PlayerExitOther;
        if (after && type == roster_ids::SCP_MoveSync) {
            message::SCP_MoveSync moves;
            moves.ParseFromString(body);
            movedAfter = movedAfter || std::any_of(moves.moveinfolist().begin(), moves.moveinfolist().end(),
                                                   [last](const auto& m) { return m.playerid() == last; });
        }
    }
    EXPECT_FALSE(movedAfter);
    EXPECT_EQ(room.Seats().size(), seats - 1);
    EXPECT_FALSE(room.PositionOf(last).has_value());
    const auto& players = room.end()->players;
    EXPECT_TRUE(
        std::none_of(players.begin(), players.end(), [last](const auto& p) { return p.playerId == last; }));
}

// What the client rebuilds its room from after a reconnect: every object the room made and has
// not ended, every drop lying and not taken.
TEST(RoomRoster, AReconnectsSnapshotListsTheObjectsAndDropsTheRoomHasNow) {
    const auto map = LoadRoomMap(KESTROW_SAMPLE_CONTENT_DIR);
    ASSERT_TRUE(map.has_value());
    BattleScript room(*map, {});
    RosterSink out;
    room.Start(0.0f);
    std::set<std::int32_t> live;
    std::set<std::int32_t> lying;
    // What the room has now, from what it sent: stepped until objects and a drop are both there.
    const auto tally = [&] {
        live.clear();
        lying.clear();
        for (const auto& made : out.All<message::SCP_SummonedCreate>(roster_ids::SCP_SummonedCreate)) {
            live.insert(made.motioninfo().uid());
        }
        for (const auto& gone : out.All<message::SCP_SummonedDead>(roster_ids::SCP_SummonedDead)) {
            live.erase(gone.summoneduid());
        }
        for (const auto& burst : out.All<message::SCP_SummonedExplode>(roster_ids::SCP_SummonedExplode)) {
            live.erase(burst.motionuid());
        }
        for (const auto& drop : out.All<message::SCP_ItemDropped>(roster_ids::SCP_ItemDropped)) {
            lying.insert(drop.dropid());
        }
        for (const auto& taken : out.All<message::SCP_ItemDropDelete>(roster_ids::SCP_ItemDropDelete)) {
            lying.erase(taken.dropid());
        }
        return !live.empty() && !lying.empty();
    };
    for (float t = 0; t < 60.0f && !room.over(); t += 1.0f / 30) {
        room.Step(t, out);
        if (tally()) {
            break;
        }
    }
    ASSERT_FALSE(live.empty()) << "the room's waves made objects by now";
    ASSERT_FALSE(lying.empty()) << "a death left a supply";

    message::SCP_PlayerJoinLoadEnd snapshot;
    room.ListObjects(snapshot);
    std::set<std::int32_t> listed;
    for (const auto& object : snapshot.motioninfolist()) {
        listed.insert(object.uid());
    }
    std::set<std::int32_t> listedDrops;
    for (const auto& drop : snapshot.itemlist()) {
        listedDrops.insert(drop.dropid());
        EXPECT_EQ(drop.dropstate(), message::CustomEnum::item_active);
    }
    EXPECT_EQ(listed, live);
    EXPECT_EQ(listedDrops, lying);
}

}  // namespace
}  // namespace kestrow::testing
