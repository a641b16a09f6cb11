// The skill and riot-shield states: held, cast and instant skills, the detonator and the shield.

#include "battle/actions/PlayerActionSkillStates.h"

#include "battle/actions/PlayerActionMachine.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerWeapons.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerSummoned.h"
#include "data/battle/SlotData.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace kestrow::battle {

namespace {

using SkillCast = message::CustomEnum;
constexpr float kSkillMillisecond = 0.001f;
constexpr int kRiotButton = 3;
constexpr int kActiveCastButton = 4;
constexpr float kBlinkOffDistanceSqr = 0.25f;
constexpr float kBlinkOffDegrees = 10.0f;
constexpr const char* kHookPrecondition = "hook";
constexpr const char* kBackHuntPrecondition = "backHunt";

config::TableSkill::RowPtr SkillRowInUse(const PlayerActionMachine& machine) {
    return config::TableSkill::Get(machine.currentUsingSkillID());
}

void ShowSkillItem(const PlayerActionMachine& machine) {
    IPlayerDisplayObject* display = machine.displayObject();
    const data::battle::SlotData* slot = machine.currentUsingSlot();
    if (display == nullptr || slot == nullptr) {
        return;
    }
    if (const data::battle::GunData* gun = machine.currentWeaponData()) {
        display->ShowWeaponRender(gun->weaponSlot, false);
    }
    display->ShowItem(slot->modelSlot());
}

// The skill's item back in the hand while its hook flies: true while the slot's object is a hook.
bool HookInFlight(const PlayerActionMachine& machine, const data::battle::SlotData* slot) {
    const auto bound = machine.BoundItemType(slot);
    if (!bound) {
        return false;
    }
    if (IPlayerDisplayObject* display = machine.displayObject()) {
        display->TakeBackWeapon(slot->modelSlot());
    }
    return *bound == data::battle::ESummoned::Hook;
}

void KeepNextWeapon(const PlayerActionMachine& machine) {
    if (ILocalPlayer* player = machine.mainPlayer();
        player != nullptr && player->weapons().nextWeaponKey < 1) {
        player->weapons().nextWeaponKey = machine.NextWeaponAfterSkill();
    }
}

}  // namespace

// --- the held skill ---

void PlayerActionHoldSkillState::Enter() {
    PlayerActionMachine& m = machine();
    m_nextState = EActionState::None;
    if (m.inNormalMode()) {
        m.AskAimMode(data::EAimMode::NormalMode);
    } else if (!m.inSightMode()) {
        m.AskAimMode(data::EAimMode::SightMode);
    }
    m.ClearAssistShadowNeed();
    m_tableSkill = SkillRowInUse(m);
    if (m_tableSkill == nullptr) {
        return;
    }
    m.SetCameraLimits(static_cast<float>(m_tableSkill->cameraMinVerticalAngle),
                      static_cast<float>(m_tableSkill->cameraMaxVerticalAngle));
    if (m.SkillHasItemModel(*m_tableSkill)) {
        ShowSkillItem(m);
    }
    if (const IPlayerTables* rows = m.tables()) {
        if (const auto summoned = rows->Summoned(m_tableSkill->summonedId)) {
            m.SetAssisitShadowBehaviour(*summoned);
        }
    }
    m_preCastBeginTime = engine::Time::realtimeSinceStartup();
    m_preCastKeepTime = m_tableSkill->preCastAnimationTime * kSkillMillisecond;
    subState = EHoldSkillSubState::preCast;
    m_isSubStateEnter = true;
    if (IPlayerDisplayObject* display = m.displayObject()) {
        display->PlayPreCastSkill(m_tableSkill->id, m_preCastKeepTime, true);
    }
    m.SendSkillEvent(MessageDefine::holdSkill);
    m.SendSkillEvent(MessageDefine::mainPlayerUseSkillSucess, m_tableSkill->id);
    if (m_tableSkill->buttonType == kActiveCastButton) {
        m.SendUseSlot(SkillCast::skill_active, 0);
    }
}

