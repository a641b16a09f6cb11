/*
 * Looks up the daily mission service and forwards the quota's chest price, which needs the
 * complete ChallengeData type.
 */
#include "data/mission/MissionServices.h"

#include "data/base/MissingService.h"
#include "data/mission/ActivityData.h"

namespace kestrow::data {

const IDailyMissions* DailyMissions() {
    return FoundFace<const IDailyMissions>("daily missions");
}

std::int64_t IMetalQuota::chestPrice() const {
    return challenge().chestPrice();
}

}  // namespace kestrow::data
