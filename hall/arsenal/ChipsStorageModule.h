#pragma once
// The chip storage screen (module "ChipsStorage"): the owned chips beside the selected one's
// properties, suit and requirement, with inlay into and removal from a profession's chip slot,
// upgrade and decompose. Opened from a profession's slot it lists only the chips fitting that slot
// that this profession or nobody wears; opened from the storage it lists every chip. The selected
// chip and the profession are kept by id and looked up again on every redraw.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/modules/View.h"
#include "data/arsenal/ChipsStorageOpenData.h"
#include "data/goods/AccessoryData.h"
#include "data/profession/ProfessionData.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackEvent.h"
#include "framework/ui/StackMediator.h"
#include "hall/arsenal/DecomposeMessageBox.h"
#include "hall/arsenal/ScreenToast.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/PropertyPanels.h"
#include "scripting/PatchSlot.h"
#include "ui/Fade.h"
#include "ui/UIComponents.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"
#include "ui/layouts/ListLayoutGroup.h"
#include "ui/widgets/SelectableBox.h"

namespace kestrow::hall {

using ChipList = std::vector<std::shared_ptr<data::AccessoryData>>;

// One chip row: level, name, icon, quality, stars, the wearer's icon and the new and upgrade tags.
class ChipTemplate final : public engine::Cloneable<ChipTemplate, app::EventHandleItem> {
public:
    using OnClickChip = std::function<void(const std::shared_ptr<data::AccessoryData>&)>;

    ChipTemplate();

    engine::Handle<engine::ui::Text> level;
    engine::Handle<ui::Image> sign;
    engine::Handle<ui::Image> chipIcon;
    engine::Handle<ui::Image> chipType;
    engine::Handle<ui::Image> qualityMask;
    engine::Handle<engine::GameObject> selected;
    engine::Handle<ui::UIRepeat> star;
    engine::Handle<engine::ui::Text> chipName;
    engine::Handle<ui::Image> chipSlot;
    engine::Handle<engine::GameObject> tagNew;
    engine::Handle<engine::GameObject> tagUp;
    std::shared_ptr<data::AccessoryData> data;

    void SetData(std::shared_ptr<data::AccessoryData> chip, bool isSelected, OnClickChip onClickItemCallBack);
    void OnClickItem();

private:
    OnClickChip m_onClick;
};

class ChipsStorageView;

// The selected chip's goods cell, requirement, properties, next random-property hint and suit.
class AccessoryInfoPanel final : public engine::Cloneable<AccessoryInfoPanel> {
public:
    // The hint rectangle's height for `spans` property rows: the room the five rows leave.
    static float NewPropertyHintHeight(std::size_t spans);

    AccessoryInfoPanel() = default;

    engine::Handle<GoodsItem> item;
    engine::Handle<engine::ui::Text> itemName;
    engine::Handle<engine::GameObject> requireObj;
    engine::Handle<engine::ui::Text> requireLevel;
    engine::Handle<ui::GridLayoutGroup> propertyGroup;
    engine::Handle<ui::GridLayoutGroup> propertyGroupUpgrade;
    engine::Handle<ui::Image> suitIcon;
    engine::Handle<engine::ui::Text> suitName;
    engine::Handle<ui::Image> suitBg;
    engine::Handle<ui::Image> suitNameBg;
    engine::Handle<engine::ui::Text> suitDescription;
    engine::Handle<engine::ui::RectTransform> newProperties;
    engine::Handle<engine::ui::Text> newPropertyHint;

    // `viewType` is a ChipsStorageView::ViewType.
    void SetData(const std::shared_ptr<data::AccessoryData>& chip, int viewType,
                 std::int32_t professionLevel);

private:
    std::vector<data::PropertySpanData> m_spanDatas;
};

class ChipsStorageView final : public engine::Cloneable<ChipsStorageView, app::View> {
public:
    enum class ViewType : std::int32_t { None = 0, Normal = 1, Upgrade = 2 };

    ChipsStorageView();

