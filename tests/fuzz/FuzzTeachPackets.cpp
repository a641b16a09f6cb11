// The teaching battle's packets in any order through the tutorial driver: confirmations (104) and
// the server's teaching progress (106) decoded from the input, command sets (103) asked for with
// and without a callback, step reports (105), command rows whose numbers come from the input, and
// the clock stepped past the resend time. A callback never runs more often than its set was asked
// for, and a row's numbers are finite or the row is refused.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_SendTeachCommandInfo.pb.h"
#include "SCP_UpdateTeach.pb.h"
#include "config/rows/BattleRows.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/fuzz/FuzzRecords.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tutorial/BattleTutorialProxy.h"

namespace {

using namespace kestrow;
namespace ids = protocol::ids;

struct TeachRoom : battle::testing::PlayersFixture {
    TeachRoom() {
        fuzz::SilenceLogs();
        MakeDriver();
    }
    // A driver of its own for each input: what one left waiting (a request and its callback, a
    // resend that is due, the confirmations counted) neither reaches the next nor stays behind.
    void MakeDriver() {
        if (driver != nullptr) {
            facade->UnRegisterProxy<tutorial::BattleTutorialProxy>();
        }
        facade->RegisterProxy(
            std::make_shared<tutorial::BattleTutorialProxy>(tutorial::BattleTutorialProxy::Setup{}));
        driver = facade->GetProxy<tutorial::BattleTutorialProxy>();
        asked = 0;
        called = 0;
    }
    template <class T>
    void Dispatch(int id, const std::uint8_t* bytes, std::size_t length) {
        auto body = std::make_shared<T>();
        if (!body->ParseFromArray(bytes, static_cast<int>(length))) {
            return;
        }
        net::NetworkMessage msg;
        msg.msgType = id;
        msg.message = net::MessagePtr(body);
        network->HandleMsg(net::EConnection::Gameplay, msg);
    }

    tutorial::BattleTutorialProxy* driver = nullptr;
    int asked = 0;
    int called = 0;
};

TeachRoom& TheTeachRoom() {
    static TeachRoom s_room;
    return s_room;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TeachRoom& room = TheTeachRoom();
    // Records without an argument byte: a kind byte, a length byte and the bytes.
    fuzz::ForEachRecord(data, size, 0, false, [&room](const fuzz::Record& record) {
        const std::uint8_t kind = record.kind % 6;
        const std::size_t length = record.length;
        const std::uint8_t* bytes = record.bytes;
        const std::int32_t type = length > 0 ? bytes[0] % 8 : 0;
        switch (kind) {
            case 0:
                room.Dispatch<message::SCP_SendTeachCommandInfo>(ids::SCP_SendTeachCommandInfo, bytes,
                                                                 length);
                break;
            case 1:
                room.Dispatch<message::SCP_UpdateTeach>(ids::SCP_UpdateTeach, bytes, length);
                break;
            case 2:
                ++room.asked;
                room.driver->SendRequestCommands(type, [&room] { ++room.called; });
                break;
            case 3:
                room.driver->SendRequestCommands(type, nullptr);
                room.driver->SendRecordCommand(type);
                break;
            case 4: {
                std::vector<float> numbers;
                const std::string_view text(reinterpret_cast<const char*>(bytes), length);
                if (config::TableBattleTutorialRequestCommand::ReadCommandNumbers(1, text, numbers)) {
                    for (float number : numbers) {
                        if (!std::isfinite(number)) {
                            std::abort();
                        }
                    }
                } else if (!numbers.empty()) {
                    std::abort();
                }
                break;
            }
            default:
                room.Frame(length > 0 ? 10.5 : 0.1);
                break;
        }
        if (room.called > room.asked) {
            std::abort();
        }
    });
    // What this input sent and logged goes: the next one starts with nothing recorded.
    room.MakeDriver();
    room.Frame();
    room.ClearSent();
    room.log.lines.clear();
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    kestrow::fuzz::UseRoomSchedule(argc, argv);
    TheTeachRoom();
    return 0;
}
