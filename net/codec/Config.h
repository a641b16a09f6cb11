#pragma once

#include <cstdint>

namespace kestrow::net {

// Flags of a connection's 32-bit configuration word that the codec and transports test.
struct Config {
    static constexpr std::uint32_t BIG_ENDIAN_STREAMS = 0x1;  // never set by any connection
    static constexpr std::uint32_t MULTIPLE_SENDS = 0x2;      // TCP: several sends in flight
    static constexpr std::uint32_t DATA_TEXT = 0x20000;       // HTTP: the reply body is text
    static constexpr std::uint32_t HAS_HEAD = 0x40000;        // frames carry the six-byte head
    static constexpr std::uint32_t KCP_HANDSHAKE = 0x80000;   // KCP: identifier handshake
};

struct NetworkConfig {
    static bool HasFlag(std::uint32_t config, std::uint32_t flag) { return (config & flag) != 0; }
};

}  // namespace kestrow::net
