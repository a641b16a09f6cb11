// The road into a battle in the whole client on the sample content, against the loopback hall and
// battle servers: from the hall into battle loading with a match's room, the room join, the clock
// burst and the load end, the battle, the exit and back to the hall, over each transport; and the
// ways out of it: a return while loading, a dropped link rebuilt, 30 s of failed reconnects, a
// refused join, and a battle re-entered at login; the battle camera in place of the hall's, and the
// sound listener on the local player. The quick match, its cancel and the re-entry go
// through the client's own matchmaking; the other cases hand the session the room directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CSP_PlayerJoinRoom.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "app/events/MessageBox.h"
#include "app/modules/Modules.h"
#include "app/text/LT.h"
#include "app/ui/GameSceneManager.h"
#include "battle/session/BattleEntryMatch.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayLoginProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "battle/session/MatchProxy.h"
#include "battle/session/PlayerEntity.h"
#include "data/battle/BattleSelection.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/UIMediator.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/camera/CameraEffectManager.h"
#include "shell/BattleStates.h"
#include "shell/BattleWorld.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "tests/battle/entry/RoomEntry.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

namespace ids = ::kestrow::protocol::ids;
using Transport = ::kestrow::testing::BattleTestServer::Transport;

// What matchmaking would hand the session on a battle start: the room of the 7200, given directly.
// Where the local controller and camera join: counts the local players it is handed.
struct EntryLocalParts final : ILocalPlayerParts {
    void OnLocalPlayerMade(battle::PlayerEntity& /*player*/) override { ++made; }
    int made = 0;
};

constexpr std::int32_t kEntryMap = 1;
// A map the sample content has no room rule for.
constexpr std::int32_t kNoRoomRuleMap = 999;

class BattleEntryTest : public ::testing::Test {
protected:
    BattleEntryTest() {
        loopback.clock()->Set(50.0);
        battle.UseClock(loopback.clock());
    }
    ~BattleEntryTest() override {
        if (auto* bus = framework::EventManager::instance()) {
            bus->UnRegister(event::MessageBox::EVENT_SHOW, m_onBox);
        }
    }

