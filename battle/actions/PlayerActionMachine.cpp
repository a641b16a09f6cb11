#include "battle/actions/PlayerActionMachine.h"

#include "battle/actions/ActionGun.h"
#include "battle/actions/LocalWeaponModel.h"
#include "battle/actions/PlayerActionStates.h"
#include "battle/player/JumpTrigger.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/PlayerConfig.h"
#include "config/rows/ArsenalRows.h"
#include "data/battle/SlotData.h"
#include "engine/GameObject.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

PlayerActionMachine::PlayerActionMachine(engine::Transform& root, PlayerActionServices services)
    : PlayerActionBehaviour(&root),
      m_services(std::move(services)),
      m_placement(std::make_unique<PlayerActionPlacement>(*this, *this, m_services.assistShadows)),
      m_skillTargets(std::make_unique<PlayerActionSkillTargets>(*this, m_services.client, *m_triggers)) {}

PlayerActionMachine::~PlayerActionMachine() {
    if (auto events = m_events.lock(); events != nullptr && m_turnOffAdrenalineRegistered) {
        events->UnRegister(framework::DispatchableKeyView(MessageDefine::mainPlayerTurnOffAdrenaline),
                           m_turnOffAdrenaline);
    }
}

// --- life cycle ---

void PlayerActionMachine::Init(std::shared_ptr<data::PlayerData> playerData, IPlayerDisplayObject* display,
                               LocalWeapon* /*currentWeapon*/) {
    m_stateFactory = std::make_unique<PlayerActionStateFactory>(
        ActionStateKit{*this, *this, {*this, *m_triggers, *this, *this, *this, *m_placement}});
    m_playerData = std::move(playerData);
    m_displayObject = display;
    if (m_playerData) {
        m_actionPreset = m_playerData->actionPreset;
    }
    // The controller is the component beside the machine on the player's root.
    if (const engine::Transform* root = transform()) {
        m_mainPlayer = root->gameObject().GetComponent<ILocalPlayer>();
    }
    if (auto* events = m_services.client.events(); events != nullptr && !m_turnOffAdrenalineRegistered) {
        m_events = m_services.client.sharedManager<framework::EventManager>();
        m_turnOffAdrenaline = framework::Callback<>([this] { OnTurnOffAdrenaline(); });
        events->Register(framework::DispatchableKey(MessageDefine::mainPlayerTurnOffAdrenaline),
                         m_turnOffAdrenaline);
        m_turnOffAdrenalineRegistered = true;
    }
    Reset();
}

void PlayerActionMachine::OnTurnOffAdrenaline() {
    UpdateAction();
}

void PlayerActionMachine::UpdateAction() {
    if (m_stateFactory == nullptr) {
        return;
    }
    if (m_triggers->needUpdateState) {
        if (LocalWeaponModel* weapon = currentWeapon()) {
            weapon->PhysicsStep();
        }
        m_sideStates->Process();
        if (!m_isActionStateSuspend) {
            if (CheckEnterState(EActionState::Stagger)) {
                if (actionState() != EActionState::Stagger && m_currentState != nullptr) {
                    m_currentState->Exist();
                }
                EnterState(EActionState::Stagger);
            } else if (CheckEnterState(EActionState::Roll)) {
                if (m_currentState != nullptr) {
                    m_currentState->Exist();
                }
                EnterState(EActionState::Roll);
            }
            if (m_currentState != nullptr) {
                m_currentState->Process();
            }
            m_riotSlot->Process();
        }
    }
    currentStateForDebug = actionState();
    currentRiotStateForDebug = riotActionState();
}

