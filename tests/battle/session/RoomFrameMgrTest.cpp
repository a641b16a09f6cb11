// The server-time queue: order by server time per player, the delay of the local player's ping
// and the replay's back time, where frames are filed, the revive that makes every frame due, a
// flush asked for by a running frame, and what bad times and floods do.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "SCP_FireSync.pb.h"
#include "SCP_ItemDropDelete.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/ReplayManager.h"
#include "battle/session/RoomFrameMgr.h"
#include "protocol/MessageNamespace.h"
#include "tests/battle/WorldFixture.h"
#include "tests/support/LogCapture.h"

namespace kestrow::battle {
namespace {

using data::ECamp;

class RoomFrameMgrTest : public ::testing::Test, protected testing::WorldFixture {
protected:
    RoomFrameMgrTest() {
        replay = std::make_shared<ReplayManager>(ReplayManager::Sources{battle->Handle(), worldShared, {}});
        queue = std::make_shared<RoomFrameMgr>(RoomFrameMgr::Sources{battle->Handle()});
        queue->SetWorld(worldShared);
        replay->SetQueue(queue);
        battle->SetReplay(replay);
    }

    // Queues a frame that records "<name>" when it runs.
    void Add(const std::string& name, float time, int player, bool inReplay = false) {
        auto body = std::make_shared<message::SCP_ItemDropDelete>();
        body->set_servertime(time);
        queue->AddPendingFrame([this, name](const auto&) { ran.push_back(name); },
                               protocol::ids::SCP_ItemDropDelete, body, 0, time, player, inReplay);
    }

    std::shared_ptr<ReplayManager> replay;
    std::shared_ptr<RoomFrameMgr> queue;
    std::vector<std::string> ran;
};

TEST_F(RoomFrameMgrTest, AShootersQueuedShotsRunAtOnceInTimeOrderAndLeaveTheQueue) {
    Join(4, ECamp::TeamA);
    Join(6, ECamp::TeamB);
    const auto shot = [this](const std::string& name, float time, int shooter) {
        auto body = std::make_shared<message::SCP_FireSync>();
        body->set_servertime(time);
        body->set_fireobjectuid(shooter);
        queue->AddPendingFrame([this, name](const auto&) { ran.push_back(name); },
                               protocol::ids::SCP_FireSync, body, 0, time, shooter, false);
    };
    shot("4 at 9", 9.0f, 4);
    Add("other kind", 8.5f, 4);
    shot("4 at 8", 8.0f, 4);
    shot("6 at 7", 7.0f, 6);
    serverTime = 1.0f;
    queue->PlayAllBufferedFireMessage(4);
    EXPECT_EQ(ran, (std::vector<std::string>{"4 at 8", "4 at 9"}));
    EXPECT_EQ(queue->PendingCount(4), 1);
    EXPECT_EQ(queue->PendingCount(6), 1);
}

TEST_F(RoomFrameMgrTest, APlayersFramesRunInServerTimeOrderArrivalsBreakingTies) {
    Join(4, ECamp::TeamA);
    Add("5.0 first", 5.0f, 4);
    Add("4.0", 4.0f, 4);
    Add("5.0 second", 5.0f, 4);
    serverTime = 6.0f;
    queue->updateFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"4.0", "5.0 first", "5.0 second"}));
    EXPECT_TRUE(queue->isServerSync());
}

// Due at or before the clock minus the ping, plus the back time while a replay plays.
TEST_F(RoomFrameMgrTest, TheLocalPlayersDelayAndTheReplaysBackTimeHoldFramesBack) {
    Join(4, ECamp::TeamA);
    clockEdge->mainPlayerDelay = 0.25f;
    serverTime = 10.0f;
    Add("9.75", 9.75f, 4);
    Add("9.76", 9.76f, 4);
    queue->updateFrame();
    EXPECT_EQ(ran, std::vector<std::string>{"9.75"});
    ran.clear();

    // A replay whose oldest record is 5 s back (less its 0.5 s margin) plays 4.5 s behind.
    serverTime = 0.5f;
    replay->Record(net::NetworkMessage{});
    serverTime = 5.5f;
    replay->Play();
    ASSERT_FLOAT_EQ(replay->backTime(), 4.5f);
    Add("b 9.75", 9.75f, 4);
    serverTime = 14.49f;
    queue->updateFrame();
    EXPECT_TRUE(ran.empty());
    serverTime = 14.5f;
    queue->updateFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"b 9.75"}));
    serverTime = 14.52f;
    queue->updateFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"b 9.75", "9.76"}));
}

// -1 goes to the replay copy's queue while it is registered, else to the local player's; an id
// the registry does not know goes to the local player's queue.
TEST_F(RoomFrameMgrTest, FramesAreFiledUnderTheirPlayerOrTheLocalPlayer) {
    Join(3, ECamp::TeamA, true);
    Add("none", 1, -1);
    Add("stranger", 1, 99);
    EXPECT_EQ(queue->PendingCount(3), 2);
    Join(0, ECamp::TeamA);
    Add("none again", 1, -1);
    EXPECT_EQ(queue->PendingCount(0), 1);
}

TEST_F(RoomFrameMgrTest, AFutureHeadHoldsBackOnlyItsOwnPlayer) {
    Join(1, ECamp::TeamA);
    Join(2, ECamp::TeamB);
    Add("1 later", 20, 1);
    Add("2 now", 5, 2);
    serverTime = 10;
    queue->updateFrame();
    EXPECT_EQ(ran, std::vector<std::string>{"2 now"});
}

