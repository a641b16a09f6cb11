// Matchmaking over a scripted gateway on the manual clock: the ping gate frame by frame, the match
// request's contents, the pushes with their player states and events in order, the cancel and its
// late or repeated replies, one task at a time, the rejoin checks and battle starts that name
// nothing to connect to.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Battle.pb.h"
#include "BattleMatch.pb.h"
#include "app/events/EventNames.h"
#include "battle/session/MatchProxy.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/MatchServices.h"
#include "shell/HallSnapshotOwners.h"
#include "tests/app/login/LoginRig.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::battle {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using protocol::hall::PingSlot;
using protocol::hall::TotalPing;

// Drives a MatchProxy by its own calls and by gateway packets, then reads back the requests sent,
// the player state, the message boxes, the trace of bus events and the log of state changes. The
// proxy gets its ping figures from a callback over the fixture's slots, so a test can change a
// server's figures in the middle of a wait. Time moves only through Step, so a test steps the
// clock before it looks for a request at the gateway. Matching brings the proxy to a running match
// and empties both logs, so the tests that start there see just what follows.
constexpr std::int64_t kMatchOwnUid = 4242;
constexpr TotalPing kMatchUsable{6, 0, 11999, 0};   // six pings averaging 1999.8 ms
// 500 ms over five pings is a mean of 100 ms, so it is the count alone that fails here.
constexpr TotalPing kMatchTooFew{5, 0, 500, 0};     // five pings
// One millisecond more in the sum than the usable figures: 12000 / 6 is the limit itself, which is
// already refused.
constexpr TotalPing kMatchTooSlow{6, 0, 12000, 0};  // exactly 2000 ms

// The state machine as matchmaking sees it: the current state is set by the test, and every
// change and return is recorded.
struct MatchStates final : app::IGameStates {
    // Tests write this directly to place the player in the hall, at the login and so on; the state
    // changes below move it as well.
    std::optional<app::GameStateId> current = app::GameStateId::MainUI;
    std::vector<std::string> calls;
    bool isInBattleOrLoadingBattle() const override { return current == app::GameStateId::GameplayLoading; }
    bool isInHall() const override { return current == app::GameStateId::MainUI; }
    bool isInBattle() const override { return current == app::GameStateId::Gameplay; }
    void ReturnToLogin() override { calls.emplace_back("login"); }
    // Just the battle loading state is told apart in the log; another target is logged as "other
    // state", and the two flags are not recorded.
    void ChangeGameState(app::GameStateId id, bool, bool) override {
        calls.emplace_back(id == app::GameStateId::GameplayLoading ? "battle loading" : "other state");
        current = id;
    }
    std::optional<app::GameStateId> currentStateId() const override { return current; }
    // Stops at the hall's loading state, so isInHall stays false until a test sets MainUI. The
    // refused battle starts use this gap to show that their box is held back.
    void ReturnToHallFromBattle(bool returnToLogin) override {
        calls.emplace_back(returnToLogin ? "back to login" : "back to hall");
        current = app::GameStateId::MainUILoading;
    }
};

// The fixture and the proxy share one object, so a test can flip a flag after the proxy has been
// set up.
struct MatchLoginFlags final : IBattleLoginFlags {
    bool reconnectFailed = false;
    bool entered = false;
    bool isReconnectFromHallFailed() const override { return reconnectFailed; }
    bool isEnteredGame() const override { return entered; }
};

// The ping port follows from the index: server 10 gets 9010.
message::BattleServer MatchServer(std::int32_t index, const std::string& id) {
    message::BattleServer server;
    server.set_id(id);
    server.set_index(index);
    server.set_isavailable(true);
    server.set_udppingport(9000 + index);
    return server;
}

