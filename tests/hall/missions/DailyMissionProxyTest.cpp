// The daily missions over a scripted gateway: the reset poll and the re-count request on the
// manual clock, the red dot, a claimed mission, the guarded star bar, the refresh confirmation's
// stored time and the replies and pushes that name unknown missions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/hall/missions/MissionsRig.h"
#include "tests/support/LogCapture.h"

namespace kestrow::hall::testing {
namespace {

using message::Const;

class DailyMissionProxyTest : public ::testing::Test, protected MissionsRig {
protected:
    // Missions 1 to 3 daily, 4 and 5 level missions; the reset `resetMs` away.
    message::SyncInfoReply Snapshot(std::int64_t resetMs, std::vector<message::DailyMissionInfo> daily,
                                    std::vector<message::DailyMissionInfo> level = {}) {
        message::SyncInfoReply snapshot;
        auto* missions = snapshot.mutable_dailymissions();
        missions->set_nextresetremaintime(resetMs);
        missions->set_refreshchances(2);
        for (auto& info : daily) {
            *missions->add_missions() = info;
        }
        for (auto& info : level) {
            *missions->add_playerlevelmissions() = info;
        }
        return snapshot;
    }
};

TEST_F(DailyMissionProxyTest, TheResetPollWaitsForTheFirstSyncStandsOutsideTheHallAndRepeatsEvery10s) {
    RunFor(30);
    EXPECT_TRUE(SentTimes(ids::DailyMissionInfoRequest).empty()) << "no poll before the first data";

    Sync(Snapshot(5'000, {Mission(2, Const::MissionDoIng)}));
    shell->inHall = false;  // in battle the countdown stands
    RunFor(20);
    EXPECT_TRUE(SentTimes(ids::DailyMissionInfoRequest).empty());
    shell->inHall = true;
    RunFor(4.8);
    EXPECT_TRUE(SentTimes(ids::DailyMissionInfoRequest).empty());
    RunFor(25.4);
    // Due after 5 s of hall frames, then every 10 s while no reply restarts the countdown.
    const auto polls = SentTimes(ids::DailyMissionInfoRequest);
    ASSERT_EQ(polls.size(), 3u);
    EXPECT_NEAR(polls[1] - polls[0], 10.0, 0.05);
    EXPECT_NEAR(polls[2] - polls[1], 10.0, 0.05);

    // A reply with 0 left keeps the poll going every 10 s; one with time left stops it.
    Answer(ids::DailyMissionInfoRequest, ids::DailyMissionInfoReply, Snapshot(0, {}).dailymissions());
    RunFor(20);
    EXPECT_EQ(SentTimes(ids::DailyMissionInfoRequest).size(), 5u);
    Answer(ids::DailyMissionInfoRequest, ids::DailyMissionInfoReply, Snapshot(3'600'000, {}).dailymissions());
    RunFor(30);
    EXPECT_EQ(SentTimes(ids::DailyMissionInfoRequest).size(), 5u);
}

TEST_F(DailyMissionProxyTest, TimeMissionsRunOutLocallyAndAskForOneRecountPer10s) {
    // Missions 1 and 3 have reached their 6 minutes by the server's count; 2 is no time mission.
    Sync(Snapshot(3'600'000, {Mission(1, Const::MissionDoIng, 6), Mission(2, Const::MissionDoIng, 9),
                              Mission(3, Const::MissionDoIng, 6)}));
    RunFor(9.5);
    EXPECT_EQ(SentTimes(ids::DailyMissionAddCountReqeust).size(), 1u);
    RunFor(1);
    EXPECT_EQ(SentTimes(ids::DailyMissionAddCountReqeust).size(), 2u);

    // The standing handler applies what the server re-counted; an unknown id is skipped, yet the
    // list was not empty, so the update and the red dot go out.
    trace.clear();
    message::DailyMissionAddCountReply recount;
    *recount.add_missions() = Mission(1, Const::MissionDone, 6);
    *recount.add_missions() = Mission(3, Const::MissionDone, 6);
    Gateway().Send(ids::DailyMissionAddCountReply, 0, recount);
    Step(0.1);
    EXPECT_EQ(Missions().GetMission(1)->state(), data::MissionState::Finish);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"Event.DailyMission.InfoUpdate", "Event.Reddot.Set DailyMission=2"}));
    trace.clear();
    message::DailyMissionAddCountReply unknown;
    *unknown.add_missions() = Mission(77, Const::MissionDone);
    Gateway().Send(ids::DailyMissionAddCountReply, 0, unknown);
    Gateway().Send(ids::DailyMissionAddCountReply, 0, message::DailyMissionAddCountReply());
    Step(0.1);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"Event.DailyMission.InfoUpdate", "Event.Reddot.Set DailyMission=2"}));
    EXPECT_EQ(Missions().missions().size(), 3u);
    RunFor(30);
    EXPECT_EQ(SentTimes(ids::DailyMissionAddCountReqeust).size(), 2u) << "no mission is running out any more";
}

