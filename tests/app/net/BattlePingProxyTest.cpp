// The battle ping: probes after move frames, the per-second evaluation, the players' reported
// pings, the render and interpolation delays, and the text and colour of a ping. The battle's
// entry points are called as the battle code will call them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_Ping.pb.h"
#include "app/net/BattlePingProxy.h"
#include "config/format/FormatHelper.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/app/net/NetProxyFixture.h"

namespace kestrow::app {
namespace {

namespace ids = protocol::ids;

// Stands in for the battle's player data. An empty optional means that the battle has no such data
// yet, which differs from a dead player; tests change the fields in the middle of a run.
struct FakeBattle : IBattlePingPlayers {
    std::optional<std::int64_t> localId = 7;
    std::optional<bool> alive = true;
    std::optional<std::int64_t> LocalPlayerId() const override { return localId; }
    std::optional<bool> MainPlayerAlive() const override { return alive; }
};

// The network fixture is a base class, so its clock already exists when the members below are
// initialised. Test, timer and proxy then share that one clock, and time moves only when a test
// advances it.
class BattlePingProxyTest : public ::testing::Test, protected testing::NetProxyFixture {
protected:
    BattlePingProxyTest() {
        battleConnection = Connect(net::EConnection::Gameplay);
        facade->RegisterProxy<BattlePingProxy>(std::make_shared<BattlePingProxy>(timer, clock));
        proxy = facade->GetProxy<BattlePingProxy>();
        proxy->SetBattlePlayers(battle);
    }

    // Counts frame probes and the player's own ping reports together, since both go out as the
    // same message type.
    int PingsSent() const { return SentCount(*battleConnection, ids::CSP_Ping); }
    // The server's answer to the local player's probe of `frame`, or another player's report.
    void ServerPing(std::int32_t player, std::int64_t frame, std::int32_t ping = 0) {
        // The player id decides how the proxy reads the message: for the local player `frame`
        // picks the waiting probe and the time is measured, for anyone else `ping` is taken as the
        // reported value in milliseconds.
        auto msg = std::make_shared<message::SCP_Ping>();
        msg->set_playeruid(player);
        msg->set_frame(frame);
        msg->set_ping(ping);
        Deliver(net::EConnection::Gameplay, ids::SCP_Ping, msg);
    }
    // The per-second evaluation after `seconds` more.
    void EvaluateAfter(double seconds) {
        clock->Advance(seconds);
        // Called by hand, as no frame is stepped here. An evaluation takes place only if a second
        // has passed since the last one, so a short advance may change nothing.
        proxy->Update();
    }

