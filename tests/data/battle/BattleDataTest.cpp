// The battle's selection, match, clock, score board and rewards.
#include <gtest/gtest.h>

#include <memory>

#include "Battle.pb.h"
#include "app/text/Localization.h"
#include "config/rows/SharedRows.h"
#include "data/battle/BattleResultData.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/BattleServices.h"
#include "data/battle/BattleTimeData.h"
#include "data/battle/GameplayTipsData.h"
#include "data/battle/MatchData.h"
#include "engine/Clock.h"
#include "framework/text/Format.h"
#include "net/clock/GameTimer.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/ArsenalFakes.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/data/GoodsFixtures.h"

namespace kestrow::data {
namespace {

using testing::DataFixture;

// Stands in for the players' registry with a uid that a test can change after the registry is
// installed.
struct FakeBattlePlayers : IBattlePlayerRegistry {
    std::int64_t hallUid = 0;
    std::int64_t mainPlayerHallUID() const override { return hallUid; }
};

// Rules 1 and 2 share map 7 and mode 2: the first in table order is the one in force.
void LoadRoomRules() {
    // Rule 3 is alone in mode 100, so an id of 1 or 3 tells which mode the selection matched.
    DataFixture::Load<config::TableRoomRule>(testing::columns::kTableRoomRule, R"(
        {"id": 1, "mapID": 7, "modeID": 2, "nameID": "MODE_KILL"},
        {"id": 2, "mapID": 7, "modeID": 2},
        {"id": 3, "mapID": 7, "modeID": 100})");
}

class BattleSelectionTest : public ::testing::Test {
protected:
    // m_data is constructed before this body, so the rules go into a table store that exists.
    BattleSelectionTest() { LoadRoomRules(); }

    DataFixture m_data;
};

TEST_F(BattleSelectionTest, TheFirstRuleOfMapAndModeIsChosenAndClearKeepsIt) {
    BattleSelection& selection = BattleSelection::CreateInstance();
    selection.SetData(ECompetition::Season, EGameMode::Kill, 7);
    EXPECT_EQ(selection.roomRuleID(), 1);
    EXPECT_EQ(selection.competitionIcon(), "icon_competition_season");
    // This overload takes plain numbers: 1 becomes the Normal competition and 100 the mode of rule
    // 3.
    selection.SetData(1, 100, 7);
    EXPECT_EQ(selection.roomRuleID(), 3);
    EXPECT_EQ(selection.competition(), ECompetition::Normal);
    // Normal reads the unknown icon, unlike Season, which has one named after it.
    EXPECT_EQ(selection.competitionIcon(), "icon_competition_unknown");

    // Clear resets the mode but leaves the map and the rule already found, so the rule can
    // disagree with the mode until the next Refresh.
    selection.Clear();
    EXPECT_EQ(selection.gameMode(), EGameMode::None);
    EXPECT_EQ(selection.mapID(), 7);
    EXPECT_EQ(selection.roomRuleID(), 3);
    // A refresh after the clear looks for map 7 in no mode.
    selection.Refresh();
    EXPECT_EQ(selection.tableRoomRule(), nullptr);
    EXPECT_EQ(selection.roomRuleID(), 0);
}

TEST_F(BattleSelectionTest, CompetitionNamesAreLocalised) {
    // The first string gives the columns with their types, the second the rows. The keys must
    // match those the selection looks up letter for letter.
    DataFixture::Load<config::TextData>(
        R"(["id:string", "unused:int", "text:string"])",
        R"(["COMPETITION_SEASON", 0, "Ranked"], ["COMPETION_NO_NAME", 0, "Casual"])");
    app::Localization::CreateInstance();
    BattleSelection selection;
    selection.SetData(ECompetition::Season, EGameMode::QuickPlay, 7);
    EXPECT_EQ(selection.competitionName(), "Ranked");
    selection.SetData(ECompetition::Activity, EGameMode::QuickPlay, 7);
    // Activity has no name of its own here and takes the COMPETION_NO_NAME text.
    EXPECT_EQ(selection.competitionName(), "Casual");
}

TEST_F(BattleSelectionTest, ALoadingTipTakesItsRowAndAMissingRowChangesNothing) {
    DataFixture::Load<config::TableGameplayTips>(R"(["id:int", "gamemode:int", "nameID:string"])",
                                                 R"([5, 2, "TIP_KILL"])");
    GameplayTipsData tip;
    tip.SetData(5);
    // Row 6 does not exist. The tip keeps what row 5 gave it, and the failed look-up is logged
    // once.
    tip.SetData(6);
    EXPECT_EQ(tip.nameID(), "TIP_KILL");
    EXPECT_EQ(tip.gameplayModeID(), 2);
    EXPECT_EQ(m_data.log().CountContaining("TableGameplayTips is null id=6"), 1u);
}

// Builds a push with one team for each inner list of uids. The server info is filled in even when
// there are no teams, and its map 7 and mode 2 match rules 1 and 2.
message::BattleStartInfoPush Push(std::initializer_list<std::initializer_list<std::int64_t>> teams) {
    message::BattleStartInfoPush push;
    for (const auto& team : teams) {
        auto* t = push.add_teams();
        for (const std::int64_t uid : team) {
            t->add_players()->set_playeruid(uid);
        }
    }
    auto* server = push.mutable_battleserverinfo();
    server->set_mapid(7);
    // The setters take the protocol's enum types, so the plain numbers need a cast.
    server->set_roomtype(static_cast<message::GlobalConst::RoomType>(2));
    server->set_battlemode(static_cast<message::GlobalConst::BattleMode>(2));
    return push;
}

// Reduces the players to their uids, in order, so that a side can be compared with a plain list.
std::vector<std::int64_t> Uids(const std::vector<message::MatchPlayerInfo>& players) {
    std::vector<std::int64_t> uids;
    for (const auto& p : players) {
        uids.push_back(p.playeruid());
    }
    return uids;
}

class MatchDataTest : public ::testing::Test {
protected:
    MatchDataTest() {
        LoadRoomRules();
        // 42 is the own uid throughout this suite; the team that contains it becomes the
        // teammates.
        m_account->account.SetID(42);
        SetOwnAccount(m_account);
    }

