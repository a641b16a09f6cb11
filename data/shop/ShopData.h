#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/base/FaceSlot.h"
#include "app/util/TimeTool.h"
#include "config/rows/GoodsRows.h"
#include "data/goods/GoodsData.h"
#include "data/goods/ItemData.h"
#include "data/goods/ResourceData.h"
#include "engine/Math.h"
#include "framework/util/DateTime.h"
#include "protocol/MessageNamespace.h"

namespace com::vantrell::kestrow::protocol::gameserver {
class ConsumableData;
class ShopInfo;
class GoodsInfo;
}  // namespace com::vantrell::kestrow::protocol::gameserver

namespace kestrow::data {

enum class ShopType : std::int32_t {
    None = 0,
    Material = 1,
    Season = 2,
    SupplyTicket = 3,
    Activity = 4,
    Fund = 11,
    Diamond = 12,
    Promotion = 13,
    Consumable = 14,
    SupplyCommon = 21,
    SupplyRare = 22,
    ChallengeChest = 23,
    ALL = 100,
};

enum class ShopGroupType : std::int32_t { None = 0, Common = 1, Recharge = 2, Supply = 3 };
enum class PriceType : std::int32_t { fund = 1, diamond = 2, metal = 3, RMB = 4, dollar = 5 };
enum class ShopGoodsState : std::int32_t { TimeLimit = 1, Recommend = 2, New = 3, AD = 4 };

// The name of a shop type ("Material"), or its number for one without a name.
std::string ShopTypeName(ShopType type);
// The shop type of an enumerator name ("Diamond"), none for any other text.
std::optional<ShopType> ShopTypeFromName(std::string_view name);

// A row with its window, compared with the server clock's UTC now: a row text without a zone is a
// UTC time, one with a zone is turned into UTC; a text that does not parse leaves the window
// closed for good.
template <class Row>
struct TimedRow {
    typename Row::RowPtr row;
    framework::DateTime begin;
    framework::DateTime end;
    bool valid = false;
};

// The discount of one shop goods that applies now, with its purchase steps.
class ShopGoodsDiscountData {
public:
    void SetData(std::int32_t id, std::int32_t purchaseCount);

    config::TableShopGoodsDiscount::RowPtr table() const;
    config::TableShopGoodsDiscount::RowPtr nextDiscountTable() const;
    bool hasDiscount() const { return table() != nullptr; }
    // The price factor: 1 without a discount or once its discounted purchases are used up.
    float discout() const;
    bool isDiscount() const { return hasDiscount() && discout() < 1.0f; }
    bool isFree() const { return hasDiscount() && discout() <= 0.0f; }
    std::int32_t maxDiscountTimes() const;
    std::int32_t discountTimesLeft() const;
    float timeLeftSeconds() const;
    app::TimeRemain timeLeft() const { return app::TimeTool::GetRemain(timeLeftSeconds()); }

private:
    std::vector<TimedRow<config::TableShopGoodsDiscount>> m_tableList;
    std::int32_t m_purchaseTimes = 0;
    std::int32_t m_id = 0;
};

// One timed display state of a shop goods.
class ShopGoodsStateData {
public:
    void SetData(std::int32_t id, ShopGoodsState state);

    ShopGoodsState state() const { return m_state; }
    void state(ShopGoodsState value) { m_state = value; }
    config::TableShopGoodsState::RowPtr table() const;
    config::TableShopGoodsState::RowPtr nextDiscountTable() const;
    bool isOnState() const { return table() != nullptr; }
    app::TimeRemain timeLeft() const;

private:
    std::vector<TimedRow<config::TableShopGoodsState>> m_tableList;
    ShopGoodsState m_state = ShopGoodsState::TimeLimit;
    std::int32_t m_id = 0;
};

// One goods line of a shop: what it sells, its price now, its limits and its display states.
class ShopGoodsData : public ResourceData {
public:
    ShopGoodsData();

    // Returns false (and reports) when the line has no row.
    bool SetData(const message::GoodsInfo& goodsInfo);
    void SetPurchaseReply(std::int32_t buyTimes);
    // By the rows' display slot, ascending.
    int CompareTo(const ShopGoodsData& other) const;

    std::int32_t id() const { return m_id; }
    std::int32_t purchaseTimes() const { return m_purchaseTimes; }
    const std::shared_ptr<GoodsData>& goods() const { return m_goods; }
    const config::TableShopGoods::RowPtr& table() const { return m_table; }

    std::int32_t type() const { return m_table ? m_table->goodsType : 0; }
    std::int32_t subType() const { return m_table ? m_table->goodsID : 0; }
    std::int32_t prechaseType() const { return m_table ? m_table->priceType : 0; }
    std::int64_t amount() const { return m_table ? m_table->goodsNumber : 0; }
    std::int32_t shopType() const { return m_table ? m_table->shopID : 0; }
    std::int32_t shopID() const { return shopType(); }
    std::int32_t purchaseTimesMax() const { return m_table ? m_table->purchaseTimesMax : 0; }

    const CurrencyData& priceData() const { return *m_priceData; }
    app::CurrencyType priceType() const { return m_priceData->type(); }
    bool IsIAP() const;
    std::int64_t originPrice() const { return m_priceData->amount(); }
    float discount() const { return m_discountData.discout(); }
    // The discounted price, to the nearest whole unit (a half to the even one).
    std::int64_t price() const;
    std::string priceWithIcon() const;
    // What the purse holds of the price currency; nothing without a purse.
    std::int64_t priceOwn() const;
    // The price currency's code ("USD", "CNY"); empty for the game's own currencies.
    std::string moneySymbol() const;
    bool isEnough() const;
    bool isFree() const;
    bool canBuy() const { return (isFree() || isEnough()) && !isSoldOut(); }

