#pragma once
// One player's skeletal animation: an override controller over the shared base controller, the
// parameter writes of every animation request (timed actions scaled to last as long as the action),
// the walk/run blend, the shotgun layer rule, and the clip sets of the gun, skill and hero model
// written into the override slots from the battle's clip cache.
//
// A clip-set load that completes after a newer set of the same kind was asked for is dropped (its
// clips still go into the cache), so a slow older gun never overwrites the gun in hand.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/player/PlayerAsset.h"
#include "battle/session/AnimationClipCache.h"
#include "battle/session/BattleContext.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/animation/AnimationClipOverrides.h"
#include "engine/animation/Animator.h"
#include "framework/base/LifetimeToken.h"

namespace kestrow::config {
struct TableGun;
struct TablePlayerAnimation;
struct TableProfessionModel;
}  // namespace kestrow::config

namespace kestrow::battle {

class IPlayerResourceLoader;
class PlayerViewBase;

// What a player's animation is handed when its view is made.
struct PlayerAnimationServices {
    std::weak_ptr<AnimationClipCache> clipCache;
    std::shared_ptr<IPlayerResourceLoader> loader;
    // Whether the death replay is playing (a weapon clip swap then keeps the weapon type).
    BattleContextHandle battle;
};

class PlayerAnimationController {
public:
    using Clip = AnimationClipCache::Clip;
    using ClipMap = std::map<std::string, Clip, std::less<>>;

    static constexpr float walkAniSpeed = 2.0f;
    static constexpr float runAniSpeed = 4.0f;
    static constexpr float beginLerpRunSpeed = 2.3f;
    static constexpr float endLerpRunSpeed = 2.5f;

    PlayerAnimationController(PlayerViewBase& playerView, PlayerAnimationServices services);
    virtual ~PlayerAnimationController();
    PlayerAnimationController(const PlayerAnimationController&) = delete;
    PlayerAnimationController& operator=(const PlayerAnimationController&) = delete;

    void Init(PlayerViewBase& playerView, engine::animation::Animator* animator,
              std::shared_ptr<const engine::animation::RuntimeAnimatorController> runtimeAnimatorController);

    void SetWeaponType(int weaponType);
    int weaponType() const { return m_weaponType; }
    void SetAimMode(bool aimMode);
    bool GetAnimationIsAimMode() const;
    bool GetIsAim() const { return GetAnimationIsAimMode(); }
    void SetZoomIn(bool zoomIn);
    void SetSpeed(float moveSpeed, bool isCrouch);
    void SetMoveDir(float moveDirX, float moveDirZ, float moveSpeed);
    void SetMoveDirImmediately(float moveDirX, float moveDirZ, float moveSpeed);
    void SetStopMoveDir(float moveDirX, float moveDirZ, bool isStopMoving);
    void SetNormalRunTurn(float turnAngleFactor, float turnAngleInFrame);
    void SetNormalIdleType(int type, bool lerp);
    void SetWithShield(float shield, float shieldAim);
    float GetHoldShieldValue() const;
    void SetAimPoseX(float finalLerp);
    void SetGrenadeWeight(float weight);

    void PlayFire(float playTime);
    void PlayFireRocket(float playTime);
    virtual void PlayReload(float playTime);
    void PlayStepReloadBegin(float playTime);
    virtual void PlayStepReloadNormal(float playTime);
    virtual void PlayStepReloadEnd(float playTime);
    void PlayChambering(float playTime);
    void PlayTakeOutWeapon(int weaponType, float time);
    void PlayChangeGun(float playTime);
    void PlayTakeOutSkill(float playTime);
    void PlayHoldSkill(float playTime);
    void PlayFireSkillAnimation(float playTime);
    void CancelSkill();
    void PlayJump(float playTime);
    virtual void PlayJumpDown(bool down, int level);
    virtual void PlayJumpBack(bool back);
    void PlayFreeFall(int freeFallType, float playTime);
    void PlayLand(float playTime);
    void PlayCrossOver(float playTime, int crossType);
    void PlayRoll();
    void PlayRoll(const engine::Vector3& dir);
    float GetRollSpeedFactor() const;
    void PlaySprint(bool sprint);
    void PlayMelee(float playTime);
    void PlayHurt(int direction);
    void PlayHurtShake();
    void PlayAssault(bool play);
    void PlayHook(bool play);
    void PlayHunt();
    void PlayDie(bool bDie, int randomDie, float repulseRatio, bool isNearDeath);
    void BattleEndAni();
    void PlayAnim_Trigger(int paramHash);
    void PlayAnim_Bool(int paramHash, bool value);
    bool GetAnimBool(int paramHash) const;
    void SetAniPlaySpeed(float speed);
    void SetAnimatorLayerWeight(int layer, float weight);
    float GetLeftHandIKCurve() const;
    void SetLeftHandIKWeight(float positionIK, float rotationIK);
    void SetLeftHandIKValue(const engine::Vector3& position, const engine::Quaternion& rotation);
    bool IsCurrentStateName(int layer, int nameHash) const;
    bool IsCurrentStateTag(int layer, int tagHash) const;
    bool IsCurrentStateNormalMotion() const;
    bool IsCurrentStateReload() const;
    bool IsCurrentStateChambering() const;
    bool animatorIsActive() const;
    void Stop();
    void Play();
    void Reset();
    // Late in each frame: layer 10 is silenced while a shotgun reloads or chambers.
    void LateUpdate();
    void Destroy() {}
    void PlayNeardeath(float) {}
    void PlayNeardeathForce() {}
    void PlayNeardeathNullForce() {}
    void PlayNeardeathStandUp() {}
    void PlaySaving(float) {}
    void PlayExecute(float) {}
    void SetTurnLeanFactor(float) {}
    void SetAimPose(float, float) {}

