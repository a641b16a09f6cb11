#pragma once
// The skill fuzz target's room: random sequences of decoded skill packets (buffs and their removal,
// cancelled objects, continuous ends, slot uses and slot updates) through the battle proxies'
// operators into a world of ten real players whose slot uses make riot shields: every player keeps
// finite values, every summoned object in the world has its record, and the queues stay bounded.
// One room serves every input; Run puts it back as it was made.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_BuffRemove.pb.h"
#include "SCP_CancelSkill.pb.h"
#include "SCP_SkillContinuousEnd.pb.h"
#include "SCP_SkillSynchronization.pb.h"
#include "SCP_UpdateSlotInfo.pb.h"
#include "SCP_UseSlot.pb.h"
#include "battle/combat/CombatSyncProxy.h"
#include "battle/combat/SummonedWorld.h"
#include "battle/session/GamePlayProxy.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/BattleColumns.h"
#include "tests/fuzz/FuzzRecords.h"
#include "tests/fuzz/FuzzRoomDigest.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/RealPlayersRoom.h"

namespace kestrow::fuzz::skills {

namespace ids = protocol::ids;

inline constexpr int kPlayers = 10;
// Skill 1 holds riot shield 8; skill 2 makes nothing.
inline constexpr int kShieldSkill = 1;
inline constexpr int kShieldRow = 8;

inline const std::vector<Packet>& Packets() {
    static const std::vector<Packet> s_packets = {
        Of<message::SCP_SkillSynchronization>(ids::SCP_SkillSynchronization),
        Of<message::SCP_BuffRemove>(ids::SCP_BuffRemove),
        Of<message::SCP_CancelSkill>(ids::SCP_CancelSkill),
        Of<message::SCP_SkillContinuousEnd>(ids::SCP_SkillContinuousEnd),
        Of<message::SCP_UseSlot>(ids::SCP_UseSlot),
        Of<message::SCP_UpdateSlotInfo>(ids::SCP_UpdateSlotInfo),
    };
    return s_packets;
}

// The players' proxy's room with the client's real summoned world.
struct SkillRoom : RealPlayersRoom {
    SkillRoom() {
        fuzz::SilenceLogs();
        data::testing::DataFixture::LoadBattleGuns(R"({"id": 1}, {"id": 2})");
        data::testing::DataFixture::Load<config::TableSkill>(
            data::testing::columns::kTableSkill,
            R"({"id": 1, "summonedId": 8, "castEffect": 3, "castAnimationTimeEvent": 300, "buffID": [11]},
               {"id": 2, "buffID": [12]})");
        data::testing::DataFixture::Load<config::TableSkillBuff>(
            data::testing::columns::kTableSkillBuff,
            R"({"id": 11, "buffDisplayRule": 0, "lastTime": 3000}, {"id": 12, "buffDisplayRule": 1})");
        for (int gun : {1, 2}) {
            resources->AddGun(gun);
        }
        assets->AddTemplate("summoned/riot").AddComponent<engine::physics::Rigidbody>();
        battle::SummonedRow shield;
        shield.id = kShieldRow;
        shield.itemType = data::battle::ESummoned::RiotShield;
        shield.motionPrefabPath = "summoned/riot";
        tables->summoned[kShieldRow] = shield;
        battle::SkillLook look;
        look.id = kShieldSkill;
        look.summonedId = kShieldRow;
        look.castAnimationTimeEvent = 0.3f;
        tables->skills[kShieldSkill] = look;

        // The client's own summoned and player services; the tables and the clocks are the room's.
        auto services = MakeRoomPlayerServices();
        services->summoned = std::make_shared<battle::SummonedWorld>([this] { return world.get(); }, assets,
                                                                     MakeSummonedServices());
        MakeWorld(services);
        facade->RegisterProxy(std::make_shared<battle::GamePlayProxy>(battle->Handle()));
        facade->RegisterProxy(
            std::make_shared<battle::CombatSyncProxy>(battle::CombatSyncProxy::Services{session.replay()}));
    }

    // The local player first, each with two slots of the two skills.
    void Fill() {
        RealPlayersRoom::Fill(kPlayers, [](int id, auto& info) {
            info.set_teamside(1 + id % 2);
            auto& weapon = *info.add_weaponlist();
            weapon.set_weaponid(1 + id % 2);
            weapon.set_firerate(10);
            info.set_useweaponid(1 + id % 2);
            for (int slot : {1, 2}) {
                auto& record = *info.add_slotinfo();
                record.set_slotid(slot);
                record.set_skillid(slot);
                record.set_num(3);
                record.set_state(message::CustomEnum::slot_state_normal);
            }
        });
    }

    void Check() {
        for (const auto& player : world->playerSubManager().items()) {
            if (!player || !player->data) {
                continue;
            }
            const auto* values = players.GetPlayerData(player->data->id);
            if (player->data.get() != values || !std::isfinite(values->hp())) {
                std::abort();
            }
        }
        for (const auto& item : world->summonSubManager().items()) {
            // An object in the world without its record was made from nothing.
            if (item && item->data && world->GetSummonedData(item->data->id) == nullptr) {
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
        // Kinds past the packets step the clock and walk the world (the shields' timers run there).
        ForEachRecord(data, size, 0, [this](const Record& record) {
            const auto& packets = Packets();
            if (record.kind >= packets.size()) {
                serverTime += record.step();
                Frame();
                world->UpdateEntities();
            } else {
                Deliver(*network, net::EConnection::Gameplay, packets[record.kind].id,
                        packets[record.kind].make, record);
            }
            Check();
        });
        serverTime += 1000;
        Frame();
        world->UpdateEntities();
        Check();
        std::string produced = RoomDigest(*this);
        Reset();
        return produced;
    }
};

}  // namespace kestrow::fuzz::skills
