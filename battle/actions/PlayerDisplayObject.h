#pragma once
// The visible half of one player in battle: the hero model with its view, the weapon slots as the
// rest of the battle sees them, the blob shadow, the local player's muzzle light and camera rig,
// the points the battle camera follows, the per-frame animation drive, the action and death
// requests, and the looks and effects (material cache, rebel, cloak, buff effects, shield bubble,
// shot effects). A plain object: its player entity calls its frame, physics-step and late hooks.
//
// A player whose hero model or animation controller could not be had keeps its display object
// without a view: every operation is then safe and does nothing visible, and the reason is logged
// once.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/actions/PlayerViewBase.h"
#include "battle/actions/WeaponDisplayBase.h"
#include "battle/player/PlayerDataLink.h"
#include "battle/player/PlayerDisplayObject.h"
#include "battle/player/PlayerSummoned.h"
#include "battle/session/AttachInfo.h"
#include "battle/session/BattleAssets.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/rendering/Material.h"
#include "framework/base/LifetimeToken.h"
#include "framework/registry/Context.h"

namespace kestrow::engine::animation {
class Animation;
class Animator;
}  // namespace kestrow::engine::animation
namespace kestrow::engine::rendering {
class Renderer;
}
namespace kestrow::engine::effects {
class ParticleSystem;
}

namespace kestrow::battle {

class PlayerCtrlBase;
class WeaponDisplayBase;

// What every display object of one battle shares: the root the blob shadows hang under and the two
// look materials, loaded once. Owned by the maker of the battle's display objects.
struct PlayerDisplayShared {
    engine::Handle<engine::GameObject> shadowParent;
    std::shared_ptr<engine::rendering::Material> rebelMaterial;
    std::shared_ptr<engine::rendering::Material> invisibleMaterial;
    bool rebelRequested = false;
    bool invisibleRequested = false;
    // Waiters for a material still loading.
    std::vector<std::function<void()>> onMaterials;
};

// What a display object is handed when it is made.
struct PlayerDisplayServices {
    // The player's client: effects, quality, sounds, aim and the battle world are read through it.
    framework::Context client;
    // Loads the shadow, muzzle light, camera rig and the look materials' templates.
    std::shared_ptr<IBattleAssets> assets;
    std::shared_ptr<PlayerDisplayShared> shared;
    PlayerViewServices view;
    // The attach table's entry of an attach name (the battle world's table).
    std::function<std::optional<AttachInfo::Item>(const std::string& name)> attachPoint;
    // Whether the engine draws real-time shadows (else every player gets a blob shadow).
    std::function<bool()> realtimeShadows;
    // The local player's camera, for the aim direction, skinning distance and anchors.
    std::function<engine::Transform*()> mainCamera;
};

// Which shake clip each camera shake plays, by its number.
enum class CameraShake : int {
    LeftShake = 0,
    RightShake = 1,
    CenterShake = 2,
    BackShake = 3,
    ExplodeShake = 4,
    NovaShootShake = 5,
    M4ShootShake = 6,
    RPGShootShake = 7,
    SniperShootShake = 8,
};

enum class InvisibleFadeType : int { None = 0, FadeIn = 1, FadeOut = 2 };
enum class EPlayerNormalIdleType : int { Normal = 0, ReadyForBattle = 1 };

class PlayerDisplayObject final : public IPlayerDisplayObject, public IPlayerViewOwner {
public:
    static constexpr float maxValueOfRunAniInController = 2.0f;
    static constexpr float moveDirPrecision = 0.05f;
    static constexpr float m_toInvisibleTime = 1.5f;
    static constexpr float m_toVisibleTime = 1.5f;
    static constexpr int kTacticalVisorEffect = 54;
    static constexpr int kGasMuzzleEffect = 90;
    static constexpr int kStandIllusionEffect = 110;
    static constexpr int kSquatIllusionEffect = 111;
    static constexpr int kShieldEffect = 50;
    static constexpr int kShieldInstallEffect = 52;
    static constexpr int kShieldFullEffect = 53;
    static constexpr int kShieldBrokenFriendEffect = 55;
    static constexpr int kShieldBrokenEnemyEffect = 65;
    static constexpr int kSkillCastSound = 9;
    static constexpr const char* kShadowPath = "Prefabs/Effect/PlayerShadow";
    static constexpr const char* kFireLightPath = "Prefabs/Effect/FireLight/FireLight";
    static constexpr const char* kCameraAnimationPath = "Prefabs/CameraAnimation";
    static constexpr const char* kRebelMaterialPath = "Material/Rebel";
    static constexpr const char* kInvisibleMaterialPath = "Material/Vfx_TacticalCamouflage_self";
    static constexpr const char* kAnimatorControllerPath = "Animator/MalePlayerAniRunTimeCtrl";

