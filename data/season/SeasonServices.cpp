#include "data/season/SeasonServices.h"

#include "data/base/MissingService.h"

namespace kestrow::data {

const SeasonData* CurrentSeason() {
    const ICurrentSeason* season = app::FindFace<const ICurrentSeason>();
    if (season == nullptr) {
        NoteMissingService("current season");
        return nullptr;
    }
    return &season->currentSeason();
}

}  // namespace kestrow::data
