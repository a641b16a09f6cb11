// A later hall snapshot that leaves one part out (after a reconnect or a season's end): the owner of
// that part keeps what it held and says nothing, no red dot and no tutorial notice.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/modules/Modules.h"
#include "tests/hall/missions/MissionsRig.h"

namespace kestrow::hall::testing {
namespace {

using message::Const;

// Every part of this area, filled: two daily missions (one done) with two star chests, 13 days signed with
// today's not yet taken, day 2 of the seven days open, a quota of 500 refilled in an hour, a running season.
message::SyncInfoReply FullMissionSnapshot() {
    message::SyncInfoReply snapshot;
    auto* daily = snapshot.mutable_dailymissions();
    daily->set_nextresetremaintime(3'600'000);
    daily->set_refreshchances(2);
    *daily->add_missions() = Mission(1, Const::MissionDoIng, 2);
    *daily->add_missions() = Mission(2, Const::MissionDone, 3);
    daily->add_starrewards()->set_id(1);
    daily->add_starrewards()->set_id(2);
    snapshot.mutable_loginbonusinfo()->set_receivedcount(13);
    snapshot.mutable_loginbonusinfo()->set_istodayreceived(false);
    snapshot.mutable_sevendaysbonusinfo()->add_receivedlist(11);
    snapshot.mutable_sevendaysbonusinfo()->set_currentid(12);
    snapshot.mutable_metallimit()->set_curmetalquota(500);
    snapshot.mutable_metallimit()->set_nextrefreshremaintime(3'600'000);
    auto* season = snapshot.mutable_seasoninfo()->mutable_seasoninfo();
    season->set_seasonid(1);
    season->set_seasonstatus(Const::OnSeason);
    season->set_seasonremaintime(86'400'000);
    return snapshot;
}

class SnapshotPartsTest : public ::testing::Test, protected MissionsRig {
public:
    // What each owner holds, as one line.
    std::string Daily() {
        return fmt::format("{} missions, {} chests, {} points, reset in {:.0f}", Missions().missions().size(),
                           Missions().starCollections().size(), Missions().refreshPoint(),
                           std::round(Missions().nextRefreshRemain()));
    }
    std::string Month() {
        const auto& month = Bonus().loginBonus();
        return fmt::format("day {} of {}, today {}", month.signedDays(), month.totalDays(),
                           month.hasBonusToday());
    }
    std::string Week() {
        const auto& week = Bonus().sevenDaysBonus();
        return fmt::format("{} days, over {}, today {}", week.items().size(), week.isOutOfDate(),
                           week.hasBonusToday());
    }
    std::string MetalQuota() {
        return fmt::format("{} left, refill in {:.0f}", MissionsRig::Quota().curMetalQuota(),
                           std::round(MissionsRig::Quota().refreshRemain()));
    }
    std::string SeasonHeld() {
        return fmt::format("season {} state {}", Season().season().seasonID(),
                           static_cast<int>(Season().season().state()));
    }
};

TEST_F(SnapshotPartsTest, AnOwnerWhosePartIsLeftOutKeepsItAndSaysNothing) {
    struct Case {
        const char* part;
        std::function<void(message::SyncInfoReply&)> leaveOut;
        std::string (SnapshotPartsTest::*held)();
        std::vector<std::string> silent;  // trace lines that must not come from the later snapshot
    };
    const std::string monthDot = fmt::format("{} {}=", names::Reddot::SET, app::Modules::LoginBonus);
    const std::string weekDot = fmt::format("{} {}=", names::Reddot::SET, app::Modules::SevenDaysBonus);
    const std::string dailyDot = fmt::format("{} {}=", names::Reddot::SET, app::Modules::DailyMission);
    const std::string notice =
        fmt::format("{} {}", names::BattleTutorialEvent::RECEIVE_MESSAGE, ids::SevenDaysBonusListReply);
    const Case cases[] = {
        {"dailyMissions",
         [](auto& s) { s.clear_dailymissions(); },
         &SnapshotPartsTest::Daily,
         {std::string(names::DailyMission::INFO_UPDATE), dailyDot}},
        {"loginBonusInfo",
         [](auto& s) { s.clear_loginbonusinfo(); },
         &SnapshotPartsTest::Month,
         {std::string(names::LoginBonusEvent::LOGIN_BONUS_LIST_REFRESH), monthDot}},
        {"sevenDaysBonusInfo",
         [](auto& s) { s.clear_sevendaysbonusinfo(); },
         &SnapshotPartsTest::Week,
         {std::string(names::LoginBonusEvent::SEVEN_DAYS_BONUS_LIST_REFRESH), weekDot, notice}},
        {"metalLimit",
         [](auto& s) { s.clear_metallimit(); },
         &SnapshotPartsTest::MetalQuota,
         {std::string(names::Challenge::INFO_UPDATE)}},
        {"seasonInfo",
         [](auto& s) { s.clear_seasoninfo(); },
         &SnapshotPartsTest::SeasonHeld,
         {std::string(names::Season::INFO_UPDATE)}},
    };
    SetServerTime(kServerNow);
    for (const Case& c : cases) {
        Sync(FullMissionSnapshot());
        const std::string before = (this->*c.held)();
        message::SyncInfoReply later = FullMissionSnapshot();
        c.leaveOut(later);
        trace.clear();
        Sync(later);
        EXPECT_EQ((this->*c.held)(), before) << "without " << c.part;
        for (const std::string& line : trace) {
            for (const std::string& silent : c.silent) {
                EXPECT_FALSE(line.starts_with(silent)) << "without " << c.part << ": " << line;
            }
        }
    }
}

// The held values the table above compares are the ones a full snapshot sets (so an equal line
// after the later snapshot means kept, not never filled).
TEST_F(SnapshotPartsTest, TheFullSnapshotFillsEveryOwner) {
    SetServerTime(kServerNow);
    Sync(FullMissionSnapshot());
    EXPECT_EQ(Daily(), "2 missions, 2 chests, 2 points, reset in 3600");
    EXPECT_EQ(Month(), "day 13 of 31, today true");
    EXPECT_EQ(Week(), "7 days, over false, today true");
    EXPECT_EQ(MetalQuota(), "500 left, refill in 3600");
    EXPECT_EQ(SeasonHeld(), "season 1 state 2");
}

}  // namespace
}  // namespace kestrow::hall::testing