    // The client logged in as a stored visitor, in the hall unless the match re-enters a battle.
    void Start(std::function<bool()> arrived, std::optional<message::SyncInfoReply> snapshot = std::nullopt) {
        client = &loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                                  .snapshot = std::move(snapshot),
                                  .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                                  .transcript = true,
                                  .report = [this](std::string_view line) {
                                      if (line.starts_with("state ")) {
                                          const auto arrow = line.find(" -> ");
                                          const auto at = line.find(" at frame");
                                          states.emplace_back(line.substr(arrow + 4, at - arrow - 4));
                                      }
                                  }});
        framework::EventManager::instance()->Register(event::MessageBox::EVENT_SHOW, m_onBox);
        SetLocalPlayerParts(localParts);
        ASSERT_TRUE(UntilServer(std::move(arrived)));
    }
    void StartInHall() {
        Start([this] { return In<MainUIState>(); });
        states.clear();
    }

    // What the match proxy does on a battle start: the battle chosen, battle loading, connect.
    void EnterBattle(Transport transport) {
        kestrow::testing::EnterRoom(*client, match, battle.RoomInfo(transport, kEntryMap), kEntryMap);
    }
    void LeaveBattle() {
        auto* gameplay = facade().GetProxy<battle::GamePlayProxy>();
        ASSERT_NE(gameplay, nullptr);
        gameplay->SendPlayerExit();
        ASSERT_TRUE(UntilServer([this] { return In<MainUIState>(); }));
    }

    template <class S>
    bool In() const {
        return client && dynamic_cast<S*>(client->entry().currentGameState()) != nullptr;
    }
    void Frames(int n) { loopback.Frames(n); }
    bool UntilServer(const std::function<bool()>& done) { return loopback.Until(done); }
    bool Within(double seconds, const std::function<bool()>& done) { return loopback.Within(seconds, done); }
    framework::GameFacade& facade() { return client->registry(); }
    battle::MatchProxy* Match() { return facade().GetProxy<battle::MatchProxy>(); }
    // The hall's matches name the loopback battle server's TCP port.
    void MatchesNameTheBattleServer(std::int32_t mapId = kEntryMap) {
        kestrow::testing::HallTestServer::BattleRoom room;
        room.tcpPort = battle.Port(Transport::Tcp);
        room.mapId = mapId;
        room.roomId = kestrow::testing::BattleTestServer::kRoomId;
        room.sessionId = kestrow::testing::BattleTestServer::kSessionId;
        hall.SetBattleRoom(room);
    }
    // How many messages of that name went that way at the hall server ("in" or "out").
    int HallSaw(std::string_view direction, std::string_view name) const {
        return loopback.TranscriptCount(direction, name);
    }
    battle::GamePlayLoginProxy* Session() { return facade().GetProxy<battle::GamePlayLoginProxy>(); }
    std::vector<message::CSP_PlayerJoinRoom> Joins() const {
        std::vector<message::CSP_PlayerJoinRoom> joins;
        for (const auto& body : battle.Bodies(ids::CSP_PlayerJoinRoom)) {
            joins.emplace_back().ParseFromArray(body.data(), static_cast<int>(body.size()));
        }
        return joins;
    }
    void CloseBox(const std::string& described) {
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i] == described) {
                callbacks[i](
                    event::MessageBoxResult(static_cast<std::int32_t>(i), event::EMessageBoxResult::OK));
                return;
            }
        }
        ADD_FAILURE() << "no box " << described;
    }

    // The whole road over one transport.
    void RunRoad(Transport transport) {
        StartInHall();
        EnterBattle(transport);
        ASSERT_TRUE(UntilServer([this] { return In<GameplayState>(); }));
        EXPECT_EQ(battle.LastTransport(), transport);
        EXPECT_EQ(battle.Count(ids::CSP_PlayerJoinRoom), 1);
        EXPECT_EQ(battle.Count(ids::CSP_SyncTime), 10) << "one burst of ten, answered before the load end";
        EXPECT_EQ(battle.Count(ids::CSP_PlayerJoinLoadEnd), 1);
        const auto joins = Joins();
        ASSERT_EQ(joins.size(), 1u);
        EXPECT_EQ(joins[0].roomid(), kestrow::testing::BattleTestServer::kRoomId);
        EXPECT_EQ(joins[0].linktype(), 0);
        EXPECT_NE(joins[0].playeruid(), 0) << "the account uid, not the room's";
        EXPECT_TRUE(Session()->isEnteredGame());
        EXPECT_EQ(localParts->made, 1) << "the local player is handed to its controller once";
        const std::uint64_t steps = engine::physics::Physics::simulatedSteps();
        Frames(30);
        EXPECT_GT(engine::physics::Physics::simulatedSteps(), steps) << "the battle steps its own physics";
        const std::uint64_t syncs = engine::physics::Physics::transformSyncs();
        for (int i = 0; i < 3; ++i) {
            facade().SendEvent(event::names::Battle::Player::UPDATE_PHYSICS);
        }
        Frames(1);
        EXPECT_EQ(engine::physics::Physics::transformSyncs(), syncs + 1) << "one sync for the frame's moves";
        Frames(1);
        EXPECT_EQ(engine::physics::Physics::transformSyncs(), syncs + 1);
        LeaveBattle();
        EXPECT_EQ(states, (std::vector<std::string>{"GameplayLoadingState", "GameplayState",
                                                    "MainUILoadingState", "MainUIState"}));
        EXPECT_TRUE(engine::physics::Physics::autoSimulation()) << "given back to the engine";
        EXPECT_TRUE(boxes.empty());
    }

    // What the client's tear-down may still reach, and the battle server, before the client.
    std::vector<std::string> states;
    kestrow::testing::BattleTestServer battle;
    std::shared_ptr<kestrow::testing::StandInMatch> match =
        std::make_shared<kestrow::testing::StandInMatch>();
    std::shared_ptr<EntryLocalParts> localParts = std::make_shared<EntryLocalParts>();
    kestrow::testing::LoopbackHallClient loopback;
    kestrow::testing::HallTestServer& hall = loopback.server();
    Client* client = nullptr;
    std::vector<std::string> boxes;
    std::vector<event::MessageBox::ResultCallback> callbacks;
    // Per box: whether it ends an unattended run, and the state it was shown in.
    std::vector<bool> endsRun;
    std::vector<std::string> boxStates;

