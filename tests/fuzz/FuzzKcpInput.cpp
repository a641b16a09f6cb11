// Datagrams from the network into one KCP end (Kcp::Input). The first byte picks the settings;
// the rest is a run of datagrams, each after a two-byte little-endian length (low 11 bits).
// The end has a message of three fragments in flight, so acknowledgements of it are real.
// After each datagram the clock moves 10 ms and every complete message is taken out: Input
// may drop anything, but must never crash, grow without bound or break its own accounting.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "net/kcp/Kcp.h"

using kestrow::net::kcp::InputResult;
using kestrow::net::kcp::Kcp;
using kestrow::net::kcp::ReceiveStatus;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    std::size_t sent = 0;
    Kcp kcp(10, [&sent](std::span<const std::uint8_t> datagram) { sent += datagram.size(); });
    const std::uint8_t mode = data[0];
    if ((mode & 1) != 0) {
        kcp.SetNoDelay(1, 20, 2, (mode & 2) != 0);
    }
    if ((mode & 4) != 0) {
        kcp.SetMtu(200);
    }
    const std::vector<std::uint8_t> message(3000, 0x5A);
    kcp.Send(message);
    std::uint32_t now = (mode & 8) != 0 ? 0xFFFFFF00u : 0;  // also across the 32-bit wrap
    kcp.Update(now);

    std::vector<std::uint8_t> buffer(256 * 1024);
    std::size_t at = 1;
    while (at + 2 <= size) {
        const std::size_t length = (data[at] | (data[at + 1] << 8)) & 0x7FF;
        at += 2;
        const std::size_t take = length < size - at ? length : size - at;
        kcp.Input(std::span<const std::uint8_t>(data + at, take));
        at += take;
        now += 10;
        kcp.Update(now);
        while (const auto next = kcp.PeekSize()) {
            const auto result = kcp.Receive(buffer);
            if (result.status != ReceiveStatus::Ok || result.size != *next) {
                std::abort();  // a complete message that fits must come out whole
            }
        }
    }
    return 0;
}
