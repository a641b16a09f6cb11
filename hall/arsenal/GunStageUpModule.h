#pragma once
// The gun stage-up screen (module "GunStageUp"): the gun at the end of its stage, the spare guns
// of the same stage to spend on it (weakest first), the goods cost and what the next stage brings.
// The chosen guns are kept by uid and checked again on every redraw and before the request, so a
// gun equipped or spent meanwhile drops out of the choice.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "app/modules/View.h"
#include "data/gun/GunData.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/arsenal/ScreenToast.h"
#include "hall/arsenal/WeaponModel.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/PropertyPanels.h"
#include "scripting/PatchSlot.h"
#include "ui/Radio.h"
#include "ui/UIComponents.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::hall {

// One material gun, or an empty slot.
class GunStageUpCostGunItem final : public engine::Cloneable<GunStageUpCostGunItem, app::EventHandleItem> {
public:
    using OnSelect = std::function<void(const data::GunData*)>;
    // Name colours by promote level 0 to 3.
    static constexpr std::string_view s_nameQualityColor[4] = {"a6b8c6", "C3C8D0", "50E46A", "52C7FE"};

    GunStageUpCostGunItem();

    engine::Handle<ui::Image> qualityBg;
    engine::Handle<ui::Image> icon;
    engine::Handle<engine::GameObject> selectedObj;
    engine::Handle<engine::ui::Text> nameText;
    engine::Handle<ui::UIRepeat> stars;
    engine::Handle<engine::ui::Text> levelText;
    engine::Handle<ui::Image> qualityBgDefualt;
    engine::Handle<ui::Image> iconDefault;

    void SetData(const data::GunData* gun, bool isSelected, OnSelect onSelect);
    std::int64_t gunUID() const {
        KESTROW_PATCHABLE(GunStageUpCostGunItem, gunUID);
        return m_gunUID;
    }
    void OnClickItem();

private:
    std::int64_t m_gunUID{0};
    OnSelect m_onSelect;
};

class GunStageUpView final : public engine::Cloneable<GunStageUpView, app::View> {
public:
    enum RadioEntry : int { NotReady = 0, Ready = 1, StageMax = 2 };

    GunStageUpView();

    engine::Handle<UIWeaponTransfer> weaponModel;
    engine::Handle<LevelStarPanel> levelStar;
    engine::Handle<ui::GridLayoutGroup> selectedGunsGroup;
    engine::Handle<ui::ListLayoutGroup> gunsGroup;
    engine::Handle<PropertyPanel> propertyPanel;
    engine::Handle<ui::RadioObjects> stageUpRadio;
    engine::Handle<CostItemGroup> stageUpCostGroup;
    engine::Handle<engine::GameObject> normalStageObj;
    engine::Handle<engine::GameObject> maxStageObj;
    engine::Handle<engine::GameObject> gunsObj;
    engine::Handle<engine::GameObject> noGunHint;
    engine::Handle<engine::ui::Text> maxLevelFrom;
    engine::Handle<engine::ui::Text> maxLevelTo;
    engine::Handle<engine::ui::Text> carryingLevelFrom;
    engine::Handle<engine::ui::Text> carryingLevelTo;

    std::int64_t gunUID{0};
    // The gun last touched (0: none) and the material slot last touched.
    std::int64_t selectedGun{0};
    std::int32_t selectedSlotIndex{0};
    std::function<void()> needCloseCallback;
    ScreenToast toast;

    // The chosen material guns, in the order chosen.
    const std::vector<std::int64_t>& selectedGuns() const {
        KESTROW_PATCHABLE(GunStageUpView, selectedGuns);
        return m_selectedGuns;
    }
    // Every spare gun: of this gun's stage, not this gun, carried by no profession and not chosen;
    // weakest first.
    std::vector<const data::GunData*> GetCanUseGuns() const;
    void ResetUI();
    void OnSelectGun(const data::GunData* gun);
    void OnClickStageUp();
    int radioEntry() const {
        KESTROW_PATCHABLE(GunStageUpView, radioEntry);
        return m_radioEntry;
    }

protected:
    void OnRefresh() override;

private:
    const data::GunData* Gun() const;
    // Drops chosen guns that are gone or no longer spare.
    void DropStaleChoices();
    bool IsSpareFor(const data::GunData& gun, const data::GunData& material) const;

    std::vector<std::int64_t> m_selectedGuns;
    int m_radioEntry{NotReady};
};

class GunStageUpModule final : public framework::StackMediator<GunStageUpView> {
public:
    explicit GunStageUpModule(GunStageUpView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(GunStageUpModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<GunStageUpView>, OnInit)
    void OnStageUp();
    void OnClickStageUp();
    void OnClickAdd();
    void OnClickRemove();

protected:
    void OnOpen(const framework::Body& data) override;
};

}  // namespace kestrow::hall