    // One buff effect of this player, kept for reuse while its instance lives.
    struct EffectBuff {
        engine::Handle<engine::GameObject> particles;
        std::string attachPoint;
        engine::Vector3 offset;
        std::string forward;
        float playTime = 5;
        bool enable = false;
        int effID = 0;
    };
    struct MaterialItem {
        std::vector<std::shared_ptr<engine::rendering::Material>> originMaterials;
        std::vector<std::shared_ptr<engine::rendering::Material>> rebelMaterials;
    };

    PlayerDisplayObject(PlayerViewType viewType, PlayerData& data, engine::GameObject& player,
                        PlayerCtrlBase& playerCtrl, const PlayerResources& allRes,
                        PlayerDisplayServices services);
    ~PlayerDisplayObject() override;
    PlayerDisplayObject(const PlayerDisplayObject&) = delete;
    PlayerDisplayObject& operator=(const PlayerDisplayObject&) = delete;

    // ---- creation and model ----
    void SetHeroModel(const PlayerResources& allRes, bool isFemale) override;
    void SetViewType(PlayerViewType viewType) override;
    PlayerViewType viewType() const override { return m_viewType; }
    PlayerViewBase* PlayerView() const { return m_3PPlayer.get(); }
    PlayerData* playerData() const;
    bool startFly() const;
    float flySpeed() const override;
    void Destroy();
    // Why the model was not set up at creation; empty when it was.
    const std::string& modelProblem() const { return m_modelProblem; }

    // ---- weapon slots ----
    void SetWeapon(engine::GameObject& instance, int slot, int weaponID, int modelID, bool isItem) override;
    void TakeOutWeapon(int slot) override;
    void TakeBackWeapon(int slot) override;
    void ShowItem(int modelSlot) override;
    void SetCurrentEquipWeapon(int idx);
    void DestroyWeapon(int slot) override;
    void DestroyAllWeapons() override;
    void ShowWeaponRender(int slot, bool show) override;
    void ShowSecondWeapon(bool show);
    WeaponDisplayBase* currentWeapon() const;
    int currentEquipWeaponSlot() const { return m_currentEquipWeapon; }
    int lastEquipWeaponSlot() const { return m_lastEquipWeapon; }
    bool AllowPlayerChangeWeapon() const { return m_allowPlayerChangeWeapon; }
    void SetAllowPlayerChangeWeapon(bool allow) override { m_allowPlayerChangeWeapon = allow; }
    engine::Transform* GetFireTransform() const;
    engine::Transform* GetShellPointTransform() const;
    void ChangeAnimation(int gunID, int switchGunTime, bool playAnimation, bool applyAnimation) override;

    // ---- show, shadow and quality ----
    void ShowAll(bool show);
    void ShowRenderer(bool show);
    void ShowRenderers(bool show) override { ShowRenderer(show); }
    void SetCastShadow(bool cast);
    void SetCastShadows(bool cast) override { SetCastShadow(cast); }
    void ShowShadow(bool show) override;
    void ResetShadowTransform(const engine::Vector3& pos, const engine::Quaternion& rot);
    void ResetShadow(const engine::Vector3& pos, const engine::Quaternion& rot) override {
        ResetShadowTransform(pos, rot);
    }
    void SetBlendWeightsQuality(int quality);
    engine::GameObject* shadow() const { return m_shadowTransform.Get(); }
    engine::GameObject* fireLight() const { return m_fireLight.Get(); }
    engine::GameObject* cameraAnimation() const { return m_cameraAnimRoot.Get(); }

