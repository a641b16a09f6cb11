// What the battle's players and the ping service look up in the running battle, in the whole client
// on the sample content against the loopback battle server's fight script: a remote player's shot
// at the local player ends its trail on the local player, the back-stab check finds the remote
// player under the crosshair, and the local player's ping echoes are matched, so the HUD's network
// bar reads the measured ping and the room receives the client's reports; a shot down the sight is
// reported as aimed.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "battle/session/BattleEntryMatch.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/PlayerData.h"
#include "engine/Object.h"
#include "framework/registry/GameFacade.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/support/LoopbackHallClient.h"
#include "ui/Controls.h"

namespace kestrow::app {
namespace {

namespace ids = ::kestrow::protocol::ids;
using LookupsServer = ::kestrow::testing::BattleTestServer;

class LookupsStandInMatch final : public battle::IBattleEntryMatch {
public:
    const std::optional<message::BattleServerInfo>& battleServerInfo() const override { return info; }
    bool isReconnect() const override { return false; }
    void CancelReconnectBattle() override { info.reset(); }

    std::optional<message::BattleServerInfo> info;
};

constexpr std::int32_t kLookupsMap = 1;

class BattleLookupsTest : public ::testing::Test {
protected:
    BattleLookupsTest() { loopback.clock()->Set(50.0); }

    // Into the fight from the hall, up to the battle state.
    void Fight() {
        battle.SetScript(LookupsServer::Script::Fight);
        client = &loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                                  .snapshot = std::nullopt,
                                  .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                                  .transcript = false,
                                  .report = {}});
        ASSERT_TRUE(Until([this] { return In<MainUIState>(); }));
        battle::SetBattleEntryMatch(match);
        match->info = battle.RoomInfo(LookupsServer::Transport::Tcp, kLookupsMap);
        auto* selection = data::BattleSelection::instance();
        (selection != nullptr ? *selection : data::BattleSelection::CreateInstance())
            .SetData(data::ECompetition::Season, data::EGameMode::QuickPlay, kLookupsMap);
        client->entry().ChangeGameState<GameplayLoadingState>();
        facade().SendEvent(event::names::Battle::Login::CONNECT);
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
    std::shared_ptr<LookupsStandInMatch> match = std::make_shared<LookupsStandInMatch>();
    kestrow::testing::LoopbackHallClient loopback;
    Client* client = nullptr;

private:
    int m_frame = 0;
};

// The remote player fires back at each shot of the local player: its enemy streak ends at the hit
// point the server names on the local player's body. And while the local player's shots hit the
// remote player, the back-stab check under the crosshair names that player and a spot behind it.
TEST_F(BattleLookupsTest, ShotsAtTheLocalPlayerEndOnItAndTheBackStabFindsThePlayerInSight) {
    Fight();
    bool trailOnTheOwnPlayer = false;
    bool huntFound = false;
    std::int32_t huntTarget = -1;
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
        if (battle::PlayerActionBehaviour* machine = own->actionBehaviour();
            machine != nullptr && !huntFound) {
            std::int32_t target = -1;
            huntFound = machine->CheckHuntPlayer(LookupsServer::kFightDistance + 5.0f, target);
            huntTarget = huntFound ? target : huntTarget;
        }
        return trailOnTheOwnPlayer && huntFound;
    })) << battle.Tally()
        << "; enemy streaks came within " << missedBy.value_or(-1.0f)
        << " m of the hit point, back-stab found " << huntFound;
    EXPECT_EQ(huntTarget, LookupsServer::kRemotePlayerId);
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

}  // namespace
}  // namespace kestrow::app
