#pragma once

// Row classes of items, currencies, chests, chip decomposing and shops. Column n of an asset is
// the n-th field below; columns the client does not read are still listed so that the ones after
// them land in place.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/format/FormatHelper.h"
#include "config/table/TableManager.h"

namespace kestrow::config {

// One item kind; `type` is the item type, `value` the worth of one unit.
struct TableItem : TableManager::Data<TableItem> {
    static constexpr std::string_view kName = "TableItem";

    std::int32_t id = 0;
    std::string name;
    std::string nameID;
    std::string descriptionID;
    std::string icon;
    std::string image;
    std::int32_t type = 0;
    std::int32_t quality = 0;
    std::int32_t stage = 0;
    float value = 0.0f;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, name, nameID, descriptionID, icon, image, type, quality,
                              stage, value);
    }
};

// The battle side of a consumable item: its skill and the season dan that unlocks it.
struct TableItemConsumable : TableManager::Data<TableItemConsumable> {
    static constexpr std::string_view kName = "TableItemConsumable";

    std::int32_t id = 0;
    std::int32_t skillID = 0;
    std::int32_t unlockSeasonDan = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, skillID, unlockSeasonDan);
    }
};

// One currency, keyed by its currency type.
struct TableCurrency : TableManager::Data<TableCurrency> {
    static constexpr std::string_view kName = "TableCurrency";

    std::int32_t id = 0;
    std::string nameID;
    std::string descriptionID;
    std::string image;
    std::string icon;
    std::string smallIcon;
    std::string textIcon;
    std::int32_t quality = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, nameID, descriptionID, image, icon, smallIcon, textIcon,
                              quality);
    }
};

// A chest with its possible rewards (parallel arrays) and its preview lines.
struct TableChest : TableManager::Data<TableChest> {
    static constexpr std::string_view kName = "TableChest";

    std::int32_t id = 0;
    std::string nameID;
    std::string descriptionID;
    std::string image;
    std::string openedImage;
    std::string icon;
    std::string openedIcon;
    std::int32_t type = 0;
    std::int32_t level = 0;
    std::int32_t quality = 0;
    std::int32_t randomType = 0;
    std::int32_t randomTimes = 0;
    std::vector<std::int32_t> itemId;
    std::vector<std::int32_t> itemType;
    std::vector<std::int32_t> itemProbability;
    std::vector<std::string> itemNumber;
    std::int32_t fundPrice = 0;
    std::int32_t diamondPrice = 0;
    std::int32_t fundSellPrice = 0;
    std::int32_t diamondSellPrice = 0;
    std::int32_t exchangeGoods = 0;
    std::int32_t exchangeNumber = 0;
    std::int32_t sellGoods = 0;
    std::vector<std::string> previewNameID;
    std::vector<std::string> previewIcon;
    std::vector<std::int32_t> previewQuality;
    std::vector<std::string> previewStar;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, nameID, descriptionID, image, openedImage, icon, openedIcon,
                              type, level, quality, randomType, randomTimes, itemId, itemType,
                              itemProbability, itemNumber, fundPrice, diamondPrice, fundSellPrice,
                              diamondSellPrice, exchangeGoods, exchangeNumber, sellGoods, previewNameID,
                              previewIcon, previewQuality, previewStar);
    }
};

// The challenge chests; the client loads the rows and reads none of their columns.
struct TableChallengeChest : TableManager::Data<TableChallengeChest> {
    static constexpr std::string_view kName = "TableChallengeChest";

    std::int32_t id = 0;
    std::string desc;
    std::int32_t danIdLower = 0;
    std::int32_t danIdUpper = 0;
    std::int32_t performanceLower = 0;
    std::int32_t performanceUpper = 0;
    std::int32_t time = 0;
    std::int32_t chestID = 0;
    std::vector<std::int32_t> displayRewardType;
    std::vector<std::int32_t> displayRewardID;
    std::vector<std::int32_t> displayRewardAmount;
    std::vector<float> displayRewardProb;
    std::string displayImage;
    std::int32_t level = 0;
    std::string descriptionID;
    std::int32_t qualityLevel = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, desc, danIdLower, danIdUpper, performanceLower,
                              performanceUpper, time, chestID, displayRewardType, displayRewardID,
                              displayRewardAmount, displayRewardProb, displayImage, level, descriptionID,
                              qualityLevel);
    }
};

// Where a goods icon sits in the widgets of one tag: by goods type and sub type (-1 for any).
struct TableUIItemFix : TableManager::Data<TableUIItemFix> {
    static constexpr std::string_view kName = "TableUIItemFix";