// The defaults, map 1 and mode 2, match the one room rule the fixture loads. The mode is a plain
// number cast to the enum, so a test can also ask for one without a rule, such as 9.
message::BattleStartInfoPush MatchStart(std::int32_t mapId = 1, std::int32_t mode = 2) {
    message::BattleStartInfoPush push;
    auto* own = push.add_teams();
    own->add_players()->set_playeruid(kMatchOwnUid);
    push.add_teams()->add_players()->set_playeruid(9001);
    auto* info = push.mutable_battleserverinfo();
    info->set_tcpip("127.0.0.1");
    info->set_tcpport(7100);
    info->set_mapid(mapId);
    info->set_roomtype(static_cast<message::GlobalConst_RoomType>(mode));
    info->set_battlemode(message::GlobalConst::SEASON_MODE);
    return push;
}

// Copies the event names into strings, the form in which the trace keeps them.
std::vector<std::string> MatchEvents(std::initializer_list<std::string_view> names) {
    return {names.begin(), names.end()};
}

// Nothing ties T to the packet id, so the caller must name the message type that belongs to the id
// it looked up.
template <class T>
T MatchBody(const kestrow::testing::ScriptedConnection::Sent& sent) {
    T body;
    body.ParseFromString(sent.body);
    return body;
}

class MatchProxyTest : public ::testing::Test, protected kestrow::testing::LoginRig {
protected:
    MatchProxyTest() {
        // The single rule that battle starts are matched against: map 1 with mode 2 gives rule 1,
        // and map 1 with mode 9 finds none.
        data::testing::DataFixture::Load<config::TableRoomRule>(
            data::testing::columns::kTableRoomRule,
            R"({"id": 1, "mapID": 1, "modeID": 2, "teamNum": 2, "teamSize": 3})");
        // The callback returns a copy of the slots as they are at that moment, so later changes
        // show at the next call. The login proxy is an empty weak pointer, so locking it gives
        // null.
        auto proxy = std::make_shared<MatchProxy>(
            states, [this] { return slots; }, std::weak_ptr<app::LoginProxy>());
        proxy->SetBattleLoginFlags(flags);
        facade->RegisterProxy<MatchProxy>(proxy);
        // Links the hall snapshot to the match proxy, so that a battle in a snapshot handed to
        // HallInfoProxy reaches the match data.
        app::ConnectSnapshotOwners(*facade, *facade->GetProxy<app::HallInfoProxy>(), "MatchProxy");
        for (std::string_view name : {names::HallPlayer::INFO_UPDATE, names::HallPlayer::MATCH_BEGIN,
                                      names::HallPlayer::MATCH_SUCCESS, names::Battle::Login::CONNECT}) {
            // Each handler appends just its event's name, so the trace keeps the order in which
            // events fired, across all four.
            bus().Register(name, framework::Callback<>([this, name] { trace.emplace_back(name); }));
        }
        network->Connect(net::EConnection::Gateway, "10.0.0.1", 7001);
        Step(0.1);
        message::PlayerLoginReply login;
        // The uid from this reply is the one expected later in the cancel and exit requests.
        login.set_playeruid(kMatchOwnUid);
        Gateway().Send(ids::PlayerLoginReply, 0, login);
        Step(0.1);
        // Events raised by the login itself are dropped, so each test starts from an empty trace.
        trace.clear();
    }