void PlayerActionMachine::Reset() {
    if (m_stateFactory == nullptr) {
        return;
    }
    if (auto* vault = dynamic_cast<PlayerActionSpeedVault*>(m_currentState)) {
        vault->Reset();
    }
    m_isActionStateSuspend = false;
    if (m_currentState != nullptr && actionState() != EActionState::Idle) {
        m_currentState->Exist();
    }
    EnterState(EActionState::Idle);
    if (m_riotSlot->state() == nullptr) {
        SetRiotState(EActionState::RiotIdle);
    }
    m_triggers->ClearOnReset();
    if (!isUsingRiot()) {
        ClearCurrentUsingSlotID();
    }
    m_triggers->skillTrigger = false;
    m_triggers->m_existHoldSkillState = false;
    HideAssistShadow();
}

// --- triggers ---

void PlayerActionMachine::TryFire(bool fire) {
    if (m_triggers->firingFlag == fire) {
        return;
    }
    if (fire) {
        if (canPressFire()) {
            m_triggers->firingFlag = true;
        } else {
            m_triggers->holdFireTrigger = false;
        }
    } else {
        m_triggers->firingFlag = false;
    }
}

void PlayerActionMachine::TryHoldFire(bool holdFire) {
    if (m_triggers->holdFireTrigger == holdFire) {
        return;
    }
    m_triggers->holdFireTrigger = holdFire;
    if (holdFire && isSpinerAutoEnterSight() && actionState() != EActionState::Drawout) {
        m_triggers->aim = true;
    }
}

void PlayerActionMachine::TryAutoSniperFire(bool fire) {
    if (!fire) {
        m_triggers->autoSniperFringFlag = false;
    } else if (canPressFire()) {
        m_triggers->autoSniperFringFlag = true;
    }
}

void PlayerActionMachine::TryCancleHoldFire() {
    m_triggers->m_cancleHoldFireTrigger = true;
    m_triggers->aim = false;
}

void PlayerActionMachine::TryRush() {
    if (m_triggers->holdSkillTrigger || m_triggers->drawoutTrigger || m_triggers->reloadTrigger ||
        isUsingRiot() || isUsingSkill()) {
        return;
    }
    m_triggers->rush = true;
}

void PlayerActionMachine::TryPlaySaving(std::int32_t playerID) {
    m_triggers->playSaving = true;
    m_triggers->targetSavePlayerID = playerID;
}

void PlayerActionMachine::TryExecute(std::int32_t playerID) {
    m_triggers->executePlayerID = playerID;
    m_triggers->execute = true;
}

void PlayerActionMachine::TryCancleHoldRiot() {
    if (isRiotHold() || isRiotPreCast()) {
        m_triggers->m_cancleHoldRiotTrigger = true;
    }
}

// --- commands ---

void PlayerActionMachine::ForceChangeState(EActionState state) {
    if (m_stateFactory == nullptr || !PlayerActionStateFactory::Makes(state)) {
        return;
    }
    if (state == EActionState::Drawout) {
        m_triggers->drawoutTrigger = false;
    }
    if (m_currentState != nullptr) {
        m_currentState->Exist();
    }
    EnterState(state);
}

void PlayerActionMachine::BeginFreeFall() {
    if (m_stateFactory == nullptr) {
        return;
    }
    m_sideStates->BeginFreeFall(*m_stateFactory);
}

void PlayerActionMachine::SetCurrentUsingSlotID(std::int32_t slotID, std::int32_t skillID) {
    m_skillSlot->Set(slotID, skillID);
}

void PlayerActionMachine::ClearCurrentUsingSlotID() {
    m_skillSlot->Clear();
}

void PlayerActionMachine::BeHited(data::EHitPart hitPart, float reduceAccuracy) {
    LocalWeaponModel* weapon = currentWeapon();
    if (weapon == nullptr) {
        return;
    }
    float factor = 0;
    switch (hitPart) {
        case data::EHitPart::Head:
            factor = m_actionPreset.accuracyHeadFactor;
            break;
        case data::EHitPart::Body:
            factor = m_actionPreset.accuracyBodyFactor;
            break;
        case data::EHitPart::Leg:
            factor = m_actionPreset.accuracyLegFactor;
            break;
        case data::EHitPart::Arm:
            factor = m_actionPreset.accuracyArmFactor;
            break;
        case data::EHitPart::None:
            break;
    }
    weapon->BeHited(reduceAccuracy, factor);
}

