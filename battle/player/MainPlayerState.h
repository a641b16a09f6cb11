#pragma once
// The read-only view of what the main player is doing: its movement, action and sight state and
// its battle data. Every reader (input handlers, movement, HUD, aim, camera, effects) asks this
// facade. It holds nothing but its four links, computes each answer on each read, and gives a
// fixed answer for a part that is missing, so it can be asked before the player is fully built.
// The controller owns it together with the parts it reads.

#include <cstdint>

#include "battle/player/MainPlayerParts.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/player/PlayerSightBehaviour.h"
#include "data/battle/PlayerData.h"
#include "engine/Math.h"

namespace kestrow::battle {

class MainPlayerState {
public:
    // Binds the four parts (any may be none; none again unbinds them).
    void Init(IMainPlayerCtrl* mainPlayer, PlayerActionBehaviour* actionBehaviour,
              IMainPlayerMovement* moveBehaviour, PlayerSightBehaviour* sightBehaviour);

    IMainPlayerCtrl* mainPlayer() const { return m_mainPlayer; }
    PlayerActionBehaviour* actionBehaviour() const { return m_actionBehaviour; }
    IMainPlayerMovement* moveBehaviour() const { return m_moveBehaviour; }
    PlayerSightBehaviour* sightBehaviour() const { return m_sightBehaviour; }
    data::PlayerData* m_mainPlayerData() const;

    // --- movement ---
    bool isSquat() const;
    float moveDirectionAngleForAnimation() const;
    bool isOnGround() const;
    engine::Vector3 moveVelocity() const;
    float moveSpeed() const;
    float lastMoveSpeed() const;
    bool isMoving() const;
    bool isUIMoving() const;
    engine::Vector2 uiMovingValue() const;
    float maxMoveSpeed() const;
    engine::Vector3 supposedMotionVelocity() const;
    float TurnToAimPosTime() const;
    float normalRunRotateAngleThisFrame() const;
    EMoveDirction nextMoveDirectionType() const;
    bool jumping() const;
    bool falling() const;
    std::int32_t fallingType() const;

    // --- actions ---
    EActionState actionStateType() const;
    State* currentState() const;
    bool isUsingRiot() const;
    bool useItemMoveParam() const;
    bool canAction() const;
    bool isUsingSkill() const;
    bool isRolling() const;
    bool isRollMove() const;
    bool isRollStand() const;
    bool canFreeFall() const;
    bool canReload() const;
    bool canUseSkill() const;
    bool canSpeedValut() const;
    bool canHoldSkill() const;
    bool canCastSkill() const;
    bool canHoldRiot() const;
    bool canDropRiot() const;
    bool canRoll() const;
    bool canEnterPutUpGun() const;
    bool canEnterFire() const;
    bool canDrawout() const;
    bool isMoveLimit4SpeedValut() const;
    bool isInExistFire() const;
    float existFirePercent() const;
    float actionProcessPercent() const;
    bool isRiotPreCast() const;
    bool isRiotHold() const;
    bool isRiotDrop() const;
    bool isReloading() const;
    bool isChambering() const;
    std::int32_t currentCastingSkillID() const;
    std::int32_t currentUsingSlot() const;
    std::int32_t lastUsedSummonedUID() const;
    // The skill row's crosshair type of the skill being cast; -1 without a row.
    std::int32_t curSkillCrosshairType() const;
    bool isFiring() const;
    bool isRush() const;

    // --- sight ---
    bool isAimMode() const;
    bool isNormalMode() const;
    float aimModeFOV() const;
    float sightInTime() const;

    // --- battle data ---
    data::EPlayerState playerState() const;
    data::EAimMode currentAimMode() const;
    bool autoRush() const;
    bool canBeLocked() const;
    bool isSilent() const;
    bool isSubmitingResource() const;
    bool usingPrecise_Strike() const;
    // Buffs that bar weapon changes are not applied to the battle data yet: always false.
    bool isSkillLimitChangeWeapon() const;

    // --- derived ---
    bool isWASDMove() const;
    bool isAssault() const;
    bool canJump() const;
    bool canSquat() const;
    bool isAimFiring() const;
    bool canUseAimSight() const;
    bool isNeedPutUpGunForAnimator() const;

private:
    IMainPlayerCtrl* m_mainPlayer = nullptr;
    PlayerActionBehaviour* m_actionBehaviour = nullptr;
    IMainPlayerMovement* m_moveBehaviour = nullptr;
    PlayerSightBehaviour* m_sightBehaviour = nullptr;
};

}  // namespace kestrow::battle
