// A new account's teaching battle in the whole client on the sample content against the loopback
// hall server and the battle server's teaching room: the first hero, the novice choice that plays
// the teaching battle, matchmaking into the teaching room, the tutorial's overlay, the command set
// confirmed, the record, the zone taken, the battle's end reported, the way back to the hall and
// the teaching segment's end at the hall server.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <mutex>
#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "battle/session/GamePlayProxy.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHallClient.h"
#include "tutorial/BattleTutorialModule.h"
#include "tutorial/BattleTutorialProxy.h"

namespace kestrow::tutorial {
namespace {

using TeachServer = ::kestrow::testing::BattleTestServer;

class TeachingBattleLoopbackTest : public ::testing::Test {
protected:
    TeachingBattleLoopbackTest() {
        battle.UseClock(loopback.clock());
        battle.SetScript(TeachServer::Script::Teach);
        battle.SetNoticeSink([this](const std::string& line) { Note(m_battleNotes, line); });
        server.SetNotes([this](const std::string& line) { Note(m_hallNotes, line); });
        kestrow::testing::HallTestServer::BattleRoom room;
        room.tcpPort = battle.Port(TeachServer::Transport::Tcp);
        server.SetBattleRoom(room);
    }
    void Note(std::vector<std::string>& notes, const std::string& line) {
        std::lock_guard guard(m_notesLock);
        notes.push_back(line);
    }
    std::vector<std::string> Notes(const std::vector<std::string>& notes) {
        std::lock_guard guard(m_notesLock);
        return notes;
    }
    bool Noted(const std::vector<std::string>& notes, const std::string& line) {
        const auto copy = Notes(notes);
        return std::find(copy.begin(), copy.end(), line) != copy.end();
    }
    bool InBattle() {
        const auto* state = loopback.client().entry().currentGameState();
        return dynamic_cast<const app::GameplayState*>(state) != nullptr;
    }

    kestrow::testing::LogListenerCapture log;
    std::vector<std::string> tips;  // the main thread's, from the client's bus
    TeachServer battle;
    kestrow::testing::LoopbackHallClient loopback;
    kestrow::testing::HallTestServer& server = loopback.server();
    std::mutex m_notesLock;
    std::vector<std::string> m_battleNotes;
    std::vector<std::string> m_hallNotes;
};

TEST_F(TeachingBattleLoopbackTest, ANewSoldierPlaysTheTeachingBattleAndItsSegmentEndsInTheHall) {
    app::Client& client =
        loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                        .snapshot = kestrow::testing::HallTestServer::NamedSnapshot("first-steps"),
                        .contentFolder = KESTROW_SAMPLE_CONTENT_DIR});
    log.Listen(client.engine());
    ASSERT_TRUE(loopback.Until([&] { return loopback.Shown("ChooseCharacter"); }));
    // The tips the graph and the step list show at the top of the teaching battle.
    client.registry().GetManager<framework::EventManager>()->Register(
        app::event::names::BattleTutorialEvent::SHOW_TOP_TIP,
        framework::Callback<const framework::Body&>([this](const framework::Body& body) {
            if (const auto* key = std::any_cast<std::string>(&body)) {
                tips.push_back(*key);
            }
        }));
    ASSERT_TRUE(loopback.Press("ChooseCharacter/BtnSure"));
    ASSERT_TRUE(loopback.Until([&] { return loopback.Shown("NoviceChoice"); }));
    ASSERT_TRUE(loopback.Press("NoviceChoice/BtnNewSoldier"));
    ASSERT_TRUE(loopback.Until([&] { return InBattle(); }));
    auto* driver = client.registry().GetProxy<BattleTutorialProxy>();
    ASSERT_NE(driver, nullptr);
    EXPECT_FALSE(driver->isOverTeachBattle());
    ASSERT_TRUE(loopback.Within(90, [&] { return driver->teachBattleEndSent(); }));
    EXPECT_TRUE(loopback.Shown("BattleTutorial"));
    EXPECT_EQ(log.CountContaining("teaching battle: zone 0 taken"), 1u);
    // The player is placed in the zone: both tell it to be held, neither to follow an arrow.
    ASSERT_TRUE(loopback.Until([&] { return tips.size() >= 2; }));
    for (const std::string& tip : tips) {
        EXPECT_EQ(tip, "TUTORIAL_TEACH_ZONE_TIP");
    }
    // The zone's progress bar cuts a picture, so it shows how far the taking has come.
    const auto* overlay = dynamic_cast<const framework::MediatorBase*>(
        client.registry().GetController(std::string(app::Modules::BattleTutorial)));
    const auto* view =
        overlay != nullptr ? dynamic_cast<const BattleTutorialView*>(overlay->viewComponent()) : nullptr;
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->zoneTime.Get(), nullptr);
    ASSERT_NE(view->zoneTime->overrideSprite(), nullptr);
    EXPECT_EQ(view->zoneTime->overrideSprite()->name, BattleTutorialView::kZoneFillSprite);
    EXPECT_EQ(log.CountContaining("Module: open BattleTutorial"), 1u);
    ASSERT_TRUE(
        loopback.Until([&] { return Noted(m_battleNotes, "loopback battle server: teach step 999"); }));
    EXPECT_EQ(Notes(m_battleNotes),
              (std::vector<std::string>{"loopback battle server: teach request 1 confirmed",
                                        "loopback battle server: teach step 7",
                                        "loopback battle server: teach step 999"}));
    // The beginner's teaching battle opens no HUD of its own.
    EXPECT_FALSE(loopback.Shown("Joystick"));

    client.registry().GetProxy<battle::GamePlayProxy>()->SendPlayerExit();
    ASSERT_TRUE(loopback.Until([&] { return loopback.InHall(); }));
    ASSERT_TRUE(loopback.Until([&] { return Noted(m_hallNotes, "tutorial segment 0 done"); }));
    EXPECT_TRUE(loopback.Until([&] { return driver->isOverTeachBattle(); }));
    EXPECT_EQ(Notes(m_hallNotes).front(), "novice choice 1");
}

}  // namespace
}  // namespace kestrow::tutorial