std::int32_t PlayerActionMachine::generateMotionItemUID() {
    return m_skillSlot->NextSummonedUID(m_playerData ? m_playerData->id : 0);
}

// --- entry rules ---

void PlayerActionMachine::EnterState(EActionState state) {
    if (PlayerActionStateBase* object = m_stateFactory->GetState(state)) {
        SetState(object);
    }
}

EActionState PlayerActionMachine::CheckEnterState(std::initializer_list<EActionState> states) {
    for (EActionState state : states) {
        // A rule whose state comes with the skill actions is asked (its request is consumed as
        // the rule says) but cannot win until that state exists.
        if (CheckEnterState(state) && PlayerActionStateFactory::Makes(state)) {
            return state;
        }
    }
    return EActionState::None;
}

bool PlayerActionMachine::CheckIdle() const {
    if (battleEnded()) {
        return true;
    }
    const data::PlayerData* own = m_playerData.get();
    switch (actionState()) {
        case EActionState::Assault:
            return !m_triggers->assault;
        case EActionState::Stagger:
            return own == nullptr || (!own->stagger && own->stagger_Num < 1);
        case EActionState::Aim:
            if (currentWeapon() != nullptr) {
                const bool released = isCurrentWeaponPressHoldReleaseFire()
                                          ? m_triggers->m_cancleHoldFireTrigger
                                          : !m_triggers->aim;
                return released || m_triggers->reloadTrigger || m_triggers->drawoutTrigger;
            }
            return true;
        case EActionState::Rush:
            if (own != nullptr && own->autoRush) {
                const bool stickReleased =
                    m_mainPlayer == nullptr || m_mainPlayer->uiJoystickValue().sqrMagnitude() <= 0.0f;
                return stickReleased || m_triggers->firingFlag || m_triggers->aim ||
                       m_triggers->skillTrigger || m_triggers->reloadTrigger || m_triggers->drawoutTrigger;
            }
            return !m_triggers->rush || own == nullptr || own->rushPower <= 0;
        case EActionState::HoldSkill:
        case EActionState::CastSkill:
        case EActionState::ChargeSkill:
            return isUsingRiot() || m_triggers->m_existHoldSkillState;
        default:
            return true;
    }
}

bool PlayerActionMachine::CheckIdleAndConsume() {
    const bool passes = CheckIdle();
    if (!battleEnded()) {
        const EActionState state = actionState();
        if (state == EActionState::Aim && currentWeapon() != nullptr &&
            isCurrentWeaponPressHoldReleaseFire()) {
            m_triggers->m_cancleHoldFireTrigger = false;
        }
        if ((state == EActionState::HoldSkill || state == EActionState::CastSkill ||
             state == EActionState::ChargeSkill) &&
            !isUsingRiot()) {
            m_triggers->m_existHoldSkillState = false;
        }
    }
    return passes;
}

bool PlayerActionMachine::CheckHoldRiot() {
    const bool aimFiring = m_mainPlayer != nullptr && m_mainPlayer->playerState().isAimFiring();
    if (aimFiring || isUsingRiot() || isUsingSkill()) {
        return false;
    }
    const bool asked = m_triggers->m_holdRiotTrigger;
    m_triggers->m_holdRiotTrigger = false;
    const auto row = config::TableSkill::Get(m_skillSlot->skillID());
    const data::battle::SlotData* slot = currentUsingSlot();
    const bool passes = row != nullptr && row->buttonType == 3 && m_canAction &&
                        actionState() == EActionState::Idle && asked && slot != nullptr &&
                        serverTime() - slot->lastUsedTime() > static_cast<float>(row->coolDown) * 0.001f;
    if (!passes && asked) {
        ClearCurrentUsingSlotID();
    }
    return passes;
}

