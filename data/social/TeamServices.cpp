/*
 * Looks up the team party's implementer, under the label "team party".
 */
#include "data/social/TeamServices.h"

#include "data/base/MissingService.h"

namespace kestrow::data {

ITeamParty* TeamParty() {
    return FoundFace<ITeamParty>("team party");
}

}  // namespace kestrow::data
