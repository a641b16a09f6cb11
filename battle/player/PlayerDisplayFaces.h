#pragma once
// The faces of the player display's five parts, as the display hands them out: the animation
// drive (what the animation follows every frame, the body's clips, the hits and the death, the
// reloads and the skills), the model and weapon slots, the looks, the effects and the rig (the
// points others read, the camera's anchors and clips, the hands, the hit boxes and the shadow).
// Each part implements its face itself; a caller that uses one concern takes that face, so a fake
// for it implements only what the caller can reach.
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
    virtual void SetMoveDirection(const engine::Vector3& velocity, const engine::Vector2& joystick) = 0;
    virtual void SetPlayerState(const PlayerStateForAnimation& state) = 0;
    // The view's turn of this frame, degrees (the local player's aim turns).
    virtual void SetViewRotate(float angle) = 0;
    virtual void SetAimDirection(float value) = 0;
    // The vertical aim angle the animation shows, degrees.
    virtual float aimDirectionForAnimation() const = 0;
    virtual void SetIsSquat(bool squat) = 0;
    virtual void SetIsRoll(bool roll) = 0;
    virtual void SetNeedHandleIK(bool need) = 0;
    // Clears the display's movement state.
    virtual void ResetMove() = 0;
    // The animation's aim mode, play speed and the end-of-battle animation.
    virtual void SetAnimationAimMode(bool aim) = 0;
    virtual void SetAniPlaySpeed(float speed) = 0;
    virtual void BattleEndAni() = 0;
};

// The body's move and melee clips, with their sounds.
class IDisplayMoves {
public:
    virtual ~IDisplayMoves() = default;

    virtual void PlayJump(float time) = 0;
    virtual void PlayLand(float time) = 0;
    virtual void PlayFreeFall(int kind, float time) = 0;
    virtual void PlayRush(bool on) = 0;
    virtual void PlayRoll() = 0;
    // The roll's speed as its clip moves the body, a factor of the roll speed.
    virtual float GetRollSpeedFactor() const = 0;
    virtual void PlaySpeedVault(float time, float offset) = 0;
    virtual void PlayAssault(bool on) = 0;
    virtual void PlaySaving() = 0;
    virtual void PlayExecute() = 0;
    virtual void PlayMelee(float time) = 0;
    // The animation's stagger flag; the stagger animation again while it already plays.
    virtual void PlayStagger(bool on) = 0;
    virtual bool IsStagger() const = 0;
    virtual void TriggerStaggerAgain() = 0;
    // Whether the stagger-again trigger is still waiting for its clip.
    virtual bool IsStaggerAgainPending() const = 0;
    virtual void PlayJumpSound() = 0;
    virtual void PlayLandSound() = 0;
    virtual void PlayMeleeSound() = 0;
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
    virtual float flySpeed() const = 0;
    virtual void PlayDeathSound() = 0;
};

// The shown gun's reload and take-out clips.
class IDisplayReloads {
public:
    virtual ~IDisplayReloads() = default;

    virtual void PlayReload(float time) = 0;
    virtual void PlayStepReloadBegin(float time) = 0;
    virtual void PlayStepReloadNormal(float time) = 0;
    virtual void PlayStepReloadEnd(float time) = 0;
    // The bolt or pump between two shots, over `time` seconds.
    virtual void PlayChambering(float time) = 0;
    virtual void PlayWeaponTakeOut(int gunID, float time) = 0;
};

// The skills' clips. The remote control and the riot shield show on their summoned objects: the
// body plays no clip of its own for them.
class IDisplaySkills {
public:
    virtual ~IDisplaySkills() = default;

    virtual void LoadSkilAnimation(int skillID) = 0;
    virtual void PlayPreCastSkill(int skillID, float time, bool showItem) = 0;
    virtual void PlayHoldSkill(int skillID) = 0;
    virtual void PlayCastSkill(int skillID, bool buttonType1, float time) = 0;
    virtual void PlayCancelSkill() = 0;
    virtual void PlayHook(bool on) = 0;
    virtual void PlayHunt() = 0;
};

// The animation drive: everything the body's animation plays.
class IDisplayDrive : public IDisplayMotion,
                      public IDisplayMoves,
                      public IDisplayHurt,
                      public IDisplayReloads,
                      public IDisplaySkills {
public:
    ~IDisplayDrive() override = default;
};

