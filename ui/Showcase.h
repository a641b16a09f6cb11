#pragma once
// The 3D showcase behind the hall's UI: the stage with its cameras and modes (`Exhibition`), the
// pool of at most six character models (`AvatarContainer`), one character holding its gun
// (`AvatarModel`), its hall animations (`AvatarAnimation`), the drag rotation (`AvatarRotator`)
// and UI elements drawn in their view's camera space (`MoveTo3D`).

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/ui/RectTransform.h"
#include "framework/util/SingletonBehaviour.h"
#include "scripting/PatchSlot.h"
#include "ui/UIEventListener.h"

namespace kestrow::ui {

// What the showcase loads: models instantiated under a parent, the hall animator controller and
// groups of clips. Each answer arrives later (null or empty when the asset is missing).
class IShowcaseAssets {
public:
    using ModelDone = std::function<void(engine::GameObject*)>;
    using ControllerDone =
        std::function<void(std::shared_ptr<const engine::animation::RuntimeAnimatorController>)>;
    using ClipsDone =
        std::function<void(std::vector<std::shared_ptr<const engine::animation::AnimationClip>>)>;

    virtual ~IShowcaseAssets() = default;
    virtual void LoadModel(const std::string& path, engine::Transform& parent, ModelDone done) = 0;
    virtual void LoadController(const std::string& path, ControllerDone done) = 0;
    virtual void LoadClips(const std::vector<std::string>& paths, ClipsDone done) = 0;
};

class Exhibition final : public engine::Cloneable<Exhibition, framework::SingletonBehaviour<Exhibition>> {
public:
    // Layers 0, 1 and 8: the scenery the avatar camera draws while the scene is shown.
    static constexpr int kSceneMask = 0x103;
    static constexpr int kFlareMask = 0x100;

    Exhibition() { KESTROW_PATCHABLE_CONSTRUCTOR(Exhibition); }

    engine::Handle<engine::GameObject> sceneObj;
    engine::Handle<engine::GameObject> pinkyObj;
    engine::Handle<engine::Camera> avatarCamera;
    engine::Handle<engine::Camera> sceneCamera;
    engine::Handle<engine::Camera> flareCamera;
    engine::Handle<engine::GameObject> avatarExhibition;
    engine::Handle<engine::Transform> avatarRootTrans;
    engine::Handle<engine::GameObject> weaponExhibition;
    engine::Handle<engine::Transform> weaponRootTrans;
    engine::Handle<engine::Camera> weaponCamera;

    void SetForAvatar(bool withScene);
    void SetForWeapon();
    void SetHideAll();
    bool isShowScene() const {
        KESTROW_PATCHABLE(Exhibition, isShowScene);
        return m_isShowScene;
    }
    // What the weapon camera renders into, or null (low quality, no weapon camera, not started).
    const std::shared_ptr<engine::rendering::RenderTexture>& weaponRenderTexture() const {
        KESTROW_PATCHABLE(Exhibition, weaponRenderTexture);
        return m_weaponRenderTexture;
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowScene(bool show);

    bool m_isShowScene = false;
    bool m_firstTime = true;
    // A temporary target of the engine's pool, given back when the showcase goes.
    std::shared_ptr<engine::rendering::RenderTexture> m_weaponRenderTexture;
};

class AvatarAnimation {
public:
    static constexpr std::string_view animatorControllerPath = "Animator/HallAvatarAniCtrl";
    // Characters side by side start their idle at different points: [0, kMaxStartTime] s.
    static constexpr float kMaxStartTime = 0.9f;

    explicit AvatarAnimation(std::weak_ptr<IShowcaseAssets> assets);

    // Gives the animator the hall controller with the clips of the paths (idle, special idle,
    // upgrade), each by the last part of its path; `done` runs in every case.
    void SetAnimator(engine::animation::Animator* animator, const std::vector<std::string>& paths,
                     std::function<void()> done);
    void PlayUpgrade();
    engine::animation::Animator* animator() const {
        KESTROW_PATCHABLE(AvatarAnimation, animator);
        return m_animator.Get();
    }

private:
    std::weak_ptr<IShowcaseAssets> m_assets;
    // Loads that answer after this object is gone find it expired.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    engine::Handle<engine::animation::Animator> m_animator;
    std::shared_ptr<engine::animation::AnimatorOverrideController> m_override;
    std::minstd_rand m_random{std::random_device{}()};
};

class AvatarContainer;

class AvatarModel {
public:
    static constexpr std::string_view kHandNode = "Bip003 R Hand";
    static constexpr int kShowcaseLayer = 12;

    AvatarModel(AvatarContainer& owner, std::weak_ptr<IShowcaseAssets> assets);
    ~AvatarModel();
    AvatarModel(const AvatarModel&) = delete;
    AvatarModel& operator=(const AvatarModel&) = delete;

    void ShowAvatar(std::int32_t modelID, std::int32_t gunModelID, std::function<void()> callback);
    void Hide();
    void Destroy();
    void SetModelPos(const engine::Vector3& pos, bool isImmediate);
    void SetModelRot(const engine::Vector3& euler, bool isImmediate);
    void SetModelPosAndRot(const engine::Vector3& pos, const engine::Vector3& euler, bool isImmediate);
    void ResetModelPos(const engine::Vector3& pos);
    void ResetModelRot(const engine::Vector3& euler);
    void ResetPosAndRot(const engine::Vector3& pos, const engine::Vector3& euler);
    void RotateModel(float angle);
    // Applies a pending pose to the character.
    void UpdatePose();

