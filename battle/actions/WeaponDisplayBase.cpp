/*
 * Brings a loaded model into one shape, root over weapon node over gun holder, and then shows,
 * attaches and drops the gun by moving the holder. ChangeModel builds that shape and the renderer
 * lists, and Init adds table data, scale and the hand. Show and AttachToPoint then choose where
 * the holder hangs, while Update runs the fall begun by Drop and writes the scale every frame.
 * Node handles are tested before use, so a display without a model lets these calls pass without
 * effect.
 */
#include "battle/actions/WeaponDisplayBase.h"

#include <algorithm>

#include "config/rows/ArsenalRows.h"
#include "data/battle/BattleGunData.h"
#include "engine/Time.h"
#include "engine/animation/Animation.h"
#include "engine/rendering/Renderer.h"
#include "presentation/PresentationTables.h"

namespace kestrow::battle {

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::rendering::MeshRenderer;
using engine::rendering::SkinnedMeshRenderer;

void SetLocalPose(Transform& t, const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    t.SetLocalPositionAndRotation(position, rotation);
    t.SetLocalScale(scale);
}

void CopyLocalPose(const Transform& from, Transform& to) {
    SetLocalPose(to, from.localPosition(), from.localRotation(), from.localScale());
}

// With activeOnly set, an inactive node ends the walk there, so its whole subtree keeps the old
// layer, active children included.
void SetLayerDeep(Transform& t, int layer, bool activeOnly) {
    if (activeOnly && !t.gameObject().activeSelf()) {
        return;
    }
    t.gameObject().SetLayer(layer);
    for (Transform* child : t.children()) {
        SetLayerDeep(*child, layer, activeOnly);
    }
}

template <class R>
void EnableAll(const std::vector<engine::Handle<R>>& renderers, bool enabled) {
    for (const auto& r : renderers) {
        if (r) {
            r->SetEnabled(enabled);
        }
    }
}

template <class R>
void CastShadows(const std::vector<engine::Handle<R>>& renderers, bool cast) {
    using engine::rendering::ShadowCastingMode;
    for (const auto& r : renderers) {
        if (r) {
            r->shadowCastingMode = cast ? ShadowCastingMode::On : ShadowCastingMode::Off;
        }
    }
}

}  // namespace

// ChangeModel comes first because the node lookups need the root and holder it sets; it in turn
// needs m_services for the animation rule.
WeaponDisplayBase::WeaponDisplayBase(GameObject* weapon, std::optional<AttachItem> attachPoint, bool isMain,
                                     WeaponDisplayServices services)
    : m_services(std::move(services)), m_isMain(isMain) {
    ChangeModel(weapon, std::move(attachPoint));
    m_use = true;
    m_leftHandIKForMale = FindNode(m_weaponRootTransform.Get(), kLeftHandGrab);
    m_leftHandIKForFemale = FindNode(m_weaponRootTransform.Get(), kLeftHandGrabForGirl);
    if (GameObject* holder = m_boneGunHolder.Get()) {
        m_femaleSettingsNode = FindNode(&holder->transform(), kFemaleSettings);
        m_femaleSettingsNodeForHolder = FindNode(&holder->transform(), kFemaleSettingsForHolder);
    }
}