    // ---- body points ----
    engine::Transform* GetPlayerTransform() const { return m_player.Get(); }
    engine::Transform* GetHeadTransform() const;
    engine::Transform* GetLockTransform() const;
    engine::Transform* GetRightHandTransform() const;
    engine::Transform* GetLeftHandTransform() const;
    engine::Vector3 GetChestPosition() const;
    engine::Vector3 GetPelvisPosition() const;
    engine::Vector3 GetHeadPosition() const;
    const PlayerModelController::HitBoxes* playerHitBoxTransforms() const;
    const PlayerModelController::AimLockBones* playerAimLockBones() const;
    void GetCameraPosAndDir(engine::Vector3& pos, engine::Vector3& dir, engine::Vector3& up) const;

    // ---- camera anchors, animation and shakes ----
    engine::Vector3 headPos(const engine::Transform& camTrans);
    engine::Vector3 centerHeadPos(const engine::Transform& camTrans);
    engine::Vector3 shoulderPos(const engine::Transform& camTrans);
    engine::Vector3 GetCenterHeadPosInFallAnimation(const engine::Transform& camTrans) const;
    void PlayCameraAnimation(const std::string& name, float fadeInTime, int layer, float weight,
                             int wrapMode);
    void PlayCameraShake(int cShake, float shakeRatio) override;
    // The name of a shake's clip; empty for a number that names none.
    static const char* CameraShakeClip(int cShake);
    engine::Quaternion GetCameraAnim(engine::Vector3& offset) const;

    // ---- frame hooks ----
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void SetPhysicPlayer(engine::GameObject* physicPlayer) override;

    // ---- animation inputs ----
    void SetPlayerState(const PlayerStateForAnimation& playerState) override;
    void SetVelocity(const engine::Vector3& velocity) override { m_moveVelocity = velocity; }
    void SetJoystickValue(const engine::Vector2& joystickValue) { m_joystickValue = joystickValue; }
    void SetMoveDirection(const engine::Vector3& velocity, const engine::Vector2& joystick) override;
    void SetViewRotate(float angle) override { m_viewRotate = angle; }
    void SetAimDirection(float angle) override { m_aimDirectionForAinmation = angle; }
    void SetAimTargetPose(float aimPoseX, float aimPoseY);
    void SetIsSquat(bool isSquat) override;
    void SetIsRoll(bool isRoll) override;
    void SetIsReadyForBattle(bool isReadyForBattle) override;
    void SetNeedHandleIK(bool needHandle) override;
    float aimDirectionForAnimation() const override { return m_aimDirectionForAinmation; }
    // The movement blend last sent to the view.
    engine::Vector2 targetMoveDir() const { return {targetMoveDirX, targetMoveDirZ}; }
    engine::Vector2 aimPose() const { return {m_aimPoseX, m_aimPoseY}; }
    float smoothSpeed() const { return m_smoothSpeed; }
    bool stopMoving() const { return m_stopMoving; }

    // ---- actions ----
    void PlayFire(float t) override;
    void PlayReload(float t) override;
    void PlayJump(float t) override;
    void PlayFreeFall(int fallState, float t) override;
    void PlayLand(float t) override;
    void PlaySpeedVault(float t, float type) override;
    void PlayMelee(float t) override;
    void PlayRush(bool isRush) override;
    void PlayRoll() override;
    void PlayRoll(const engine::Vector3& dir);
    float GetRollSpeedFactor() const;
    void PlayChangeGun(float t);
    void PlayStepReloadBegin(float t) override;
    void PlayStepReloadNormal(float t) override;
    void PlayStepReloadEnd(float t) override;
    void PlayChambering(float t) override;
    void PlayWeaponTakeOut(int weaponType, float t) override;
    void PlayPreCastSkill(int skillID, float t, bool playAnimation) override;
    void LoadSkilAnimation(int skillID) override;
    void PlayHoldSkill(int skillID) override;
    void PlayCastSkill(int skillID, bool needUpdateAnimation, float t) override;
    void PlayCancelSkill() override;
    void PlaySaving() override;
    void PlayExecute() override;
    void PlayAssault(bool play) override;
    void PlayHunt() override;
    void PlayHook(bool play) override;
    void PlayAnim_Bool(int paramHash, bool value);
    void PlaySpecialEffect(WeaponSpecialEffect effect);
    void StopSpecialEffect(WeaponSpecialEffect effect);
    void StopAnimation();
    void PlayAnimation();
    void PlayHurt(const engine::Vector3& hitDirection) override;
    // The hurt side of a hit: 3 from the right, 2 from the left, else 0.
    int HurtDirection(const engine::Vector3& hitDirection) const;
    void PlayDie(bool bDie, const engine::Vector3& fireDir, int killType, float repulseRatio) override;
    void PlayDie(bool bDie, data::KillType killWay, float repulseRatio);
    // The kill way a death plays, and whether the body turns to the fire.
    struct DeathChoice {
        data::KillType killWay;
        bool turn;
        float ratio;
    };
    static DeathChoice ChooseDeath(int killType, float repulseRatio);
    void PlayNeardeathNullForce() override;
    void PlayNeardeathStandUp() override;
    void Reset();
    void ResetMove() override;
    void SetAnimationAimMode(bool aim) override;
    void SetAniPlaySpeed(float speed) override;
    void BattleEndAni() override;
    std::optional<engine::Vector3> FirePointPosition() const override;

