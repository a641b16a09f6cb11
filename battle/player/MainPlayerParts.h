#pragma once
// What the main player's state facade, its input handlers and its HUD controls need of the local
// player's controller, its guns part and its movement part. The controller (`LocalPlayerCtrl`),
// its guns (`LocalPlayerGuns`) and the movement (`PlayerMoveBehaviour`) implement these faces;
// the facade and the handlers hold plain pointers to them because the controller owns all of them
// and they end together.

#include <cstdint>

#include "battle/player/PlayerMoveFrame.h"
#include "data/battle/PlayerData.h"
#include "engine/Math.h"

namespace kestrow::data::battle {
class GunData;
}  // namespace kestrow::data::battle

namespace kestrow::battle {

class LocalWeapon;
class MainPlayerState;
class IDisplayMotion;

// The movement part's readouts and the two inputs it takes from the handlers.
class IMainPlayerMovement {
public:
    virtual ~IMainPlayerMovement() = default;

    virtual bool isSquat() const = 0;
    // Degrees.
    virtual float moveDirectionAngleForAnimation() const = 0;
    virtual bool isOnGround() const = 0;
    virtual engine::Vector3 motionVelocity() const = 0;
    virtual float moveSpeed() const = 0;
    virtual float lastMoveSpeed() const = 0;
    // The joystick's last value as the movement took it.
    virtual engine::Vector2 uiJoystickValue() const = 0;
    virtual float GetMaxMoveSpeed() const = 0;
    virtual engine::Vector3 supposedMotionVelocity() const = 0;
    virtual float GetTurnToAimPosTime() const = 0;
    virtual float normalRunRotateAngleThisFrame() const = 0;
    virtual EMoveDirction nextMoveDirection() const = 0;
    virtual bool jumping() const = 0;
    virtual bool falling() const = 0;
    virtual std::int32_t fallingType() const = 0;
    virtual bool canJump() const = 0;

    // The desired move direction (only its direction counts).
    virtual void SetWillMoveDir(const engine::Vector2& direction) = 0;
    virtual void SetRollDirection(const engine::Vector2& direction) = 0;
};

// The gun the local player holds, as its handlers, machines and HUD read it.
class ILocalGuns {
public:
    virtual ~ILocalGuns() = default;

    // None while the player holds no gun.
    virtual LocalWeapon* currentLocalWeapon() const = 0;
    virtual data::battle::GunData* currentWeaponData() const = 0;
};

// The local player's controller as its facade and handlers reach it.
class IMainPlayerCtrl {
public:
    virtual ~IMainPlayerCtrl() = default;

    // The main player's battle data; none once the controller is being destroyed.
    virtual data::PlayerData* mainPlayerData() const = 0;
    // The gun in hand: the controller's guns part.
    virtual const ILocalGuns& guns() const = 0;
    // What the aim handler turns of the display; none while the player has no display.
    virtual IDisplayMotion* mainPlayerDisplay() const = 0;
    // The controller's state facade, for the HUD controls that find the player through the world.
    virtual const MainPlayerState* mainPlayerState() const { return nullptr; }

    virtual void UIJump() = 0;
    // Toggles standing and squatting.
    virtual void ChangeStandStype() = 0;
    // None cancels a pending change, NormalMode leaves sight mode, SightMode enters it.
    virtual void UIChangeAimMode(data::EAimMode mode) = 0;
    virtual void TryPlaySaving(std::int32_t playerID) = 0;
    virtual void TryExecute(std::int32_t playerID) = 0;
};

}  // namespace kestrow::battle
