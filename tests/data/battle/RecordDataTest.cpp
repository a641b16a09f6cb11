// The battle history: battles newest first, teams padded to two, the own side of each battle.
#include <gtest/gtest.h>

#include "Battle.pb.h"
#include "app/text/Localization.h"
#include "app/ui/UITables.h"
#include "data/battle/RecordData.h"
#include "framework/util/DateTime.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::data {
namespace {

using testing::DataFixture;

// The defaults let a test write just what matters: {3, 1} is another player's row with three kills
// and one death, and {1, 0, true} is the own row.
struct Row {
    std::int32_t kills = 0;
    std::int32_t deaths = 0;
    bool self = false;
    bool mvp = false;
};

// The team's kill count is ten times its id and has nothing to do with its rows, so a score read
// from the message cannot be mistaken for a sum over the players. A result of 1 is a win and -1 a
// loss.
void AddTeam(message::BattleRecordMsg& battle, std::int32_t id, std::int32_t result, std::vector<Row> rows) {
    auto* team = battle.add_teams();
    team->set_teamid(id);
    team->set_result(result);
    team->set_killcount(id * 10);
    for (const Row& r : rows) {
        auto* row = team->add_records();
        row->set_killnum(r.kills);
        row->set_deadnum(r.deaths);
        row->set_isself(r.self);
        row->set_mvp(r.mvp);
        row->set_avatarid(3);
        row->set_playername("p");
    }
}

class RecordDataTest : public ::testing::Test {
protected:
    DataFixture m_data;
};

TEST_F(RecordDataTest, BattlesAreCopiedNewestFirstWithTheirSums) {
    message::BattleRecordReply reply;
    // The times are in no order: simply reversing the list would give 2000, 3000, 1000 and fail,
    // so the history has to sort.
    for (const std::int64_t time : {1000, 3000, 2000}) {
        auto* battle = reply.add_records();
        battle->set_battletime(time);
        // The own row comes second, so it must be found by its flag and not by its position.
        AddTeam(*battle, 1, 1, {{3, 1}, {4, 2, true, true}});
        AddTeam(*battle, 2, -1, {{1, 5}});
    }
    RecordData history;
    history.SetData(&reply);
    // The message is emptied before anything is read, so the history must hold copies and no
    // pointers into the reply.
    reply.Clear();
    ASSERT_EQ(history.battles().size(), 3u);
    EXPECT_EQ(history.battles()[0].battleTimes(), 3000);
    EXPECT_EQ(history.battles()[1].battleTimes(), 2000);
    EXPECT_EQ(history.battles()[2].battleTimes(), 1000);

    const RecordBattleData& battle = history.battles()[0];
    EXPECT_EQ(battle.myTeam()->teamId(), 1);
    // The sums run over the rows, 3 + 4 kills and 1 + 2 deaths, while the score below is the
    // message's own count of 10.
    EXPECT_EQ(battle.myTeam()->totalKill(), 7);
    EXPECT_EQ(battle.myTeam()->totalDeath(), 3);
    EXPECT_EQ(battle.myTeam()->killScore(), 10);
    EXPECT_EQ(battle.enemyTeam()->teamId(), 2);
    EXPECT_EQ(battle.winState(), EWinState::Win);
    EXPECT_TRUE(battle.isMVP());
    EXPECT_EQ(battle.myself()->killNum(), 4);
    EXPECT_EQ(battle.enemyTeam()->winState(), EWinState::Lose);
    EXPECT_EQ(battle.GetDateTime().ToUnixMilliseconds(), 3000);

    // A null reply is accepted and drops the battles of the previous one.
    history.SetData(nullptr);
    EXPECT_TRUE(history.battles().empty());
}

TEST_F(RecordDataTest, OneTeamIsPaddedAndNoOwnRowFallsBackToTheFirstTeam) {
    message::BattleRecordMsg single;
    AddTeam(single, 4, 0, {{2, 2}});
    RecordBattleData battle;
    battle.SetData(single);
    ASSERT_EQ(battle.teams().size(), 2u);
    // This refers into the battle's own team list, so it is read only before the next SetData
    // rebuilds that list.
    const RecordTeamData& padding = battle.teams()[1];
    EXPECT_TRUE(padding.players().empty());
    EXPECT_EQ(padding.teamId(), 0);
    EXPECT_EQ(padding.totalKill(), 0);
    // No row is the own one: the first team stands in, but it is no teammate record.
    EXPECT_EQ(battle.myTeam(), &battle.teams()[0]);
    EXPECT_EQ(battle.enemyTeam(), &padding);
    EXPECT_EQ(battle.myself(), nullptr);
    EXPECT_FALSE(battle.isMVP());
    EXPECT_EQ(battle.teammateRecord(), nullptr);
    // The enemy record is the first team without an own row. Here that is the very team that also
    // stands in as the own one.
    EXPECT_EQ(battle.enemyRecord(), &battle.teams()[0]);

    message::BattleRecordMsg own;
    AddTeam(own, 1, 1, {{1, 0, true}});
    // The same object is filled again, so the old teams have to go first; the size check below
    // would catch leftovers.
    battle.SetData(own);
    ASSERT_EQ(battle.teams().size(), 2u);
    EXPECT_EQ(battle.teammateRecord(), &battle.teams()[0]);
    EXPECT_EQ(battle.enemyRecord(), &battle.teams()[1]);  // the empty team qualifies
}

TEST_F(RecordDataTest, ModeNameAndAvatarComeFromTheirRowsOrAreEmpty) {
    DataFixture::Load<config::TableRoomRule>(testing::columns::kTableRoomRule,
                                             R"({"id": 9, "nameID": "MODE_9"})");
    DataFixture::Load<config::TextData>(R"(["id:string", "unused:int", "text:string"])",
                                        R"(["MODE_9", 0, "Conquest"])");
    DataFixture::Load<app::TableAvatar>(
        R"(["id:int", "image:string", "unlockCondition:int", "conditionNum:int"])",
        R"([3, "avatar_3", 0, 0])");
    // The name takes two steps: room rule 9 gives the key MODE_9, and the text table turns that
    // into Conquest.
    app::Localization::CreateInstance();
    message::BattleRecordMsg msg;
    msg.set_roomruleid(9);
    AddTeam(msg, 1, 1, {{1, 0, true}});
    RecordBattleData battle;
    battle.SetData(msg);
    EXPECT_EQ(battle.modeName(), "Conquest");
    EXPECT_EQ(battle.myself()->avatarIcon(), "avatar_3");
    // Neither rule 10 nor avatar 4 has a row. The object still holds the earlier name and icon, so
    // both must become empty and not stay as they were.
    msg.set_roomruleid(10);
    msg.mutable_teams(0)->mutable_records(0)->set_avatarid(4);
    battle.SetData(msg);
    EXPECT_EQ(battle.modeName(), "");
    EXPECT_EQ(battle.myself()->avatarIcon(), "");
}

// A time the calendar cannot hold would overflow the tick count: it is refused (read as 0) with
// one line, and the battle is kept.
TEST_F(RecordDataTest, BattleTimesOutsideTheCalendarAreRefusedOnce) {
    using framework::DateTime;
    struct Case {
        std::int64_t time;
        std::int64_t kept;
        int year;
    };
    // Values far outside and one millisecond past each end are refused, while the two ends
    // themselves are kept.
    const Case cases[] = {
        {std::int64_t{1} << 62, 0, 1970},
        {-(std::int64_t{1} << 62), 0, 1970},
        {DateTime::kMaxUnixMilliseconds + 1, 0, 1970},
        {DateTime::kMinUnixMilliseconds - 1, 0, 1970},
        {DateTime::kMaxUnixMilliseconds, DateTime::kMaxUnixMilliseconds, 9999},
        {DateTime::kMinUnixMilliseconds, DateTime::kMinUnixMilliseconds, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // The log lives as long as the test, so without this a line from an earlier case would be
        // counted again.
        m_data.log().lines.clear();
        message::BattleRecordReply reply;
        auto* msg = reply.add_records();
        msg->set_battletime(c.time);
        AddTeam(*msg, 1, 1, {{2, 1, true}});
        RecordData history;
        history.SetData(&reply);
        ASSERT_EQ(history.battles().size(), 1u);
        const RecordBattleData& battle = history.battles().front();
        EXPECT_EQ(battle.battleTimes(), c.kept);
        // A refused time is read as 0, the start of Unix time, which explains the year 1970 in
        // those cases.
        EXPECT_EQ(battle.GetDateTime().Year(), c.year);
        EXPECT_EQ(battle.myTeam()->totalKill(), 2);
        // Equal values mean that the time was accepted, and then no line may be written.
        EXPECT_EQ(m_data.log().CountContaining("outside the calendar"), c.kept == c.time ? 0u : 1u);
    }
}

}  // namespace
}  // namespace kestrow::data
