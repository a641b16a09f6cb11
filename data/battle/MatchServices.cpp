/*
 * Finds the two matchmaking faces by type on each call, so callers have to check for null every
 * time.
 */
#include "data/battle/MatchServices.h"

#include "data/base/MissingService.h"

namespace kestrow::data {

IMatchService* MatchService() {
    return FoundFace<IMatchService>("match service");
}

IMatchPlayerState* MatchPlayerState() {
    return FoundFace<IMatchPlayerState>("own player state");
}

}  // namespace kestrow::data