Transform* WeaponDisplayBase::FindNode(Transform* root, std::string_view name) {
    if (root == nullptr) {
        return nullptr;
    }
    if (root->gameObject().name() == name) {
        return root;
    }
    for (Transform* child : root->children()) {
        if (Transform* found = FindNode(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The handles below are cleared before the null check, so a null weapon leaves them empty. The
// muzzle, shell and cartridge handles are not filled again here and must be looked up after this
// call.
void WeaponDisplayBase::ChangeModel(GameObject* weapon, std::optional<AttachItem> attachPoint) {
    m_attachPoint = std::move(attachPoint);
    m_weaponRootTransform = nullptr;
    m_boneGunHolder = nullptr;
    m_weaponNode = nullptr;
    m_weaponRendererObject = nullptr;
    m_animation = nullptr;
    m_firePoint = nullptr;
    m_shellPoint = nullptr;
    m_boneCardridgeTransform = nullptr;
    m_beginDrop = false;
    if (weapon == nullptr) {
        InitRenderers();
        return;
    }
    Transform& root = weapon->transform();
    m_weaponRootTransform = &root;

    Transform* holder = FindNode(&root, kGunHolder);
    if (holder == nullptr) {
        GameObject& made = GameObject::Create(std::string(kGunHolder), &root);
        made.SetLayer(weapon->layer());
        holder = &made.transform();
        holder->SetPositionAndRotation(root.position(), root.rotation());
        // What the model had hangs from the new holder, so showing, scaling and dropping the
        // holder moves the whole model and the restructuring leaves its pose as it was.
        std::vector<Transform*> children(root.children().begin(), root.children().end());
        // The loop runs over a copy because SetParent changes the root's child list. The holder
        // itself and a direct child already named as the weapon node stay under the root.
        for (Transform* child : children) {
            if (child != holder && child->gameObject().name() != kWeaponNode) {
                child->SetParent(holder, true);
            }
        }
    }
    const Vector3 holderPos = holder->localPosition();
    const Quaternion holderRot = holder->localRotation();
    const Vector3 holderScale = holder->localScale();

    Transform* weaponNode = FindNode(&root, kWeaponNode);
    // A weapon node inside the holder cannot become the holder's parent without a cycle, so a new
    // one is made under the root in that case too.
    if (weaponNode == nullptr || weaponNode->IsChildOf(*holder)) {
        GameObject& made = GameObject::Create(std::string(kWeaponNode), &root);
        made.SetLayer(weapon->layer());
        weaponNode = &made.transform();
    }
    holder->SetParent(weaponNode, false);
    SetLocalPose(*holder, holderPos, holderRot, holderScale);
    if (weaponNode->parent() != &root) {
        weaponNode->SetParent(&root, true);
    }
    // The root's local pose moves down to the weapon node before the root is made neutral, since
    // the second call wipes what the first reads. Without rotation or scaling, a root at (0, 1, 0)
    // with its holder at (0, 0, 2) becomes a root at zero, a node at (0, 1, 0) and an unchanged
    // holder, so the gun stays at (0, 1, 2).
    CopyLocalPose(root, *weaponNode);
    SetLocalPose(root, Vector3::zero(), Quaternion::identity(), Vector3::one());

    m_boneGunHolder = &holder->gameObject();
    m_weaponNode = weaponNode;
    auto* renderer = root.GetComponentInChildren<engine::rendering::Renderer>(true);
    m_weaponRendererObject = renderer != nullptr ? &renderer->gameObject() : weapon;
    if (auto* animation = root.GetComponent<engine::animation::Animation>()) {
        // When the rule refuses, the component is switched off and m_animation stays null, which
        // turns PlayClip and the Stop calls into no-ops.
        if (m_services.playWeaponAnimation && !m_services.playWeaponAnimation(m_isMain)) {
            animation->SetEnabled(false);
        } else {
            m_animation = animation;
        }
    }
    InitRenderers();
}

// The lists are a snapshot of what hangs below the root now, inactive objects included. A holder
// that AttachToPoint or Drop has moved out of the root would be missed.
void WeaponDisplayBase::InitRenderers() {
    m_allSkinRender.clear();
    m_allMeshRender.clear();
    Transform* root = m_weaponRootTransform.Get();
    if (root == nullptr) {
        return;
    }
    for (SkinnedMeshRenderer* r : root->GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        m_allSkinRender.emplace_back(r);
    }
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) {
        m_allMeshRender.emplace_back(r);
    }
}

void WeaponDisplayBase::Init(GameObject* player, int weaponID, int weaponModelID, bool isFemale,
                             bool isItem) {
    m_weaponID = weaponID;
    m_weaponModelID = weaponModelID;
    m_boneScale = Vector3::one();
    if (!isItem) {
        m_tableGunModel = config::TableGunModel::Get(weaponModelID);
        // Cleared first so a weapon without a gun row does not keep the previous sounds, which are
        // keyed by gunAudioID.
        m_weaponAudios = nullptr;
        if (const auto gun = config::TableGun::Get(weaponID)) {
            m_weaponAudios = presentation::TableGunAudio::Get(gun->gunAudioID);
        }
        if (m_weaponAudios && m_services.preloadFireSound) {
            m_services.preloadFireSound(*m_weaponAudios);
        }
        // These poses replace the ones ChangeModel left. RememberHolderPose has to run after this
        // copy, or Show would bring back the unadjusted holder pose.
        if (isFemale) {
            if (m_femaleSettingsNode && m_weaponNode) {
                CopyLocalPose(*m_femaleSettingsNode, *m_weaponNode);
            }
            if (m_femaleSettingsNodeForHolder && m_boneGunHolder) {
                CopyLocalPose(*m_femaleSettingsNodeForHolder, m_boneGunHolder->transform());
            }
        }
        if (m_tableGunModel) {
            // One factor serves all three axes: 0.9 gives (0.9, 0.9, 0.9). It is only stored here;
            // RefreshScale puts it on the holder.
            m_boneScale =
                Vector3::one() * (isFemale ? m_tableGunModel->boneScale : m_tableGunModel->boneScaleMale);
        }
    }
    m_hand = player != nullptr ? FindNode(&player->transform(), "Bip003 R Hand") : nullptr;
    m_isItem = isItem;
}

// Call this while the holder hangs from the weapon node at rest, because ResetLocalTransform
// restores exactly what is read here.
void WeaponDisplayBase::RememberHolderPose() {
    if (GameObject* holder = m_boneGunHolder.Get()) {
        m_initScale = holder->transform().localScale();
        m_initPos = holder->transform().localPosition();
        m_initRot = holder->transform().localRotation();
    }
}

void WeaponDisplayBase::RememberFirePointPose() {
    if (Transform* fire = m_firePoint.Get()) {
        m_initFirePointPos = fire->localPosition();
        m_initFirePointRot = fire->localRotation();
        m_initFirePointScale = fire->localScale();
    }
}

// Showing also ends a running fall, even without a holder. Hiding only switches the renderers off:
// the holder stays where it hangs, and a fall goes on in Update.
void WeaponDisplayBase::Show(bool show) {
    if (show) {
        EndDrop();
    }
    GameObject* holder = m_boneGunHolder.Get();
    if (holder == nullptr) {
        return;
    }
    if (show) {
        m_use = true;
        if (m_weaponNode) {
            // Reparenting comes first, as the rest pose is relative to the weapon node and would
            // land elsewhere under another parent.
            holder->transform().SetParent(m_weaponNode.Get(), false);
        }
        ResetLocalTransform();
        ShowRender();
    } else {
        m_use = false;
        HideRender();
    }
}

// Uses the pose in m_attachPoint, or a neutral one when none was given. m_use and the renderers
// are left alone, so a hidden weapon stays hidden.
void WeaponDisplayBase::AttachToPoint(Transform* attachPoint) {
    GameObject* holder = m_boneGunHolder.Get();
    if (holder == nullptr) {
        return;
    }
    EndDrop();
    holder->SetActive(true);
    if (auto* animation = m_animation.Get()) {
        animation->Stop();
    }
    holder->transform().SetParent(attachPoint, false);
    if (m_attachPoint) {
        SetLocalPose(holder->transform(), m_attachPoint->P, m_attachPoint->R, m_attachPoint->S);
    } else {
        SetLocalPose(holder->transform(), Vector3::zero(), Quaternion::identity(), Vector3::one());
    }
    if (Transform* cartridge = m_boneCardridgeTransform.Get()) {
        SetLocalPose(*cartridge, m_initCartridgePos, m_initCartridgeRot, m_initCartridgeScale);
    }
}

bool WeaponDisplayBase::PlayingHolderClip() const {
    const auto* animation = m_animation.Get();
    return animation != nullptr &&
           (animation->IsPlaying(kReloadClip) || animation->IsPlaying(kChamberingClip) ||
            animation->IsPlaying(kReloadWithShieldClip));
}

void WeaponDisplayBase::Update() {
    const float dt = engine::Time::deltaTime();
    if (m_use && !m_beginDrop) {
        // The muzzle follows a reload clip while it plays and snaps back to rest afterwards.
        if (Transform* fire = m_firePoint.Get(); fire != nullptr && !PlayingHolderClip()) {
            fire->SetLocalPositionAndRotation(m_initFirePointPos, m_initFirePointRot);
        }
    }
    if (m_beginDrop) {
        // Speed is updated before position: at 0.02 s per frame the first step gives a speed of
        // -0.2 and a move of -0.004. Over kDropTime the fall is roughly 1.25 units. Drop has
        // detached the holder, so local position is world position.
        m_dropSpeed += Vector3(0, -1, 0) * 10.0f * dt;
        if (GameObject* holder = m_boneGunHolder.Get()) {
            holder->transform().SetLocalPosition(holder->transform().localPosition() + m_dropSpeed * dt);
        }
        m_totalTime += dt;
        if (m_totalTime > kDropTime) {
            m_beginDrop = false;
            HideRender();
            // The hidden holder is parked one unit above the right hand and remains without a
            // parent until Show or AttachToPoint.
            if (GameObject* holder = m_boneGunHolder.Get(); holder != nullptr && m_hand) {
                holder->transform().SetPosition(m_hand->position() + Vector3(0, 1, 0));
            }
        }
    }
    RefreshScale();
}

// Inactive nodes get the layer too. A holder that AttachToPoint or Drop has moved out of the root
// is not reached.
void WeaponDisplayBase::SetLayer(int layer) {
    if (Transform* root = m_weaponRootTransform.Get()) {
        SetLayerDeep(*root, layer, false);
    }
}

void WeaponDisplayBase::SetCastShadow(bool cast) {
    CastShadows(m_allMeshRender, cast);
    CastShadows(m_allSkinRender, cast);
}

void WeaponDisplayBase::ShowRender() {
    EnableAll(m_allSkinRender, true);
    EnableAll(m_allMeshRender, true);
}

void WeaponDisplayBase::HideRender() {
    EnableAll(m_allSkinRender, false);
    EnableAll(m_allMeshRender, false);
}

void WeaponDisplayBase::ResetLocalTransform() {
    if (GameObject* holder = m_boneGunHolder.Get()) {
        SetLocalPose(holder->transform(), m_initPos, m_initRot, m_initScale);
    }
    if (Transform* cartridge = m_boneCardridgeTransform.Get()) {
        SetLocalPose(*cartridge, m_initCartridgePos, m_initCartridgeRot, m_initCartridgeScale);
    }
}

void WeaponDisplayBase::DestroyModels() {
    if (!m_weaponRootTransform) {
        return;
    }
    HideRender();
    // The holder may hang elsewhere (put away, or dropped loose): it goes with the model.
    if (GameObject* holder = m_boneGunHolder.Get()) {
        engine::Object::Destroy(holder);
    }
    engine::Object::Destroy(&m_weaponRootTransform->gameObject());
}

// Runs at the end of every Update, so a gun's m_boneScale replaces the scale set by Show or
// AttachToPoint. Items keep theirs.
void WeaponDisplayBase::RefreshScale() {
    if (m_isItem) {
        return;
    }
    if (GameObject* holder = m_boneGunHolder.Get()) {
        holder->transform().SetLocalScale(m_boneScale);
    }
}

// Speed and time restart, so a second drop does not carry on the first. Keeping the world pose
// makes the holder fall from where it was held.
void WeaponDisplayBase::Drop() {
    m_dropSpeed = Vector3::zero();
    m_totalTime = 0.0f;
    m_beginDrop = true;
    if (auto* animation = m_animation.Get()) {
        animation->Stop();
    }
    if (GameObject* holder = m_boneGunHolder.Get()) {
        holder->transform().SetParent(nullptr, true);
    }
}

void WeaponDisplayBase::PlayClip(std::string_view clipName, float playTime) {
    auto* animation = m_animation.Get();
    if (animation == nullptr) {
        return;
    }
    engine::animation::AnimationState* state = (*animation)[clipName];
    if (state == nullptr) {
        return;
    }
    const float length = state->length();
    const float time = playTime < 0.0f ? length : playTime;
    // The speed makes the clip fill the asked time: a 2 s clip played in 1.6 s runs at 1.25, a
    // time of -1 gives 1, and a time of 0 is raised to 0.01 s and gives 200.
    state->speed = length / std::max(0.01f, time);
    state->time = 0.0f;
    state->layer = 1;
    state->wrapMode = engine::animation::WrapMode::Once;
    animation->CrossFade(clipName, 0.1f);
}

void WeaponDisplayBase::PlayReload(float playTime) {
    PlayClip(kReloadClip, playTime);
}

void WeaponDisplayBase::PlayChambering(float playTime) {
    PlayClip(kChamberingClip, playTime);
}

void WeaponDisplayBase::PlayReloadWithShield(float playTime) {
    PlayClip(kReloadWithShieldClip, playTime);
}

// Init must have set the weapon ID, which is looked up on each call. An ID without a row answers
// false.
bool WeaponDisplayBase::unUseNeedHide() const {
    if (m_isItem) {
        return true;
    }
    using data::battle::EWeaponType;
    const auto row = config::TableGunData::Get(m_weaponID);
    if (!row) {
        return false;
    }
    const auto type = static_cast<EWeaponType>(row->gunTypeID);
    return type == EWeaponType::Grenade || type == EWeaponType::RollingGrenade || type == EWeaponType::Mine;
}

GameObject* WeaponDisplayBase::WeaponRendererObject() {
    if (m_weaponRendererObject) {
        return m_weaponRendererObject.Get();
    }
    GameObject* holder = m_boneGunHolder.Get();
    if (holder == nullptr) {
        return nullptr;
    }
    auto* skinned = holder->GetComponentInChildren<SkinnedMeshRenderer>(true);
    if (skinned == nullptr) {
        return nullptr;
    }
    m_weaponRendererObject = &skinned->gameObject();
    return m_weaponRendererObject.Get();
}

void WeaponDisplayBase::SetCurrentBlendWeightsQuality(int bonesPerVertex) {
    if (bonesPerVertex != m_currentBlendWeightsQuality) {
        for (const auto& r : m_allSkinRender) {
            if (r) {
                r->quality = static_cast<engine::rendering::SkinQuality>(bonesPerVertex);
            }
        }
    }
    m_currentBlendWeightsQuality = bonesPerVertex;
}

engine::animation::Animation* WeaponDisplayBase::animation() const {
    return m_animation.Get();
}

bool WeaponDisplayBase::EqualVector3(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Compares components, not rotations: q and -q turn a thing the same way but count as different
// here.
bool WeaponDisplayBase::EqualVector3(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace kestrow::battle
