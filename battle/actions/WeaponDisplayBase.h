#pragma once
// One weapon a player model holds (a gun, or a skill's hand-held item). The display takes the
// loaded model, gives it a gun holder ("Bone_Gun_Holder") under a weapon node ("Weapon") so every
// model has the same shape, remembers the rest pose of the holder, the muzzle and the cartridge
// bone, and then shows, hides, scales, re-layers, animates (reload and chambering clips) and drops
// it. The player model controller owns one per weapon slot and calls Init after every model change
// and Update every frame.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "battle/session/AttachInfo.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace kestrow::config {
struct TableGunModel;
}
namespace kestrow::presentation {
struct TableGunAudio;
}
namespace kestrow::engine::animation {
class Animation;
}
namespace kestrow::engine::rendering {
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace kestrow::engine::rendering

namespace kestrow::battle {

enum class WeaponSpecialEffect : int { Burning = 0, Rush = 1 };

// What a weapon display works with, handed in by whoever makes it.
struct WeaponDisplayServices {
    // The quality rule for weapon animations: may this player's weapon model play its clips?
    // None: every model keeps its clips.
    std::function<bool(bool isMain)> playWeaponAnimation;
    // Asks the audio service to have the gun's fire sound ready. None: nothing is preloaded.
    std::function<void(const presentation::TableGunAudio&)> preloadFireSound;
};

class WeaponDisplayBase {
public:
    using AttachItem = AttachInfo::Item;

    static constexpr std::string_view kGunHolder = "Bone_Gun_Holder";
    static constexpr std::string_view kWeaponNode = "Weapon";
    static constexpr std::string_view kFirePoint = "Gunfire_fx_point";
    static constexpr std::string_view kShellPoint = "Bullet_fx_point";
    static constexpr std::string_view kCartridge = "Bone_cartridge";
    static constexpr std::string_view kLeftHandGrab = "leftHandGrab";
    static constexpr std::string_view kLeftHandGrabForGirl = "leftHandGrabForGirl";
    static constexpr std::string_view kFemaleSettings = "femalSetingNode";
    static constexpr std::string_view kFemaleSettingsForHolder = "femalSetingNodeForHolder";
    static constexpr std::string_view kReloadClip = "WeaponReload";
    static constexpr std::string_view kChamberingClip = "WeaponChambering";
    static constexpr std::string_view kReloadWithShieldClip = "WeaponReloadWithShield";
    // How long a dropped weapon falls before it is hidden, seconds.
    static constexpr float kDropTime = 0.5f;

    // `weapon` is the loaded model (may be null: a display without a model); `isMain` is the
    // owner's flag, asked of the quality rule for weapon animations.
    WeaponDisplayBase(engine::GameObject* weapon, std::optional<AttachItem> attachPoint, bool isMain,
                      WeaponDisplayServices services = {});
    virtual ~WeaponDisplayBase() = default;
    WeaponDisplayBase(const WeaponDisplayBase&) = delete;
    WeaponDisplayBase& operator=(const WeaponDisplayBase&) = delete;

    // --- operations in slot order ---
    virtual void Show(bool show);
    // `player` is the owner's model root (its right hand is "Bip003 R Hand").
    virtual void Init(engine::GameObject* player, int weaponID, int weaponModelID, bool isFemale,
                      bool isItem);
    virtual void AttachToPoint(engine::Transform* attachPoint);
    virtual void Update();
    virtual void PlaySpecialEffect(WeaponSpecialEffect) {}
    virtual void StopSpecialEffect(WeaponSpecialEffect) {}
    virtual void ShowLensPart(bool) {}

    // Adopts another model; the owner calls DestroyModels on the old one first.
    void ChangeModel(engine::GameObject* weapon, std::optional<AttachItem> attachPoint);
    void InitRenderers();
    void SetLayer(int layer);
    void SetCastShadow(bool cast);
    void ShowRender();
    void HideRender();
    void ResetLocalTransform();
    void DestroyModels();
    void RefreshScale();
    void Drop();
    // Play times below 0 mean the clip's own length; the fastest is 0.01 s.
    void PlayReload(float playTime);
    void PlayChambering(float playTime);
    void PlayReloadWithShield(float playTime);

