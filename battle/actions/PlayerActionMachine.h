#pragma once
// The local player's action state machine: one main slot, the riot-shield slot beside it and two
// parallel states (the exit-fire blend and the free fall). Input only sets the triggers below;
// the states consume them in their own fixed candidate order, through the entry rules here. The
// machine lives on the local player's display root; the controller on that object steps it once
// per physics step.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

#include "battle/actions/AssistShadow.h"
#include "battle/actions/PlayerActionStateFactory.h"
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
struct SummonedRow;
class GamePlayProxy;
class ILocalPlayer;
class LocalWeapon;
class LocalWeaponModel;
class PlayerActionExitFireState;
class PlayerActionFreeFall;

// What the machine works with beside the player: its client (event bus, the world registry, the
// proxies it sends through, the battle's aim), where the fire reports go, and the battle's
// context (its clock and end) and switches.
struct PlayerActionServices {
    framework::Context client;
    std::weak_ptr<BattlePlayerProxy> senders;
    // The frame queue is in step with the server: fire reports may go out.
    std::function<bool()> serverSync;
    BattleContextHandle battle;
    // Who makes the placement guides (the ghosts load through the player's summoned world);
    // without one a held skill that places an item ends as a failed use.
    std::shared_ptr<IAssistShadowMaker> assistShadows;
};

class PlayerActionMachine final : public PlayerActionBehaviour {
public:
    PlayerActionMachine(engine::Transform& root, PlayerActionServices services);
    ~PlayerActionMachine() override;

    // --- life cycle ---
    void Init(std::shared_ptr<data::PlayerData> playerData, IPlayerDisplayObject* display,
              LocalWeapon* currentWeapon) override;
    void UpdateAction() override;
    void Reset() override;
    void SetNeedUpdateState(bool value) override { needUpdateState = value; }
    void SetCanAction(bool value) override { m_canAction = value; }

    // --- triggers ---
    void TryReload() override { reloadTrigger = true; }
    void TrySpeedVault() override { speedVaultTrigger = true; }
    void TryDrawout() override { drawoutTrigger = true; }
    void TryAim(bool isAim) override { aim = isAim; }
    void TryAssault(bool on) override { assault = on; }
    void TryFire(bool fire) override;
    void TryHoldFire(bool holdFire) override;
    void TryAutoSniperFire(bool fire) override;
    void TryCancleHoldFire() override;
    void TryRush() override;
    void TryEndRush() override { rush = false; }
    void TryPlaySaving(std::int32_t playerID) override;
    void TryExecute(std::int32_t playerID) override;
    void TryRoll() override { roll = true; }
    void TryExistHoldSkillState() override { m_existHoldSkillState = true; }
    void TryCancleHoldRiot() override;
    void SetAutoFire(bool autoFire) override { isAutoFire = autoFire; }
    void SetSkillTargetPlayerID(std::int32_t playerID) override { skillTargetPlayerID = playerID; }
    void TryUseSkill(std::int32_t slotID, std::int32_t skillID) override;
    void TryHoldSkill(std::int32_t slotID, std::int32_t skillID) override;
    void TryHoldRiot(std::int32_t slotID, std::int32_t skillID) override;
    void TryCancelHoldSkillInput() override;
    void TryCastSkill() override { castSkillTrigger = true; }
    void TryPressRemote() override { pressRemoteTrigger = true; }

    // --- commands ---
    void ForceChangeState(EActionState state) override;
    void ChangeToHoldRiot(std::int32_t riotUID, std::int32_t slotID, std::int32_t skillID) override;
    void ChangeToRiotIdle() override;
    // Leaves the riot slot's state (when there is one) and enters `state` there.
    void SetRiotState(EActionState state);
    void BeginFreeFall();
    void ActionStateControllerSleep() { m_isActionStateSuspend = true; }
    void ActionStateControllerWakeUp() { m_isActionStateSuspend = false; }
    // The parallel exit-fire state; none stops it.
    void SetSecondState(PlayerActionExitFireState* secondState) { m_existFireState = secondState; }
    void SetCurrentUsingSlotID(std::int32_t slotID, std::int32_t skillID);
    void ClearCurrentUsingSlotID();
    void BeHited(data::EHitPart hitPart, float reduceAccuracy) override;
    std::int32_t generateMotionItemUID() override;

    // --- entry rules ---
    // May consume triggers (see each rule).
    bool CheckEnterState(EActionState state);
    // The first of `states` whose rule passes, None with none; the ones after it are not asked.
    EActionState CheckEnterState(std::initializer_list<EActionState> states);
    // Makes `state` current from the factory (the caller has left the old state).
    void EnterState(EActionState state);

