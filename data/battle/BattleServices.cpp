/*
 * Finds the battle player registry by its face type, const as it was set.
 */
#include "data/battle/BattleServices.h"

#include "data/base/MissingService.h"

namespace kestrow::data {

const IBattlePlayerRegistry* BattlePlayerRegistry() {
    return FoundFace<const IBattlePlayerRegistry>("battle player registry");
}

}  // namespace kestrow::data