private:
    framework::Callback<const framework::Body&> m_onBox{[this](const framework::Body& body) {
        const auto* box = std::any_cast<event::MessageBox*>(body);
        boxes.push_back(box->title + "|" + box->message);
        callbacks.push_back(box->callback);
        endsRun.push_back(box->endsRun);
        boxStates.push_back(client != nullptr && client->entry().currentGameState() != nullptr
                                ? std::string(client->entry().currentGameState()->Name())
                                : std::string());
    }};
};

TEST_F(BattleEntryTest, TheRoadIntoABattleAndBackOverKcp) {
    RunRoad(Transport::Kcp);
}

TEST_F(BattleEntryTest, TheRoadIntoABattleAndBackOverReliableUdp) {
    RunRoad(Transport::ReliableUdp);
}

TEST_F(BattleEntryTest, TheRoadIntoABattleAndBackOverTcp) {
    RunRoad(Transport::Tcp);
}

TEST_F(BattleEntryTest, AReturnAskedWhileWaitingToEnterGoesBackToTheHallAtOnce) {
    StartInHall();
    battle.HoldLoadEnds(true);  // the word to enter never comes
    EnterBattle(Transport::Tcp);
    ASSERT_TRUE(UntilServer([this] { return battle.Count(ids::CSP_PlayerJoinLoadEnd) == 1; }));
    auto* loading = dynamic_cast<GameplayLoadingState*>(client->entry().currentGameState());
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->waitingForEnterGameplay());
    ClearState::ReturnToHallFromBattle(false);
    EXPECT_TRUE(In<MainUILoadingState>()) << "performed at once, not at a later check";
    ASSERT_TRUE(UntilServer([this] { return In<MainUIState>(); }));
    EXPECT_EQ(states.front(), "GameplayLoadingState");
    EXPECT_EQ(states[1], "MainUILoadingState");
}

TEST_F(BattleEntryTest, ALoginSucceedingAgainReloadsThePlayersAndLeavesOneWaitForEntering) {
    StartInHall();
    battle.HoldLoadEnds(true);
    EnterBattle(Transport::Tcp);
    ASSERT_TRUE(UntilServer([this] { return battle.Count(ids::CSP_PlayerJoinLoadEnd) == 1; }));
    auto* loading = dynamic_cast<GameplayLoadingState*>(client->entry().currentGameState());
    ASSERT_NE(loading, nullptr);
    facade().SendEvent(event::names::Battle::Login::SUCCEEDED);
    ASSERT_TRUE(UntilServer([this] { return battle.Count(ids::CSP_PlayerJoinLoadEnd) == 2; }));
    EXPECT_TRUE(loading->reloadPlayer());
    EXPECT_EQ(loading->enterWaits(), 1);
    battle.HoldLoadEnds(false);
    battle.SetBattleBegun(false);  // the others still load: the waiting text, then in at a full bar
    facade().SendEvent(event::names::Battle::Login::SUCCEEDED);
    ASSERT_TRUE(UntilServer([this] { return In<GameplayState>(); }));
    EXPECT_EQ(loading->enterWaits(), 0);
}

// Battle loading shows the gameplay tips on its loading screen; the battle draws its camera-space
// UI through the main camera, the hall again through its own 3D UI camera.
TEST_F(BattleEntryTest, LoadingShowsTheGameplayTipsAndTheBattleDrawsItsUIThroughTheMainCamera) {
    StartInHall();
    std::vector<std::string> opened;
    const framework::Callback<const std::string&> onOpen(
        [&opened](const std::string& id) { opened.push_back(id); });
    framework::EventManager::instance()->RegisterT<std::string>(framework::ModuleEvent::Open, onOpen);
    const auto uiCamera = [] {
        auto* scenes = GameSceneManager::instance();
        auto* canvas = scenes != nullptr && scenes->cameraUIRoot() != nullptr
                           ? scenes->cameraUIRoot()->GetComponent<engine::ui::Canvas>()
                           : nullptr;
        return canvas != nullptr ? canvas->worldCamera() : nullptr;
    };
    EnterBattle(Transport::Tcp);
    ASSERT_TRUE(UntilServer([this] { return In<GameplayState>(); }));
    EXPECT_EQ(std::count(opened.begin(), opened.end(), std::string(Modules::GameplayTips)), 1);
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_EQ(uiCamera(), engine::Camera::main());
    LeaveBattle();
    framework::EventManager::instance()->UnRegisterT<std::string>(framework::ModuleEvent::Open, onOpen);
    EXPECT_EQ(uiCamera(), GameSceneManager::instance()->UICamera3D.Get());
}

