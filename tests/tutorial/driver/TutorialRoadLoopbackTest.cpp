// A new account's first steps in the whole client on the sample content against the loopback hall
// server: the first hero, the novice choice that skips the teaching battle, the name, home's reward row
// pointed at by the tutorial, the claim, the step's own reward, the tip and the seven-day bonus list it
// asks for, and the segment's end, each step reported to the server in order and kept there, with the
// beginner missions the server moves along (the finish pushed, the next chain on home); and the result
// screens the result view's key step waits for.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Battle.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "Player.pb.h"
#include "app/modules/RunPresses.h"
#include "app/text/LT.h"
#include "app/ui/Toast.h"
#include "data/account/MainPlayerData.h"
#include "data/base/TutorialFacts.h"
#include "data/mission/TutorialMissionData.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/GameFacade.h"
#include "hall/missions/TutorialMissionProxy.h"
#include "hall/shell/HomeModule.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shell/RewardDialogModule.h"
#include "hall/shell/TutorialMissionItem.h"
#include "shell/Client.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHallClient.h"
#include "tutorial/BattleTutorialProxy.h"

namespace kestrow::tutorial {
namespace {

namespace ids = protocol::ids;

class TutorialRoadLoopbackTest : public ::testing::Test {
protected:
    std::vector<std::string> Notes() {
        std::lock_guard guard(m_notesLock);
        return m_notes;
    }
    std::int64_t Fund() { return loopback.registry().GetProxy<hall::MainPlayerProxy>()->data().fund(); }
    bool Noted(const std::string& line) {
        const auto notes = Notes();
        return std::find(notes.begin(), notes.end(), line) != notes.end();
    }

    kestrow::testing::LogListenerCapture log;
    kestrow::testing::LoopbackHallClient loopback;
    kestrow::testing::HallTestServer& server = loopback.server();
    // Home's beginner missions as drawn: each shown row's mission and state, the reward row last.
    std::vector<std::pair<std::int32_t, data::MissionState>> HomeMissions() {
        const app::Client::CurrentScope current(loopback.client());
        std::vector<std::pair<std::int32_t, data::MissionState>> shown;
        auto* home = loopback.Module<hall::HomeModule>("Home");
        const hall::HomeView* view = home != nullptr ? home->innerView() : nullptr;
        if (view == nullptr || view->taskMenu.Get() == nullptr || !view->taskMenu->activeInHierarchy()) {
            return shown;
        }
        std::vector<const data::TutorialMissionData*> rows;
        for (const hall::TutorialMissionItem* item :
             engine::Object::FindObjectsOfType<hall::TutorialMissionItem>()) {
            if (item != view->rewardItem.Get() && item->gameObject().activeInHierarchy() && item->data()) {
                rows.push_back(item->data());
            }
        }
        std::sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return a->order < b->order; });
        for (const data::TutorialMissionData* row : rows) {
            shown.emplace_back(row->ID, row->missionState);
        }
        if (const hall::TutorialMissionItem* reward = view->rewardItem.Get(); reward && reward->data()) {
            shown.emplace_back(reward->data()->ID, reward->data()->missionState);
        }
        return shown;
    }

    std::mutex m_notesLock;
    std::vector<std::string> m_notes;
};

