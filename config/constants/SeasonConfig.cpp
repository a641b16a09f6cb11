/*
 * Defines the season constants from their shared list and steps a dan id upwards without passing
 * the top one.
 */
#include "config/constants/SeasonConfig.h"

namespace kestrow::config {

#define KESTROW_DEFINE_SEASONCONFIG(Type, name, id) KESTROW_DEFINE_CONSTANT(SeasonConfig, Type, name, id)
KESTROW_SEASON_CONFIG(KESTROW_DEFINE_SEASONCONFIG)
#undef KESTROW_DEFINE_SEASONCONFIG

std::int32_t SeasonConfig::NextDanId(std::int32_t danId) {
    const std::int32_t top = maxSeasonDanID();
    // With a top of 30, 29 gives 30, and both 30 and 35 give 30. The addition runs only below the
    // top, so it cannot overflow; there is no lower bound, so 0 gives 1.
    return danId < top ? danId + 1 : top;
}

}  // namespace kestrow::config
