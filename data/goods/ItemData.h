#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/Purse.h"
#include "config/rows/GoodsRows.h"
#include "data/goods/GoodsData.h"
#include "data/goods/ResourceData.h"
#include "data/goods/SkillData.h"

namespace kestrow::data {

// The item table's type column.
enum class ItemType : std::int32_t {
    Unknown = 0,
    NORMAL_MATERIAL = 3,
    RAREL_MATERIAL = 4,
    Consumable = 6,
    HeroExp = 7,
    Transistor = 8,
    Steel = 9,
    Core = 10,
    GunExp = 11,
    GunPartFragment = 12,
};

enum class ChestType : std::int32_t {
    None = 0,
    DailyMission = 1,
    Gun = 2,
    Accessory = 3,
    GunMaterial = 4,
    Challenge = 5
};

using app::CurrencyType;

class ConsumableData;
class GunPartFragmentData;
class ShopGoodsData;

// An item; the factory picks ConsumableData or the fragment class by the row's type.
class ItemData : public GoodsData {
public:
    // Create<ItemData> picks the row's class; Create of a derived class makes that class.
    using FactoryFamily = ItemData;
    // The empty object of the item class that the row of `id` calls for.
    static std::shared_ptr<GoodsData> MakeForId(std::int32_t id);

    void SetData(std::int64_t uid, std::int32_t id, std::int64_t amount,
                 std::optional<std::vector<std::int32_t>> extensions) override;
    using GoodsData::SetData;

    GoodsType goodsType() const override { return GoodsType::ITEM; }
    std::string name() const override;
    std::string description() const override;
    bool isFragment() const override { return m_type == ItemType::GunPartFragment; }
    std::int64_t ownAmount() const override;

    const config::TableItem::RowPtr& table() const { return m_table; }
    ItemType type() const { return m_type; }
    void type(ItemType value) { m_type = value; }
    const std::string& iconBg() const { return m_iconBg; }
    void iconBg(std::string value) { m_iconBg = std::move(value); }
    float value() const { return m_table ? m_table->value : 0.0f; }

    // The stem of the small and text icons of the item's type; empty for types without them.
    std::string GetSmallIconPrefix() const;

    void Gain(std::int64_t count) { amount(amount() + count); }
    void Cost(std::int64_t count) { amount(std::max<std::int64_t>(0, amount() - count)); }

    const ConsumableData* asConsumableData() const;
    // The fragment kind answers itself (it lives with the gun parts).
    virtual const GunPartFragmentData* asFragmentData() const { return nullptr; }

private:
    config::TableItem::RowPtr m_table;
    ItemType m_type = ItemType::Unknown;
    std::string m_iconBg;
};

// An item used in battle: its skill and the season dan from which it can be equipped.
class ConsumableData : public ItemData {
public:
    void SetData(std::int64_t uid, std::int32_t id, std::int64_t amount,
                 std::optional<std::vector<std::int32_t>> extensions) override;
    using ItemData::SetData;

    const config::TableItemConsumable::RowPtr& tableConsumable() const { return m_tableConsumable; }
    std::int32_t skillID() const { return m_tableConsumable ? m_tableConsumable->skillID : 0; }
    std::int32_t unlockSeasonDan() const {
        return m_tableConsumable ? m_tableConsumable->unlockSeasonDan : 0;
    }
    // Below the unlocking dan; unlocked without a season service.
    bool isLock() const;
    // The skill of the consumable row; unfilled without the row.
    const SkillData& skill() const { return m_skill; }
    // The first goods of the consumable shop, in its order, that sells this item; null when the
    // shop service or the shop is not there or sells none. Valid within the call.

private:
    config::TableItemConsumable::RowPtr m_tableConsumable;
    SkillData m_skill;
};

// A currency; its type is its id.
class CurrencyData : public GoodsData {
public:
    void SetData(std::int64_t uid, std::int32_t id, std::int64_t amount,
                 std::optional<std::vector<std::int32_t>> extensions) override;
    void SetData(std::int32_t id, std::int64_t amount) { SetData(DEFAULT_UID, id, amount, std::nullopt); }

