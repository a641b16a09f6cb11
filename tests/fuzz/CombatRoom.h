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
#include "tests/fuzz/RealPlayersRoom.h"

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

// The players' proxy's room with ten real players carrying two of the three guns each.
struct CombatRoom : fuzz::RealPlayersRoom {
    CombatRoom() {
        fuzz::SilenceLogs();
        data::testing::DataFixture::LoadBattleGuns(R"({"id": 1}, {"id": 2}, {"id": 3})");
        for (int gun : {1, 2, 3}) {
            resources->AddGun(gun);
        }
        clockEdge->playerDelay = 0.1f;
        // The client's own player services; the content, the display and the clock are the room's.
        MakeWorld(app::MakePlayerServices(facade->context(),
                                          app::LocalPlayerLinks{.battle = battle->Handle(),
                                                                .senders = proxy,
                                                                .replay = session.replay(),
                                                                .queue = session.queue()},
                                          [this]() -> battle::BattleSceneProxy* { return world.get(); }));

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

    // The local player first, each on a side by its id.
    void Fill() {
        RealPlayersRoom::Fill(kPlayers, [](int id, auto& info) {
            info.set_teamside(1 + id % 2);
            for (int gun : {1 + id % 3, 1 + (id + 1) % 3}) {
                auto& weapon = *info.add_weaponlist();
                weapon.set_weaponid(gun);
                weapon.set_firerate(10);
            }
            info.set_useweaponid(1 + id % 3);
        });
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

    std::shared_ptr<data::BattleSelection> selection = std::make_shared<data::BattleSelection>();
    data::testing::ManualBattleClock clock;
};

}  // namespace kestrow::fuzz::combat
