// The weapon switch and the reloads, in one piece or shell by shell.

#include "battle/actions/ActionGun.h"
#include "battle/actions/LocalWeaponModel.h"
#include "battle/actions/PlayerActionMachine.h"
#include "battle/actions/PlayerActionStates.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/InputManager.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerWeapons.h"
#include "battle/session/GamePlayProxy.h"

namespace kestrow::battle {

namespace {

constexpr float kStepReloadBeginTime = 0.5f;
constexpr float kStepReloadEndTime = 1.0f;

}  // namespace

// --- the weapon switch ---

void PlayerActionDrawoutState::Enter() {
    const float half = machine().actionPreset().drawnOutTime * 0.5f;
    SetKeepTime(half);
    isEnterWeaponTakeOut = true;
    isEnterFinalFrame = true;
    m_subState = CURRENT_WEAPON_TAKEOUT;
    m_takeOutTime = half;
    nextState = EActionState::None;
}

void PlayerActionDrawoutState::Process() {
    PlayerActionMachine& m = machine();
    nextState = m.CheckEnterState({EActionState::HoldSkill, EActionState::Rush});
    if (nextState == EActionState::None) {
        if (isEnterWeaponTakeOut) {
            ILocalPlayer* player = m.mainPlayer();
            if (player != nullptr) {
                ChangeWeapon(player->weapons().nextWeaponKey);
            }
            if (LocalWeaponModel* weapon = m.currentWeapon()) {
                weapon->TakeOut(m_takeOutTime);
            }
            const bool releaseGun = m.isCurrentWeaponPressHoldReleaseFire();
            if (m.firingFlag && releaseGun) {
                m.TryHoldFire(true);
                m.TryFire(false);
            } else if (m.holdFireTrigger && !m.firingFlag && !releaseGun) {
                m.TryFire(true);
                m.TryHoldFire(false);
            }
            isEnterWeaponTakeOut = false;
        } else if (IsProcessFinished()) {
            if (m.CheckEnterState(EActionState::AimRotate)) {
                nextState = EActionState::AimRotate;
            } else if (m.CheckEnterState(EActionState::Idle)) {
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
    PlayerActionMachine& m = machine();
    ILocalPlayer* player = m.mainPlayer();
    if (player == nullptr) {
        return;
    }
    const bool wasReleaseGun = m.isCurrentWeaponPressHoldReleaseFire();
    player->weapons().ChangeGunModelAndData(weaponKey);
    const bool isReleaseGun = m.isCurrentWeaponPressHoldReleaseFire();
    if (wasReleaseGun && !isReleaseGun) {
        if (m.holdFireTrigger) {
            m.TryHoldFire(false);
            m.TryFire(true);
        } else {
            m.TryHoldFire(false);
            m.TryFire(false);
        }
    } else if (isReleaseGun && !wasReleaseGun && m.firingFlag) {
        m.TryHoldFire(true);
        m.TryFire(false);
    }
    if (m.isAutoFire) {
        if (auto* input = m.services().client.get<InputManager>()) {
            input->RemoveByInputType(EInputType::FireButtonPress);
            input->RemoveByInputType(EInputType::FireButtonRelease);
        }
    }
    const data::battle::GunData* gun = m.currentWeaponData();
    if (gun == nullptr || action_gun::IsSkillGun(gun) || m.isAutoFire) {
        m.TryHoldFire(false);
        m.TryFire(false);
    }
}

void PlayerActionDrawoutState::Exist() {
    PlayerActionMachine& m = machine();
    ILocalPlayer* player = m.mainPlayer();
    if (player != nullptr) {
        if (player->weapons().lastFireOrCancelSkill) {
            if (IPlayerDisplayObject* display = m.displayObject()) {
                display->SetAllowPlayerChangeWeapon(false);
            }
            if (const WeaponBehaviour* held = player->currentWeapon()) {
                ChangeWeapon(held->gunID);
            }
        }
        player->weapons().lastFireOrCancelSkill = true;
    }
    PlayerActionTimeStateBase::Exist();
}

// --- the reloads ---

void PlayerActionReloadState::ResetValue() {
    ResetBeginTime();
    m_isNewSubStateEnter = true;
}

void PlayerActionReloadState::SetSubState(EStepReload subState) {
    m_reloadSubState = subState;
    ResetValue();
}

void PlayerActionReloadState::Enter() {
    PlayerActionMachine& m = machine();
    const data::battle::GunData* gun = m.currentWeaponData();
    isStepReload = action_gun::LoadBulletNumOnce(gun) >= 0;
    if (!isStepReload && !action_gun::IsRpg(gun)) {
        if (IPlayerDisplayObject* display = m.displayObject()) {
            display->PlayReload(action_gun::RechargeCd(gun));
        }
    }
    if (LocalWeaponModel* weapon = m.currentWeapon()) {
        weapon->Reload();
    }
    SetSubState(EStepReload::ReloadBegin);
}

EActionState PlayerActionReloadState::GetNextState(std::initializer_list<EActionState> states) {
    return machine().CheckEnterState(states);
}

void PlayerActionReloadState::HandOver(EActionState next) {
    PlayerActionMachine& m = machine();
    m.EnterState(next);
    Exist();
}

void PlayerActionReloadState::Process() {
    PlayerActionMachine& m = machine();
    if (m_isExistReloadEnd) {
        DoReloadEnd(Finish::F2);
        return;
    }
    nextState = GetNextState({EActionState::Drawout, EActionState::PlaySaving, EActionState::Execute});
    if (nextState == EActionState::None) {
        const LocalWeaponModel* weapon = m.currentWeapon();
        if (weapon != nullptr) {
            const bool shotgun = weapon->isShotgun();
            bool askAimRotate = false;
            if (shotgun && m.aim && !m.firingFlag) {
                askAimRotate = weapon->isMagazineFull();
            } else {
                askAimRotate =
                    (!weapon->isSpiner() && m.aim && !weapon->isCurrentMagazineIsEmpty()) || shotgun;
            }
            if (askAimRotate && m.CheckEnterState(EActionState::AimRotate)) {
                nextState = EActionState::AimRotate;
            }
        }
    }
    if (nextState == EActionState::None) {
        nextState = DoReload();
        if (nextState == EActionState::None) {
            return;
        }
        if (nextState == EActionState::Idle) {
            HandOver(EActionState::Idle);
            return;
        }
    }
    if (!isStepReload) {
        HandOver(nextState);
        return;
    }
    m_reloadSubState = EStepReload::ReloadEnd;
    m_isExistReloadEnd = true;
    ResetValue();
}

void PlayerActionReloadState::CompleteStep() {
    if (LocalWeaponModel* weapon = machine().currentWeapon()) {
        weapon->RechargeComplete();
    }
    if (auto* play = machine().services().client.proxy<GamePlayProxy>()) {
        play->SendReloadComplete();
    }
}

EActionState PlayerActionReloadState::DoReload() {
    PlayerActionMachine& m = machine();
    const data::battle::GunData* gun = m.currentWeaponData();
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
    IPlayerDisplayObject* display = m.displayObject();
    switch (m_reloadSubState) {
        case EStepReload::ReloadBegin:
            SetKeepTime(kStepReloadBeginTime);
            if (m_isNewSubStateEnter) {
                m_isNewSubStateEnter = false;
                if (display != nullptr) {
                    display->PlayStepReloadBegin(kStepReloadBeginTime);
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
                    display->PlayStepReloadNormal(step);
                }
            }
            if (IsProcessFinished()) {
                CompleteStep();
                const LocalWeaponModel* weapon = m.currentWeapon();
                if (weapon == nullptr || weapon->isBulletEmpty() || weapon->isMagazineFull()) {
                    SetSubState(EStepReload::ReloadEnd);
                } else {
                    ResetValue();
                    if (LocalWeaponModel* w = m.currentWeapon()) {
                        w->Reload();
                    }
                }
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
        if (IPlayerDisplayObject* display = machine().displayObject()) {
            display->PlayStepReloadEnd(kStepReloadEndTime);
        }
    }
    if (!IsProcessFinished()) {
        return;
    }
    if (finish == Finish::F1) {
        if (machine().CheckEnterState(EActionState::Idle)) {
            nextState = EActionState::Idle;
        }
        return;
    }
    FinishInterrupted();
}

void PlayerActionReloadState::FinishInterrupted() {
    PlayerActionMachine& m = machine();
    EActionState next = nextState;
    switch (next) {
        case EActionState::HoldSkill:
            if (m.castSkillTrigger) {
                next = EActionState::Idle;
                m.castSkillTrigger = false;
                m.ClearCurrentUsingSlotID();
            }
            break;
        case EActionState::AimRotate:
            if (m.isCurrentWeaponPressHoldReleaseFire()) {
                if (m.firingFlag) {
                    m.TryFire(false);
                    m.TryHoldFire(false);
                    next = EActionState::Idle;
                }
            } else if (!m.firingFlag) {
                next = EActionState::Idle;
            }
            break;
        case EActionState::Rush:
            if (!m.rush) {
                next = EActionState::Idle;
            }
            break;
        case EActionState::PlaySaving:
        case EActionState::Execute:
            next = EActionState::Idle;
            m.executePlayerID = -1;
            m.execute = false;
            m.playSaving = false;
            break;
        default:
            break;
    }
    HandOver(next);
}

void PlayerActionReloadState::Exist() {
    m_isNewSubStateEnter = false;
    isStepReload = false;
    m_isExistReloadEnd = false;
    m_reloadSubState = EStepReload::ReloadBegin;
    nextState = EActionState::None;
    PlayerActionTimeStateBase::Exist();
}

}  // namespace kestrow::battle
