#include "data/battle/MatchServices.h"

#include "data/base/MissingService.h"

namespace kestrow::data {

IMatchService* MatchService() {
    return FoundFace<IMatchService>("match service");
}

}  // namespace kestrow::data
