#pragma once
// The panels of the tip popup: one per goods kind and the plain text panel. Each implements the
// tip panel face the popup calls.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/rows/AccessoryRows.h"
#include "config/rows/GoodsRows.h"
#include "data/goods/WidgetFaces.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "hall/shell/GoodsItem.h"
#include "hall/shell/PropertyPanels.h"
#include "ui/layouts/GridLayoutGroup.h"

namespace kestrow::data {
class AccessoryData;
class ChestData;
class GunData;
class GunPartFragmentData;
}  // namespace kestrow::data

namespace kestrow::hall {

class TipsPanelGoodsBase : public engine::Cloneable<TipsPanelGoodsBase>, public data::ITipsPanel {
public:
    TipsPanelGoodsBase() {}

    engine::Handle<GoodsItem> goodsItem;
    engine::Handle<engine::ui::Text> approach;

    virtual void SetData(const data::GoodsPtr& goods);
    void ShowGoods(const data::GoodsPtr& goods) override { SetData(goods); }

    // The where-to-obtain row of the goods, null without one.
    static config::TableGoodsApproach::RowPtr GetApproach(const data::GoodsData& goods);
    // The row's texts joined by ", " and ended by "."; empty without a row.
    static std::string ApproachText(const config::TableGoodsApproach* row);
};

class TipsPanelGoods : public engine::Cloneable<TipsPanelGoods, TipsPanelGoodsBase> {
public:
    TipsPanelGoods() {}

    engine::Handle<engine::ui::Text> description;

    void SetData(const data::GoodsPtr& goods) override;
};

class TipsPanelGun : public engine::Cloneable<TipsPanelGun, TipsPanelGoodsBase> {
public:
    TipsPanelGun() {}

    engine::Handle<engine::ui::Text> powerText;
    engine::Handle<ui::GridLayoutGroup> carryableProfessions;
    engine::Handle<PropertyPanelSimple> propertyPanel;
    engine::Handle<engine::GameObject> randomSkillsObj;
    engine::Handle<ui::GridLayoutGroup> randomSkills;

    void SetData(const data::GoodsPtr& goods) override;
};

class TipsPanelGunPartFragment : public engine::Cloneable<TipsPanelGunPartFragment, TipsPanelGoodsBase> {
public:
    TipsPanelGunPartFragment() {}

    engine::Handle<PropertyPanelSimple> propertyPanel;

    void SetData(const data::GoodsPtr& goods) override;
};

class TipsPanelAccessory : public engine::Cloneable<TipsPanelAccessory, TipsPanelGoodsBase> {
public:
    static constexpr int kSuitSlots = 3;

    TipsPanelAccessory() {}

    engine::Handle<engine::ui::Text> carryingLevel;
    engine::Handle<PropertyPanelSimple> propertyPanel;
    engine::Handle<engine::ui::Text> suitSkillDesc;
    engine::Handle<ui::GridLayoutGroup> suitSkills;

    void SetData(const data::GoodsPtr& goods) override;
    // The pieces of a suit: for each slot in order, its first chip row of the suit; slots without one
    // are left out. The shop's purchase box lists the same pieces.
    static std::vector<config::TableProfessionAccessory::RowPtr> SuitPieces(std::int32_t suitID);
};

class TipsPanelChest : public engine::Cloneable<TipsPanelChest, TipsPanelGoodsBase> {
public:
    TipsPanelChest() {}

    engine::Handle<ui::GridLayoutGroup> chestGroup;

    void SetData(const data::GoodsPtr& goods) override;
};

class TipsPanelNormal : public engine::Cloneable<TipsPanelNormal>, public data::ITipsPanel {
public:
    TipsPanelNormal() {}

    engine::Handle<engine::ui::Text> title;
    engine::Handle<engine::ui::Text> content;

    void SetData(std::string_view titleKey, std::string_view contentKey);
    void SetData(std::string_view contentKey);
    void ShowText(std::string_view titleKey, std::string_view contentKey, bool hasTitle) override;
};

}  // namespace kestrow::hall
