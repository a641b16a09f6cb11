/*
 * Builds each state as a final class over ActionState, whose template arguments fix its enum
 * value, its timed or untimed base and the faces it can reach. A state that leaves through
 * SwitchTo runs its own Exist before the next one is entered, whereas the reload's HandOver enters
 * the successor first. Because the objects are reused, fields such as a stored successor keep
 * their content between visits until the state's own code resets them. An empty Exist on a timed
 * state replaces the base's clock restart, so its clock is next restarted by Init or
 * ResetBeginTime.
 */
#pragma once
// The local player's action states, each made once per battle by the state factory and reused:
// the idle hub; raising, firing and lowering the gun; the weapon switch and the reloads; the
// special moves (free fall, vault, roll, rush, assault, stagger, saving and executing).

#include <cstdint>

#include "battle/actions/PlayerActionStateBase.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "engine/Math.h"

namespace kestrow::battle {

class JumpTriggerComponent;

// Has no triggers face, so it cannot read or clear a request directly; whatever it does about
// input goes through the entry rules.
class PlayerActionIdleState final
    : public ActionState<EActionState::Idle, PlayerActionStateBase, IActionEntry, IActionPlayer> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Process() override;
};

// --- the gun raised, fired and lowered ---

class PlayerActionAimRotate final : public ActionState<EActionState::AimRotate, PlayerActionTimeStateBase,
                                                       IActionEntry, PlayerActionTriggers, IActionPlayer> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Process() override;
    // The factory gives this state no duration. Until Init or SetKeepTime supplies one, the keep
    // time of 0 makes the base report it as finished.
    void Exist() override {}
};

// Handed out with a duration of 0, so the base reports full progress on the first poll unless the
// state sets a longer time for itself.
class PlayerActionPutUpGunState final
    : public ActionState<EActionState::PutupGun, PlayerActionTimeStateBase, IActionEntry,
                         PlayerActionTriggers, IActionPlayer> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Process() override;
    void Exist() override;

private:
    // Starts at None, a value for which the factory makes no object, and is not touched by the
    // base or the factory.
    EActionState nextState = EActionState::None;
};

// Sits on the untimed base, unlike the raising and lowering states around it, so no elapsed
// duration in the base can end it.
class PlayerActionAim final : public ActionState<EActionState::Aim, PlayerActionStateBase, IActionEntry,
                                                 PlayerActionTriggers, IActionPlayer> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Process() override;
    void Exist() override;

private:
    EActionState m_nextState = EActionState::None;
};

enum class EFireSubState : std::int32_t { Firiing = 0, KeepFire = 1 };

// Built on the untimed base: the factory restarts nothing when it hands this state out, and the
// end time and sub-state below are its own to reset.
class PlayerActionFireState final
    : public ActionState<EActionState::Fire, PlayerActionStateBase, IActionEntry, PlayerActionTriggers,
                         IActionPlayer, IActionWorld, IActionSkills> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Process() override;
    void Exist() override;

    void EnterNextState(EActionState next);
    EActionState CheckInterrupState();
    // One gun shot: its hit records, the local hits, the events, the report and the effects.
    void Fire();
    void RPGFire();
    bool playerCanFire() const;
    EFireSubState fireSubState() const { return m_fireSubState; }

private:
    EActionState m_nextState = EActionState::None;
    bool m_fireOnece = false;
    float m_endFireTime = 0;
    EFireSubState m_fireSubState = EFireSubState::Firiing;
};

// Runs beside the main slot after the gun is lowered; never entered into it.
class PlayerActionExitFireState final
    : public ActionState<EActionState::ExitFire, PlayerActionTimeStateBase, IActionEntry> {
public:
    using ActionState::ActionState;
    // Entering and leaving do nothing, so the time runs from the moment the factory hands the
    // object out, and Process is the only step with work in it.
    void Enter() override {}
    void Exist() override {}
    void Process() override;
};

// The factory reads FireCdTime from the current weapon on each request, so a weapon change between
// two visits is picked up without any code here.
class PlayerActionChamBeringState final
    : public ActionState<EActionState::Chambering, PlayerActionTimeStateBase, IActionEntry, IActionPlayer> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Process() override;
    void Exist() override {}
};

// --- the weapon switch and the reloads ---

class PlayerActionDrawoutState final
    : public ActionState<EActionState::Drawout, PlayerActionTimeStateBase, IActionEntry, PlayerActionTriggers,
                         IActionPlayer, IActionWorld> {
public:
    // The two values m_subState can be compared with; a new object starts in the take-out phase.
    static constexpr int LAST_WEAPON_TAKEBACK = 0;
    static constexpr int CURRENT_WEAPON_TAKEOUT = 1;

    using ActionState::ActionState;
    void Enter() override;
    void Process() override;
    void Exist() override;
    void ChangeWeapon(int weaponKey);

private:
    int m_subState = CURRENT_WEAPON_TAKEOUT;
    bool isEnterWeaponTakeOut = false;
    bool isEnterFinalFrame = false;
    [[maybe_unused]] float m_takeBackTime = 0;
    float m_takeOutTime = 0;
    EActionState nextState = EActionState::None;
};

