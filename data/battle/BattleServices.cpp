#include "data/battle/BattleServices.h"

#include "data/base/MissingService.h"

namespace kestrow::data {

const IBattlePlayerRegistry* BattlePlayerRegistry() {
    const IBattlePlayerRegistry* players = app::FindFace<const IBattlePlayerRegistry>();
    if (players == nullptr) {
        NoteMissingService("battle player registry");
    }
    return players;
}

}  // namespace kestrow::data