    std::int32_t purchaseTimesLeft() const { return purchaseTimesMax() - m_purchaseTimes; }
    bool isSoldOut() const { return purchaseTimesMax() >= 1 && m_purchaseTimes >= purchaseTimesMax(); }
    bool isInfinte() const { return purchaseTimesMax() < 1; }

    const ShopGoodsDiscountData& discountData() const { return m_discountData; }
    bool isDiscount() const { return m_discountData.isDiscount(); }
    std::int32_t discountTimesTotal() const { return m_discountData.maxDiscountTimes(); }
    std::int32_t discountTimesLeft() const { return m_discountData.discountTimesLeft(); }
    app::TimeRemain discountTimeLeft() const { return m_discountData.timeLeft(); }

    bool isTimeLimit() const { return m_timeLimit.isOnState(); }
    bool isRecommend() const { return m_recommend.isOnState(); }
    bool isNew() const { return m_new.isOnState(); }
    bool isAD() const { return m_ad.isOnState(); }
    app::TimeRemain timeLimitLeft() const { return m_timeLimit.timeLeft(); }
    app::TimeRemain recommendTimeLeft() const { return m_recommend.timeLeft(); }
    app::TimeRemain newTimeLeft() const { return m_new.timeLeft(); }
    app::TimeRemain adTimeLeft() const { return m_ad.timeLeft(); }
    std::string adImage() const;

    std::string name() const override;
    std::string description() const override;
    std::string image() const override;
    std::string icon() const override { return m_goods->icon(); }
    // A chip's or an item's background, else empty; a chip's type icon, else empty.
    std::string iconBg() const;
    std::string typeIcon() const;
    std::string amountWithIcon() const;
    bool hasStage() const { return stage() > 0; }
    bool hasLevel() const { return level() > 0; }
    bool hasQuality() const { return quality() > 0; }
    std::int32_t stage() const { return m_goods->stage(); }
    std::int32_t level() const { return m_goods->level(); }
    std::int32_t quality() const { return m_goods->quality(); }
    std::string qualityName() const { return m_goods->qualityName(); }
    engine::Color qualityColor() const;

private:
    std::int32_t m_id = 0;
    std::int32_t m_purchaseTimes = 0;
    std::shared_ptr<GoodsData> m_goods;
    config::TableShopGoods::RowPtr m_table;
    ShopGoodsDiscountData m_discountData;
    ShopGoodsStateData m_timeLimit;
    ShopGoodsStateData m_recommend;
    ShopGoodsStateData m_new;
    ShopGoodsStateData m_ad;
    std::shared_ptr<CurrencyData> m_priceData;
};

// One shop: its refresh count and cost, the countdown to its own refresh, its goods by id.
class ShopData : public ResourceData {
public:
    ShopData();

    void SetData(const message::ShopInfo& shopInfo);
    void SetGoods(std::span<const message::GoodsInfo* const> goodsInfos);

    std::int32_t id() const { return m_id; }
    void id(std::int32_t value) { m_id = value; }
    config::TableShop::RowPtr table() const;
    std::string name() const override;
    std::string description() const override;
    std::string icon() const override;
    ShopType type() const;
    std::int32_t groupType() const;
    std::int32_t maxRefreshTimes() const;
    bool hasAutoRefresh() const;

    const CurrencyData& refreshCost() const { return *m_refreshCost; }
    const app::TimeRemain& autoRefreshRemain() const { return m_autoRefreshRemain; }
    void autoRefreshRemain(app::TimeRemain value) { m_autoRefreshRemain = value; }
    bool canRefresh() const { return m_refreshTimes < maxRefreshTimes() && m_refreshCost->isEnough(); }
    bool isMaxRefreshTimes() const { return m_refreshTimes >= maxRefreshTimes(); }
    bool hasDiscount() const;
    float discountTime() const;

    ShopGoodsData* GetShopGoods(std::int32_t goodsID) const;
    std::vector<ShopGoodsData*> GetShopGoodsAll() const;
    std::vector<ShopGoodsData*> GetShopGoodsAllSorted() const;

private:
    std::int32_t m_id = 0;
    std::shared_ptr<CurrencyData> m_refreshCost;
    app::TimeRemain m_autoRefreshRemain;
    std::int32_t m_refreshTimes = 0;
    std::vector<std::unique_ptr<ShopGoodsData>> m_goods;
};

// The shops the player has been sent, read by goods that name the shop selling them; the hall's
// shop proxy implements it and sets itself in the registry while it is registered.
class IShopStore {
public:
    // The shop of that type, null when none has arrived. Valid within the call.
    virtual const ShopData* GetShop(ShopType type) const = 0;

protected:
    ~IShopStore() = default;
};

inline const IShopStore* ShopStore() {
    return app::FindFace<const IShopStore>();
}
inline void SetShopStore(std::weak_ptr<const IShopStore> store) {
    app::SetFace<const IShopStore>(std::move(store));
}

// The consumable shop's goods that sell `consumable`, or null (no such shop yet, or not sold).
const ShopGoodsData* ConsumableShopGoods(const ConsumableData& consumable);

}  // namespace kestrow::data