TEST_F(DailyMissionProxyTest, AClaimedMissionIsDoneTheAccountGainsAndTheRedDotFalls) {
    // Daily missions 1 and 2 finished, level mission 4 finished: only the daily ones count.
    Sync(Snapshot(3'600'000, {Mission(1, Const::MissionDone), Mission(2, Const::MissionDone)},
                  {Mission(4, Const::MissionDone)}));
    EXPECT_EQ(Missions().finishedMissionCount(), 2);
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(std::find(trace.begin(), trace.end(), "Event.Reddot.Set DailyMission=2"), trace.end());
    EXPECT_EQ(Missions().sortedMissions().front()->state(), data::MissionState::Finish);

    const std::int64_t fundBefore = facade->GetProxy<MainPlayerProxy>()->data().fund();
    trace.clear();
    Missions().DeliverMission(2);
    const auto request = Gateway().Last(ids::DailyMissionReceiveRewardReq);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(BodyOf<message::DailyMissionReceiveRewardReq>(*request).missionid(), 2);
    message::DailyMissionReceiveRewardRep reply;
    *reply.mutable_missions() = Mission(2, Const::MissionRewarded);
    auto* gain = reply.add_gains();
    gain->set_gainstype(Const::CURRENCY);
    gain->set_smalltype(1);
    gain->set_amount(150);
    Gateway().Send(ids::DailyMissionReceiveRewardRep, request->requestId, reply);
    Step(0.1);

    EXPECT_EQ(Missions().GetMission(2)->state(), data::MissionState::Done);
    EXPECT_EQ(facade->GetProxy<MainPlayerProxy>()->data().fund(), fundBefore + 150);
    const std::vector<std::string> claimed = {"Event.Reddot.Set DailyMission=1",
                                              "Event.DailyMission.Delivery 2",
                                              "Event.DailyMission.DeliveryReceiveReward 1"};
    std::vector<std::string> mine;
    for (const auto& line : trace) {
        if (line.starts_with("Event.Reddot") || line.starts_with("Event.DailyMission")) {
            mine.push_back(line);
        }
    }
    EXPECT_EQ(mine, claimed);
}

TEST_F(DailyMissionProxyTest, RepliesAndPushesNamingUnknownMissionsOrChestsLoseNothing) {
    Sync(Snapshot(3'600'000, {Mission(1, Const::MissionDoIng), Mission(2, Const::MissionDoIng)}));
    // A refresh replaces the slot asked for, whatever id the reply names, and lowers the points.
    Missions().RefreshMission(2);
    message::DailyMissionRefreshReply refreshed;
    *refreshed.mutable_missions() = Mission(3, Const::MissionDoIng);
    refreshed.set_reducerefreshnum(1);
    Answer(ids::DailyMissionRefreshRequest, ids::DailyMissionRefreshReply, refreshed);
    EXPECT_EQ(Missions().missions()[1]->id(), 3);
    EXPECT_EQ(Missions().refreshPoint(), 1);
    // A claim of a mission not held still pays.
    const std::int64_t fundBefore = facade->GetProxy<MainPlayerProxy>()->data().fund();
    Missions().DeliverMission(99);
    message::DailyMissionReceiveRewardRep paid;
    *paid.mutable_missions() = Mission(99, Const::MissionRewarded);
    auto* gain = paid.add_gains();
    gain->set_gainstype(Const::CURRENCY);
    gain->set_smalltype(1);
    gain->set_amount(5);
    Answer(ids::DailyMissionReceiveRewardReq, ids::DailyMissionReceiveRewardRep, paid);
    EXPECT_EQ(facade->GetProxy<MainPlayerProxy>()->data().fund(), fundBefore + 5);
    EXPECT_EQ(Missions().missions().size(), 2u);
    // The level push adds what it does not know and overwrites what it does.
    message::PlayerLevelMissionPush levels;
    *levels.add_missions() = Mission(4, Const::MissionDone);
    *levels.add_missions() = Mission(1, Const::MissionDone);
    Gateway().Send(ids::PlayerLevelMissionPush, 0, levels);
    // A chest id without a row is logged by its data and kept.
    message::PushDailyMissionStarRewardRefresh chests;
    chests.add_starrewards()->set_id(2);
    chests.add_starrewards()->set_id(1);
    chests.add_starrewards()->set_id(404);
    Gateway().Send(ids::PushDailyMissionStarRewardRefresh, 0, chests);
    Step(0.1);
    EXPECT_EQ(logger->CountContaining("TableDailyMissionStarCollection is null with id: 404"), 1u)
        << ::testing::PrintToString(logger->lines);
    ASSERT_EQ(Missions().missions().size(), 3u);
    EXPECT_EQ(Missions().missions()[2]->id(), 4);
    EXPECT_EQ(Missions().GetMission(1)->state(), data::MissionState::Finish);
    ASSERT_EQ(Missions().starCollections().size(), 3u);
    EXPECT_EQ(Missions().starCollections()[0]->id(), 404) << "no row needs 0 stars: first";
    EXPECT_EQ(Missions().maxCollectionNeedStar(), 40);
}

