#pragma once
// The combat fuzz target's room: random sequences of decoded combat packets (confirmed shots, weapon
// changes, gun updates, statuses, deaths, revivals, scores, the room's end and the result) through
// the battle proxies' operators into a world of ten real players, whose models arrive at random
// moments: every entity keeps the registry's data and finite life values, and the queues stay
// bounded. One room serves every input; Run puts it back as it was made.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_BattleResult.pb.h"
#include "SCP_BattleScorePanel.pb.h"
#include "SCP_ChangeWeapon.pb.h"
#include "SCP_FireSync.pb.h"
#include "SCP_PlayerAddScore.pb.h"
#include "SCP_PlayerDead.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_ReviveNow.pb.h"
#include "SCP_RoomOver.pb.h"
#include "battle/combat/CombatSyncProxy.h"
#include "battle/player/PlayerFactory.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "shell/BattleWorld.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/battle/BattleDataFakes.h"
#include "tests/fuzz/FuzzRecords.h"
#include "tests/fuzz/FuzzRoomDigest.h"
#include "tests/fuzz/FuzzSupport.h"

namespace kestrow::fuzz::combat {

namespace ids = protocol::ids;

inline constexpr int kPlayers = 10;

inline const std::vector<Packet>& Packets() {
    static const std::vector<Packet> s_packets = {
        Of<message::SCP_FireSync>(ids::SCP_FireSync),
        Of<message::SCP_ChangeWeapon>(ids::SCP_ChangeWeapon),
        Of<message::SCP_PlayerWeaponInfo>(ids::SCP_PlayerWeaponInfo),
        Of<message::SCP_PlayerStatusUpdate>(ids::SCP_PlayerStatusUpdate),
        Of<message::SCP_PlayerDead>(ids::SCP_PlayerDead),
        Of<message::SCP_PlayerRevive>(ids::SCP_PlayerRevive),
        Of<message::SCP_BattleResult>(ids::SCP_BattleResult),
        Of<message::SCP_RoomOver>(ids::SCP_RoomOver),
        Of<message::SCP_ReviveNow>(ids::SCP_ReviveNow),
        Of<message::SCP_BattleScorePanel>(ids::SCP_BattleScorePanel),
        Of<message::SCP_PlayerAddScore>(ids::SCP_PlayerAddScore),
    };
    return s_packets;
}

// The players' proxy's room, its world rebuilt with the real player factory.
struct CombatRoom : battle::testing::PlayersFixture {
    CombatRoom() {
        fuzz::SilenceLogs();
        data::testing::DataFixture::LoadBattleGuns(R"({"id": 1}, {"id": 2}, {"id": 3})");
        for (int gun : {1, 2, 3}) {
            resources->AddGun(gun);
        }
        assets->AddTemplate(battle::PlayerFactory::kTemplatePath);

        // The client's own player services; the content, the display and the clock are the room's.
        auto services =
            app::MakePlayerServices(facade->context(),
                                    app::LocalPlayerLinks{.battle = battle->Handle(),
                                                          .senders = proxy,
                                                          .replay = session.replay(),
                                                          .queue = session.queue()},
                                    [this]() -> battle::BattleSceneProxy* { return world.get(); });
        services->resources = resources;
        services->tables = tables;
        services->makeDisplay = [](battle::PlayerCtrlBase& player, const battle::PlayerResources&) {
            auto display = std::make_unique<battle::testing::RecordingDisplay>();
            display->holder = &player.transform();
            return display;
        };
        clockEdge->playerDelay = 0.1f;
        // The client's own local player services; the clock and the guns' kick are the room's.
        auto local = MakeRoomLocalServices();

        battle::BattleSceneServices scene;
        scene.playerFactory = std::make_unique<battle::PlayerFactory>(assets, services, local);
        scene.playerData = players.shared_from_this();
        scene.assets = assets;
        scene.deltaTime = [] { return 1.0f / 30.0f; };
        scene.battle = battle->Handle();
        world = std::make_shared<battle::BattleSceneProxy>(std::move(scene));
        facade->RegisterProxy(world);
        session.Install(*network, world);

        battle::BattleInfoServices info;
        info.timeData = std::make_unique<data::BattleTimeData>(clock.timer);
        info.selection = selection;
        info.battle = battle->Handle();
        info.inGameplayState = [] { return true; };
        facade->RegisterProxy(std::make_shared<battle::BattleInfoProxy>(std::move(info)));
        facade->RegisterProxy(std::make_shared<battle::GamePlayProxy>(battle->Handle()));
        facade->RegisterProxy(
            std::make_shared<battle::CombatSyncProxy>(battle::CombatSyncProxy::Services{session.replay()}));
        facade->GetProxy<battle::BattleInfoProxy>()->InitModeData(data::EGameMode::Kill);
    }

