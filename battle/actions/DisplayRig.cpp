/*
 * Keeps the extras that go with one player's body: blob shadow, muzzle light, camera clips, eased
 * camera heights and the body points other code reads. Each load instantiates a template in a
 * callback and stores handles, and the other methods test those handles or the view, so they can
 * be called before a load has finished or when it gave nothing. Body points come from the view's
 * model, most with a fallback to the basis position. The shadow needs UpdateShadowFollow called
 * repeatedly, with OnJump and OnLand marking the time it is held at ground height. The camera
 * anchors move only when they are read.
 */
#include "battle/actions/DisplayRig.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "battle/player/PlayerConfig.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/rendering/Renderer.h"
#include "presentation/camera/CameraConfig.h"

namespace kestrow::battle {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::rendering::Renderer;

namespace {

// Height units per second: multiplied by the frame time it gives the step for one frame, so the
// easing speed does not depend on the frame rate.
constexpr float kCrouchRate = PlayerConfig::crouchHeightReduce / PlayerConfig::crouchHeightReduceTime;
// The furthest an anchor sinks below its standing height, whatever kCrouchRate is.
constexpr float kCrouchDepth = 0.4f;
// Gap kept between the ground and the blob shadow. OnJump subtracts it and UpdateShadowFollow adds
// it back, so both must use the same value.
constexpr float kShadowLift = 0.05f;

// Ties a shake number to its clip name. A new CameraShake value plays nothing until it has a row
// in the table below.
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

}  // namespace

// All three anchors start from the shoulder height, even the two head ones. The clamp in
// StepHeight pulls each into the range of its own offset on the first read. The animator state
// name is hashed once here, so a muzzle flash does no string work.
DisplayRig::DisplayRig(DisplayBasis& basis)
    : m_basis(basis),
      m_currentShouldHeight{PlayerConfig::playerCameraShoulderOffset.y},
      m_currentHeadHeight{PlayerConfig::playerCameraShoulderOffset.y},
      m_currentCenterHeadHeight{PlayerConfig::playerCameraShoulderOffset.y} {
    fireLightAnimation = engine::animation::Animator::StringToHash("FireLightAnimation");
}

Renderer* DisplayRig::shadowRenderer() const {
    return m_shadowRenderer.Get();
}

// Destroys the three objects this rig instantiated and skips those that were never made. The
// shared shadow parent is left alone, because the shadows of other displays hang under it.
void DisplayRig::Destroy() {
    for (auto* handle : {&m_shadowTransform, &m_fireLight, &m_cameraAnimRoot}) {
        if (GameObject* object = handle->Get()) {
            engine::Object::DestroyImmediate(object);
        }
    }
}

void DisplayRig::OnJump() {
    // The ground height is read back from the shadow, which sits kShadowLift above it: a shadow at
    // 2.05 gives 2.0. Without a shadow the body's own height is taken, so a shadow that loads in
    // mid-jump still has a height to hold.
    if (const GameObject* shadow = m_shadowTransform.Get()) {
        jumpingHeight = shadow->transform().position().y - kShadowLift;
    } else if (m_basis.player) {
        jumpingHeight = m_basis.player->localPosition().y;
    }
    isJumping = true;
}

void DisplayRig::OnLand() {
    isJumping = false;
}

void DisplayRig::FollowMuzzle(const Transform* fire) {
    // With no fire point the light stays where it was last put.
    if (GameObject* light = m_fireLight.Get(); light != nullptr && fire != nullptr) {
        light->transform().SetPositionAndRotation(fire->position(), fire->rotation());
    }
}

void DisplayRig::FlashMuzzleLight() {
    if (auto* animator = m_fireLightAnimator.Get()) {
        animator->Play(fireLightAnimation, 0, 0.0f);
    }
}

void DisplayRig::LoadShadow() {
    if (!m_basis.services.assets) {
        return;
    }
    // The callback may come after the display has gone, so it carries a watch on the lifetime and
    // touches `this` only while that has not expired. The other two loads follow the same rule.
    m_basis.services.assets->LoadTemplate(
        kShadowPath, [this, alive = m_basis.lifetime.Watch()](engine::Handle<GameObject> t) {
            if (!alive.Expired()) {
                OnShadow(std::move(t));
            }
        });
}

void DisplayRig::OnShadow(engine::Handle<GameObject> templ) {
    if (!templ) {
        return;
    }
    PlayerDisplayShared& shared = *m_basis.services.shared;
    // The first display to get its shadow creates the common parent, and later ones reuse it
    // through the shared data.
    if (!shared.shadowParent) {
        shared.shadowParent = engine::Handle<GameObject>(&GameObject::Create("FakeShadow"));
    }
    GameObject& shadow = engine::Object::Instantiate(*templ, &shared.shadowParent->transform());
    shadow.SetName(std::to_string(m_basis.PlayerID()));
    // A player whose ID is 0 gets its shadow hidden; ShowShadow can turn it on later.
    shadow.SetActive(m_basis.PlayerID() != 0);
    m_shadowTransform = engine::Handle<GameObject>(&shadow);
    // The search includes inactive children, since the shadow may have just been switched off
    // above.
    m_shadowRenderer = engine::Handle<Renderer>(shadow.GetComponentInChildren<Renderer>(true));
    UpdateShadowFollow();
}

void DisplayRig::LoadFireLight() {
    if (!m_basis.services.assets) {
        return;
    }
    m_basis.services.assets->LoadTemplate(
        kFireLightPath, [this, alive = m_basis.lifetime.Watch()](engine::Handle<GameObject> t) {
            // The expiry test comes first, because everything after it writes to members.
            if (alive.Expired() || !t) {
                return;
            }
            GameObject& light = engine::Object::Instantiate(*t);
            m_fireLight = engine::Handle<GameObject>(&light);
            m_fireLightAnimator = light.GetComponentInChildren<engine::animation::Animator>(true);
        });
}

void DisplayRig::LoadCameraAnimation() {
    if (!m_basis.services.assets) {
        return;
    }
    m_basis.services.assets->LoadTemplate(
        kCameraAnimationPath, [this, alive = m_basis.lifetime.Watch()](engine::Handle<GameObject> t) {
            if (!alive.Expired()) {
                OnCameraAnimation(std::move(t));
            }
        });
}

void DisplayRig::OnCameraAnimation(engine::Handle<GameObject> templ) {
    if (!templ) {
        return;
    }
    GameObject& rig = engine::Object::Instantiate(*templ);
    m_cameraAnimRoot = engine::Handle<GameObject>(&rig);
    m_cameraAnimation = rig.GetComponent<engine::animation::Animation>();
    // A rig without a child leaves the bone handle empty, and GetCameraAnim then reports no
    // movement.
    if (rig.transform().childCount() > 0) {
        Transform& bone = rig.transform().GetChild(0);
        m_cameraAnimTransform = engine::Handle<Transform>(&bone);
        // The rest pose has to be read before any clip moves the bone. The rotation is stored
        // inverted, so that GetCameraAnim needs only one multiplication to get the turn away from
        // rest.
        m_cameraBoneOrigPos = bone.localPosition();
        m_cameraBoneOrigRot = Quaternion::Inverse(bone.localRotation());
    }
    PlayCameraAnimation("InitPose", 0, 0, 1, static_cast<int>(engine::animation::WrapMode::Loop));
}

void DisplayRig::SetCastShadow(bool cast) {
    if (!m_shadowTransform && m_basis.view) {
        m_basis.view->SetCastShadow(cast);
    }
}

void DisplayRig::ShowShadow(bool show) {
    GameObject* shadow = m_shadowTransform.Get();
    if (shadow == nullptr) {
        return;
    }
    const Transform* root = m_basis.player.Get();
    // The shadow shows only if the body is there and active in the hierarchy, so asking to show it
    // for a hidden player keeps it hidden.
    shadow->SetActive(show && root != nullptr && root->gameObject().activeInHierarchy());
}

void DisplayRig::ResetShadowTransform(const Vector3& pos, const Quaternion& /*rot*/) {
    if (GameObject* shadow = m_shadowTransform.Get()) {
        // This is a temporary place: the next UpdateShadowFollow moves the shadow back to the
        // body.
        shadow->transform().SetPosition(pos + Vector3::up() * 0.5f);
    }
}

void DisplayRig::UpdateShadowFollow() {
    GameObject* shadow = m_shadowTransform.Get();
    const Transform* root = m_basis.player.Get();
    if (shadow == nullptr || root == nullptr) {
        return;
    }
    Vector3 position = root->localPosition() + Vector3::up() * kShadowLift;
    // In a jump the shadow takes the body's x and z but keeps the ground height. With ground at
    // 2.0 and the shadow at 2.05, a body at 3.0 is 0.95 above it, so the shadow stays at 2.05. If
    // the body drops to 1.5, below the take-off height, the test fails and the shadow follows it
    // down to 1.55.
    if (isJumping && root->localPosition().y - shadow->transform().position().y > kShadowLift) {
        position = Vector3(root->localPosition().x, jumpingHeight + kShadowLift, root->localPosition().z);
    }
    shadow->transform().SetPosition(position);
}

Transform* DisplayRig::GetHeadTransform() const {
    return m_basis.view ? m_basis.view->GetPlayerHeadTransform() : nullptr;
}

Transform* DisplayRig::LockTransform() const {
    return m_basis.view ? m_basis.view->GetLockTransform() : nullptr;
}

Transform* DisplayRig::RightHandNode() const {
    return m_basis.view ? m_basis.view->playerRightHand() : nullptr;
}

Transform* DisplayRig::LeftHandNode() const {
    return m_basis.view ? m_basis.view->playerLeftHand() : nullptr;
}

std::optional<Vector3> DisplayRig::ChestPosition() const {
    const Transform* chest = m_basis.view ? m_basis.view->GetPlayerChestTransform() : nullptr;
    // Falls back to the body's position, so the result here holds a value even without a model.
    return chest != nullptr ? chest->position() : m_basis.Position();
}

Vector3 DisplayRig::PelvisPosition() const {
    return m_basis.view ? m_basis.view->GetPelvisPosition() : m_basis.Position();
}

Vector3 DisplayRig::HeadPosition() const {
    // Box 2 is the head. Without it the height is a fixed offset above the body, which does not
    // follow a crouch.
    if (const auto* boxes = playerHitBoxTransforms()) {
        if (const auto& head = (*boxes)[2]) {
            return head->GetCenterPos();
        }
    }
    return m_basis.Position() + Vector3::up() * PlayerConfig::playerRootToHeadOffset.y;
}

// Null until the view has a player model. A non-null result can still contain empty boxes, so
// callers check each one they use.
const PlayerModelController::HitBoxes* DisplayRig::playerHitBoxTransforms() const {
    return m_basis.view && m_basis.view->modelController().playerModel() != nullptr
               ? &m_basis.view->playerHitBoxTransforms()
               : nullptr;
}

HitBoxReading DisplayRig::HitBoxes() const {
    HitBoxReading reading;
    const auto* boxes = playerHitBoxTransforms();
    if (boxes == nullptr) {
        return reading;
    }
    // Counts only the filled boxes, so the count can be above zero while the head fields are left
    // at their defaults.
    reading.count = static_cast<int>(
        std::count_if(boxes->begin(), boxes->end(), [](const auto& box) { return box.has_value(); }));
    if (const auto& head = (*boxes)[2]) {
        reading.headCenter = head->GetCenterPos();
        reading.headBottom = head->GetBottomPos();
    }
    return reading;
}

const PlayerModelController::AimLockBones* DisplayRig::playerAimLockBones() const {
    return m_basis.view && m_basis.view->modelController().playerModel() != nullptr
               ? &m_basis.view->playerAimLockBones()
               : nullptr;
}

void DisplayRig::GetCameraPosAndDir(Vector3& pos, Vector3& dir, Vector3& up) const {
    pos = dir = up = Vector3::zero();
}

// All or nothing: one missing box or bone gives an empty result, so a caller never sees a partly
// filled skeleton.
std::optional<PivotalPoints> DisplayRig::PivotalWorldPoints() const {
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
    // Points go in pairs, the start and end of each segment, so seven segments make fourteen
    // points. Joints such as the spine are repeated on purpose, and the order must match the
    // segment list above.
    return PivotalPoints{top,      *neck,   *neck,     *spine, *spine,   *pelvis, *pelvis,
                         leftFoot, *pelvis, rightFoot, *spine, leftHand, *spine,  rightHand};
}

// Moves the anchor down while squatting and up otherwise, at most once per frame number, so
// several reads in one frame do not speed it up. With top 1.6 and a step of 0.05, a crouch goes
// 1.55, 1.5 and so on, and stops at 1.2 after eight frames.
float DisplayRig::StepHeight(AnchorHeight& anchor, float top) const {
    if (const std::int64_t frame = engine::Time::frameCount(); anchor.steppedFrame != frame) {
        anchor.steppedFrame = frame;
        const float step = kCrouchRate * m_basis.FrameTime();
        anchor.height += m_isSquat ? -step : step;
    }
    // The clamp runs on every read, outside the frame check, so a different `top` from another
    // camera takes effect at once.
    anchor.height = std::clamp(anchor.height, top - kCrouchDepth, top);
    return anchor.height;
}

namespace {

struct CameraAxes {
    Vector3 right;
    Vector3 forward;
};

CameraAxes AxesOf(const Transform& camTrans) {
    // The cross product with world up has no height, so looking up or down does not make the
    // forward offset raise or lower the anchor.
    const Vector3 right = camTrans.right();
    return {right, Vector3::Cross(right, Vector3::up())};
}

}  // namespace

Vector3 DisplayRig::headPos(const Transform& camTrans) {
    const auto* config = camTrans.gameObject().GetComponent<presentation::CameraConfigRuntime>();
    const Vector3 offset = config != nullptr ? config->playerRootToHeadOffset
                                             : presentation::CameraConfigRuntime::kPlayerRootToHeadOffset;
    // Stepped before the early return and the revive branch, so the height keeps easing even when
    // this call does not use it.
    StepHeight(m_currentHeadHeight, offset.y);
    const Transform* root = m_basis.player.Get();
    if (root == nullptr) {
        return Vector3::zero();
    }
    Vector3 base;
    if (m_basis.ReviveProtect()) {
        const Transform* head = GetHeadTransform();
        // During revive protection the anchor follows the model's real head, 0.3 above it, in
        // place of the eased height. Without a head node the configured offset stands in.
        const float headHeight = head != nullptr ? head->position().y - root->position().y : offset.y;
        base = root->position() + root->up() * (headHeight + 0.3f);
    } else {
        base = root->position() + root->up() * m_currentHeadHeight.height;
    }
    const CameraAxes axes = AxesOf(camTrans);
    return base + axes.right * offset.x + axes.forward * offset.z;
}

Vector3 DisplayRig::centerHeadPos(const Transform& camTrans) {
    const auto* config = camTrans.gameObject().GetComponent<presentation::CameraConfigRuntime>();
    const Vector3 offset = config != nullptr ? config->playerRootToHeadOffset
                                             : presentation::CameraConfigRuntime::kPlayerRootToHeadOffset;
    StepHeight(m_currentCenterHeadHeight, offset.y);
    // Revive protection uses a fixed half of the head offset here, unlike headPos, which tracks
    // the head node.
    if (m_basis.ReviveProtect()) {
        return GetCenterHeadPosInFallAnimation(camTrans);
    }
    const Transform* root = m_basis.player.Get();
    return root != nullptr ? root->position() + root->up() * m_currentCenterHeadHeight.height
                           : Vector3::zero();
}

Vector3 DisplayRig::shoulderPos(const Transform& camTrans) {
    const auto* config = camTrans.gameObject().GetComponent<presentation::CameraConfigRuntime>();
    const Vector3 offset = config != nullptr ? config->playerCameraShoulderOffset
                                             : presentation::CameraConfigRuntime::kPlayerCameraShoulderOffset;
    StepHeight(m_currentShouldHeight, offset.y);
    const Transform* root = m_basis.player.Get();
    if (root == nullptr) {
        return Vector3::zero();
    }
    const CameraAxes axes = AxesOf(camTrans);
    return root->position() + root->up() * m_currentShouldHeight.height + axes.right * offset.x +
           axes.forward * offset.z;
}

Vector3 DisplayRig::GetCenterHeadPosInFallAnimation(const Transform& camTrans) const {
    const auto* config = camTrans.gameObject().GetComponent<presentation::CameraConfigRuntime>();
    const Vector3 offset = config != nullptr ? config->playerRootToHeadOffset
                                             : presentation::CameraConfigRuntime::kPlayerRootToHeadOffset;
    const Transform* root = m_basis.player.Get();
    return root != nullptr ? root->position() + root->up() * (offset.y * 0.5f) : Vector3::zero();
}

void DisplayRig::PlayCameraAnimation(const std::string& name, float fadeInTime, int layer, float weight,
                                     int wrapMode) {
    auto* animation = m_cameraAnimation.Get();
    if (animation == nullptr) {
        return;
    }
    engine::animation::AnimationState* state = (*animation)[name];
    if (state == nullptr) {
        return;
    }
    // Layer, weight and wrap mode are set on the clip's state before the fade starts. An unknown
    // clip name is ignored.
    state->layer = layer;
    state->weight = weight;
    state->wrapMode = static_cast<engine::animation::WrapMode>(wrapMode);
    animation->CrossFade(name, fadeInTime);
}

const char* DisplayRig::CameraShakeClip(int cShake) {
    for (const ShakeClip& row : kShakeClips) {
        if (static_cast<int>(row.shake) == cShake) {
            return row.clip;
        }
    }
    // An empty string, not null, so PlayCameraShake can test the first character directly. Number
    // 7 gives "ShootShakeRPG", while 9 gives this.
    return "";
}

void DisplayRig::PlayCameraShake(int cShake, float shakeRatio) {
    const char* clip = CameraShakeClip(cShake);
    if (*clip != '\0') {
        // Shakes play once on layer 1, apart from the looping rest pose on layer 0, with the ratio
        // as their weight.
        PlayCameraAnimation(clip, 0, 1, shakeRatio, static_cast<int>(engine::animation::WrapMode::Once));
    }
}

Quaternion DisplayRig::GetCameraAnim(Vector3& offset) const {
    const Transform* bone = m_cameraAnimTransform.Get();
    if (bone == nullptr) {
        return Quaternion::identity();
    }
    offset = bone->localPosition() - m_cameraBoneOrigPos;
    // At rest the bone's rotation cancels against the stored inverse and the result is identity.
    return bone->localRotation() * m_cameraBoneOrigRot;
}

}  // namespace kestrow::battle
