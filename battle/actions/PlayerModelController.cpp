/*
 * Ties a hero model to the battle code: it finds bones, attach points and hit boxes by node name,
 * and keeps one weapon display per slot. Init must come first, since it stores the view and model
 * and collects the skinned meshes that InitPlayerModelInfo and SetWeapon rely on.
 * InitPlayerModelInfo then accepts the model or destroys it. Afterwards weapons are shown, stowed
 * or dropped by slot, and Update hands the stored shadow setting on to them. Model and renderers
 * are held through handles that can become empty, so they are checked at each use.
 */
#include "battle/actions/PlayerModelController.h"

#include <utility>

#include "app/util/SceneObjectHelper.h"
#include "battle/actions/PlayerViewBase.h"
#include "battle/actions/WeaponDisplay3P.h"
#include "engine/Object.h"
#include "engine/rendering/Lighting.h"
#include "engine/rendering/Renderer.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

namespace {

using engine::GameObject;
using engine::Handle;
using engine::Transform;
using engine::rendering::Renderer;
using engine::rendering::SkinnedMeshRenderer;

// These counts are cast straight to SkinQuality, so each must be a valid value of that enum. In
// this file the remote count reaches weapons only; a remote body keeps the quality it came with.
constexpr int kModelMainPlayerSkinBones = 2;
constexpr int kModelRemotePlayerSkinBones = 1;
constexpr std::string_view kModelHitBoxPrefix = "Box";
constexpr std::string_view kModelHandGunAttach = "HandGunAttach";

Transform* FindModelNode(GameObject& model, std::string_view name) {
    return app::SceneObjectHelper::GetNodeTransform(&model, name);
}

// Passing false skips inactive children, so a node that is inactive during the call keeps its old
// renderer state when it is activated later.
void ForEachActiveModelRenderer(GameObject* model, const std::function<void(Renderer&)>& action) {
    if (model == nullptr) {
        return;
    }
    for (Renderer* renderer : model->GetComponentsInChildren<Renderer>(false)) {
        action(*renderer);
    }
}

}  // namespace

// The index here is also the index into m_playerHitBoxTransforms, so reordering the names changes
// which box each stored entry means.
const std::array<const char*, 8> PlayerModelController::kHitBoxNames = {
    "Box_Thigh_left",     "Box_Thigh_right", "Box_head",  "Box_UpperArm_left",
    "Box_UpperArm_right", "Box_chest",       "Box_waist", "Box_breech"};

// Names repeat on purpose of position: the seven entries cover five bones, with indices 0 and 1
// both giving the head and 3 and 4 both giving Spine1.
const std::array<const char*, PlayerModelController::kAimLockBoneCount>
    PlayerModelController::kAimLockBoneNames = {"Bip003 Head",   "Bip003 Head",   "Bip003 Neck",
                                                "Bip003 Spine1", "Bip003 Spine1", "Bip003 Spine",
                                                "Bip003 Pelvis"};

PlayerModelController::PlayerModelController(WeaponDisplayServices weaponServices)
    : m_weaponServices(std::move(weaponServices)) {}

PlayerModelController::~PlayerModelController() = default;

// Only renderers active at this moment are collected, so later skin quality changes do not reach
// the others. The list is cleared first so that a second Init does not mix two models. The view is
// kept by address and must outlive its use here.
void PlayerModelController::Init(PlayerViewBase& playerview, GameObject& player) {
    m_playerView = &playerview;
    m_playerObject = &player;
    m_skinedMeshs.clear();
    for (SkinnedMeshRenderer* renderer : player.GetComponentsInChildren<SkinnedMeshRenderer>(false)) {
        m_skinedMeshs.emplace_back(renderer);
    }
}

