// Two whole clients in one process, stepped frame by frame on one thread, into one quick battle:
// both log in at the loopback hall server, press the quick battle at home and join the loopback
// battle server's shared room. Each sees the other in its world, moving and firing as the other's
// player walks and shoots, and what belongs to a client stays in it: its exceptions and log lines
// reach its own listeners and exception proxy, and its battle clock runs on its own clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "CustomEnum.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SyncInfo.pb.h"
#include "app/events/Payloads.h"
#include "battle/player/InputManager.h"
#include "battle/player/InputState.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayLoginProxy.h"
#include "diagnostics/ExceptionProxy.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "framework/events/CommonEventObserver.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "net/clock/GameTimer.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/run/PlayQuick.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

namespace ids = ::kestrow::protocol::ids;
using ::kestrow::testing::BattleTestServer;
using ::kestrow::testing::HallTestServer;
using ::kestrow::testing::LoopbackHallClient;
using FirePayload = event::Battle::FireSync;

// What one client sees of the other in the battle.
struct Seen {
    std::unique_ptr<framework::CommonEventObserver> shots;
    int shotsHeard = 0;
    engine::Vector3 firstPosition;
    float farthest = 0;
};

class TwoClientsInOneBattle : public ::testing::Test {
protected:
    TwoClientsInOneBattle() {
        battle.ShareRoom();
        battle.UseClock(first.clock());
        server.ServeGateway();
        // Each player's snapshot names that player, so each client has an account of its own.
        server.Handle(ids::SyncInfoRequest, [this](const HallTestServer::Received& received) {
            message::SyncInfoReply snapshot = HallTestServer::SnapshotFixture();
            const std::int64_t uid = server.PlayerOf(received);
            snapshot.mutable_playerinfo()->set_playeruid(uid);
            snapshot.mutable_playerinfo()->set_playername("Player" + std::to_string(uid));
            return std::vector{HallTestServer::Answer::Of(ids::SyncInfoReply, snapshot)};
        });
        // The quick battle of both goes to the shared room, over TCP.
        HallTestServer::BattleRoom room;
        room.tcpPort = battle.Port(BattleTestServer::Transport::Tcp);
        server.SetBattleRoom(room);
        // The second client's clock runs far from the first's: each battle clock must follow its own.
        second.clock()->Set(500.0);
        for (auto* loopback : {&first, &second}) {
            loopback->Start({.boot = LoopbackHallClient::Boot::WholeClient,
                             .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                             .device = loopback == &first ? "device-first" : "device-second"});
        }
        firstLog.Listen(first.client().engine());
        secondLog.Listen(second.client().engine());
    }

    // One frame of each, alternately, until `done`.
    bool Both(const std::function<bool()>& done) {
        return ::kestrow::testing::PumpUntil(
            [this] {
                first.Frame();
                second.Frame();
            },
            done);
    }
    static bool AtHome(LoopbackHallClient& loopback) {
        const Client::CurrentScope current(loopback.client());
        return HomeShowsAlone(loopback.registry().context());
    }
    static bool InBattle(LoopbackHallClient& loopback) {
        return dynamic_cast<const GameplayState*>(loopback.client().entry().currentGameState()) != nullptr;
    }
    static std::int32_t OwnId(LoopbackHallClient& loopback) {
        const auto* session = loopback.registry().GetProxy<battle::GamePlayLoginProxy>();
        return session != nullptr ? session->playerID() : 0;
    }
    // The shared room seats two.
    static std::int32_t OtherId(LoopbackHallClient& loopback) {
        const std::int32_t first = BattleTestServer::SharedSeatId(0);
        return OwnId(loopback) == first ? BattleTestServer::SharedSeatId(1) : first;
    }
    // The other client's player as this client's world has it.
    static battle::PlayerEntity* Other(LoopbackHallClient& loopback) {
        const auto* world = loopback.registry().GetProxy<battle::BattleSceneProxy>();
        return InBattle(loopback) && OwnId(loopback) != 0 && world != nullptr
                   ? world->GetPlayer(OtherId(loopback))
                   : nullptr;
    }
    // The shots of the other player this client is told of, and where it first saw that player.
    static void Watch(LoopbackHallClient& loopback, Seen& seen) {
        seen.shots = std::make_unique<framework::CommonEventObserver>(
            loopback.registry().GetManagerHandle<framework::EventManager>());
        seen.shots->Register(
            FirePayload::FIRE.At(static_cast<int>(message::CustomEnum::player), OtherId(loopback)),
            framework::Callback<const framework::Body&>([&seen](const framework::Body& body) {
                seen.shotsHeard += framework::BodyOf<FirePayload>(body) != nullptr ? 1 : 0;
            }));
        seen.firstPosition = Other(loopback)->GetPosition();
    }
    static void Follow(LoopbackHallClient& loopback, Seen& seen) {
        if (const battle::PlayerEntity* other = Other(loopback)) {
            seen.farthest =
                std::max(seen.farthest, engine::Vector3::Distance(other->GetPosition(), seen.firstPosition));
        }
    }
    // The touch controls in the player's stead: the stick forward and back by turns (each stays
    // near its spot, facing the other), the fire button pressed anew every few frames.
    static void Play(LoopbackHallClient& loopback, int frame) {
        auto* input = loopback.registry().context().get<battle::InputManager>();
        if (input == nullptr) {
            return;
        }
        const float ahead = (frame / 30) % 2 == 0 ? 1.0f : -1.0f;
        input->Push(battle::InputState(battle::EInputType::JoystickChanged,
                                       battle::TJoystickValue{engine::Vector2(0.0f, ahead)}));
        if (frame % 20 == 0) {
            input->Push(battle::InputState(battle::EInputType::FireButtonRelease));
            input->Push(battle::InputState(battle::EInputType::FireButtonPress));
        }
    }
    // Where a client stands, for a failure's message.
    static std::string Describe(LoopbackHallClient& loopback) {
        const auto* state = loopback.client().entry().currentGameState();
        auto* world = loopback.registry().GetProxy<battle::BattleSceneProxy>();
        std::string line = state != nullptr ? std::string(typeid(*state).name()) : std::string("no state");
        line += ", player " + std::to_string(OwnId(loopback));
        if (world != nullptr) {
            line += ", " + std::to_string(world->GetOthers().size()) + " others in its world";
        }
        return line;
    }
    static int ExceptionsHeard(LoopbackHallClient& loopback) {
        return loopback.registry().GetProxy<ExceptionProxy>()->exceptionCountForCurrentState();
    }

