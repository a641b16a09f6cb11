#pragma once
// The model and weapon slots of one player's display: the hero model (made into the shared view,
// or refused with its reason logged once), the twelve weapon display slots with the one in hand,
// the model's show and its skinning quality by distance to the camera.

#include <optional>
#include <string>

#include "battle/actions/DisplayBasis.h"
#include "battle/player/PlayerAsset.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace kestrow::battle {

class DisplayLooks;
class WeaponDisplayBase;

class DisplayModelSlots final : public IDisplaySlots {
public:
    static constexpr const char* kAnimatorControllerPath = "Animator/MalePlayerAniRunTimeCtrl";

    // `owner` is what the view reads of its player; `looks` forgets a destroyed weapon's materials.
    DisplayModelSlots(DisplayBasis& basis, IPlayerViewOwner& owner, DisplayLooks& looks);

    // ---- the model ----
    void SetHeroModel(const PlayerResources& allRes, bool isFemale) override;
    // Why the model was not set up at creation; empty when it was.
    const std::string& modelProblem() const { return m_modelProblem; }
    void ShowAll(bool show);
    void ShowRenderers(bool show) override;
    engine::GameObject* HeroModel() const override;
    void SetBlendWeightsQuality(int quality);
    // Every few frames a remote player's skinning follows its distance to the camera.
    void UpdateSkinningQuality();

    // ---- weapon slots ----
    void SetWeapon(engine::GameObject& instance, int slot, int weaponID, int modelID, bool isItem) override;
    void TakeOutWeapon(int slot) override;
    void TakeBackWeapon(int slot) override;
    void ShowItem(int modelSlot) override;
    bool ItemInHand(int modelSlot) const override;
    void SetCurrentEquipWeapon(int idx);
    // The slot in hand becomes the last one too (a reset of the player).
    void KeepEquipAsLast() { m_lastEquipWeapon = m_currentEquipWeapon; }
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
    std::optional<engine::Vector3> FirePointPosition() const override;
    void ChangeAnimation(int gunID, int switchGunTime, bool playAnimation, bool applyAnimation) override;
    static int WeaponTypeOfGun(int gunID);

private:
    void LogModelProblemOnce(const std::string& problem);
    void UseTemplateHitBoxes(bool use);

    DisplayBasis& m_basis;
    IPlayerViewOwner& m_owner;
    DisplayLooks& m_looks;
    std::string m_modelProblem;
    bool m_modelProblemLogged = false;
    int m_currentEquipWeapon = 0;
    int m_lastEquipWeapon = 0;
    bool m_allowPlayerChangeWeapon = true;
};

}  // namespace kestrow::battle
