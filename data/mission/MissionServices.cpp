#include "data/mission/MissionServices.h"

#include "data/base/MissingService.h"

namespace kestrow::data {

const IPlayerLevelNames* PlayerLevelNames() {
    const IPlayerLevelNames* names = app::FindFace<const IPlayerLevelNames>();
    if (names == nullptr) {
        NoteMissingService("player level names");
    }
    return names;
}

}  // namespace kestrow::data