// Returns an empty string on success, otherwise the reason for the first node that fails. Fields
// filled before the failure stay set, which is why the caller follows a refusal with LetModelGo.
std::string PlayerModelController::FindNodes(GameObject& player) {
    // m_pelvisTransform is bound to the node "Bip003", while the last aim lock entry uses "Bip003
    // Pelvis"; the two lookups are for different names.
    static constexpr std::array<std::pair<const char*, Handle<Transform> PlayerModelController::*>, 8>
        kNodes = {{
            {"Bip003", &PlayerModelController::m_pelvisTransform},
            {"Box_chest", &PlayerModelController::m_boxChestTransform},
            {"Bip003 R Hand", &PlayerModelController::m_playerRightHand},
            {"Bip003 L Hand", &PlayerModelController::m_playerLeftHand},
            {"Bip003 Head", &PlayerModelController::m_playerHead},
            {"Bip003 Neck", &PlayerModelController::m_neckTransform},
            {"WeaponAttach", &PlayerModelController::m_weaponAttachPoint},
            {"SecondWeaponAttach", &PlayerModelController::m_secondWeaponAttach},
        }};
    for (const auto& [name, field] : kNodes) {
        Transform* node = FindModelNode(player, name);
        if (node == nullptr) {
            return std::string("no node \"") + name + "\"";
        }
        this->*field = node;
    }
    for (std::size_t i = 0; i < kAimLockBoneNames.size(); ++i) {
        Transform* node = FindModelNode(player, kAimLockBoneNames[i]);
        if (node == nullptr) {
            return std::string("no node \"") + kAimLockBoneNames[i] + "\"";
        }
        m_playerAimLockBones[i] = node;
    }
    for (std::size_t i = 0; i < kHitBoxNames.size(); ++i) {
        Transform* node = FindModelNode(player, kHitBoxNames[i]);
        if (node == nullptr) {
            return std::string("no node \"") + kHitBoxNames[i] + "\"";
        }
        m_playerHitBoxTransforms[i] = HitBoxTransform::Of(*node);
        // A hit box node must exist and also carry a box collider, so a model with the right names
        // but no collider on one of them is still refused.
        if (!m_playerHitBoxTransforms[i]) {
            return std::string("node \"") + kHitBoxNames[i] + "\" has no box collider";
        }
    }
    return {};
}

// Expects the model already given to Init, because a refusal destroys the stored object and the
// skin quality goes to the meshes collected there. After a non-empty result the caller must not
// touch the model again.
std::string PlayerModelController::InitPlayerModelInfo(GameObject& player, bool isMain) {
    std::string refused = FindNodes(player);
    if (!refused.empty()) {
        // Logged before LetModelGo, since the name is read from the model that call destroys.
        framework::LogComponent::LogException(nullptr, "Player model {0} refused: {1}", player.name(),
                                              refused);
        LetModelGo();
        return refused;
    }
    app::SceneObjectHelper::ChangeLayer(&player, isMain ? kMainPlayerLayer : kRemotePlayerLayer,
                                        kModelHitBoxPrefix, true);
    for (engine::rendering::Light* light : player.GetComponentsInChildren<engine::rendering::Light>(false)) {
        light->SetEnabled(false);
    }
    if (isMain) {
        SetCurrentBlendWeightsQuality(kModelMainPlayerSkinBones);
    }
    return {};
}

// Drops every handle into the model so no half-bound set of nodes remains. Weapon slots are left
// alone, but SetWeapon returns null until Init supplies another model.
void PlayerModelController::LetModelGo() {
    Destroy();
    m_skinedMeshs.clear();
    for (auto* field : {&m_playerRightHand, &m_playerLeftHand, &m_boxChestTransform, &m_pelvisTransform,
                        &m_neckTransform, &m_playerHead, &m_secondWeaponAttach, &m_weaponAttachPoint}) {
        field->Reset();
    }
    m_playerAimLockBones = {};
    m_playerHitBoxTransforms = {};
}

