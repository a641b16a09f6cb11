#pragma once
// The small goods widgets every hall screen shows: the goods icon cell (`GoodsItem`) with its
// row, cost entries with their row, and the level star row. Every reference is optional: a step
// whose widget is missing is skipped.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/modules/View.h"
#include "app/ui/GoodsList.h"
#include "config/rows/GoodsRows.h"
#include "data/goods/GoodsDataCollection.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/Radio.h"
#include "ui/UIComponents.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"
#include "ui/visuals/Gradients.h"

namespace kestrow::data {
class ChestPreviewData;
}

namespace kestrow::hall {

// The standard goods icon: background, quality frame, stars, chip mark, name and amount. Pressing
// it shows the goods tip; releasing it closes the tip. The shown goods is the caller's object and
// is kept by shared ownership only while it is shown.
class GoodsItem : public engine::Cloneable<GoodsItem, app::EventHandleItem> {
public:
    enum class ImageStyle : std::int32_t { Icon = 0, Image = 1, SmallIcon = 2 };
    enum class TextStyle : std::int32_t { Amount = 0, AmountAndOwn = 1, X_Amount = 2 };
    // More stars than any goods has: such a count is bad data, shown as none.
    static constexpr std::int32_t kMaxStars = 10;

    GoodsItem();

    std::string fixTag;
    engine::Handle<ui::Image> icon;
    engine::Handle<ui::Image> iconBg;
    engine::Handle<ui::Image> accessoryTypeIcon;
    engine::Handle<ui::Image> qualityBg;
    engine::Handle<engine::ui::Text> amountText;
    engine::Handle<engine::ui::Text> nameText;
    engine::Handle<ui::UIRepeat> stars;
    ImageStyle imageStyle = ImageStyle::Icon;
    TextStyle amountStyle = TextStyle::X_Amount;
    engine::Handle<ui::Gradient> amountGradient;

    virtual void SetData(data::GoodsPtr data);
    virtual void OnDown();
    virtual void OnUp();
    virtual void SetQualityBg();

    const data::GoodsPtr& data() const {
        KESTROW_PATCHABLE(GoodsItem, data);
        return m_cachedData;
    }

    // The fix row for goods of `type` and `subType` under `tag`: the exact sub type first, then
    // a row of sub type -1; null without one.
    static config::TableUIItemFix::RowPtr FindFixRow(std::string_view tag, std::int32_t type,
                                                     std::int32_t subType);
    // The gun type id of a gun, the chest type of a chest, the item type of an item, else -1.
    static std::int32_t SubType(const data::GoodsData& goods);
    // A chest of the gun type whose icon (or image) sprite ends with "_qn".
    static bool IsRandomGunChest(const data::GoodsData& goods, ImageStyle style);

protected:
    void Awake() override;

private:
    void SetTransformFix(const data::GoodsData& goods);
    void SetIcon(const data::GoodsData& goods);
    void SetIconGradient(const data::GoodsData& goods);
    void SetIconBg(const data::GoodsData& goods);
    void SetAmount(const data::GoodsData& goods);
    void CountUpAmount(const data::GoodsData& goods);
    void SetAmountGradient(const data::GoodsData& goods);

    data::GoodsPtr m_cachedData;
};

// A row of goods cells, one per goods of a collection; it is also the goods list the message box
// fills its gains through.
class GoodsItemGroup : public engine::Cloneable<GoodsItemGroup>, public app::IGoodsList {
public:
    GoodsItemGroup();

    engine::Handle<engine::Transform> root;
    engine::Handle<GoodsItem> itemTemplate;

    void SetData(const data::GoodsDataCollection* cost);
    void SetGains(std::span<const message::GainModel> gains) override;
    const app::SceneObjectHelper::ItemList<GoodsItem>& goodsItems() const { return m_items; }

protected:
    void Awake() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    app::SceneObjectHelper::ItemList<GoodsItem> m_items;
    data::GoodsDataCollection m_gains;  // the message box's gains, kept while shown
};

// One cost entry: owned over needed.
class CostItem : public engine::Cloneable<CostItem, app::EventHandleItem> {
public:
    static constexpr std::string_view kCostFormat =
        "<size=38><color=#e4f9fe>{0}</color></size><size=32><color=#97afc2>/{1}</color></size>";

    CostItem();

    engine::Handle<ui::Image> icon;
    engine::Handle<engine::ui::Text> text;
    engine::Handle<ui::Image> glowBg;
    bool isSmall = false;

    void SetData(const data::GoodsData& data);
};

class CostItemGroup : public engine::Cloneable<CostItemGroup, app::EventHandleItem> {
public:
    CostItemGroup();

    engine::Handle<engine::Transform> root;
    engine::Handle<CostItem> itemTemplate;

    void SetData(const data::GoodsDataCollection* cost);
    const app::SceneObjectHelper::ItemList<CostItem>& costItems() const {
        KESTROW_PATCHABLE(CostItemGroup, costItems);
        return m_items;
    }

protected:
    void Awake() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    app::SceneObjectHelper::ItemList<CostItem> m_items;
};

// Gold stars for the level, empty ones up to the maximum.
class LevelStarPanel : public engine::Cloneable<LevelStarPanel> {
public:
    LevelStarPanel();

    engine::Handle<ui::GridLayoutGroup> gridLayoutGroup;

    void SetData(std::int32_t level, std::int32_t maxLevel);
    // The sprite names of the cells SetData shows, in order.
    // A count above GoodsItem::kMaxStars is bad data: it is cut there, with one log line.
    static std::vector<std::string_view> StarSprites(std::int32_t level, std::int32_t maxLevel);
};

// One preview line of the chest tip.
class ChestPreviewItem : public engine::Cloneable<ChestPreviewItem> {
public:
    ChestPreviewItem();

    engine::Handle<engine::ui::Text> title;
    engine::Handle<ui::Image> icon;
    engine::Handle<ui::Image> iconBg;
    engine::Handle<ui::Image> qualityBg;
    engine::Handle<ui::RadioObjects> useStarRagne;
    engine::Handle<engine::ui::Text> starRange;
    engine::Handle<ui::UIRepeat> stars;

    void SetData(const data::ChestPreviewData& data);
};

}  // namespace kestrow::hall