    GoodsType goodsType() const override { return GoodsType::CURRENCY; }
    std::string name() const override;
    std::string description() const override;
    // The purse's amount of this currency; nothing without a purse.
    std::int64_t ownAmount() const override;

    CurrencyType type() const { return m_type; }
    void type(CurrencyType value) { m_type = value; }
    const config::TableCurrency::RowPtr& table() const { return m_table; }

private:
    CurrencyType m_type = CurrencyType::UNKNOWN;
    config::TableCurrency::RowPtr m_table;
};

// Experience of a profession, or with id 0 the player's own.
class ExpData : public GoodsData {
public:
    void SetData(std::int64_t uid, std::int32_t id, std::int64_t amount,
                 std::optional<std::vector<std::int32_t>> extensions) override;
    void SetData(std::int32_t professionID, std::int64_t amount) {
        SetData(DEFAULT_UID, professionID, amount, std::nullopt);
    }

    GoodsType goodsType() const override { return GoodsType::EXP; }
    std::string name() const override;
    std::string description() const override;
};

// Cups of a profession: shown like the profession's experience.
class CupsData : public ExpData {
public:
    GoodsType goodsType() const override { return GoodsType::CUPS; }
};

// One line a chest may give, with its chance.
class RandomRewardData : public ResourceData {
public:
    void SetData(std::int32_t bigType, std::int32_t subType, std::int32_t amount, float probability);

    float probability() const { return m_probability; }
    void probability(float value) { m_probability = value; }
    const std::shared_ptr<GoodsData>& goods() const { return m_goods; }
    void goods(std::shared_ptr<GoodsData> value) { m_goods = std::move(value); }

private:
    float m_probability = 0.0f;
    std::shared_ptr<GoodsData> m_goods;
};

// One line shown before a chest is opened.
class ChestPreviewData {
public:
    void SetData(std::string nameID, std::string icon, std::int32_t quality, std::string_view strStarRange);

    std::string name() const;
    const std::string& icon() const { return m_icon; }
    const std::string& iconBg() const { return m_iconBg; }
    std::int32_t quality() const { return m_quality; }
    std::int32_t starMin() const { return m_starMin; }
    std::int32_t starMax() const { return m_starMax; }

private:
    std::string m_nameID;
    std::string m_icon;
    std::string m_iconBg;
    std::int32_t m_quality = 0;
    std::int32_t m_starMin = 0;
    std::int32_t m_starMax = 0;
};

// A chest with its chance table and preview lines.
class ChestData : public GoodsData {
public:
    void SetData(std::int64_t uid, std::int32_t id, std::int64_t amount,
                 std::optional<std::vector<std::int32_t>> extensions) override;
    void SetData(std::int32_t id) { SetData(DEFAULT_UID, id, 1, std::nullopt); }

    GoodsType goodsType() const override { return GoodsType::CHEST; }
    std::string name() const override;
    std::string description() const override;
    std::string icon() const override { return m_table ? m_table->icon : std::string(); }
    std::string image() const override { return m_table ? m_table->image : std::string(); }
    std::int32_t level() const override { return m_table ? m_table->level : 0; }
    std::string openedIcon() const { return m_table ? m_table->openedIcon : std::string(); }
    std::string openedImage() const { return m_table ? m_table->openedImage : std::string(); }
    ChestType type() const { return static_cast<ChestType>(m_table ? m_table->type : 0); }

    const config::TableChest::RowPtr& table() const { return m_table; }
    const std::vector<RandomRewardData>& rewards() const { return m_rewards; }
    const std::vector<ChestPreviewData>& previews() const { return m_previews; }
    bool isOpen() const { return m_isOpen; }
    void isOpen(bool value) { m_isOpen = value; }
    void SetOpen(bool value) { m_isOpen = value; }

private:
    void SetRewards();
    void SetPreviews();

    config::TableChest::RowPtr m_table;
    std::vector<RandomRewardData> m_rewards;
    std::vector<ChestPreviewData> m_previews;
    bool m_isOpen = false;
};

}  // namespace kestrow::data
