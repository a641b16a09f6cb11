#pragma once
// The local player's action state machine as the input handlers, the player's state facade and
// the move frames read and trigger it. The machine with its states comes with the player
// actions; every trigger only stores a request that the states take up in their next step.

#include <cstdint>

#include <memory>

#include "battle/player/State.h"
#include "data/battle/PlayerData.h"
#include "data/battle/PlayerRecords.h"
#include "engine/Math.h"

namespace kestrow::battle {

class LocalWeapon;
class IPlayerDisplayObject;

enum class EActionState : std::int32_t {
    None = 0,
    Idle = 1,
    Drawout = 2,
    Reload = 3,
    Chambering = 4,
    HoldSkill = 5,
    CastSkill = 6,
    DetonateC4 = 7,
    PutupGun = 8,
    Jump = 9,
    FreeFall = 10,
    SpeedVault = 11,
    ExitFire = 12,
    ChargeSkill = 13,
    CancelUseRiot = 14,
    HoldRiot = 15,
    RiotIdle = 16,
    AimRotate = 17,
    Rush = 18,
    Aim = 19,
    Fire = 20,
    PlaySaving = 21,
    Execute = 22,
    Roll = 23,
    Assault = 24,
    Stagger = 25
};

enum class EHoldSkillSubState : std::int32_t { preCast = 0, hold = 1 };
enum class EStepReload : std::int32_t { ReloadBegin = 0, ReloadNormal = 1, ReloadEnd = 2 };

class PlayerActionBehaviour : public StateController {
public:
    using StateController::StateController;

    // --- what the machine is doing ---
    virtual EActionState actionState() const = 0;
    virtual bool canAction() const = 0;
    virtual void SetCanAction(bool value) = 0;
    virtual bool firing() const = 0;
    // The fire control is held on a gun that fires on release.
    virtual bool holdFire() const = 0;
    // The auto-fire option the aim assist drives.
    virtual bool autoFire() const = 0;
    // The gun in hand fires on release (a rocket launcher; a sniper with auto-enter-sight on).
    virtual bool isCurrentWeaponPressHoldReleaseFire() const = 0;
    virtual bool isUsingRiot() const = 0;
    virtual bool isUsingSkill() const = 0;
    virtual bool isRollMove() const = 0;
    virtual bool isRollStand() const = 0;
    virtual bool isAssault() const = 0;
    virtual bool canFreeFall() const = 0;
    virtual bool canReload() const = 0;
    virtual bool canUseSkill() const = 0;
    virtual bool canSpeedValut() const = 0;
    virtual bool canHoldSkill() const = 0;
    virtual bool canCastSkill() const = 0;
    virtual bool canHoldRiot() const = 0;
    virtual bool canDropRiot() const = 0;
    virtual bool canRoll() const = 0;
    virtual bool canEnterPutUpGun() const = 0;
    virtual bool canEnterFire() const = 0;
    virtual bool canDrawout() const = 0;
    virtual bool isMoveLimit4SpeedValut() const = 0;
    virtual bool isInExistFire() const = 0;
    virtual float existFirePercent() const = 0;
    virtual float processPercent() const = 0;
    virtual bool isRiotPreCast() const = 0;
    virtual bool isRiotHold() const = 0;
    virtual bool isRiotDrop() const = 0;
    virtual bool isReloading() const = 0;
    virtual bool isChambering() const = 0;
    // 0: none.
    virtual std::int32_t currentUsingSkillID() const = 0;
    // -1: none.
    virtual std::int32_t currentUsingSlotID() const = 0;
    virtual std::int32_t currentUsedSummonedUID() const = 0;

    // --- the current state object's phase (read by the move frame's action bits) ---
    virtual EHoldSkillSubState holdSkillSubState() const = 0;
    virtual EStepReload reloadSubState() const = 0;
    virtual bool speedVaultBeginTrigger() const = 0;

    // --- triggers ---
    virtual void TryAim(bool aim) = 0;
    virtual void TryFire(bool fire) = 0;
    virtual void TryHoldFire(bool hold) = 0;
    virtual void TryCancleHoldFire() = 0;
    // Arms (or disarms) the one shot of an auto-firing sniper.
    virtual void TryAutoSniperFire(bool fire) = 0;
    virtual void SetAutoFire(bool autoFire) = 0;
    virtual void TryReload() = 0;
    virtual void TryRoll() = 0;
    virtual void TryRush() = 0;
    virtual void TryEndRush() = 0;
    virtual void TryAssault(bool assault) = 0;
    virtual void TryPlaySaving(std::int32_t playerID) = 0;
    virtual void TryExecute(std::int32_t playerID) = 0;

    // The target of a skill cast against one player; written by the skill handlers.
    virtual void SetSkillTargetPlayerID(std::int32_t playerID) = 0;

    // --- the skill triggers the skill buttons set ---
    // An instant skill; ignored while one is already asked for.
    virtual void TryUseSkill(std::int32_t slotID, std::int32_t skillID) = 0;
    virtual void TryHoldSkill(std::int32_t slotID, std::int32_t skillID) = 0;
    virtual void TryHoldRiot(std::int32_t slotID, std::int32_t skillID) = 0;
    // Drops a pending hold request with its skill and slot.
    virtual void TryCancelHoldSkillInput() = 0;
    virtual void TryCastSkill() = 0;
    virtual void TryPressRemote() = 0;
    // The skill-target checks of the targeted skills; each found target becomes the skill's.
    virtual bool CheckHuntPlayer(float range, std::int32_t& playerID) = 0;
    virtual bool CheckCutterPlayer(float range, std::int32_t& playerID) = 0;

    // --- what the local player's controller drives ---
    // The machine's links; the controller that owns it owns the display and the weapon too.
    virtual void Init(std::shared_ptr<data::PlayerData> playerData, IPlayerDisplayObject* display,
                      LocalWeapon* currentWeapon) = 0;
    // One step of the states (fire reports are queued here); once per physics step.
    virtual void UpdateAction() = 0;
    // Back to idle with every trigger dropped.
    virtual void Reset() = 0;
    // The gates the controller sets each frame.
    virtual void SetNeedUpdateState(bool value) = 0;
    // Switches at once, leaving the current state (the weapon-change rules force Idle and Drawout).
    virtual void ForceChangeState(EActionState state) = 0;
    virtual void TryDrawout() = 0;
    virtual void TrySpeedVault() = 0;
    // Starts the parallel free fall (the controller's call once the player drops off a height).
    virtual void BeginFreeFall() = 0;
    // Leaves the hold-skill state.
    virtual void TryExistHoldSkillState() = 0;
    virtual void ChangeToHoldRiot(std::int32_t riotUID, std::int32_t slotID, std::int32_t skillID) = 0;
    virtual void ChangeToRiotIdle() = 0;
    virtual void TryCancleHoldRiot() = 0;
    virtual void BeHited(data::EHitPart hitPart, float reduceAccuracy) = 0;
    // The parallel free-fall state exists and is falling.
    virtual bool isParallelFreeFalling() const = 0;

    // --- the placement preview of a summoned object ---
    virtual void UpdateAssistShadow() = 0;
    virtual void HideAssistShadow() = 0;
    // Destroys the preview at once when there is one.
    virtual void ClearAssistShadow() = 0;
    virtual engine::Vector3 assistShadowPosition() const = 0;
    virtual engine::Quaternion assistShadowRotataion() const = 0;
    // A new uid for a summoned object this player makes.
    virtual std::int32_t generateMotionItemUID() = 0;
};

}  // namespace kestrow::battle
