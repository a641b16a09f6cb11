// The battle-server session over a battle connection without a socket: the transport it picks,
// the link types of its joins and load ends, the reconnect window on a settable game clock, and
// the answers it refuses to take at face value.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "CSP_PlayerJoinLoadEnd.pb.h"
#include "CSP_PlayerJoinRoom.pb.h"
#include "CSP_ReconnectBattle.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_PlayerExitReply.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_PlayerJoinRoom.pb.h"
#include "SCP_ReconnectBattle.pb.h"
#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/GamePlayLoginProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "battle/session/ReplayManager.h"
#include "framework/events/EventManager.h"
#include "shell/BattleWorld.h"
#include "tests/battle/NetFixture.h"
#include "tests/support/LogCapture.h"

namespace kestrow::battle {
namespace {

namespace ids = ::kestrow::protocol::ids;
namespace names = ::kestrow::app::event::names;
using protocol::hall::BattleTransport;

// Where the battle is, as the session asks, and where it was sent.
struct GamePlayLoginStates final : app::IGameStates {
    // Starts as a battle still loading. Tests of a running battle set loading to false and battle
    // to true, which changes what the session does after a lost link.
    bool loading = true;
    bool battle = false;
    bool hall = false;
    std::vector<bool> returns;  // returnToLogin of each ReturnToHallFromBattle
    bool isInBattleOrLoadingBattle() const override { return loading || battle; }
    bool isInHall() const override { return hall; }
    bool isInBattle() const override { return battle; }
    // The state changes do nothing and are not recorded, so the way out of a battle shows in
    // returns alone.
    void ReturnToLogin() override {}
    void ChangeGameState(app::GameStateId, bool, bool) override {}
    std::optional<app::GameStateId> currentStateId() const override { return std::nullopt; }
    void ReturnToHallFromBattle(bool returnToLogin) override { returns.push_back(returnToLogin); }
};

// The tests play the transport: ConnectGamePlay records the endpoint it would dial, and the test
// then calls OnConnected or OnConnectionTimeOut itself. Server messages are fed through the net
// fixture and handled at its next frame.
class GamePlayLoginTest : public ::testing::Test {
protected:
    GamePlayLoginTest() {
        // The second argument stands where a connection would be opened. It just keeps the
        // endpoint, so connects counts the attempts and its last entry is the newest.
        auto proxy = std::make_shared<GamePlayLoginProxy>(
            states, [this](const protocol::hall::BattleEndpoint& e) { connects.push_back(e); });
        // The session's windows are measured on this float, so a test moves time by assigning
        // gameTime.
        net.frameTimes.times().gameTime = &gameTime;
        net.facade->RegisterProxy(proxy);
        session = proxy.get();
        auto* bus = framework::EventManager::instance();
        bus->Register(app::event::MessageBox::EVENT_SHOW, m_onBox);
        bus->Register(names::Battle::Login::SUCCEEDED, m_onJoined);
        bus->RegisterT<bool>(names::Battle::Login::ENTER_GAMEPLAY, m_onEnter);
    }
    ~GamePlayLoginTest() override {
        // The callbacks capture this fixture, so they must leave the bus before it is destroyed.
        auto* bus = framework::EventManager::instance();
        bus->UnRegister(app::event::MessageBox::EVENT_SHOW, m_onBox);
        bus->UnRegister(names::Battle::Login::SUCCEEDED, m_onJoined);
        bus->UnRegisterT<bool>(names::Battle::Login::ENTER_GAMEPLAY, m_onEnter);
        // The first three are registered by some tests only and are unregistered here whether
        // present or not. The session goes last.
        net.facade->UnRegisterProxy<BattlePlayerProxy>();
        net.facade->UnRegisterProxy<GamePlayProxy>();
        net.facade->UnRegisterProxy<BattleInfoProxy>();
        net.facade->UnRegisterProxy<GamePlayLoginProxy>();
    }

