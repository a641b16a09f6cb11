#pragma once
// Every player of a battle (local, remote and the replay copy) as the actions, combat, the HUD
// and the shell see it: the world's entity with its data, display and state, its parts (guns and
// skill items, life values, hits, looks, summoned objects, sounds), the points of its body and
// the battle around it. `PlayerCtrlBase` implements it; nothing above battle/player names the
// entity's class.

#include <memory>
#include <optional>
#include <string>

#include "battle/player/BattlePlayerParts.h"
#include "battle/player/PlayerDataLink.h"
#include "battle/player/PlayerDisplayFaces.h"
#include "battle/session/PlayerEntity.h"
#include "engine/Math.h"

namespace kestrow::presentation {
class IPlayerSounds;
}  // namespace kestrow::presentation

namespace kestrow::battle {

class IPlayerBuffBehaviour;
class IPlayerDisplayObject;
class IPlayerEffects;
class IPlayerTables;
class IPlayerWorld;
class WeaponBehaviour;
enum class PlayerViewType : int;

class IBattlePlayer : public PlayerEntity {
public:
    // --- what it is now ---
    PlayerData* playerData() const { return dynamic_cast<PlayerData*>(data.get()); }
    // None before the model is built, and in a world built without display objects.
    virtual IPlayerDisplayObject* playerDisplayObject() const = 0;
    // The model is built and the player's handlers are registered.
    virtual bool isInit() const = 0;
    virtual const std::string& Tag() const = 0;
    virtual PlayerViewType viewType() const = 0;
    virtual bool isReadyForBattle() const = 0;
    virtual bool IsMainPlayer() const = 0;
    virtual bool isSquat() const = 0;
    // None in a world built without buff engines.
    virtual IPlayerBuffBehaviour* buffBehaviour() const = 0;

    // --- the battle around it; none where the world was built without one ---
    virtual const IPlayerWorld* world() const = 0;
    virtual const IPlayerEffects* effects() const = 0;
    virtual const IPlayerTables* tables() const = 0;
    virtual std::shared_ptr<ISummonedWorld> summonedWorld() const = 0;
    // Every player's data; empty once the registry is gone.
    virtual std::shared_ptr<data::IPlayerDataRegistry> playerRegistry() const = 0;

    // --- its parts ---
    virtual IPlayerGuns& Arms() const = 0;
    // The current gun behaviour; none while it holds none.
    virtual WeaponBehaviour* currentWeapon() const = 0;
    virtual IPlayerLooks& looks() const = 0;
    virtual IPlayerSummoning& summonedItems() const = 0;
    virtual presentation::IPlayerSounds& audios() const = 0;
    // Cleared while a riot shield is held in the left hand, set once it has fallen away.
    virtual bool riotShieldDropped() const = 0;
    virtual void SetRiotShieldDropped(bool dropped) = 0;

    // --- its steps ---
    virtual void ChangeGun(int weaponKey) = 0;
    virtual void DelGun(int weaponKey, int changeToWeaponKey) = 0;
    virtual void EnergyChange(float currentEnergy) = 0;
    virtual void SetEnterRedyForBattleTime(float time) = 0;
    virtual void BeHited(int hurtFromId, bool isHitShield, EHitPart hurtPart, const engine::Vector3& fireDir,
                         float reduceSpeed, float poundSpeed, float reduceAccuracy,
                         const engine::Vector3& hitPos, const engine::Vector3& hitNormal,
                         HitTypeEnum hitSourceType) = 0;
    // Placed and set to these values (the end screen's showcase places its winners so).
    virtual void Reset(const engine::Vector3& bornPos, const engine::Vector3& bornDirection, float currentHp,
                       float maxHp, float currentShield, float maxShield, float currentArmor, int weaponKey,
                       bool isDead, bool isSubmitingResource) = 0;
    // On its result spot after the battle; nothing before the battle has ended.
    virtual void IsBattleEnd() = 0;
    virtual void ResetReplayBegin() = 0;

    // --- points of its body ---
    // Empty without a display object or its bones.
    virtual std::optional<PivotalPoints> GetPivotalBones() const = 0;
    // The nearest point of the body segments on the screen to `aimPoint`; the zero point without bones.
    virtual engine::Vector2 GetNearestPointByBones(engine::Vector2 aimPoint) const = 0;
    virtual engine::Vector3 GetHeadPosition() const = 0;
    virtual engine::Vector3 GetPelvisPosition() const = 0;
};

// The battle player behind a world's entity; none for an entity that is not a player's.
IBattlePlayer* AsBattlePlayer(BattleEntity* entity);
const IBattlePlayer* AsBattlePlayer(const BattleEntity* entity);

}  // namespace kestrow::battle