    // ---- looks ----
    void CacheAllMaterials() override;
    void AddCacheWeaponMaterials(WeaponDisplayBase& weaponDisplay);
    void AddCacheWeaponMaterials(int slot) override;
    void RemoveCacheWeaponMaterials(WeaponDisplayBase& weaponDisplay);
    void BecomeRebel() override;
    void BecomeInvisible() override;
    void BecomeVisible() override;
    void BecomeOriginal() override;
    void CheckRendererMaterial(const std::shared_ptr<engine::rendering::Material>& usingMaterial);
    void SetVisibleFactor(float factor);
    void ShowGrenadeCautionEffect(bool isShow) override;
    void ShowIllusion(bool isSquat) override;
    void HideIllusion() override;
    InvisibleFadeType visibleFadeType() const { return m_visibleFadeType; }
    float fadeInvisibleFactor() const { return m_fadeInvisibleFactor; }
    const std::map<engine::rendering::Renderer*, MaterialItem>& cachedRendererMaterials() const {
        return m_cachedRendererMaterials;
    }

    // ---- buff effects and shield ----
    void PlayBuffEffect(int parID, float playTime) override;
    void StopBuffEffect(int parID) override;
    void StopAllBuffEffect() override;
    void ShowTacticalVisorEffect(bool showEffect) override;
    void UpdateBuffEffect();
    const EffectBuff* buffEffect(int parID) const;
    void InitFixedEffect();
    void UpdateFixedEffect();
    void PlayShieldInstall() override;
    void PlayShieldBroken() override;
    void PlayShieldFull() override;
    void EnableShieldAnimator(bool enable);
    engine::GameObject* shieldBubble() const { return m_sheildParticles.Get(); }
    void PlayFireAudio(float audioPlayBackTime) override;

    // ---- what the aim, HUD and camera read ----
    std::optional<PivotalPoints> PivotalWorldPoints() const override;
    engine::Vector3 HeadPosition() const override { return GetHeadPosition(); }
    engine::Vector3 PelvisPosition() const override { return GetPelvisPosition(); }
    engine::Vector3 Position() const override;
    engine::Transform* LockTransform() const override { return GetLockTransform(); }

    // ---- what the view reads of its owner ----
    int PlayerID() const override;
    bool IsAlive() const override;
    float AimAngleForAnimation() const override { return m_aimDirectionForAinmation; }
    bool CastSkillNeedsAimPose() const override;
    bool HoldsGunOutsidePutUp() const override;
    void OnAnimationIK(PlayerViewBase& view, int layer) override;
    int WeaponTypeOfGun(int gunID) const;

private:
    bool IsMain() const;
    void LogModelProblemOnce(const std::string& problem);
    void UseTemplateHitBoxes(bool use);
    void LoadShadow();
    void LoadFireLight();
    void LoadCameraAnimation();
    void OnShadow(engine::Handle<engine::GameObject> templ);
    void OnCameraAnimation(engine::Handle<engine::GameObject> templ);
    void RequestLookMaterials();
    void ReapplyActiveLook();
    void AddRenderer(engine::rendering::Renderer& renderer, bool skipHitBoxes);
    void UpdateShadowFollow();
    void UpdateSkinningQuality();
    void UpdateAimPose();
    void UpdateAnimatorMove();
    void UpdateStopMove(float speed);
    void UpdateTurnLean();
    void UpdateInvisibleFade();
    float GetMainPlayerAimDirectionForAnimation() const;
    void UpdateSingleBuffEffect(EffectBuff& buff);
    void PlaceBuffEffect(EffectBuff& buff);
    bool MakeBuffEntry(int parID);
    float StepHeight(float& height, float top) const;
    bool Squatting() const;
    bool ReviveProtect() const;
    float FrameTime() const;
    // The summoned object a skill makes, when it makes one.
    std::optional<SummonedRow> SkillSummoned(int skillID) const;

