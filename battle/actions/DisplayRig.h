#pragma once
// The rig of one player's display: the body points the aim, HUD and camera read, the camera
// anchors that ease with the crouch, the local player's camera clips (rest pose and shakes) and
// muzzle light, and the blob shadow that follows the body through a jump.

#include <cstdint>
#include <optional>
#include <string>

#include "battle/actions/DisplayBasis.h"
#include "battle/actions/PlayerModelController.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::engine::animation {
class Animation;
class Animator;
}  // namespace kestrow::engine::animation
namespace kestrow::engine::rendering {
class Renderer;
}

namespace kestrow::battle {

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

class DisplayRig final : public IDisplayRig {
public:
    static constexpr const char* kShadowPath = "Prefabs/Effect/PlayerShadow";
    static constexpr const char* kFireLightPath = "Prefabs/Effect/FireLight/FireLight";
    static constexpr const char* kCameraAnimationPath = "Prefabs/CameraAnimation";

    explicit DisplayRig(DisplayBasis& basis);

    // ---- the three loads, and what they made ----
    void LoadShadow();
    void LoadFireLight();
    void LoadCameraAnimation();
    engine::GameObject* shadow() const { return m_shadowTransform.Get(); }
    engine::rendering::Renderer* shadowRenderer() const;
    engine::GameObject* fireLight() const { return m_fireLight.Get(); }
    engine::GameObject* cameraAnimation() const { return m_cameraAnimRoot.Get(); }
    void Destroy();

    // ---- the shadow ----
    void ShowShadow(bool show) override;
    void ResetShadowTransform(const engine::Vector3& pos, const engine::Quaternion& rot) override;
    // Without a blob shadow the model casts its own.
    void SetCastShadow(bool cast) override;
    void UpdateShadowFollow();
    // The shadow stays on the ground it left until the landing.
    void OnJump();
    void OnLand();

    // ---- the muzzle light ----
    void FollowMuzzle(const engine::Transform* fire);
    void FlashMuzzleLight();

    // ---- body points ----
    engine::Transform* GetPlayerTransform() const { return m_basis.player.Get(); }
    engine::Transform* GetHeadTransform() const;
    engine::Transform* LockTransform() const override;
    engine::Transform* RightHandNode() const override;
    engine::Transform* LeftHandNode() const override;
    std::optional<engine::Vector3> ChestPosition() const override;
    engine::Vector3 PelvisPosition() const override;
    engine::Vector3 HeadPosition() const override;
    engine::Vector3 Position() const override { return m_basis.Position(); }
    const PlayerModelController::HitBoxes* playerHitBoxTransforms() const;
    HitBoxReading HitBoxes() const override;
    const PlayerModelController::AimLockBones* playerAimLockBones() const;
    std::optional<PivotalPoints> PivotalWorldPoints() const override;
    void GetCameraPosAndDir(engine::Vector3& pos, engine::Vector3& dir, engine::Vector3& up) const;

    // ---- camera anchors: each eases towards the crouch, one step a frame ----
    void SetSquat(bool squat) { m_isSquat = squat; }
    bool squatting() const { return m_isSquat; }
    engine::Vector3 headPos(const engine::Transform& camTrans) override;
    engine::Vector3 centerHeadPos(const engine::Transform& camTrans) override;
    engine::Vector3 shoulderPos(const engine::Transform& camTrans);
    engine::Vector3 GetCenterHeadPosInFallAnimation(const engine::Transform& camTrans) const;

    // ---- camera clips ----
    void PlayCameraAnimation(const std::string& name, float fadeInTime, int layer, float weight,
                             int wrapMode);
    void PlayCameraShake(int cShake, float shakeRatio) override;
    // The name of a shake's clip; empty for a number that names none.
    static const char* CameraShakeClip(int cShake);
    // The camera bone's turn and offset from its rest pose; identity (offset untouched) without
    // the rig.
    engine::Quaternion GetCameraAnim(engine::Vector3& offset) const override;

private:
    void OnShadow(engine::Handle<engine::GameObject> templ);
    void OnCameraAnimation(engine::Handle<engine::GameObject> templ);
    // An anchor's height, eased once a frame however often the camera reads the anchor.
    struct AnchorHeight {
        float height;
        std::int64_t steppedFrame = -1;
    };
    float StepHeight(AnchorHeight& anchor, float top) const;

    DisplayBasis& m_basis;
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
    AnchorHeight m_currentShouldHeight;
    AnchorHeight m_currentHeadHeight;
    AnchorHeight m_currentCenterHeadHeight;
    bool m_isSquat = false;
    bool isJumping = false;
    float jumpingHeight = 0;
};

}  // namespace kestrow::battle
