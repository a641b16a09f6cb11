// The snapshot hub's own parts: the pushed red-dot counts with their owners, the loading-tip
// draw, and the line each snapshot logs about its owners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Reddot.pb.h"
#include "SyncInfo.pb.h"
#include "engine/Log.h"
#include "tests/app/login/LoginRig.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::app {
namespace {

namespace ids = protocol::ids;
using data::testing::DataFixture;
using message::Const;

// Tests the hall info proxy from the server's side of the gateway link. Red-dot pushes and the
// snapshot reply are sent through `Gateway()`, and a `Step` after each send lets the client handle
// the message before the test reads the result. The tip draw needs no messages: it works on loaded
// tables and a picker the test controls. The snapshot case reads its result from the log.
class HallHubTest : public ::testing::Test, protected testing::LoginRig {
protected:
    HallHubTest() {
        network->Connect(net::EConnection::Gateway, "10.0.0.1", 7001);
        Step(0.1);
    }
    HallInfoProxy& Hub() { return *facade->GetProxy<HallInfoProxy>(); }
    void PushDots(Const::ReddotType type, int count) {
        message::ReddotReply push;
        push.set_type(type);
        push.set_count(count);
        // Request id 0, as this answers no request; the snapshot reply further down has to carry
        // the id of the request it answers.
        Gateway().Send(ids::ReddotReply, 0, push);
        Step(0.1);
    }
};

TEST_F(HallHubTest, RedDotPushesAccumulateByTypeAndReachTheirOwner) {
    int mailCalls = 0;
    Hub().SetReddotReceiver(Const::REDDOT_TYPE_MAIL, [&] { ++mailCalls; });
    PushDots(Const::REDDOT_TYPE_MAIL, 2);
    PushDots(Const::REDDOT_TYPE_MAIL, 3);
    PushDots(Const::REDDOT_TYPE_SEASON_END, 1);  // no owner: counted only
    EXPECT_EQ(Hub().GetReddot(Const::REDDOT_TYPE_MAIL), 5);
    EXPECT_EQ(Hub().GetReddot(Const::REDDOT_TYPE_SEASON_END), 1);
    // One call for each mail push, 2 in all, although the counts add up to 2 + 3 = 5.
    EXPECT_EQ(mailCalls, 2);

    // Bad pushes change nothing held.
    PushDots(Const::REDDOT_TYPE_MAIL, -4);
    PushDots(static_cast<Const::ReddotType>(17), 4);
    // Adding the -4 would have left 1. The owner is not told of a refused push either, so
    // `mailCalls` stays at 2.
    EXPECT_EQ(Hub().GetReddot(Const::REDDOT_TYPE_MAIL), 5);
    EXPECT_EQ(Hub().GetReddot(static_cast<Const::ReddotType>(17)), 0);
    EXPECT_EQ(mailCalls, 2);

    Hub().ClearReddot(Const::REDDOT_TYPE_MAIL);
    Hub().ClearReddot(Const::REDDOT_TYPE_UNKNOWN);  // never pushed: no entry made
    EXPECT_EQ(Hub().GetReddot(Const::REDDOT_TYPE_MAIL), 0);
    PushDots(Const::REDDOT_TYPE_UNKNOWN, 1);
    EXPECT_EQ(Hub().GetReddot(Const::REDDOT_TYPE_UNKNOWN), 1);
}

TEST_F(HallHubTest, TipDrawsNeedCountCandidatesOfTheModeOrOfEveryMode) {
    // Sets 99 as the mode whose tips fit every mode. Mode 3 can then draw TIP_A and TIP_ALL, and
    // mode 4 TIP_ALL and TIP_OTHER.
    DataFixture::Load<config::TableConst>(data::testing::columns::kTableConst,
                                          R"([114, "OtherGameplayModeID", "int", "99"])");
    DataFixture::Load<config::TableGameplayTips>(R"(["id:int", "gamemode:int", "nameID:string"])", R"(
        [1, 3, "TIP_A"], [2, 99, "TIP_ALL"], [3, 4, "TIP_OTHER"])");
    // `Hub()` looks the proxy up on each call, so no reference to an earlier instance outlives
    // this registration.
    facade->RegisterProxy<HallInfoProxy>(std::make_shared<HallInfoProxy>());
    std::size_t next = 0;
    // Hands out 0, 1, 2 and so on, which makes the drawn tips follow table order.
    Hub().SetTipPicker([&next](std::size_t) { return next++; });
    struct Case {
        int mode;
        int count;
        std::vector<std::string> tips;  // empty: no list
    };
    // Mode 3 with count 3 has only two candidates, so the whole draw is refused with null instead
    // of giving a shorter list.
    for (const Case& c :
         {Case{3, 2, {"TIP_A", "TIP_ALL"}}, Case{3, 3, {}}, Case{4, 2, {"TIP_ALL", "TIP_OTHER"}}}) {
        // Without the reset the mode 4 case would start at index 2, past its two candidates.
        next = 0;
        const auto* tips = Hub().GetRandomList(c.mode, c.count);
        if (c.tips.empty()) {
            EXPECT_EQ(tips, nullptr) << c.mode << " " << c.count;
            continue;
        }
        ASSERT_NE(tips, nullptr) << c.mode;
        std::vector<std::string> got;
        for (const auto& tip : *tips) {
            got.push_back(tip->nameID);
        }
        EXPECT_EQ(got, c.tips) << c.mode;
    }
    // Draws are independent: the same candidate may come twice.
    Hub().SetTipPicker([](std::size_t) { return 0; });
    const auto* twice = Hub().GetRandomList(3, 2);
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ((*twice)[0], (*twice)[1]);
}

TEST_F(HallHubTest, EachSnapshotLogsWhatWasHandedOutAndWhichStepsHaveNoOwner) {
    std::vector<std::string> lines;
    // Other lines logged meanwhile are dropped, so they can't upset the count of one.
    engine::SetLogSink([&lines](engine::LogSeverity, std::string_view line) {
        if (line.starts_with("Hall snapshot:")) {
            lines.emplace_back(line);
        }
    });
    Hub().SyncInfoAll();
    const auto request = Gateway().Last(ids::SyncInfoRequest);
    ASSERT_TRUE(request.has_value());
    Gateway().Send(ids::SyncInfoReply, request->requestId, message::SyncInfoReply());
    Step(0.1);
    engine::SetLogSink({});
    // The `rfind` below searches from position 0 and so matches only at the start: it checks a
    // prefix and leaves the rest of the line open.
    ASSERT_EQ(lines.size(), 1u);
    // The own account owns its five steps; none of them is named.
    EXPECT_EQ(
        lines[0].rfind("Hall snapshot: 5 parts handed out; no owner for: mainLineMissionInfo, itemInfos", 0),
        0u)
        << lines[0];
    for (const char* owned :
         {"segmentInfo", "battleBuildInfo", "avatarInfo", "receivedPlayerLevelChests", "function locks"}) {
        EXPECT_EQ(lines[0].find(owned), std::string::npos) << owned;
    }
}

}  // namespace
}  // namespace kestrow::app