    MatchProxy& Match() { return *facade->GetProxy<MatchProxy>(); }
    data::PlayerState State() { return facade->GetProxy<hall::MainPlayerProxy>()->playerState(); }
    // The step after the send lets the proxy handle the packet, so callers can check the outcome
    // at once.
    void Push(int id, const google::protobuf::Message& body) {
        Gateway().Send(id, 0, body);
        Step(0.1);
    }
    // One slot per server, each with its figures.
    void Servers(std::initializer_list<TotalPing> figures) {
        // The slots go first, because they point into the servers cleared next.
        slots.clear();
        servers.clear();
        for (std::size_t i = 0; i < figures.size(); ++i) {
            // Indices start at 10 so that they cannot be mistaken for list positions: the third
            // server is 12, not 2.
            const auto index = static_cast<std::int32_t>(10 + i);
            servers.push_back(MatchServer(index, "server-" + std::to_string(index)));
        }
        // The list is complete: the slots' pointers stay valid.
        std::size_t i = 0;
        for (const TotalPing& totals : figures) {
            slots.push_back(PingSlot{&servers[i++], totals});
        }
    }
    // Quick play up to the gateway's start push.
    void Matching() {
        Servers({kMatchUsable});
        // Counted against the earlier total, because a test may call this several times on one
        // gateway.
        const int before = Gateway().Count(ids::PlayerJoinBattle);
        Match().BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
        Step(0.1);
        // A fatal check in a helper leaves the helper alone; the calling test still goes on.
        ASSERT_EQ(Gateway().Count(ids::PlayerJoinBattle), before + 1);
        Push(ids::CGBattleStartPush, message::CGBattleStartPush());
        ASSERT_EQ(State(), data::PlayerState::PLAYER_STATE_MATCHING);
        // Drops the events so far and the logged change to battle loading. The current state
        // itself stays at battle loading.
        trace.clear();
        states->calls.clear();
    }

    std::shared_ptr<MatchStates> states = std::make_shared<MatchStates>();
    std::shared_ptr<MatchLoginFlags> flags = std::make_shared<MatchLoginFlags>();
    // The slots hold pointers into this vector, so a server added or removed without rebuilding
    // the slots can leave them dangling. Changing a slot's totals in place is fine.
    std::vector<message::BattleServer> servers;
    std::vector<PingSlot> slots;
};

TEST_F(MatchProxyTest, TheGateSendsOnlyOnceAServerIsUsableWithinTwoSeconds) {
    struct Case {
        const char* name;
        TotalPing totals;
        bool sent;
    };
    const Case cases[] = {
        {"six pings just under 2000 ms", kMatchUsable, true},
        {"five pings", kMatchTooFew, false},
        {"a mean of exactly 2000 ms", kMatchTooSlow, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        const int before = Gateway().Count(ids::PlayerJoinBattle);
        Servers({c.totals});
        Match().BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
        Step(0.1);
        // Looked at twice: a usable server lets the request go within the first step, and after
        // 2.6 seconds in all there is still no second request, nor a late one for the refused
        // figures.
        EXPECT_EQ(Gateway().Count(ids::PlayerJoinBattle) - before, c.sent ? 1 : 0);
        Step(2.5);
        EXPECT_EQ(Gateway().Count(ids::PlayerJoinBattle) - before, c.sent ? 1 : 0);
        ASSERT_EQ(boxes.size(), c.sent ? 0u : 1u);
        if (!c.sent) {
            EXPECT_EQ(boxes[0].message, "MSGBOX_TITLE_CONNECT_SERVER_OVERTIME");
            EXPECT_TRUE(boxes[0].endsRun);
        }
        // Sent or refused, the task has ended, which the next case needs because a begin during a
        // running task is refused.
        EXPECT_FALSE(Match().isMatchTaskRunning());
    }
    // The log is not cleared between cases, so its first entry comes from the first case, the
    // usable one.
    EXPECT_EQ(states->calls.front(), "battle loading");
}

TEST_F(MatchProxyTest, AServerThatBecomesUsableDuringTheWaitLetsTheRequestGo) {
    Servers({kMatchTooFew});
    Match().BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
    Step(1.0);
    EXPECT_EQ(Gateway().Count(ids::PlayerJoinBattle), 0);
    // Changed in place in the middle of the wait. The request leaves by 1.2 seconds, so the
    // figures are read again while waiting and not just at the start.
    slots[0].totals = kMatchUsable;
    Step(0.2);
    EXPECT_EQ(Gateway().Count(ids::PlayerJoinBattle), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MatchProxyTest, AnEmptyServerListIsWaitedForOnceThenEndsTheRoad) {
    // No servers were set up, so the list is empty here. One second in there is no box yet; by 2.5
    // seconds the wait has been given up.
    Match().BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
    Step(1.0);
    EXPECT_TRUE(boxes.empty());
    Step(1.5);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "MSGBOX_TITLE_CONNECT_SERVER_OVERTIME");
    EXPECT_EQ(Gateway().Count(ids::PlayerJoinBattle), 0);

    // Filled within the wait: the scan goes on.
    boxes.clear();
    Match().BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
    Step(1.0);
    // The list arrives after one second, and the check comes at 2.5 seconds, a time by which the
    // first run had already failed.
    Servers({kMatchUsable});
    Step(1.5);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Gateway().Count(ids::PlayerJoinBattle), 1);
}

