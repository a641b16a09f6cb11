// The summoned objects in the whole client on the sample content against the loopback battle
// server's summoned script: the room's standing mine and the remote player's grenade, turret,
// seeker mine and mine are made, moved by their frames, fire, explode and end; the local player's
// own throw is answered by its status and its end; a reconnect's snapshot makes the live objects
// again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "battle/hud/PerceptionItems.h"
#include "battle/hud/PerceptionModule.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/session/BattleEntryMatch.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/BattleSelection.h"
#include "framework/registry/GameFacade.h"
#include "presentation/quality/QualityManager.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "tests/battle/entry/RoomEntry.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

namespace ids = ::kestrow::protocol::ids;
using SummonedServer = ::kestrow::testing::BattleTestServer;

constexpr std::int32_t kSummonedMap = 1;
constexpr std::int32_t kTurretUid = SummonedServer::kFirstSummonedUid + 2;
constexpr std::int32_t kOwnThrowUid = 99001;

class SummonedLoopbackTest : public ::testing::Test {
protected:
    SummonedLoopbackTest() {
        loopback.clock()->Set(50.0);
        battle.UseClock(loopback.clock());
    }

    void EnterBattle() {
        client = &loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                                  .snapshot = std::nullopt,
                                  .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                                  .transcript = false,
                                  .report = {}});
        capture.Listen(client->engine());
        ASSERT_TRUE(Until([this] { return In<MainUIState>(); }));
        // The sample content's summoned models come in the high-quality variants only.
        if (auto* quality = presentation::QualityManager::instance()) {
            quality->SetQuality(presentation::Quality::High, false, true);
        }
        kestrow::testing::EnterRoom(
            *client, match, battle.RoomInfo(SummonedServer::Transport::Tcp, kSummonedMap), kSummonedMap);
        ASSERT_TRUE(Until([this] { return In<GameplayState>(); }));
    }

    template <class S>
    bool In() const {
        return client && dynamic_cast<S*>(client->entry().currentGameState()) != nullptr;
    }
    bool Until(const std::function<bool()>& done) { return loopback.Until(done); }
    bool Within(double seconds, const std::function<bool()>& done) { return loopback.Within(seconds, done); }
    battle::BattleSceneProxy* World() { return client->registry().GetProxy<battle::BattleSceneProxy>(); }
    // Every uid the world has held a model for, gathered while the test steps.
    void Watch() {
        if (auto* world = World()) {
            for (const auto& item : world->summonSubManager().items()) {
                if (item && item->data) {
                    seen.insert(item->data->id);
                }
            }
        }
    }

    kestrow::testing::LogListenerCapture capture;
    SummonedServer battle;
    std::shared_ptr<kestrow::testing::StandInMatch> match =
        std::make_shared<kestrow::testing::StandInMatch>();
    kestrow::testing::LoopbackHallClient loopback;
    Client* client = nullptr;
    std::set<int> seen;
};

TEST_F(SummonedLoopbackTest, TheServersObjectsAreMadeMovedFiredExplodedAndEnded) {
    battle.SetScript(SummonedServer::Script::Summoned);
    EnterBattle();
    std::optional<engine::Vector3> turretFirst;
    bool turretMoved = false;
    // The script's objects come within seconds of the room's load end.
    ASSERT_TRUE(Within(60, [&] {
        Watch();
        if (auto* world = World()) {
            if (auto* turret = world->GetSummonedController(kTurretUid)) {
                const engine::Vector3 at = turret->transform().position();
                turretMoved =
                    turretMoved || (turretFirst && engine::Vector3::Distance(at, *turretFirst) > 0.5f);
                turretFirst = turretFirst ? turretFirst : at;
            }
        }
        return battle.SummonedEnded() >= 5 && World() != nullptr && World()->summonedDataCount() == 0;
    })) << battle.Tally();
    // The standing mine of the snapshot and the four the remote player made.
    for (int uid = SummonedServer::kFirstSummonedUid; uid <= SummonedServer::kFirstSummonedUid + 4; ++uid) {
        EXPECT_TRUE(seen.contains(uid)) << uid;
    }
    EXPECT_TRUE(turretMoved) << "the turret follows its move frames";
    EXPECT_GE(battle.Count(ids::CSP_MoveSync), 1);
    EXPECT_EQ(World()->summonedMade(), battle.SummonedCreated());
    EXPECT_EQ(World()->summonedEnded(), battle.SummonedEnded());
    EXPECT_EQ(capture.CountContaining("summoned object"), 0u) << "no object was refused or dropped";
}

