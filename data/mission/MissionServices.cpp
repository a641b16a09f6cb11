#include "data/mission/MissionServices.h"

#include "data/base/MissingService.h"

namespace kestrow::data {

const IDailyMissions* DailyMissions() {
    return FoundFace<const IDailyMissions>("daily missions");
}

}  // namespace kestrow::data
