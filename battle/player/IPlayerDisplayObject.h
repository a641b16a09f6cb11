#pragma once
// The player's visible model with its weapons, animation and effects, as the player entity drives
// it. The model itself comes with the player actions and display; until then the entity reaches it
// only through this face.

#include <array>
#include <map>
#include <optional>
#include <string>

#include "battle/player/PlayerAsset.h"
#include "data/battle/PlayerData.h"

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace kestrow::battle {

class ISummonedBehaviour;

// The player's fourteen pivotal points in world space, taken in pairs as seven body segments.
using PivotalPoints = std::array<engine::Vector3, 14>;

enum class PlayerViewType : int { PVT_1P = 0, PVT_3P = 1 };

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
    bool stagger = false;
    // The aim pose a remote player shows (-1 to 1 across the screen each way).
    float aimX = 0;
    float aimY = 0;
};

class IPlayerDisplayObject {
public:
    virtual ~IPlayerDisplayObject() = default;

    virtual PlayerViewType viewType() const { return PlayerViewType::PVT_3P; }
    virtual void SetViewType(PlayerViewType) {}

    // --- frame hooks and poses ---
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}

    // --- the local player's own ---
    virtual void Update() {}
    // The capsule the model is drawn one physics step behind.
    virtual void SetPhysicPlayer(engine::GameObject* /*physicPlayer*/) {}
    // The vertical aim angle the animation shows, degrees.
    virtual float aimDirectionForAnimation() const { return 0; }
    virtual void SetMoveDirection(const engine::Vector3& /*velocity*/, const engine::Vector2& /*joystick*/) {}
    virtual void ShowRenderers(bool /*show*/) {}
    virtual void ResetShadow(const engine::Vector3& /*position*/, const engine::Quaternion& /*rotation*/) {}
    // One of the camera shake clips (left 0, right 1, centre 2, sniper shot 8) at `ratio`.
    virtual void PlayCameraShake(int /*shakeType*/, float /*ratio*/) {}
    virtual void SetIsReadyForBattle(bool ready) = 0;
    virtual void SetVelocity(const engine::Vector3& velocity) = 0;
    virtual void PlayHurt(const engine::Vector3& fireDir) = 0;
    virtual void PlayNeardeathNullForce() = 0;
    virtual void PlayNeardeathStandUp() = 0;
    virtual void PlayDie(bool dead, const engine::Vector3& fireDir, int killType, float ratio) = 0;
    // Play times of -1 mean the animation's own length.
    virtual void PlayReload(float time) = 0;
    virtual void PlayRush(bool on) = 0;
    virtual void SetIsSquat(bool squat) = 0;
    virtual void PlayJump(float time) = 0;
    virtual void PlayLand(float time) = 0;
    virtual void PlayFreeFall(int kind, float time) = 0;

    // --- remote players' actions (play times of -1: the animation's own length) ---
    virtual void PlayStepReloadBegin(float /*time*/) {}
    virtual void PlayStepReloadEnd(float /*time*/) {}
    virtual void PlayStepReloadNormal(float /*time*/) {}
    virtual void SetIsRoll(bool /*roll*/) {}
    virtual void PlayRoll() {}
    virtual void PlaySpeedVault(float /*time*/, float /*offset*/) {}
    virtual void PlayPreCastSkill(int /*skillID*/, float /*time*/, bool /*showItem*/) {}
    virtual void PlayHoldSkill(int /*skillID*/) {}
    virtual void PlayCastSkill(int /*skillID*/, bool /*buttonType1*/, float /*time*/) {}
    virtual void PlayHook(bool /*on*/) {}
    virtual void PlayHunt() {}
    virtual void ShowCdSkillRemoteControl() {}
    virtual void PlayPressRemoteControl(float /*time*/) {}
    virtual void PlaySaving() {}
    virtual void PlayExecute() {}
    virtual void PlayAssault(bool /*on*/) {}
    virtual void PlayMelee(float /*time*/) {}
    virtual void PlayFire(float /*time*/) {}
    // The bolt or pump between two shots, over `time` seconds.
    virtual void PlayChambering(float /*time*/) {}
    virtual void PlayCancelSkill() {}
    // The stagger animation again while it already plays.
    virtual void TriggerStaggerAgain() {}
    // Shows the item model of a skill slot in the hand.
    virtual void ShowItem(int /*modelSlot*/) {}
    virtual void HideRiotShield(int /*skillID*/) {}
    virtual void PreloadRiotShield(ISummonedBehaviour& /*riot*/) {}
    virtual void SetNeedHandleIK(bool /*need*/) {}
    virtual void SetAimDirection(float /*value*/) {}
    virtual void SetPlayerState(const PlayerStateForAnimation& /*state*/) {}
    virtual void SetCastShadows(bool /*cast*/) {}
    // The view's turn of this frame, degrees (the local player's aim turns).
    virtual void SetViewRotate(float /*angle*/) {}
    // Clears the display's movement state.
    virtual void ResetMove() {}
    virtual void ShowShadow(bool /*show*/) {}
    // The animation's aim mode, play speed and the end-of-battle animation.
    virtual void SetAnimationAimMode(bool /*aim*/) {}
    virtual void SetAniPlaySpeed(float /*speed*/) {}
    virtual void BattleEndAni() {}
    // The muzzle, while the shown gun has one.
    virtual std::optional<engine::Vector3> FirePointPosition() const { return std::nullopt; }
    // How fast a dead body is thrown, m/s.
    virtual float flySpeed() const { return 0; }
    virtual void PlayDeathSound() {}
    virtual void PlayJumpSound() {}
    virtual void PlayLandSound() {}
    virtual void PlayMeleeSound() {}

    // --- shield, buffs and looks ---
    virtual void PlayShieldBroken() = 0;
    virtual void PlayShieldInstall() = 0;
    virtual void PlayShieldFull() = 0;
    virtual void PlayBuffEffect(int effectId, float playTime) = 0;
    virtual void StopBuffEffect(int effectId) = 0;
    virtual void StopAllBuffEffect() = 0;
    virtual void BecomeOriginal() = 0;
    virtual void BecomeInvisible() = 0;
    virtual void BecomeVisible() = 0;
    virtual void BecomeRebel() = 0;
    virtual void ShowTacticalVisorEffect(bool on) = 0;
    virtual void ShowGrenadeCautionEffect(bool show) = 0;
    virtual void ShowIllusion(bool isSquat) = 0;
    virtual void HideIllusion() = 0;
    virtual void CacheAllMaterials() = 0;
    // A hero change: the new hero's model from its loaded resources.
    virtual void SetHeroModel(const PlayerResources& resources, bool female) = 0;
    virtual void DestroyAllWeapons() = 0;

    // --- weapons in the twelve display slots ---
    virtual void SetWeapon(engine::GameObject& instance, int slot, int weaponID, int modelID,
                           bool isItem) = 0;
    virtual void TakeOutWeapon(int slot) = 0;
    virtual void TakeBackWeapon(int slot) = 0;
    virtual void ShowWeaponRender(int slot, bool show) = 0;
    virtual void DestroyWeapon(int slot) = 0;
    virtual void ChangeAnimation(int gunID, int index, bool play, bool immediately) = 0;
    virtual void PlayFireAudio(float playbackTime) = 0;
    virtual void PlayWeaponTakeOut(int gunID, float time) = 0;
    virtual void SetAllowPlayerChangeWeapon(bool allow) = 0;
    virtual void LoadSkilAnimation(int /*skillID*/) {}
    // Keeps the materials of a gun built after the others, for the highlight and the looks.
    virtual void AddCacheWeaponMaterials(int /*slot*/) {}

    // --- points the aim, HUD and camera read ---
    // Empty while the model's bones and hit boxes are not there.
    virtual std::optional<PivotalPoints> PivotalWorldPoints() const = 0;
    virtual engine::Vector3 HeadPosition() const = 0;
    virtual engine::Vector3 PelvisPosition() const = 0;
    virtual engine::Vector3 Position() const = 0;

    // --- summoned objects: where the riot shield is held, the hook's rope starts and a caught
    // player is hooked; none while the model has no such node ---
    virtual engine::Transform* RiotShieldHandNode() const { return nullptr; }
    virtual engine::Transform* HookRopeHandNode() const { return nullptr; }
    virtual std::optional<engine::Vector3> HookedChestPosition() const { return std::nullopt; }

    // --- the aim assist ---
    // The node the assist locks onto and measures its line of sight from (the model's neck); none
    // while the model has none.
    virtual engine::Transform* LockTransform() const { return nullptr; }
};

}  // namespace kestrow::battle