TEST_F(MatchProxyTest, TheRequestReportsEveryServerWithARecordInListOrder) {
    // Three slots with the indices 10, 11 and 12. The second loses its server and the third its
    // figures, which shows that a missing server is left out while a silent one is still reported.
    Servers({kMatchUsable, TotalPing{}, kMatchTooFew});
    slots[1].server = nullptr;      // an idle slot: no record
    slots[2].totals = TotalPing{};  // never counted
    Match().BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
    Step(0.1);
    const auto sent = Gateway().Last(ids::PlayerJoinBattle);
    ASSERT_TRUE(sent.has_value());
    const auto request = MatchBody<message::PlayerJoinBattle>(*sent);
    EXPECT_EQ(request.mapid(), -1);
    EXPECT_EQ(request.roomtype(), 100);
    EXPECT_EQ(request.battlemode(), message::GlobalConst::SEASON_MODE);
    // The login's preferred index lies past its (empty) server list.
    EXPECT_TRUE(request.battleserverid().empty());
    ASSERT_EQ(request.battleserverindexandpinglist_size(), 2);
    EXPECT_EQ(request.battleserverindexandpinglist(0).index(), 10);
    const auto& silent = request.battleserverindexandpinglist(1);
    EXPECT_EQ(silent.index(), 12);
    // A server that never answered is reported with full loss and 2000 ms, the mean that the gate
    // refuses. Plain zeros would make it look like the fastest in the list.
    EXPECT_EQ(silent.count(), 0);
    EXPECT_EQ(silent.loss(), 1.0f);
    EXPECT_EQ(silent.jitter(), 2000.0f);
    EXPECT_EQ(silent.avgping(), 2000.0f);
}

TEST_F(MatchProxyTest, ASecondBeginWhileOneRunsIsRefused) {
    Servers({kMatchTooFew});
    Match().BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
    Step(0.5);
    // Begun half a second into the first wait. Had it started a task of its own, both would find
    // the usable server and two requests would go out.
    Match().BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
    slots[0].totals = kMatchUsable;
    Step(0.5);
    EXPECT_EQ(Gateway().Count(ids::PlayerJoinBattle), 1);
    // Once it ended, the next one runs.
    Match().BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
    Step(0.1);
    EXPECT_EQ(Gateway().Count(ids::PlayerJoinBattle), 2);
}

TEST_F(MatchProxyTest, ABattleStartSetsTheMatchThenAnnouncesInOrder) {
    Matching();
    Push(ids::BattleStartInfoPush, MatchStart());
    EXPECT_EQ(State(), data::PlayerState::PLAYER_STATE_BATTLE);
    ASSERT_TRUE(Match().matchData().hasServerInfo());
    // A start pushed during matchmaking is a new battle; the same message given to UpdateData
    // counts as a reconnect.
    EXPECT_FALSE(Match().isReconnect());
    EXPECT_EQ(Match().matchModeID(), 2);
    // Found from the push's map 1 and mode 2 through the loaded room rule.
    EXPECT_EQ(data::BattleSelection::instance()->roomRuleID(), 1);
    // The account's own announcement of the state, then the proxy's.
    EXPECT_EQ(trace, MatchEvents({names::HallPlayer::INFO_UPDATE, names::HallPlayer::INFO_UPDATE,
                                  names::HallPlayer::MATCH_SUCCESS, names::Battle::Login::CONNECT}));
}

