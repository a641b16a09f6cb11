// What the battle's players and the ping service look up in the running battle, in the whole client
// on the sample content against the loopback battle server's fight script: a remote player's shot
// at the local player ends its trail on the local player, the skills' target checks find players
// by their ids, and the local player's ping echoes are matched, so the HUD's network
// bar reads the measured ping and the room receives the client's reports; a shot down the sight is
// reported as aimed; the local player's world holds the other players and the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CSP_FireSync.pb.h"
#include "CSP_Ping.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "app/events/EventNames.h"
#include "app/net/BattlePingProxy.h"
#include "battle/combat/BulletTrail.h"
#include "battle/combat/BulletTrailSpawner.h"
#include "battle/hud/DeviceStatus.h"
#include "battle/player/InputManager.h"
#include "battle/player/LocalPlayerCtrl.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/player/PlayerMoveBehaviour.h"
#include "battle/session/BattleEntryMatch.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/PlayerData.h"
#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "framework/registry/GameFacade.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "tests/battle/entry/RoomEntry.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/support/LoopbackHallClient.h"
#include "ui/Controls.h"

namespace kestrow::app {
namespace {

namespace ids = ::kestrow::protocol::ids;
using LookupsServer = ::kestrow::testing::BattleTestServer;

constexpr std::int32_t kLookupsMap = 1;

class BattleLookupsTest : public ::testing::Test {
protected:
    BattleLookupsTest() {
        loopback.clock()->Set(50.0);
        battle.UseClock(loopback.clock());
    }

    // Into the fight from the hall, up to the battle state.
    void Fight() {
        battle.SetScript(LookupsServer::Script::Fight);
        client = &loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                                  .snapshot = std::nullopt,
                                  .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                                  .transcript = false,
                                  .report = {}});
        ASSERT_TRUE(Until([this] { return In<MainUIState>(); }));
        kestrow::testing::EnterRoom(*client, match,
                                    battle.RoomInfo(LookupsServer::Transport::Tcp, kLookupsMap), kLookupsMap);
        ASSERT_TRUE(Until([this] { return In<GameplayState>(); }));
    }
    // The HUD's fire button in the player's stead: pressed anew every few frames.
    void Fire() {
        auto* input = facade().context().get<battle::InputManager>();
        if (input != nullptr && ++m_frame % 20 == 0) {
            input->Push(battle::InputState(battle::EInputType::FireButtonRelease));
            input->Push(battle::InputState(battle::EInputType::FireButtonPress));
        }
    }
    template <class S>
    bool In() const {
        return client && dynamic_cast<S*>(client->entry().currentGameState()) != nullptr;
    }
    bool Until(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        return loopback.Until(done, limit);
    }
    framework::GameFacade& facade() { return client->registry(); }
    battle::BattleSceneProxy* World() { return facade().GetProxy<battle::BattleSceneProxy>(); }
    battle::LocalPlayerCtrl* Own() {
        auto* world = World();
        return world != nullptr ? dynamic_cast<battle::LocalPlayerCtrl*>(world->mainPlayer()) : nullptr;
    }
    // The ping reports (frame 0) the room received, their values in milliseconds.
    std::vector<std::int32_t> PingReports() const {
        std::vector<std::int32_t> reports;
        for (const auto& body : battle.Bodies(ids::CSP_Ping)) {
            message::CSP_Ping ping;
            if (ping.ParseFromArray(body.data(), static_cast<int>(body.size())) && ping.frame() == 0) {
                reports.push_back(ping.ping());
            }
        }
        return reports;
    }

    LookupsServer battle;
    std::shared_ptr<kestrow::testing::StandInMatch> match =
        std::make_shared<kestrow::testing::StandInMatch>();
    kestrow::testing::LoopbackHallClient loopback;
    Client* client = nullptr;

private:
    int m_frame = 0;
};

// The remote player fires back at each shot of the local player: its enemy streak ends at the hit
// point the server names on the local player's body. The skills' target checks (back-stab, cutter,
// charge) find the player under the crosshair through the same look-up the streak uses.
TEST_F(BattleLookupsTest, ShotsAtTheLocalPlayerEndOnItAndTheSkillChecksFindPlayersByTheirIds) {
    Fight();
    bool trailOnTheOwnPlayer = false;
    std::optional<float> missedBy;
    ASSERT_TRUE(Until([&] {
        if (!In<GameplayState>()) {
            return false;
        }
        Fire();
        battle::LocalPlayerCtrl* own = Own();
        const auto* trails = facade().context().get<battle::BulletTrailSpawner>();
        if (own == nullptr || trails == nullptr) {
            return false;
        }
        const engine::Vector3 hitPoint = own->transform().TransformPoint(engine::Vector3(0, 1, 0));
        for (const auto& trail : trails->usingList()) {
            const auto* streak = dynamic_cast<const battle::BulletTrailMoveToPoint*>(trail.get());
            if (streak == nullptr ||
                trail->bulletTrailEffectID != battle::BulletTrailSpawner::kEnemyTrailEffect) {
                continue;
            }
            const float off = engine::Vector3::Distance(streak->endPos(), hitPoint);
            missedBy = missedBy ? std::min(*missedBy, off) : off;
            trailOnTheOwnPlayer = trailOnTheOwnPlayer || off < 0.05f;
        }
        return trailOnTheOwnPlayer;
    })) << battle.Tally()
        << "; enemy streaks came within " << missedBy.value_or(-1.0f) << " m of the hit point";
    battle::LocalPlayerCtrl* own = Own();
    ASSERT_NE(own, nullptr);
    const auto& players = own->services().world;
    ASSERT_TRUE(players) << "the client hands its players no look-up";
    EXPECT_EQ(players->Player(LookupsServer::kRemotePlayerId),
              World()->GetPlayer(LookupsServer::kRemotePlayerId));
    EXPECT_EQ(players->Player(LookupsServer::kOwnPlayerId), own);
    EXPECT_EQ(players->Player(-1), nullptr);
}