void PlayerActionHoldSkillState::Process() {
    PlayerActionMachine& m = machine();
    m_nextState = EActionState::None;
    const bool pending = m.assistShadowPending();
    // While the ghost is on its way a leave request waits for it, kept rather than consumed.
    if (!pending && m.CheckEnterState(EActionState::Idle)) {
        m_nextState = EActionState::Idle;
    }
    if (m.CheckEnterState(EActionState::Drawout)) {
        m_nextState = EActionState::Drawout;
        SwitchTo(m_nextState);
        return;
    }
    if (pending) {
        return;
    }
    if (m.m_needAssistShadow() && m.assistShadowFailed()) {
        // No ghost or guide will come: the item cannot be placed, so the hold ends as a failed use.
        if (ILocalPlayer* player = m.mainPlayer()) {
            player->weapons().CancleUseItem(true);
        }
        m_nextState = EActionState::Idle;
        SwitchTo(m_nextState);
        return;
    }
    bool canCast = true;
    if (m.m_needAssistShadow()) {
        m.UpdateAssistShadow();
        canCast = m.m_assistShadow() != nullptr && m.m_assistShadow()->placePositionInfo.canPlace;
    }
    UpdateSubState(canCast);
    if (m_nextState != EActionState::None) {
        SwitchTo(m_nextState);
    }
}

void PlayerActionHoldSkillState::UpdateSubState(bool canCast) {
    PlayerActionMachine& m = machine();
    if (m_tableSkill == nullptr) {
        return;
    }
    if (subState == EHoldSkillSubState::preCast) {
        if (m_isSubStateEnter) {
            m_isSubStateEnter = false;
            if (m_tableSkill->buttonType == kRiotButton) {
                m.ThrowAfter(m_tableSkill->preCastAnimationTimeEvent * kSkillMillisecond);
            }
        }
        if (engine::Time::realtimeSinceStartup() < m_preCastBeginTime + m_preCastKeepTime) {
            return;
        }
        subState = EHoldSkillSubState::hold;
        m_isSubStateEnter = true;
    }
    if (m_isSubStateEnter) {
        m_isSubStateEnter = false;
        if (IPlayerDisplayObject* display = m.displayObject()) {
            display->PlayHoldSkill(m_tableSkill->id);
        }
        return;
    }
    if (!m.CheckEnterState(EActionState::CastSkill)) {
        return;
    }
    if (canCast) {
        m_nextState = EActionState::CastSkill;
        return;
    }
    if (ILocalPlayer* player = m.mainPlayer()) {
        player->weapons().CancleUseItem(true);
    }
    m.SendSkillEvent(MessageDefine::mainPlayerUseSkillFailed, m_tableSkill->id);
}

void PlayerActionHoldSkillState::Exist() {
    PlayerActionMachine& m = machine();
    if (m_nextState == EActionState::CastSkill) {
        return;
    }
    m.RestoreCameraLimits();
    if (m_nextState == EActionState::None) {
        if (ILocalPlayer* player = m.mainPlayer()) {
            player->weapons().CancleUseItem(false);
        }
        m.AskAimMode(data::EAimMode::None);
    }
    m.SendSkillEvent(MessageDefine::cancleHoldItem);
    m.SendSkillEvent(MessageDefine::mainPlayerUseSkillFailed, m.currentUsingSkillID());
    if (m.inSightMode()) {
        m.AskAimMode(data::EAimMode::NormalMode);
    }
    if (IPlayerDisplayObject* display = m.displayObject()) {
        display->PlayCancelSkill();
    }
    m.ClearCurrentUsingSlotID();
    m.HideAssistShadow();
}

// --- the cast of a held skill ---

void PlayerActionCastSkillState::Enter() {
    PlayerActionMachine& m = machine();
    tableSkill = SkillRowInUse(m);
    slotData = m.currentUsingSlot();
    Init(tableSkill != nullptr ? tableSkill->castAnimationTime * kSkillMillisecond : 0.0f);
    if (tableSkill == nullptr) {
        return;
    }
    IPlayerDisplayObject* display = m.displayObject();
    if (display != nullptr && tableSkill->precondition == kHookPrecondition) {
        display->PlayHook(true);
    }
    m.PlaySkillLooks(*tableSkill);
    if (display != nullptr) {
        display->PlayCastSkill(tableSkill->id, true, keepTime());
    }
    m.ThrowAfter(tableSkill->castAnimationTimeEvent * kSkillMillisecond);
    ILocalPlayer* player = m.mainPlayer();
    if (slotData != nullptr) {
        slotData->CostOne();
        if (slotData->skillCastType() == data::battle::SkillCastType::skill_normal &&
            slotData->costType() == data::battle::SlotCostType::energy && player != nullptr &&
            m.playerData()) {
            player->entity().EnergyChange(m.playerData()->currentEnergy() - tableSkill->powerCos);
        }
    }
    if (player != nullptr) {
        player->weapons().SetUpdateEnergyFlag(false);
    }
    m.SendSkillEvent(MessageDefine::OnGrenadeThrowOut);
    if (tableSkill->buttonType == kActiveCastButton) {
        m.SendUseSlot(SkillCast::skill_active, 0);
    }
}