    DataFixture m_data;
    std::shared_ptr<testing::FakeOwnAccount> m_account = std::make_shared<testing::FakeOwnAccount>();
};

TEST_F(MatchDataTest, TheOwnUidPicksTheSides) {
    using V = std::vector<std::int64_t>;
    struct Case {
        message::BattleStartInfoPush push;
        V teammates;
        V enemies;
    };
    // The third push does not contain 42: no side is the own one, so its whole team counts as
    // enemies. The fourth has a single team with 42 in it, which leaves the enemies empty.
    const Case cases[] = {
        {Push({{42, 1}, {2, 3}}), V{42, 1}, V{2, 3}},
        {Push({{1}, {42, 2}}), V{42, 2}, V{1}},
        {Push({{1, 2}}), V{}, V{1, 2}},
        {Push({{42}}), V{42}, V{}},
    };
    // One object takes all four pushes, so SetData has to replace both sides. If it appended, the
    // enemies of the third case would still be there in the fourth.
    MatchData match;
    for (const Case& c : cases) {
        match.SetData(c.push);
        EXPECT_EQ(Uids(match.teammateInfos()), c.teammates);
        EXPECT_EQ(Uids(match.enemyInfos()), c.enemies);
    }
    // A push without the own uid, as in the third case, is accepted without a log line.
    EXPECT_TRUE(m_data.log().lines.empty());
}

TEST_F(MatchDataTest, TeamsAreCopiedOutAndTheRuleFollowsTheServerInfo) {
    MatchData match;
    {
        // The inner scope destroys the push before the checks, so any reference kept into it would
        // dangle.
        const message::BattleStartInfoPush push = Push({{42}, {5}});
        match.SetData(push);
    }  // the push is gone; the match keeps its own copies
    EXPECT_EQ(Uids(match.enemyInfos()), std::vector<std::int64_t>{5});
    EXPECT_EQ(match.mapID(), 7);
    EXPECT_EQ(match.modeID(), 2);
    EXPECT_EQ(match.competionID(), 2);
    ASSERT_NE(match.tableRoomRule(), nullptr);
    // Rules 1 and 2 both match map 7 and mode 2, and the first in the table is taken.
    EXPECT_EQ(match.tableRoomRule()->id, 1);

    // Without server info the map reads 0 and no rule is found, although rules are still loaded.
    match.ClearBattleServerInfo();
    EXPECT_FALSE(match.hasServerInfo());
    EXPECT_EQ(match.mapID(), 0);
    EXPECT_EQ(match.tableRoomRule(), nullptr);
}

TEST_F(MatchDataTest, APushWithoutTeamsIsReportedAndKeepsItsServerInfo) {
    MatchData match;
    match.SetData(Push({{42}, {5}}));
    // The first push filled both sides. The empty one must clear them and not leave the players of
    // the earlier match in place.
    match.SetData(Push({}));
    EXPECT_TRUE(match.hasServerInfo());
    EXPECT_TRUE(match.teammateInfos().empty());
    EXPECT_TRUE(match.enemyInfos().empty());
    EXPECT_EQ(m_data.log().CountContaining("BattleStartInfoPush teams is empty !!!"), 1u);
}

class BattleTimeDataTest : public ::testing::Test {
protected:
    std::shared_ptr<engine::ManualClock> m_clock = std::make_shared<engine::ManualClock>();
    // The clock, the timer and the battle time are built in this order because each takes the one
    // before it.
    std::shared_ptr<net::GameTimer> m_timer = std::make_shared<net::GameTimer>(m_clock);
    BattleTimeData m_time{m_timer};
};

TEST_F(BattleTimeDataTest, RemainingTimeRoundsUpIntoMinutesAndSeconds) {
    // The second argument is the time of the end, not a length. The two agree here because the
    // battle begins at 0.
    m_time.Init(0.0f, 100.0f, true);
    m_clock->Set(34.8);
    EXPECT_NEAR(m_time.remain(), 65.2f, 1e-4f);
    // 100 - 34.8 leaves 65.2 seconds, which round up to 66 and show as 1:06.
    EXPECT_EQ(m_time.remainInt(), 66);
    EXPECT_EQ(framework::Format("{0}:{1:D2}", m_time.minutes(), m_time.seconds()), "1:06");
    EXPECT_NEAR(m_time.elapse(), 34.8f, 1e-4f);
    EXPECT_FLOAT_EQ(m_time.duration(), 100.0f);
    EXPECT_NEAR(m_time.remainPercent(), 0.652f, 1e-5f);
    EXPECT_EQ(m_time.state(), EBattleTimeState::STARTED);

    // Past the end the remaining time stays at 0 and the battle has not ended by itself.
    m_clock->Set(130.0);
    // The clock is 30 seconds past the end, and the result is held at 0 instead of going negative.
    EXPECT_EQ(m_time.remain(), 0.0f);
    EXPECT_EQ(m_time.remainInt(), 0);
    EXPECT_EQ(m_time.state(), EBattleTimeState::STARTED);
    // Overtime moves the end from 100 to 160. At 130 that leaves 30 seconds, so the 30 seconds
    // already overrun count against it.
    m_time.AddOverTime(60.0f);
    EXPECT_EQ(m_time.remainInt(), 30);
}

TEST_F(BattleTimeDataTest, StatesBeforeTheBeginAndWithoutAStart) {
    EXPECT_EQ(m_time.state(), EBattleTimeState::WAITTING);
    m_clock->Set(10.0);
    // With false as the third argument the state stays WAITTING, even with a begin and an end set.
    m_time.Init(15.0f, 75.0f, false);
    EXPECT_EQ(m_time.state(), EBattleTimeState::WAITTING);
    m_time.Init(15.0f, 75.0f, true);
    // The battle is started, but the clock at 10 has not reached the begin at 15, and that is
    // READY.
    EXPECT_EQ(m_time.state(), EBattleTimeState::READY);
    // Before the begin the minutes and seconds show 0, while remainInt already counts down to the
    // end: 75 - 10 = 65.
    EXPECT_EQ(m_time.minutes(), 0);
    EXPECT_EQ(m_time.seconds(), 0);
    EXPECT_EQ(m_time.remainInt(), 65);
}

TEST_F(BattleTimeDataTest, TheEndFreezesEveryValueAtTheLastRead) {
    m_time.Init(0.0f, 200.0f, true);
    m_clock->Set(50.0);
    // This read takes place at 50, and its values are the ones kept after the end: 200 - 50 = 150
    // seconds, or 2:30. A running clock would show 120 at 80.
    EXPECT_EQ(m_time.remainInt(), 150);
    m_time.isBattleEnd(true);
    m_clock->Set(80.0);
    EXPECT_EQ(m_time.remainInt(), 150);
    EXPECT_FLOAT_EQ(m_time.elapse(), 50.0f);
    EXPECT_EQ(m_time.minutes(), 2);
    EXPECT_EQ(m_time.seconds(), 30);
    EXPECT_EQ(m_time.state(), EBattleTimeState::END);
}

TEST_F(BattleTimeDataTest, AClockWhoseTimerIsGoneStandsAtItsLastRead) {
    // This suite has no table fixture of its own, so the test makes one to catch the log.
    DataFixture data;
    m_time.Init(0.0f, 100.0f, true);
    m_clock->Set(40.0);
    EXPECT_EQ(m_time.remainInt(), 60);
    // The battle time does not keep the timer alive: dropping the suite's pointer destroys it.
    m_timer.reset();
    m_clock->Set(70.0);
    // 60 is the value read at 40; at 70 a live timer would leave 30.
    EXPECT_EQ(m_time.remainInt(), 60);
    EXPECT_EQ(data.log().CountContaining("No battle clock service"), 1u);
}

// Team 2 comes first in the message and holds uid 42, so a result ordered by team id can be told
// from one in message order.
message::BattleResultScore Score() {
    message::BattleResultScore score;
    const auto team = [&](std::int32_t id, bool win, std::initializer_list<std::int64_t> uids) {
        auto* t = score.add_teamscore();
        t->set_teamid(id);
        t->set_iswin(win);
        for (const std::int64_t uid : uids) {
            t->add_playerscores()->set_playeruid(uid);
        }
    };
    team(2, true, {7, 42});
    team(1, false, {8});
    return score;
}

class BattleResultDataTest : public ::testing::Test {
protected:
    // Installs the registry with a uid of 0. Each test sets its own uid on the shared object
    // afterwards.
    BattleResultDataTest() { SetBattlePlayerRegistry(m_players); }