// The client's probes are echoed as its own: the ping is the measured one, the alive player reports
// it to the room each second, and the network bar's next refresh shows that ping's look.
TEST_F(BattleLookupsTest, TheNetworkBarReadsTheMeasuredPingAndTheRoomGetsItsReports) {
    Fight();
    ASSERT_TRUE(Until([this] { return PingReports().size() >= 2; }))
        << battle.Count(ids::CSP_Ping) << " pings in, none a report";
    for (const std::int32_t report : PingReports()) {
        EXPECT_GE(report, 0);
        EXPECT_LT(report, BattlePingProxy::WORST_PING) << "an answered probe, not an expired one";
    }
    auto* status = engine::Object::FindObjectOfType<battle::DeviceStatus>();
    ASSERT_NE(status, nullptr);
    ui::SimpleSlider* bar = status->dataSlider.Get();
    ASSERT_NE(bar, nullptr);
    // Emptied here, the bar shows what its next refresh reads.
    bar->SetValue(0.0f);
    ASSERT_TRUE(Until([bar] { return bar->value() > 0.0f; }));
    const auto* ping = facade().GetProxy<BattlePingProxy>();
    ASSERT_NE(ping, nullptr);
    EXPECT_LT(ping->Ping(), BattlePingProxy::WORST_PING);
    EXPECT_FLOAT_EQ(bar->value(), battle::DeviceStatus::LookOfPing(ping->Ping()).slider);
    EXPECT_GE(bar->value(), battle::DeviceStatus::LookOfPing(BattlePingProxy::BAD_PING - 1).slider)
        << "a loopback ping reads well, ping " << ping->Ping() << " ms";
}

// Down the sight, the local player's shot reports say so on each of their hits.
TEST_F(BattleLookupsTest, ShotsFiredDownTheSightAreReportedAsAimed) {
    Fight();
    const auto aimedReports = [this] {
        int aimed = 0;
        for (const auto& body : battle.Bodies(ids::CSP_FireSync)) {
            message::CSP_FireSync report;
            if (report.ParseFromArray(body.data(), static_cast<int>(body.size())) &&
                report.hitinfolist_size() > 0 && report.hitinfolist(0).isaimmode()) {
                ++aimed;
            }
        }
        return aimed;
    };
    bool askedSight = false;
    ASSERT_TRUE(Until([&] {
        auto* input = facade().context().get<battle::InputManager>();
        const battle::LocalPlayerCtrl* own = Own();
        const data::PlayerData* values = own != nullptr ? own->playerData() : nullptr;
        if (!In<GameplayState>() || input == nullptr || values == nullptr) {
            return false;
        }
        if (!askedSight) {
            input->Push(battle::InputState(battle::EInputType::EnterAim));
            askedSight = true;
        }
        // Fired only once the sight is up: every report then counts.
        if (values->aimMode == data::EAimMode::SightMode) {
            Fire();
        }
        return aimedReports() > 0;
    })) << battle.Tally()
        << "; shot reports " << battle.Count(ids::CSP_FireSync);
}

// The local player's world is the battle's: the other live players are the bodies its movement is
// pushed out of, each at its place and friendly by its camp, and the main camera is its view.
TEST_F(BattleLookupsTest, TheLocalPlayersWorldHoldsTheOtherPlayersAndTheCamera) {
    Fight();
    std::array<battle::MoveNeighbour, 8> around{};
    const battle::PlayerEntity* remote = nullptr;
    ASSERT_TRUE(Until([&] {
        remote = World() != nullptr ? World()->GetPlayer(LookupsServer::kRemotePlayerId) : nullptr;
        return Own() != nullptr && remote != nullptr && remote->data != nullptr && remote->data->isAlive() &&
               remote->IsActive();
    }));
    const battle::LocalPlayerCtrl* own = Own();
    const int count = own->localWorld().Neighbours(around.data(), static_cast<int>(around.size()));
    const auto found =
        std::find_if(around.begin(), around.begin() + std::max(count, 0), [&](const auto& body) {
            return engine::Vector3::Distance(body.position, remote->GetPosition()) < 1e-4f;
        });
    ASSERT_NE(found, around.begin() + std::max(count, 0)) << count << " bodies around the local player";
    EXPECT_EQ(found->friendly, remote->data->camp() == own->data->camp());
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const auto view = own->localWorld().Camera();
    ASSERT_TRUE(view.has_value()) << "the local player has no camera view";
    EXPECT_EQ(view->position, camera->transform().position());
    EXPECT_FLOAT_EQ(view->fieldOfView, camera->fieldOfView);
}

}  // namespace
}  // namespace kestrow::app