bool PlayerActionMachine::CheckAimRotate() {
    const bool sightAuto = sniperOrAutoSniper() && m_playerData && m_playerData->spinerAutoEnterSight &&
                           (m_triggers->firingFlag || m_triggers->holdFireTrigger);
    if ((m_triggers->aim || sightAuto) && !magazineEmpty()) {
        return true;
    }
    if (currentWeapon() == nullptr) {
        return false;
    }
    if (isCurrentWeaponPressHoldReleaseFire()) {
        if (m_triggers->holdFireTrigger && !magazineEmpty() && actionState() != EActionState::Fire) {
            m_triggers->holdFireTrigger = false;
            return true;
        }
        if (actionState() != EActionState::Fire) {
            m_triggers->firingFlag = false;
        }
        return false;
    }
    return m_triggers->firingFlag && canEnterPutUpGun() && !magazineEmpty();
}

bool PlayerActionMachine::CheckEnterState(EActionState state) {
    switch (state) {
        case EActionState::Idle:
            return CheckIdleAndConsume();
        case EActionState::Drawout: {
            const bool passes =
                m_triggers->drawoutTrigger && m_canAction && actionState() != EActionState::Drawout;
            m_triggers->drawoutTrigger = false;
            return passes;
        }
        case EActionState::Reload: {
            const bool passes = canReload() && (m_triggers->reloadTrigger || magazineEmpty());
            m_triggers->reloadTrigger = false;
            return passes;
        }
        case EActionState::Chambering:
            return action_gun::HasChambering(currentWeaponData());
        case EActionState::PutupGun:
            return actionState() == EActionState::AimRotate;
        case EActionState::SpeedVault: {
            const JumpTriggerManager* triggers =
                m_mainPlayer != nullptr ? m_mainPlayer->jumpTriggers() : nullptr;
            const bool passes = triggers != nullptr && triggers->ActiveJumpTrigger() != nullptr &&
                                canSpeedValut() && m_triggers->speedVaultTrigger;
            if (passes) {
                m_triggers->speedVaultTrigger = false;
            }
            return passes;
        }
        case EActionState::AimRotate:
            return CheckAimRotate();
        case EActionState::Rush: {
            if (actionState() != EActionState::Idle) {
                return false;
            }
            const data::PlayerData* own = m_playerData.get();
            if (own != nullptr && own->autoRush) {
                return m_mainPlayer != nullptr && m_mainPlayer->uiJoystickValue().sqrMagnitude() > 0.0f;
            }
            return m_triggers->rush && own != nullptr && own->rushPower > 0;
        }
        case EActionState::Aim: {
            const EActionState current = actionState();
            return ((current == EActionState::PutupGun && m_triggers->aim) ||
                    (current == EActionState::Fire && !m_triggers->firingFlag)) &&
                   !magazineEmpty();
        }
        case EActionState::Fire: {
            const LocalWeaponModel* weapon = currentWeapon();
            return weapon != nullptr && !weapon->isFireDelay() && canEnterFire() && !magazineEmpty() &&
                   m_triggers->firingFlag;
        }
        case EActionState::PlaySaving: {
            const bool passes = m_triggers->playSaving && m_playerData && m_playerData->isAlive();
            if (passes) {
                m_triggers->playSaving = false;
            }
            return passes;
        }
        case EActionState::Execute: {
            const bool passes = m_triggers->execute && m_playerData && m_playerData->isAlive();
            if (passes) {
                m_triggers->execute = false;
            }
            return passes;
        }
        case EActionState::Roll: {
            const bool passes = canRoll() && m_triggers->roll;
            m_triggers->roll = false;
            return passes;
        }
        case EActionState::Assault:
            return m_canAction && actionState() != EActionState::Assault && m_triggers->assault;
        case EActionState::Stagger:
            return m_playerData && m_playerData->stagger_Num > 0;
        case EActionState::HoldSkill: {
            const bool asked = canHoldSkill() && m_triggers->holdSkillTrigger;
            m_triggers->holdSkillTrigger = false;
            if (!asked) {
                return false;
            }
            const data::battle::SlotData* slot =
                m_playerData ? m_playerData->GetSlotInfo(m_skillSlot->slotID()) : nullptr;
            if (slot == nullptr || !(serverTime() - slot->lastUsedTime() > slot->cdSkillCoolDown())) {
                ClearCurrentUsingSlotID();
                return false;
            }
            return true;
        }
        case EActionState::CastSkill: {
            const bool passes = canCastSkill() && m_triggers->castSkillTrigger;
            if (passes) {
                m_triggers->castSkillTrigger = false;
            }
            return passes;
        }
        case EActionState::DetonateC4: {
            const bool passes = canHoldSkill() && m_triggers->pressRemoteTrigger;
            m_triggers->pressRemoteTrigger = false;
            return passes;
        }
        case EActionState::ChargeSkill: {
            // The request itself names the skill: "in use" is a skill state running.
            if (!m_canAction || isUsingSkill() || !m_triggers->skillTrigger) {
                return false;
            }
            m_triggers->skillTrigger = false;
            return config::TableSkill::Get(m_skillSlot->skillID()) != nullptr;
        }
        case EActionState::CancelUseRiot: {
            const bool passes = (m_canAction && actionState() != EActionState::SpeedVault &&
                                 m_triggers->m_cancleHoldRiotTrigger) ||
                                battleEnded();
            m_triggers->m_cancleHoldRiotTrigger = false;
            return passes;
        }
        case EActionState::RiotIdle:
            return true;
        case EActionState::HoldRiot:
            return CheckHoldRiot();
        default:
            return false;
    }
}