    // TCP is always offered; the flags add the other two. Each transport has its own host and
    // port, so an endpoint shows which one it was built from.
    static message::BattleServerInfo Room(bool kcp, bool udp) {
        message::BattleServerInfo info;
        info.set_tcpip("10.0.0.1");
        info.set_tcpport(7100);
        info.set_serversessionid("room-session");
        info.set_roomid(88);
        if (kcp) {
            info.set_kcpip("10.0.0.2");
            info.set_kcpport(7200);
        }
        if (udp) {
            info.set_udpip("10.0.0.3");
            info.set_udpport(7000);
        }
        return info;
    }

    // Connected and the join sent, as after the transport came up.
    void Connect(bool fromHall = false) {
        // ConnectGamePlay remembers the room, and OnConnected sends the join for it, so the order
        // matters.
        session->ConnectGamePlay(Room(false, false), fromHall);
        session->OnConnected();
    }
    // Gives the local player id 3 in a room with player 4. With listOwn false the reply still says
    // success, but its list lacks player 3.
    message::SCP_PlayerJoinRoom JoinReply(bool listOwn = true) {
        message::SCP_PlayerJoinRoom reply;
        reply.set_result(true);
        reply.set_playerid(3);
        if (listOwn) {
            reply.add_playerinfolist()->set_playerid(3);
        }
        reply.add_playerinfolist()->set_playerid(4);
        return reply;
    }
    void Join() {
        // Feeding only queues the reply; the frame hands it to the session.
        net.Feed(ids::SCP_PlayerJoinRoom, JoinReply());
        net.Frame();
    }
    template <class T>
    std::vector<T> SentOf(int id) {
        // Reads from everything sent since the test began, so the counts grow across reconnects
        // within one test.
        std::vector<T> out;
        for (const auto& sent : net.Sent()) {
            if (sent.msgType == id) {
                T msg;
                msg.ParseFromString(sent.body);
                out.push_back(msg);
            }
        }
        return out;
    }
    // Reports the battle link as timed out, just as the transport would, without touching the fake
    // network itself.
    void Lose() { session->OnConnectionTimeOut(net::Network{net::EConnection::Gameplay}); }
    void CloseBox(std::size_t index) {
        // A missing box ends this helper, not the test that called it, so the failure shows here
        // and the test's later checks still run.
        ASSERT_LT(index, callbacks.size());
        callbacks[index](app::event::MessageBoxResult(index, app::event::EMessageBoxResult::OK));
    }

