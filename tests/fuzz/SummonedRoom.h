#pragma once
// The summoned fuzz target's room: random sequences of decoded summoned-object packets (creations,
// explosions, statuses, ends, move frames, shots, fired objects, flames, and the room's lists at the
// load end and a reconnect) through the combat desk into a world of four real players: every
// summoned object in the world has its record, the world keeps its caps, the move-frame managers
// follow live records only, and the queues stay bounded. One room serves every input; Run puts it
// back as it was made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_BatteryRobotMoveSync.pb.h"
#include "SCP_FireSummoned.pb.h"
#include "SCP_FireSync.pb.h"
#include "SCP_MotionStatusUpdate.pb.h"
#include "SCP_PlayerJoinLoadEnd.pb.h"
#include "SCP_ReconnectBattle.pb.h"
#include "SCP_SpoutFlames.pb.h"
#include "SCP_SummonedCreate.pb.h"
#include "SCP_SummonedDead.pb.h"
#include "SCP_SummonedExplode.pb.h"
#include "battle/combat/CombatSyncProxy.h"
#include "battle/combat/SummonedWorld.h"
#include "battle/session/GamePlayProxy.h"
#include "tests/fuzz/FuzzRecords.h"
#include "tests/fuzz/FuzzRoomDigest.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/RealPlayersRoom.h"

namespace kestrow::fuzz::summoned {

namespace ids = protocol::ids;

inline constexpr int kPlayers = 4;

inline const std::vector<Packet>& Packets() {
    static const std::vector<Packet> s_packets = {
        Of<message::SCP_SummonedCreate>(ids::SCP_SummonedCreate),
        Of<message::SCP_SummonedExplode>(ids::SCP_SummonedExplode),
        Of<message::SCP_MotionStatusUpdate>(ids::SCP_MotionStatusUpdate),
        Of<message::SCP_SummonedDead>(ids::SCP_SummonedDead),
        Of<message::SCP_BatteryRobotMoveSync>(ids::SCP_BatteryRobotMoveSync),
        Of<message::SCP_FireSync>(ids::SCP_FireSync),
        Of<message::SCP_FireSummoned>(ids::SCP_FireSummoned),
        Of<message::SCP_SpoutFlames>(ids::SCP_SpoutFlames),
        Of<message::SCP_PlayerJoinLoadEnd>(ids::SCP_PlayerJoinLoadEnd),
        Of<message::SCP_ReconnectBattle>(ids::SCP_ReconnectBattle),
    };
    return s_packets;
}

// Summoned rows 1 to 13, one per item type, each with a model; the players' proxy's room with the
// client's real summoned world.
struct SummonedRoom : RealPlayersRoom {
    SummonedRoom() {
        fuzz::SilenceLogs();
        for (int type = 1; type <= 13; ++type) {
            auto summoned = std::make_shared<config::TableSummoned>();
            summoned->id = type;
            summoned->itemType = type;
            summoned->motionId = type;
            summoned->installType = type % 2;
            summoned->stayTime = 3000;
            auto motion = std::make_shared<config::TableMotion>();
            motion->id = type;
            motion->prefabPath = "summoned/" + std::to_string(type);
            motion->explosionEffect = 5;
            const battle::SummonedRow row = battle::SummonedRow::From(std::move(summoned), std::move(motion));
            tables->summoned[type] = row;
            assets->AddTemplate(row.motionPrefabPath).AddComponent<engine::physics::Rigidbody>();
        }
        resources->AddGun(1);

        // The client's own summoned and player services; the tables and the clocks are the room's.
        auto summoned = MakeSummonedServices();
        auto services = MakeRoomPlayerServices();
        auto replay = session.replay();
        services->summoned = std::make_shared<battle::SummonedWorld>(
            [this] { return world.get(); }, assets, summoned, [replay] { return replay.get(); });
        MakeWorld(services);
        facade->RegisterProxy(std::make_shared<battle::GamePlayProxy>(battle->Handle()));
        facade->RegisterProxy(std::make_shared<battle::CombatSyncProxy>(
            battle::CombatSyncProxy::Services{session.replay(), summoned, session.queue()}));
    }

    // The local player first, all with one gun.
    void Fill() {
        RealPlayersRoom::Fill(kPlayers, [](int id, auto& info) {
            info.set_teamside(1 + id % 2);
            auto& weapon = *info.add_weaponlist();
            weapon.set_weaponid(1);
            weapon.set_firerate(10);
            info.set_useweaponid(1);
        });
    }

    // `afterPass`: the queue's pass ran since the last packet; a manager whose object ended goes at
    // the next pass, so only then must every manager follow a live record.
    void Check(bool afterPass) {
        for (const auto& item : world->summonSubManager().items()) {
            // An object in the world without its record was made from nothing.
            if (item && item->data && world->GetSummonedData(item->data->id) == nullptr) {
                std::abort();
            }
        }
        if (static_cast<int>(world->summonedDataCount()) > battle::BattleSceneProxy::kMaxSummoned ||
            world->summonSubManager().items().size() > world->summonedDataCount()) {
            std::abort();
        }
        const auto& queue = *session.queue();
        if (queue.TotalPending() > queue.QueueCount() * battle::RoomFrameMgr::kMaxFramesPerPlayer ||
            (afterPass && queue.ItemFrameManagerCount() > static_cast<int>(world->summonedDataCount()))) {
            std::abort();
        }
    }

    // Runs one input's records and puts the room back as it was made; what the input left, as the
    // digest reads it before the reset.
    std::string Run(const std::uint8_t* data, std::size_t size) {
        Fill();
        serverTime = 0;
        // The world counts for its whole life; an input's share of it shows what it made.
        const int made = world->summonedMade();
        const int ended = world->summonedEnded();
        // Kinds past the packets step the clock and walk the world (the queues and the move frames
        // run there).
        ForEachRecord(data, size, 0, [this](const Record& record) {
            const auto& packets = Packets();
            if (record.kind >= packets.size()) {
                serverTime += record.step();
                Frame();
                world->UpdateEntities();
                world->FixedUpdateEntities();
                Check(true);
            } else {
                Deliver(*network, net::EConnection::Gameplay, packets[record.kind].id,
                        packets[record.kind].make, record);
                Check(false);
            }
        });
        serverTime += 1000;
        Frame();
        world->UpdateEntities();
        Check(true);
        std::string produced = RoomDigest(*this) + "summoned made " +
                               std::to_string(world->summonedMade() - made) + " ended " +
                               std::to_string(world->summonedEnded() - ended) + "\n";
        Reset();
        return produced;
    }
};

}  // namespace kestrow::fuzz::summoned
