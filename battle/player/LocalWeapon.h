#pragma once
// The local player's weapon as the input handlers and the move frames read it. Fire handling,
// recoil and accuracy come with the player actions.

#include "battle/player/WeaponBehaviour.h"

namespace kestrow::battle {

class LocalWeapon : public WeaponBehaviour {
public:
    // Reloads round by round (begin, normal, end phases).
    virtual bool isStepReload() const = 0;
    // A spinning gun.
    virtual bool isSpiner() const = 0;
    virtual bool canReload() const = 0;
    // Takes a vertical turn against the accumulated recoil; returns the part the recoil did not
    // absorb.
    virtual float AffectRecoil(float verticalTurn) = 0;
};

}  // namespace kestrow::battle
