/*
 * Reaches the current season through the registered ICurrentSeason, so callers do not depend on
 * the proxy.
 */
#include "data/season/SeasonServices.h"

#include "data/base/MissingService.h"

namespace kestrow::data {

const SeasonData* CurrentSeason() {
    const ICurrentSeason* season = FoundFace<const ICurrentSeason>("current season");
    return season != nullptr ? &season->currentSeason() : nullptr;
}

}  // namespace kestrow::data
