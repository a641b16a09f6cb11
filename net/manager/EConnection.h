#pragma once

#include <cstdint>

namespace kestrow::net {

// The game's connection kinds.
enum class EConnection : std::int32_t {
    Account = 0,   // account server
    Gateway = 1,   // gateway server: every hall request
    Gameplay = 2,  // battle server
    HTTP = 3,      // announcement endpoint
    IAP = 4,       // purchase order endpoint
    Count = 5,
};

const char* ToString(EConnection kind);

inline constexpr std::uint32_t Kind(EConnection kind) {
    return static_cast<std::uint32_t>(kind);
}

}  // namespace kestrow::net