// Each request sets the current gun's RechargeCd as the duration. The sub-state and the step flag
// divide the visit into phases on top of that single clock, and the Finish value tells DoReloadEnd
// which ending applies.
class PlayerActionReloadState final
    : public ActionState<EActionState::Reload, PlayerActionTimeStateBase, IActionEntry, PlayerActionTriggers,
                         IActionPlayer, IActionWorld, IActionSkills> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Process() override;
    void Exist() override;

    EStepReload reloadSubState() const { return m_reloadSubState; }
    bool stepReload() const { return isStepReload; }

private:
    enum class Finish { F1, F2 };

    EActionState GetNextState(std::initializer_list<EActionState> states);
    EActionState DoReload();
    void DoReloadEnd(Finish finish);
    void ResetValue();
    void SetSubState(EStepReload subState);
    // One completed reload step: the magazine refilled and the server told.
    void CompleteStep();
    // Enters the successor first, then leaves the reload.
    void HandOver(EActionState next);
    void FinishInterrupted();

    bool m_isNewSubStateEnter = false;
    EStepReload m_reloadSubState = EStepReload::ReloadBegin;
    bool isStepReload = false;
    EActionState nextState = EActionState::None;
    bool m_isExistReloadEnd = false;
};

// --- the special moves ---

enum class EFallState : std::int32_t { None = 0, Fall = 1, Land = 2 };

class PlayerActionFreeFall final
    : public ActionState<EActionState::FreeFall, PlayerActionTimeStateBase, IActionEntry, IActionPlayer> {
public:
    using ActionState::ActionState;
    // Clears the phase left by the previous fall, so a reused object does not begin in Land. The
    // factory has already started the 0.5 clock by then, and BeginFreeFall is a separate call.
    void Enter() override { fallState = EFallState::None; }
    void Process() override;
    void Exist() override;
    void BeginFreeFall();
    EFallState state() const { return fallState; }

private:
    EFallState fallState = EFallState::None;
};

enum class ESpeedVaultState : std::int32_t { Ready = 0, TakeOff = 1, SpeedVault = 2, Land = 3 };

// Keeps three durations of its own, one for each phase after Ready, because the timed base could
// hold only one.
class PlayerActionSpeedVault final
    : public ActionState<EActionState::SpeedVault, PlayerActionStateBase, IActionEntry, IActionPlayer> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Process() override;
    void Exist() override {}
    void BeginSpeedVault();
    void FinishSpeedValut();
    // The machine's reset: the controller's scripted move is cancelled.
    void Reset();
    bool beginTrigger() const { return m_beginTrigger; }
    ESpeedVaultState vaultState() const { return speedVaultState; }

private:
    bool m_beginTrigger = false;
    // A borrowed pointer, null when no trigger is held. It does not notice the component being
    // destroyed, so it must not outlive it.
    const JumpTriggerComponent* m_activeJumpTrigger = nullptr;
    engine::Vector3 m_destionPosition;
    engine::Vector3 m_takeOffPositon;
    engine::Vector3 m_speedVaultForwad;
    ESpeedVaultState speedVaultState = ESpeedVaultState::Ready;
    float m_takeOffDuration = 0;
    float m_speedVaultDuration = 0;
    float m_landDuration = 0;
};

// The factory applies PlayerConfig::playerRollTime on each request, so a second roll starts from
// zero progress even though the object is the same.
class PlayerActionRoll final
    : public ActionState<EActionState::Roll, PlayerActionTimeStateBase, IActionEntry, IActionPlayer> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Process() override;
    void Exist() override;
};

// Unlike Assault it has no triggers face, so it cannot clear a rush request by itself and depends
// on the entry rules or outside code for that.
class PlayerActionRushState final
    : public ActionState<EActionState::Rush, PlayerActionStateBase, IActionEntry, IActionPlayer> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Process() override;
    void Exist() override;
};

class PlayerActionAssault final : public ActionState<EActionState::Assault, PlayerActionStateBase,
                                                     IActionEntry, PlayerActionTriggers, IActionPlayer> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Process() override;
    void Exist() override;
};

// Untimed and without the triggers face, so neither a base clock nor a request it reads directly
// can end it; the entry rules and the player are all it has to go by.
class PlayerActionStagger final
    : public ActionState<EActionState::Stagger, PlayerActionStateBase, IActionEntry, IActionPlayer> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Process() override;
    void Exist() override;
};

// Uses the timed base, but the factory supplies no duration. A time set in one visit therefore
// stays in the reused object until the next Init or SetKeepTime.
class PlayerActionPlaySaving final
    : public ActionState<EActionState::PlaySaving, PlayerActionTimeStateBase, IActionEntry,
                         PlayerActionTriggers, IActionPlayer, IActionWorld> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Process() override;
    void Exist() override {}
};

class PlayerActionExecute final
    : public ActionState<EActionState::Execute, PlayerActionTimeStateBase, IActionEntry, PlayerActionTriggers,
                         IActionPlayer, IActionWorld> {
public:
    using ActionState::ActionState;
    void Enter() override;
    void Process() override;
    void Exist() override {}

private:
    // Neither the base nor the factory clears this, so a value set in one visit is still there in
    // the next until this state's own code changes it.
    bool triggerEvent = false;
};

}  // namespace kestrow::battle