// --- queries ---

PlayerActionStateBase* PlayerActionMachine::currentActionState() const {
    return static_cast<PlayerActionStateBase*>(m_currentState);
}

EActionState PlayerActionMachine::actionState() const {
    const PlayerActionStateBase* current = currentActionState();
    return current != nullptr ? current->state() : EActionState::None;
}

LocalWeaponModel* PlayerActionMachine::currentWeapon() const {
    return m_mainPlayer != nullptr
               ? dynamic_cast<LocalWeaponModel*>(m_mainPlayer->guns().currentLocalWeapon())
               : nullptr;
}

data::battle::GunData* PlayerActionMachine::currentWeaponData() const {
    return m_playerData ? m_playerData->GetCurrentWeaponData() : nullptr;
}

bool PlayerActionMachine::magazineEmpty() const {
    const LocalWeaponModel* weapon = currentWeapon();
    return weapon == nullptr || weapon->isCurrentMagazineIsEmpty();
}

bool PlayerActionMachine::sniperOrAutoSniper() const {
    return action_gun::IsSpiner(currentWeaponData());
}

bool PlayerActionMachine::isCurrentWeaponPressHoldReleaseFire() const {
    const data::battle::GunData* gun = currentWeaponData();
    return gun != nullptr &&
           action_gun::NeedPressHoldRelaseFire(gun, m_playerData && m_playerData->spinerAutoEnterSight);
}

bool PlayerActionMachine::isSpinerAutoEnterSight() const {
    return sniperOrAutoSniper() && m_playerData && m_playerData->spinerAutoEnterSight;
}

bool PlayerActionMachine::canPressFire() const {
    const LocalWeaponModel* weapon = currentWeapon();
    const EActionState state = actionState();
    return (weapon != nullptr && !weapon->isFireCD()) || state == EActionState::AimRotate ||
           state == EActionState::PutupGun;
}

bool PlayerActionMachine::isUsingSkill() const {
    const EActionState state = actionState();
    return isUsingRiot() || state == EActionState::HoldSkill || state == EActionState::CastSkill ||
           state == EActionState::ChargeSkill;
}

bool PlayerActionMachine::isRollMove() const {
    const auto* roll = dynamic_cast<PlayerActionRoll*>(m_currentState);
    return roll != nullptr && roll->progress() < 0.86f;
}

bool PlayerActionMachine::isRollStand() const {
    const auto* roll = dynamic_cast<PlayerActionRoll*>(m_currentState);
    return roll != nullptr && roll->progress() >= 0.86f;
}

