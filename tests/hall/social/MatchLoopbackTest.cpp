// Matchmaking after a whole login over loopback against the hall test server, on the manual clock,
// with the battle servers pinged over UDP on loopback: a quick match from the hall asks with its
// ping reports and gets its start push and battle start, announced in order; a held match is
// cancelled and the cancel's reply puts the player back to normal; a snapshot's pending match is
// rejoined at login.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BattleMatch.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "app/login/HallSync.h"
#include "app/net/PingProxy.h"
#include "battle/session/MatchProxy.h"
#include "framework/events/EventManager.h"
#include "hall/shell/MainPlayerProxy.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;

class MatchLoopbackTest : public ::testing::Test {
protected:
    MatchLoopbackTest() {
        data::testing::DataFixture::Load<config::TableRoomRule>(data::testing::columns::kTableRoomRule,
                                                                R"({"id": 1, "mapID": 1, "modeID": 2})");
        // The pings follow the login reply's battle servers, so they are there before it.
        facade->RegisterProxy(std::make_shared<app::PingProxy>());
        facade->RegisterProxy(std::make_shared<battle::MatchProxy>(client.entry().states()));
        auto& bus = *framework::EventManager::sharedInstance();
        for (std::string_view name : {names::HallPlayer::MATCH_BEGIN, names::HallPlayer::INFO_UPDATE,
                                      names::HallPlayer::MATCH_SUCCESS, names::Battle::Login::CONNECT}) {
            bus.Register(name, framework::Callback<>([this, name] { trace.emplace_back(name); }));
        }
    }
    ~MatchLoopbackTest() override { config::TableMessageStatus::Clear(); }
    bool Until(const std::function<bool()>& done) { return loopback.Until(done); }
    void ReachHall() {
        ASSERT_TRUE(loopback.EnterHall());
        trace.clear();
    }
    battle::MatchProxy& Match() { return *facade->GetProxy<battle::MatchProxy>(); }
    data::PlayerState State() { return facade->GetProxy<MainPlayerProxy>()->playerState(); }
    bool Traced(std::string_view name) const {
        return std::find(trace.begin(), trace.end(), name) != trace.end();
    }
    int Sent(std::string_view direction, std::string_view name) const {
        return loopback.TranscriptCount(direction, name);
    }

    std::vector<std::string> trace;  // before the client: its tear-down may still send events
    kestrow::testing::LoopbackHallClient loopback;
    app::Client& client = loopback.Start({.transcript = true});
    kestrow::testing::HallTestServer& server = loopback.server();
    framework::GameFacade* facade = &client.registry();
};

TEST_F(MatchLoopbackTest, AQuickMatchFromTheHallIsMadeAndAnnouncedInOrder) {
    kestrow::testing::HallTestServer::BattleRoom room;
    room.tcpPort = 7100;
    server.SetBattleRoom(room);
    ReachHall();
    Match().BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
    ASSERT_TRUE(Until([this] { return Traced(names::Battle::Login::CONNECT); }));
    EXPECT_EQ(Sent("in", "PlayerJoinBattle"), 1);
    EXPECT_EQ(Sent("out", "CGBattleStartPush"), 1);
    EXPECT_EQ(Sent("out", "BattleStartInfoPush"), 1);
    // Matching first, then the match: its announcements with the connect event last.
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), names::Battle::Login::CONNECT);
    const auto begin = std::find(trace.begin(), trace.end(), names::HallPlayer::MATCH_BEGIN);
    const auto success = std::find(trace.begin(), trace.end(), names::HallPlayer::MATCH_SUCCESS);
    ASSERT_NE(success, trace.end());
    EXPECT_LT(begin, success);
    EXPECT_EQ(*(success - 1), names::HallPlayer::INFO_UPDATE);
    EXPECT_EQ(State(), data::PlayerState::PLAYER_STATE_BATTLE);
    ASSERT_TRUE(Match().matchData().battleServerInfo().has_value());
    EXPECT_EQ(Match().matchData().battleServerInfo()->tcpport(), 7100);
    // The own side is the one holding the player, the other three the enemies.
    EXPECT_EQ(Match().matchData().teammateInfos().size(), 2u);
    EXPECT_EQ(Match().matchData().enemyInfos().size(), 3u);
}

TEST_F(MatchLoopbackTest, AHeldMatchIsCancelledOnTheCancelsReply) {
    server.HoldMatches(true);
    ReachHall();
    Match().BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
    ASSERT_TRUE(Until([this] { return State() == data::PlayerState::PLAYER_STATE_MATCHING; }));
    Match().CancelMatch();
    ASSERT_TRUE(Until([this] { return State() == data::PlayerState::PLAYER_STATE_NORMAL; }));
    EXPECT_EQ(Sent("in", "PlayerCancelBattleMatchRequest"), 1);
    EXPECT_EQ(Sent("out", "PlayerCancelBattleMatchReply"), 1);
    EXPECT_FALSE(Traced(names::HallPlayer::MATCH_SUCCESS));
    EXPECT_FALSE(Match().matchData().hasServerInfo());
}

TEST_F(MatchLoopbackTest, TheSnapshotsPendingMatchIsRejoinedAtLogin) {
    server.ServeGateway(kestrow::testing::HallTestServer::NamedSnapshot("pending-match"));
    client.entry().ChangeGameState<app::LoginState>();
    // The login goes on into the battle's loading rather than the hall's.
    ASSERT_TRUE(Until([this] {
        return dynamic_cast<app::GameplayLoadingState*>(client.entry().currentGameState()) != nullptr;
    }));
    ASSERT_TRUE(Match().matchData().hasServerInfo());
    EXPECT_TRUE(Match().isReconnect());
    EXPECT_EQ(Match().matchData().enemyInfos().size(), 3u);
    EXPECT_TRUE(Traced(names::Battle::Login::CONNECT));
}

}  // namespace
}  // namespace kestrow::hall
