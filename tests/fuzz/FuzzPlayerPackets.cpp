// Random sequences of decoded room, join, status, move, revival, shot, reconnect and departure
// packets through the battle players' proxy and its player packets with ten players, the battle's
// result coming anywhere among them: every listed player keeps the registry's data, no data is
// left without a room id, move frames all go back, and once the result is in nothing waits in the
// server-time queue.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_FireSync.pb.h"
#include "SCP_PlayerExitOther.pb.h"
#include "SCP_PlayerExitReply.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/fuzz/FuzzRecords.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/RealPlayersRoom.h"

namespace {

using namespace kestrow;
namespace ids = protocol::ids;

constexpr int kPlayers = 10;

using fuzz::Of;
using fuzz::Packet;

const std::vector<Packet>& Packets() {
    static const std::vector<Packet> s_packets = {
        Of<message::SCP_PlayerJoinRoom>(ids::SCP_PlayerJoinRoom),
        Of<message::SCP_PlayerJoinOther>(ids::SCP_PlayerJoinOther),
        Of<message::SCP_PlayerStatusUpdate>(ids::SCP_PlayerStatusUpdate),
        Of<message::SCP_MoveSync>(ids::SCP_MoveSync),
        Of<message::SCP_PlayerJoinLoadEnd>(ids::SCP_PlayerJoinLoadEnd),
        Of<message::SCP_ReconnectBattle>(ids::SCP_ReconnectBattle),
        Of<message::SCP_PlayerExitOther>(ids::SCP_PlayerExitOther),
        Of<message::SCP_PlayerExitReply>(ids::SCP_PlayerExitReply),
        Of<message::SCP_PlayerRevive>(ids::SCP_PlayerRevive),
        Of<message::SCP_FireSync>(ids::SCP_FireSync),
    };
    return s_packets;
}

struct Players : fuzz::JoinedRoom {
    Players() {
        fuzz::SilenceLogs();
        data::testing::DataFixture::LoadBattleGuns(R"({"id": 1}, {"id": 2}, {"id": 3})");
    }

    // Ten players in the room, the local one first.
    void Fill() {
        Join(kPlayers, [](int id, auto& info) {
            auto* weapon = info.add_weaponlist();
            weapon->set_weaponid(1 + id % 3);
            weapon->set_firerate(10);
        });
    }

    void Check() {
        for (const auto& player : world->playerSubManager().items()) {
            if (!player || !player->data) {
                continue;
            }
            if (player->data.get() != players.GetPlayerData(player->data->id)) {
                std::abort();  // an entity whose data the registry no longer holds
            }
        }
        for (const auto* data : players.GetAllPlayerData()) {
            if (data->id < 0) {
                std::abort();
            }
        }
    }
};

Players& TheRoom() {
    static Players s_room;
    return s_room;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Players& room = TheRoom();
    room.Fill();
    room.serverTime = 0;
    bool ended = false;
    // The kind after the packets' is the battle's result, any other a clock step.
    fuzz::ForEachRecord(data, size, 0, [&room, &ended](const fuzz::Record& record) {
        const std::uint8_t kind = record.kind;
        const float step = record.step();
        const auto& packets = Packets();
        if (kind == packets.size()) {
            if (!ended) {
                room.facade->RegisterProxy(
                    std::make_shared<battle::BattleInfoProxy>(battle::BattleInfoServices{}));
                room.facade->GetProxy<battle::BattleInfoProxy>()->SetBattleEnd();
                ended = true;
            }
        } else if (kind > packets.size()) {
            room.serverTime += step;
            room.world->UpdateEntities();
        } else if (!fuzz::Deliver(*room.network, net::EConnection::Gameplay, packets[kind].id,
                                  packets[kind].make, record)) {
            return;
        }
        room.Check();
        if (ended) {
            room.serverTime += step;
            room.world->UpdateEntities();
            if (room.session.queue()->TotalPending() != 0) {
                std::abort();  // a packet held after the battle's result
            }
        }
    });
    room.serverTime += 1000;
    room.world->UpdateEntities();
    room.Check();
    if (room.frames->idleCount() != room.frames->madeCount()) {
        std::abort();  // a move frame that never went back
    }
    // Back to an empty room for the next input.
    if (ended) {
        room.facade->UnRegisterProxy<battle::BattleInfoProxy>();
    }
    room.Reset();
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    kestrow::fuzz::UseRoomSchedule(argc, argv);
    TheRoom();
    return 0;
}