    DataFixture m_data;
    std::shared_ptr<FakeBattlePlayers> m_players = std::make_shared<FakeBattlePlayers>();
};

TEST_F(BattleResultDataTest, TheLocalPlayersTeamAndRowAreFoundByHallUid) {
    m_players->hallUid = 42;
    BattleResultData result;
    EXPECT_FALSE(result.isInit());
    result.SetData(Score());
    EXPECT_TRUE(result.isInit());
    EXPECT_EQ(result.mainPlayerCamp(), 2);
    // Teammate and enemy depend on the camp of the local player, here 2. Score A and score B are
    // teams 1 and 2 by id.
    EXPECT_EQ(result.teammateScore()->teamid(), 2);
    EXPECT_EQ(result.enemyScore()->teamid(), 1);
    EXPECT_EQ(result.teamScoreA()->teamid(), 1);
    EXPECT_EQ(result.teamScoreB()->teamid(), 2);
    ASSERT_NE(result.mainPlayerScore(), nullptr);
    EXPECT_EQ(result.mainPlayerScore()->playeruid(), 42);
    EXPECT_TRUE(m_data.log().lines.empty());
}

TEST_F(BattleResultDataTest, WithoutTheLocalPlayerTheCampIsZeroAndReported) {
    // No team contains 99, so the camp falls back to 0, an id that neither team has.
    m_players->hallUid = 99;
    BattleResultData result;
    result.SetData(Score());
    EXPECT_EQ(result.mainPlayerCamp(), 0);
    EXPECT_EQ(result.teammateScore(), nullptr);  // no team 0
    // With camp 0 both teams are foreign, and the first in the message, team 2, is taken as the
    // enemy.
    EXPECT_EQ(result.enemyScore()->teamid(), 2);
    EXPECT_EQ(result.mainPlayerScore(), nullptr);
    // The count has a lower bound and no exact value, so a repeated report does not fail the test.
    EXPECT_GE(m_data.log().CountContaining("not find mainPlayerCamp"), 1u);
}

using testing::Gain;

class SeasonResultDataTest : public ::testing::Test {
protected:
    DataFixture m_data;
};

TEST_F(SeasonResultDataTest, GainsAndCostsFillTheRewardsAndALaterEntryWins) {
    message::BattleResultReply reply;
    // The added exp and the original metal are fields of the reply itself. Metal, fund and cups
    // are picked out of the gain entries by their first two numbers.
    reply.set_playeraddexp(120);
    reply.set_originaddmetal(77);
    *reply.add_gains() = Gain(2, 3, 10);
    *reply.add_gains() = Gain(2, 1, 500);
    *reply.add_gains() = Gain(2, 3, 25);
    *reply.add_gains() = Gain(15, 0, 12);
    *reply.add_cost() = Gain(15, 0, 4);
    *reply.add_dropgains() = Gain(1, 7, 1);
    SeasonResultData result;
    result.SetData(reply);
    EXPECT_EQ(result.playerAddExp(), 120);
    // Two entries share the pair 2 and 3, with 10 and 25. The later one replaces the earlier, so
    // the total is 25 and not 35.
    EXPECT_EQ(result.totalAddMetal(), 25);
    EXPECT_EQ(result.addFund(), 500);
    EXPECT_EQ(result.originAddMetal(), 77);
    EXPECT_EQ(result.addCups(), 12);
    // A cost entry uses the same pair as the cup gain but is kept apart: 12 added and 4 removed,
    // not a net 8.
    EXPECT_EQ(result.removeCups(), 4);
    EXPECT_TRUE(result.hasAddCups());
    EXPECT_TRUE(result.hasRemoveCups());
    EXPECT_EQ(result.dropGains().size(), 1u);

    // The next battle's reply has none of them: nothing of this battle stays.
    message::BattleResultReply next;
    *next.add_gains() = Gain(1, 7, 1);
    // The same object takes the next reply, so each value without an entry there has to go back to
    // 0.
    result.SetData(next);
    EXPECT_EQ(result.totalAddMetal(), 0);
    EXPECT_EQ(result.addFund(), 0);
    EXPECT_EQ(result.addCups(), 0);
    EXPECT_EQ(result.removeCups(), 0);
    EXPECT_FALSE(result.hasAddCups());
    EXPECT_TRUE(result.dropGains().empty());
}

TEST_F(SeasonResultDataTest, TotalCupsAreThoseOfTheUnlockedProfessions) {
    SeasonResultData result;
    // Read before the fakes exist, the total is 0 and the call does not fail.
    EXPECT_EQ(result.curTotalCups(), 0);  // no profession store yet
    testing::ArsenalFakes fakes;
    for (const auto& [id, cups] : {std::pair{1, 30}, std::pair{2, 20}}) {
        message::ProfessionInfo info;
        info.set_professionid(id);
        info.set_cups(cups);
        fakes.professions->professions.push_back(std::make_unique<ProfessionData>());
        fakes.professions->professions.back()->SetData(info);
    }
    fakes.professions->professions.push_back(std::make_unique<ProfessionData>());
    fakes.professions->professions.back()->SetDataDefault(3);  // locked
    // 30 + 20 = 50; the profession filled with default data adds nothing.
    EXPECT_EQ(result.curTotalCups(), 50);
}

}  // namespace
}  // namespace kestrow::data
