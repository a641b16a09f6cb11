#pragma once

#include <cstdint>

namespace kestrow::protocol::hall {

// What a lost or never-measured ping counts as, in milliseconds.
inline constexpr std::int32_t kTimeOutPingMs = 2000;

// The summed ping figures of one battle server: the closed ping groups held, plus the
// answered pings of a group still open. The battle-server pinger produces it; the ping
// reports and the match request's quality gate read it.
struct TotalPing {
    std::int32_t sent = 0;     // pings counted
    std::int32_t dropped = 0;  // lost pings among them
    std::int64_t ping = 0;     // summed round-trip ms, a lost ping adding kTimeOutPingMs
    std::int64_t jitter = 0;   // summed |difference| of consecutive counted pings of one group, ms

    // Lost share of the counted pings, 0 to 1; 1 with none counted.
    float Loss() const;
    // Mean round trip in ms; kTimeOutPingMs with none counted.
    float AvgPing() const;
    // Jitter sum over the counted pings (not over the differences); kTimeOutPingMs with none.
    float AvgJitter() const;

    friend bool operator==(const TotalPing&, const TotalPing&) = default;
};

}  // namespace kestrow::protocol::hall
