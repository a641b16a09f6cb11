#pragma once
// The player display's faces, one per concern of its callers: what the animation follows every
// frame, the body's clips, the hits and the death, the gun's reload clips, the weapons in the
// display slots, the skills, the looks, the effects, the points others read and the camera's
// clips. The whole display (IPlayerDisplayObject) is all of them; a caller that uses one concern
// takes that face, so a fake for it implements only what the caller can reach.
//
// Play times of -1 mean the animation's own length. Sounds sit with the clip they belong to.

#include <array>
#include <optional>

#include "battle/player/PlayerAsset.h"
#include "data/battle/PlayerData.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace kestrow::battle {

class ISummonedBehaviour;

// The player's fourteen pivotal points in world space, taken in pairs as seven body segments.
using PivotalPoints = std::array<engine::Vector3, 14>;

// What the animation reads of the player's state each update.
struct PlayerStateForAnimation {
    data::EAimMode aimMode = data::EAimMode::NormalMode;
    // The local player's: the stick as the animation eases to it, the move speed and angle.
    engine::Vector2 joystickValue;
    float moveSpeed = 0;
    float moveDirectAngle = 0;
    float lastMoveSpeed = 0;
    int nextMoveDirectionType = 0;
    int holdShield = 0;
    int sheldAim = 0;
    bool isRotating = false;
    // The aim pose a remote player shows (-1 to 1 across the screen each way).
    float aimX = 0;
    float aimY = 0;
};

// What the animation follows every frame: the body's state, its speed, the aim and the play speed.
class IDisplayMotion {
public:
    virtual ~IDisplayMotion() = default;

    virtual void SetIsReadyForBattle(bool ready) = 0;
    virtual void SetVelocity(const engine::Vector3& velocity) = 0;
    virtual void SetMoveDirection(const engine::Vector3& /*velocity*/, const engine::Vector2& /*joystick*/) {}
    virtual void SetPlayerState(const PlayerStateForAnimation& /*state*/) {}
    // The view's turn of this frame, degrees (the local player's aim turns).
    virtual void SetViewRotate(float /*angle*/) {}
    virtual void SetAimDirection(float /*value*/) {}
    // The vertical aim angle the animation shows, degrees.
    virtual float aimDirectionForAnimation() const { return 0; }
    virtual void SetIsSquat(bool squat) = 0;
    virtual void SetIsRoll(bool /*roll*/) {}
    virtual void SetNeedHandleIK(bool /*need*/) {}
    // Clears the display's movement state.
    virtual void ResetMove() {}
    // The animation's aim mode, play speed and the end-of-battle animation.
    virtual void SetAnimationAimMode(bool /*aim*/) {}
    virtual void SetAniPlaySpeed(float /*speed*/) {}
    virtual void BattleEndAni() {}
};

// The body's move and melee clips, with their sounds.
class IDisplayMoves {
public:
    virtual ~IDisplayMoves() = default;

    virtual void PlayJump(float time) = 0;
    virtual void PlayLand(float time) = 0;
    virtual void PlayFreeFall(int kind, float time) = 0;
    virtual void PlayRush(bool on) = 0;
    virtual void PlayRoll() {}
    // The roll's speed as its clip moves the body, a factor of the roll speed.
    virtual float GetRollSpeedFactor() const = 0;
    virtual void PlaySpeedVault(float /*time*/, float /*offset*/) {}
    virtual void PlayAssault(bool /*on*/) {}
    virtual void PlaySaving() {}
    virtual void PlayExecute() {}
    virtual void PlayMelee(float /*time*/) {}
    // The animation's stagger flag; the stagger animation again while it already plays.
    virtual void PlayStagger(bool on) = 0;
    virtual bool IsStagger() const = 0;
    virtual void TriggerStaggerAgain() {}
    virtual void PlayJumpSound() {}
    virtual void PlayLandSound() {}
    virtual void PlayMeleeSound() {}
};

// Hits, near death and death.
class IDisplayHurt {
public:
    virtual ~IDisplayHurt() = default;

    virtual void PlayHurt(const engine::Vector3& fireDir) = 0;
    virtual void PlayNeardeathNullForce() = 0;
    virtual void PlayNeardeathStandUp() = 0;
    virtual void PlayDie(bool dead, const engine::Vector3& fireDir, int killType, float ratio) = 0;
    // How fast a dead body is thrown, m/s.
    virtual float flySpeed() const { return 0; }
    virtual void PlayDeathSound() {}
};

// The shown gun's reload clips.
class IDisplayReloads {
public:
    virtual ~IDisplayReloads() = default;

    virtual void PlayReload(float time) = 0;
    virtual void PlayStepReloadBegin(float /*time*/) {}
    virtual void PlayStepReloadNormal(float /*time*/) {}
    virtual void PlayStepReloadEnd(float /*time*/) {}
    // The bolt or pump between two shots, over `time` seconds.
    virtual void PlayChambering(float /*time*/) {}
};

// The guns and items in the twelve display slots, and what the shown gun plays.
class IDisplayWeapons {
public:
    virtual ~IDisplayWeapons() = default;

