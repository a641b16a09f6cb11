/*
 * Stages avatar models with their weapons for the UI, and switches the cameras and objects around
 * them. AvatarContainer hands out pooled AvatarModels; ShowAvatar on one of them runs character,
 * gun and animations in turn, each step started by the one before or by its load callback, until
 * Complete ends the build and starts a request that arrived meanwhile. Pose setters only store a
 * target, which the container's Update applies. Load callbacks hold weak tokens, because a model
 * may be gone when its asset arrives. AvatarRotator turns touches into angles for its callback,
 * and MoveTo3D makes an object follow a placeholder left in the layout.
 */
#include "ui/Showcase.h"

#include "framework/registry/GameFacade.h"

#include <algorithm>
#include <cctype>

#include "app/modules/View.h"
#include "app/ui/GameSceneManager.h"
#include "app/ui/UIScreenSpace.h"
#include "app/ui/UITransforms.h"
#include "config/rows/ArsenalRows.h"
#include "engine/Device.h"
#include "engine/Time.h"
#include "engine/animation/AnimationClipOverrides.h"
#include "framework/log/LogComponent.h"
#include "presentation/effects/EffectTrigger.h"
#include "presentation/quality/QualityManager.h"

namespace kestrow::ui {
namespace {

// An empty handle or an object already in the wanted state is passed over, so callers can set the
// full state each time.
void SetActive(const engine::Handle<engine::GameObject>& go, bool active) {
    if (engine::GameObject* shown = go.Get(); shown != nullptr && shown->activeSelf() != active) {
        shown->SetActive(active);
    }
}

// Searches depth first, testing each child before its own subtree. The root itself is not tested,
// and of several matches the first in that order wins.
engine::Transform* FindDescendant(engine::Transform& root, std::string_view name) {
    for (int i = 0; i < root.childCount(); ++i) {
        engine::Transform& child = root.GetChild(i);
        if (child.gameObject().name() == name) {
            return &child;
        }
        if (engine::Transform* found = FindDescendant(child, name)) {
            return found;
        }
    }
    return nullptr;
}

std::string Lower(std::string text) {
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "a/b/idle" gives "idle", and a path without a slash is returned whole. The result is a view into
// the argument, so the argument must outlive it.
std::string_view LastPart(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void SetLayerDeep(engine::GameObject& go, int layer) {
    go.SetLayer(layer);
    for (int i = 0; i < go.transform().childCount(); ++i) {
        SetLayerDeep(go.transform().GetChild(i).gameObject(), layer);
    }
}

}  // namespace

// ---- Exhibition ----

void Exhibition::Start() {
    // Low quality draws the weapon straight to the screen; without a quality manager the weapon
    // gets its target.
    const presentation::QualityManager* quality =
        framework::ContextOf(*this).get<presentation::QualityManager>();
    const bool low = quality != nullptr && quality->CurrentSetting() == presentation::Quality::Low;
    engine::Camera* camera = weaponCamera.Get();
    if (low || camera == nullptr || m_weaponRenderTexture) {
        return;
    }
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    // The alpha of zero leaves the texture transparent wherever the weapon is not drawn.
    camera->backgroundColor = engine::Color(0, 0, 0, 0);
    m_weaponRenderTexture =
        engine::rendering::RenderTexture::GetTemporary(engine::Screen::width(), engine::Screen::height(), 16);
    camera->targetTexture = m_weaponRenderTexture;
}

void Exhibition::OnDestroy() {
    if (m_weaponRenderTexture) {
        // The camera is released from the texture before the texture goes back, so that it does
        // not keep drawing into one that may be handed out again. A target set by someone else in
        // the meantime is left alone.
        if (engine::Camera* camera = weaponCamera.Get();
            camera != nullptr && camera->targetTexture == m_weaponRenderTexture) {
            camera->targetTexture = nullptr;
        }
        engine::rendering::RenderTexture::ReleaseTemporary(m_weaponRenderTexture);
        m_weaponRenderTexture.reset();
    }
    OnDestory();
}

void Exhibition::ShowScene(bool show) {
    engine::Camera* avatar = avatarCamera.Get();
    // The first call goes through even if it asks for the initial value, so that the cameras
    // really match the flag. Without an avatar camera nothing is recorded, and a later call can
    // still take effect.
    if (avatar == nullptr || (!m_firstTime && m_isShowScene == show)) {
        return;
    }
    m_firstTime = false;
    m_isShowScene = show;
    // With a camera of its own, the scene is switched by that camera. Otherwise the scene's bits
    // in the avatar camera's mask are cleared or set, leaving its other layers untouched.
    if (engine::Camera* scene = sceneCamera.Get()) {
        scene->SetEnabled(show);
    } else if ((avatar->cullingMask & kSceneMask) != 0 && !show) {
        avatar->cullingMask &= ~kSceneMask;
    } else if ((avatar->cullingMask & kSceneMask) == 0 && show) {
        avatar->cullingMask |= kSceneMask;
    }
    if (engine::Camera* flare = flareCamera.Get()) {
        // A mask of zero makes the camera draw no layers while it stays enabled.
        flare->cullingMask = show ? kFlareMask : 0;
    }
    if (app::GameSceneManager* scene = framework::ContextOf(*this).get<app::GameSceneManager>()) {
        if (engine::Camera* ui3d = scene->UICamera3D.Get()) {
            // The 3D UI camera runs exactly when the scene does not, so the two are switched in
            // opposite directions.
            ui3d->SetEnabled(!show);
        }
    }
}

void Exhibition::SetForAvatar(bool withScene) {
    KESTROW_PATCHABLE(Exhibition, SetForAvatar, withScene);
    // ShowScene may return early when nothing changes. The objects below are still set on each
    // call, since the avatar and weapon displays can change without the scene doing so.
    ShowScene(withScene);
    SetActive(sceneObj, withScene);
    SetActive(pinkyObj, withScene);
    SetActive(avatarExhibition, true);
    SetActive(weaponExhibition, false);
}

void Exhibition::SetForWeapon() {
    KESTROW_PATCHABLE(Exhibition, SetForWeapon);
    ShowScene(false);
    SetActive(sceneObj, false);
    SetActive(pinkyObj, false);
    SetActive(avatarExhibition, false);
    SetActive(weaponExhibition, true);
}

void Exhibition::SetHideAll() {
    KESTROW_PATCHABLE(Exhibition, SetHideAll);
    // Besides hiding the scene, this turns the 3D UI camera back on if it was off.
    ShowScene(false);
    SetActive(sceneObj, false);
    SetActive(pinkyObj, false);
    SetActive(avatarExhibition, false);
    SetActive(weaponExhibition, false);
}

// ---- AvatarAnimation ----

AvatarAnimation::AvatarAnimation(std::weak_ptr<IShowcaseAssets> assets) : m_assets(std::move(assets)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(AvatarAnimation, assets);
}

// Works in two asynchronous steps: load the controller, then load the clips and put them in place
// of the controller's own. A missing asset source, animator, controller or clip does not hold up
// `done`; it is skipped only if this object no longer exists when a load returns.
void AvatarAnimation::SetAnimator(engine::animation::Animator* animator,
                                  const std::vector<std::string>& paths, std::function<void()> done) {
    KESTROW_PATCHABLE(AvatarAnimation, SetAnimator, animator, paths, done);
    // A handle, so that an animator destroyed during the loads is noticed.
    m_animator = engine::Handle<engine::animation::Animator>(animator);
    // A random start keeps models shown together from necessarily moving in step.
    const float startTime = std::uniform_real_distribution<float>(0.0f, kMaxStartTime)(m_random);
    if (animator != nullptr) {
        animator->Rebind();
        animator->SetPlaybackTime(startTime);
    }
    const auto assets = m_assets.lock();
    if (!assets) {
        if (done) {
            done();
        }
        return;
    }
    // The callbacks capture `this`, which may be gone by the time they run, so they test this
    // token before touching any member.
    const std::weak_ptr<int> alive = m_alive;
    // The animator handle and the start time are captured by value, because another SetAnimator
    // call may replace m_animator before the load returns.
    assets->LoadController(std::string(animatorControllerPath), [this, alive, paths, done, startTime,
                                                                 animatorHandle = m_animator,
                                                                 weakAssets = m_assets](auto controller) {
        if (alive.expired()) {
            return;
        }
        engine::animation::Animator* target = animatorHandle.Get();
        const auto live = weakAssets.lock();
        if (target == nullptr || !live) {
            if (done) {
                done();
            }
            return;
        }
        if (controller) {
            // Clips are replaced in a wrapper around the loaded controller, so the loaded one can
            // serve other animators unchanged.
            m_override = std::make_shared<engine::animation::AnimatorOverrideController>(controller);
            target->SetRuntimeAnimatorController(m_override);
            // Taking a controller rebinds the layers to 0 s: the start time again.
            target->SetPlaybackTime(startTime);
        }
        live->LoadClips(paths, [this, alive, paths, done, animatorHandle](auto clips) {
            if (alive.expired()) {
                return;
            }
            if (animatorHandle && m_override) {
                // The present pairs are read first, changed in the list and then applied together,
                // so clips without a replacement keep their entry.
                engine::animation::AnimationClipOverrides overrides(m_override->overridesCount());
                overrides.Read(*m_override);
                // Clips belong to paths by position. The loop stops at the shorter list, and a
                // clip that failed to load leaves the controller's own in place.
                for (std::size_t i = 0; i < paths.size() && i < clips.size(); ++i) {
                    if (clips[i]) {
                        // The key is the last part of the path: a clip loaded from "x/y/Idle"
                        // stands in for the controller's clip "Idle", so asset names and clip
                        // names must agree.
                        overrides.Set(LastPart(paths[i]), clips[i]);
                    }
                }
                overrides.Apply(*m_override);
            }
            if (done) {
                done();
            }
        });
    });
}

void AvatarAnimation::PlayUpgrade() {
    KESTROW_PATCHABLE(AvatarAnimation, PlayUpgrade);
    if (engine::animation::Animator* target = m_animator.Get()) {
        target->SetTrigger("upgrade");
    }
}

// ---- AvatarModel ----

AvatarModel::AvatarModel(AvatarContainer& owner, std::weak_ptr<IShowcaseAssets> assets)
    : m_owner(owner),
      m_assets(assets),
      m_alive(std::make_shared<AvatarModel*>(this)),
      m_avatarAnimation(assets) {
    KESTROW_PATCHABLE_CONSTRUCTOR(AvatarModel, owner, assets);
}

// Does not destroy the character in the scene; Destroy has to be called first, as the container
// does. The end of m_alive tells pending loads that their receiver is gone.
AvatarModel::~AvatarModel() = default;

// Wraps a load callback so that its body runs only while this object exists. A model arriving
// later is destroyed, as otherwise it would stay in the scene without an owner.
IShowcaseAssets::ModelDone AvatarModel::Guard(std::function<void(AvatarModel&, engine::GameObject*)> body) {
    return [alive = std::weak_ptr<AvatarModel*>(m_alive), body = std::move(body)](engine::GameObject* model) {
        if (const auto self = alive.lock()) {
            body(**self, model);
        } else if (model != nullptr) {
            engine::Object::Destroy(model);
        }
    };
}

engine::Transform* AvatarModel::avatarRootTrans() const {
    KESTROW_PATCHABLE(AvatarModel, avatarRootTrans);
    // The stage of the client whose scene holds the pool.
    Exhibition* stage = framework::ContextOf(m_owner).get<Exhibition>();
    // Null without a stage or without its root; BuildCharacter then loads no character.
    return stage != nullptr ? stage->avatarRootTrans.Get() : nullptr;
}

void AvatarModel::ShowAvatar(std::int32_t modelID, std::int32_t gunModelID, std::function<void()> callback) {
    KESTROW_PATCHABLE(AvatarModel, ShowAvatar, modelID, gunModelID, callback);
    // Set before the loading test, so that a request made during a build also cancels an earlier
    // Hide. Complete reads the flag when the build ends.
    m_isShow = true;
    if (m_isLoading) {
        // Only the latest request made while a build runs is built after it.
        m_needReset = true;
        // A newer request overwrites the waiting one together with its callback, so the callback
        // of the replaced request is never called.
        m_resetModelID = modelID;
        m_resetGunModelID = gunModelID;
        m_resetCallback = std::move(callback);
        return;
    }
    m_modelID = modelID;
    m_gunModelID = gunModelID;
    m_completedCallback = std::move(callback);
    m_needReset = false;
    // Must be set before BuildCharacter. With nothing to load the build can reach Complete before
    // returning, and setting the flag afterwards would leave the model loading for good.
    m_isLoading = true;
    // Rows by their keys: the profession's model row was chosen once by the caller (the UI model
    // look-up); here it is only read by its id.
    const auto professionRow = config::TableProfessionModel::Get(modelID);
    const auto gunRow = config::TableGunModel::Get(gunModelID);
    // A missing row becomes an empty path, which the build steps treat as nothing to load.
    m_uiModelPath = professionRow ? professionRow->uiModelPath : std::string();
    m_clipPaths.clear();
    if (professionRow) {
        m_clipPaths = {professionRow->uiModelIdleAnimationPath,
                       professionRow->uiModelSpecialIdleAnimationPath,
                       professionRow->uiModelUpgradeAnimationPath};
    }
    m_gunPath = gunRow ? gunRow->battleModelPath : std::string();
    BuildCharacter();
}

void AvatarModel::BuildCharacter() {
    // The same character is kept and only the gun is looked at. The handle test covers a character
    // that failed to load or was destroyed since.
    if (m_lastModelID == m_modelID && m_avatarTrans) {
        BuildGun();
        return;
    }
    if (engine::Transform* old = m_avatarTrans.Get()) {
        engine::Object::Destroy(&old->gameObject());
    }
    // Cleared at once, so that the following steps find no character rather than the one just
    // given up.
    m_avatarTrans = {};
    const auto assets = m_assets.lock();
    engine::Transform* root = avatarRootTrans();
    if (!assets || root == nullptr || m_uiModelPath.empty()) {
        BuildGun();
        return;
    }
    assets->LoadModel(m_uiModelPath, *root, Guard([](AvatarModel& self, engine::GameObject* model) {
                          // Destroy was called during the load. The late model is removed, but the
                          // chain still runs on to Complete so that the loading flag is cleared.
                          if (model != nullptr && self.m_isDestoried) {
                              engine::Object::Destroy(model);
                          } else if (model != nullptr) {
                              self.m_avatarTrans = engine::Handle<engine::Transform>(&model->transform());
                              if (model->GetComponent<presentation::AvatarFireEffect>() == nullptr) {
                                  model->AddComponent<presentation::AvatarFireEffect>();
                              }
                          }
                          // Also reached when the load gave no model; the later steps then pass
                          // straight through.
                          self.BuildGun();
                      }));
}

void AvatarModel::BuildGun() {
    engine::Transform* character = m_avatarTrans.Get();
    // Compared with the IDs of the last finished build, which Complete records.
    const bool changed = m_modelID != m_lastModelID || m_gunModelID != m_lastGunModelID;
    if (!changed || m_isDestoried || character == nullptr) {
        BuildAnimations();
        return;
    }
    // Removes every node of that name, whether a slot or a gun renamed below. Each is detached
    // before it is destroyed, so the next search cannot find it again and the loop ends.
    while (engine::Transform* old = FindDescendant(*character, "Weapon")) {
        old->SetParent(nullptr, false);
        engine::Object::DestroyImmediate(&old->gameObject());
    }
    engine::Transform* hand = FindDescendant(*character, kHandNode);
    if (hand == nullptr) {
        // A model without the hand cannot hold a gun: shown without one.
        framework::LogComponent::LogException(nullptr,
                                              "AvatarModel: model {0} has no node \"{1}\"; no gun shown",
                                              m_modelID, std::string(kHandNode));
        BuildAnimations();
        return;
    }
    // The slot exists before the gun arrives and bears the name that the loop above looks for, so
    // a later build removes it even if no gun was ever loaded.
    engine::GameObject& slot = engine::GameObject::Create("Weapon", hand);
    // An identity local pose puts the gun's origin exactly at the hand.
    slot.transform().SetLocalPosition(engine::Vector3());
    slot.transform().SetLocalRotation(engine::Quaternion::identity());
    slot.transform().SetLocalScale(engine::Vector3(1, 1, 1));
    const auto assets = m_assets.lock();
    if (!assets || m_gunPath.empty()) {
        BuildAnimations();
        return;
    }
    assets->LoadModel(
        m_gunPath, slot.transform(),
        Guard([hand = engine::Handle<engine::Transform>(hand)](AvatarModel& self, engine::GameObject* gun) {
            if (gun != nullptr && self.m_isDestoried) {
                engine::Object::Destroy(gun);
            } else if (gun != nullptr) {
                // Guns come in two shapes, and both end as hand / "Weapon" / "Bone_Gun_Holder". If
                // the gun's first child is already the holder, in whatever letter case, the gun
                // itself replaces the slot. Otherwise the gun becomes the holder inside the slot.
                engine::Transform* first =
                    gun->transform().childCount() > 0 ? &gun->transform().GetChild(0) : nullptr;
                if (first != nullptr && Lower(first->gameObject().name()) == "bone_gun_holder" && hand) {
                    // The slot has to be read before SetParent, after which the gun's parent is
                    // the hand.
                    engine::Transform* slotTrans = gun->transform().parent();
                    gun->SetName("Weapon");
                    gun->transform().SetParent(hand.Get(), false);
                    if (slotTrans != nullptr) {
                        engine::Object::Destroy(&slotTrans->gameObject());
                    }
                } else {
                    gun->SetName("Bone_Gun_Holder");
                }
            }
            // Runs with or without a gun, since the build must go on to Complete either way.
            self.BuildAnimations();
        }));
}

void AvatarModel::BuildAnimations() {
    engine::Transform* character = m_avatarTrans.Get();
    // An unchanged character keeps its animator setup, so a mere change of gun does not restart
    // its animation.
    if (m_isDestoried || character == nullptr || m_lastModelID == m_modelID) {
        Complete();
        return;
    }
    auto* animator = character->gameObject().GetComponentInChildren<engine::animation::Animator>(true);
    const std::weak_ptr<AvatarModel*> alive = m_alive;
    // Complete is reached through the weak token, because the clips may finish loading after this
    // model has been erased from the pool.
    m_avatarAnimation.SetAnimator(animator, m_clipPaths, [alive] {
        if (const auto self = alive.lock()) {
            (*self)->Complete();
        }
    });
}

void AvatarModel::Complete() {
    // Cleared before the callback runs, so that a ShowAvatar call from inside it starts a build
    // instead of waiting for one that is already over.
    m_isLoading = false;
    m_lastModelID = m_modelID;
    m_lastGunModelID = m_gunModelID;
    // Moved to a local first, so that a new request made by the callback can store its own without
    // it being overwritten. The member is then cleared explicitly because a moved-from function
    // has no specified content.
    if (const auto callback = std::move(m_completedCallback)) {
        m_completedCallback = nullptr;
        callback();
    }
    // A request made from the callback has reset this flag, so it takes precedence over the
    // waiting one.
    if (m_needReset) {
        m_needReset = false;
        // The new build ends in its own Complete, which sets the layer and visibility, hence the
        // return.
        ShowAvatar(m_resetModelID, m_resetGunModelID, std::move(m_resetCallback));
        return;
    }
    if (engine::Transform* character = m_avatarTrans.Get()) {
        // Done last, so that the character's loaded parts and the gun are in the hierarchy and all
        // get the layer.
        SetLayerDeep(character->gameObject(), kShowcaseLayer);
        // Hide may have been called during the build; the model then stays loaded but inactive.
        character->gameObject().SetActive(m_isShow);
    }
}

void AvatarModel::Hide() {
    KESTROW_PATCHABLE(AvatarModel, Hide);
    // The character is kept for reuse. During a build there may be nothing to switch off yet, and
    // this flag makes Complete leave the result hidden.
    m_isShow = false;
    if (engine::Transform* character = m_avatarTrans.Get()) {
        character->gameObject().SetActive(false);
    }
}

void AvatarModel::Destroy() {
    KESTROW_PATCHABLE(AvatarModel, Destroy);
    // Nothing here resets this flag, so a destroyed model is not meant to be shown again. Loads
    // still under way check it and destroy what they bring.
    m_isDestoried = true;
    if (engine::Transform* character = m_avatarTrans.Get()) {
        engine::Object::Destroy(&character->gameObject());
    }
    m_avatarTrans = {};
}

// Only stores the target; UpdatePose moves the character, so several changes within a frame cost
// one write.
void AvatarModel::SetModelPos(const engine::Vector3& pos, bool isImmediate) {
    KESTROW_PATCHABLE(AvatarModel, SetModelPos, pos, isImmediate);
    m_modelTargetPos = pos;
    m_isDirty = true;
}

void AvatarModel::SetModelRot(const engine::Vector3& euler, bool isImmediate) {
    KESTROW_PATCHABLE(AvatarModel, SetModelRot, euler, isImmediate);
    m_modelTargetRot = engine::Quaternion::Euler(euler);
    m_isDirty = true;
}

void AvatarModel::SetModelPosAndRot(const engine::Vector3& pos, const engine::Vector3& euler,
                                    bool isImmediate) {
    KESTROW_PATCHABLE(AvatarModel, SetModelPosAndRot, pos, euler, isImmediate);
    SetModelPos(pos, isImmediate);
    SetModelRot(euler, isImmediate);
}

void AvatarModel::ResetModelPos(const engine::Vector3& pos) {
    KESTROW_PATCHABLE(AvatarModel, ResetModelPos, pos);
    SetModelPos(pos, true);
}

void AvatarModel::ResetModelRot(const engine::Vector3& euler) {
    KESTROW_PATCHABLE(AvatarModel, ResetModelRot, euler);
    SetModelRot(euler, true);
}

void AvatarModel::ResetPosAndRot(const engine::Vector3& pos, const engine::Vector3& euler) {
    KESTROW_PATCHABLE(AvatarModel, ResetPosAndRot, pos, euler);
    SetModelPosAndRot(pos, euler, true);
}

void AvatarModel::RotateModel(float angle) {
    KESTROW_PATCHABLE(AvatarModel, RotateModel, angle);
    // The new turn is multiplied from the left, so it goes around the parent's up axis even if the
    // model is tilted. It adds to the target, so calls made before the next UpdatePose accumulate.
    m_modelTargetRot = engine::Quaternion::AngleAxis(angle, engine::Vector3::up()) * m_modelTargetRot;
    m_isDirty = true;
}

void AvatarModel::UpdatePose() {
    KESTROW_PATCHABLE(AvatarModel, UpdatePose);
    engine::Transform* character = m_avatarTrans.Get();
    // The dirty flag stays set while there is no character, so a pose given during loading is
    // applied as soon as the character exists.
    if (!m_isDirty || character == nullptr) {
        return;
    }
    character->SetLocalRotation(m_modelTargetRot);
    character->SetLocalPosition(m_modelTargetPos);
    m_isDirty = false;
}

// ---- AvatarContainer ----

void AvatarContainer::SetAssets(std::weak_ptr<IShowcaseAssets> assets) {
    KESTROW_PATCHABLE(AvatarContainer, SetAssets, assets);
    // Only models created afterwards get this source; existing ones keep the one passed to their
    // constructor.
    m_assets = std::move(assets);
}

// Prefers the hidden model that needs the least rebuilding. The call reserves nothing: until
// ShowAvatar marks the model as shown, the same one can be handed out again.
AvatarModel* AvatarContainer::GetAvatar(std::int32_t modelID, std::int32_t gunModelID) {
    KESTROW_PATCHABLE(AvatarContainer, GetAvatar, modelID, gunModelID);
    // Same character and gun.
    for (const auto& avatar : m_avatars) {
        if (!avatar->isShow() && avatar->modelID() == modelID && avatar->gunModelID() == gunModelID) {
            return avatar.get();
        }
    }
    // Same character, so only the gun has to be replaced.
    for (const auto& avatar : m_avatars) {
        if (!avatar->isShow() && avatar->modelID() == modelID) {
            return avatar.get();
        }
    }
    // The pool grows before a model with another character is given up.
    if (m_avatars.size() < AVATAR_MAX_COUNT) {
        m_avatars.push_back(std::make_unique<AvatarModel>(*this, m_assets));
        return m_avatars.back().get();
    }
    // The pool is full, so the first hidden model is taken over, whatever it holds.
    for (const auto& avatar : m_avatars) {
        if (!avatar->isShow()) {
            return avatar.get();
        }
    }
    framework::LogComponent::LogException(nullptr, "AvatarContainer is full: {0}",
                                          static_cast<int>(AVATAR_MAX_COUNT));
    // Every pooled model is on show; callers have to expect null.
    return nullptr;
}

void AvatarContainer::DestroyAvatar(AvatarModel& avatar) {
    KESTROW_PATCHABLE(AvatarContainer, DestroyAvatar, avatar);
    // Matched by address, so a model of another container is ignored. After the erase, the
    // caller's reference is no longer valid.
    const auto it =
        std::find_if(m_avatars.begin(), m_avatars.end(), [&](const auto& a) { return a.get() == &avatar; });
    if (it == m_avatars.end()) {
        return;
    }
    (*it)->Destroy();
    m_avatars.erase(it);
}

void AvatarContainer::DestroyAll() {
    KESTROW_PATCHABLE(AvatarContainer, DestroyAll);
    while (!m_avatars.empty()) {
        // Destroy comes before the pop, since the model's destructor leaves the character in the
        // scene.
        m_avatars.back()->Destroy();
        m_avatars.pop_back();
    }
}

void AvatarContainer::HideAvatar(AvatarModel& avatar) {
    KESTROW_PATCHABLE(AvatarContainer, HideAvatar, avatar);
    avatar.Hide();
}

bool AvatarContainer::AnyShown() const {
    KESTROW_PATCHABLE(AvatarContainer, AnyShown);
    return std::any_of(m_avatars.begin(), m_avatars.end(), [](const auto& a) { return a->isShow(); });
}

void AvatarContainer::Update() {
    for (const auto& avatar : m_avatars) {
        avatar->UpdatePose();
    }
}

void AvatarContainer::OnDestroy() {
    DestroyAll();
    OnDestory();
}

// ---- AvatarRotator ----

void AvatarRotator::OnEnable() {
    // A release that happens while disabled is not heard, so counting starts afresh.
    m_downCount = 0;
    if (auto* listener = GetComponent<UITouchListener>()) {
        // The listener's callbacks hold a handle instead of `this`, so they do nothing once the
        // rotator is gone.
        const engine::Handle<AvatarRotator> self(this);
        listener->onFingerDrag = [self](engine::Vector2 delta) {
            if (AvatarRotator* rotator = self.Get()) {
                rotator->OnFingerDrag(delta);
            }
        };
        // Kept as members because OnDisable must remove the very same handlers; otherwise each
        // enabling would add another pair.
        m_down = UUIEventListener::VoidDelegate::Handler([self](UUIEventListener&) {
            if (AvatarRotator* rotator = self.Get()) {
                rotator->OnPointerDown();
            }
        });
        m_up = UUIEventListener::VoidDelegate::Handler([self](UUIEventListener&) {
            if (AvatarRotator* rotator = self.Get()) {
                rotator->OnPointerUp();
            }
        });
        listener->onDown.Add(m_down);
        listener->onUp.Add(m_up);
    }
}

void AvatarRotator::OnDisable() {
    m_downCount = 0;
    if (auto* listener = GetComponent<UITouchListener>()) {
        listener->onFingerDrag = nullptr;
        listener->onDown.Remove(m_down);
        listener->onUp.Remove(m_up);
    }
}

void AvatarRotator::OnFingerDrag(engine::Vector2 delta) {
    KESTROW_PATCHABLE(AvatarRotator, OnFingerDrag, delta);
    if (enable && enableRotate && onRotate) {
        // The drag is converted to virtual units, so that it does not depend on the screen's
        // resolution. A drag towards positive x yields a negative angle.
        onRotate(-app::UIScreenSpace::FormatToVirtual(delta.x));
    }
}

void AvatarRotator::OnPointerDown() {
    KESTROW_PATCHABLE(AvatarRotator, OnPointerDown);
    // Counts presses instead of storing a flag, so that lifting one of two fingers does not end
    // the hold.
    ++m_downCount;
    m_delay = autoRotateDelay;
}

void AvatarRotator::OnPointerUp() {
    KESTROW_PATCHABLE(AvatarRotator, OnPointerUp);
    --m_downCount;
}

void AvatarRotator::Update() {
    // Returning here also halts the countdown. With a delay of 2 seconds, turning starts 2 seconds
    // after the last finger is lifted, not after it was pressed.
    if (!autoRotate || m_downCount > 0) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    m_delay = std::max(0.0f, m_delay - dt);
    if (m_delay <= 0.0f && onRotate) {
        // Scaling by the frame time keeps the speed the same at any frame rate.
        onRotate(dt * autoRotateSpeedAngle);
    }
}

// ---- MoveTo3D ----

void MoveTo3D::Start() {
    m_cachedTrans = engine::Handle<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
    engine::ui::RectTransform* own = m_cachedTrans.Get();
    if (bindPosition && own != nullptr) {
        // The placeholder takes over the object's place under its current parent, so it must be
        // made before the object is handed to the view's camera space below.
        engine::ui::RectTransform& bind =
            engine::ui::RectTransform::Create(std::string(kBindPrefix) + gameObject().name());
        engine::ui::RectTransform* const children[] = {&bind};
        app::UITransforms::SetParent(own->transform().parent(), false, children);
        // Anchors go first, because the offsets are measured from them.
        bind.SetAnchorMin(own->anchorMin());
        bind.SetAnchorMax(own->anchorMax());
        bind.SetOffsetMin(own->offsetMin());
        bind.SetOffsetMax(own->offsetMax());
        bind.SetAnchoredPosition(own->anchoredPosition());
        m_bindTrans = engine::Handle<engine::ui::RectTransform>(&bind);
    }
    if (auto* view = GetComponentInParent<app::View>(true)) {
        view->AddToCameraSpace(gameObject());
    }
}

void MoveTo3D::Update() {
    engine::ui::RectTransform* bind = m_bindTrans.Get();
    engine::ui::RectTransform* own = m_cachedTrans.Get();
    if (!bindPosition || bind == nullptr || own == nullptr) {
        return;
    }
    // Layout changes act on the placeholder, and its position is converted anew each frame for the
    // object to follow.
    own->SetAnchoredPosition(app::UIScreenSpace::GetUIPosition(bind->transform()));
}

}  // namespace kestrow::ui