TEST_F(RoomFrameMgrTest, TheLocalPlayersReviveMakesEveryFrameDue) {
    Join(3, ECamp::TeamA, true);
    Join(5, ECamp::TeamB);
    Add("far", 100, 5);
    auto revive = std::make_shared<message::SCP_PlayerRevive>();
    revive->set_playerid(3);
    queue->AddPendingFrame([this](const auto&) { ran.push_back("revive"); }, protocol::ids::SCP_PlayerRevive,
                           revive, 0, 50, 3, true);
    EXPECT_TRUE(queue->IsMainPlayerReviveMsgArrive());
    serverTime = 1;
    queue->updateFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"far", "revive"}));
}

// A frame that ends the replay flushes the queues; the flush waits for the end of the pass, so
// no queue runs twice or from under the pass, and replay frames still waiting are dropped after.
TEST_F(RoomFrameMgrTest, AFlushAskedForByARunningFrameWaitsForTheEndOfThePass) {
    Join(1, ECamp::TeamA);
    Join(2, ECamp::TeamB);
    auto body = std::make_shared<message::SCP_ItemDropDelete>();
    queue->AddPendingFrame(
        [this](const auto&) {
            ran.push_back("stop");
            queue->ExcuteAllPendingFrame();
            queue->RemovePendingFrameInReplay();
            EXPECT_EQ(queue->TotalPending(), 3) << "nothing flushed inside the pass";
        },
        protocol::ids::SCP_ItemDropDelete, body, 0, 1, 1, false);
    Add("1 late", 30, 1);
    Add("2 late", 20, 2);
    Add("2 replay", 40, 2, true);
    serverTime = 2;
    queue->updateFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"stop", "2 late", "1 late", "2 replay"}));
    EXPECT_EQ(queue->TotalPending(), 0);
    EXPECT_EQ(queue->QueueCount(), 0);
}

// A time that is not a number, negative or far ahead is refused with a log line; a flood for one
// player stops at the queue's bound; neither loses a frame already queued.
TEST_F(RoomFrameMgrTest, BadTimesAndFloodsAreRefusedAndLogged) {
    Join(1, ECamp::TeamA);
    serverTime = 10;
    Add("ok", 5, 1);
    for (float bad :
         {std::numeric_limits<float>::quiet_NaN(), -1.0f, 10.0f + RoomFrameMgr::kMaxAheadSeconds + 1.0f,
          std::numeric_limits<float>::infinity()}) {
        Add("bad", bad, 1);
    }
    EXPECT_EQ(queue->PendingCount(1), 1);
    EXPECT_EQ(fixture.log().CountContaining("is out of range"), 4u);
    for (int i = 0; i < RoomFrameMgr::kMaxFramesPerPlayer + 10; ++i) {
        Add("flood", 100, 1);
    }
    EXPECT_EQ(queue->PendingCount(1), RoomFrameMgr::kMaxFramesPerPlayer);
    EXPECT_EQ(fixture.log().CountContaining("is full"), 11u);
    queue->updateFrame();
    EXPECT_EQ(ran, std::vector<std::string>{"ok"});
}

// A failing frame loses only itself; the pass ends, the rest waits for the next frame.
TEST_F(RoomFrameMgrTest, AFailingFrameIsRemovedBeforeTheFailureLeavesThePass) {
    Join(1, ECamp::TeamA);
    auto body = std::make_shared<message::SCP_ItemDropDelete>();
    queue->AddPendingFrame([](const auto&) { throw std::runtime_error("bad frame"); },
                           protocol::ids::SCP_ItemDropDelete, body, 0, 1, 1, false);
    Add("next", 2, 1);
    serverTime = 5;
    EXPECT_THROW(queue->updateFrame(), std::runtime_error);
    EXPECT_EQ(queue->PendingCount(1), 1);
    queue->updateFrame();
    EXPECT_EQ(ran, std::vector<std::string>{"next"});
}

// Once the battle's result is in nothing queued runs: what is held goes with one line, whether a
// pass, a flush or a shooter's shots would run it, and a later packet is refused with a line each.
TEST_F(RoomFrameMgrTest, AfterTheBattlesResultNothingQueuedRunsAndLatePacketsAreOneLineEach) {
    kestrow::testing::LogCapture log;
    Join(4, ECamp::TeamA);
    Add("held", 1.0f, 4);
    Add("held too", 2.0f, 4);
    auto* registry = framework::GameFacade::instance();
    registry->RegisterProxy(std::make_shared<BattleInfoProxy>(BattleInfoServices{}));
    registry->GetProxy<BattleInfoProxy>()->SetBattleEnd();
    serverTime = 10.0f;
    queue->ExcuteAllPendingFrame();
    queue->PlayAllBufferedFireMessage(4);
    queue->updateFrame();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue->TotalPending(), 0);
    EXPECT_EQ(log.CountContaining("the battle's result is in; 2 queued packets dropped"), 1u);
    Add("late", 9.0f, 4);
    Add("later", 9.5f, 4);
    queue->updateFrame();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(log.CountContaining(fmt::format("Battle packet {} after the battle's result; dropped",
                                              protocol::ids::SCP_ItemDropDelete)),
              2u);
    registry->UnRegisterProxy<BattleInfoProxy>();
}

}  // namespace
}  // namespace kestrow::battle