// The camera kept across scenes is no map's: the battle sees through the battle camera's template
// (its effect manager with it), which the local player's sight drives, and the hall gets its
// camera back. The sound listener stands where the local player does.
TEST_F(BattleEntryTest, TheBattleSeesThroughTheBattleCameraAndTheListenerFollowsTheLocalPlayer) {
    StartInHall();
    engine::Camera* hallCamera = engine::Camera::main();
    ASSERT_NE(hallCamera, nullptr);
    EnterBattle(Transport::Tcp);
    ASSERT_TRUE(UntilServer([this] { return In<GameplayState>(); }));
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera, hallCamera);
    EXPECT_NE(camera->GetComponent<presentation::CameraEffectManager>(), nullptr);
    EXPECT_EQ(presentation::CameraEffectManager::instance(),
              camera->GetComponent<presentation::CameraEffectManager>());
    EXPECT_FALSE(hallCamera->gameObject().activeSelf());
    const auto* world = facade().GetProxy<battle::BattleSceneProxy>();
    ASSERT_NE(world, nullptr);
    ASSERT_TRUE(UntilServer([world] { return world->mainPlayer() != nullptr; }));
    Frames(5);
    const engine::Vector3 feet = world->mainPlayer()->GetPosition();
    EXPECT_LT(engine::Vector3::Distance(camera->transform().position(), feet), 5.0f) << "the sight moves it";
    const engine::GameObject* listener =
        engine::GameObject::Find(presentation::AudioManager::kListenerObject);
    ASSERT_NE(listener, nullptr) << "the sound objects' template";
    EXPECT_LT(engine::Vector3::Distance(listener->transform().position(), feet), 0.01f);
    LeaveBattle();
    Frames(2);
    EXPECT_EQ(engine::Camera::main(), hallCamera);
    EXPECT_TRUE(hallCamera->gameObject().activeSelf());
}

TEST_F(BattleEntryTest, ADroppedLinkInBattleIsRebuiltAndTheRoomAskedAgain) {
    StartInHall();
    EnterBattle(Transport::Tcp);
    ASSERT_TRUE(UntilServer([this] { return In<GameplayState>(); }));
    battle.Drop();
    ASSERT_TRUE(UntilServer([this] { return battle.Count(ids::CSP_ReconnectBattle) == 1; }));
    Frames(30);
    EXPECT_TRUE(In<GameplayState>());
    EXPECT_EQ(battle.Count(ids::CSP_PlayerJoinRoom), 1) << "a rebuild in battle asks with 42, not 77";
    EXPECT_FLOAT_EQ(Session()->connectTime(), -1.0f);
    EXPECT_TRUE(boxes.empty());
    LeaveBattle();
}

// A KCP session the server dropped: the client hears nothing more, its receive time-out reconnects
// from a new socket, and the live room answers that conversation.
TEST_F(BattleEntryTest, ADroppedKcpLinkIsRebuiltOnANewSocketAndTheRoomAnswers) {
    StartInHall();
    EnterBattle(Transport::Kcp);
    ASSERT_TRUE(UntilServer([this] { return In<GameplayState>(); }));
    battle.Drop();
    ASSERT_TRUE(Within(30, [this] { return battle.Count(ids::CSP_ReconnectBattle) == 1; }));
    // Answered well inside the reply's time-out, which would ask again.
    ASSERT_TRUE(Within(battle::GamePlayLoginProxy::kReconnectReplyTimeout - 1.0f,
                       [this] { return Session()->connectTime() < 0; }));
    Frames(30);
    EXPECT_EQ(battle.Count(ids::CSP_ReconnectBattle), 1);
    EXPECT_EQ(battle.LastTransport(), Transport::Kcp);
    EXPECT_TRUE(In<GameplayState>());
    EXPECT_TRUE(boxes.empty());
    LeaveBattle();
}

