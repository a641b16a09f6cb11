// The battle's context: its clock is its own client's game timer and battle ping, its end and
// replay state follow the battle state proxy and the session made in it, and a handle reads as no
// battle once the context is gone.
#include <gtest/gtest.h>

#include <memory>

#include "app/net/BattlePingProxy.h"
#include "battle/session/BattleContext.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSession.h"
#include "engine/Clock.h"
#include "net/clock/GameTimer.h"
#include "net/codec/NetworkMessage.h"
#include "shell/BattleWorld.h"
#include "shell/Client.h"
#include "tests/battle/NetFixture.h"

namespace kestrow::battle {
namespace {

// A client on a clock of its own, with its battle's context made while it is current.
struct ContextClient {
    ContextClient() {
        app::Client::CurrentScope scope(client);
        battle = app::MakeBattleContext(client.registry().context());
    }
    net::GameTimer& timer() { return *client.registry().GetManager<net::GameTimer>(); }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(0.0);
    app::Client client{testing::NetFixture::OnClock(clock)};
    std::unique_ptr<BattleContext> battle;
};

// Two clients in one process: each battle reads its own client's timer and ping, never those of
// the client that is current.
TEST(BattleContextTest, EachClientsBattleRunsOnItsOwnGameTimerAndPing) {
    ContextClient a;
    ContextClient b;
    ASSERT_NE(&a.timer(), &b.timer());
    a.clock->Set(50.0);
    b.clock->Set(80.0);
    EXPECT_EQ(a.battle->ServerTime(), a.timer().ServerTime());
    a.clock->Advance(2.5);
    EXPECT_FLOAT_EQ(a.battle->ServerTime(), 52.5f);
    EXPECT_FLOAT_EQ(b.battle->ServerTime(), 80.0f);

    b.timer().SetDelayTime(0.4f);
    EXPECT_FLOAT_EQ(b.battle->DelayTime(), 0.4f);
    EXPECT_FLOAT_EQ(a.battle->DelayTime(), a.timer().DelayTime());
    // Without a battle ping: no local delay, and every remote player on the timer's delay.
    EXPECT_EQ(b.battle->MainPlayerDelay(), 0.0f);
    EXPECT_FLOAT_EQ(b.battle->PlayerDelay(5), 0.4f);

    // The ping registered for b's battle, found when asked.
    app::Client::CurrentScope scope(b.client);
    auto ping = std::make_shared<app::BattlePingProxy>();
    b.client.registry().RegisterProxy(ping);
    ping->AddPlayerPing(5, 30);
    EXPECT_FLOAT_EQ(b.battle->PlayerDelay(5), ping->GetPlayerDynamicDelayTime(5));
    EXPECT_FLOAT_EQ(a.battle->PlayerDelay(5), a.timer().DelayTime()) << "a's client has no ping";
    EXPECT_FLOAT_EQ(a.battle->ServerTime(), 52.5f) << "with b's client current";
    b.client.registry().UnRegisterProxy<app::BattlePingProxy>();
}

class BattleContextEndTest : public ::testing::Test, protected testing::NetFixture {};

TEST_F(BattleContextEndTest, TheEndAndTheReplayFollowTheBattleAndAHandleOutlivingItReadsEmpty) {
    BattleSession session{*battle};
    const BattleContextHandle handle = battle->Handle();
    EXPECT_FALSE(handle.BattleEnded()) << "no battle state proxy yet";
    facade->RegisterProxy(std::make_shared<BattleInfoProxy>(BattleInfoServices{}));
    EXPECT_FALSE(handle.BattleEnded());
    facade->GetProxy<BattleInfoProxy>()->SetBattleEnd();
    EXPECT_TRUE(handle.BattleEnded());

    // A replay whose oldest record is 5 s back (less its 0.5 s margin) plays 4.5 s behind.
    serverTime = 0.5f;
    session.replay()->Record(net::NetworkMessage{});
    serverTime = 5.5f;
    EXPECT_FALSE(handle.ReplayStarted());
    session.replay()->Play();
    EXPECT_TRUE(handle.ReplayPlaying());
    EXPECT_TRUE(handle.ReplayStarted());
    EXPECT_FLOAT_EQ(handle.ReplayBackTime(), 4.5f);
    session.replay()->Stop();
    EXPECT_FALSE(handle.ReplayPlaying());
    EXPECT_FALSE(handle.ReplayStarted()) << "the stop catches up at once";
    EXPECT_FLOAT_EQ(handle.ServerTime(), 5.5f);

    battle.reset();
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.ServerTime(), 0.0f);
    EXPECT_FALSE(handle.BattleEnded()) << "the ended battle's state proxy is still registered";
    EXPECT_EQ(handle.ReplayBackTime(), 0.0f);
    EXPECT_FALSE(BattleContextHandle{}) << "a handle never set is empty too";
    facade->UnRegisterProxy<BattleInfoProxy>();
}

}  // namespace
}  // namespace kestrow::battle