    virtual void SetWeapon(engine::GameObject& instance, int slot, int weaponID, int modelID,
                           bool isItem) = 0;
    virtual void TakeOutWeapon(int slot) = 0;
    virtual void TakeBackWeapon(int slot) = 0;
    // Shows the item model of a skill slot in the hand.
    virtual void ShowItem(int /*modelSlot*/) {}
    virtual void ShowWeaponRender(int slot, bool show) = 0;
    virtual void DestroyWeapon(int slot) = 0;
    virtual void DestroyAllWeapons() = 0;
    virtual void SetAllowPlayerChangeWeapon(bool allow) = 0;
    virtual void ChangeAnimation(int gunID, int index, bool play, bool immediately) = 0;
    // Keeps the materials of a gun built after the others, for the highlight and the looks.
    virtual void AddCacheWeaponMaterials(int /*slot*/) {}
    virtual void PlayWeaponTakeOut(int gunID, float time) = 0;
    virtual void PlayFire(float /*time*/) {}
    virtual void PlayFireAudio(float playbackTime) = 0;
};

// The skills' clips and the summoned objects the hand shows.
class IDisplaySkills {
public:
    virtual ~IDisplaySkills() = default;

    virtual void LoadSkilAnimation(int /*skillID*/) {}
    virtual void PlayPreCastSkill(int /*skillID*/, float /*time*/, bool /*showItem*/) {}
    virtual void PlayHoldSkill(int /*skillID*/) {}
    virtual void PlayCastSkill(int /*skillID*/, bool /*buttonType1*/, float /*time*/) {}
    virtual void PlayCancelSkill() {}
    virtual void PlayHook(bool /*on*/) {}
    virtual void PlayHunt() {}
    virtual void ShowCdSkillRemoteControl() {}
    virtual void PlayPressRemoteControl(float /*time*/) {}
    virtual void HideRiotShield(int /*skillID*/) {}
    virtual void PreloadRiotShield(ISummonedBehaviour& /*riot*/) {}
};

// How the player looks: the hero model, its materials and tints, the cloak, the illusion, the
// renderers and the shadow.
class IDisplayLooks {
public:
    virtual ~IDisplayLooks() = default;

    // A hero change: the new hero's model from its loaded resources.
    virtual void SetHeroModel(const PlayerResources& resources, bool female) = 0;
    virtual void CacheAllMaterials() = 0;
    virtual void BecomeOriginal() = 0;
    virtual void BecomeInvisible() = 0;
    virtual void BecomeVisible() = 0;
    virtual void BecomeRebel() = 0;
    virtual void ShowIllusion(bool isSquat) = 0;
    virtual void HideIllusion() = 0;
    virtual void ShowGrenadeCautionEffect(bool show) = 0;
    virtual void ShowRenderers(bool /*show*/) {}
    virtual void SetCastShadows(bool /*cast*/) {}
    virtual void ShowShadow(bool /*show*/) {}
    virtual void ResetShadow(const engine::Vector3& /*position*/, const engine::Quaternion& /*rotation*/) {}
};

// The shield bubble, the buffs' effects and the tactical visor's.
class IDisplayEffects {
public:
    virtual ~IDisplayEffects() = default;

    virtual void PlayShieldBroken() = 0;
    virtual void PlayShieldInstall() = 0;
    virtual void PlayShieldFull() = 0;
    virtual void PlayBuffEffect(int effectId, float playTime) = 0;
    virtual void StopBuffEffect(int effectId) = 0;
    virtual void StopAllBuffEffect() = 0;
    virtual void ShowTacticalVisorEffect(bool on) = 0;
};

// The points the aim, the HUD, the camera and the summoned objects read.
class IDisplayPoints {
public:
    virtual ~IDisplayPoints() = default;

    // Empty while the model's bones and hit boxes are not there.
    virtual std::optional<PivotalPoints> PivotalWorldPoints() const = 0;
    virtual engine::Vector3 HeadPosition() const = 0;
    virtual engine::Vector3 PelvisPosition() const = 0;
    virtual engine::Vector3 Position() const = 0;
    // The muzzle, while the shown gun has one.
    virtual std::optional<engine::Vector3> FirePointPosition() const { return std::nullopt; }
    // The node the aim assist locks onto and measures its line of sight from (the model's neck);
    // none while the model has none.
    virtual engine::Transform* LockTransform() const { return nullptr; }
    // Where the riot shield is held, the hook's rope starts and a caught player is hooked; none
    // while the model has no such node.
    virtual engine::Transform* RiotShieldHandNode() const { return nullptr; }
    virtual engine::Transform* HookRopeHandNode() const { return nullptr; }
    virtual std::optional<engine::Vector3> HookedChestPosition() const { return std::nullopt; }
};

// The camera clips the local player's display plays.
class IDisplayCamera {
public:
    virtual ~IDisplayCamera() = default;

    // One of the camera shake clips (left 0, right 1, centre 2, sniper shot 8) at `ratio`.
    virtual void PlayCameraShake(int /*shakeType*/, float /*ratio*/) {}
};

}  // namespace kestrow::battle