void PlayerActionCastSkillState::Process() {
    PlayerActionMachine& m = machine();
    nextState = EActionState::None;
    if (HookInFlight(m, slotData)) {
        return;
    }
    if (!IsProcessFinished()) {
        return;
    }
    if (m.SkillBelongsToGun()) {
        nextState = EActionState::Idle;
        SwitchTo(nextState);
        return;
    }
    m.TryDrawout();
    if (m.CheckEnterState(EActionState::Drawout)) {
        nextState = EActionState::Drawout;
        SwitchTo(nextState);
    }
}

void PlayerActionCastSkillState::Exist() {
    PlayerActionMachine& m = machine();
    m.RestoreCameraLimits();
    if (m.inSightMode()) {
        m.AskAimMode(data::EAimMode::NormalMode);
    }
    KeepNextWeapon(m);
    m.ClearCurrentUsingSlotID();
    if (ILocalPlayer* player = m.mainPlayer()) {
        player->weapons().lastFireOrCancelSkill = true;
    }
    m.ClearAssistShadow();
    if (IPlayerDisplayObject* display = m.displayObject();
        display != nullptr && tableSkill != nullptr && tableSkill->precondition == kHookPrecondition) {
        display->PlayHook(false);
    }
    PlayerActionTimeStateBase::Exist();
}

// --- the instant skill ---

void PlayerActionChargeSkillState::Enter() {
    PlayerActionMachine& m = machine();
    m_nextState = EActionState::None;
    slotData = m.currentUsingSlot();
    const auto row = SkillRowInUse(m);
    ILocalPlayer* player = m.mainPlayer();
    if (row != nullptr && m.SkillHasItemModel(*row)) {
        ShowSkillItem(m);
        if (slotData != nullptr && slotData->costType() == data::battle::SlotCostType::energy) {
            if (slotData->skillCastType() == data::battle::SkillCastType::skill_normal && player != nullptr &&
                m.playerData()) {
                player->entity().EnergyChange(m.playerData()->currentEnergy() - row->powerCos);
            }
            if (player != nullptr) {
                player->weapons().SetUpdateEnergyFlag(false);
            }
        }
    }
    Init(row != nullptr ? row->castAnimationTime * kSkillMillisecond : 0.0f);
    if (player != nullptr) {
        player->weapons().lastFireOrCancelSkill = true;
    }
    if (row == nullptr) {
        return;
    }
    m.PlaySkillLooks(*row);
    m.SendSkillEvent(MessageDefine::mainPlayerUseSkillSucess, row->id);
    targetPlayerID = m.skillTargetPlayerID;
    IPlayerDisplayObject* display = m.displayObject();
    if (row->precondition == kBackHuntPrecondition) {
        UpdateMainPlayerPosition();
        if (display != nullptr) {
            display->PlayHunt();
        }
    } else if (row->precondition == kHookPrecondition) {
        if (display != nullptr) {
            display->PlayHook(true);
        }
    } else if (display != nullptr) {
        display->PlayCastSkill(row->id, true, keepTime());
    }
    precondition = row->precondition;
    if (row->summonedId < 1) {
        m.SendUseSlot(SkillCast::skill_normal, targetPlayerID);
    } else {
        m.ThrowAfter(row->castAnimationTimeEvent * kSkillMillisecond);
    }
}

void PlayerActionChargeSkillState::UpdateMainPlayerPosition() {
    PlayerActionMachine& m = machine();
    ILocalPlayer* player = m.mainPlayer();
    if (player == nullptr) {
        return;
    }
    const auto& players = player->entity().services().world;
    const PlayerCtrlBase* target = players ? players->Player(targetPlayerID) : nullptr;
    if (target == nullptr) {
        return;
    }
    engine::Vector3 toTarget = target->transform().position() - m.skillCastPosition;
    toTarget.y = 0;
    const engine::Quaternion facing = toTarget.sqrMagnitude() > 0 ? engine::Quaternion::LookRotation(toTarget)
                                                                  : engine::Quaternion::identity();
    const engine::GameObject* body = player->physicPlayer();
    const engine::Transform& placed = body != nullptr ? body->transform() : player->entity().transform();
    if ((placed.position() - m.skillCastPosition).sqrMagnitude() > kBlinkOffDistanceSqr ||
        engine::Quaternion::Angle(placed.rotation(), facing) >= kBlinkOffDegrees) {
        player->Blink(m.skillCastPosition, facing);
    }
}