    std::int32_t id = 0;
    std::string fixTag;
    std::int32_t type = 0;
    std::int32_t subType = 0;
    Vector2 offset;
    float scale = 0.0f;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, fixTag, type, subType, offset, scale);
    }
};

// The ways to obtain goods, as text keys in display order.
struct TableGoodsApproach : TableManager::Data<TableGoodsApproach> {
    static constexpr std::string_view kName = "TableGoodsApproach";

    std::int32_t id = 0;
    std::int32_t bigType = 0;
    std::int32_t smallType = 0;
    std::int32_t itemType = 0;
    std::vector<std::string> approachNameID;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, bigType, smallType, itemType, approachNameID);
    }
};

// What decomposing a chip of one quality and level gives (parallel arrays).
struct TableAccessoryDecompose : TableManager::Data<TableAccessoryDecompose> {
    static constexpr std::string_view kName = "TableAccessoryDecompose";

    std::int32_t id = 0;
    std::int32_t promote = 0;
    std::int32_t level = 0;
    std::vector<std::int32_t> gainsType;
    std::vector<std::int32_t> gainsSubType;
    std::vector<std::int32_t> gainsAmount;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, promote, level, gainsType, gainsSubType, gainsAmount);
    }
};

// One shop, keyed by its shop type.
struct TableShop : TableManager::Data<TableShop> {
    static constexpr std::string_view kName = "TableShop";

    std::int32_t id = 0;
    std::string nameID;
    std::string descriptionID;
    std::int32_t shopGroupType = 0;
    std::string menuIcon;
    std::int32_t refreshTimeInDay = 0;  // negative: no automatic refresh
    std::int32_t refreshPriceType = 0;
    std::int32_t refreshPrice = 0;
    float refreshIncreaseRatio = 0.0f;
    std::int32_t refreshTimeMax = 0;
    bool display = false;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, nameID, descriptionID, shopGroupType, menuIcon,
                              refreshTimeInDay, refreshPriceType, refreshPrice, refreshIncreaseRatio,
                              refreshTimeMax, display);
    }
};

// One goods on sale; `price` is in cents for USD, whole units otherwise.
struct TableShopGoods : TableManager::Data<TableShopGoods> {
    static constexpr std::string_view kName = "TableShopGoods";

    std::int32_t id = 0;
    std::int32_t shopID = 0;
    std::int32_t goodsType = 0;
    std::int32_t goodsID = 0;
    std::int32_t goodsNumber = 0;
    std::string specialImage;
    std::string specialName;
    std::string specialName_GoodsNumber;
    std::string specialDescription;
    float randomWeight = 0.0f;
    std::int32_t slotID = 0;
    std::int32_t priceType = 0;
    std::int32_t price = 0;
    std::int32_t purchaseTimesMax = 0;  // below 1: unlimited
    std::int32_t playerLevelMin = 0;
    std::int32_t playerLevelMax = 0;
    std::int32_t conditionType = 0;
    std::int32_t seasonDanMin = 0;
    std::int32_t seasonDanMax = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, shopID, goodsType, goodsID, goodsNumber, specialImage,
                              specialName, specialName_GoodsNumber, specialDescription, randomWeight, slotID,
                              priceType, price, purchaseTimesMax, playerLevelMin, playerLevelMax,
                              conditionType, seasonDanMin, seasonDanMax);
    }
};

// A timed discount of a shop goods; the times are date-time texts.
struct TableShopGoodsDiscount : TableManager::Data<TableShopGoodsDiscount> {
    static constexpr std::string_view kName = "TableShopGoodsDiscount";

    std::int32_t id = 0;
    std::int32_t goodsID = 0;
    float discount = 0.0f;
    float discountIncr = 0.0f;
    std::int32_t discountTimes = 0;
    std::string beginTime;
    std::string endTime;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, goodsID, discount, discountIncr, discountTimes, beginTime,
                              endTime);
    }
};

// A timed display state (time limit, recommended, new, advertised) of a shop goods.
struct TableShopGoodsState : TableManager::Data<TableShopGoodsState> {
    static constexpr std::string_view kName = "TableShopGoodsState";

    std::int32_t id = 0;
    std::int32_t goodsID = 0;
    std::int32_t state = 0;
    std::string beginTime;
    std::string endTime;
    std::string adImage;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, goodsID, state, beginTime, endTime, adImage);
    }
};

// A product of the billing service and the shop goods it sells.
struct TablePurchase : TableManager::Data<TablePurchase> {
    static constexpr std::string_view kName = "TablePurchase";

    std::int32_t id = 0;
    std::string ProductID;
    std::int32_t GoodsID = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, ProductID, GoodsID);
    }
};

// Adds the tables above to the row classes the table list may name.
void RegisterGoodsRows(TableRowRegistry& registry);

}  // namespace kestrow::config