TEST_F(SummonedLoopbackTest, TheOwnThrowIsAnsweredAndAReconnectMakesTheLiveObjectsAgain) {
    battle.SetScript(SummonedServer::Script::Summoned);
    EnterBattle();
    // The local player's own throw, as its object reports itself with the slot use.
    auto* players = client->registry().GetProxy<battle::BattlePlayerProxy>();
    ASSERT_NE(players, nullptr);
    message::MotionInfo motion;
    motion.set_id(SummonedServer::kGrenadeRow);
    motion.set_uid(kOwnThrowUid);
    motion.set_ownerplayeruid(SummonedServer::kOwnPlayerId);
    players->SendUseSkill(0, 1, 1, &motion, nullptr, message::CustomEnum::skill_normal, 0);
    ASSERT_TRUE(Until([this] { return battle.Count(ids::CSP_UseSlot) == 1; }));
    // The server has the use: the object's end is a second and a half of the battle's clock away.
    ASSERT_TRUE(Within(10, [this] { return World() != nullptr && World()->IsSummonedEnded(kOwnThrowUid); }))
        << battle.Tally();

    // Objects live on the server: the link drops and the reconnect's snapshot lists them.
    ASSERT_TRUE(Within(20, [this] { return battle.LiveSummoned().size() >= 3; })) << battle.Tally();
    battle.Drop();
    ASSERT_TRUE(Until([this] { return battle.Count(ids::CSP_ReconnectBattle) == 1; }));
    ASSERT_TRUE(Within(20, [&] {
        auto* world = World();
        if (world == nullptr) {
            return false;
        }
        // Objects may end meanwhile: what the server still holds is in the world again.
        const auto live = battle.LiveSummoned();
        return !live.empty() && std::all_of(live.begin(), live.end(), [world](std::int32_t uid) {
            return world->GetSummonedData(uid) != nullptr;
        });
    })) << battle.Tally();
    EXPECT_TRUE(In<GameplayState>());
}

TEST_F(SummonedLoopbackTest, ThePerceptionModuleMarksTheRemotePlayerAndItsObjects) {
    battle.SetScript(SummonedServer::Script::Summoned);
    EnterBattle();
    std::set<int> marked;
    bool playerMarked = false;
    ASSERT_TRUE(Within(
        60,
        [&] {
            auto* module =
                dynamic_cast<battle::PerceptionModule*>(client->registry().GetController("Perception"));
            battle::PerceptionView* view = module != nullptr ? module->innerView() : nullptr;
            if (view == nullptr) {
                return false;
            }
            for (auto* item : view->GetComponentsInChildren<battle::UISummonedPerceptionItem>(true)) {
                if (item->canUpdate() && item->itemData() != nullptr) {
                    marked.insert(item->itemData()->id);
                }
            }
            for (auto* item : view->GetComponentsInChildren<battle::UIPlayerPerceptionItem>(true)) {
                playerMarked = playerMarked || (item->canUpdate() &&
                                                item->belongPlayerID() == SummonedServer::kRemotePlayerId);
            }
            return playerMarked && marked.size() >= 2;
        }))
        << battle.Tally() << "; marked objects: " << marked.size();
}

}  // namespace
}  // namespace kestrow::app
