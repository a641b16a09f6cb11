// The loopback room's readers of outside input: the link's lines the hall server reads (a line read
// is written back and read the same), and the client's packets the room's script takes (move
// frames, shot reports, weapon switches, in any order, between the room's steps): every position
// stays finite and every life within 0 and a full life.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include <google/protobuf/message.h>

#include "MsgTypeEnumProto.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/BattleScript.h"
#include "tests/peers/battle/RoomLink.h"

namespace {

namespace fuzz_room_ids = ::kestrow::protocol::ids;

// Takes the room's outgoing packets and drops them, so a run is judged only by the seats' final
// positions and lives.
class FuzzRoomSink final : public kestrow::testing::RoomPacketSink {
public:
    void Send(int, const google::protobuf::Message&) override {}
};

// Offers each line to both parsers, since a line carries no hint here of which kind it is. What
// one accepts must survive being formatted and parsed again.
void FuzzLinkLines(std::string_view text) {
    using namespace kestrow::testing;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        // A last line without a newline is still parsed; the text then becomes empty, which ends
        // the loop.
        text = newline == std::string_view::npos ? std::string_view{} : text.substr(newline + 1);
        if (const auto end = ParseRoomEnd(line)) {
            const auto again = ParseRoomEnd(FormatRoomEnd(*end));
            // The players are compared by count only, not by their contents.
            if (!again || again->players.size() != end->players.size() || again->winTeam != end->winTeam ||
                again->fund != end->fund) {
                std::abort();
            }
        }
        if (const auto room = ParseRoomAnnounce(line)) {
            const auto again = ParseRoomAnnounce(FormatRoomAnnounce(*room));
            if (!again || again->mapId != room->mapId || again->roomType != room->roomType) {
                std::abort();
            }
        }
    }
}

// Builds a new room for each input, so nothing carries over from an earlier one.
void FuzzRoomPackets(std::span<const std::uint8_t> input) {
    using namespace kestrow::testing;
    RoomMap map;
    map.spawnsA = {{0, 0, 0}};
    map.spawnsB = {{0, 0, 10}, {3, 0, 12}};
    map.cover = {{{-1, 0, 4}, {1, 1.5f, 5}}};
    BattleScript::Options options;
    options.players = 3;
    BattleScript room(map, options);
    FuzzRoomSink sink;
    room.Start(0.0f);
    constexpr int kTypes[] = {fuzz_room_ids::CSP_MoveSync, fuzz_room_ids::CSP_FireSync,
                              fuzz_room_ids::CSP_ChangeWeapon};
    float now = 0.0f;
    std::size_t at = 0;
    // A record is two header bytes and a body; a single byte left at the end is ignored.
    while (at + 2 <= input.size()) {
        const int type = kTypes[input[at] % 3];
        // The length is cut to what remains. For bytes 7, 5, 170, 187: type 7 % 3 = 1 is
        // CSP_FireSync, and the length is min(5, 2) = 2.
        const std::size_t length = std::min<std::size_t>(input[at + 1], input.size() - at - 2);
        room.OnClient(type, input.subspan(at + 2, length), now, sink);
        // The upper six bits of the type byte move the clock by 0 to 0.63 s, here 7 >> 2 = 1, so
        // 0.01 s. First bytes 0 to 3 leave it still, so several packets can share one time.
        now += static_cast<float>(input[at] >> 2) * 0.01f;
        room.Step(now, sink);
        at += 2 + length;
    }
    // Checked once, after the last record; with no records this checks the starting state.
    for (const auto& seat : room.Seats()) {
        const auto where = room.PositionOf(seat.playerId);
        const std::int32_t life = room.LifeOf(seat.playerId);
        if (!where || !std::isfinite(where->x) || !std::isfinite(where->y) || !std::isfinite(where->z) ||
            life < 0 || life > BattleScript::kLife) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    // The first byte's parity picks the reader: even for link lines, odd for packets.
    if (data[0] % 2 == 0) {
        FuzzLinkLines(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
    } else {
        FuzzRoomPackets(rest);
    }
    return 0;
}
