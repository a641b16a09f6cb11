#pragma once

// What the battle data reads of the battle's own services; the battle player registry
// implements it and sets itself in the registry while a battle runs.

#include <cstdint>
#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::data {

class IBattlePlayerRegistry {
public:
    // The local player's hall uid.
    virtual std::int64_t mainPlayerHallUID() const = 0;

protected:
    ~IBattlePlayerRegistry() = default;
};

// The implementer, or null after reporting the missing service once.
const IBattlePlayerRegistry* BattlePlayerRegistry();

inline void SetBattlePlayerRegistry(std::weak_ptr<const IBattlePlayerRegistry> players) {
    app::SetFace<const IBattlePlayerRegistry>(std::move(players));
}

}  // namespace kestrow::data