// The hero model and the guns and items in the twelve display slots.
class IDisplaySlots {
public:
    virtual ~IDisplaySlots() = default;

    // A hero change: the new hero's model from its loaded resources.
    virtual void SetHeroModel(const PlayerResources& resources, bool female) = 0;
    // The hero model; none while it could not be had.
    virtual engine::GameObject* HeroModel() const = 0;
    virtual void ShowRenderers(bool show) = 0;
    virtual void SetWeapon(engine::GameObject& instance, int slot, int weaponID, int modelID,
                           bool isItem) = 0;
    virtual void TakeOutWeapon(int slot) = 0;
    virtual void TakeBackWeapon(int slot) = 0;
    // Shows the item model of a skill slot in the hand.
    virtual void ShowItem(int modelSlot) = 0;
    // Whether the item model of a skill slot is shown in use in the hand.
    virtual bool ItemInHand(int modelSlot) const = 0;
    virtual void ShowWeaponRender(int slot, bool show) = 0;
    virtual void DestroyWeapon(int slot) = 0;
    virtual void DestroyAllWeapons() = 0;
    virtual void SetAllowPlayerChangeWeapon(bool allow) = 0;
    virtual void ChangeAnimation(int gunID, int index, bool play, bool immediately) = 0;
    // The muzzle, while the shown gun has one.
    virtual std::optional<engine::Vector3> FirePointPosition() const = 0;
};

// How the player looks: its materials and tints, the cloak and the illusion.
class IDisplayLooks {
public:
    virtual ~IDisplayLooks() = default;

    virtual void CacheAllMaterials() = 0;
    // Keeps the materials of a gun built after the others, for the highlight and the looks.
    virtual void AddCacheWeaponMaterials(int slot) = 0;
    virtual void BecomeOriginal() = 0;
    virtual void BecomeInvisible() = 0;
    virtual void BecomeVisible() = 0;
    virtual void BecomeRebel() = 0;
    virtual void ShowIllusion(bool isSquat) = 0;
    virtual void HideIllusion() = 0;
    virtual void ShowGrenadeCautionEffect(bool show) = 0;
};

// The shield bubble, the buffs' effects, the tactical visor's and the shots'.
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
    virtual void PlayFire(float time) = 0;
    virtual void PlayFireAudio(float playbackTime) = 0;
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
    // The node the aim assist locks onto and measures its line of sight from (the model's neck);
    // none while the model has none.
    virtual engine::Transform* LockTransform() const = 0;
    // The riot shield is held in the left hand, the hook's rope leaves the right; none while the
    // model has no such node. A caught player is hooked by the chest.
    virtual engine::Transform* LeftHandNode() const = 0;
    virtual engine::Transform* RightHandNode() const = 0;
    virtual std::optional<engine::Vector3> ChestPosition() const = 0;
};

// Where the model's hit boxes are, in world space.
struct HitBoxReading {
    // The boxes the model has.
    int count = 0;
    // The head box's centre and bottom, while the model has one.
    std::optional<engine::Vector3> headCenter;
    std::optional<engine::Vector3> headBottom;
};

// The rig: the points, the local player's camera anchors and clips, the hit boxes and the shadow.
class IDisplayRig : public IDisplayPoints {
public:
    ~IDisplayRig() override = default;

    // The camera's anchors, eased towards the crouch one step a frame.
    virtual engine::Vector3 headPos(const engine::Transform& camera) = 0;
    virtual engine::Vector3 centerHeadPos(const engine::Transform& camera) = 0;
    // The camera bone's turn and offset from its rest pose; identity (offset untouched) without
    // the rig.
    virtual engine::Quaternion GetCameraAnim(engine::Vector3& offset) const = 0;
    // One of the camera shake clips (left 0, right 1, centre 2, sniper shot 8) at `ratio`.
    virtual void PlayCameraShake(int shakeType, float ratio) = 0;
    virtual HitBoxReading HitBoxes() const = 0;
    virtual void ShowShadow(bool show) = 0;
    // Without a blob shadow the model casts its own.
    virtual void SetCastShadow(bool cast) = 0;
    virtual void ResetShadowTransform(const engine::Vector3& position,
                                      const engine::Quaternion& rotation) = 0;
};

}  // namespace kestrow::battle