    // Declared first, so the facade and its clock exist before the session and go after the other
    // members.
    testing::NetFixture net;
    std::shared_ptr<GamePlayLoginStates> states = std::make_shared<GamePlayLoginStates>();
    std::vector<protocol::hall::BattleEndpoint> connects;
    float gameTime = 100.0f;
    // Not owned: the facade keeps the session alive until the destructor unregisters it.
    GamePlayLoginProxy* session = nullptr;
    // Boxes and callbacks grow together, so an index into one fits the other. A test that closes
    // boxes in a loop has to clear both.
    std::vector<std::string> boxes;
    std::vector<app::event::MessageBox::ResultCallback> callbacks;
    int joined = 0;
    std::vector<bool> entered;

private:
    framework::Callback<const framework::Body&> m_onBox{[this](const framework::Body& body) {
        // The event carries a pointer to the box. Its text and callback are copied here, so
        // nothing depends on the box after the handler returns.
        const auto* box = std::any_cast<app::event::MessageBox*>(body);
        boxes.push_back(box->title + "|" + box->message);
        callbacks.push_back(box->callback);
    }};
    framework::Callback<> m_onJoined{[this] { ++joined; }};
    framework::Callback<const bool&> m_onEnter{[this](const bool& begun) { entered.push_back(begun); }};
};

TEST_F(GamePlayLoginTest, PicksKcpThenReliableUdpThenTcpByWhatTheRoomOffers) {
    struct Case {
        bool kcp;
        bool udp;
        std::int32_t kcpPort;
        BattleTransport expected;
        const char* host;
    };
    // The middle room does name a KCP host, but port 0 makes that offer unusable, so the choice
    // falls to reliable UDP. The last room offers nothing beyond TCP.
    for (const Case& c : {Case{true, true, 7200, BattleTransport::Kcp, "10.0.0.2"},
                          Case{true, true, 0, BattleTransport::ReliableUdp, "10.0.0.3"},
                          Case{false, false, 0, BattleTransport::Tcp, "10.0.0.1"}}) {
        auto room = Room(c.kcp, c.udp);
        if (c.kcp) {
            room.set_kcpport(c.kcpPort);
        }
        session->ConnectGamePlay(room, false);
        ASSERT_FALSE(connects.empty());
        EXPECT_EQ(connects.back().transport, c.expected) << c.host;
        EXPECT_EQ(connects.back().host, c.host);
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(GamePlayLoginTest, ARoomWithoutAnyEndpointEndsTheEntryWithTheConnectFailedBox) {
    // The room has an id but no host or port for any transport, so no attempt can even begin.
    message::BattleServerInfo room;
    room.set_roomid(5);
    session->ConnectGamePlay(room, false);
    EXPECT_TRUE(connects.empty());
    ASSERT_EQ(boxes, std::vector<std::string>{"MSGBOX_TITLE_CONNECT_FAILED|MSGBOX_RECONNECT_FAILED"});
    // Nothing is left until the player closes the box. The true then recorded means the way leads
    // to the login, not the hall.
    CloseBox(0);
    EXPECT_EQ(states->returns, std::vector<bool>{true});
    EXPECT_TRUE(session->isReconnectFromHallFailed()) << "it gave up while the battle was loading";
}

TEST_F(GamePlayLoginTest, JoinsWithTheRoomAndTheLinkTypeOfEachSituation) {
    // A first entry, then a rebuild before and after the load end.
    Connect();
    Join();
    EXPECT_EQ(joined, 1);
    // The load end goes out before the link is lost. That is what makes the repeated join a 3;
    // without it the type would be 2.
    session->OnGameplayResLoaded();
    Lose();
    session->OnConnected();  // still loading: the join is repeated instead of a 42
    const auto joins = SentOf<message::CSP_PlayerJoinRoom>(ids::CSP_PlayerJoinRoom);
    ASSERT_EQ(joins.size(), 2u);
    EXPECT_EQ(joins[0].linktype(), 0);
    EXPECT_EQ(joins[0].roomid(), 88);
    EXPECT_EQ(joins[0].sessionid(), "room-session");
    EXPECT_EQ(joins[1].linktype(), 3) << "the load end had gone out before the rebuild";
    const auto loadEnds = SentOf<message::CSP_PlayerJoinLoadEnd>(ids::CSP_PlayerJoinLoadEnd);
    ASSERT_EQ(loadEnds.size(), 1u);
    EXPECT_EQ(loadEnds[0].linktype(), 0);

    // A re-entry from the hall says so in both, even while reconnecting.
    net.Frame();
    // The room is entered again as a return from the hall. That outranks the rebuild: the join
    // after Lose stays at 1 where a first entry would have sent 2 or 3.
    Connect(true);
    Lose();
    session->OnConnected();
    session->OnGameplayResLoaded();
    const auto again = SentOf<message::CSP_PlayerJoinRoom>(ids::CSP_PlayerJoinRoom);
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[2].linktype(), 1);
    EXPECT_EQ(again[3].linktype(), 1);
    // The last load end is the one of the re-entry; the earlier one in the list carried 0.
    EXPECT_EQ(SentOf<message::CSP_PlayerJoinLoadEnd>(ids::CSP_PlayerJoinLoadEnd).back().linktype(), 1);
}

TEST_F(GamePlayLoginTest, ARebuildBeforeTheLoadEndJoinsAsARoomReconnect) {
    // The same steps as a first entry but with no load end sent, so the server hears 2 instead of
    // 3.
    Connect();
    Join();
    Lose();
    session->OnConnected();
    EXPECT_EQ(SentOf<message::CSP_PlayerJoinRoom>(ids::CSP_PlayerJoinRoom).back().linktype(), 2);
}

TEST_F(GamePlayLoginTest, ALoadEndSentIntoADownLinkDoesNotCountAsSent) {
    Connect();
    Join();
    // The link goes down before the load end is sent, so the send fails and the session must not
    // note it as done.
    net.network->Disconnect(net::EConnection::Gameplay);
    session->OnGameplayResLoaded();
    EXPECT_FALSE(session->isJoinLoadEndSent());
    EXPECT_TRUE(SentOf<message::CSP_PlayerJoinLoadEnd>(ids::CSP_PlayerJoinLoadEnd).empty());
    // The fake link is opened again, or the repeated join could not be sent and recorded either.
    net.network->Connect(net::EConnection::Gameplay, "127.0.0.1", 9001);
    // Had the failed load end counted, this join would say 3, and the server would not expect a
    // load end any more.
    Lose();
    session->OnConnected();
    EXPECT_EQ(SentOf<message::CSP_PlayerJoinRoom>(ids::CSP_PlayerJoinRoom).back().linktype(), 2)
        << "the server is told the load end is still to come";
}

TEST_F(GamePlayLoginTest, TheReconnectWindowIsSilentFirstThenShowsTheBoxThenGivesUpAfterThirtySeconds) {
    // In a running battle a lost link opens the reconnect window instead of repeating the entry.
    states->loading = false;
    states->battle = true;
    Connect();
    Join();
    // Drops the first connection from the list, so the counts below are reconnect attempts alone.
    connects.clear();
    Lose();
    EXPECT_TRUE(boxes.empty()) << "a first failure opens the window silently";
    // The window's start is the time of the first loss. Later losses are measured against it and
    // do not move it.
    EXPECT_FLOAT_EQ(session->connectTime(), 100.0f);
    ASSERT_EQ(connects.size(), 1u);
    // Two seconds in, a second loss shows the box and tries again.
    gameTime = 102.0f;
    Lose();
    ASSERT_EQ(boxes, std::vector<std::string>{"MSGBOX_RECONNECTING|MSGBOX_RECONNECTING_CONTENT"});
    EXPECT_EQ(connects.size(), 2u);
    // At 131 the window has run 31 s, past its 30, so this loss ends it: the failure box, no new
    // attempt, and connectTime back at -1.
    gameTime = 131.0f;
    Lose();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "MSGBOX_TITLE_CONNECT_FAILED|MSGBOX_RECONNECT_FAILED");
    EXPECT_EQ(connects.size(), 2u) << "no further attempt";
    EXPECT_FLOAT_EQ(session->connectTime(), -1.0f);
    EXPECT_TRUE(states->returns.empty()) << "the battle is left when the box closes";
    CloseBox(1);
    EXPECT_EQ(states->returns, std::vector<bool>{true});
    EXPECT_FALSE(session->isReconnectFromHallFailed()) << "it was in the battle, not loading";
}

// A link that fails at once is tried again once a second, not every frame, and each attempt is
// said once; the window still ends after its 30 s.
TEST_F(GamePlayLoginTest, ReconnectAttemptsArePacedAndEachIsLoggedOnce) {
    // Captures the log from here on, so attempts can be counted by what was said as well as by
    // connects.
    kestrow::testing::LogCapture capture;
    states->loading = false;
    states->battle = true;
    Connect();
    Join();
    connects.clear();
    // Three losses at the same instant: the first is answered with an attempt, the others leave
    // one attempt waiting.
    Lose();
    Lose();
    Lose();
    EXPECT_EQ(connects.size(), 1u) << "failures within the pause wait for it";
    // Half the pause has gone by, so Update must still hold the waiting attempt back.
    gameTime = 100.0f + GamePlayLoginProxy::kReconnectInterval / 2;
    session->Update();
    EXPECT_EQ(connects.size(), 1u);
    gameTime = 100.0f + GamePlayLoginProxy::kReconnectInterval;
    // At 101 the pause is over. The first Update makes the attempt and the second finds none
    // waiting, so the total is 2 and not 3.
    session->Update();
    session->Update();
    EXPECT_EQ(connects.size(), 2u) << "the held attempt, once";
    EXPECT_EQ(capture.CountContaining("Battle session: reconnect attempt "), 2u);
    EXPECT_EQ(capture.CountContaining("reconnect attempt 2 (1 s into the 30 s window)"), 1u);
    // One second past the window, both the loss and the Update after it have to leave the count at
    // 2.
    gameTime = 100.0f + GamePlayLoginProxy::kReconnectWindow + 1;
    Lose();
    session->Update();
    EXPECT_EQ(connects.size(), 2u) << "past the window: no attempt, the failure box";
    EXPECT_FLOAT_EQ(session->connectTime(), -1.0f);
}

TEST_F(GamePlayLoginTest, BeforeTheRoomWasEverJoinedAReconnectGoesOverTcp) {
    // KCP is offered and chosen first, but neither OnConnected nor a join reply follows, so the
    // session has no proof that KCP gets through to this room.
    session->ConnectGamePlay(Room(true, true), false);
    EXPECT_EQ(connects.back().transport, BattleTransport::Kcp);
    // That is why the retry falls back to TCP, although the room still offers KCP.
    Lose();
    EXPECT_EQ(connects.back().transport, BattleTransport::Tcp);
    EXPECT_EQ(connects.back().host, "10.0.0.1");
    EXPECT_EQ(connects.back().port, 7100);
}

// A room that offers only KCP is tried again over KCP, not over a TCP port it does not have; and
// when nothing more is raised, the join's window still ends on its own clock with the failure box.
TEST_F(GamePlayLoginTest, ARoomOfferingOnlyKcpIsTriedAgainOverItAndTheJoinsWindowEndsOnItsOwn) {
    message::BattleServerInfo room = Room(true, false);
    // With host and port both cleared, the TCP fallback for a room never joined has nothing to
    // dial.
    room.clear_tcpip();
    room.clear_tcpport();
    session->ConnectGamePlay(room, false);
    session->OnConnected();
    // The join starts its own clock when it is sent. No reply ever comes in this test, so that
    // clock is what ends the wait.
    EXPECT_FLOAT_EQ(session->joinTime(), 100.0f);
    // The loss comes 10 s into the join's window. Were the window counted from here, it would run
    // to 140 and the box at 130.5 would not appear.
    gameTime = 110.0f;
    Lose();
    ASSERT_EQ(connects.size(), 2u);
    EXPECT_EQ(connects.back().transport, BattleTransport::Kcp);
    EXPECT_EQ(connects.back().port, 7200);
    // Exactly 30 s is still inside the window; it takes more than that to end it.
    gameTime = 100.0f + GamePlayLoginProxy::kReconnectWindow;
    session->Update();
    EXPECT_TRUE(boxes.empty()) << "the window is not over yet";
    gameTime += 0.5f;
    session->Update();
    ASSERT_EQ(boxes, std::vector<std::string>{"MSGBOX_TITLE_CONNECT_FAILED|MSGBOX_RECONNECT_FAILED"});
    EXPECT_TRUE(session->linkGivenUp());
    EXPECT_FLOAT_EQ(session->joinTime(), -1.0f);
    // Once the room is given up, neither the clock nor another loss may show a second box or start
    // a new attempt.
    session->Update();
    Lose();
    EXPECT_EQ(boxes.size(), 1u) << "given up once";
    EXPECT_EQ(connects.size(), 2u) << "a room given up is not tried again";
    EXPECT_FLOAT_EQ(session->connectTime(), -1.0f);
}

TEST_F(GamePlayLoginTest, AReconnectInBattleAsksTheRoomAndTakesOnlyItsOwnAnswer) {
    net.facade->RegisterProxy(std::make_shared<BattleInfoProxy>(BattleInfoServices{}));
    states->loading = false;
    states->battle = true;
    Connect();
    Join();
    // An acceptance with a snapshot, the form that really rebuilds a battle. It is fed twice:
    // before any question was asked, and again as the answer to one.
    message::SCP_ReconnectBattle accepted;
    accepted.set_responsecode(1);
    accepted.mutable_battleinfo()->set_isbegin(true);
    net.Feed(ids::SCP_ReconnectBattle, accepted);  // not asked for: ignored
    net.Frame();
    Lose();
    // In battle, a rebuilt link sends a reconnect request for the room instead of another join.
    session->OnConnected();
    const auto asks = SentOf<message::CSP_ReconnectBattle>(ids::CSP_ReconnectBattle);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].reconnecttype(), 2);
    EXPECT_EQ(asks[0].serversessionid(), "room-session");
    // The same message now answers a pending request: no box, no way out of the battle, and the
    // window is closed.
    net.Feed(ids::SCP_ReconnectBattle, accepted);
    net.Frame();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(states->returns.empty());
    EXPECT_FLOAT_EQ(session->connectTime(), -1.0f);
}

