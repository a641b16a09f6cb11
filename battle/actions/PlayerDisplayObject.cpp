#include "battle/actions/PlayerDisplayObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/actions/Aim.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/MainPlayerState.h"
#include "battle/player/NetPlayerCtrl.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerCtrlBase.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/constants/CommonConfig.h"
#include "config/local/GameConfig.h"
#include "config/rows/ArsenalRows.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/rendering/Renderer.h"
#include "framework/log/LogComponent.h"
#include "presentation/PresentationTables.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/PlayerAudios.h"
#include "presentation/camera/CameraConfig.h"
#include "presentation/effects/ParticlesManager.h"
#include "presentation/quality/QualityManager.h"

namespace kestrow::battle {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using engine::rendering::Material;
using engine::rendering::Renderer;

namespace {

constexpr float kCrouchRate = PlayerConfig::crouchHeightReduce / PlayerConfig::crouchHeightReduceTime;
constexpr float kCrouchDepth = 0.4f;
constexpr float kShadowLift = 0.05f;
constexpr int kSkinningCheckFrames = 5;

struct ShakeClip {
    CameraShake shake;
    const char* clip;
};
constexpr ShakeClip kShakeClips[] = {
    {CameraShake::LeftShake, "HurtLeftShake"},           {CameraShake::RightShake, "HurtRightShake"},
    {CameraShake::CenterShake, "HurtFrontShake"},        {CameraShake::BackShake, "HurtBackShake"},
    {CameraShake::ExplodeShake, "ExplodeShake"},         {CameraShake::NovaShootShake, "ShootShakeNova"},
    {CameraShake::M4ShootShake, "ShootShakeM4"},         {CameraShake::RPGShootShake, "ShootShakeRPG"},
    {CameraShake::SniperShootShake, "ShootShakeSniper"},
};

bool StartsWithBox(const GameObject& object) {
    return object.name().starts_with("Box");
}

// The first material of a template's first renderer: how the look materials come as content.
std::shared_ptr<Material> FirstMaterialOf(const engine::Handle<GameObject>& templ) {
    if (!templ) {
        return nullptr;
    }
    for (Renderer* renderer : templ->GetComponentsInChildren<Renderer>(true)) {
        if (auto material = renderer->sharedMaterial()) {
            return material;
        }
    }
    return nullptr;
}

float Finite(float value) {
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

// ---- creation ----

PlayerDisplayObject::PlayerDisplayObject(PlayerViewType viewType, PlayerData& data, GameObject& player,
                                         PlayerCtrlBase& playerCtrl, const PlayerResources& allRes,
                                         PlayerDisplayServices services)
    : m_services(std::move(services)),
      m_player(&player.transform()),
      m_playerCtrl(&playerCtrl),
      m_currentShouldHeight(PlayerConfig::playerCameraShoulderOffset.y),
      m_currentHeadHeight(PlayerConfig::playerCameraShoulderOffset.y),
      m_currentCenterHeadHeight(PlayerConfig::playerCameraShoulderOffset.y) {
    fireLightAnimation = engine::animation::Animator::StringToHash("FireLightAnimation");
    m_allowPlayerChangeWeapon = true;
    if (!m_services.shared) {
        m_services.shared = std::make_shared<PlayerDisplayShared>();
    }
    SetHeroModel(allRes, data::PlayerData::IsFemale(ProfessionIDOf(data)));
    SetViewType(viewType);
    InitFixedEffect();
    const auto* quality = m_services.client.get<presentation::QualityManager>();
    const bool realtime = m_services.realtimeShadows ? m_services.realtimeShadows() : false;
    if (!realtime || (quality != nullptr && quality->ShowFakeShadow)) {
        LoadShadow();
    }
    if (data.isMain()) {
        LoadFireLight();
        LoadCameraAnimation();
    }
    const auto* world = m_services.client.proxy<BattleSceneProxy>();
    const PlayerEntity* local = world != nullptr ? world->mainPlayer() : nullptr;
    const bool teammate = local != nullptr && local->data && local->data->camp() == data.camp();
    if (!data.isMain() && (teammate || data.id == 0)) {
        ShowTacticalVisorEffect(false);
    }
}

PlayerDisplayObject::~PlayerDisplayObject() {
    Destroy();
}

PlayerData* PlayerDisplayObject::playerData() const {
    return m_playerCtrl != nullptr ? m_playerCtrl->playerData() : nullptr;
}

bool PlayerDisplayObject::IsMain() const {
    const PlayerData* data = playerData();
    return data != nullptr && data->isMain();
}

int PlayerDisplayObject::PlayerID() const {
    const PlayerData* data = playerData();
    return data != nullptr ? data->id : 0;
}

bool PlayerDisplayObject::IsAlive() const {
    const PlayerData* data = playerData();
    return data != nullptr && data->isAlive();
}

void PlayerDisplayObject::LogModelProblemOnce(const std::string& problem) {
    if (m_modelProblem.empty()) {
        m_modelProblem = problem;
    }
    if (!m_modelProblemLogged) {
        m_modelProblemLogged = true;
        framework::LogComponent::LogException(nullptr, problem);
    }
}

void PlayerDisplayObject::SetHeroModel(const PlayerResources& allRes, bool isFemale) {
    PlayerData* data = playerData();
    if (data == nullptr || m_playerCtrl == nullptr || !m_player) {
        return;
    }
    const auto& tables = m_playerCtrl->services().tables;
    const std::string path =
        tables ? tables->HeroModelPath(ProfessionIDOf(*data), data->skinID) : std::string();
    const auto model = allRes.find(path);
    if (model == allRes.end()) {
        LogModelProblemOnce(fmt::format("Key Not Found : {0} getting Player Model", path));
        return;
    }
    if (!model->second.prefab) {
        LogModelProblemOnce(fmt::format("Can't Find Player Model, path : {0}", path));
        return;
    }
    // The controller is checked before the model is made, so a refused model leaves nothing behind.
    const auto controllerAsset = allRes.find(kAnimatorControllerPath);
    std::shared_ptr<const engine::animation::RuntimeAnimatorController> controller;
    if (controllerAsset != allRes.end() && controllerAsset->second.prefab) {
        if (const auto* animator =
                controllerAsset->second.prefab->GetComponent<engine::animation::Animator>()) {
            controller = animator->runtimeAnimatorController();
        }
    }
    if (!controller) {
        LogModelProblemOnce(
            fmt::format("Key Not Found : {0} getting AnimatorController", kAnimatorControllerPath));
        return;
    }
    GameObject& instance = engine::Object::Instantiate(*model->second.prefab, m_player.Get());
    auto* audios = instance.GetComponent<presentation::PlayerAudiosMessage>();
    if (audios == nullptr) {
        audios = &instance.AddComponent<presentation::PlayerAudiosMessage>();
    }
    audios->clientID = data->id;
    audios->Init(data->isMain());
    instance.SetTag(m_playerCtrl->gameObject().tag());
    instance.transform().SetLocalPosition(Vector3::zero());
    instance.transform().SetLocalRotation(Quaternion::identity());
    instance.transform().SetLocalScale(Vector3::one());
    isFemale = data::PlayerData::IsFemale(ProfessionIDOf(*data));
    int modelRowID = 0;
    if (const auto row = config::TableProfessionModel::Get([&](const config::TableProfessionModel& r) {
            return r.professionID == ProfessionIDOf(*data) && r.skinID == data->skinID;
        })) {
        modelRowID = row->id;
    }
    std::string refused;
    if (m_3PPlayer) {
        refused = m_3PPlayer->ChangePlayerModel(instance, controller, data->isMain(), ProfessionIDOf(*data),
                                                isFemale, modelRowID);
    } else {
        m_3PPlayer = std::make_unique<PlayerViewBase>(*this, instance, controller, data->isMain(), isFemale,
                                                      ProfessionIDOf(*data), modelRowID, m_services.view);
        refused = m_3PPlayer->modelController().playerModel() == nullptr ? "the model was refused" : "";
    }
    if (!refused.empty()) {
        // The refused model went with the one it was to replace: the player is hit where it stands.
        UseTemplateHitBoxes(true);
        LogModelProblemOnce(refused);
        return;
    }
    m_modelProblem.clear();
    UseTemplateHitBoxes(false);
}

// The entity template's own boxes stand in for a model's; while the model is there, shots find the
// model's boxes only.
void PlayerDisplayObject::UseTemplateHitBoxes(bool use) {
    if (!m_player) {
        return;
    }
    const Transform* model = m_3PPlayer ? m_3PPlayer->modelController().playerTransfrom() : nullptr;
    for (int i = 0; i < m_player->childCount(); ++i) {
        Transform& child = m_player->GetChild(i);
        if (&child == model || !StartsWithBox(child.gameObject())) {
            continue;
        }
        if (auto* box = child.gameObject().GetComponent<engine::physics::BoxCollider>()) {
            box->SetEnabled(use);
        }
    }
}

void PlayerDisplayObject::SetViewType(PlayerViewType viewType) {
    m_viewType = viewType;
    if (m_3PPlayer) {
        m_3PPlayer->Show(true);
    }
    if (GameObject* shadow = m_shadowTransform.Get()) {
        shadow->SetActive(PlayerID() != 0);
    }
    TakeOutWeapon(m_currentEquipWeapon);
}

bool PlayerDisplayObject::startFly() const {
    return m_viewType == PlayerViewType::PVT_3P && m_3PPlayer && m_3PPlayer->startFly();
}

float PlayerDisplayObject::flySpeed() const {
    return m_viewType == PlayerViewType::PVT_3P && m_3PPlayer ? m_3PPlayer->flySpeed() : 0.0f;
}

void PlayerDisplayObject::Destroy() {
    m_lifetime.Expire();
    if (m_3PPlayer) {
        m_3PPlayer->Destroy();
        m_3PPlayer.reset();
    }
    for (auto* handle : {&m_shadowTransform, &m_fireLight, &m_cameraAnimRoot, &m_sheildParticles,
                         &iiiusionGOStand, &iiiusionGOSquat}) {
        if (GameObject* object = handle->Get()) {
            engine::Object::DestroyImmediate(object);
        }
    }
    for (auto& [id, buff] : m_buffEffects) {
        if (GameObject* object = buff.particles.Get()) {
            engine::Object::DestroyImmediate(object);
        }
    }
    m_buffEffects.clear();
    m_cachedRendererMaterials.clear();
    materialAndColorCached.clear();
    m_cachedRendererHandles.clear();
}

void PlayerDisplayObject::SetPhysicPlayer(GameObject* physicPlayer) {
    m_physicPlayer = engine::Handle<GameObject>(physicPlayer);
}

// ---- the three loads ----

void PlayerDisplayObject::LoadShadow() {
    if (!m_services.assets) {
        return;
    }
    m_services.assets->LoadTemplate(kShadowPath,
                                    [this, alive = m_lifetime.Watch()](engine::Handle<GameObject> t) {
                                        if (!alive.Expired()) {
                                            OnShadow(std::move(t));
                                        }
                                    });
}

void PlayerDisplayObject::OnShadow(engine::Handle<GameObject> templ) {
    if (!templ) {
        return;
    }
    PlayerDisplayShared& shared = *m_services.shared;
    if (!shared.shadowParent) {
        shared.shadowParent = engine::Handle<GameObject>(&GameObject::Create("FakeShadow"));
    }
    GameObject& shadow = engine::Object::Instantiate(*templ, &shared.shadowParent->transform());
    shadow.SetName(std::to_string(PlayerID()));
    shadow.SetActive(PlayerID() != 0);
    m_shadowTransform = engine::Handle<GameObject>(&shadow);
    m_shadowRenderer = engine::Handle<Renderer>(shadow.GetComponentInChildren<Renderer>(true));
    UpdateShadowFollow();
}

void PlayerDisplayObject::LoadFireLight() {
    if (!m_services.assets) {
        return;
    }
    m_services.assets->LoadTemplate(
        kFireLightPath, [this, alive = m_lifetime.Watch()](engine::Handle<GameObject> t) {
            if (alive.Expired() || !t) {
                return;
            }
            GameObject& light = engine::Object::Instantiate(*t);
            m_fireLight = engine::Handle<GameObject>(&light);
            m_fireLightAnimator = light.GetComponentInChildren<engine::animation::Animator>(true);
        });
}

void PlayerDisplayObject::LoadCameraAnimation() {
    if (!m_services.assets) {
        return;
    }
    m_services.assets->LoadTemplate(kCameraAnimationPath,
                                    [this, alive = m_lifetime.Watch()](engine::Handle<GameObject> t) {
                                        if (!alive.Expired()) {
                                            OnCameraAnimation(std::move(t));
                                        }
                                    });
}

void PlayerDisplayObject::OnCameraAnimation(engine::Handle<GameObject> templ) {
    if (!templ) {
        return;
    }
    GameObject& rig = engine::Object::Instantiate(*templ);
    m_cameraAnimRoot = engine::Handle<GameObject>(&rig);
    m_cameraAnimation = rig.GetComponent<engine::animation::Animation>();
    if (rig.transform().childCount() > 0) {
        Transform& bone = rig.transform().GetChild(0);
        m_cameraAnimTransform = engine::Handle<Transform>(&bone);
        m_cameraBoneOrigPos = bone.localPosition();
        m_cameraBoneOrigRot = Quaternion::Inverse(bone.localRotation());
    }
    PlayCameraAnimation("InitPose", 0, 0, 1, static_cast<int>(engine::animation::WrapMode::Loop));
}

// ---- weapons ----

void PlayerDisplayObject::SetWeapon(GameObject& instance, int slot, int weaponID, int modelID, bool isItem) {
    if (!m_3PPlayer) {
        return;
    }
    const PlayerData* data = playerData();
    std::optional<AttachInfo::Item> attach;
    const auto& tables = m_playerCtrl->services().tables;
    if (!isItem && m_services.attachPoint && tables && data != nullptr) {
        if (const auto paths =
                tables->GunModel(weaponID, modelID, data->isUsingFemaleModel(), data->isEngineer())) {
            attach = m_services.attachPoint(paths->attachPoint);
        }
    }
    m_3PPlayer->SetWeapon(instance, slot, weaponID, modelID, attach, isItem);
}

void PlayerDisplayObject::TakeOutWeapon(int slot) {
    m_lastEquipWeapon = m_currentEquipWeapon;
    m_currentEquipWeapon = slot;
    if (!m_3PPlayer) {
        return;
    }
    for (int other = 0; other < PlayerViewBase::c_weaponSlotCount; ++other) {
        if (other != slot) {
            m_3PPlayer->TakeOutWeapon(other, false);
        }
    }
    if (slot >= 0 && slot < PlayerViewBase::c_weaponSlotCount) {
        m_3PPlayer->TakeOutWeapon(slot, true);
    }
}

void PlayerDisplayObject::TakeBackWeapon(int slot) {
    if (m_3PPlayer) {
        m_3PPlayer->TakeOutWeapon(slot, false);
    }
}

void PlayerDisplayObject::ShowItem(int modelSlot) {
    if (modelSlot != m_currentEquipWeapon) {
        TakeOutWeapon(modelSlot);
        m_allowPlayerChangeWeapon = false;
    }
}

void PlayerDisplayObject::SetCurrentEquipWeapon(int idx) {
    m_lastEquipWeapon = m_currentEquipWeapon;
    m_currentEquipWeapon = idx;
}

void PlayerDisplayObject::DestroyWeapon(int slot) {
    if (!m_3PPlayer) {
        return;
    }
    if (WeaponDisplayBase* weapon = m_3PPlayer->GetWeaponDisplay(slot)) {
        RemoveCacheWeaponMaterials(*weapon);
    }
    m_3PPlayer->DestroyWeapon(slot);
}

void PlayerDisplayObject::DestroyAllWeapons() {
    if (m_3PPlayer) {
        m_3PPlayer->DestroyAllWeapon();
    }
}

void PlayerDisplayObject::ShowWeaponRender(int slot, bool show) {
    WeaponDisplayBase* weapon = m_3PPlayer ? m_3PPlayer->GetWeaponDisplay(slot) : nullptr;
    if (weapon == nullptr) {
        return;
    }
    if (show) {
        weapon->ShowRender();
    } else {
        weapon->HideRender();
    }
}

void PlayerDisplayObject::ShowSecondWeapon(bool show) {
    if (m_3PPlayer) {
        m_3PPlayer->ShowSecondWeapon(show);
    }
}

WeaponDisplayBase* PlayerDisplayObject::currentWeapon() const {
    return m_3PPlayer ? m_3PPlayer->GetWeaponDisplay(m_currentEquipWeapon) : nullptr;
}

Transform* PlayerDisplayObject::GetFireTransform() const {
    return m_3PPlayer ? m_3PPlayer->GetFireTransform(m_currentEquipWeapon) : nullptr;
}

Transform* PlayerDisplayObject::GetShellPointTransform() const {
    return m_3PPlayer ? m_3PPlayer->GetShellPointTransform(m_currentEquipWeapon) : nullptr;
}

std::optional<Vector3> PlayerDisplayObject::FirePointPosition() const {
    if (const Transform* fire = GetFireTransform()) {
        return fire->position();
    }
    return std::nullopt;
}

void PlayerDisplayObject::ChangeAnimation(int gunID, int /*switchGunTime*/, bool playAnimation,
                                          bool applyAnimation) {
    if (m_3PPlayer) {
        m_3PPlayer->ChangeAnimation(gunID, playAnimation, applyAnimation);
    }
}

// ---- show, shadow and quality ----

void PlayerDisplayObject::ShowAll(bool show) {
    if (m_3PPlayer) {
        m_3PPlayer->Show(show);
    }
}

void PlayerDisplayObject::ShowRenderer(bool show) {
    if (m_3PPlayer) {
        m_3PPlayer->ShowRenderer(show);
    }
}

void PlayerDisplayObject::SetCastShadow(bool cast) {
    if (!m_shadowTransform && m_3PPlayer) {
        m_3PPlayer->SetCastShadow(cast);
    }
}

void PlayerDisplayObject::ShowShadow(bool show) {
    GameObject* shadow = m_shadowTransform.Get();
    if (shadow == nullptr) {
        return;
    }
    const Transform* root = m_player.Get();
    shadow->SetActive(show && root != nullptr && root->gameObject().activeInHierarchy());
}

void PlayerDisplayObject::ResetShadowTransform(const Vector3& pos, const Quaternion& /*rot*/) {
    if (GameObject* shadow = m_shadowTransform.Get()) {
        shadow->transform().SetPosition(pos + Vector3::up() * 0.5f);
    }
}

void PlayerDisplayObject::SetBlendWeightsQuality(int quality) {
    if (m_3PPlayer) {
        m_3PPlayer->SetCurrentBlendWeightsQuality(quality);
    }
}

void PlayerDisplayObject::UpdateShadowFollow() {
    GameObject* shadow = m_shadowTransform.Get();
    const Transform* root = m_player.Get();
    if (shadow == nullptr || root == nullptr) {
        return;
    }
    Vector3 position = root->localPosition() + Vector3::up() * kShadowLift;
    if (isJumping && root->localPosition().y - shadow->transform().position().y > kShadowLift) {
        position = Vector3(root->localPosition().x, jumpingHeight + kShadowLift, root->localPosition().z);
    }
    shadow->transform().SetPosition(position);
}

void PlayerDisplayObject::UpdateSkinningQuality() {
    if (engine::Time::frameCount() % kSkinningCheckFrames != 0 || IsMain() || !m_player) {
        return;
    }
    const auto* quality = m_services.client.get<presentation::QualityManager>();
    const Transform* camera = m_services.mainCamera ? m_services.mainCamera() : nullptr;
    if (quality == nullptr || camera == nullptr) {
        return;
    }
    const auto* world = m_services.client.proxy<BattleSceneProxy>();
    if (world == nullptr || world->GetPlayer(PlayerID()) == nullptr) {
        return;
    }
    const float sqrDistance = (camera->position() - m_player->position()).sqrMagnitude();
    SetBlendWeightsQuality(quality->ApplyBlendWeightQuality(sqrDistance));
}

// ---- body points ----

Transform* PlayerDisplayObject::GetHeadTransform() const {
    return m_3PPlayer ? m_3PPlayer->GetPlayerHeadTransform() : nullptr;
}

Transform* PlayerDisplayObject::GetLockTransform() const {
    return m_3PPlayer ? m_3PPlayer->GetLockTransform() : nullptr;
}

Transform* PlayerDisplayObject::GetRightHandTransform() const {
    return m_3PPlayer ? m_3PPlayer->playerRightHand() : nullptr;
}

Transform* PlayerDisplayObject::GetLeftHandTransform() const {
    return m_3PPlayer ? m_3PPlayer->playerLeftHand() : nullptr;
}

Vector3 PlayerDisplayObject::GetChestPosition() const {
    const Transform* chest = m_3PPlayer ? m_3PPlayer->GetPlayerChestTransform() : nullptr;
    return chest != nullptr ? chest->position() : Position();
}

Vector3 PlayerDisplayObject::GetPelvisPosition() const {
    return m_3PPlayer ? m_3PPlayer->GetPelvisPosition() : Position();
}

Vector3 PlayerDisplayObject::GetHeadPosition() const {
    if (const auto* boxes = playerHitBoxTransforms()) {
        if (const auto& head = (*boxes)[2]) {
            return head->GetCenterPos();
        }
    }
    return Position() + Vector3::up() * PlayerConfig::playerRootToHeadOffset.y;
}

Vector3 PlayerDisplayObject::Position() const {
    return m_player ? m_player->position() : Vector3::zero();
}

const PlayerModelController::HitBoxes* PlayerDisplayObject::playerHitBoxTransforms() const {
    return m_3PPlayer && m_3PPlayer->modelController().playerModel() != nullptr
               ? &m_3PPlayer->playerHitBoxTransforms()
               : nullptr;
}

const PlayerModelController::AimLockBones* PlayerDisplayObject::playerAimLockBones() const {
    return m_3PPlayer && m_3PPlayer->modelController().playerModel() != nullptr
               ? &m_3PPlayer->playerAimLockBones()
               : nullptr;
}

void PlayerDisplayObject::GetCameraPosAndDir(Vector3& pos, Vector3& dir, Vector3& up) const {
    pos = dir = up = Vector3::zero();
}

std::optional<PivotalPoints> PlayerDisplayObject::PivotalWorldPoints() const {
    const auto* bones = playerAimLockBones();
    const auto* boxes = playerHitBoxTransforms();
    if (bones == nullptr || boxes == nullptr) {
        return std::nullopt;
    }
    const auto bone = [&](int i) -> std::optional<Vector3> {
        const Transform* node = (*bones)[static_cast<std::size_t>(i)].Get();
        return node != nullptr ? std::optional<Vector3>(node->position()) : std::nullopt;
    };
    const auto& headBox = (*boxes)[2];
    const auto& leftThigh = (*boxes)[0];
    const auto& rightThigh = (*boxes)[1];
    const auto& leftArm = (*boxes)[3];
    const auto& rightArm = (*boxes)[4];
    const auto neck = bone(2);
    const auto spine = bone(3);
    const auto pelvis = bone(6);
    if (!headBox || !leftThigh || !rightThigh || !leftArm || !rightArm || !neck || !spine || !pelvis) {
        return std::nullopt;
    }
    // Seven segments: head to neck, neck to spine, spine to pelvis, pelvis to each foot, spine to
    // each arm.
    const Vector3 top = headBox->GetTopPos();
    const Vector3 leftFoot = leftThigh->GetBottomPos();
    const Vector3 rightFoot = rightThigh->GetBottomPos();
    const Vector3 leftHand = leftArm->GetCenterPos();
    const Vector3 rightHand = rightArm->GetCenterPos();
    return PivotalPoints{top,      *neck,   *neck,     *spine, *spine,   *pelvis, *pelvis,
                         leftFoot, *pelvis, rightFoot, *spine, leftHand, *spine,  rightHand};
}

// ---- camera anchors, animation and shakes ----

bool PlayerDisplayObject::Squatting() const {
    return m_isSquat;
}

bool PlayerDisplayObject::ReviveProtect() const {
    const PlayerData* data = playerData();
    return data != nullptr && data->playerState == EPlayerState::reviveProtect;
}

float PlayerDisplayObject::FrameTime() const {
    return engine::Time::deltaTime();
}

float PlayerDisplayObject::StepHeight(float& height, float top) const {
    const float step = kCrouchRate * FrameTime();
    height += Squatting() ? -step : step;
    height = std::clamp(height, top - kCrouchDepth, top);
    return height;
}

namespace {

struct CameraAxes {
    Vector3 right;
    Vector3 forward;
};

CameraAxes AxesOf(const Transform& camTrans) {
    const Vector3 right = camTrans.right();
    return {right, Vector3::Cross(right, Vector3::up())};
}

}  // namespace

Vector3 PlayerDisplayObject::headPos(const Transform& camTrans) {
    const auto* config = camTrans.gameObject().GetComponent<presentation::CameraConfigRuntime>();
    const Vector3 offset = config != nullptr ? config->playerRootToHeadOffset
                                             : presentation::CameraConfigRuntime::kPlayerRootToHeadOffset;
    StepHeight(m_currentHeadHeight, offset.y);
    const Transform* root = m_player.Get();
    if (root == nullptr) {
        return Vector3::zero();
    }
    Vector3 base;
    if (ReviveProtect()) {
        const Transform* head = GetHeadTransform();
        const float headHeight = head != nullptr ? head->position().y - root->position().y : offset.y;
        base = root->position() + root->up() * (headHeight + 0.3f);
    } else {
        base = root->position() + root->up() * m_currentHeadHeight;
    }
    const CameraAxes axes = AxesOf(camTrans);
    return base + axes.right * offset.x + axes.forward * offset.z;
}

Vector3 PlayerDisplayObject::centerHeadPos(const Transform& camTrans) {
    const auto* config = camTrans.gameObject().GetComponent<presentation::CameraConfigRuntime>();
    const Vector3 offset = config != nullptr ? config->playerRootToHeadOffset
                                             : presentation::CameraConfigRuntime::kPlayerRootToHeadOffset;
    StepHeight(m_currentCenterHeadHeight, offset.y);
    if (ReviveProtect()) {
        return GetCenterHeadPosInFallAnimation(camTrans);
    }
    const Transform* root = m_player.Get();
    return root != nullptr ? root->position() + root->up() * m_currentCenterHeadHeight : Vector3::zero();
}

Vector3 PlayerDisplayObject::shoulderPos(const Transform& camTrans) {
    const auto* config = camTrans.gameObject().GetComponent<presentation::CameraConfigRuntime>();
    const Vector3 offset = config != nullptr ? config->playerCameraShoulderOffset
                                             : presentation::CameraConfigRuntime::kPlayerCameraShoulderOffset;
    StepHeight(m_currentShouldHeight, offset.y);
    const Transform* root = m_player.Get();
    if (root == nullptr) {
        return Vector3::zero();
    }
    const CameraAxes axes = AxesOf(camTrans);
    return root->position() + root->up() * m_currentShouldHeight + axes.right * offset.x +
           axes.forward * offset.z;
}

Vector3 PlayerDisplayObject::GetCenterHeadPosInFallAnimation(const Transform& camTrans) const {
    const auto* config = camTrans.gameObject().GetComponent<presentation::CameraConfigRuntime>();
    const Vector3 offset = config != nullptr ? config->playerRootToHeadOffset
                                             : presentation::CameraConfigRuntime::kPlayerRootToHeadOffset;
    const Transform* root = m_player.Get();
    return root != nullptr ? root->position() + root->up() * (offset.y * 0.5f) : Vector3::zero();
}

void PlayerDisplayObject::PlayCameraAnimation(const std::string& name, float fadeInTime, int layer,
                                              float weight, int wrapMode) {
    auto* animation = m_cameraAnimation.Get();
    if (animation == nullptr) {
        return;
    }
    engine::animation::AnimationState* state = (*animation)[name];
    if (state == nullptr) {
        return;
    }
    state->layer = layer;
    state->weight = weight;
    state->wrapMode = static_cast<engine::animation::WrapMode>(wrapMode);
    animation->CrossFade(name, fadeInTime);
}

const char* PlayerDisplayObject::CameraShakeClip(int cShake) {
    for (const ShakeClip& row : kShakeClips) {
        if (static_cast<int>(row.shake) == cShake) {
            return row.clip;
        }
    }
    return "";
}

void PlayerDisplayObject::PlayCameraShake(int cShake, float shakeRatio) {
    const char* clip = CameraShakeClip(cShake);
    if (*clip != '\0') {
        PlayCameraAnimation(clip, 0, 1, shakeRatio, static_cast<int>(engine::animation::WrapMode::Once));
    }
}

Quaternion PlayerDisplayObject::GetCameraAnim(Vector3& offset) const {
    const Transform* bone = m_cameraAnimTransform.Get();
    if (bone == nullptr) {
        return Quaternion::identity();
    }
    offset = bone->localPosition() - m_cameraBoneOrigPos;
    return bone->localRotation() * m_cameraBoneOrigRot;
}

// ---- frame hooks ----

void PlayerDisplayObject::Update() {
    UpdateBuffEffect();
    UpdateFixedEffect();
    UpdateSkinningQuality();
    if (IsMain()) {
        m_aimDirectionForAinmation = GetMainPlayerAimDirectionForAnimation();
        const Transform* fire = GetFireTransform();
        if (GameObject* light = m_fireLight.Get(); light != nullptr && fire != nullptr) {
            light->transform().SetPositionAndRotation(fire->position(), fire->rotation());
        }
    }
    if (!IsAlive()) {
        return;
    }
    UpdateShadowFollow();
    UpdateAimPose();
    if (!ReviveProtect() && m_3PPlayer) {
        m_smoothSpeed += (m_targetSpeed - m_smoothSpeed) * 0.5f;
        m_3PPlayer->SetSpeed(m_smoothSpeed, m_isSquat);
        const auto mode =
            m_playerStateForAnimation ? m_playerStateForAnimation->aimMode : data::EAimMode::NormalMode;
        m_3PPlayer->SetAimMode(mode == data::EAimMode::SightFadeIn || mode == data::EAimMode::SightMode);
        const PlayerData* data = playerData();
        const auto* gun = data != nullptr ? data->GetCurrentWeaponData() : nullptr;
        const bool zoom = (gun != nullptr && gun->isSniper()) ||
                          (data != nullptr && (data->aimMode == data::EAimMode::SightFadeIn ||
                                               data->aimMode == data::EAimMode::SightMode));
        m_3PPlayer->SetZoomIn(zoom);
        m_3PPlayer->SetAimPose(m_aimPoseX, m_aimPoseY);
    }
    UpdateAnimatorMove();
    UpdateTurnLean();
    UpdateInvisibleFade();
}

void PlayerDisplayObject::FixedUpdate() {
    m_hasFireAudioPlayedInThisFrame = false;
}

void PlayerDisplayObject::LateUpdate() {
    if (m_3PPlayer) {
        m_3PPlayer->LateUpdate();
    }
}

float PlayerDisplayObject::GetMainPlayerAimDirectionForAnimation() const {
    const Transform* camera = m_services.mainCamera ? m_services.mainCamera() : nullptr;
    if (camera == nullptr) {
        return m_aimDirectionForAinmation;
    }
    const Vector3 f = camera->forward();
    const Vector3 p = Vector3(f.x, 0, f.z).normalized();
    const float angle = std::acos(std::clamp(Vector3::Dot(f, p), -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
    return Vector3::Dot(Vector3::Cross(f, p), camera->right()) > 0 ? -angle : angle;
}

void PlayerDisplayObject::UpdateAimPose() {
    if (IsMain()) {
        const auto* aim = m_services.client.get<Aim>();
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        if (aim != nullptr && w > 0 && h > 0) {
            const Vector2 point = aim->aimScreenPoint();
            m_aimTargetPoseX = (point.x - w / 2) / w * 0.5f * 4;
            m_aimTargetPoseY = (point.y - h / 2) / h * 0.5f * 4;
        }
    }
    m_aimPoseX = m_aimTargetPoseX;
    m_aimPoseY = m_aimTargetPoseY;
}

void PlayerDisplayObject::UpdateAnimatorMove() {
    if (!m_3PPlayer) {
        return;
    }
    float speed = 0;
    if (m_isRoll) {
        if (IsMain() && m_joystickValue.sqrMagnitude() > 0) {
            m_3PPlayer->SetMoveDirImmediately(m_joystickValue.x * 2, m_joystickValue.y * 2, 1);
            speed = 1;
        } else {
            m_3PPlayer->SetMoveDirImmediately(0, 0, 0);
        }
    } else {
        speed = m_moveVelocity.magnitude();
        const float k = m_3PPlayer->GetAnimationIsAimMode() ? 2 * speed / 2 : 2 * speed / 4;
        const Vector3 v = m_moveVelocity.normalized();
        const Transform* root = m_player.Get();
        const Vector3 forward = root != nullptr ? root->forward() : Vector3::forward();
        const Vector3 right = root != nullptr ? root->right() : Vector3::right();
        const float forwardValue = std::clamp(k * Vector3::Dot(v, forward), -maxValueOfRunAniInController,
                                              maxValueOfRunAniInController);
        const float sideValue = std::clamp(k * Vector3::Dot(v, right), -maxValueOfRunAniInController,
                                           maxValueOfRunAniInController);
        if (sideValue == 0 || std::abs(sideValue - targetMoveDirX) > moveDirPrecision) {
            targetMoveDirX = sideValue;
        }
        if (forwardValue == 0 || std::abs(forwardValue - targetMoveDirZ) > moveDirPrecision) {
            targetMoveDirZ = forwardValue;
        }
        if (targetMoveDirZ < 0 && std::abs(targetMoveDirX) > std::abs(targetMoveDirZ)) {
            targetMoveDirZ = -std::abs(targetMoveDirX);
        }
        m_3PPlayer->SetMoveDir(targetMoveDirX, targetMoveDirZ, speed);
    }
    UpdateStopMove(speed);
}

void PlayerDisplayObject::UpdateStopMove(float speed) {
    if (!IsMain() || !m_3PPlayer) {
        m_stopMoving = false;
        return;
    }
    const bool atRest = m_joystickValue.x == 0 && m_joystickValue.y == 0;
    if (!m_stopMoving) {
        if (speed > 0.01f && atRest) {
            m_stopMoving = true;
            m_3PPlayer->SetStopMoveDir(m_stopMoveDir.x, m_stopMoveDir.y, true);
        }
    } else if (speed <= 0.01f || !atRest) {
        m_stopMoving = false;
        m_3PPlayer->SetStopMoveDir(m_stopMoveDir.x, m_stopMoveDir.y, false);
    }
    m_stopMoveDir = Vector2(targetMoveDirX, targetMoveDirZ);
}

void PlayerDisplayObject::UpdateTurnLean() {
    if (!IsMain() || !m_3PPlayer) {
        return;
    }
    float lean = 0;
    if (m_3PPlayer->IsCurrentStateNormalMotion()) {
        lean = std::clamp(m_viewRotate / 3, -1.0f, 1.0f);
    } else {
        m_viewRotate = 0;
    }
    m_3PPlayer->SetTurnLeanFactor(lean);
}

// ---- animation inputs ----

void PlayerDisplayObject::SetPlayerState(const PlayerStateForAnimation& playerState) {
    if (!IsAlive()) {
        return;
    }
    m_playerStateForAnimation = playerState;
    m_aimTargetPoseX = playerState.aimX;
    m_aimTargetPoseY = playerState.aimY;
    m_targetSpeed = playerState.moveSpeed;
    // The move speed drives the shield-aim blend: the record's shield-aim flag is set only by the
    // local player and read by nothing else.
    const float towards = playerState.moveSpeed > 0.001f ? 1.0f : 0.0f;
    const float step = 5 * FrameTime();
    m_currentShieldAim =
        std::clamp(m_currentShieldAim + (towards > m_currentShieldAim ? step : -step), 0.0f, 1.0f);
    if (m_3PPlayer) {
        m_3PPlayer->SetWithShield(static_cast<float>(playerState.holdShield), m_currentShieldAim);
    }
}

void PlayerDisplayObject::SetMoveDirection(const Vector3& velocity, const Vector2& joystick) {
    m_moveVelocity = velocity;
    m_joystickValue = joystick;
}

void PlayerDisplayObject::SetAimTargetPose(float aimPoseX, float aimPoseY) {
    m_aimTargetPoseX = aimPoseX;
    m_aimTargetPoseY = aimPoseY;
}

void PlayerDisplayObject::SetIsSquat(bool isSquat) {
    m_isSquat = isSquat;
}

void PlayerDisplayObject::SetIsRoll(bool isRoll) {
    m_isRoll = isRoll;
}

void PlayerDisplayObject::SetIsReadyForBattle(bool isReadyForBattle) {
    if (m_3PPlayer) {
        m_3PPlayer->SetNormalIdleType(
            static_cast<int>(isReadyForBattle ? EPlayerNormalIdleType::ReadyForBattle
                                              : EPlayerNormalIdleType::Normal),
            true);
    }
}

void PlayerDisplayObject::SetNeedHandleIK(bool needHandle) {
    if (m_3PPlayer) {
        m_3PPlayer->SetIkHandleFlag(needHandle);
    }
}

bool PlayerDisplayObject::CastSkillNeedsAimPose() const {
    const auto* local = AsLocalPlayer(m_playerCtrl);
    if (local == nullptr || local->playerState().actionStateType() != EActionState::CastSkill) {
        return false;
    }
    const auto summoned = SkillSummoned(local->playerState().currentCastingSkillID());
    if (!summoned) {
        return false;
    }
    using data::battle::ESummoned;
    return summoned->itemType == ESummoned::Grenade || summoned->itemType == ESummoned::Instrument ||
           summoned->itemType == ESummoned::Hook;
}

bool PlayerDisplayObject::HoldsGunOutsidePutUp() const {
    const auto* local = AsLocalPlayer(m_playerCtrl);
    const PlayerData* data = playerData();
    return local != nullptr && data != nullptr && data->GetCurrentWeaponData() != nullptr &&
           local->playerState().actionStateType() != EActionState::PutupGun;
}

// The hand stays where the skill or the death clip puts it.
void PlayerDisplayObject::OnAnimationIK(PlayerViewBase& view, int layer) {
    const auto* local = AsLocalPlayer(m_playerCtrl);
    const auto* remote = dynamic_cast<const NetPlayerCtrl*>(m_playerCtrl);
    const bool usingSkill =
        local != nullptr ? local->playerState().isUsingSkill() : remote != nullptr && remote->isUsingSkill();
    if (usingSkill || !IsAlive()) {
        return;
    }
    if (WeaponDisplayBase* weapon = currentWeapon()) {
        weapon->RefreshScale();
    }
    view.OnAnimationIK(layer);
}

int PlayerDisplayObject::WeaponTypeOfGun(int gunID) const {
    if (!config::TableGun::Get(gunID)) {
        return 0;
    }
    const auto row = config::TableGunData::Get(gunID);
    return row ? row->gunTypeID : 0;
}

// ---- actions ----

void PlayerDisplayObject::PlayFire(float t) {
    const PlayerData* data = playerData();
    const auto* gun = data != nullptr ? data->GetCurrentWeaponData() : nullptr;
    const auto row = gun != nullptr ? config::TableGun::Get(gun->weaponID()) : nullptr;
    if (!row) {
        return;
    }
    auto* particles = m_services.client.get<presentation::ParticlesManager>();
    if (particles != nullptr) {
        if (m_viewType == PlayerViewType::PVT_3P || data->aimMode != data::EAimMode::SightMode) {
            if (Transform* fire = GetFireTransform()) {
                const int effect = data->isUsingGasBullet ? kGasMuzzleEffect : row->fireParticle;
                if (effect > 0) {
                    particles->PlayParticlesInPool(effect, fire->position(), -fire->up());
                }
            }
        }
        if (row->shellCaseParticle != -1) {
            if (Transform* shell = GetShellPointTransform()) {
                particles->PlayParticlesInPool(row->shellCaseParticle, shell->position(), shell->right());
            }
        }
    }
    if (data->isMain()) {
        if (auto* animator = m_fireLightAnimator.Get()) {
            animator->Play(fireLightAnimation, 0, 0.0f);
        }
    }
    if (m_3PPlayer) {
        m_3PPlayer->PlayFire(t);
    }
}

void PlayerDisplayObject::PlayReload(float t) {
    if (m_3PPlayer) {
        m_3PPlayer->PlayReload(t);
    }
}

void PlayerDisplayObject::PlayJump(float t) {
    if (const GameObject* shadow = m_shadowTransform.Get()) {
        jumpingHeight = shadow->transform().position().y - kShadowLift;
    } else if (m_player) {
        jumpingHeight = m_player->localPosition().y;
    }
    isJumping = true;
    if (m_3PPlayer) {
        m_3PPlayer->PlayJump(t);
    }
}

void PlayerDisplayObject::PlayFreeFall(int fallState, float t) {
    if (m_3PPlayer) {
        m_3PPlayer->PlayFreeFall(fallState, t);
    }
}

void PlayerDisplayObject::PlayLand(float t) {
    isJumping = false;
    if (m_3PPlayer) {
        m_3PPlayer->PlayLand(t);
    }
}

void PlayerDisplayObject::PlaySpeedVault(float t, float type) {
    if (m_3PPlayer) {
        m_3PPlayer->PlayCrossOver(t, static_cast<int>(type));
    }
}

void PlayerDisplayObject::PlayMelee(float t) {
    if (m_3PPlayer) {
        m_3PPlayer->PlayMelee(t);
    }
}

void PlayerDisplayObject::PlayRush(bool isRush) {
    if (m_3PPlayer) {
        m_3PPlayer->PlaySprint(isRush);
    }
}

void PlayerDisplayObject::PlayRoll() {
    if (m_3PPlayer) {
        m_3PPlayer->PlayRoll();
    }
}

void PlayerDisplayObject::PlayRoll(const Vector3& dir) {
    if (m_3PPlayer) {
        m_3PPlayer->PlayRoll(dir);
    }
}

float PlayerDisplayObject::GetRollSpeedFactor() const {
    return m_3PPlayer ? m_3PPlayer->GetRollSpeedFactor() : 1.0f;
}

void PlayerDisplayObject::PlayChangeGun(float t) {
    if (m_3PPlayer) {
        m_3PPlayer->PlayChangeGun(t);
    }
}

void PlayerDisplayObject::PlayStepReloadBegin(float t) {
    if (m_3PPlayer) {
        m_3PPlayer->PlayStepReloadBegin(t);
    }
}

void PlayerDisplayObject::PlayStepReloadNormal(float t) {
    if (m_3PPlayer) {
        m_3PPlayer->PlayStepReloadNormal(t);
    }
}

void PlayerDisplayObject::PlayStepReloadEnd(float t) {
    if (m_3PPlayer) {
        m_3PPlayer->PlayStepReloadEnd(t);
    }
}

void PlayerDisplayObject::PlayChambering(float t) {
    if (m_3PPlayer) {
        m_3PPlayer->PlayChambering(t);
    }
}

void PlayerDisplayObject::PlayWeaponTakeOut(int weaponType, float t) {
    if (m_3PPlayer) {
        m_3PPlayer->PlayTakeOutWeapon(weaponType, t);
    }
}

void PlayerDisplayObject::PlayPreCastSkill(int skillID, float t, bool playAnimation) {
    if (m_3PPlayer) {
        m_3PPlayer->ChangeSkillItemAnimation(skillID, t, playAnimation);
    }
}

void PlayerDisplayObject::LoadSkilAnimation(int skillID) {
    if (m_3PPlayer) {
        m_3PPlayer->LoadSkillAnimation(skillID);
    }
}

std::optional<SummonedRow> PlayerDisplayObject::SkillSummoned(int skillID) const {
    const auto& tables = m_playerCtrl != nullptr ? m_playerCtrl->services().tables : nullptr;
    if (!tables) {
        return std::nullopt;
    }
    const auto skill = tables->Skill(skillID);
    return skill ? tables->Summoned(skill->summonedId) : std::nullopt;
}

void PlayerDisplayObject::PlayHoldSkill(int skillID) {
    if (m_3PPlayer && SkillSummoned(skillID)) {
        m_3PPlayer->PlayHoldSkill(-1);
    }
}

void PlayerDisplayObject::PlayCastSkill(int skillID, bool needUpdateAnimation, float t) {
    if (!m_3PPlayer) {
        return;
    }
    m_3PPlayer->PlayFireSkill(skillID, t < 0.0001f ? -1.0f : t, needUpdateAnimation);
    if (SkillSummoned(skillID)) {
        if (const Transform* fire = GetFireTransform()) {
            if (auto* audio = m_services.client.get<presentation::AudioManager>()) {
                audio->PlayAudio(kSkillCastSound, fire->position());
            }
        }
    }
}

void PlayerDisplayObject::PlayCancelSkill() {
    if (m_3PPlayer) {
        m_3PPlayer->CancelSkill();
    }
}

void PlayerDisplayObject::PlaySaving() {
    if (m_3PPlayer) {
        m_3PPlayer->PlaySaving(config::CommonConfig::playerSavingStateTime());
    }
}

void PlayerDisplayObject::PlayExecute() {
    if (m_3PPlayer) {
        m_3PPlayer->PlayExecute(config::CommonConfig::playerExecuteStateTime());
    }
}

void PlayerDisplayObject::PlayAssault(bool play) {
    if (m_3PPlayer) {
        m_3PPlayer->PlayAssault(play);
    }
}

void PlayerDisplayObject::PlayHunt() {
    if (m_3PPlayer) {
        m_3PPlayer->PlayHunt();
    }
}

void PlayerDisplayObject::PlayHook(bool play) {
    if (m_3PPlayer) {
        m_3PPlayer->PlayHook(play);
    }
}

void PlayerDisplayObject::PlayAnim_Bool(int paramHash, bool value) {
    if (m_3PPlayer) {
        m_3PPlayer->PlayAnim_Bool(paramHash, value);
    }
}

void PlayerDisplayObject::PlaySpecialEffect(WeaponSpecialEffect effect) {
    if (WeaponDisplayBase* weapon = currentWeapon()) {
        weapon->PlaySpecialEffect(effect);
    }
}

void PlayerDisplayObject::StopSpecialEffect(WeaponSpecialEffect effect) {
    if (WeaponDisplayBase* weapon = currentWeapon()) {
        weapon->StopSpecialEffect(effect);
    }
}

void PlayerDisplayObject::StopAnimation() {
    if (m_3PPlayer) {
        m_3PPlayer->StopAnimation();
    }
}

void PlayerDisplayObject::PlayAnimation() {
    if (m_3PPlayer) {
        m_3PPlayer->Play();
    }
}

int PlayerDisplayObject::HurtDirection(const Vector3& hitDirection) const {
    // A hit without a direction (or one the server sent broken) counts as one from the front.
    if (!std::isfinite(hitDirection.x) || !std::isfinite(hitDirection.y) || !std::isfinite(hitDirection.z) ||
        hitDirection.sqrMagnitude() < 1e-12f) {
        return 0;
    }
    const Vector3 right = m_player ? m_player->right() : Vector3::right();
    const float d = Vector3::Dot(right, hitDirection.normalized());
    if (d > 0.1f) {
        return 3;
    }
    return d < -0.1f ? 2 : 0;
}

void PlayerDisplayObject::PlayHurt(const Vector3& hitDirection) {
    const int direction = HurtDirection(hitDirection);
    if (m_3PPlayer) {
        m_3PPlayer->PlayHurt(direction);
    }
}

PlayerDisplayObject::DeathChoice PlayerDisplayObject::ChooseDeath(int killType, float repulseRatio) {
    // A broken ratio (a maximum of 0 hit points, a non-finite damage) throws nobody.
    const float r = std::clamp(Finite(repulseRatio), 0.0f, 1.0f);
    DeathChoice choice{r < 0.1f ? data::KillType::Level1DeadB : data::KillType::Level2DeadFront, r >= 0.1f,
                       r};
    switch (static_cast<data::KillType>(killType)) {
        case data::KillType::HeadShot:
            choice.killWay = data::KillType::HeadShot;
            choice.turn = true;
            break;
        case data::KillType::Explode:
            choice.killWay = data::KillType::FrontKillFly;
            choice.turn = true;
            break;
        case data::KillType::Hunt:
            choice.killWay = data::KillType::Hunt;
            break;
        default:
            break;
    }
    return choice;
}

void PlayerDisplayObject::PlayDie(bool bDie, const Vector3& fireDir, int killType, float repulseRatio) {
    const DeathChoice choice = ChooseDeath(killType, repulseRatio);
    if (choice.turn && m_player) {
        Vector3 d(Finite(fireDir.x), 0, Finite(fireDir.z));
        d = d.magnitude() < 0.000001f ? m_player->forward() : d.normalized();
        m_player->SetRotation(Quaternion::LookRotation(d, Vector3::up()));
    }
    ShowShadow(!bDie);
    PlayDie(bDie, choice.killWay, choice.ratio);
}

void PlayerDisplayObject::PlayDie(bool bDie, data::KillType killWay, float repulseRatio) {
    if (!m_3PPlayer) {
        return;
    }
    m_3PPlayer->CancelSkill();
    m_3PPlayer->PlayDie(bDie, killWay, repulseRatio, false);
    if (!bDie) {
        m_3PPlayer->Reset();
    }
}

void PlayerDisplayObject::PlayNeardeathNullForce() {
    ResetMove();
    if (m_3PPlayer) {
        m_3PPlayer->PlayNeardeathNullForce();
    }
    ShowShadow(false);
}

void PlayerDisplayObject::PlayNeardeathStandUp() {
    ResetMove();
    if (m_3PPlayer) {
        m_3PPlayer->PlayNeardeathStandUp();
    }
    ShowShadow(true);
}

void PlayerDisplayObject::ResetMove() {
    if (!m_3PPlayer || !m_3PPlayer->animatorIsActive()) {
        return;
    }
    targetMoveDirX = 0;
    targetMoveDirZ = 0;
    m_3PPlayer->SetMoveDirImmediately(0, 0, 0);
    m_3PPlayer->PlaySprint(false);
    m_3PPlayer->SetNormalRunTurn(0, 0);
}

void PlayerDisplayObject::Reset() {
    m_lastEquipWeapon = m_currentEquipWeapon;
    if (m_3PPlayer) {
        m_3PPlayer->Reset();
        if (m_3PPlayer->animatorIsActive()) {
            m_3PPlayer->SetNormalRunTurn(0, 0);
            m_3PPlayer->SetMoveDirImmediately(0, 0, 0);
            targetMoveDirX = 0;
            targetMoveDirZ = 0;
            m_viewRotate = 0;
            m_3PPlayer->SetNormalIdleType(static_cast<int>(EPlayerNormalIdleType::Normal), false);
        }
    }
    m_isSquat = false;
}

void PlayerDisplayObject::SetAnimationAimMode(bool aim) {
    if (m_3PPlayer) {
        m_3PPlayer->SetAimMode(aim);
    }
}

void PlayerDisplayObject::SetAniPlaySpeed(float speed) {
    if (m_3PPlayer) {
        m_3PPlayer->playerAnimationController().SetAniPlaySpeed(speed);
    }
}

void PlayerDisplayObject::BattleEndAni() {
    if (m_3PPlayer) {
        m_3PPlayer->playerAnimationController().BattleEndAni();
    }
}

// ---- looks ----

void PlayerDisplayObject::AddRenderer(Renderer& renderer, bool skipHitBoxes) {
    if (m_cachedRendererMaterials.count(&renderer) != 0) {
        return;
    }
    if (skipHitBoxes && renderer.gameObject().name().starts_with("Box_")) {
        return;
    }
    if (renderer.sharedMaterials().empty() || !renderer.sharedMaterial()) {
        return;
    }
    if (renderer.sharedMaterial()->HasProperty("_Color")) {
        materialAndColorCached[&renderer] = renderer.sharedMaterial()->color();
    }
    m_cachedRendererMaterials[&renderer].originMaterials = renderer.sharedMaterials();
    m_cachedRendererHandles.emplace_back(&renderer);
}

void PlayerDisplayObject::CacheAllMaterials() {
    m_cachedRendererMaterials.clear();
    materialAndColorCached.clear();
    m_cachedRendererHandles.clear();
    if (m_3PPlayer) {
        if (const GameObject* model = m_3PPlayer->modelController().playerModel()) {
            for (Renderer* renderer : model->GetComponentsInChildren<Renderer>(true)) {
                AddRenderer(*renderer, true);
            }
        }
        for (const auto& weapon : m_3PPlayer->GetAllWeapons()) {
            GameObject* object = weapon ? weapon->WeaponRendererObject() : nullptr;
            if (Renderer* renderer = object != nullptr ? object->GetComponent<Renderer>() : nullptr) {
                AddRenderer(*renderer, true);
            }
        }
    }
    RequestLookMaterials();
    ReapplyActiveLook();
}

void PlayerDisplayObject::RequestLookMaterials() {
    PlayerDisplayShared& shared = *m_services.shared;
    if (!m_services.assets) {
        return;
    }
    if (!shared.rebelMaterial && !shared.rebelRequested) {
        shared.rebelRequested = true;
        m_services.assets->LoadTemplate(
            kRebelMaterialPath,
            [weak = std::weak_ptr<PlayerDisplayShared>(m_services.shared)](engine::Handle<GameObject> t) {
                if (auto live = weak.lock(); live && !live->rebelMaterial) {
                    live->rebelMaterial = FirstMaterialOf(t);
                }
            });
    }
    const auto* world = m_services.client.proxy<BattleSceneProxy>();
    const bool localPlayer = IsMain() || (world != nullptr && world->mainPlayer() != nullptr);
    if (!shared.invisibleMaterial && !shared.invisibleRequested && localPlayer) {
        shared.invisibleRequested = true;
        m_services.assets->LoadTemplate(
            kInvisibleMaterialPath,
            [weak = std::weak_ptr<PlayerDisplayShared>(m_services.shared)](engine::Handle<GameObject> t) {
                if (auto live = weak.lock(); live && !live->invisibleMaterial) {
                    live->invisibleMaterial = FirstMaterialOf(t);
                }
            });
    }
}

void PlayerDisplayObject::ReapplyActiveLook() {
    const PlayerData* data = playerData();
    if (data == nullptr) {
        return;
    }
    if (data->isRebeling) {
        CheckRendererMaterial(m_services.shared->rebelMaterial);
    } else if (data->isInvisible) {
        CheckRendererMaterial(m_services.shared->invisibleMaterial);
        SetVisibleFactor(m_fadeInvisibleFactor);
    }
}

void PlayerDisplayObject::AddCacheWeaponMaterials(WeaponDisplayBase& weaponDisplay) {
    if (weaponDisplay.WeaponRendererObject() == nullptr) {
        return;
    }
    if (GameObject* holder = weaponDisplay.boneGunHolder()) {
        for (Renderer* renderer : holder->GetComponentsInChildren<Renderer>(false)) {
            AddRenderer(*renderer, false);
        }
    }
    ReapplyActiveLook();
}

void PlayerDisplayObject::AddCacheWeaponMaterials(int slot) {
    if (WeaponDisplayBase* weapon = m_3PPlayer ? m_3PPlayer->GetWeaponDisplay(slot) : nullptr) {
        AddCacheWeaponMaterials(*weapon);
    }
}

void PlayerDisplayObject::RemoveCacheWeaponMaterials(WeaponDisplayBase& weaponDisplay) {
    GameObject* holder =
        weaponDisplay.WeaponRendererObject() != nullptr ? weaponDisplay.boneGunHolder() : nullptr;
    if (holder == nullptr) {
        return;
    }
    for (Renderer* renderer : holder->GetComponentsInChildren<Renderer>(true)) {
        m_cachedRendererMaterials.erase(renderer);
        materialAndColorCached.erase(renderer);
    }
}

void PlayerDisplayObject::CheckRendererMaterial(const std::shared_ptr<Material>& usingMaterial) {
    if (!usingMaterial) {
        return;
    }
    for (auto& [renderer, item] : m_cachedRendererMaterials) {
        if (renderer->sharedMaterial() == usingMaterial) {
            continue;
        }
        renderer->GetPropertyBlock(m_materialPropertyBlock);
        renderer->SetSharedMaterials({usingMaterial});
        const Material* own = item.originMaterials.empty() ? nullptr : item.originMaterials.front().get();
        for (const char* name : {"_MainTex", "_BumpMap"}) {
            if (!m_materialPropertyBlock.GetTexture(name).empty()) {
                continue;
            }
            if (own != nullptr && own->HasProperty(name)) {
                m_materialPropertyBlock.SetTexture(name, own->GetTexture(name));
            }
        }
        renderer->SetPropertyBlock(m_materialPropertyBlock);
    }
}

void PlayerDisplayObject::BecomeRebel() {
    const auto& rebel = m_services.shared->rebelMaterial;
    for (auto& [renderer, item] : m_cachedRendererMaterials) {
        if (item.rebelMaterials.empty()) {
            item.rebelMaterials = item.originMaterials;
            item.rebelMaterials.push_back(rebel);
        }
        renderer->SetSharedMaterials(item.rebelMaterials);
    }
}

void PlayerDisplayObject::BecomeOriginal() {
    for (auto& [renderer, item] : m_cachedRendererMaterials) {
        renderer->SetSharedMaterials(item.originMaterials);
    }
}

void PlayerDisplayObject::BecomeInvisible() {
    CheckRendererMaterial(m_services.shared->invisibleMaterial);
    m_visibleFadeType = InvisibleFadeType::FadeIn;
    m_fadeInvisibleFactor = 0;
}

void PlayerDisplayObject::BecomeVisible() {
    m_visibleFadeType = InvisibleFadeType::FadeOut;
    m_fadeInvisibleFactor = 1;
}

void PlayerDisplayObject::UpdateInvisibleFade() {
    switch (m_visibleFadeType) {
        case InvisibleFadeType::FadeOut:
            m_fadeInvisibleFactor =
                std::clamp(m_fadeInvisibleFactor - FrameTime() / m_toVisibleTime, 0.0f, 1.0f);
            if (m_fadeInvisibleFactor <= 0) {
                m_visibleFadeType = InvisibleFadeType::None;
                BecomeOriginal();
                return;
            }
            break;
        case InvisibleFadeType::FadeIn:
            m_fadeInvisibleFactor =
                std::clamp(m_fadeInvisibleFactor + FrameTime() / m_toInvisibleTime, 0.0f, 1.0f);
            if (m_fadeInvisibleFactor >= 1) {
                m_visibleFadeType = InvisibleFadeType::None;
            }
            break;
        case InvisibleFadeType::None:
            return;
    }
    SetVisibleFactor(m_fadeInvisibleFactor);
}

void PlayerDisplayObject::SetVisibleFactor(float factor) {
    for (auto& [renderer, item] : m_cachedRendererMaterials) {
        renderer->GetPropertyBlock(m_materialPropertyBlock);
        m_materialPropertyBlock.SetFloat("_CloakingRatio", factor);
        renderer->SetPropertyBlock(m_materialPropertyBlock);
    }
    if (Renderer* shadow = m_shadowRenderer.Get()) {
        shadow->GetPropertyBlock(m_materialPropertyBlock);
        m_materialPropertyBlock.SetFloat("_MultiplyAlpha", std::clamp(1 - factor, 0.0f, 1.0f));
        shadow->SetPropertyBlock(m_materialPropertyBlock);
    }
}

void PlayerDisplayObject::ShowGrenadeCautionEffect(bool isShow) {
    for (auto& [renderer, color] : materialAndColorCached) {
        renderer->GetPropertyBlock(m_materialPropertyBlock);
        m_materialPropertyBlock.SetColor("_Color", isShow ? engine::Color(1, 0, 0, 1) : color);
        renderer->SetPropertyBlock(m_materialPropertyBlock);
    }
}

void PlayerDisplayObject::ShowIllusion(bool isSquat) {
    if (IsMain() || !m_player) {
        return;
    }
    isShowStandIIIusion = !isSquat;
    isShowSquatIIIusion = isSquat;
    auto& wanted = isSquat ? iiiusionGOSquat : iiiusionGOStand;
    auto& other = isSquat ? iiiusionGOStand : iiiusionGOSquat;
    if (GameObject* object = wanted.Get()) {
        object->SetActive(true);
        object->transform().SetPositionAndRotation(m_player->position(), m_player->rotation());
        if (GameObject* hidden = other.Get()) {
            hidden->SetActive(false);
        }
        return;
    }
    auto* particles = m_services.client.get<presentation::ParticlesManager>();
    if (particles == nullptr) {
        return;
    }
    particles->GetParticles(isSquat ? kSquatIllusionEffect : kStandIllusionEffect,
                            [this, isSquat, alive = m_lifetime.Watch()](GameObject* instance) {
                                if (alive.Expired() || instance == nullptr) {
                                    return;
                                }
                                auto& slot = isSquat ? iiiusionGOSquat : iiiusionGOStand;
                                if (GameObject* previous = slot.Get()) {
                                    engine::Object::Destroy(previous);
                                }
                                slot = engine::Handle<GameObject>(instance);
                                const bool show = isSquat ? isShowSquatIIIusion : isShowStandIIIusion;
                                instance->SetActive(show);
                                if (show && m_player) {
                                    instance->transform().SetPositionAndRotation(m_player->position(),
                                                                                 m_player->rotation());
                                }
                            });
}

void PlayerDisplayObject::HideIllusion() {
    isShowStandIIIusion = false;
    isShowSquatIIIusion = false;
    for (auto* handle : {&iiiusionGOStand, &iiiusionGOSquat}) {
        if (GameObject* object = handle->Get()) {
            object->SetActive(false);
        }
    }
}

// ---- buff effects ----

const PlayerDisplayObject::EffectBuff* PlayerDisplayObject::buffEffect(int parID) const {
    const auto it = m_buffEffects.find(parID);
    return it != m_buffEffects.end() ? &it->second : nullptr;
}

bool PlayerDisplayObject::MakeBuffEntry(int parID) {
    const auto row = presentation::TableEffectCfg::Get(parID);
    auto* particles = m_services.client.get<presentation::ParticlesManager>();
    if (!row || particles == nullptr) {
        return false;
    }
    particles->GetParticles(parID, [&](GameObject* instance) {
        if (instance == nullptr) {
            return;
        }
        EffectBuff buff;
        buff.particles = engine::Handle<GameObject>(instance);
        buff.attachPoint = row->AttachPoint;
        buff.offset = Vector3(row->offsetVector3.x, row->offsetVector3.y, row->offsetVector3.z);
        buff.forward = row->forward;
        buff.effID = parID;
        m_buffEffects[parID] = std::move(buff);
    });
    return m_buffEffects.count(parID) != 0;
}

void PlayerDisplayObject::PlayBuffEffect(int parID, float playTime) {
    if (playTime < 0.0001f) {
        playTime = 1;
    }
    auto it = m_buffEffects.find(parID);
    if (it != m_buffEffects.end() && !it->second.particles) {
        // The instance went with its scene: one new one is asked for, not one per frame forever.
        m_buffEffects.erase(it);
        it = m_buffEffects.end();
    }
    if (it == m_buffEffects.end()) {
        if (!MakeBuffEntry(parID)) {
            return;
        }
        it = m_buffEffects.find(parID);
        if (!it->second.particles) {
            m_buffEffects.erase(it);
            return;
        }
    }
    EffectBuff& buff = it->second;
    buff.playTime = playTime;
    buff.enable = true;
    PlaceBuffEffect(buff);
    GameObject& instance = *buff.particles;
    instance.SetActive(true);
    const auto row = presentation::TableEffectCfg::Get(parID);
    const bool loop = row && row->loop == 1;
    for (Transform* node : instance.GetComponentsInChildren<Transform>(true)) {
        if (!StartsWithBox(node->gameObject())) {
            node->gameObject().SetLayer(0);
        }
    }
    for (auto* system : instance.GetComponentsInChildren<engine::effects::ParticleSystem>(true)) {
        system->main.loop = loop;
        system->Play(false);
    }
}

void PlayerDisplayObject::StopBuffEffect(int parID) {
    const auto it = m_buffEffects.find(parID);
    if (it == m_buffEffects.end()) {
        return;
    }
    EffectBuff& buff = it->second;
    buff.playTime = -1;
    buff.enable = false;
    if (GameObject* instance = buff.particles.Get()) {
        for (auto* system : instance->GetComponentsInChildren<engine::effects::ParticleSystem>(true)) {
            system->Stop(false);
        }
    }
}

void PlayerDisplayObject::StopAllBuffEffect() {
    for (auto& [id, buff] : m_buffEffects) {
        StopBuffEffect(id);
    }
}

void PlayerDisplayObject::ShowTacticalVisorEffect(bool showEffect) {
    if (IsMain()) {
        return;
    }
    if (showEffect) {
        PlayBuffEffect(kTacticalVisorEffect, std::numeric_limits<float>::max());
    } else {
        StopBuffEffect(kTacticalVisorEffect);
    }
}

void PlayerDisplayObject::UpdateBuffEffect() {
    for (auto& [id, buff] : m_buffEffects) {
        UpdateSingleBuffEffect(buff);
    }
}

void PlayerDisplayObject::UpdateSingleBuffEffect(EffectBuff& buff) {
    buff.playTime -= FrameTime();
    if (!buff.particles) {
        return;
    }
    if (buff.playTime < 0 && buff.enable) {
        StopBuffEffect(buff.effID);
    }
    if (!buff.enable) {
        return;
    }
    PlaceBuffEffect(buff);
}

void PlayerDisplayObject::PlaceBuffEffect(EffectBuff& buff) {
    GameObject* instance = buff.particles.Get();
    Transform* root = m_player.Get();
    if (instance == nullptr || root == nullptr) {
        return;
    }
    Transform& node = instance->transform();
    if (buff.attachPoint == "null") {
        node.SetPositionAndRotation(root->TransformPoint(buff.offset), root->rotation());
    } else if (buff.attachPoint == "Gunfire_fx_point") {
        if (const Transform* fire = GetFireTransform()) {
            node.SetPosition(fire->position());
            if (buff.forward == "down") {
                node.SetUp(fire->up());
            } else if (buff.forward == "up") {
                node.SetUp(-fire->up());
            } else {
                node.SetForward(-fire->up());
            }
        }
    } else if (buff.attachPoint == "head" && m_viewType == PlayerViewType::PVT_3P) {
        if (const Transform* head = GetHeadTransform()) {
            node.SetPositionAndRotation(head->position(), head->rotation());
        }
    }
}

// ---- shield ----

void PlayerDisplayObject::InitFixedEffect() {
    const auto* settings = m_services.client.get<config::GameConfig>();
    auto* particles = m_services.client.get<presentation::ParticlesManager>();
    if ((settings != nullptr && !settings->enableShield) || particles == nullptr) {
        return;
    }
    particles->GetParticles(kShieldEffect, [this, alive = m_lifetime.Watch()](GameObject* instance) {
        if (alive.Expired() || instance == nullptr || !m_player) {
            if (instance != nullptr) {
                engine::Object::Destroy(instance);
            }
            return;
        }
        m_sheildParticles = engine::Handle<GameObject>(instance);
        const PlayerData* data = playerData();
        const bool shielded = data != nullptr && data->currentShield() > 0;
        instance->SetActive(shielded);
        for (auto* animator : instance->GetComponentsInChildren<engine::animation::Animator>(true)) {
            m_allSheildParAnimator.emplace_back(animator);
        }
        for (auto* system : instance->GetComponentsInChildren<engine::effects::ParticleSystem>(true)) {
            m_allShieldParticles.emplace_back(system);
        }
        instance->transform().SetParent(m_player.Get(), false);
        instance->transform().SetLocalPosition(Vector3::zero());
        if (shielded) {
            for (const auto& system : m_allShieldParticles) {
                if (system) {
                    system->main.loop = true;
                    system->Play(false);
                }
            }
        }
    });
}

void PlayerDisplayObject::UpdateFixedEffect() {
    GameObject* bubble = m_sheildParticles.Get();
    const PlayerData* data = playerData();
    if (bubble == nullptr || data == nullptr) {
        return;
    }
    if (data->currentShield() > 0 && !bubble->activeSelf()) {
        bubble->SetActive(true);
        for (const auto& system : m_allShieldParticles) {
            if (system) {
                system->main.loop = true;
                system->Play(false);
            }
        }
    }
    const float alpha = data->maxShield() > 0 ? data->currentShield() / data->maxShield() : 1.0f;
    for (const auto& system : m_allShieldParticles) {
        if (system) {
            system->main.startColor.a = alpha;
        }
    }
}

void PlayerDisplayObject::PlayShieldInstall() {
    const auto* settings = m_services.client.get<config::GameConfig>();
    if (settings != nullptr && !settings->enableShield) {
        return;
    }
    if (auto* particles = m_services.client.get<presentation::ParticlesManager>();
        particles != nullptr && m_player) {
        particles->PlayParticlesInPool(kShieldInstallEffect, m_player->position(), Vector3::forward());
    }
    if (GameObject* bubble = m_sheildParticles.Get()) {
        bubble->SetActive(true);
        for (const auto& system : m_allShieldParticles) {
            if (system) {
                system->Play(false);
            }
        }
    }
}

void PlayerDisplayObject::PlayShieldBroken() {
    const auto* settings = m_services.client.get<config::GameConfig>();
    if (settings != nullptr && !settings->enableShield) {
        return;
    }
    const auto* world = m_services.client.proxy<BattleSceneProxy>();
    const PlayerEntity* main = world != nullptr ? world->mainPlayer() : nullptr;
    const PlayerData* data = playerData();
    const bool friendly =
        main != nullptr && main->data && data != nullptr && main->data->camp() == data->camp();
    if (auto* particles = m_services.client.get<presentation::ParticlesManager>();
        particles != nullptr && m_player) {
        particles->PlayParticlesInPool(friendly ? kShieldBrokenFriendEffect : kShieldBrokenEnemyEffect,
                                       m_player->position(), Vector3::forward());
    }
    if (GameObject* bubble = m_sheildParticles.Get()) {
        for (const auto& system : m_allShieldParticles) {
            if (system) {
                system->Stop(false);
            }
        }
        bubble->SetActive(false);
    }
}

void PlayerDisplayObject::PlayShieldFull() {
    const auto* settings = m_services.client.get<config::GameConfig>();
    if (settings != nullptr && !settings->enableShield) {
        return;
    }
    if (auto* particles = m_services.client.get<presentation::ParticlesManager>();
        particles != nullptr && m_player) {
        particles->PlayParticlesInPool(kShieldFullEffect, m_player->position(), m_player->forward());
    }
}

void PlayerDisplayObject::EnableShieldAnimator(bool enable) {
    for (const auto& animator : m_allSheildParAnimator) {
        if (animator) {
            animator->SetEnabled(enable);
        }
    }
}

void PlayerDisplayObject::PlayFireAudio(float audioPlayBackTime) {
    if (m_hasFireAudioPlayedInThisFrame) {
        return;
    }
    m_hasFireAudioPlayedInThisFrame = true;
    const WeaponDisplayBase* weapon = currentWeapon();
    auto* audio = m_services.client.get<presentation::AudioManager>();
    if (weapon == nullptr || !weapon->weaponAudios() || audio == nullptr || !m_player) {
        return;
    }
    audio->PlayAudio(weapon->weaponAudios()->fireID, *m_player, audioPlayBackTime);
}

}  // namespace kestrow::battle
