#pragma once

// The gains of the battle just finished, which fly into the hall's currency counters the first
// time home opens after the result; the battle result proxy implements it. None: nothing flies.

#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::data {

class GoodsDataCollection;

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