// The main thread held for seconds (a slow frame on a loaded machine) is the client's stall, not
// the server's silence: the battle goes on over the same link, with no reconnect.
TEST_F(BattleEntryTest, AFrameThatStallsTheClientForSecondsKeepsTheKcpBattleLink) {
    StartInHall();
    kestrow::testing::LogListenerCapture capture(client->engine());
    EnterBattle(Transport::Kcp);
    ASSERT_TRUE(UntilServer([this] { return In<GameplayState>(); }));
    Frames(30);
    const int packets = battle.PacketsIn();
    loopback.Frame(12.0);
    ASSERT_TRUE(UntilServer([&] { return battle.PacketsIn() > packets; }))
        << "the link of before the stall still carries";
    Frames(60);
    EXPECT_EQ(capture.CountContaining("Battle session: reconnect attempt "), 0u);
    EXPECT_FLOAT_EQ(Session()->connectTime(), -1.0f);
    EXPECT_TRUE(In<GameplayState>());
    EXPECT_TRUE(boxes.empty());
    LeaveBattle();
}

// The port gone for good: the attempts are paced (one a second, each logged once) rather than one
// a frame, and the box at the end shows its text.
TEST_F(BattleEntryTest, ThirtySecondsOfFailedReconnectsEndTheBattleWithTheFailureBox) {
    StartInHall();
    kestrow::testing::LogListenerCapture capture(client->engine());
    EnterBattle(Transport::Tcp);
    ASSERT_TRUE(UntilServer([this] { return In<GameplayState>(); }));
    battle.CloseTcpPort();
    // The reconnect window runs on the client's clock.
    ASSERT_TRUE(Within(60, [this] {
        return !boxes.empty() && boxes.back() == "MSGBOX_TITLE_CONNECT_FAILED|MSGBOX_RECONNECT_FAILED";
    }));
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "MSGBOX_RECONNECTING|MSGBOX_RECONNECTING_CONTENT"),
              boxes.end());
    EXPECT_TRUE(In<GameplayState>()) << "the battle is left when the box is closed";
    const std::size_t attempts = capture.CountContaining("Battle session: reconnect attempt ");
    const auto window = static_cast<std::size_t>(battle::GamePlayLoginProxy::kReconnectWindow /
                                                 battle::GamePlayLoginProxy::kReconnectInterval);
    EXPECT_GE(attempts, window / 2) << "still tried through the window";
    EXPECT_LE(attempts, window + 2) << "paced, not one a frame";
    EXPECT_EQ(capture.CountContaining("Battle session: reconnect attempt 1 "), 1u) << "each said once";
    EXPECT_NE(LT::GetText("MSGBOX_RECONNECT_FAILED"), "MSGBOX_RECONNECT_FAILED") << "the box has its text";
    CloseBox("MSGBOX_TITLE_CONNECT_FAILED|MSGBOX_RECONNECT_FAILED");
    ASSERT_TRUE(UntilServer([this] { return In<LoginState>() || In<MainUIState>(); }));
    EXPECT_EQ(states.at(2), "LoginState");
}

TEST_F(BattleEntryTest, ARefusedJoinShowsItsBoxAndReturnsToTheHall) {
    StartInHall();
    battle.RefuseJoins(4);
    EnterBattle(Transport::ReliableUdp);
    ASSERT_TRUE(UntilServer([this] { return !boxes.empty(); }));
    EXPECT_EQ(boxes, std::vector<std::string>{"MSGBOX_TITLE_RECONNECT_FAILED|INGAME_RECONNECT_FAILED"});
    EXPECT_EQ(battle.Count(ids::CSP_PlayerJoinLoadEnd), 0);
    CloseBox(boxes.front());
    ASSERT_TRUE(UntilServer([this] { return In<MainUIState>(); }));
    EXPECT_EQ(match->cancels, 1) << "the hall is told the battle is left";
    EXPECT_EQ(states,
              (std::vector<std::string>{"GameplayLoadingState", "MainUILoadingState", "MainUIState"}));
}