TEST_F(TutorialRoadLoopbackTest, ANewAccountSkipsTheTeachingBattleAndIsLedToItsFirstReward) {
    server.SetNotes([this](const std::string& line) {
        std::lock_guard guard(m_notesLock);
        m_notes.push_back(line);
    });
    app::Client& client =
        loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                        .snapshot = kestrow::testing::HallTestServer::NamedSnapshot("first-steps"),
                        .contentFolder = KESTROW_SAMPLE_CONTENT_DIR});
    log.Listen(client.engine());
    ASSERT_TRUE(loopback.Until([&] { return loopback.Shown("ChooseCharacter"); }));
    auto* driver = client.registry().GetProxy<BattleTutorialProxy>();
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(driver->tutorialObjNode(), nullptr) << "the sample graph was read";
    EXPECT_FALSE(driver->isOver());
    EXPECT_FALSE(driver->isOverTeachBattle());

    ASSERT_TRUE(loopback.Press("ChooseCharacter/BtnSure"));
    ASSERT_TRUE(loopback.Until([&] { return loopback.Shown("NoviceChoice"); }));
    ASSERT_TRUE(loopback.Press("NoviceChoice/BtnOldSoldier"));
    ASSERT_TRUE(loopback.Until([&] { return loopback.InHall(); }));
    EXPECT_TRUE(driver->isOverTeachBattle());
    EXPECT_TRUE(driver->IsStart());

    // A new account names itself first.
    ASSERT_TRUE(loopback.Until([&] { return loopback.Shown("ChangeName"); }));
    ASSERT_TRUE(loopback.Press("ChangeNameView/Input"));
    {
        const app::Client::CurrentScope current(client);
        auto* field = app::FindPressTarget("ChangeNameView/Input")->GetComponent<engine::ui::InputField>();
        ASSERT_TRUE(field->isFocused());
        field->Append("Ada");
    }
    ASSERT_TRUE(loopback.Press("ChangeNameView/OK"));
    ASSERT_TRUE(loopback.Until([&] { return !loopback.Shown("ChangeName"); }));

    // Home shows: the first step leaves and the reward row is pointed at.
    ASSERT_TRUE(loopback.Until([&] { return Noted("tutorial segment 2 step 1 -> 2"); }));
    loopback.Frames(10);
    loopback.Picture("TutorialRewardRow");
    {
        // The overlay's hand points from beside the button, leaving its label to be read.
        const app::Client::CurrentScope current(client);
        const engine::GameObject* hand = app::FindPressTarget("HallTutorialView/Gesture");
        const engine::GameObject* row = app::FindPressTarget("BtnTutorialMissionReward");
        ASSERT_NE(hand, nullptr);
        ASSERT_NE(row, nullptr);
        const auto* handRect = hand->GetComponent<engine::ui::RectTransform>();
        const auto* rowRect = row->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(handRect, nullptr);
        ASSERT_NE(rowRect, nullptr);
        const auto handCorners = handRect->GetWorldCorners();  // lower left first, upper right third
        const auto rowCorners = rowRect->GetWorldCorners();
        EXPECT_GT(handCorners[0].x, rowCorners[2].x) << "the hand lies right of the button";
        EXPECT_LT(handCorners[0].x - rowCorners[2].x, rowCorners[2].x - rowCorners[0].x) << "and close to it";
        EXPECT_LT(handCorners[0].y, rowCorners[2].y);
        EXPECT_GT(handCorners[2].y, rowCorners[0].y) << "at the button's height";
    }
    // The skipped teaching battle finished the mission the snapshot had in progress: its reward row
    // can be claimed.
    using State = data::MissionState;
    using Shown = std::vector<std::pair<std::int32_t, State>>;
    EXPECT_EQ(HomeMissions(), (Shown{{101, State::Done}, {102, State::Finish}}));
    const std::int64_t fundAtHome = Fund();
    ASSERT_TRUE(loopback.Press("BtnTutorialMissionReward"));
    // The claim's reward dialog; once it is put away the step's own reward follows, as its row lists
    // it, and the server's reply to the step credits it.
    const auto shownReward = [&]() -> data::RewardDialogPtr {
        const app::Client::CurrentScope current(client);
        auto* dialog = loopback.Module<hall::RewardDialogModule>("RewardDialog");
        const hall::RewardDialogView* view = dialog != nullptr ? dialog->innerView() : nullptr;
        return view != nullptr && loopback.Shown("RewardDialog") ? view->content() : nullptr;
    };
    ASSERT_TRUE(loopback.Until([&] { return shownReward() != nullptr; }));
    const data::RewardDialogPtr claim = shownReward();
    EXPECT_TRUE(loopback.Until([&] { return Noted("tutorial segment 2 step 2 -> 3"); }));
    EXPECT_TRUE(loopback.Until([&] { return Noted("tutorial step 3 reward given"); }));
    EXPECT_FALSE(Noted("tutorial segment 2 step 3 -> 4")) << "the step waits for the claim's dialog";
    ASSERT_TRUE(loopback.Press("RewardDialogView/OK"));
    ASSERT_TRUE(loopback.Until([&] { return shownReward() != nullptr && shownReward() != claim; }));
    {
        const data::RewardDialogPtr step = shownReward();
        EXPECT_EQ(step->title, app::LT::GetText("TUTORIAL_STEP_REWARD_TITLE"));
        EXPECT_EQ(step->subTitle, app::LT::GetText("TUTORIAL_STEP_REWARD_SUBTITLE"));
        ASSERT_EQ(step->data.goods().size(), 1u);
        EXPECT_TRUE(step->data.goods()[0]->isFund());
        EXPECT_EQ(step->data.goods()[0]->amount(), 100);
    }
    // The claim's 300 and the step's 100, each once.
    EXPECT_TRUE(loopback.Until([&] { return Fund() == fundAtHome + 300 + 100; })) << Fund() - fundAtHome;
    // Once that one is put away too: a tip, and the seven-day bonus list asked for and answered.
    ASSERT_TRUE(loopback.Press("RewardDialogView/OK"));
    ASSERT_TRUE(loopback.Until([&] { return Noted("tutorial segment 2 done"); }));
    EXPECT_TRUE(loopback.Until([&] {
        const app::Client::CurrentScope current(client);
        return app::FindPressTarget("HallTutorialView/Gesture") == nullptr;
    })) << "the hand goes with the step";
    EXPECT_FALSE(loopback.Shown("RewardDialog"));
    EXPECT_TRUE(loopback.Until([&] {
        const app::Client::CurrentScope current(client);
        const std::string tip = app::LT::GetText("TUTORIAL_SEVEN_DAYS_TIP");
        for (const app::ToastItemStandalone* item :
             engine::Object::FindObjectsOfType<app::ToastItemStandalone>()) {
            if (item->isShow() && item->text.Get() != nullptr &&
                item->text->text().find(tip) != std::string::npos) {
                return true;
            }
        }
        return false;
    })) << "the top tip shows as a toast";
    EXPECT_EQ(loopback.Requests(ids::SevenDaysBonusListRequest).size(), 1u);
    EXPECT_EQ(log.CountContaining("has no row"), 0u) << "every step the reward walk meets has its row";
    EXPECT_EQ(
        Notes(),
        (std::vector<std::string>{
            "novice choice 2", "main-line mission 102 finished", "tutorial segment 2 step 1 -> 2",
            "main-line reward claimed", "tutorial step 3 reward given", "tutorial segment 2 step 2 -> 3",
            "tutorial segment 2 step 3 -> 4", "tutorial segment 2 done", "main-line chain from 103 sent"}));
    EXPECT_EQ(loopback.Requests(ids::MainLineMissionRewardRequest).size(), 1u);
    // The rewarded chain left home; the next one, sent on its own, shows there when home is drawn
    // again (no snapshot in between): 103 in progress, and the mission after it as the reward row.
    EXPECT_TRUE(HomeMissions().empty());
    const auto snapshots = loopback.Requests(ids::SyncInfoRequest).size();
    ASSERT_TRUE(loopback.Until([&] {
        const auto* chain = client.registry().GetProxy<hall::TutorialMissionProxy>();
        return chain->GetMissionDataWithID(103) != nullptr;
    }));
    ASSERT_TRUE(loopback.Press("HomeView/BtnMission"));
    ASSERT_TRUE(loopback.Until([&] { return loopback.Shown("DailyMission"); }));
    ASSERT_TRUE(loopback.Press("NavigationView/BtnBack"));
    ASSERT_TRUE(loopback.Until([&] { return loopback.Shown("Home") && !HomeMissions().empty(); }));
    EXPECT_EQ(HomeMissions(), (Shown{{103, State::InProgress}, {104, State::None}}));
    EXPECT_EQ(loopback.Requests(ids::SyncInfoRequest).size(), snapshots);
    // The server keeps what it was told: the next snapshot would resume there.
    const auto record = server.TutorialOf(server.PlayerOf(loopback.Requests(ids::CSP_NoviceState).front()));
    std::lock_guard guard(record->lock);
    EXPECT_EQ(record->noviceState, 2);
    ASSERT_EQ(record->segments.segmentinfo_size(), 2);
    EXPECT_EQ(record->segments.segmentinfo(1).id(), 2);
    EXPECT_EQ(record->segments.segmentinfo(1).stepid(0), -1);
}

// The key step at the hall's result view waits while a battle's result screen is still to show;
// the teaching battle's own result does not hold it back.
TEST_F(TutorialRoadLoopbackTest, AResultScreenStillToShowHoldsTheResultViewsKeyStep) {
    app::Client& client = loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                                          .contentFolder = KESTROW_SAMPLE_CONTENT_DIR});
    ASSERT_TRUE(loopback.EnterHall());
    const auto* driver = client.registry().GetProxy<BattleTutorialProxy>();
    ASSERT_NE(driver, nullptr);
    EXPECT_FALSE(driver->HasPendingResultScreen());
    const std::int64_t own = client.registry().GetProxy<hall::MainPlayerProxy>()->data().id();
    server.Push(ids::BattleResultReply, server.BattleResultFor(own, message::GlobalConst::SEASON_MODE));
    ASSERT_TRUE(loopback.Until([&] { return driver->HasPendingResultScreen(); }));
    server.Push(ids::BattleResultReply, server.BattleResultFor(own, message::GlobalConst::TEACH_MODE));
    EXPECT_TRUE(loopback.Until([&] { return !driver->HasPendingResultScreen(); }));
}

}  // namespace
}  // namespace kestrow::tutorial