TEST_F(GamePlayLoginTest, RefusedReconnectsShowTheirTextAndLeaveTheBattle) {
    struct Case {
        std::int32_t code;
        bool snapshot;
        const char* text;
    };
    // Codes -1 and -3 share a text, and others are shown as a number. The -3 case brings a
    // snapshot to show that the code alone refuses it, whatever else the reply holds.
    for (const Case& c :
         {Case{-1, false, "MSGBOX_MSG_RECONNECT_FAILED_NO_PLAYERS"},
          Case{-3, true, "MSGBOX_MSG_RECONNECT_FAILED_NO_PLAYERS"}, Case{7, false, "Error Code: 7"},
          // An acceptance without the room's snapshot has nothing to rebuild from.
          Case{1, false, "Error Code: 1"}}) {
        net.facade->RegisterProxy(std::make_shared<BattleInfoProxy>(BattleInfoServices{}));
        // The lists are compared whole and CloseBox(0) takes the first callback, so each case has
        // to start with empty ones.
        boxes.clear();
        callbacks.clear();
        states->returns.clear();
        states->loading = false;
        states->battle = true;
        Connect();
        Join();
        Lose();
        session->OnConnected();
        message::SCP_ReconnectBattle refused;
        // The reply comes after OnConnected has sent the request. An answer nobody waited for
        // would be ignored and show no box.
        refused.set_responsecode(c.code);
        if (c.snapshot) {
            refused.mutable_battleinfo();
        }
        net.Feed(ids::SCP_ReconnectBattle, refused);
        net.Frame();
        ASSERT_EQ(boxes, std::vector<std::string>{std::string("MSGBOX_TITLE_RECONNECT_FAILED|") + c.text})
            << c.code;
        CloseBox(0);
        EXPECT_EQ(states->returns, std::vector<bool>{false}) << "the teaching battle is over: to the hall";
        // The room's details are dropped with the battle, so nothing can reconnect to it later.
        EXPECT_FALSE(session->battleServerInfo().has_value());
        // Opens the fake link again, so that the next case can send its join and its request.
        net.network->Connect(net::EConnection::Gameplay, "127.0.0.1", 9001);
    }
}

