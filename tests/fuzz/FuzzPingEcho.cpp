// The echo check of the battle-server pings over arbitrary datagrams: every piece it accepts
// must be byte for byte one of the ping messages, and the pieces must tile the datagram.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "net/ping/PingMessages.h"
#include "net/ping/ServerPingItem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kestrow::net::PingMessages;
    static const PingMessages messages(0x5eed);
    const std::span<const std::uint8_t> datagram(data, size);

    std::size_t offset = 0;
    int seen = 0;
    const auto scan = kestrow::net::ScanEchoes(messages, datagram, [&](int index) {
        // The n-th accepted piece lies at a multiple of 8 and equals message `index`.
        const auto expected = messages.Message(index);
        while (offset + 8 <= size && messages.ValidateMessage(datagram, offset) != index) {
            offset += 8;
        }
        if (offset + 8 > size || !std::equal(expected.begin(), expected.end(), data + offset)) {
            std::abort();
        }
        offset += 8;
        ++seen;
    });
    if (scan.recognised != seen || static_cast<std::size_t>(scan.recognised + scan.unknown) != size / 8 ||
        scan.malformed != (size == 0 || size % 8 != 0)) {
        std::abort();
    }
    for (std::size_t start = 0; start <= size + 1; ++start) {
        const int index = messages.ValidateMessage(datagram, start);
        if (index < -1 || index >= PingMessages::MAX_PING_MESSAGES || (index >= 0 && data[start] != index)) {
            std::abort();
        }
    }
    return 0;
}