// Searches the given object afresh instead of using the stored boxes. A missing node and a node
// without a box collider both give nullopt.
std::optional<HitBoxTransform> PlayerModelController::GetHitBoxTransform(GameObject& player,
                                                                         std::string_view hitboxName) {
    Transform* node = FindModelNode(player, hitboxName);
    return node != nullptr ? HitBoxTransform::Of(*node) : std::nullopt;
}

// Returns null for a slot out of range, before Init, or once the model is gone. An occupied slot
// keeps its display object and only swaps the model inside, so a pointer returned earlier for that
// slot stays valid until DestroyWeapon.
WeaponDisplayBase* PlayerModelController::SetWeapon(GameObject& weapon, int slot, int weaponID,
                                                    int weaponModelID,
                                                    const std::optional<AttachInfo::Item>& attachPoint,
                                                    bool isItem) {
    if (!InRange(slot) || m_playerView == nullptr || !m_playerObject) {
        return nullptr;
    }
    auto& display = m_weaponSlot[static_cast<std::size_t>(slot)];
    if (display) {
        display->DestroyModels();
        display->ChangeModel(&weapon, attachPoint);
    } else {
        display =
            std::make_unique<WeaponDisplay3P>(&weapon, attachPoint, m_playerView->isMain, m_weaponServices);
    }
    // Runs for new and reused displays alike, so a reused one takes on the new weapon's ids.
    display->Init(m_playerObject.Get(), weaponID, weaponModelID, m_playerView->isFemale, isItem);
    display->SetCurrentBlendWeightsQuality(m_playerView->isMain ? kModelMainPlayerSkinBones
                                                                : kModelRemotePlayerSkinBones);
    return display.get();
}

void PlayerModelController::TakeOutWeapon(int slot, bool takeOut) {
    WeaponDisplayBase* weapon = GetWeaponDisplay(slot);
    if (weapon == nullptr) {
        return;
    }
    if (GameObject* model = m_playerObject.Get()) {
        // Copies the layer of the model's root, so the weapon is on the same layer as the player
        // carrying it.
        weapon->SetLayer(model->layer());
    }
    if (takeOut) {
        weapon->Show(true);
    } else if (weapon->unUseNeedHide()) {
        // A weapon being put away is either hidden or, if it need not hide, moved to an attach
        // point on the body, where it stays visible.
        weapon->Show(false);
    } else {
        AttachUnuseWeapon(slot);
    }
}

void PlayerModelController::AttachUnuseWeapon(int slot) {
    WeaponDisplayBase* weapon = GetWeaponDisplay(slot);
    if (weapon == nullptr) {
        return;
    }
    const auto& attach = weapon->attachInfo();
    // A weapon whose attach type is HandGunAttach goes to SecondWeaponAttach and others to
    // WeaponAttach; when isEnginner() holds, both kinds go to SecondWeaponAttach. Missing attach
    // info counts as not a handgun.
    const bool second = (attach && attach->T == kModelHandGunAttach) || isEnginner();
    if (Transform* point = second ? m_secondWeaponAttach.Get() : m_weaponAttachPoint.Get()) {
        weapon->AttachToPoint(point);
    }
}

WeaponDisplayBase* PlayerModelController::GetWeaponDisplay(int slot) const {
    return InRange(slot) ? m_weaponSlot[static_cast<std::size_t>(slot)].get() : nullptr;
}

Transform* PlayerModelController::GetFireTransform(int slot) const {
    WeaponDisplayBase* weapon = GetWeaponDisplay(slot);
    return weapon != nullptr ? weapon->firePoint() : nullptr;
}

Transform* PlayerModelController::GetShellPointTransform(int slot) const {
    WeaponDisplayBase* weapon = GetWeaponDisplay(slot);
    return weapon != nullptr ? weapon->shellPoint() : nullptr;
}

Transform* PlayerModelController::playerTransfrom() const {
    GameObject* model = m_playerObject.Get();
    return model != nullptr ? &model->transform() : nullptr;
}

