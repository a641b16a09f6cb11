// A new account's first steps in the whole client on the sample content against the loopback hall
// server: the first hero, the novice choice that skips the teaching battle, the name, home's reward row
// pointed at by the tutorial, the claim, and the segment's end, each step reported to the server
// in order and kept there.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "Player.pb.h"
#include "app/modules/RunPresses.h"
#include "data/base/TutorialFacts.h"
#include "engine/ui/InputField.h"
#include "framework/registry/GameFacade.h"
#include "shell/Client.h"
#include "tests/peers/hall/HallTestServer.h"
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
    bool Noted(const std::string& line) {
        const auto notes = Notes();
        return std::find(notes.begin(), notes.end(), line) != notes.end();
    }

    kestrow::testing::LoopbackHallClient loopback;
    kestrow::testing::HallTestServer& server = loopback.server();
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
    ASSERT_TRUE(loopback.Press("BtnTutorialMissionReward"));
    ASSERT_TRUE(loopback.Until([&] { return Noted("tutorial segment 2 done"); }));
    EXPECT_EQ(Notes(), (std::vector<std::string>{"novice choice 2", "tutorial segment 2 step 1 -> 2",
                                                 "main-line reward claimed", "tutorial segment 2 step 2 -> 3",
                                                 "tutorial segment 2 done"}));
    EXPECT_EQ(loopback.Requests(ids::MainLineMissionRewardRequest).size(), 1u);
    // The server keeps what it was told: the next snapshot would resume there.
    const auto record = server.TutorialOf(server.PlayerOf(loopback.Requests(ids::CSP_NoviceState).front()));
    std::lock_guard guard(record->lock);
    EXPECT_EQ(record->noviceState, 2);
    ASSERT_EQ(record->segments.segmentinfo_size(), 2);
    EXPECT_EQ(record->segments.segmentinfo(1).id(), 2);
    EXPECT_EQ(record->segments.segmentinfo(1).stepid(0), -1);
}

}  // namespace
}  // namespace kestrow::tutorial