void PlayerActionChargeSkillState::Process() {
    PlayerActionMachine& m = machine();
    const bool hookFlying = HookInFlight(m, slotData);
    if (hookFlying || !IsProcessFinished()) {
        if (precondition == kBackHuntPrecondition) {
            UpdateMainPlayerPosition();
        }
        return;
    }
    const auto row = SkillRowInUse(m);
    if (row != nullptr && m.SkillHasItemModel(*row)) {
        m.TryDrawout();
        if (m.CheckEnterState(EActionState::Drawout)) {
            m_nextState = EActionState::Drawout;
            SwitchTo(m_nextState);
        }
        return;
    }
    m_nextState = EActionState::Idle;
    SwitchTo(m_nextState);
}

void PlayerActionChargeSkillState::Exist() {
    PlayerActionMachine& m = machine();
    const auto row = SkillRowInUse(m);
    if (row != nullptr && m.SkillHasItemModel(*row)) {
        KeepNextWeapon(m);
    }
    m.ClearCurrentUsingSlotID();
    if (IPlayerDisplayObject* display = m.displayObject();
        display != nullptr && precondition == kHookPrecondition) {
        display->PlayHook(false);
    }
    PlayerActionTimeStateBase::Exist();
}

// --- the detonator ---

void PlayerActionDetonateC4State::Enter() {
    PlayerActionMachine& m = machine();
    if (IPlayerDisplayObject* display = m.displayObject()) {
        display->ShowCdSkillRemoteControl();
        const auto row = SkillRowInUse(m);
        display->PlayPressRemoteControl(row != nullptr ? row->castAnimationTime * kSkillMillisecond : 0.0f);
    }
    m.SendSkillEvent(MessageDefine::OnLandMineThrowOut);
}

void PlayerActionDetonateC4State::Process() {
    PlayerActionMachine& m = machine();
    SetKeepTime(m.actionPreset().pressC4Time);
    if (!IsProcessFinished()) {
        return;
    }
    if (ILocalPlayer* player = m.mainPlayer(); player != nullptr && m.playerData()) {
        player->entity().ChangeGun(m.playerData()->currentUseGunID);
    }
    const bool drawout = m.CheckEnterState(EActionState::Drawout);
    m.SendSkillEvent(MessageDefine::pressC4ControlComplete);
    if (drawout) {
        SwitchTo(EActionState::Drawout);
    }
}

void PlayerActionDetonateC4State::Exist() {
    if (ILocalPlayer* player = machine().mainPlayer()) {
        player->weapons().nextWeaponKey = machine().NextWeaponAfterSkill();
    }
    PlayerActionTimeStateBase::Exist();
}

// --- the riot shield ---

PlayerActionHoldRiot::PlayerActionHoldRiot(PlayerActionMachine& machine)
    : PlayerActionStateBase(EActionState::HoldRiot, machine), mainPlayer(machine.mainPlayer()) {}

void PlayerActionHoldRiot::Enter() {
    PlayerActionMachine& m = machine();
    m_nextState = EActionState::None;
    if (!m.inSightMode()) {
        m.AskAimMode(data::EAimMode::SightMode);
    }
    m_tableSkill = SkillRowInUse(m);
    if (m_tableSkill == nullptr) {
        return;
    }
    m.PlaySkillLooks(*m_tableSkill);
    m_preCastBeginTime = engine::Time::realtimeSinceStartup();
    m_preCastKeepTime = m_tableSkill->preCastAnimationTime * kSkillMillisecond;
    subState = EHoldSkillSubState::preCast;
    m_isSubStateEnter = true;
    if (IPlayerDisplayObject* display = m.displayObject()) {
        display->PlayPreCastSkill(m_tableSkill->id, m_preCastKeepTime, true);
    }
    m.SendSkillEvent(MessageDefine::holdSkill);
    m.SendSkillEvent(MessageDefine::mainPlayerUseSkillSucess, m_tableSkill->id);
}

