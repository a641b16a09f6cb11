#pragma once
// The local player's weapon as the input handlers and the move frames read it. Fire handling,
// recoil and accuracy come with the player actions.

#include "battle/player/WeaponBehaviour.h"

namespace kestrow::battle {

class LocalWeapon : public WeaponBehaviour {
public:
    // Reloads round by round (begin, normal, end phases).
    virtual bool isStepReload() const = 0;
    // A sniper gun (sniper or automatic sniper).
    virtual bool isSpiner() const = 0;
    virtual bool canReload() const = 0;
    // Takes a vertical turn against the accumulated recoil; returns the part the recoil did not
    // absorb.
    virtual float AffectRecoil(float verticalTurn) = 0;

    // --- what the local player's controller drives ---
    // Once per frame while the player lives.
    virtual void Update() = 0;
    // Ends firing, reloading and every timer of the gun before it is put away.
    virtual void StopAll() = 0;
    // The gun's data back to the values of its record ("resetGunData").
    virtual void ResetWeaponData() = 0;
};

}  // namespace kestrow::battle