TEST_F(GamePlayLoginTest, AnswersOutOfTurnAreRefusedWithoutEnteringOrJoining) {
    message::SCP_PlayerJoinLoadEnd loadEnd;
    loadEnd.set_isbegin(true);
    Connect();
    // The load end is correct in itself, but with no room joined it must not start the game.
    net.Feed(ids::SCP_PlayerJoinLoadEnd, loadEnd);  // before the room join
    net.Frame();
    EXPECT_TRUE(entered.empty());
    EXPECT_FALSE(session->isEnteredGame());

    // The result says true, yet without the own player in the list there is nobody to play as, so
    // the join counts as failed.
    net.Feed(ids::SCP_PlayerJoinRoom, JoinReply(false));  // the own player is not in the room
    net.Frame();
    EXPECT_EQ(joined, 0);
    ASSERT_EQ(boxes, std::vector<std::string>{"MSGBOX_TITLE_RECONNECT_FAILED|INGAME_RECONNECT_FAILED"});
    CloseBox(0);
    EXPECT_EQ(states->returns, std::vector<bool>{true});

    boxes.clear();
    // A new connection starts the join over, so the refused reply before it does no harm to this
    // one.
    Connect();
    Join();
    // Both messages are handled in one frame, in this order. The repeated reply is dropped,
    // keeping joined at 1, and the load end behind it still enters the game.
    net.Feed(ids::SCP_PlayerJoinRoom, JoinReply());  // a second reply to one join
    net.Feed(ids::SCP_PlayerJoinLoadEnd, loadEnd);
    net.Frame();
    EXPECT_EQ(joined, 1);
    EXPECT_EQ(entered, std::vector<bool>{true});
    EXPECT_TRUE(session->isEnteredGame());
    EXPECT_EQ(session->playerID(), 3);
    EXPECT_TRUE(boxes.empty());
}