TEST_F(DailyMissionProxyTest, TheStarBarIsEmptyWithoutChestsAndMarksEachChestOtherwise) {
    Sync(Snapshot(3'600'000, {}));
    EXPECT_EQ(Missions().maxCollectionNeedStar(), 0);
    const StarProgress none = Missions().starProgress();
    EXPECT_EQ(none.fill, 0.0f);
    EXPECT_TRUE(none.markers.empty());
    // Chests whose rows are missing need no star: still nothing to divide by.
    message::PushDailyMissionStarRewardRefresh rowless;
    rowless.add_starrewards()->set_id(404);
    Gateway().Send(ids::PushDailyMissionStarRewardRefresh, 0, rowless);
    Step(0.1);
    EXPECT_TRUE(Missions().starProgress().markers.empty());

    message::PushDailyMissionStarRewardRefresh chests;
    chests.add_starrewards()->set_id(2);
    chests.add_starrewards()->set_id(1);
    Gateway().Send(ids::PushDailyMissionStarRewardRefresh, 0, chests);
    Step(0.1);
    const StarProgress bar = Missions().starProgress();
    EXPECT_EQ(bar.markers, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_GE(bar.fill, 0.0f);
    EXPECT_LE(bar.fill, 1.0f);
}

TEST_F(DailyMissionProxyTest, DontShowAgainLastsUntilTheNext0500UtcAndIsStoredAsTicks) {
    const std::int64_t day = 1'799'971'200'000;  // 2027-01-15 00:00 UTC
    constexpr std::int64_t kHour = 3'600'000;
    const auto ticks = [](std::int64_t unixMs) { return unixMs * 10'000 + 621'355'968'000'000'000; };
    struct Case {
        std::int64_t at;
        std::int64_t until;
    };
    for (const Case& c :
         {Case{day + 5 * kHour - 60'000, day + 5 * kHour}, Case{day + 5 * kHour, day + 29 * kHour},
          Case{day + 23 * kHour, day + 29 * kHour}}) {
        SetServerTime(c.at);
        Missions().SetNotShowRefreshConfirmBoxToday(true);
        EXPECT_TRUE(Missions().isShowRefreshConfirmMsgBox());
        Missions().SetNotShowRefreshConfirmBoxToday(false);
        EXPECT_EQ(Missions().hintBoxShowTime(), ticks(c.until)) << c.at;
        EXPECT_EQ(client.engine().preferences().GetString(DailyMissionProxy::HINT_BOX_SHOW_TIME),
                  std::to_string(ticks(c.until)));
        SetServerTime(c.until - 1'000);
        EXPECT_FALSE(Missions().isShowRefreshConfirmMsgBox());
        SetServerTime(c.until + 1'000);
        EXPECT_TRUE(Missions().isShowRefreshConfirmMsgBox());
    }
    Missions().SetNotShowRefreshConfirmBoxToday(true);
    EXPECT_EQ(Missions().hintBoxShowTime(), 0);

    // The next login's proxy reads the stored time; an unreadable one shows the box, with a line.
    SetServerTime(day + 4 * kHour);
    Missions().SetNotShowRefreshConfirmBoxToday(false);
    facade->RegisterProxy(std::make_shared<DailyMissionProxy>());
    EXPECT_EQ(Missions().hintBoxShowTime(), ticks(day + 5 * kHour));
    client.engine().preferences().SetString(DailyMissionProxy::HINT_BOX_SHOW_TIME, "tomorrow");
    kestrow::testing::LogCapture log;
    facade->RegisterProxy(std::make_shared<DailyMissionProxy>());
    EXPECT_EQ(Missions().hintBoxShowTime(), 0);
    EXPECT_TRUE(Missions().isShowRefreshConfirmMsgBox());
    EXPECT_TRUE(log.Contains("tomorrow")) << ::testing::PrintToString(log.lines);
}

}  // namespace
}  // namespace kestrow::hall::testing