    // --- queries of the face ---
    EActionState actionState() const override;
    bool canAction() const override { return m_canAction; }
    bool firing() const override { return firingFlag; }
    bool holdFire() const override { return holdFireTrigger; }
    bool autoFire() const override { return isAutoFire; }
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
    bool isInExistFire() const override { return m_existFireState != nullptr; }
    float existFirePercent() const override;
    float processPercent() const override;
    bool isRiotPreCast() const override;
    bool isRiotHold() const override;
    bool isRiotDrop() const override;
    bool isReloading() const override { return actionState() == EActionState::Reload; }
    bool isChambering() const override { return actionState() == EActionState::Chambering; }
    std::int32_t currentUsingSkillID() const override { return m_currentUsingSkillID; }
    std::int32_t currentUsingSlotID() const override { return m_currentUsingSlotID; }
    std::int32_t currentUsedSummonedUID() const override { return m_currentUsedSummonedUID; }
    EHoldSkillSubState holdSkillSubState() const override;
    EStepReload reloadSubState() const override;
    bool speedVaultBeginTrigger() const override;
    bool isParallelFreeFalling() const override;

    // --- the placement preview ---
    // Whether the item needs a preview; when it does its ghost starts loading.
    void SetAssisitShadowBehaviour(const SummonedRow& tableSummoned);
    // Loads and places the item's ghost; `callBack` runs with it once it is there.
    void LoadAssistShadow(const SummonedRow& tableSummoned,
                          std::function<void(engine::GameObject&)> callBack);
    void UpdateAssistShadow() override;
    void HideAssistShadow() override;
    void ClearAssistShadow() override;
    engine::Vector3 assistShadowPosition() const override { return assistShadowPosition_; }
    engine::Quaternion assistShadowRotataion() const override { return assistShadowRotataion_; }
    bool m_needAssistShadow() const { return needAssistShadow; }
    AssistShadow* m_assistShadow() const { return assistShadow.get(); }
    engine::GameObject* summonedAssistShadow() const { return summonedAssistShadow_.Get(); }
    // The ghost never arrived or no guide could be made for it: the hold cannot be cast.
    bool assistShadowFailed() const { return m_assistShadowFailed; }

    // --- the skill-target checks ---
    // A player body under the crosshair within `range`.
    bool SearchAimPlayerInRange(float range, std::int32_t& playerID) const;
    // An enemy with room behind it and ground below: the spot and facing of the back-stab.
    bool CheckHuntPlayer(float range, std::int32_t& playerID, engine::Vector3& castSkillPosition,
                         engine::Quaternion& castSkillRotataion) const;
    // The face's form: the target, spot and facing become the skill's.
    bool CheckHuntPlayer(float range, std::int32_t& playerID) override;
    // A player under the crosshair carrying this player's flying-knife mark.
    bool CheckCutterPlayer(float range, std::int32_t& playerID) override;

    // --- what the states read ---
    bool canPressFire() const;
    bool isSpinerAutoEnterSight() const;
    // The controller's gun in hand and its data; none while the player holds none (or holds a
    // gun without the local handling model).
    LocalWeaponModel* currentWeapon() const;
    data::battle::GunData* currentWeaponData() const;
    data::PlayerData* playerData() const { return m_playerData.get(); }
    IPlayerDisplayObject* displayObject() const { return m_displayObject; }
    ILocalPlayer* mainPlayer() const { return m_mainPlayer; }
    PlayerActionStateFactory& stateFactory() { return *m_stateFactory; }
    const PlayerActionServices& services() const { return m_services; }
    const data::PlayerActionPreset& actionPreset() const { return m_actionPreset; }
    bool battleEnded() const { return m_services.battle.BattleEnded(); }
    float serverTime() const { return m_services.battle.ServerTime(); }
    // The magazine of the gun in hand holds no round (true without a gun).
    bool magazineEmpty() const;
    // The state currently in the main slot, as its object.
    PlayerActionStateBase* currentActionState() const;
    // The riot slot's state; none before the first reset.
    PlayerActionStateBase* riotState() const { return m_riotState; }
    EActionState riotActionState() const;
    // The slot of the skill in use; none without one.
    data::battle::SlotData* currentUsingSlot() const;
    // The gun in hand carries the skill's slot (the skill belongs to the gun).
    bool SkillBelongsToGun() const;
    // --- what the skill states use ---
    ISummonedWorld* summonedWorld() const;
    const IPlayerTables* tables() const;
    data::battle::ESummoned SummonedItemType(std::int32_t summonedTableID) const;
    // The item type of the object the slot's last cast made, while the world holds its record.
    std::optional<data::battle::ESummoned> BoundItemType(const data::battle::SlotData* slot) const;
    // The skill's item model path, through the quality rule, is not "null".
    bool SkillHasItemModel(const config::TableSkill& row) const;
    void AskAimMode(data::EAimMode mode) const;
    bool inSightMode() const;
    bool inNormalMode() const;
    CameraController* camera() const;
    void SetCameraLimits(float minAngle, float maxAngle) const;
    void RestoreCameraLimits() const;
    void SendSkillEvent(const char* name) const;
    void SendSkillEvent(const char* name, std::int32_t skillID) const;
    // CSP_UseSlot for the skill in use: no object, no target point.
    void SendUseSlot(message::CustomEnum::SkillCastType castType, std::int32_t targetPlayerID) const;
    // The controller's throw of the skill's object after `delay` seconds.
    void ThrowAfter(float delay);
    // The row's cast effect on the player, facing forward.
    void PlaySkillLooks(const config::TableSkill& row) const;
    // The gun to draw after a skill: the one in use, else the last used.
    int NextWeaponAfterSkill() const;
    // A preview is needed and its ghost or guide is still on the way (not failed).
    bool assistShadowPending() const;
    // A new hold starts without a preview until its item asks for one.
    void ClearAssistShadowNeed() {
        needAssistShadow = false;
        m_assistShadowFailed = false;
    }
    EActionState currentStateForDebug = EActionState::None;