    engine::Handle<ui::ListLayoutGroup> itemsListLayout;
    engine::Handle<ui::SelectableBox> levelFilterBox;
    engine::Handle<ui::SelectableBox> suitFilterBox;
    engine::Handle<engine::GameObject> noItemsHint;
    engine::Handle<engine::GameObject> accessoryRoot;
    engine::Handle<AccessoryInfoPanel> normalInfoPanel;
    engine::Handle<AccessoryInfoPanel> upgradeInfoPanel;
    engine::Handle<ui::FadeGroup> normalFadeGroup;
    engine::Handle<ui::FadeGroup> upgradeFadeGroup;
    engine::Handle<engine::GameObject> backMask;
    engine::Handle<engine::GameObject> inlayBtn;
    engine::Handle<engine::GameObject> removeBtn;
    engine::Handle<engine::GameObject> upgradeProbObj;
    engine::Handle<engine::ui::Text> upgradeProb;
    engine::Handle<ui::Image> upgradeProbFill;
    engine::Handle<ui::GridLayoutGroup> upgradeCost;
    engine::Handle<engine::GameObject> upgradeLevelArrow;
    engine::Handle<engine::ui::Text> upgradeLevelFrom;
    engine::Handle<engine::ui::Text> upgradeLevelTo;
    engine::Handle<engine::GameObject> upgradeLevelMax;
    engine::Handle<engine::GameObject> updateTextObj;
    engine::Handle<engine::GameObject> maxLevelTextObj;
    engine::Handle<DecomposeMessageBox> decomposeMsgBox;

    ScreenToast toast;

    void SetContent(std::int64_t uid, std::int32_t professionId, std::int32_t slotIndex, bool canInlay);
    void ResetUI(ViewType type);
    void SetViewType(ViewType type);
    void RefreshUI();
    void ScrollToSelectedItem();
    // The list's vertical position (1 at the top) for the selection's index in a list of `count`
    // chips laid `columns` to a row: by rows, within [0, 1].
    static float ScrollPositionOf(int index, int columns, int count);
    // The chips this opening may list, in the proxy's chip order.
    ChipList sortedAccessories() const;
    // Those that pass the stage and suit filters.
    ChipList GetFilterAccessories() const;
    void SetFilter(std::int32_t stage, std::int32_t suitId);
    // Whether a row of the stage box (or of the suit box) leaves some chip listed under the other
    // box's current filter; -1 is the box's "all" row.
    bool IsFilterChoiceOffered(bool stageBox, std::int32_t key) const;
    void OnItemClick(const std::shared_ptr<data::AccessoryData>& chip);
    void ShowDecompose();
    void OnConfirmDecompose();
    void TagSelectedNotNew();

    void OnClickInlay();
    void OnClickRemove();
    void OnClickUpgrade();
    void OnClickUpgradeSure();
    void OnClickBack();
    void OnClickDecompose();

    ViewType viewType() const {
        KESTROW_PATCHABLE(ChipsStorageView, viewType);
        return m_viewType;
    }
    // The selected chip, or null.
    std::shared_ptr<data::AccessoryData> selectedItem() const;
    const data::ProfessionData* professionData() const;
    std::int32_t slotIndex() const {
        KESTROW_PATCHABLE(ChipsStorageView, slotIndex);
        return m_slotIndex;
    }
    bool canInlayOrRemove() const {
        KESTROW_PATCHABLE(ChipsStorageView, canInlayOrRemove);
        return m_canInlayOrRemove;
    }

protected:
    void OnRefresh() override;

private:
    void SetFilterContent();
    void FillUpgradeBlock(const data::AccessoryData& chip);
    void Fade(ViewType from, ViewType to);

    ViewType m_viewType{ViewType::Normal};
    ViewType m_lastViewType{ViewType::None};
    std::int64_t m_selectedUID{0};
    std::int32_t m_professionID{0};
    std::int32_t m_slotIndex{0};
    bool m_canInlayOrRemove{false};
    std::int32_t m_filterStage{-1};
    std::int32_t m_filterSuitId{-1};
};

class ChipsStorageModule final : public framework::StackMediator<ChipsStorageView> {
public:
    // One record with the squad screen, which opens this screen from hall/shop.
    using OpenData = data::ChipsStorageOpenData;
    class Context final : public framework::StackContext {
    public:
        ChipsStorageView::ViewType viewType = ChipsStorageView::ViewType::Normal;
        OpenData openData;
    };

    explicit ChipsStorageModule(ChipsStorageView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(ChipsStorageModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<ChipsStorageView>, OnInit)
    void Close() override;
    KESTROW_BASE_CALL(framework::StackMediator<ChipsStorageView>, Close)
    framework::StackContextPtr GetContext() override;
    KESTROW_BASE_CALL(framework::StackMediator<ChipsStorageView>, GetContext)
    void SetContext(const framework::StackContextPtr& context) override;
    KESTROW_BASE_CALL(framework::StackMediator<ChipsStorageView>, SetContext)

protected:
    void OnOpen(const framework::Body& data) override;

private:
    void OnDataChanged();
    void OnUpgradeSuccess();
    void OnUpgradeFailed();
};

}  // namespace kestrow::hall