void PlayerModelController::SetCastShadow(bool cast) {
    ForEachActiveModelRenderer(m_playerObject.Get(), [cast](Renderer& renderer) {
        renderer.shadowCastingMode =
            cast ? engine::rendering::ShadowCastingMode::On : engine::rendering::ShadowCastingMode::Off;
    });
    // The body changes at once, but weapons take this value at the next Update.
    m_castShadow = cast;
}

void PlayerModelController::ShowRenderer(bool show) {
    ForEachActiveModelRenderer(m_playerObject.Get(),
                               [show](Renderer& renderer) { renderer.SetEnabled(show); });
    for (const auto& weapon : m_weaponSlot) {
        if (!weapon || weapon->WeaponRendererObject() == nullptr) {
            continue;
        }
        // Showing the body does not show everything: a weapon that must hide when unused gets
        // HideRender even when show is true.
        if (show && !weapon->unUseNeedHide()) {
            weapon->ShowRender();
        } else {
            weapon->HideRender();
        }
    }
}

void PlayerModelController::Show(bool show) {
    GameObject* model = m_playerObject.Get();
    if (model != nullptr && model->activeSelf() != show) {
        model->SetActive(show);
    }
}

void PlayerModelController::SetCurrentBlendWeightsQuality(int bones) {
    // An unchanged count skips the loop, so going from 2 to 2 touches no renderer, while 1 to 2
    // writes each one still alive.
    if (bones != m_currentBlendWeightsQuality) {
        for (const auto& renderer : m_skinedMeshs) {
            if (SkinnedMeshRenderer* live = renderer.Get()) {
                live->quality = static_cast<engine::rendering::SkinQuality>(bones);
            }
        }
    }
    m_currentBlendWeightsQuality = bones;
}

// Renderers are turned on before the drop, so a body hidden until now is visible in death. An
// empty or invalid slot just drops nothing.
void PlayerModelController::OnDie(int currentShowSlot) {
    ShowRenderer(true);
    if (WeaponDisplayBase* weapon = GetWeaponDisplay(currentShowSlot)) {
        weapon->Drop();
    }
}

void PlayerModelController::OnRevive(int currentShowSlot) {
    if (Transform* root = playerTransfrom()) {
        // Puts the model back on its parent's origin, undoing any offset gained since; rotation is
        // left as it is.
        root->SetLocalPosition(engine::Vector3::zero());
    }
    if (WeaponDisplayBase* weapon = GetWeaponDisplay(currentShowSlot)) {
        weapon->Show(true);
    }
}

void PlayerModelController::Update() {
    for (const auto& weapon : m_weaponSlot) {
        if (weapon && weapon->WeaponRendererObject() != nullptr) {
            weapon->Update();
            // Repeated every frame, so a weapon set after SetCastShadow still picks up the current
            // setting.
            weapon->SetCastShadow(m_castShadow);
        }
    }
}

// Ends the life of the display that SetWeapon and GetWeaponDisplay hand out, so pointers to it
// must be dropped first.
void PlayerModelController::DestroyWeapon(int slot) {
    if (!InRange(slot)) {
        return;
    }
    auto& weapon = m_weaponSlot[static_cast<std::size_t>(slot)];
    if (weapon) {
        weapon->DestroyModels();
        weapon.reset();
    }
}

void PlayerModelController::DestroyAllWeapon() {
    for (int slot = 0; slot < kWeaponSlotCount; ++slot) {
        DestroyWeapon(slot);
    }
}

// Destroys the model immediately, so references to it are dead on return. Weapon displays are not
// released here; DestroyAllWeapon does that. With no live model it only clears the handle, so a
// second call does nothing more.
void PlayerModelController::Destroy() {
    if (GameObject* model = m_playerObject.Get()) {
        engine::Object::DestroyImmediate(model);
    }
    m_playerObject.Reset();
}

bool PlayerModelController::isEnginner() const {
    return m_playerView != nullptr && m_playerView->isEnginner();
}

}  // namespace kestrow::battle
