#pragma once
// The inside of one player's hero model: the named skeleton and attach nodes, the hit-box records
// and aim-lock bones, the twelve weapon slots (0-3 the carried guns, 4-11 skill items), and the
// model's renderers, shadows and skinning quality. Made and driven by the player's view.
//
// A model that lacks one of the named nodes, or a hit-box node without its box collider, cannot be
// aimed at or hold weapons: it is refused with one log line naming what is missing and destroyed,
// and the controller then acts as if it had no model. Slots outside 0-11 change nothing.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/actions/HitBoxTransform.h"
#include "battle/actions/WeaponDisplayBase.h"
#include "battle/session/AttachInfo.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Transform.h"

namespace kestrow::engine::rendering {
class SkinnedMeshRenderer;
}

namespace kestrow::battle {

class PlayerViewBase;

class PlayerModelController {
public:
    static constexpr int kWeaponSlotCount = 12;
    static constexpr int kAimLockBoneCount = 7;
    static constexpr int kHitBoxCount = 9;  // the last entry stays empty
    static constexpr int kMainPlayerLayer = 12;
    static constexpr int kRemotePlayerLayer = 9;
    static constexpr int kEngineerProfession = 1;

    // The node names, in the order of the hit-box and aim-lock arrays.
    static const std::array<const char*, 8> kHitBoxNames;
    static const std::array<const char*, kAimLockBoneCount> kAimLockBoneNames;

    using Weapons = std::array<std::unique_ptr<WeaponDisplayBase>, kWeaponSlotCount>;
    using HitBoxes = std::array<std::optional<HitBoxTransform>, kHitBoxCount>;
    using AimLockBones = std::array<engine::Handle<engine::Transform>, kAimLockBoneCount>;

    // The weapon displays of the slots are made with `weaponServices`.
    explicit PlayerModelController(WeaponDisplayServices weaponServices);
    ~PlayerModelController();
    PlayerModelController(const PlayerModelController&) = delete;
    PlayerModelController& operator=(const PlayerModelController&) = delete;

    // Stores the view and the model and collects the model's active skinned renderers.
    void Init(PlayerViewBase& playerview, engine::GameObject& player);
    // Finds the nodes, sets the model's layer, switches its lights off, sets the skinning quality and
    // builds the aim-lock bones and hit boxes. Empty on success, else the refusal's reason (also
    // logged once); a refused model is destroyed.
    std::string InitPlayerModelInfo(engine::GameObject& player, bool isMain);
    static std::optional<HitBoxTransform> GetHitBoxTransform(engine::GameObject& player,
                                                             std::string_view hitboxName);

    // The slot's display, or none for a slot outside 0-11 (the weapon is then left alone).
    WeaponDisplayBase* SetWeapon(engine::GameObject& weapon, int slot, int weaponID, int weaponModelID,
                                 const std::optional<AttachInfo::Item>& attachPoint, bool isItem);
    void TakeOutWeapon(int slot, bool takeOut);
    void AttachUnuseWeapon(int slot);
    WeaponDisplayBase* GetWeaponDisplay(int slot) const;
    engine::Transform* GetFireTransform(int slot) const;
    engine::Transform* GetShellPointTransform(int slot) const;
    const Weapons& weapons() const { return m_weaponSlot; }
    engine::GameObject* playerModel() const { return m_playerObject.Get(); }
    engine::Transform* playerTransfrom() const;

    void SetCastShadow(bool cast);
    bool castShadow() const { return m_castShadow; }
    void ShowRenderer(bool show);
    void Show(bool show);
    int CurrentBlendWeightsQuality() const { return m_currentBlendWeightsQuality; }
    void SetCurrentBlendWeightsQuality(int bones);

    void OnDie(int currentShowSlot);
    void OnRevive(int currentShowSlot);
    // Late in each frame: the weapons' own update and the shadow setting.
    void Update();
    void DestroyWeapon(int slot);
    void DestroyAllWeapon();
    // Destroys the model at once (a model whose set-up is wrong goes the same way).
    void Destroy();
    void Reset() {}
    bool isEnginner() const;

    engine::Transform* playerRightHand() const { return m_playerRightHand.Get(); }
    void SetPlayerRightHand(engine::Transform* node) { m_playerRightHand = node; }
    engine::Transform* playerLeftHand() const { return m_playerLeftHand.Get(); }
    void SetPlayerLeftHand(engine::Transform* node) { m_playerLeftHand = node; }
    engine::Transform* boxChestTransform() const { return m_boxChestTransform.Get(); }
    engine::Transform* pelvisTransform() const { return m_pelvisTransform.Get(); }
    engine::Transform* neckTransform() const { return m_neckTransform.Get(); }
    engine::Transform* playerHead() const { return m_playerHead.Get(); }
    engine::Transform* weaponAttachPoint() const { return m_weaponAttachPoint.Get(); }
    engine::Transform* secondWeaponAttach() const { return m_secondWeaponAttach.Get(); }
    const AimLockBones& playerAimLockBones() const { return m_playerAimLockBones; }
    const HitBoxes& playerHitBoxTransforms() const { return m_playerHitBoxTransforms; }

private:
    bool InRange(int slot) const { return slot >= 0 && slot < kWeaponSlotCount; }
    // The refusal's reason, or empty when every named node is there.
    std::string FindNodes(engine::GameObject& player);
    void LetModelGo();

    WeaponDisplayServices m_weaponServices;
    PlayerViewBase* m_playerView = nullptr;  // the owner
    engine::Handle<engine::GameObject> m_playerObject;
    Weapons m_weaponSlot;
    std::vector<engine::Handle<engine::rendering::SkinnedMeshRenderer>> m_skinedMeshs;
    engine::Handle<engine::Transform> m_playerRightHand;
    engine::Handle<engine::Transform> m_playerLeftHand;
    engine::Handle<engine::Transform> m_boxChestTransform;
    engine::Handle<engine::Transform> m_pelvisTransform;
    engine::Handle<engine::Transform> m_neckTransform;
    engine::Handle<engine::Transform> m_playerHead;
    engine::Handle<engine::Transform> m_secondWeaponAttach;
    engine::Handle<engine::Transform> m_weaponAttachPoint;
    int m_currentBlendWeightsQuality = 0;  // bones per vertex; 0 until set
    bool m_castShadow = true;
    AimLockBones m_playerAimLockBones;
    HitBoxes m_playerHitBoxTransforms;
};

}  // namespace kestrow::battle
