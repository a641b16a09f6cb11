#pragma once
// What the local player's action states see of their machine, one face per concern: the entry
// rules and slots, the player and gun they ask, the client and battle they report to, and the
// skill in use with its casts. The requests input made are PlayerActionTriggers and the held
// item's preview is PlayerActionPlacement. The state factory hands each state the faces it
// reads; none of them holds the machine.

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "CustomEnum.pb.h"
#include "battle/actions/AimShot.h"
#include "battle/player/PlayerActionBehaviour.h"
#include "config/rows/ArsenalRows.h"
#include "data/battle/BattleGunData.h"
#include "data/battle/PlayerData.h"
#include "data/battle/PlayerRecords.h"
#include "engine/Math.h"
#include "framework/events/EventKinds.h"

namespace kestrow::data::battle {
class SlotData;
}  // namespace kestrow::data::battle

namespace kestrow::battle {

class CameraController;
class IBattlePlayer;
class ILocalPlayer;
class IPlayerDisplayObject;
class IPlayerTables;
class ISummonedWorld;
class LocalWeaponModel;
class PlayerActionExitFireState;
class PlayerActionStateFactory;

// The entry rules and the slots: which state may come next, and the changes of slot a state
// makes. The rules may consume triggers (see each rule in the machine).
class IActionEntry {
public:
    virtual ~IActionEntry() = default;

    virtual bool CheckEnterState(EActionState state) = 0;
    // The first of `states` whose rule passes, None with none; the ones after it are not asked.
    virtual EActionState CheckEnterState(std::initializer_list<EActionState> states) = 0;
    // Makes `state` current (the caller has left the old state).
    virtual void EnterState(EActionState state) = 0;
    virtual void SetRiotState(EActionState state) = 0;
    // The parallel exit-fire state; none stops it.
    virtual void SetSecondState(PlayerActionExitFireState* secondState) = 0;
    virtual PlayerActionStateFactory& stateFactory() = 0;
    // Holds and frees the main slot (a scripted move runs meanwhile).
    virtual void ActionStateControllerSleep() = 0;
    virtual void ActionStateControllerWakeUp() = 0;
    virtual bool isUsingRiot() const = 0;
    // The requests a state makes again on the player's behalf, with the input's own checks.
    virtual void TryFire(bool fire) = 0;
    virtual void TryHoldFire(bool holdFire) = 0;
    virtual void TryDrawout() = 0;
    virtual void TryAim(bool isAim) = 0;
};

// The player the states move and the gun in its hand.
class IActionPlayer {
public:
    virtual ~IActionPlayer() = default;

    virtual ILocalPlayer* mainPlayer() const = 0;
    virtual IPlayerDisplayObject* displayObject() const = 0;
    virtual data::PlayerData* playerData() const = 0;
    // None while the player holds no gun with the local handling model.
    virtual LocalWeaponModel* currentWeapon() const = 0;
    virtual data::battle::GunData* currentWeaponData() const = 0;
    virtual const data::PlayerActionPreset& actionPreset() const = 0;
    virtual bool isCurrentWeaponPressHoldReleaseFire() const = 0;
    virtual bool isSpinerAutoEnterSight() const = 0;
    // The magazine of the gun in hand holds no round (true without a gun).
    virtual bool magazineEmpty() const = 0;
    virtual void AskAimMode(data::EAimMode mode) const = 0;
    virtual bool inSightMode() const = 0;
    virtual bool inNormalMode() const = 0;
    virtual void SetCameraLimits(float minAngle, float maxAngle) const = 0;
    virtual void RestoreCameraLimits() const = 0;
};

// The client and the battle the states report to: the battle's clock and end, the aim's shot,
// the players it hits, the shot's listeners and the room. Each call is safe without the service
// behind it (no aim: an empty shot; no world: no player; no room link: nothing sent).
class IActionWorld {
public:
    virtual ~IActionWorld() = default;

    virtual float serverTime() const = 0;
    virtual bool battleEnded() const = 0;
    // --- the shot ---
    // The aim's shot of this frame.
    virtual AimShot FireBullet() const = 0;
    // The player of the world a shot hit, by its id.
    virtual IBattlePlayer* HitPlayer(std::int32_t playerID) const = 0;
    // The world's entity of that id is a player.
    virtual bool IsPlayerEntity(std::int32_t entityID) const = 0;
    // Tells one bullet's hit, keyed by the object hit so that its own listeners hear it too.
    virtual void ReportBullet(const THitInfo& record) const = 0;
    // Tells that the gun fired once.
    virtual void ReportFiredOnce() const = 0;
    // Drops the fire presses still queued in the input (an automatic gun fires by itself).
    virtual void DropQueuedFirePresses() const = 0;
    // --- the room ---
    // The shot, while the frame queue is in step with the server.
    virtual void SendFire(std::int32_t gunID, const AimShot& shot, const engine::Vector3& headPos) const = 0;
    virtual void SendSavePlayer(std::int32_t playerID) const = 0;
    virtual void SendExecutePlayer(std::int32_t playerID) const = 0;
    virtual void SendReloadComplete() const = 0;
};

// The clock the states time themselves on: the client's, read through the machine's context.
class IActionClock {
public:
    virtual ~IActionClock() = default;

    // Seconds of the client's clock since start-up, read live.
    virtual float realtime() const = 0;
    // Scaled game time at the start of this frame, and the physics step.
    virtual float gameTime() const = 0;
    virtual float fixedDeltaTime() const = 0;
};

// The skill in use and its casts.
class IActionSkills {
public:
    virtual ~IActionSkills() = default;

    virtual std::int32_t currentUsingSkillID() const = 0;
    virtual std::int32_t currentUsedSummonedUID() const = 0;
    virtual std::int32_t generateMotionItemUID() = 0;
    // None without a skill in use.
    virtual data::battle::SlotData* currentUsingSlot() const = 0;
    virtual void ClearCurrentUsingSlotID() = 0;
    // The gun in hand carries the skill's slot (the skill belongs to the gun).
    virtual bool SkillBelongsToGun() const = 0;
    virtual ISummonedWorld* summonedWorld() const = 0;
    virtual const IPlayerTables* tables() const = 0;
    virtual data::battle::ESummoned SummonedItemType(std::int32_t summonedTableID) const = 0;
    // The item type of the object the slot's last cast made, while the world holds its record.
    virtual std::optional<data::battle::ESummoned> BoundItemType(
        const data::battle::SlotData* slot) const = 0;
    virtual bool SkillHasItemModel(const config::TableSkill& row) const = 0;
    virtual void SendSkillEvent(framework::EventId<framework::NoBody> name) const = 0;
    virtual void SendSkillEvent(framework::EventId<std::int32_t> name, std::int32_t skillID) const = 0;
    virtual void SendUseSlot(message::CustomEnum::SkillCastType castType,
                             std::int32_t targetPlayerID) const = 0;
    virtual void ThrowAfter(float delay) = 0;
    virtual void PlaySkillLooks(const config::TableSkill& row) const = 0;
    virtual int NextWeaponAfterSkill() const = 0;
};

}  // namespace kestrow::battle