    BattleTestServer battle;  // both servers outlive both clients
    HallTestServer server;
    kestrow::testing::LogListenerCapture firstLog;
    kestrow::testing::LogListenerCapture secondLog;
    LoopbackHallClient first{server};
    LoopbackHallClient second{server};
};

TEST_F(TwoClientsInOneBattle, EachSeesTheOtherMoveAndFireAndKeepsItsOwnExceptionsLogsAndClock) {
    ASSERT_TRUE(Both([&] { return AtHome(first) && AtHome(second); }));
    ASSERT_TRUE(first.Press(PlayQuick::kBattleButton));
    ASSERT_TRUE(second.Press(PlayQuick::kBattleButton));
    // One room: each client's world has the other's player.
    ASSERT_TRUE(Both([&] { return Other(first) != nullptr && Other(second) != nullptr; }))
        << "first: " << Describe(first) << "; second: " << Describe(second) << "; " << battle.Seats()
        << " seats";
    EXPECT_EQ(battle.Seats(), 2);
    EXPECT_NE(OwnId(first), OwnId(second));

    // Each walks and fires; each sees the other's player move and its shots arrive.
    Seen byFirst;
    Seen bySecond;
    Watch(first, byFirst);
    Watch(second, bySecond);
    int frame = 0;
    ASSERT_TRUE(Both([&] {
        Play(first, frame);
        Play(second, frame);
        ++frame;
        Follow(first, byFirst);
        Follow(second, bySecond);
        return byFirst.farthest > 0.5f && bySecond.farthest > 0.5f && byFirst.shotsHeard > 0 &&
               bySecond.shotsHeard > 0;
    })) << "first saw the other go "
        << byFirst.farthest << " m and fire " << byFirst.shotsHeard << " times; second " << bySecond.farthest
        << " m, " << bySecond.shotsHeard;
    EXPECT_GT(battle.RelayedMoves(), 0);
    EXPECT_GT(battle.RelayedShots(), 0);
    ASSERT_TRUE(InBattle(first));
    ASSERT_TRUE(InBattle(second));

    // An exception and a line of the first client reach its own listeners and exception proxy only.
    const int firstExceptions = ExceptionsHeard(first);
    const int secondExceptions = ExceptionsHeard(second);
    {
        const Client::CurrentScope current(first.client());
        engine::LogWarning("the first client's own line");
        engine::ReportException("the first client's own exception");
    }
    first.Frame();
    second.Frame();
    EXPECT_EQ(ExceptionsHeard(first), firstExceptions + 1);
    EXPECT_EQ(ExceptionsHeard(second), secondExceptions);
    EXPECT_EQ(firstLog.CountContaining("the first client's own line"), 1u);
    EXPECT_EQ(firstLog.CountContaining("the first client's own exception"), 1u);
    EXPECT_EQ(secondLog.CountContaining("the first client's own"), 0u);

    // Each battle clock is its client's, synchronised with the room on its own clock: the two agree
    // on the room's time though their clocks are far apart, and one runs on while the other client
    // stands still.
    net::GameTimer& firstTimer = net::GameTimer::Of(first.registry());
    net::GameTimer& secondTimer = net::GameTimer::Of(second.registry());
    ASSERT_NE(&firstTimer, &secondTimer);
    ASSERT_TRUE(firstTimer.IsSync());
    ASSERT_TRUE(secondTimer.IsSync());
    EXPECT_NEAR(firstTimer.ServerTime(), secondTimer.ServerTime(), 0.25f);
    const float firstBefore = firstTimer.ServerTime();
    const float secondBefore = secondTimer.ServerTime();
    first.Frames(15);
    EXPECT_NEAR(firstTimer.ServerTime() - firstBefore, 0.5f, 1e-3f);
    EXPECT_EQ(secondTimer.ServerTime(), secondBefore);
    second.Frames(15);
    EXPECT_NEAR(firstTimer.ServerTime(), secondTimer.ServerTime(), 0.25f);
    EXPECT_TRUE(InBattle(first));
    EXPECT_TRUE(InBattle(second));
}

}  // namespace
}  // namespace kestrow::app
