// The rules the hall proxies apply to the battle entry messages: ping figures and the
// match request's quality gate, the grow-only ping slots, the request fillers, the own and
// enemy sides of a battle start, a result and a past battle, and the performance lines.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/hall/BattleRecordSides.h"
#include "protocol/hall/BattleResultSides.h"
#include "protocol/hall/BattleServerPingSlots.h"
#include "protocol/hall/MatchRequests.h"
#include "protocol/hall/MatchTeams.h"
#include "protocol/hall/PerformanceScoreLines.h"
#include "tests/protocol/HallTestBytes.h"

namespace kestrow::protocol::hall {
namespace {

using testing::Wire;

// The defaults describe an entry the ping slots will take: available, with a port above zero. A
// case overrides just the argument it turns on, so Server(11, false) is passed over for
// availability alone and Server(12, true, 0) for its port alone.
message::BattleServer Server(std::int32_t index, bool available = true, std::int32_t pingPort = 9000,
                             const char* id = "") {
    message::BattleServer server;
    server.set_id(id);
    server.set_index(index);
    server.set_isavailable(available);
    server.set_udppingport(pingPort);
    return server;
}

TEST(PingTotals, DerivedFiguresAndTheirNoPingDefaults) {
    struct Case {
        const char* name;
        TotalPing totals;
        float loss, avgPing, avgJitter;
    };
    // Totals are written as pings counted, pings lost, summed milliseconds and summed jitter. The
    // last row traces as 1 / 4 = 0.25 loss, 2300 / 4 = 575 ms and 30 / 4 = 7.5 ms. With a count of
    // zero there is nothing to divide by, so the first row pins fixed figures instead.
    const Case cases[] = {
        {"nothing counted yet", {}, 1.0f, 2000.0f, 2000.0f},
        // Ten lost pings of one closed group: each counts 2000 ms, no jitter between equal times.
        {"whole group lost", {10, 10, 20000, 0}, 1.0f, 2000.0f, 0.0f},
        // Jitter is divided by the counted pings, not by the differences.
        {"one of four lost", {4, 1, 2300, 30}, 0.25f, 575.0f, 7.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.totals.Loss(), c.loss);
        EXPECT_FLOAT_EQ(c.totals.AvgPing(), c.avgPing);
        EXPECT_FLOAT_EQ(c.totals.AvgJitter(), c.avgJitter);
    }
}

// Both bounds are strict: the count must exceed five and the mean must stay under 2000 ms. 11999 /
// 6 is just below the limit and passes, 12000 / 6 hits it and fails. Lost pings at 2000 ms apiece
// reach exactly that mean, so a server that lost them all fails however many were sent.
TEST(PingTotals, QualityGateNeedsMoreThanFivePingsBelowTwoSeconds) {
    struct Case {
        const char* name;
        TotalPing totals;
        bool qualifies;
    };
    const Case cases[] = {
        {"six pings just under 2000 ms", {6, 0, 11999, 0}, true},
        {"five pings", {5, 0, 500, 0}, false},
        {"mean of exactly 2000 ms", {6, 0, 12000, 0}, false},
        {"six lost pings", {6, 6, 12000, 0}, false},
        {"nothing counted", {}, false},
        {"good server", {10, 1, 2900, 40}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QualifiesForMatch(c.totals), c.qualifies);
    }

    // PingSlot holds a pointer to its server, so these are named locals that outlive the slots
    // rather than temporaries.
    const auto a = Server(1), b = Server(2), c = Server(3), d = Server(4), e = Server(5);
    std::vector<PingSlot> slots{
        {&a, {5, 0, 500, 0}}, {&b, {}}, {&c, {6, 6, 12000, 0}}, {&d, {6, 0, 11999, 0}}, {&e, {3, 0, 90, 0}}};
    // The answer is a position in the slot list, not the server's index: position 3 holds the
    // server with index 4. The slots before it fail for too few pings, no pings, and a mean of
    // 2000 ms.
    EXPECT_EQ(FirstQualifyingSlot(slots), std::optional<std::size_t>(3));
    slots[3].totals.sent = 5;
    EXPECT_EQ(FirstQualifyingSlot(slots), std::nullopt);
    EXPECT_EQ(FirstQualifyingSlot({}), std::nullopt);
}

TEST(PingReports, OneReportPerSlotHoldingAServerInListOrder) {
    const auto silent = Server(7);
    const auto busy = Server(3);
    // The middle slot has totals but no server and must yield no report, while the first has a
    // server but no pings and must still yield one. The server pointer decides, not the ping
    // count.
    const std::vector<PingSlot> slots{{&silent, {}}, {nullptr, {9, 0, 900, 0}}, {&busy, {4, 1, 2300, 30}}};

    message::TeamPlayerReadyRequest ready;
    AppendPingReports(slots, ready.mutable_battleserverindexandpinglist());
    ASSERT_EQ(ready.battleserverindexandpinglist_size(), 2);
    const auto& first = ready.battleserverindexandpinglist(0);
    EXPECT_EQ(first.index(), 7);
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(first.loss(), 1.0f);
    EXPECT_EQ(first.avgping(), 2000.0f);
    EXPECT_EQ(first.jitter(), 2000.0f);
    const auto& second = ready.battleserverindexandpinglist(1);
    EXPECT_EQ(second.index(), 3);  // the hall's index, not the slot position
    EXPECT_EQ(second.count(), 4);
    EXPECT_EQ(second.loss(), 0.25f);
    EXPECT_EQ(second.avgping(), 575.0f);
    EXPECT_EQ(second.jitter(), 7.5f);

    // Index 0 and count 0 stay off the wire.
    message::BattleServerIndexAndPing report;
    // The bytes are fields 3, 4 and 5 as little-endian floats: tag 1d is 3 * 8 + 5, 00 00 80 3f is
    // 1.0 and 00 00 fa 44 is 2000.0.
    FillPingReport(report, Server(0), {});
    EXPECT_EQ(Wire(report), "1d 00 00 80 3f 25 00 00 fa 44 2d 00 00 fa 44");
}

// One slot object lives through all steps, so each row starts from the state the previous row
// left. Reordering or removing a row changes the transitions expected of those after it.
TEST(PingSlots, GrowOnlySlotsFollowTheLatestList) {
    using C = PingSlotChange;
    struct Step {
        const char* name;
        std::vector<message::BattleServer> list;
        std::vector<C> changes;
        std::vector<std::optional<std::int32_t>> servers;  // index held per slot
    };
    // A slot's change depends on whether it held a server before and gets a usable one now: idle
    // to usable starts, usable to usable retargets, usable to none stops, idle to none stays.
    // Retarget is reported even for the same server, as for slot 0 with server 10 in the fifth and
    // sixth steps. Slots past the end of the list get a change too.
    const std::vector<Step> steps{
        {"login list: only usable entries are pinged",
         {Server(10), Server(11, false), Server(12, true, 0)},
         {C::StartPinging, C::StayIdle, C::StayIdle},
         {10, std::nullopt, std::nullopt}},
        {"empty push resets every pinging slot and keeps the length",
         {},
         {C::StopPinging, C::StayIdle, C::StayIdle},
         {std::nullopt, std::nullopt, std::nullopt}},
        {"servers come back",
         {Server(11), Server(10)},
         {C::StartPinging, C::StartPinging, C::StayIdle},
         {11, 10, std::nullopt}},
        {"same servers in another order switch without a fresh cycle",
         {Server(10), Server(11)},
         {C::Retarget, C::Retarget, C::StayIdle},
         {10, 11, std::nullopt}},
        {"shorter list resets the slots beyond its end",
         {Server(10)},
         {C::Retarget, C::StopPinging, C::StayIdle},
         {10, std::nullopt, std::nullopt}},
        {"longer list grows the slots",
         {Server(10), Server(11), Server(12, false), Server(13)},
         {C::Retarget, C::StartPinging, C::StayIdle, C::StartPinging},
         {10, 11, std::nullopt, 13}},
        {"negative ping port is not pingable",
         {Server(10, true, -1)},
         {C::StopPinging, C::StopPinging, C::StayIdle, C::StopPinging},
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    };

    BattleServerPingSlots slots;
    EXPECT_EQ(slots.Count(), 0u);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        google::protobuf::RepeatedPtrField<message::BattleServer> list;
        for (const auto& server : step.list)
            *list.Add() = server;
        EXPECT_EQ(slots.Apply(list), step.changes);
        list.Clear();  // the slots keep their own copies
        ASSERT_EQ(slots.Count(), step.servers.size());
        for (std::size_t i = 0; i < step.servers.size(); ++i) {
            const auto* held = slots.Server(i);
            EXPECT_EQ(held ? std::optional<std::int32_t>(held->index()) : std::nullopt, step.servers[i]) << i;
        }
    }
    EXPECT_EQ(slots.Server(99), nullptr);
}

TEST(MatchRequests, JoinRequestCarriesTheChoiceTheDefaultServerAndEveryReport) {
    // defaultIndex is a position in this login list, not a hall index: position 1 is the second
    // entry, "west", whose own index is 2. With two entries the valid positions are 0 and 1, so 2
    // is the first that yields no id.
    google::protobuf::RepeatedPtrField<message::BattleServer> login;
    *login.Add() = Server(1, true, 9000, "east");
    *login.Add() = Server(2, true, 9000, "west");
    const auto pinged = Server(2);
    const std::vector<PingSlot> slots{{nullptr, {}}, {&pinged, {6, 0, 600, 0}}};
    const MatchChoice quickPlay{message::GlobalConst::SEASON_MODE, 100, kNoMap};

    struct Case {
        const char* name;
        std::int32_t defaultIndex;
        const char* serverId;
    };
    const Case cases[] = {
        {"index within the list", 1, "west"},
        {"index beyond the list", 2, ""},
        {"negative index", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        message::PlayerJoinBattle request;
        request.add_battleserverindexandpinglist()->set_index(42);  // stale content of a reused request
        // The filler has to replace whatever the request held. If it appended without clearing,
        // index 42 would remain and the size below would be 2 instead of 1.
        FillPlayerJoinBattle(request, quickPlay, login, c.defaultIndex, slots);
        EXPECT_EQ(request.mapid(), -1);
        EXPECT_EQ(request.roomtype(), 100);
        EXPECT_EQ(request.battlemode(), message::GlobalConst::SEASON_MODE);
        EXPECT_EQ(request.battleserverid(), c.serverId);
        ASSERT_EQ(request.battleserverindexandpinglist_size(), 1);
        EXPECT_EQ(request.battleserverindexandpinglist(0).index(), 2);
    }

    // Tutorial battle: time mode, no map, no server id and no pinged server: no fields 4 and 9.
    message::PlayerJoinBattle tutorial;
    FillPlayerJoinBattle(tutorial, {message::GlobalConst::TEACH_MODE, 1, kNoMap}, login, 5, {});
    EXPECT_EQ(Wire(tutorial), "08 ff ff ff ff ff ff ff ff ff 01 10 01 28 03");
}

TEST(MatchRequests, ReadyAndCancelReadyBothCarryTheReports) {
    const auto pinged = Server(4);
    const std::vector<PingSlot> slots{{&pinged, {}}};
    message::TeamPlayerReadyRequest cancel;
    // Withdrawing readiness sends the reports too, even for a server with no counted ping, so the
    // flag must not decide whether the list is filled.
    FillTeamPlayerReadyRequest(cancel, false, slots);
    EXPECT_FALSE(cancel.isready());
    EXPECT_EQ(cancel.battleserverindexandpinglist_size(), 1);

    message::TeamPlayerReadyRequest ready;
    FillTeamPlayerReadyRequest(ready, true, {});
    EXPECT_EQ(Wire(ready), "08 01");
    // Refilling the same object proves that the old true flag is overwritten. A false flag and an
    // empty list both stay off the wire, so the message encodes to nothing.
    FillTeamPlayerReadyRequest(ready, false, {});
    EXPECT_EQ(Wire(ready), "");
}

// Players are added in the given order, so Team({8, 7}) puts the wanted uid second and checks that
// the search goes past the first player.
message::MatchTeamInfo Team(std::vector<std::int64_t> uids) {
    message::MatchTeamInfo team;
    for (auto uid : uids)
        team.add_players()->set_playeruid(uid);
    return team;
}

TEST(MatchTeams, OwnSideIsTheFirstTeamHoldingTheOwnPlayerElseTheSecond) {
    constexpr std::int64_t kOwn = 7;
    struct Case {
        const char* name;
        std::vector<message::MatchTeamInfo> teams;
        std::optional<int> teammates, enemies;
        bool noTeams;
    };
    // Results are positions in the push. If the first team holds the own player the sides are 0
    // and 1, otherwise 1 and 0, and a position that has no team becomes empty. A single foreign
    // team therefore gives no teammates and enemy 0.
    const std::vector<Case> cases{
        {"own player in the first team", {Team({7, 8}), Team({9})}, 0, 1, false},
        {"own player in the second team", {Team({9}), Team({8, 7})}, 1, 0, false},
        {"one team holding the own player", {Team({7})}, 0, std::nullopt, false},
        {"one team without the own player", {Team({9})}, std::nullopt, 0, false},
        {"third team is never looked at", {Team({9}), Team({8}), Team({7})}, 1, 0, false},
        {"no teams", {}, std::nullopt, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        message::BattleStartInfoPush push;
        for (const auto& team : c.teams)
            *push.add_teams() = team;
        const auto sides = SplitMatchTeams(push, kOwn);
        EXPECT_EQ(sides.teammates, c.teammates);
        EXPECT_EQ(sides.enemies, c.enemies);
        EXPECT_EQ(sides.noTeams, c.noTeams);
    }
}

struct ResultTeam {
    std::int32_t id;
    bool isWin;
    std::vector<std::int64_t> uids;
};

message::BattleResultScore Scoreboard(const std::vector<ResultTeam>& teams) {
    message::BattleResultScore score;
    for (const auto& t : teams) {
        auto* team = score.add_teamscore();
        team->set_teamid(t.id);
        team->set_iswin(t.isWin);
        for (auto uid : t.uids)
            team->add_playerscores()->set_playeruid(uid);
    }
    return score;
}

TEST(BattleResult, WinStateComparesTheOwnAndTheEnemyFlags) {
    constexpr std::int64_t kOwn = 7;
    struct Case {
        const char* name;
        std::optional<std::vector<ResultTeam>> teams;  // none: no scoreboard
        EWinState expected;
    };
    // With both sides present, a lone flag decides and equal flags draw. When just one side is
    // found the outcome is a win whatever its flag says, but a scoreboard that is absent or empty
    // is a draw.
    const std::vector<Case> cases{
        {"no scoreboard", std::nullopt, EWinState::Draw},
        {"empty scoreboard", std::vector<ResultTeam>{}, EWinState::Draw},
        {"own team won", std::vector<ResultTeam>{{1, false, {9}}, {2, true, {7}}}, EWinState::Win},
        {"enemy won", std::vector<ResultTeam>{{1, true, {9}}, {2, false, {7}}}, EWinState::Lose},
        {"both flags set", std::vector<ResultTeam>{{1, true, {7}}, {2, true, {9}}}, EWinState::Draw},
        {"neither flag set", std::vector<ResultTeam>{{1, false, {7}}, {2, false, {9}}}, EWinState::Draw},
        {"only the own team", std::vector<ResultTeam>{{1, false, {7}}}, EWinState::Win},
        {"only another team", std::vector<ResultTeam>{{1, true, {9}}}, EWinState::Win},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.teams) {
            EXPECT_EQ(BattleResultWinState(nullptr, kOwn), c.expected);
            continue;
        }
        const auto score = Scoreboard(*c.teams);
        EXPECT_EQ(BattleResultWinState(&score, kOwn), c.expected);
    }
}

TEST(BattleResult, SidesByTheOwnUidAndByTeamId) {
    // Team id 2 appears at positions 0 and 2, so the lookup must stop at the first match. Uid 7
    // gives own id 2 at position 0, the enemy is the first entry with another id, at 1, and teamA
    // and teamB are the positions of ids 1 and 2.
    const auto score = Scoreboard({{2, false, {8, 7}}, {1, true, {9}}, {2, false, {6}}});
    auto sides = FindBattleResultSides(score, 7);
    EXPECT_TRUE(sides.ownTeamFound);
    EXPECT_EQ(sides.ownTeamId, 2);
    EXPECT_EQ(sides.teammate, 0);
    EXPECT_EQ(sides.enemy, 1);
    EXPECT_EQ(sides.teamA, 1);
    EXPECT_EQ(sides.teamB, 0);

    // Not on the board: team id 0 is taken, which no entry has here.
    sides = FindBattleResultSides(score, 5);
    EXPECT_FALSE(sides.ownTeamFound);
    EXPECT_EQ(sides.ownTeamId, 0);
    EXPECT_EQ(sides.teammate, std::nullopt);
    // The ids on the board all differ from 0, so the first entry counts as the enemy; ownTeamFound
    // is what tells this case from a real match.
    EXPECT_EQ(sides.enemy, 0);
}

TEST(BattleHistory, OwnTeamIsTheOneMarkedSelfElseTheFirst) {
    struct Case {
        const char* name;
        std::vector<std::vector<bool>> teams;  // isSelf per player, per team
        std::optional<int> own, enemy;
    };
    // Without a marked player, position 0 is taken as the own team. In these cases the enemy is
    // the first position that is not the own one, or none when the record has a single team.
    const std::vector<Case> cases{
        {"self in the second team", {{false, false}, {false, true}}, 1, 0},
        {"nobody marked", {{false}, {false}}, 0, 1},
        {"a single team", {{false}}, 0, std::nullopt},
        {"no team", {}, std::nullopt, std::nullopt},
        {"first marked team wins", {{false}, {true}, {true}}, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        message::BattleRecordMsg record;
        for (const auto& players : c.teams) {
            auto* team = record.add_teams();
            for (bool self : players)
                team->add_records()->set_isself(self);
        }
        const auto sides = FindBattleRecordSides(record);
        EXPECT_EQ(sides.own, c.own);
        EXPECT_EQ(sides.enemy, c.enemy);
    }
}

TEST(PerformanceScore, LinesByOutcome) {
    message::PerformanceScoreInfo info;
    info.set_addperformancescore(20);
    info.set_base(10);
    info.set_winningstreak(2);
    info.set_mvp(5);
    info.set_extra(3);
    // Kills are not set in info yet keep their line with 0, so a zero amount does not drop a line.
    // The total of 20, which is 10 + 0 + 2 + 5 + 3, gets no line of its own.
    const std::vector<PerformanceScoreLine> common{
        {"SCORE_BASE", 10}, {"SCORE_KILL", 0}, {"SCORE_WINNING_STREAK", 2}};

    struct Case {
        const char* name;
        EWinState outcome;
        std::vector<PerformanceScoreLine> tail;
    };
    // The outcome changes the keys of the last two lines but not their amounts. A value outside
    // the three outcomes adds no tail, leaving the common lines.
    const std::vector<Case> cases{
        {"win", EWinState::Win, {{"SCORE_MVP_WIN", 5}, {"SCORE_DAN_EXTRA_WIN", 3}}},
        {"draw", EWinState::Draw, {{"SCORE_MVP_DRAW", 5}, {"SCORE_DAN_EXTRA_DRAW", 3}}},
        {"loss", EWinState::Lose, {{"SCORE_MVP_LOSE", 5}, {"SCORE_DAN_EXTRA_LOSE", 3}}},
        {"unknown outcome", static_cast<EWinState>(7), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto expected = common;
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(PerformanceScoreLines(info, c.outcome), expected);
    }
}

}  // namespace
}  // namespace kestrow::protocol::hall
