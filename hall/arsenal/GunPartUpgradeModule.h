#pragma once
// The gun part upgrade screen (module "GunPartUpgrade"): one gun's part slots with one installed
// part in detail: its level, what the next level adds to the part and the gun, the upgrade and
// take-off costs. The part goes up a level, comes off the gun after a confirmation, or another
// installed part is picked. Gun and part are kept by uid and looked up on every redraw.

#include <cstdint>
#include <functional>
#include <string_view>

#include "app/events/MessageBox.h"
#include "app/modules/View.h"
#include "data/property/PropertyData.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/arsenal/GunPartItems.h"
#include "hall/arsenal/GunPartOpenData.h"
#include "hall/arsenal/GunPartTemplate.h"
#include "hall/arsenal/ScreenToast.h"
#include "hall/arsenal/WeaponModel.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/PropertyPanels.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"

namespace kestrow::hall {

class GunPartUpgradeView final : public engine::Cloneable<GunPartUpgradeView, app::View> {
public:
    GunPartUpgradeView();

    engine::Handle<UIWeaponTransfer> weaponModel;
    engine::Handle<PropertyPanel> gunProperty;
    engine::Handle<ui::GridLayoutGroup> partsSlotGroup;
    engine::Handle<engine::GameObject> partPropertyObj;
    engine::Handle<GunPartSelectedItem> selectedPartTemplete;
    engine::Handle<ui::GridLayoutGroup> partPropertyGroup;
    engine::Handle<engine::ui::Text> levelFrom;
    engine::Handle<engine::ui::Text> levelTo;
    engine::Handle<ui::Image> arrow;
    engine::Handle<engine::ui::Text> levelMax;
    engine::Handle<engine::ui::Text> curOwnGunFrementCount;
    engine::Handle<CostItemGroup> upgradeCost;
    engine::Handle<CostItemGroup> decomposeCost;
    engine::Handle<engine::GameObject> upgradeButton;
    engine::Handle<engine::GameObject> maxButton;

    void SetContent(std::int64_t gunUID, std::int64_t gunPartUID);
    void OnSelectedPart(const data::GunPartData* part);
    std::int64_t gunUID() const {
        KESTROW_PATCHABLE(GunPartUpgradeView, gunUID);
        return m_gunUID;
    }
    std::int64_t gunPartUID() const {
        KESTROW_PATCHABLE(GunPartUpgradeView, gunPartUID);
        return m_gunPartUID;
    }
    // The shown part, from the gun proxy; null when it is gone or not installed on the gun.
    std::shared_ptr<data::GunPartData> selectedPart() const;

protected:
    void OnRefresh() override;

private:
    void RefreshSlotPart(const data::GunData& gun, const data::GunPartData* part);
    void RefreshOther(const std::shared_ptr<data::GunPartData>& part);

    std::int64_t m_gunUID{0};
    std::int64_t m_gunPartUID{0};
    data::PropertySpanCollectionData m_partSpan;
    data::PropertySpanCollectionData m_gunSpan;
    std::int64_t m_slotsReportedFor{0};  // the gun whose slot count was reported
};

class GunPartUpgradeModule final : public framework::StackMediator<GunPartUpgradeView> {
public:
    using OpenData = GunPartUpgradeOpenData;

    explicit GunPartUpgradeModule(GunPartUpgradeView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(GunPartUpgradeModule, view);
    }

    ScreenToast toast;
    // Where the screen opens another; by default the facade's module stack. Tests set a recorder.
    std::function<void(std::string_view moduleId, framework::Body data)> openModule;

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<GunPartUpgradeView>, OnInit)
    void OnClickAdd();
    void OnClickUpgrade();
    void OnClickUninstall();
    void OnClickMax();

protected:
    void OnOpen(const framework::Body& data) override;

private:
    void OnPartUpgraded();
    void OnPartUninstalled();
    void Toast(std::string_view key);
    // The short goods' name in the lack toast.
    void ToastShort(const data::GoodsDataCollection& cost);
};

}  // namespace kestrow::hall
