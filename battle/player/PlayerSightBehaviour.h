#pragma once
// The local player's sight (aim-down-sight) state machine as the input handlers and the player's
// state facade reach it. The machine with its states and cameras comes with the player actions.

#include "battle/player/State.h"
#include "data/battle/BattleGunData.h"

namespace kestrow::battle {

class PlayerSightBehaviour : public StateController {
public:
    using StateController::StateController;

    virtual bool isAimMode() const = 0;
    virtual bool isNormalMode() const = 0;
    virtual float GetAimModeFOV() const = 0;
    // The gun the sight follows; none while the player holds none.
    virtual const data::battle::GunData* weaponData() const = 0;

    virtual void TryEnterSightMode() = 0;
    virtual void TryExitSightMode() = 0;
    virtual void TryCancleChangeMode() = 0;
    // Degrees.
    virtual void SightRotate(float horizontalAngle, float verticalAngle) = 0;
};

}  // namespace kestrow::battle