// A battle link that timed out ends a death replay that plays, so the reconnect's answer is
// handled rather than held back with the replayed seconds.
TEST_F(GamePlayLoginTest, ALostLinkEndsAPlayingDeathReplay) {
    // The manager has no sources, which is enough here: the test is about its state, not about
    // what it replays.
    auto replay = std::make_shared<ReplayManager>(ReplayManager::Sources{});
    net.facade->RegisterProxy(
        std::make_shared<GamePlayProxy>(GamePlayServices{.battle = {}, .gameStates = {}, .replay = replay}));
    states->loading = false;
    states->battle = true;
    Connect();
    Join();
    replay->StopRecordDiscard();
    replay->Play();
    // Makes sure that a replay is really playing, or the checks after the loss would pass without
    // showing anything.
    ASSERT_TRUE(replay->IsPlay());
    // The loss alone ends the replay, before any reconnect is answered.
    Lose();
    EXPECT_FALSE(replay->IsPlay());
    EXPECT_FALSE(replay->IsStart());
}

TEST_F(GamePlayLoginTest, OnlyTheAnswerToTheOwnLeaveInThisRoomEndsTheBattle) {
    net.facade->RegisterProxy(app::MakeBattlePlayerProxy(net.facade->context(), {}, states));
    auto gameplay = std::make_shared<GamePlayProxy>();
    net.facade->RegisterProxy(gameplay);
    states->loading = false;
    states->battle = true;
    Connect();
    Join();
    // The leave reply carries nothing that tells whose leave it answers, so the session has to go
    // by whether one was asked for.
    net.Feed(ids::SCP_PlayerExitReply, message::SCP_PlayerExitReply());  // nobody asked to leave
    net.Frame();
    EXPECT_TRUE(states->returns.empty());
    // This leave is asked for but not answered before the next room is entered.
    gameplay->SendPlayerExit();
    Connect();
    Join();  // a new room: the leave asked in the last one does not count here
    net.Feed(ids::SCP_PlayerExitReply, message::SCP_PlayerExitReply());
    net.Frame();
    EXPECT_TRUE(states->returns.empty());
    // Asked in the current room, the same empty reply now counts and ends the battle once.
    gameplay->SendPlayerExit();
    net.Feed(ids::SCP_PlayerExitReply, message::SCP_PlayerExitReply());
    net.Frame();
    EXPECT_EQ(states->returns, std::vector<bool>{false}) << "to the hall";
}

}  // namespace
}  // namespace kestrow::battle