    engine::Transform* avatarTrans() const {
        KESTROW_PATCHABLE(AvatarModel, avatarTrans);
        return m_avatarTrans.Get();
    }
    AvatarAnimation& avatarAnimation() {
        KESTROW_PATCHABLE(AvatarModel, avatarAnimation);
        return m_avatarAnimation;
    }
    bool isShow() const {
        KESTROW_PATCHABLE(AvatarModel, isShow);
        return m_isShow;
    }
    bool isLoading() const {
        KESTROW_PATCHABLE(AvatarModel, isLoading);
        return m_isLoading;
    }
    std::int32_t modelID() const {
        KESTROW_PATCHABLE(AvatarModel, modelID);
        return m_modelID;
    }
    std::int32_t gunModelID() const {
        KESTROW_PATCHABLE(AvatarModel, gunModelID);
        return m_gunModelID;
    }
    const engine::Quaternion& pendingRotation() const {
        KESTROW_PATCHABLE(AvatarModel, pendingRotation);
        return m_modelTargetRot;
    }
    engine::Transform* avatarRootTrans() const;

private:
    void BuildCharacter();
    void BuildGun();
    void BuildAnimations();
    void Complete();
    // A load answer that runs only while this model lives.
    IShowcaseAssets::ModelDone Guard(std::function<void(AvatarModel&, engine::GameObject*)> body);

    AvatarContainer& m_owner;
    std::weak_ptr<IShowcaseAssets> m_assets;
    std::shared_ptr<AvatarModel*> m_alive;
    engine::Handle<engine::Transform> m_avatarTrans;
    engine::Vector3 m_modelTargetPos;
    engine::Quaternion m_modelTargetRot = engine::Quaternion::identity();
    bool m_isDirty = false;
    bool m_isDestoried = false;
    bool m_isLoading = false;
    bool m_isShow = false;
    std::string m_uiModelPath;
    std::vector<std::string> m_clipPaths;
    std::string m_gunPath;
    std::function<void()> m_completedCallback;
    AvatarAnimation m_avatarAnimation;
    std::int32_t m_modelID = 0;
    std::int32_t m_gunModelID = 0;
    std::int32_t m_lastModelID = 0;
    std::int32_t m_lastGunModelID = 0;
    bool m_needReset = false;
    std::int32_t m_resetModelID = 0;
    std::int32_t m_resetGunModelID = 0;
    std::function<void()> m_resetCallback;
};

class AvatarContainer final
    : public engine::Cloneable<AvatarContainer, framework::SingletonBehaviour<AvatarContainer>> {
public:
    static constexpr std::size_t AVATAR_MAX_COUNT = 6;

    AvatarContainer() { KESTROW_PATCHABLE_CONSTRUCTOR(AvatarContainer); }

    // The loads of every model; set before the first request.
    void SetAssets(std::weak_ptr<IShowcaseAssets> assets);
    AvatarModel* GetAvatar(std::int32_t modelID, std::int32_t gunModelID);
    void DestroyAvatar(AvatarModel& avatar);
    void DestroyAll();
    void HideAvatar(AvatarModel& avatar);
    std::size_t count() const {
        KESTROW_PATCHABLE(AvatarContainer, count);
        return m_avatars.size();
    }
    bool AnyShown() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    std::weak_ptr<IShowcaseAssets> m_assets;
    std::vector<std::unique_ptr<AvatarModel>> m_avatars;
};

class AvatarRotator final : public engine::Cloneable<AvatarRotator> {
public:
    AvatarRotator() { KESTROW_PATCHABLE_CONSTRUCTOR(AvatarRotator); }

    bool enable = true;
    bool enableScroll = false;
    bool enableRotate = true;
    bool autoRotate = false;
    float autoRotateSpeedAngle = 90.0f;
    float autoRotateDelay = 2.0f;
    std::function<void(float)> onRotate;

    // The touch listener's reports (screen pixels).
    void OnFingerDrag(engine::Vector2 delta);
    void OnPointerDown();
    void OnPointerUp();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float m_delay{0.0f};
    int m_downCount{0};
    framework::Callback<UUIEventListener&> m_down;
    framework::Callback<UUIEventListener&> m_up;
};

// Draws a UI element in its view's camera-space twin while a placeholder keeps its slot in the
// 2D layout; with `bindPosition` the element follows the placeholder each frame.
class MoveTo3D final : public engine::Cloneable<MoveTo3D> {
public:
    static constexpr std::string_view kBindPrefix = "[MoveTo3D Bind]";

    MoveTo3D() { KESTROW_PATCHABLE_CONSTRUCTOR(MoveTo3D); }

    bool bindPosition = false;

    // The placeholder, or null (not started, no bindPosition, or destroyed).
    engine::ui::RectTransform* bindTrans() const {
        KESTROW_PATCHABLE(MoveTo3D, bindTrans);
        return m_bindTrans.Get();
    }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::ui::RectTransform> m_bindTrans;
    engine::Handle<engine::ui::RectTransform> m_cachedTrans;
};

}  // namespace kestrow::ui
