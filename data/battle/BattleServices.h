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

namespace kestrow::data {

class GoodsDataCollection;

// The gains of the battle just finished, which fly into the hall's currency counters the first
// time home opens after the result; the battle result proxy implements it. None: nothing flies.
class IBattleResultGains {
public:
    virtual bool needShowAddFund() const = 0;
    // Valid within the call.
    virtual const GoodsDataCollection* gains() const = 0;
    virtual void ClearNeedShowAddFund() = 0;

protected:
    ~IBattleResultGains() = default;
};

inline IBattleResultGains* BattleResultGains() {
    return app::FindFace<IBattleResultGains>();
}
inline void SetBattleResultGains(std::weak_ptr<IBattleResultGains> gains) {
    app::SetFace<IBattleResultGains>(std::move(gains));
}

}  // namespace kestrow::data