    // --- triggers, as the states consume them ---
    bool needUpdateState = false;
    bool reloadTrigger = false;
    bool speedVaultTrigger = false;
    bool drawoutTrigger = false;
    bool firingFlag = false;
    bool autoSniperFringFlag = false;
    bool holdFireTrigger = false;
    bool m_cancleHoldFireTrigger = false;
    bool skillTrigger = false;
    bool rush = false;
    bool aim = false;
    bool playSaving = false;
    bool execute = false;
    std::int32_t targetSavePlayerID = 0;
    std::int32_t executePlayerID = 0;
    bool roll = false;
    bool assault = false;
    bool isAutoFire = false;
    bool pressRemoteTrigger = false;
    bool holdSkillTrigger = false;
    bool castSkillTrigger = false;
    std::int32_t skillTargetPlayerID = 0;
    bool isChangingToSightAim = false;
    bool m_holdRiotTrigger = false;
    bool m_existHoldSkillState = false;
    bool m_cancleHoldRiotTrigger = false;
    engine::Vector3 skillCastPosition;
    engine::Quaternion skillCastRotation = engine::Quaternion::identity();
    bool currentItemIsRemoteControl = false;
    EActionState currentRiotStateForDebug = EActionState::None;

private:
    bool CheckIdle() const;
    bool CheckIdleAndConsume();
    bool CheckAimRotate();
    bool CheckHoldRiot();
    bool sniperOrAutoSniper() const;
    void OnTurnOffAdrenaline();

    PlayerActionServices m_services;
    int m_summonedIndex = 0;
    std::int32_t m_currentUsedSummonedUID = -1;
    std::shared_ptr<data::PlayerData> m_playerData;
    data::PlayerActionPreset m_actionPreset;
    bool m_isActionStateSuspend = false;
    IPlayerDisplayObject* m_displayObject = nullptr;
    ILocalPlayer* m_mainPlayer = nullptr;
    bool m_canAction = false;
    std::unique_ptr<PlayerActionStateFactory> m_stateFactory;
    PlayerActionExitFireState* m_existFireState = nullptr;
    PlayerActionFreeFall* freeFallState = nullptr;
    std::int32_t m_currentUsingSkillID = 0;
    std::int32_t m_currentUsingSlotID = -1;
    PlayerActionStateBase* m_riotState = nullptr;
    bool needAssistShadow = false;
    std::unique_ptr<AssistShadow> assistShadow;
    engine::Handle<engine::GameObject> summonedAssistShadow_;
    bool m_assistShadowFailed = false;
    // Each load carries the count it was asked under; a later ask or a hide makes it stale.
    int m_assistShadowLoad = 0;
    engine::Vector3 assistShadowPosition_;
    engine::Quaternion assistShadowRotataion_ = engine::Quaternion::identity();
    std::weak_ptr<framework::EventManager> m_events;
    framework::Callback<> m_turnOffAdrenaline;
    bool m_turnOffAdrenalineRegistered = false;
};

}  // namespace kestrow::battle