    std::shared_ptr<net::GameTimer> timer = std::make_shared<net::GameTimer>(clock);
    std::shared_ptr<FakeBattle> battle = std::make_shared<FakeBattle>();
    std::shared_ptr<testing::FakeConnection> battleConnection;
    BattlePingProxy* proxy = nullptr;
};

// Both probes leave at the same moment and are answered after 0.08 s and 0.12 s. Their mean is
// 0.10 s, and half of it is 0.05 s one way, read as 50 by Ping and 0.05 by AveragePing.
TEST_F(BattlePingProxyTest, TwoAnsweredProbesGiveHalfTheirMeanAsTheOneWayDelay) {
    proxy->AddFrameStart(1);
    proxy->AddFrameStart(1);  // already waiting: no second probe
    proxy->AddFrameStart(2);
    EXPECT_EQ(PingsSent(), 2);
    clock->Advance(0.08);
    ServerPing(7, 1);
    clock->Advance(0.04);
    ServerPing(7, 2);   // 0.12 after its probe (sent together)
    ServerPing(7, 99);  // an unknown frame id changes nothing
    EvaluateAfter(1.0);
    EXPECT_EQ(proxy->Ping(), 50);
    EXPECT_FLOAT_EQ(proxy->AveragePing(), 0.05f);
    EXPECT_EQ(proxy->WaitingFrames(), 0u);
    EXPECT_EQ(PingsSent(), 3) << "the alive player reports its ping";
    EXPECT_EQ(proxy->getPlayerPing(7), 50);
    EXPECT_FLOAT_EQ(proxy->getMainPlayerPing(true), 0.05f);
}

// At 2.0 s the probe is still waiting and adds nothing, so the ping stays 0. At 3.5 s it has
// expired and counts as if answered then: half of 3500 ms is 1750.
TEST_F(BattlePingProxyTest, AProbeWithoutAnswerCountsWithItsAgeOnceExpired) {
    proxy->AddFrameStart(1);
    EvaluateAfter(2.0);
    EXPECT_EQ(proxy->WaitingFrames(), 1u) << "not expired yet";
    EXPECT_EQ(proxy->Ping(), 0);
    EvaluateAfter(1.5);
    EXPECT_EQ(proxy->Ping(), 1750);
    EXPECT_EQ(proxy->WaitingFrames(), 0u);
}

TEST_F(BattlePingProxyTest, EvaluationsComeOncePerSecondAndNotWhileNothingWaits) {
    proxy->AddFrameStart(1);
    clock->Advance(0.1);
    ServerPing(7, 1);
    EvaluateAfter(0.9);
    const int afterFirst = PingsSent();
    proxy->AddFrameStart(2);
    EvaluateAfter(0.5);
    EXPECT_EQ(proxy->WaitingFrames(), 1u) << "less than a second since the last evaluation";
    battle->alive = false;
    // Now 1.1 s after the last evaluation, so this one takes place. The one message sent since
    // `afterFirst` is the probe for frame 2.
    EvaluateAfter(0.6);
    EXPECT_EQ(PingsSent(), afterFirst + 1) << "only the new probe: a dead player reports nothing";
    // Probe 2 is 6.1 s old by now, yet the dead player still sends no report.
    EvaluateAfter(5.0);
    EXPECT_EQ(PingsSent(), afterFirst + 1);
}

TEST_F(BattlePingProxyTest, OtherPlayersPingsSetTheirRenderDelay) {
    proxy->AddFrameStart(1);
    clock->Advance(0.1);
    ServerPing(7, 1);
    EvaluateAfter(1.0);  // average 0.05
    ServerPing(3, 0, 40);
    EXPECT_EQ(proxy->getPlayerPing(3), 40);
    // x = 0.05 + 0.04 + 0.1 = 0.19, raised to the next step of 0.05
    EXPECT_FLOAT_EQ(proxy->GetPlayerDynamicDelayTime(3), 0.2f);
    EXPECT_FLOAT_EQ(proxy->GetPlayerDynamicDelayTime(4), 0.8f) << "no ping stored: the global delay";
    // 2000 ms would give 0.05 + 2.0 + 0.1 = 2.15 s, far above the global delay of 0.8 s, which is
    // returned instead.
    ServerPing(3, 0, 2000);
    EXPECT_FLOAT_EQ(proxy->GetPlayerDynamicDelayTime(3), 0.8f) << "capped by the global delay";

    // Without a local id, player 7's message is no longer matched to a probe; its ping of 33 is
    // stored like anyone else's.
    battle->localId.reset();  // no player data: every ping is another player's
    ServerPing(7, 0, 33);
    EXPECT_EQ(proxy->getPlayerPing(7), 33);
}

TEST_F(BattlePingProxyTest, TheAdaptationSmoothsTheAverageAndSetsTheGlobalDelay) {
    // average 0 → 0.06 needs fPin = 0.48 (0 + (0.48 - 0) × 0.125)
    EXPECT_FLOAT_EQ(proxy->DynamicAjustDelayTime(0.48f), 0.06f);
    EXPECT_FLOAT_EQ(timer->DelayTime(), 0.2f);  // x = 0.17
    EXPECT_FLOAT_EQ(timer->MaxDelayTime(), 1.0f);
    // The same smoothing from 0.06: 0.06 + (100 - 0.06) × 0.125 = 12.5525. A single extreme sample
    // moves the average by an eighth of the difference.
    EXPECT_FLOAT_EQ(proxy->DynamicAjustDelayTime(100.0f), 12.5525f);
    // Capping comes before stepping, so the delay can end one step above the 1.0 read from
    // MaxDelayTime.
    EXPECT_FLOAT_EQ(timer->DelayTime(), 1.05f) << "x capped at the ceiling, then stepped";
    battle->alive = false;
    // For a dead player the value is handed back as it came, and the stored average stays as it
    // was.
    EXPECT_FLOAT_EQ(proxy->DynamicAjustDelayTime(0.3f), 0.3f);
    EXPECT_FLOAT_EQ(proxy->AveragePing(), 12.5525f);
}

// From 1000 ms on the text shows whole seconds, rounded down, so 2500 reads "2s".
TEST_F(BattlePingProxyTest, PingTextsAndColours) {
    EXPECT_EQ(BattlePingProxy::GetStrPing(999), "999ms");
    EXPECT_EQ(BattlePingProxy::GetStrPing(1000), "1s");
    EXPECT_EQ(BattlePingProxy::GetStrPing(2500), "2s");
    const auto colour = [](const char* hex) { return config::FormatHelper::ParseColor(hex); };
    struct Case {
        int ping;
        engine::Color colour;
    };
    // Each pair sits on both sides of a limit, and the limit itself still has the better colour:
    // 80 is green, 81 yellow. At exactly 1000 the text already shows seconds while the colour
    // changes only at 1001.
    for (const Case& c :
         {Case{0, colour("#00FF00")}, Case{80, colour("#00FF00")}, Case{81, colour("#FFFF00")},
          Case{200, colour("#FFFF00")}, Case{201, colour("#EE4000")}, Case{1000, colour("#EE4000")},
          Case{1001, colour("#FF0000")}}) {
        EXPECT_EQ(proxy->GetPingColor(c.ping), c.colour) << c.ping;
    }
    auto& text = engine::GameObject::Create("Ping").AddComponent<engine::ui::Text>();
    proxy->SetPingColor(&text, 81);
    EXPECT_EQ(text.color(), colour("#FFFF00"));
    proxy->SetPingColor(nullptr, 81);  // no text: nothing
}

}  // namespace
}  // namespace kestrow::app