    // --- properties ---
    engine::Transform* firePoint() const { return m_firePoint.Get(); }
    engine::Transform* shellPoint() const { return m_shellPoint.Get(); }
    engine::GameObject* boneGunHolder() const { return m_boneGunHolder.Get(); }
    engine::Transform* weaponNode() const { return m_weaponNode.Get(); }
    engine::Transform* weaponRoot() const { return m_weaponRootTransform.Get(); }
    bool isUse() const { return m_use; }
    bool isDropping() const { return m_beginDrop; }
    bool isMain() const { return m_isMain; }
    const std::optional<AttachItem>& attachInfo() const { return m_attachPoint; }
    int WeaponID() const { return m_weaponID; }
    int WeaponModelID() const { return m_weaponModelID; }
    bool IsItem() const { return m_isItem; }
    const std::shared_ptr<const presentation::TableGunAudio>& weaponAudios() const { return m_weaponAudios; }
    // Grenades, rolling grenades, mines and items are hidden while put away.
    bool unUseNeedHide() const;
    engine::GameObject* WeaponRendererObject();
    int CurrentBlendWeightsQuality() const { return m_currentBlendWeightsQuality; }
    void SetCurrentBlendWeightsQuality(int bonesPerVertex);
    engine::Transform* leftHandIKForMale() const { return m_leftHandIKForMale.Get(); }
    void SetLeftHandIKForMale(engine::Transform* node) { m_leftHandIKForMale = node; }
    engine::Transform* leftIHandKForFemale() const { return m_leftHandIKForFemale.Get(); }
    void SetLeftIHandKForFemale(engine::Transform* node) { m_leftHandIKForFemale = node; }
    engine::animation::Animation* animation() const;
    const engine::Vector3& boneScale() const { return m_boneScale; }
    const std::vector<engine::Handle<engine::rendering::SkinnedMeshRenderer>>& skinRenderers() const {
        return m_allSkinRender;
    }
    const std::vector<engine::Handle<engine::rendering::MeshRenderer>>& meshRenderers() const {
        return m_allMeshRender;
    }

    static bool EqualVector3(const engine::Vector3& a, const engine::Vector3& b);
    static bool EqualVector3(const engine::Quaternion& a, const engine::Quaternion& b);
    // The first node named `name`, depth first from `root` itself, inactive ones included.
    static engine::Transform* FindNode(engine::Transform* root, std::string_view name);

protected:
    void PlayClip(std::string_view clipName, float playTime);
    bool PlayingHolderClip() const;
    void EndDrop() { m_beginDrop = false; }
    void RememberHolderPose();
    void RememberFirePointPose();

    WeaponDisplayServices m_services;
    engine::Handle<engine::Transform> m_weaponNode;
    engine::Handle<engine::GameObject> m_boneGunHolder;
    engine::Handle<engine::Transform> m_firePoint;
    engine::Handle<engine::Transform> m_femaleSettingsNode;
    engine::Handle<engine::Transform> m_femaleSettingsNodeForHolder;
    engine::Handle<engine::Transform> m_shellPoint;
    engine::Handle<engine::Transform> m_hand;
    std::optional<AttachItem> m_attachPoint;
    engine::Vector3 m_initPos;
    engine::Vector3 m_initScale = engine::Vector3::one();
    engine::Quaternion m_initRot = engine::Quaternion::identity();
    engine::Handle<engine::Transform> m_boneCardridgeTransform;
    engine::Vector3 m_initCartridgePos;
    engine::Vector3 m_initCartridgeScale = engine::Vector3::one();
    engine::Quaternion m_initCartridgeRot = engine::Quaternion::identity();
    std::vector<engine::Handle<engine::rendering::SkinnedMeshRenderer>> m_allSkinRender;
    std::vector<engine::Handle<engine::rendering::MeshRenderer>> m_allMeshRender;
    engine::Handle<engine::Transform> m_weaponRootTransform;
    bool m_use = true;
    engine::Handle<engine::animation::Animation> m_animation;
    bool m_isMain = false;
    engine::Handle<engine::Transform> m_leftHandIKForMale;
    engine::Handle<engine::Transform> m_leftHandIKForFemale;
    int m_weaponID = 0;
    int m_weaponModelID = 0;
    std::shared_ptr<const config::TableGunModel> m_tableGunModel;
    engine::Vector3 m_boneScale = engine::Vector3::one();
    bool m_isItem = false;
    engine::Vector3 m_initFirePointPos;
    engine::Vector3 m_initFirePointScale = engine::Vector3::one();
    engine::Quaternion m_initFirePointRot = engine::Quaternion::identity();
    engine::Vector3 m_dropSpeed;
    bool m_beginDrop = false;
    float m_totalTime = 0.0f;
    int m_currentBlendWeightsQuality = 0;
    std::shared_ptr<const presentation::TableGunAudio> m_weaponAudios;
    engine::Handle<engine::GameObject> m_weaponRendererObject;
};

}  // namespace kestrow::battle