bool PlayerActionMachine::canFreeFall() const {
    return m_sideStates->canFreeFall();
}

bool PlayerActionMachine::isParallelFreeFalling() const {
    return m_sideStates->freeFalling();
}

bool PlayerActionMachine::canReload() const {
    const LocalWeaponModel* weapon = currentWeapon();
    const EActionState state = actionState();
    return weapon != nullptr && m_canAction && weapon->canReload() && state != EActionState::Drawout &&
           state != EActionState::Reload && state != EActionState::CastSkill &&
           state != EActionState::HoldSkill;
}

bool PlayerActionMachine::canUseSkill() const {
    return m_canAction && m_skillSlot->skillID() == 0;
}

bool PlayerActionMachine::canSpeedValut() const {
    const EActionState state = actionState();
    return m_canAction && (state == EActionState::Idle || state == EActionState::Reload) && !isUsingRiot();
}

bool PlayerActionMachine::canHoldSkill() const {
    const EActionState state = actionState();
    return m_canAction && !isUsingRiot() && state != EActionState::HoldSkill &&
           state != EActionState::CastSkill;
}

bool PlayerActionMachine::canCastSkill() const {
    const EActionState state = actionState();
    return m_canAction && (m_triggers->holdSkillTrigger || state == EActionState::HoldSkill ||
                           state == EActionState::Reload);
}

bool PlayerActionMachine::canHoldRiot() const {
    return m_canAction && actionState() == EActionState::Idle;
}

bool PlayerActionMachine::canDropRiot() const {
    return m_canAction && actionState() != EActionState::SpeedVault;
}

bool PlayerActionMachine::canRoll() const {
    const EActionState state = actionState();
    if (!m_canAction || state == EActionState::Roll || state == EActionState::CastSkill ||
        state == EActionState::Assault || isUsingRiot() || m_triggers->assault) {
        return false;
    }
    if (m_mainPlayer != nullptr) {
        const MainPlayerState& facade = m_mainPlayer->playerState();
        if (facade.jumping() || facade.falling()) {
            return false;
        }
    }
    if (m_skillSlot->skillID() != 0) {
        if (const auto row = config::TableSkill::Get(m_skillSlot->skillID())) {
            return row->canRoll;
        }
    }
    return true;
}

bool PlayerActionMachine::canEnterPutUpGun() const {
    const EActionState state = actionState();
    return m_canAction && state != EActionState::PutupGun && state != EActionState::Fire &&
           state != EActionState::CastSkill && state != EActionState::HoldSkill;
}

bool PlayerActionMachine::canEnterFire() const {
    const EActionState state = actionState();
    return (m_canAction && state == EActionState::PutupGun) || state == EActionState::Aim;
}

bool PlayerActionMachine::canDrawout() const {
    return m_canAction && actionState() != EActionState::Drawout;
}

bool PlayerActionMachine::isMoveLimit4SpeedValut() const {
    const auto* vault = dynamic_cast<const PlayerActionSpeedVault*>(m_currentState);
    return vault != nullptr && vault->vaultState() != ESpeedVaultState::Land;
}

float PlayerActionMachine::existFirePercent() const {
    return m_sideStates->exitFirePercent();
}

float PlayerActionMachine::processPercent() const {
    auto* timed = dynamic_cast<PlayerActionTimeStateBase*>(m_currentState);
    return timed != nullptr ? timed->GetProcessValue() : 0.0f;
}

EStepReload PlayerActionMachine::reloadSubState() const {
    const auto* reload = dynamic_cast<const PlayerActionReloadState*>(m_currentState);
    return reload != nullptr ? reload->reloadSubState() : EStepReload::ReloadBegin;
}

bool PlayerActionMachine::speedVaultBeginTrigger() const {
    const auto* vault = dynamic_cast<const PlayerActionSpeedVault*>(m_currentState);
    return vault != nullptr && vault->beginTrigger();
}

}  // namespace kestrow::battle