    int StaggerHash() const { return m_ids.stagger; }
    int StaggerAgainHash() const { return m_ids.staggerAgain; }

    // ---- clip sets ----
    void ChangeAnimation(int gunID, bool playAnimation, bool applyAnimation);
    void LoadSkillAnimation(int skillID);
    void ChangeSkillItemAnimation(int skillID, float playTime, bool playAnimation);
    void PlayFireSkill(int skillID, float playTime, bool needUpdateAnimation);
    // The lean clips of a hero model.
    void ChangeModelAnimation(int professionModelID);
    // Writes one slot when it differs; a "FireSkill" clip sets the fire-skill length.
    void ChangeAnimation(std::string_view name, Clip clip);

    // The slot changes of the last weapon or skill set, and the hero model's leans.
    const ClipMap& animationNew() const { return m_animationNew; }
    const ClipMap& modelAnimations() const { return m_modelAnimations; }
    // The clip a slot plays now: its override, else the base clip.
    Clip SlotClip(std::string_view slot) const;

    float fireAnimationLength() const { return m_fireAnimationLength; }
    float reloadAnimationLength() const { return m_reloadAnimationLength; }
    float reloadRunAnimationLength() const { return m_reloadRunAnimationLength; }
    float fireSkillAnimationLength() const { return m_fireSkillAnimationLength; }
    float chamberingAnimationLength() const { return m_chamberingAnimationLength; }
    engine::animation::Animator* animator() const { return m_animator.Get(); }
    engine::animation::AnimatorOverrideController* overrideController() const {
        return m_animatorOverride.get();
    }

private:
    struct Ids {
        Ids();
        int moveDirectionX, moveDirectionZ, stopMoveDirectionX, stopMoveDirectionZ, moveSpeed, runSpeedModify,
            walkRunLerp, AimPoseX, fireGrenadeWeight, fireAnimationSpeed, reloadAnimationSpeed,
            reloadRunAnimationSpeed, chamberingSpeed, takeOutSkillSpeed, fireSkillSpeed, weaponTakeSpeed,
            crossOverSpeed, shield, shieldAim, normalTurnAngleFactor, normalTurnAngle, normalIdleType,
            rollDirX, rollDirY, landSpeed, leftHandCurve, rollSpeedFactor;
        int weaponType, professionType, randomDie, hitDirection, crossOverType, jumpLevel;
        int putUpGun, zoomIn, crouch, sprint, alive, stopMoving, cancelSkill, assault, hook, stagger,
            jumpDown, jumpBack;
        int fire, fireRocket, reload, reloadNormal, reloadEnd, chambering, jump, falling, falling2, land, die,
            hurt, hurtShake, rollRun, Roll, melee, changeGun, weaponTakeOut, crossOver, takeOutSkill,
            holdSkill, fireSkill, hunt, staggerAgain, playBattleEndAni;
        int NormalMotion, Idle, ReloadTag, ChamberingTag;
    };
    enum class SetKind { Weapon, Skill, FireSkill, Model };

    // The animator when it exists and has its controller on an active model.
    engine::animation::Animator* Ready() const;
    // The animator when it exists (some writes need no more).
    engine::animation::Animator* Present() const { return m_animator.Get(); }
    bool ModelActive() const;
    static float TimedSpeed(float length, float playTime);

    void DoChangeAnimation(int gunID, int playerAnimationID, bool applyAnimation);
    void LoadAnimations(const config::TablePlayerAnimation& row, const PlayerResources* loaded);
    void LoadAnimation(std::string_view clipName, std::string_view animationPath, ClipMap& animationOverride,
                       const PlayerResources* loadAssets);
    void ApplyClipMap(const ClipMap& animationInfo);
    void ChangeAnimation(const ClipMap& animationInfo);
    void GetAllAnimLength();
    void OnAnimationLoaded(int gunID);
    void LoadSkillSet(int skillID, std::function<void()> then);
    void LoadSkillAnimations(std::string_view preCastPath, std::string_view holdPath,
                             std::string_view castPath, const PlayerResources* loaded);
    void LoadFireSkill(std::string_view castPath, const PlayerResources* loaded);
    void LoadModelOverridAnimations(int professionModelID);
    // Appends the path when it is not empty and not cached.
    void GetUnloadAnimationPaths(std::vector<std::string>& paths, std::string_view animationPath) const;
    // Loads the paths as one group (at once when none is missing) and runs `then` with what came,
    // unless a newer request of the same kind was made in between.
    void LoadThen(SetKind kind, std::vector<std::string> paths,
                  std::function<void(const PlayerResources*)> then);

    PlayerViewBase* m_playerView;  // the owner
    PlayerAnimationServices m_services;
    engine::Handle<engine::animation::Animator> m_animator;
    std::shared_ptr<engine::animation::AnimatorOverrideController> m_animatorOverride;
    engine::animation::AnimationClipOverrides m_clipOverrides{0};
    int m_weaponType = 0;
    Ids m_ids;
    float m_fireAnimationLength = -1;
    float m_reloadAnimationLength = -1;
    float m_reloadRunAnimationLength = -1;
    float m_reloadBeginAnimationLength = -1;
    float m_reloadNormalAnimationLength = -1;
    float m_reloadEndAnimationLength = -1;
    float m_takeOutSkillAnimationLength = -1;
    float m_fireSkillAnimationLength = -1;
    float m_chamberingAnimationLength = -1;
    ClipMap m_animationNew;
    ClipMap m_modelAnimations;
    std::array<std::uint32_t, 4> m_requestSerial{};  // per SetKind
    framework::LifetimeToken m_lifetime;
};

}  // namespace kestrow::battle