TEST_F(BattleEntryTest, ABattleThePlayerStillBelongsToIsReenteredAtLogin) {
    auto snapshot = kestrow::testing::HallTestServer::PendingMatchSnapshot();
    auto* pending = snapshot.mutable_battlestartinfopush()->mutable_battleserverinfo();
    auto room = battle.RoomInfo(Transport::Tcp, kEntryMap);
    room.set_roomtype(pending->roomtype());
    room.set_battlemode(pending->battlemode());
    *pending = room;
    Start([this] { return In<GameplayState>(); }, snapshot);
    const auto joins = Joins();
    ASSERT_FALSE(joins.empty());
    EXPECT_EQ(joins[0].linktype(), 1) << "a re-entry from the hall";
    EXPECT_FALSE(Session()->isReconnectFromHall()) << "over once the battle is entered";
    EXPECT_TRUE(Match()->isReconnect());
}

TEST_F(BattleEntryTest, AQuickMatchFromTheHallIsMadeEnteredAndLeftBackToTheHall) {
    MatchesNameTheBattleServer();
    StartInHall();
    Match()->BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
    ASSERT_TRUE(UntilServer([this] { return In<GameplayState>(); }));
    EXPECT_EQ(HallSaw("in", "PlayerJoinBattle"), 1);
    EXPECT_EQ(HallSaw("out", "CGBattleStartPush"), 1);
    EXPECT_EQ(HallSaw("out", "BattleStartInfoPush"), 1);
    const auto joins = Joins();
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].roomid(), kestrow::testing::BattleTestServer::kRoomId) << "the room the 7200 named";
    EXPECT_EQ(joins[0].linktype(), 0);
    EXPECT_TRUE(Session()->isEnteredGame());
    EXPECT_FALSE(Match()->CheckNeedReconnectBattle()) << "an entered battle is not rejoined";
    LeaveBattle();
    EXPECT_EQ(states, (std::vector<std::string>{"GameplayLoadingState", "GameplayState", "MainUILoadingState",
                                                "MainUIState"}));
    EXPECT_TRUE(boxes.empty());
}

// A battle start naming a map and mode with no room rule: one line, back to the hall, and there
// (not under the way back's clean-up, which hides every box) the failure box that ends an
// unattended run.
TEST_F(BattleEntryTest, ABattleStartWithoutARoomRuleIsRefusedWithALineAndTheFailureBoxInTheHall) {
    MatchesNameTheBattleServer(kNoRoomRuleMap);
    StartInHall();
    kestrow::testing::LogListenerCapture capture(client->engine());
    Match()->BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
    ASSERT_TRUE(UntilServer([this] { return !boxes.empty(); }));
    EXPECT_EQ(boxes, std::vector<std::string>{"COMMON_MESSAGE_TITLE|MSGBOX_MSG_CONNECT_BATTLE_FAILED"});
    EXPECT_EQ(endsRun, std::vector<bool>{true});
    EXPECT_EQ(boxStates, std::vector<std::string>{"MainUIState"});
    EXPECT_EQ(states,
              (std::vector<std::string>{"GameplayLoadingState", "MainUILoadingState", "MainUIState"}));
    EXPECT_EQ(capture.CountContaining("Match: the battle start was refused: no room rule"), 1u);
    EXPECT_EQ(battle.Count(ids::CSP_PlayerJoinRoom), 0);
    Frames(10);
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(BattleEntryTest, ACancelledMatchGoesBackToTheHallWithoutJoiningARoom) {
    MatchesNameTheBattleServer();
    hall.HoldMatches(true);
    StartInHall();
    Match()->BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
    ASSERT_TRUE(UntilServer([this] { return Match()->isMatching(); }));
    Match()->CancelMatch();
    ASSERT_TRUE(UntilServer([this] { return In<MainUIState>(); }));
    EXPECT_EQ(HallSaw("in", "PlayerCancelBattleMatchRequest"), 1);
    EXPECT_EQ(HallSaw("out", "PlayerCancelBattleMatchReply"), 1);
    EXPECT_EQ(states,
              (std::vector<std::string>{"GameplayLoadingState", "MainUILoadingState", "MainUIState"}));
    EXPECT_EQ(battle.Count(ids::CSP_PlayerJoinRoom), 0);
    EXPECT_FALSE(Match()->matchData().hasServerInfo());
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace kestrow::app
