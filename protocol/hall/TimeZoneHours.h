#pragma once

#include <chrono>
#include <cstdint>

namespace kestrow::protocol::hall {

// Whole hours of a UTC offset, minutes dropped toward zero (+5:30 gives 5,
// -3:30 gives -3), as the action tags and the device description send it.
constexpr std::int32_t TimeZoneHours(std::chrono::minutes utcOffset) {
    return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::hours>(utcOffset).count());
}

}  // namespace kestrow::protocol::hall
