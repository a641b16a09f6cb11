#pragma once
// The parts of a player that the actions, combat and the packets above battle/player change:
// its looks, the guns the server adds and takes, and the making of its summoned objects. The
// entity's parts implement them; `IBattlePlayer` hands them out.

#include <functional>

#include "battle/player/PlayerDataLink.h"
#include "battle/player/PlayerSummoned.h"
#include "data/battle/SummonedData.h"
#include "engine/Math.h"

namespace kestrow::battle {

// What others change of a player's looks: the buffs' effects and outline, a grenade's caution.
class IPlayerLooks {
public:
    virtual ~IPlayerLooks() = default;
    // The outline; the local player's renderer is on while any player shows one.
    virtual void AddHighlight(bool yes_no) = 0;
    virtual void PlayBuffEffect(int parID, float playTime) = 0;
    virtual void StopBuffEffect(int partID) = 0;
    virtual void ShowGrenadeCautionEffect(bool isShow) = 0;
};

// The guns the server adds and takes away.
class IPlayerGuns {
public:
    virtual ~IPlayerGuns() = default;
    // Adds or refreshes a gun and builds its model once its resources arrive; `changeGunHandler`
    // runs once it is built.
    virtual void AddGun(const TGunInfo& gunInfo, std::function<void()> changeGunHandler) = 0;
    virtual void DelGun(int weaponKey) = 0;
};

// The making of a player's summoned objects and rockets the packets report.
class IPlayerSummoning {
public:
    virtual ~IPlayerSummoning() = default;
    // `lifeTime` in milliseconds, `slotID` -1 for none.
    virtual void InstantiateSummonedItem(float createdTime, int lifeTime, bool isLifeTimeCosting,
                                         int summonedID, int uuID, float currentHp,
                                         const SummonedPlacement& placement, int skillID, int slotID,
                                         data::battle::ESummonedState state, bool isReconnected) = 0;
    virtual void InstantiateRpgShell(float createdTime, int gunID, int uuID,
                                     const engine::Quaternion& rotation, const engine::Vector3& firePos,
                                     const engine::Vector3& velocity,
                                     data::battle::EMotionType motionType) = 0;
};

}  // namespace kestrow::battle
