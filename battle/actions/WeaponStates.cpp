// The weapon switch and the reloads, in one piece or shell by shell.

#include "battle/actions/ActionGun.h"
#include "battle/actions/LocalWeaponModel.h"
#include "battle/actions/PlayerActionFaces.h"
#include "battle/actions/PlayerActionStates.h"
#include "battle/actions/PlayerActionTriggers.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerGuns.h"
#include "battle/player/PlayerArms.h"
#include "battle/player/WeaponBehaviour.h"
#include "presentation/audio/PlayerAudios.h"

namespace kestrow::battle {

namespace {

// Seconds before and after the steps of a step reload, whose own length comes from the gun. Three
// steps of 0.6 s take about 0.5 + 3 * 0.6 + 1.0 = 3.3 s.
constexpr float kStepReloadBeginTime = 0.5f;
constexpr float kStepReloadEndTime = 1.0f;

}  // namespace

// --- the weapon switch ---

void PlayerActionDrawoutState::Enter() {
    // With a drawnOutTime of 0.8, both the state's keep time and the take-out get 0.4 s. The
    // weapon itself is not changed until Process runs.
    const float half = actor().actionPreset().drawnOutTime * 0.5f;
    SetKeepTime(half);
    isEnterWeaponTakeOut = true;
    isEnterFinalFrame = true;
    m_subState = CURRENT_WEAPON_TAKEOUT;
    m_takeOutTime = half;
    nextState = EActionState::None;
    if (ILocalPlayer* player = actor().mainPlayer()) {
        player->battlePlayer().audios().PlayChangeGun();
    }
}

void PlayerActionDrawoutState::Process() {
    // Asked first on every call, so a skill hold or rush allowed on the first one leaves before
    // the weapon change below.
    nextState = entry().CheckEnterState({EActionState::HoldSkill, EActionState::Rush});
    if (nextState == EActionState::None) {
        if (isEnterWeaponTakeOut) {
            ILocalPlayer* player = actor().mainPlayer();
            if (player != nullptr) {
                ChangeWeapon(player->guns().nextWeaponKey);
            }
            // Follows ChangeWeapon so that it is the new weapon that is taken out.
            if (LocalWeaponModel* weapon = actor().currentWeapon()) {
                weapon->TakeOut(m_takeOutTime);
            }
            // A fire request is turned into the kind the weapon now in hand uses: firing becomes a
            // hold for a hold-and-release gun, and a hold becomes firing for the others.
            const bool releaseGun = actor().isCurrentWeaponPressHoldReleaseFire();
            if (triggers().firingFlag && releaseGun) {
                entry().TryHoldFire(true);
                entry().TryFire(false);
            } else if (triggers().holdFireTrigger && !triggers().firingFlag && !releaseGun) {
                entry().TryFire(true);
                entry().TryHoldFire(false);
            }
            isEnterWeaponTakeOut = false;
        } else if (IsProcessFinished()) {
            if (entry().CheckEnterState(EActionState::AimRotate)) {
                nextState = EActionState::AimRotate;
            } else if (entry().CheckEnterState(EActionState::Idle)) {
                nextState = EActionState::Idle;
            }
            isEnterFinalFrame = false;
        }
    }
    if (nextState != EActionState::None) {
        SwitchTo(nextState);
    }
}

void PlayerActionDrawoutState::ChangeWeapon(int weaponKey) {
    ILocalPlayer* player = actor().mainPlayer();
    if (player == nullptr) {
        return;
    }
    // Has to be read before ChangeGunModelAndData, since the same question afterwards is answered
    // for the new weapon.
    const bool wasReleaseGun = actor().isCurrentWeaponPressHoldReleaseFire();
    player->guns().ChangeGunModelAndData(weaponKey);
    const bool isReleaseGun = actor().isCurrentWeaponPressHoldReleaseFire();
    if (wasReleaseGun && !isReleaseGun) {
        if (triggers().holdFireTrigger) {
            entry().TryHoldFire(false);
            entry().TryFire(true);
        } else {
            entry().TryHoldFire(false);
            entry().TryFire(false);
        }
    } else if (isReleaseGun && !wasReleaseGun && triggers().firingFlag) {
        entry().TryHoldFire(true);
        entry().TryFire(false);
    }
    if (triggers().isAutoFire) {
        reports().DropQueuedFirePresses();
    }
    // Comes last so that it overrides the conversion above: with no gun data, a skill gun or auto
    // fire, both fire requests are withdrawn.
    const data::battle::GunData* gun = actor().currentWeaponData();
    if (gun == nullptr || action_gun::IsSkillGun(gun) || triggers().isAutoFire) {
        entry().TryHoldFire(false);
        entry().TryFire(false);
    }
}

void PlayerActionDrawoutState::Exist() {
    ILocalPlayer* player = actor().mainPlayer();
    if (player != nullptr) {
        // Applies the held weapon again on leaving and bars weapon changes in the slots, unless
        // the flag was cleared beforehand. The flag is set again afterwards, so clearing it counts
        // for a single exit.
        if (player->guns().lastFireOrCancelSkill) {
            if (IPlayerDisplayObject* display = actor().displayObject()) {
                display->slots().SetAllowPlayerChangeWeapon(false);
            }
            if (const WeaponBehaviour* held = player->currentWeapon()) {
                ChangeWeapon(held->gunID);
            }
        }
        player->guns().lastFireOrCancelSkill = true;
    }
    PlayerActionTimeStateBase::Exist();
}

// --- the reloads ---

void PlayerActionReloadState::ResetValue() {
    ResetBeginTime();
    m_isNewSubStateEnter = true;
}

// Restarts the clock and arms the entry flag, which lets DoReload or DoReloadEnd play the
// sub-state's animation once.
void PlayerActionReloadState::SetSubState(EStepReload subState) {
    m_reloadSubState = subState;
    ResetValue();
}

void PlayerActionReloadState::Enter() {
    const data::battle::GunData* gun = actor().currentWeaponData();
    // Zero or more means loading step by step, a negative number in one piece. The one-piece
    // animation starts below; step animations start in DoReload.
    isStepReload = action_gun::LoadBulletNumOnce(gun) >= 0;
    if (!isStepReload && !action_gun::IsRpg(gun)) {
        if (IPlayerDisplayObject* display = actor().displayObject()) {
            display->drive().PlayReload(action_gun::RechargeCd(gun));
        }
    }
    if (LocalWeaponModel* weapon = actor().currentWeapon()) {
        weapon->Reload();
    }
    SetSubState(EStepReload::ReloadBegin);
}

EActionState PlayerActionReloadState::GetNextState(std::initializer_list<EActionState> states) {
    return entry().CheckEnterState(states);
}

// The parameter is a copy, so Exist can clear nextState without changing it. Callers return right
// after, because the state's fields are reset by then.
void PlayerActionReloadState::HandOver(EActionState next) {
    entry().EnterState(next);
    Exist();
}

void PlayerActionReloadState::Process() {
    // Once an interrupted step reload is closing, nothing new is asked: nextState keeps what
    // interrupted it until the ending's time is up.
    if (m_isExistReloadEnd) {
        DoReloadEnd(Finish::F2);
        return;
    }
    nextState = GetNextState({EActionState::Drawout, EActionState::PlaySaving, EActionState::Execute});
    if (nextState == EActionState::None) {
        const LocalWeaponModel* weapon = actor().currentWeapon();
        if (weapon != nullptr) {
            const bool shotgun = weapon->isShotgun();
            bool askAimRotate = false;
            // A shotgun that is aimed but not firing loads on until it is full; otherwise it asks
            // for AimRotate at once. Other weapons ask only while aiming with something in the
            // magazine, and snipers do not ask. With 3 of 5 shells and aim on, a shotgun asks only
            // if the firing flag is set.
            if (shotgun && triggers().aim && !triggers().firingFlag) {
                askAimRotate = weapon->isMagazineFull();
            } else {
                askAimRotate =
                    (!weapon->isSpiner() && triggers().aim && !weapon->isCurrentMagazineIsEmpty()) || shotgun;
            }
            if (askAimRotate && entry().CheckEnterState(EActionState::AimRotate)) {
                nextState = EActionState::AimRotate;
            }
        }
    }
    if (nextState == EActionState::None) {
        nextState = DoReload();
        if (nextState == EActionState::None) {
            return;
        }
        // For a step reload, Idle comes from its own finished ending, so no further ending is
        // played.
        if (nextState == EActionState::Idle) {
            HandOver(EActionState::Idle);
            return;
        }
    }
    if (!isStepReload) {
        HandOver(nextState);
        return;
    }
    // A step reload plays its ending first, while nextState holds the interrupting action for
    // FinishInterrupted.
    m_reloadSubState = EStepReload::ReloadEnd;
    m_isExistReloadEnd = true;
    ResetValue();
}

void PlayerActionReloadState::CompleteStep() {
    if (LocalWeaponModel* weapon = actor().currentWeapon()) {
        weapon->RechargeComplete();
    }
    reports().SendReloadComplete();
}

EActionState PlayerActionReloadState::DoReload() {
    const data::battle::GunData* gun = actor().currentWeaponData();
    EActionState next = EActionState::None;
    if (!isStepReload) {
        SetKeepTime(action_gun::RechargeCd(gun));
        if (IsProcessFinished()) {
            CompleteStep();
            next = GetNextState({EActionState::HoldSkill, EActionState::ChargeSkill, EActionState::DetonateC4,
                                 EActionState::Drawout, EActionState::Jump, EActionState::SpeedVault,
                                 EActionState::FreeFall, EActionState::Rush, EActionState::AimRotate,
                                 EActionState::Idle});
        }
        return next;
    }
    IPlayerDisplayObject* display = actor().displayObject();
    switch (m_reloadSubState) {
        case EStepReload::ReloadBegin:
            SetKeepTime(kStepReloadBeginTime);
            if (m_isNewSubStateEnter) {
                m_isNewSubStateEnter = false;
                if (display != nullptr) {
                    display->drive().PlayStepReloadBegin(kStepReloadBeginTime);
                }
            }
            if (IsProcessFinished()) {
                SetSubState(EStepReload::ReloadNormal);
            }
            break;
        case EStepReload::ReloadNormal: {
            const float step = action_gun::RechargeCd(gun);
            SetKeepTime(step);
            if (m_isNewSubStateEnter) {
                m_isNewSubStateEnter = false;
                if (display != nullptr) {
                    display->drive().PlayStepReloadNormal(step);
                }
            }
            if (IsProcessFinished()) {
                // Done before the tests below, which need the magazine as it is after this step.
                CompleteStep();
                const LocalWeaponModel* weapon = actor().currentWeapon();
                if (weapon == nullptr || weapon->isBulletEmpty() || weapon->isMagazineFull()) {
                    SetSubState(EStepReload::ReloadEnd);
                } else {
                    // The same sub-state runs again for the next step, with its clock and
                    // animation restarted.
                    ResetValue();
                    if (LocalWeaponModel* w = actor().currentWeapon()) {
                        w->Reload();
                    }
                }
                // These actions can interrupt between steps, once the finished one has been
                // counted and reported.
                next = GetNextState({EActionState::HoldSkill, EActionState::ChargeSkill,
                                     EActionState::DetonateC4, EActionState::Drawout, EActionState::Jump,
                                     EActionState::SpeedVault, EActionState::FreeFall, EActionState::Rush});
            }
            break;
        }
        case EStepReload::ReloadEnd:
            DoReloadEnd(Finish::F1);
            next = nextState;
            break;
    }
    return next;
}

void PlayerActionReloadState::DoReloadEnd(Finish finish) {
    SetKeepTime(kStepReloadEndTime);
    if (m_isNewSubStateEnter) {
        m_isNewSubStateEnter = false;
        if (IPlayerDisplayObject* display = actor().displayObject()) {
            display->drive().PlayStepReloadEnd(kStepReloadEndTime);
        }
    }
    if (!IsProcessFinished()) {
        return;
    }
    // F1 is the ordinary ending and leaves Idle in nextState for Process to hand over; F2 follows
    // an interruption and hands over by itself.
    if (finish == Finish::F1) {
        if (entry().CheckEnterState(EActionState::Idle)) {
            nextState = EActionState::Idle;
        }
        return;
    }
    FinishInterrupted();
}

void PlayerActionReloadState::FinishInterrupted() {
    // The ending took time, so what interrupted the reload may no longer be wanted, and the cases
    // below can replace it with Idle. Actions without a case, such as Drawout or Jump, go through
    // as they are.
    EActionState next = nextState;
    switch (next) {
        case EActionState::HoldSkill:
            if (triggers().castSkillTrigger) {
                next = EActionState::Idle;
                triggers().castSkillTrigger = false;
                skills().ClearCurrentUsingSlotID();
            }
            break;
        case EActionState::AimRotate:
            // A hold-and-release gun with the firing flag set loses both requests and goes to
            // Idle; any other gun needs that flag to enter AimRotate.
            if (actor().isCurrentWeaponPressHoldReleaseFire()) {
                if (triggers().firingFlag) {
                    entry().TryFire(false);
                    entry().TryHoldFire(false);
                    next = EActionState::Idle;
                }
            } else if (!triggers().firingFlag) {
                next = EActionState::Idle;
            }
            break;
        case EActionState::Rush:
            if (!triggers().rush) {
                next = EActionState::Idle;
            }
            break;
        case EActionState::PlaySaving:
        case EActionState::Execute:
            // These two are dropped altogether, with their triggers cleared so that they do not
            // ask for the same action again after the reload.
            next = EActionState::Idle;
            triggers().executePlayerID = -1;
            triggers().execute = false;
            triggers().playSaving = false;
            break;
        default:
            break;
    }
    HandOver(next);
}

void PlayerActionReloadState::Exist() {
    m_isNewSubStateEnter = false;
    isStepReload = false;
    // Enter does not reset this flag; left set, it would send the next reload straight to its
    // ending.
    m_isExistReloadEnd = false;
    m_reloadSubState = EStepReload::ReloadBegin;
    nextState = EActionState::None;
    PlayerActionTimeStateBase::Exist();
}

}  // namespace kestrow::battle
