#pragma once
// The looks of one player's display: the materials of its model and guns kept as they came, the
// rebel and cloak materials laid over them, the cloak's fade, the grenade caution tint and the
// illusion a remote player leaves behind.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "battle/actions/DisplayBasis.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/rendering/Material.h"

namespace kestrow::engine::rendering {
class Renderer;
}

namespace kestrow::battle {

class DisplayRig;
class WeaponDisplayBase;

enum class InvisibleFadeType : int { None = 0, FadeIn = 1, FadeOut = 2 };

class DisplayLooks final : public IDisplayLooks {
public:
    static constexpr float m_toInvisibleTime = 1.5f;
    static constexpr float m_toVisibleTime = 1.5f;
    static constexpr int kStandIllusionEffect = 110;
    static constexpr int kSquatIllusionEffect = 111;
    static constexpr const char* kRebelMaterialPath = "Material/Rebel";
    static constexpr const char* kInvisibleMaterialPath = "Material/Vfx_TacticalCamouflage_self";

    struct MaterialItem {
        std::vector<std::shared_ptr<engine::rendering::Material>> originMaterials;
        std::vector<std::shared_ptr<engine::rendering::Material>> rebelMaterials;
    };

    // The cloak fades the rig's blob shadow with the body.
    DisplayLooks(DisplayBasis& basis, const DisplayRig& rig);

    void CacheAllMaterials() override;
    void AddCacheWeaponMaterials(WeaponDisplayBase& weaponDisplay);
    void AddCacheWeaponMaterials(int slot) override;
    void RemoveCacheWeaponMaterials(WeaponDisplayBase& weaponDisplay);
    void BecomeRebel() override;
    void BecomeInvisible() override;
    void BecomeVisible() override;
    void BecomeOriginal() override;
    void CheckRendererMaterial(const std::shared_ptr<engine::rendering::Material>& usingMaterial);
    void SetVisibleFactor(float factor);
    void UpdateInvisibleFade();
    void ShowGrenadeCautionEffect(bool isShow) override;
    void ShowIllusion(bool isSquat) override;
    void HideIllusion() override;
    void Destroy();
    InvisibleFadeType visibleFadeType() const { return m_visibleFadeType; }
    float fadeInvisibleFactor() const { return m_fadeInvisibleFactor; }
    const std::map<engine::rendering::Renderer*, MaterialItem>& cachedRendererMaterials() const {
        return m_cachedRendererMaterials;
    }

private:
    void RequestLookMaterials();
    void ReapplyActiveLook();
    void AddRenderer(engine::rendering::Renderer& renderer, bool skipHitBoxes);
    // Drops the entries of renderers destroyed since they were cached (a gun or model replaced
    // without its own removal), so no loop below reaches a freed renderer.
    void ForgetGoneRenderers();

    DisplayBasis& m_basis;
    const DisplayRig& m_rig;
    std::map<engine::rendering::Renderer*, MaterialItem> m_cachedRendererMaterials;
    std::map<engine::rendering::Renderer*, engine::Color> materialAndColorCached;
    std::vector<std::pair<engine::rendering::Renderer*, engine::Handle<engine::rendering::Renderer>>>
        m_cachedRendererHandles;
    engine::rendering::MaterialPropertyBlock m_materialPropertyBlock;
    InvisibleFadeType m_visibleFadeType = InvisibleFadeType::None;
    float m_fadeInvisibleFactor = 0;
    engine::Handle<engine::GameObject> iiiusionGOStand;
    engine::Handle<engine::GameObject> iiiusionGOSquat;
    bool isShowStandIIIusion = false;
    bool isShowSquatIIIusion = false;
};

}  // namespace kestrow::battle