void PlayerActionHoldRiot::Process() {
    PlayerActionMachine& m = machine();
    if (!m.inSightMode()) {
        m.AskAimMode(data::EAimMode::SightMode);
    }
    // A shield of a cool-down skill holds its cool-down back while it is up.
    if (data::battle::SlotData* slot = m.currentUsingSlot();
        slot != nullptr && m_tableSkill != nullptr &&
        m_tableSkill->skillType == static_cast<std::int32_t>(data::battle::SkillTypeEnum::cdSkill)) {
        slot->SetLastUsedTime(m.serverTime());
    }
    m_nextState = EActionState::None;
    if (m.CheckEnterState(EActionState::CancelUseRiot)) {
        m_nextState = EActionState::CancelUseRiot;
        m.SetRiotState(m_nextState);
        return;
    }
    UpdateSubState();
}

void PlayerActionHoldRiot::UpdateSubState() {
    PlayerActionMachine& m = machine();
    if (m_tableSkill == nullptr) {
        return;
    }
    if (subState == EHoldSkillSubState::preCast) {
        if (m_isSubStateEnter) {
            m_isSubStateEnter = false;
            if (m_tableSkill->buttonType == kRiotButton) {
                m.ThrowAfter(m_tableSkill->preCastAnimationTimeEvent * kSkillMillisecond);
            }
        }
        if (engine::Time::realtimeSinceStartup() < m_preCastBeginTime + m_preCastKeepTime) {
            return;
        }
        subState = EHoldSkillSubState::hold;
        m_isSubStateEnter = true;
    }
    if (m_isSubStateEnter) {
        m_isSubStateEnter = false;
        if (IPlayerDisplayObject* display = m.displayObject()) {
            display->PlayHoldSkill(m_tableSkill->id);
        }
    }
}

void PlayerActionHoldRiot::Exist() {
    PlayerActionMachine& m = machine();
    m.SendSkillEvent(MessageDefine::cancleHoldItem);
    m.SendSkillEvent(MessageDefine::mainPlayerUseSkillFailed, m.currentUsingSkillID());
    if (m.inSightMode()) {
        m.AskAimMode(data::EAimMode::NormalMode);
    }
    if (IPlayerDisplayObject* display = m.displayObject()) {
        display->PlayCancelSkill();
    }
    m.ClearAssistShadow();
    if (m_nextState != EActionState::CancelUseRiot) {
        m.ClearCurrentUsingSlotID();
    }
}

void PlayerActionRiotIdleState::Process() {
    if (machine().CheckEnterState(EActionState::HoldRiot)) {
        machine().SetRiotState(EActionState::HoldRiot);
    }
}

void PlayerActionCancleUseRiot::Enter() {
    PlayerActionMachine& m = machine();
    const auto row = SkillRowInUse(m);
    SetKeepTime(row != nullptr ? row->castAnimationTime * kSkillMillisecond : 0.0f);
    if (IPlayerDisplayObject* display = m.displayObject()) {
        if (const data::battle::GunData* gun = m.currentWeaponData()) {
            display->ChangeAnimation(gun->weaponID(), 0, false, true);
        }
        display->PlayCastSkill(m.currentUsingSkillID(), true, keepTime());
    }
    if (ISummonedWorld* world = m.summonedWorld()) {
        const std::int32_t uid = m.currentUsedSummonedUID();
        if (const auto record = world->GetSummonedData(uid)) {
            if (!world->HasSummonedBehaviour(uid)) {
                world->RemoveSummonedData(uid);
            } else if (m.SummonedItemType(record->summonedTableID) == data::battle::ESummoned::RiotShield) {
                world->DropRiotShield(uid);
            }
        }
    }
    if (data::battle::SlotData* slot = m.currentUsingSlot()) {
        slot->SetLastUsedTime(m.serverTime());
    }
}

void PlayerActionCancleUseRiot::Process() {
    if (IsProcessFinished()) {
        machine().SetRiotState(EActionState::RiotIdle);
    }
}

void PlayerActionCancleUseRiot::Exist() {
    PlayerActionMachine& m = machine();
    // Unlike the hold and the cast, which ask it only from sight mode.
    if (!m.inSightMode()) {
        m.AskAimMode(data::EAimMode::NormalMode);
    }
    m.ClearCurrentUsingSlotID();
    if (ILocalPlayer* player = m.mainPlayer()) {
        player->weapons().lastFireOrCancelSkill = true;
    }
    PlayerActionTimeStateBase::Exist();
}

}  // namespace kestrow::battle
