#pragma once
// The gun level-up screen (module "GunUpgrade"): held exp cards flow into a preview copy of the
// gun; when the hold has ended and the charged exp has flowed in, one level-up request carries
// the card and the charged count. A gun that reaches a stage-up hands over to "GunStageUp".

#include <cstdint>

#include "app/modules/View.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/arsenal/GunExpCardProcess.h"
#include "hall/arsenal/WeaponModel.h"
#include "hall/shell/PropertyPanels.h"
#include "scripting/PatchSlot.h"
#include "ui/Controls.h"
#include "ui/UIImage.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::data {
class ItemData;
}

namespace kestrow::hall {

// One card row: its exp by quality, icon, owned count, and a touch area only when owned.
class GunExpCardItem final : public engine::Cloneable<GunExpCardItem, app::EventHandleItem> {
public:
    using CardCallback = std::function<void(data::ItemData&)>;

    GunExpCardItem();

    engine::Handle<engine::ui::Text> expLowPromoteValue;
    engine::Handle<engine::ui::Text> expMiddlePromoteValue;
    engine::Handle<engine::ui::Text> expHighPromoteValue;
    engine::Handle<engine::ui::Text> expVeryHighValue;
    engine::Handle<ui::Image> icon;
    engine::Handle<engine::ui::Text> amount;
    engine::Handle<ui::Image> qualityBg;
    engine::Handle<engine::GameObject> maskObj;
    engine::Handle<engine::GameObject> colider;
    CardCallback onHold;
    CardCallback onUp;
    CardCallback onDown;
    CardCallback onClick;

    void SetData(data::ItemData* item);
    // The owned count, mask and touch area again, from the inventory.
    void RefreshCount();
    data::ItemData* data() const {
        KESTROW_PATCHABLE(GunExpCardItem, data);
        return m_data;
    }

    void OnDown();
    void OnUp();
    void OnHold();
    void OnClickCard();

private:
    void Call(const CardCallback& callback) const;

    // The inventory's item; rows are bound again whenever the list is.
    data::ItemData* m_data{nullptr};
};

class GunUpgradeView final : public engine::Cloneable<GunUpgradeView, app::View> {
public:
    GunUpgradeView();

    engine::Handle<UIWeaponTransfer> weaponModel;
    engine::Handle<ui::ListLayoutGroup> gunExpGroup;
    engine::Handle<PropertyPanel> propertyPanel;
    engine::Handle<engine::ui::Text> curLevel;
    engine::Handle<engine::ui::Text> nextLevel;
    engine::Handle<ui::Image> arrow;
    engine::Handle<engine::ui::Text> levelMaxTag;
    engine::Handle<engine::GameObject> upgradeObj;
    engine::Handle<ui::SimpleSlider> expSlider;
    engine::Handle<ui::SimpleSlider> tmpSlider;
    engine::Handle<engine::ui::Text> expNum;
    GunExpCardProcess mCardProcess;

    void SetContent(std::int64_t gunUID);
    std::int64_t gunUID() const {
        KESTROW_PATCHABLE(GunUpgradeView, gunUID);
        return m_gunUID;
    }
    // Ends a running hold at once, requesting the cards charged so far.
    void ForceFinish();
    void OnLevelUp();
    void OnFinish();

protected:
    void OnRefresh() override;
    void OnUpdate() override;

private:
    void ResetCardProcess(std::int64_t gunUID);
    void BindCards();
    void DrawLevel();
    void DrawExpBar();
    void RefreshCardInUse();

    std::int64_t m_gunUID{0};
    bool m_cardsBound{false};
};

class GunUpgradeModule final : public framework::StackMediator<GunUpgradeView> {
public:
    explicit GunUpgradeModule(GunUpgradeView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(GunUpgradeModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<GunUpgradeView>, OnInit)
    void OnLevelUpMax(const std::int64_t& gunUID);

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;

private:
    void InvalidateWhenOpen();
    void OnBuildChanged();
};

}  // namespace kestrow::hall
