/*
 * Turns summed ping counters into per-ping figures, with a fixed worst-case result when none was
 * counted.
 */
#include "protocol/hall/TotalPing.h"

namespace kestrow::protocol::hall {
namespace {

// Both sides become float before dividing: 1 dropped of 4 gives 0.25, not 0.
float PerCountedPing(std::int64_t sum, std::int32_t sent, float none) {
    return sent > 0 ? static_cast<float>(sum) / static_cast<float>(sent) : none;
}

}  // namespace

float TotalPing::Loss() const {
    return PerCountedPing(dropped, sent, 1.0f);
}

float TotalPing::AvgPing() const {
    return PerCountedPing(ping, sent, static_cast<float>(kTimeOutPingMs));
}

float TotalPing::AvgJitter() const {
    return PerCountedPing(jitter, sent, static_cast<float>(kTimeOutPingMs));
}

}  // namespace kestrow::protocol::hall