    PlayerDisplayServices m_services;
    std::unique_ptr<PlayerViewBase> m_3PPlayer;
    engine::Handle<engine::Transform> m_player;
    engine::Handle<engine::GameObject> m_physicPlayer;
    PlayerViewType m_viewType = PlayerViewType::PVT_3P;
    PlayerCtrlBase* m_playerCtrl;
    std::string m_modelProblem;
    bool m_modelProblemLogged = false;

    int m_currentEquipWeapon = 0;
    int m_lastEquipWeapon = 0;
    bool m_allowPlayerChangeWeapon = true;

    engine::Handle<engine::GameObject> m_shadowTransform;
    engine::Handle<engine::rendering::Renderer> m_shadowRenderer;
    engine::Handle<engine::GameObject> m_fireLight;
    engine::Handle<engine::animation::Animator> m_fireLightAnimator;
    int fireLightAnimation = 0;
    engine::Handle<engine::GameObject> m_cameraAnimRoot;
    engine::Handle<engine::animation::Animation> m_cameraAnimation;
    engine::Handle<engine::Transform> m_cameraAnimTransform;
    engine::Vector3 m_cameraBoneOrigPos;
    engine::Quaternion m_cameraBoneOrigRot;

    float m_currentShouldHeight;
    float m_currentHeadHeight;
    float m_currentCenterHeadHeight;
    bool isJumping = false;
    float jumpingHeight = 0;

    // The animation drive.
    std::optional<PlayerStateForAnimation> m_playerStateForAnimation;
    bool m_isSquat = false;
    bool m_isRoll = false;
    float m_aimPoseX = 0;
    float m_aimPoseY = 0;
    float m_aimTargetPoseX = 0;
    float m_aimTargetPoseY = 0;
    float m_smoothSpeed = 0;
    float m_targetSpeed = 0;
    float m_currentShieldAim = 0;
    float m_aimDirectionForAinmation = 0;
    engine::Vector3 m_moveVelocity;
    engine::Vector2 m_joystickValue;
    float targetMoveDirX = 0;
    float targetMoveDirZ = 0;
    float m_viewRotate = 0;
    bool m_stopMoving = false;
    engine::Vector2 m_stopMoveDir;

    // The looks.
    std::map<engine::rendering::Renderer*, MaterialItem> m_cachedRendererMaterials;
    std::map<engine::rendering::Renderer*, engine::Color> materialAndColorCached;
    std::vector<engine::Handle<engine::rendering::Renderer>> m_cachedRendererHandles;
    engine::rendering::MaterialPropertyBlock m_materialPropertyBlock;
    InvisibleFadeType m_visibleFadeType = InvisibleFadeType::None;
    float m_fadeInvisibleFactor = 0;
    engine::Handle<engine::GameObject> iiiusionGOStand;
    engine::Handle<engine::GameObject> iiiusionGOSquat;
    bool isShowStandIIIusion = false;
    bool isShowSquatIIIusion = false;

    // The effects.
    std::unordered_map<int, EffectBuff> m_buffEffects;
    engine::Handle<engine::GameObject> m_sheildParticles;
    std::vector<engine::Handle<engine::animation::Animator>> m_allSheildParAnimator;
    std::vector<engine::Handle<engine::effects::ParticleSystem>> m_allShieldParticles;
    bool m_hasFireAudioPlayedInThisFrame = false;

    framework::LifetimeToken m_lifetime;
};

}  // namespace kestrow::battle
