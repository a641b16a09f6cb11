// A new account's teaching battle in the whole client on the sample content against the loopback
// hall server and the battle server's teaching room: the first hero, the novice choice that plays
// the teaching battle, matchmaking into the teaching room, the tutorial's overlay, its welcome over the
// blocked controls, the drag guide and the mask over the fire button played as a player, the command set
// confirmed, the walk the move guide leads into the zone, the record, the zone taken, the battle's end
// reported, the way back to the hall and the teaching segment's end at the hall server, which
// finishes the beginner mission in progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "app/text/LT.h"
#include "battle/session/GamePlayProxy.h"
#include "data/mission/TutorialMissionData.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "hall/missions/TutorialMissionProxy.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/run/TeachBattlePlayer.h"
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
    std::vector<std::string> m_playerNotes;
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
    ASSERT_TRUE(loopback.Until([&] { return loopback.Shown("BattleTutorial"); }));
    const auto* overlay = dynamic_cast<const framework::MediatorBase*>(
        client.registry().GetController(std::string(app::Modules::BattleTutorial)));
    const auto* view =
        overlay != nullptr ? dynamic_cast<const BattleTutorialView*>(overlay->viewComponent()) : nullptr;
    ASSERT_NE(view, nullptr);
    const auto shows = [](const auto& handle) {
        if (handle.Get() == nullptr) {
            return false;
        }
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*handle.Get())>, engine::GameObject>) {
            return handle->activeInHierarchy();
        } else {
            return handle->gameObject().activeInHierarchy();
        }
    };

    // The player acts on what the tutorial shows, as the teach drivers do; what it saw on the way.
    app::TeachBattlePlayer player(
        client.entry().gameObject(),
        [this](std::string_view line) { Note(m_playerNotes, std::string(line)); }, {},
        client.registry().context());
    // A press the screen refuses fails the run: here it names the control.
    std::vector<std::string> refused;
    player.SetOnRefused([&refused](std::string line) { refused.push_back(std::move(line)); });
    bool welcomeOverBlockedControls = false;
    bool guideOverTouchPad = false;
    bool maskOverFireButton = false;
    const auto play = [&] {
        const app::Client::CurrentScope current(client);
        welcomeOverBlockedControls =
            welcomeOverBlockedControls ||
            (shows(view->fullScreenGameObj) && shows(view->forbidOperationGameObj) &&
             view->fullScreenTip->text() == app::LT::GetText("TUTORIAL_TEACH_WELCOME"));
        guideOverTouchPad = guideOverTouchPad || (shows(view->dragArrow) && loopback.Shown("TouchPad"));
        const hall::TutorialMask* mask = view->arrowMask.Get();
        maskOverFireButton =
            maskOverFireButton ||
            (mask != nullptr && mask->gameObject().activeInHierarchy() && mask->targetForTouch() != nullptr &&
             mask->targetForTouch()->gameObject().name() == "FireButton");
        player.Step();
    };
    ASSERT_TRUE(loopback.Within(90, [&] {
        play();
        return driver->teachBattleEndSent();
    })) << ::testing::PrintToString(Notes(m_playerNotes));
    EXPECT_TRUE(refused.empty()) << ::testing::PrintToString(refused);
    EXPECT_TRUE(welcomeOverBlockedControls) << "the welcome shows over the blocked controls";
    EXPECT_TRUE(guideOverTouchPad) << "the drag guide shows once the touch pad is open";
    EXPECT_TRUE(maskOverFireButton) << "the mask leaves the fire button open";
    EXPECT_FALSE(shows(view->fullScreenGameObj));
    EXPECT_FALSE(shows(view->forbidOperationGameObj)) << "the controls are free again";
    EXPECT_FALSE(shows(view->dragArrow)) << "the guide goes once the view is turned";
    EXPECT_FALSE(view->arrowMask->gameObject().activeInHierarchy()) << "the mask goes after the shot";
    const auto played = Notes(m_playerNotes);
    const auto count = [&](std::string_view start) {
        return std::count_if(played.begin(), played.end(),
                             [start](const std::string& line) { return line.starts_with(start); });
    };
    EXPECT_EQ(count("teach: tapping the full-screen tip"), 1);
    EXPECT_GE(count("teach: drag "), 1);
    EXPECT_GE(count("teach: pressing FireButton through the mask"), 1);
    // Placed a few metres off the zone, the player walks there as the move guide leads: the stick
    // held while the arrow line and its circle show, let go once the circle goes at the zone.
    const auto led = std::find_if(played.begin(), played.end(), [](const std::string& line) {
        return line.starts_with("teach: the move guide leads from");
    });
    ASSERT_NE(led, played.end()) << ::testing::PrintToString(played);
    EXPECT_NE(led->find(", 6.0 m from its circle at (6.0, 6.0)"), std::string::npos) << *led;
    EXPECT_GE(count("teach: joystick forward"), 1);
    EXPECT_EQ(count("teach: the move guide's circle is gone"), 1);
    EXPECT_TRUE(loopback.Shown("BattleTutorial"));
    EXPECT_EQ(log.CountContaining("teaching battle: zone 0 taken"), 1u);
    // The graph alone gives the tips, one per step in its order: the turn, the shot, the walk, then
    // the zone to hold; no other list puts a tip of its own between them.
    ASSERT_TRUE(loopback.Until(
        [&] { return std::find(tips.begin(), tips.end(), "TUTORIAL_TEACH_ZONE_TIP") != tips.end(); }));
    EXPECT_EQ(tips, (std::vector<std::string>{"TUTORIAL_TEACH_DRAG_TIP", "TUTORIAL_TEACH_FIRE_TIP",
                                              "TUTORIAL_TEACH_MOVE_TIP", "TUTORIAL_TEACH_ZONE_TIP"}));
    EXPECT_EQ(driver->tutorial(), nullptr) << "no step list runs beside the graph";
    // The zone's progress bar cuts a picture, so it shows how far the taking has come.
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
    // The beginner's teaching battle opens no HUD of its own: only what its tutorial opened.
    EXPECT_TRUE(loopback.Shown("Joystick"));
    EXPECT_TRUE(loopback.Shown("TouchPad"));
    EXPECT_TRUE(loopback.Shown("GamePlayButton"));

    client.registry().GetProxy<battle::GamePlayProxy>()->SendPlayerExit();
    ASSERT_TRUE(loopback.Until([&] { return loopback.InHall(); }));
    ASSERT_TRUE(loopback.Until([&] { return Noted(m_hallNotes, "tutorial segment 0 done"); }));
    EXPECT_TRUE(loopback.Until([&] { return driver->isOverTeachBattle(); }));
    EXPECT_EQ(Notes(m_hallNotes).front(), "novice choice 1");
    // The battle's end finished the beginner mission in progress: its reward can be taken now.
    EXPECT_TRUE(loopback.Until([&] {
        const auto* mission =
            client.registry().GetProxy<hall::TutorialMissionProxy>()->GetMissionDataWithID(102);
        return mission != nullptr && mission->missionState == data::MissionState::Finish;
    }));
    EXPECT_TRUE(Noted(m_hallNotes, "main-line mission 102 finished"));
}

}  // namespace
}  // namespace kestrow::tutorial
