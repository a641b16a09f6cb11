// The local player's services as the client's shell makes them: the world is read through the
// look-up the battle hands in, so nothing is found before the world exists; the parts that need
// the client come only with one; the summoned objects' clock is the links' own.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "SCP_PlayerJoinRoom.pb.h"
#include "battle/combat/MotionItemBehaviour.h"
#include "battle/player/LocalPlayerServices.h"
#include "battle/player/PlayerMoveBehaviour.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/PlayerData.h"
#include "framework/registry/Context.h"
#include "shell/BattleWorld.h"
#include "tests/battle/player/PlayersFixture.h"

namespace kestrow::battle::testing {
namespace {

class LocalPlayerServicesTest : public ::testing::Test {
protected:
    // Players 1 (the local one, team A), 2 (team A) and 3 (team B) live in the fixture's world.
    void Fill() {
        f.players.SetMainPlayerFromHall(1, "Me");
        message::SCP_PlayerJoinRoom reply;
        reply.set_playerid(1);
        for (int id = 1; id <= 3; ++id) {
            auto& info = *reply.add_playerinfolist();
            info.set_playerid(id);
            info.set_teamside(id == 3 ? 2 : 1);
        }
        f.proxy->OnInitPlayerList(reply);
        f.proxy->SetSceneLoaded();
        for (int id = 1; id <= 3; ++id) {
            f.players.SharedPlayerData(id)->SetIsAlive(true);
            f.world->InstantiatePlayer(id, nullptr);
        }
    }
    app::LocalPlayerLinks Links() {
        return {.battle = f.battle->Handle(), .senders = f.proxy, .replay = f.session.replay()};
    }

    PlayersFixture f;
    // The world the look-up gives: none until the test sets it.
    std::shared_ptr<BattleSceneProxy> found;
};

TEST_F(LocalPlayerServicesTest, TheWorldIsReadThroughTheLookUpOnceItExists) {
    Fill();
    const auto local = app::MakeLocalPlayerServices(
        f.facade->context(), Links(), [this]() -> BattleSceneProxy* { return found.get(); }, nullptr);
    ASSERT_NE(local->world, nullptr);
    ASSERT_NE(local->replay, nullptr);
    std::array<MoveNeighbour, 8> near{};
    EXPECT_EQ(local->world->Neighbours(near.data(), static_cast<int>(near.size())), 0);
    EXPECT_EQ(local->replay->ReplayCopy(), nullptr);

    found = f.world;
    ASSERT_NE(f.world->mainPlayer(), nullptr);
    // The other two, but not the local player itself; a friend by its camp.
    ASSERT_EQ(local->world->Neighbours(near.data(), static_cast<int>(near.size())), 2);
    EXPECT_NE(near[0].friendly, near[1].friendly);
    EXPECT_EQ(local->world->Neighbours(near.data(), 1), 1) << "never past the caller's capacity";
    EXPECT_EQ(local->senders.lock(), f.proxy);
}

TEST_F(LocalPlayerServicesTest, MachinesOptionsAndTheClientComeOnlyWithAValidClient) {
    const auto local = app::MakeLocalPlayerServices(f.facade->context(), Links(), nullptr, nullptr);
    EXPECT_TRUE(local->client.valid());
    EXPECT_NE(local->machines, nullptr);
    ASSERT_NE(local->options, nullptr);
    EXPECT_FALSE(local->options->PickWeaponMode());

    const auto bare = app::MakeLocalPlayerServices(framework::Context{}, Links(), nullptr, nullptr);
    EXPECT_FALSE(bare->client.valid());
    EXPECT_EQ(bare->machines, nullptr);
    EXPECT_EQ(bare->options, nullptr);
    // The world and replay faces still answer, empty.
    std::array<MoveNeighbour, 2> near{};
    EXPECT_EQ(bare->world->Neighbours(near.data(), 2), 0);
    EXPECT_EQ(bare->replay->ReplayCopy(), nullptr);
}

TEST_F(LocalPlayerServicesTest, SummonedObjectsRunOnTheBattlesClock) {
    f.serverTime = 12.5f;
    const auto summoned = app::MakeSummonedServices(f.facade->context(), Links());
    EXPECT_FLOAT_EQ(summoned->battle.ServerTime(), 12.5f);
    // The fixture's own summoned services are the client's on the same clock.
    EXPECT_FLOAT_EQ(f.summonedServices->battle.ServerTime(), 12.5f);
    f.serverTime = 30;
    EXPECT_FLOAT_EQ(summoned->battle.ServerTime(), 30);
}

}  // namespace
}  // namespace kestrow::battle::testing