    // Ten players in the room, the local one first, each carrying two of the three guns.
    void Fill() {
        players.SetMainPlayerFromHall(1, "Me");
        message::SCP_PlayerJoinRoom reply;
        reply.set_playerid(1);
        for (int id = 1; id <= kPlayers; ++id) {
            auto& info = *reply.add_playerinfolist();
            info.set_playerid(id);
            info.set_teamside(1 + id % 2);
            for (int gun : {1 + id % 3, 1 + (id + 1) % 3}) {
                auto& weapon = *info.add_weaponlist();
                weapon.set_weaponid(gun);
                weapon.set_firerate(10);
            }
            info.set_useweaponid(1 + id % 3);
        }
        proxy->OnInitPlayerList(reply);
        proxy->SetSceneLoaded();
        for (int id = 1; id <= kPlayers; ++id) {
            world->InstantiatePlayer(id, nullptr);
        }
        resources->AnswerAll();
    }

    void Check() {
        for (const auto& player : world->playerSubManager().items()) {
            if (!player || !player->data) {
                continue;
            }
            const auto* values = players.GetPlayerData(player->data->id);
            if (player->data.get() != values) {
                std::abort();  // an entity whose data the registry no longer holds
            }
            if (!std::isfinite(values->hp()) || !std::isfinite(values->currentShield())) {
                std::abort();
            }
        }
        const auto& queue = *session.queue();
        if (queue.TotalPending() > queue.QueueCount() * battle::RoomFrameMgr::kMaxFramesPerPlayer) {
            std::abort();
        }
    }

    // Runs one input's records and puts the room back as it was made; what the input left, as the
    // digest reads it before the reset.
    std::string Run(const std::uint8_t* data, std::size_t size) {
        Fill();
        serverTime = 0;
        // Kinds past the packets step the clock; the odd ones also let the loading models arrive.
        ForEachRecord(data, size, 0, [this](const Record& record) {
            const auto& packets = Packets();
            if (record.kind >= packets.size()) {
                serverTime += record.step();
                world->UpdateEntities();
                if (record.kind % 2 != 0) {
                    resources->AnswerAll();
                }
            } else {
                Deliver(*network, net::EConnection::Gameplay, packets[record.kind].id,
                        packets[record.kind].make, record);
            }
            Check();
        });
        serverTime += 1000;
        world->UpdateEntities();
        Check();
        std::string produced = RoomDigest(*this);
        Reset();
        return produced;
    }

    // Back to an empty room; a model still loading arrives after its player.
    void Reset() {
        session.queue()->Destroy();
        world->ClearAll(true);
        players.ClearAllPlayerData(true);
        Frame();
        client.engine().Frame();
        resources->AnswerAll();
        ClearSent();
        log.lines.clear();
    }

    std::shared_ptr<battle::testing::FakePlayerResources> resources =
        std::make_shared<battle::testing::FakePlayerResources>();
    std::shared_ptr<battle::testing::FakePlayerTables> tables =
        std::make_shared<battle::testing::FakePlayerTables>();
    std::shared_ptr<battle::testing::FakeAssets> assets = std::make_shared<battle::testing::FakeAssets>();
    std::shared_ptr<data::BattleSelection> selection = std::make_shared<data::BattleSelection>();
    data::testing::ManualBattleClock clock;
};

}  // namespace kestrow::fuzz::combat