TEST_F(MatchProxyTest, ABattleStartWithNothingToConnectToIsRefused) {
    struct Case {
        const char* name;
        message::BattleStartInfoPush push;
    };
    message::BattleStartInfoPush noEndpoint = MatchStart();
    // The address stays and just the port is zero, which is enough to make the endpoint unusable.
    noEndpoint.mutable_battleserverinfo()->set_tcpport(0);
    message::BattleStartInfoPush noInfo = MatchStart();
    noInfo.clear_battleserverinfo();
    const Case cases[] = {
        {"no usable endpoint", noEndpoint},
        {"no battle server record", noInfo},
        {"a map and mode without a room rule", MatchStart(1, 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // Each case needs a match in progress again, since the refusal before it put the player
        // back to normal. This also empties the trace and the calls.
        Matching();
        Push(ids::BattleStartInfoPush, c.push);
        EXPECT_EQ(State(), data::PlayerState::PLAYER_STATE_NORMAL);
        EXPECT_FALSE(Match().matchData().hasServerInfo());
        EXPECT_EQ(states->calls, std::vector<std::string>{"back to hall"});
        EXPECT_TRUE(boxes.empty()) << "the way back clears boxes: the refusal waits for the hall";
        // The return left the state at the hall's loading; once the hall is reached, the next step
        // shows the box that was held back.
        states->current = app::GameStateId::MainUI;
        Step(0.1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes[0].endsRun);
        // Nothing may start connecting on a refused start, even though the push did arrive.
        EXPECT_EQ(std::count(trace.begin(), trace.end(), names::Battle::Login::CONNECT), 0);
    }
}

TEST_F(MatchProxyTest, CancelReturnsToTheHallOnItsOwnReplyOnly) {
    Matching();
    Match().CancelMatch();
    Step(0.1);
    const auto cancel = Gateway().Last(ids::PlayerCancelBattleMatchRequest);
    ASSERT_TRUE(cancel.has_value());
    EXPECT_EQ(MatchBody<message::PlayerCancelBattleMatchRequest>(*cancel).playeruid(), kMatchOwnUid);
    // Asking to cancel changes no state by itself; the way back to the hall starts with the
    // gateway's reply.
    EXPECT_TRUE(states->calls.empty());

    Push(ids::PlayerCancelBattleMatchReply, message::PlayerCancelBattleMatchReply());
    EXPECT_EQ(State(), data::PlayerState::PLAYER_STATE_NORMAL);
    EXPECT_EQ(states->calls, std::vector<std::string>{"back to hall"});

    // A repeated reply does nothing more.
    Push(ids::PlayerCancelBattleMatchReply, message::PlayerCancelBattleMatchReply());
    EXPECT_EQ(states->calls, std::vector<std::string>{"back to hall"});
}

TEST_F(MatchProxyTest, ACancelReplyAfterTheMatchWasMadeLeavesTheBattleAlone) {
    Matching();
    Match().CancelMatch();
    // The match is made while the cancel is still unanswered, so the reply that follows comes too
    // late.
    Push(ids::BattleStartInfoPush, MatchStart());
    // Cleared after the start was handled, so that whatever is logged from here on comes from the
    // cancel reply.
    states->calls.clear();
    Push(ids::PlayerCancelBattleMatchReply, message::PlayerCancelBattleMatchReply());
    EXPECT_EQ(State(), data::PlayerState::PLAYER_STATE_BATTLE);
    EXPECT_TRUE(states->calls.empty());
    EXPECT_TRUE(Match().matchData().hasServerInfo());

    // Never asked for: nothing either.
    Push(ids::PlayerCancelBattleMatchReply, message::PlayerCancelBattleMatchReply());
    EXPECT_TRUE(states->calls.empty());
}

TEST_F(MatchProxyTest, ACancelDuringThePingWaitStopsTheRequest) {
    Servers({kMatchTooFew});
    Match().BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
    Step(0.5);
    Match().CancelMatch();
    // The server turns usable after the cancel, so a wait that was still running would send its
    // request now.
    slots[0].totals = kMatchUsable;
    Step(0.5);
    EXPECT_EQ(Gateway().Count(ids::PlayerJoinBattle), 0);
    EXPECT_FALSE(Match().isMatchTaskRunning());
    Push(ids::PlayerCancelBattleMatchReply, message::PlayerCancelBattleMatchReply());
    // Battle loading is entered before the ping gate opens: it is in the log although no request
    // was sent. That is why a cancel during the wait also has to lead back to the hall.
    EXPECT_EQ(states->calls, (std::vector<std::string>{"battle loading", "back to hall"}));
}

TEST_F(MatchProxyTest, TheSnapshotsBattleIsRejoinedFromTheHallUnlessAlreadyEntered) {
    const message::BattleStartInfoPush pending = MatchStart();
    Match().UpdateData(&pending);
    EXPECT_TRUE(Match().isReconnect());
    EXPECT_EQ(states->calls, std::vector<std::string>{"battle loading"});
    // A rejoin goes straight to connecting: unlike a fresh battle start, it announces no match
    // success.
    EXPECT_EQ(trace, MatchEvents({names::HallPlayer::INFO_UPDATE, names::Battle::Login::CONNECT}));

    states->calls.clear();
    trace.clear();
    // Back in the hall as in the first run, so the entered flag is what makes the difference. The
    // player info is still announced, but there is no loading and no connect.
    states->current = app::GameStateId::MainUI;
    flags->entered = true;
    Match().UpdateData(&pending);
    EXPECT_TRUE(states->calls.empty());
    EXPECT_EQ(trace, MatchEvents({names::HallPlayer::INFO_UPDATE}));

    // None: the server info goes, nothing else happens.
    trace.clear();
    // Null stands for a snapshot without a battle: the kept server info is dropped without an
    // event.
    Match().UpdateData(nullptr);
    EXPECT_FALSE(Match().matchData().hasServerInfo());
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(states->calls.empty());
}

TEST_F(MatchProxyTest, TheLoginAsksAndTheHallSnapshotOnlyKeepsTheMatch) {
    // Outside the hall the snapshot's battle is stored but not rejoined. The two checks then
    // answer differently for the same data: yes for the login, no for the hall.
    states->current = app::GameStateId::Login;
    message::SyncInfoReply snapshot;
    *snapshot.mutable_battlestartinfopush() = MatchStart();
    facade->GetProxy<app::HallInfoProxy>()->OnSyncInfo(snapshot);
    EXPECT_TRUE(states->calls.empty());
    EXPECT_TRUE(Match().CheckLoginNeedReconnectBattle());
    EXPECT_FALSE(Match().CheckHallNeedReconnectBattle());
    // A failed reconnect turns the login's answer to no, although the match data is still kept.
    flags->reconnectFailed = true;
    EXPECT_FALSE(Match().CheckLoginNeedReconnectBattle());
}

TEST_F(MatchProxyTest, DecliningTheRejoinTellsTheHallTheAccountUid) {
    const message::BattleStartInfoPush pending = MatchStart();
    // Sets up a battle to decline. The exit request then carries the uid 4242 from the login
    // reply.
    Match().UpdateData(&pending);
    Match().CancelReconnectBattle();
    Step(0.1);
    EXPECT_FALSE(Match().matchData().hasServerInfo());
    const auto exit = Gateway().Last(ids::PlayerExitBattle);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(MatchBody<message::PlayerExitBattle>(*exit).playeruid(), kMatchOwnUid);
}

}  // namespace
}  // namespace kestrow::battle
