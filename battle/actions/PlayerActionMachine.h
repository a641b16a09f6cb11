#pragma once
// The local player's action state machine: one main slot, the riot-shield slot beside it and two
// parallel states (the exit-fire blend and the free fall). Input only sets the triggers below;
// the states consume them in their own fixed candidate order, through the entry rules here. The
// machine lives on the local player's display root; the controller on that object steps it once
// per physics step.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

#include "battle/actions/PlayerActionFaces.h"
#include "battle/actions/PlayerActionPlacement.h"
#include "battle/actions/PlayerActionRiotSlot.h"
#include "battle/actions/PlayerActionServices.h"
#include "battle/actions/PlayerActionSideStates.h"
#include "battle/actions/PlayerActionSkillSlot.h"
#include "battle/actions/PlayerActionSkillTargets.h"
#include "battle/actions/PlayerActionStateFactory.h"
#include "battle/actions/PlayerActionTriggers.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "battle/session/BattleContext.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/PlayerData.h"
#include "data/battle/PlayerRecords.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

class BattlePlayerProxy;
class CameraController;
class IPlayerTables;
class ISummonedWorld;
class GamePlayProxy;
class ILocalPlayer;
class LocalWeapon;
class LocalWeaponModel;
class PlayerActionExitFireState;

class PlayerActionMachine final : public PlayerActionBehaviour,
                                  public IActionEntry,
                                  public IActionPlayer,
                                  public IActionWorld,
                                  public IActionSkills,
                                  public IActionClock {
public:
    PlayerActionMachine(engine::Transform& root, PlayerActionServices services);
    ~PlayerActionMachine() override;

    // --- life cycle ---
    void Init(std::shared_ptr<data::PlayerData> playerData, IPlayerDisplayObject* display,
              LocalWeapon* currentWeapon) override;
    void UpdateAction() override;
    void Reset() override;
    void SetNeedUpdateState(bool value) override { m_triggers->needUpdateState = value; }
    void SetCanAction(bool value) override { m_canAction = value; }

    // --- triggers ---
    void TryReload() override { m_triggers->reloadTrigger = true; }
    void TrySpeedVault() override { m_triggers->speedVaultTrigger = true; }
    void TryDrawout() override { m_triggers->drawoutTrigger = true; }
    void TryAim(bool isAim) override { m_triggers->aim = isAim; }
    void TryAssault(bool on) override { m_triggers->assault = on; }
    void TryFire(bool fire) override;
    void TryHoldFire(bool holdFire) override;
    void TryAutoSniperFire(bool fire) override;
    void TryCancleHoldFire() override;
    void TryRush() override;
    void TryEndRush() override { m_triggers->rush = false; }
    void TryPlaySaving(std::int32_t playerID) override;
    void TryExecute(std::int32_t playerID) override;
    void TryRoll() override { m_triggers->roll = true; }
    void TryExistHoldSkillState() override { m_triggers->m_existHoldSkillState = true; }
    void TryCancleHoldRiot() override;
    void SetAutoFire(bool autoFire) override { m_triggers->isAutoFire = autoFire; }
    void SetSkillTargetPlayerID(std::int32_t playerID) override {
        m_triggers->skillTargetPlayerID = playerID;
    }
    void TryUseSkill(std::int32_t slotID, std::int32_t skillID) override;
    void TryHoldSkill(std::int32_t slotID, std::int32_t skillID) override;
    void TryHoldRiot(std::int32_t slotID, std::int32_t skillID) override;
    void TryCancelHoldSkillInput() override;
    void TryCastSkill() override { m_triggers->castSkillTrigger = true; }
    void TryPressRemote() override { m_triggers->pressRemoteTrigger = true; }

    // --- commands ---
    void ForceChangeState(EActionState state) override;
    void ChangeToHoldRiot(std::int32_t riotUID, std::int32_t slotID, std::int32_t skillID) override;
    void ChangeToRiotIdle() override;
    // Leaves the riot slot's state (when there is one) and enters `state` there.
    void SetRiotState(EActionState state) override;
    void BeginFreeFall() override;
    void ActionStateControllerSleep() override { m_isActionStateSuspend = true; }
    void ActionStateControllerWakeUp() override { m_isActionStateSuspend = false; }
    // The parallel exit-fire state; none stops it.
    void SetSecondState(PlayerActionExitFireState* secondState) override {
        m_sideStates->SetExitFire(secondState);
    }
    void SetCurrentUsingSlotID(std::int32_t slotID, std::int32_t skillID);
    void ClearCurrentUsingSlotID() override;
    void BeHited(data::EHitPart hitPart, float reduceAccuracy) override;
    std::int32_t generateMotionItemUID() override;

    // --- entry rules ---
    // May consume triggers (see each rule).
    bool CheckEnterState(EActionState state) override;
    // The first of `states` whose rule passes, None with none; the ones after it are not asked.
    EActionState CheckEnterState(std::initializer_list<EActionState> states) override;
    // Makes `state` current from the factory (the caller has left the old state).
    void EnterState(EActionState state) override;

    // --- queries of the face ---
    EActionState actionState() const override;
    bool canAction() const override { return m_canAction; }
    bool firing() const override { return m_triggers->firingFlag; }
    bool holdFire() const override { return m_triggers->holdFireTrigger; }
    bool autoFire() const override { return m_triggers->isAutoFire; }
    bool isCurrentWeaponPressHoldReleaseFire() const override;
    bool isUsingRiot() const override { return isRiotPreCast() || isRiotHold() || isRiotDrop(); }
    bool isUsingSkill() const override;
    bool isRollMove() const override;
    bool isRollStand() const override;
    bool isAssault() const override { return actionState() == EActionState::Assault; }
    bool canFreeFall() const override;
    bool canReload() const override;
    bool canUseSkill() const override;
    bool canSpeedValut() const override;
    bool canHoldSkill() const override;
    bool canCastSkill() const override;
    bool canHoldRiot() const override;
    bool canDropRiot() const override;
    bool canRoll() const override;
    bool canEnterPutUpGun() const override;
    bool canEnterFire() const override;
    bool canDrawout() const override;
    bool isMoveLimit4SpeedValut() const override;
    bool isInExistFire() const override { return m_sideStates->inExitFire(); }
    float existFirePercent() const override;
    float processPercent() const override;
    bool isRiotPreCast() const override;
    bool isRiotHold() const override;
    bool isRiotDrop() const override;
    bool isReloading() const override { return actionState() == EActionState::Reload; }
    bool isChambering() const override { return actionState() == EActionState::Chambering; }
    std::int32_t currentUsingSkillID() const override { return m_skillSlot->skillID(); }
    std::int32_t currentUsingSlotID() const override { return m_skillSlot->slotID(); }
    std::int32_t currentUsedSummonedUID() const override { return m_skillSlot->usedSummonedUID(); }
    EHoldSkillSubState holdSkillSubState() const override;
    EStepReload reloadSubState() const override;
    bool speedVaultBeginTrigger() const override;
    bool isParallelFreeFalling() const override;

    // --- the placement preview (its part: placement()) ---
    // Steps the guide while a hold or its cast is under way; drops it otherwise.
    void UpdateAssistShadow() override;
    void HideAssistShadow() override { m_placement->Hide(); }
    void ClearAssistShadow() override { m_placement->Clear(); }
    engine::Vector3 assistShadowPosition() const override { return m_placement->position(); }
    engine::Quaternion assistShadowRotataion() const override { return m_placement->rotation(); }

    // --- the skill-target checks (their part: skillTargets()) ---
    bool CheckHuntPlayer(float range, std::int32_t& playerID) override {
        return m_skillTargets->CheckHuntPlayer(range, playerID);
    }
    bool CheckCutterPlayer(float range, std::int32_t& playerID) override {
        return m_skillTargets->CheckCutterPlayer(range, playerID);
    }

    // --- its parts (the states are handed theirs by the factory) ---
    // The requests input made; the entry rules and the states consume them.
    PlayerActionTriggers& triggers() const { return *m_triggers; }
    // The skill in use and the objects its casts made.
    PlayerActionSkillSlot& skillSlot() const { return *m_skillSlot; }
    // Where a held skill's item would go.
    PlayerActionPlacement& placement() const { return *m_placement; }
    // Whether a targeted skill may be cast at the player under the crosshair.
    PlayerActionSkillTargets& skillTargets() const { return *m_skillTargets; }

    // --- what the states read through the faces ---
    bool canPressFire() const;
    bool isSpinerAutoEnterSight() const override;
    // The controller's gun in hand and its data; none while the player holds none (or holds a
    // gun without the local handling model).
    LocalWeaponModel* currentWeapon() const override;
    data::battle::GunData* currentWeaponData() const override;
    data::PlayerData* playerData() const override { return m_playerData.get(); }
    IPlayerDisplayObject* displayObject() const override { return m_displayObject; }
    ILocalPlayer* mainPlayer() const override { return m_mainPlayer; }
    PlayerActionStateFactory& stateFactory() override { return *m_stateFactory; }
    const data::PlayerActionPreset& actionPreset() const override { return m_actionPreset; }
    bool battleEnded() const override { return m_services.battle.BattleEnded(); }
    float serverTime() const override { return m_services.battle.ServerTime(); }
    // --- what the states report (PlayerActionReports.cpp) ---
    AimShot FireBullet() const override;
    IBattlePlayer* HitPlayer(std::int32_t playerID) const override;
    bool IsPlayerEntity(std::int32_t entityID) const override;
    void ReportBullet(const THitInfo& record) const override;
    void ReportFiredOnce() const override;
    void DropQueuedFirePresses() const override;
    void SendFire(std::int32_t gunID, const AimShot& shot, const engine::Vector3& headPos) const override;
    void SendSavePlayer(std::int32_t playerID) const override;
    void SendExecutePlayer(std::int32_t playerID) const override;
    void SendReloadComplete() const override;
    // --- the clock the states time themselves on: the client's ---
    float realtime() const override;
    float gameTime() const override;
    float fixedDeltaTime() const override;
    // The magazine of the gun in hand holds no round (true without a gun).
    bool magazineEmpty() const override;
    // The state currently in the main slot, as its object.
    PlayerActionStateBase* currentActionState() const;
    // The riot slot's state; none before the first reset.
    PlayerActionStateBase* riotState() const { return m_riotSlot->state(); }
    EActionState riotActionState() const;
    // The slot of the skill in use; none without one.
    data::battle::SlotData* currentUsingSlot() const override;
    // The gun in hand carries the skill's slot (the skill belongs to the gun).
    bool SkillBelongsToGun() const override;
    // --- what the skill states use ---
    ISummonedWorld* summonedWorld() const override;
    const IPlayerTables* tables() const override;
    data::battle::ESummoned SummonedItemType(std::int32_t summonedTableID) const override;
    // The item type of the object the slot's last cast made, while the world holds its record.
    std::optional<data::battle::ESummoned> BoundItemType(const data::battle::SlotData* slot) const override;
    // The skill's item model path, through the quality rule, is not "null".
    bool SkillHasItemModel(const config::TableSkill& row) const override;
    void AskAimMode(data::EAimMode mode) const override;
    bool inSightMode() const override;
    bool inNormalMode() const override;
    CameraController* camera() const;
    void SetCameraLimits(float minAngle, float maxAngle) const override;
    void RestoreCameraLimits() const override;
    void SendSkillEvent(framework::EventId<framework::NoBody> name) const override;
    void SendSkillEvent(framework::EventId<std::int32_t> name, std::int32_t skillID) const override;
    // CSP_UseSlot for the skill in use: no object, no target point.
    void SendUseSlot(message::CustomEnum::SkillCastType castType, std::int32_t targetPlayerID) const override;
    // The controller's throw of the skill's object after `delay` seconds.
    void ThrowAfter(float delay) override;
    // The row's cast effect on the player, facing forward.
    void PlaySkillLooks(const config::TableSkill& row) const override;
    // The gun to draw after a skill: the one in use, else the last used.
    int NextWeaponAfterSkill() const override;
    EActionState currentStateForDebug = EActionState::None;

    EActionState currentRiotStateForDebug = EActionState::None;

private:
    bool CheckIdle() const;
    bool CheckIdleAndConsume();
    bool CheckAimRotate();
    bool CheckHoldRiot();
    bool sniperOrAutoSniper() const;
    void OnTurnOffAdrenaline();

    PlayerActionServices m_services;
    std::unique_ptr<PlayerActionTriggers> m_triggers = std::make_unique<PlayerActionTriggers>();
    std::unique_ptr<PlayerActionSkillSlot> m_skillSlot = std::make_unique<PlayerActionSkillSlot>();
    std::unique_ptr<PlayerActionSideStates> m_sideStates = std::make_unique<PlayerActionSideStates>();
    std::unique_ptr<PlayerActionRiotSlot> m_riotSlot = std::make_unique<PlayerActionRiotSlot>();
    std::shared_ptr<data::PlayerData> m_playerData;
    data::PlayerActionPreset m_actionPreset;
    bool m_isActionStateSuspend = false;
    IPlayerDisplayObject* m_displayObject = nullptr;
    ILocalPlayer* m_mainPlayer = nullptr;
    bool m_canAction = false;
    std::unique_ptr<PlayerActionPlacement> m_placement;
    std::unique_ptr<PlayerActionSkillTargets> m_skillTargets;
    std::unique_ptr<PlayerActionStateFactory> m_stateFactory;
    std::weak_ptr<framework::EventManager> m_events;
    framework::Callback<> m_turnOffAdrenaline;
    bool m_turnOffAdrenalineRegistered = false;
};

}  // namespace kestrow::battle
