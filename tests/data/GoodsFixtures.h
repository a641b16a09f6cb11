#pragma once

// Small item, currency and chest tables shared by the goods tests.

#include <cstdint>
#include <string_view>

#include "GameServerInfos.pb.h"
#include "config/rows/GoodsRows.h"
#include "protocol/MessageNamespace.h"
#include "tests/data/DataFixture.h"

namespace kestrow::data::testing {

constexpr std::string_view kItemColumns =
    R"(["id:int", "name:string", "nameID:string", "descriptionID:string", "icon:string", "image:string",
        "type:int", "quality:int", "stage:int", "value:float"])";
constexpr std::string_view kCurrencyColumns =
    R"(["id:int", "nameID:string", "descriptionID:string", "image:string", "icon:string", "smallIcon:string",
        "textIcon:string", "quality:int"])";
constexpr std::string_view kChestColumns =
    R"(["id:int", "nameID:string", "descriptionID:string", "image:string", "openedImage:string", "icon:string",
        "openedIcon:string", "type:int", "level:int", "quality:int", "randomType:int", "randomTimes:int",
        "itemId:int[]", "itemType:int[]", "itemProbability:int[]", "itemNumber:string[]", "fundPrice:int",
        "diamondPrice:int", "fundSellPrice:int", "diamondSellPrice:int", "exchangeGoods:int",
        "exchangeNumber:int", "sellGoods:int", "previewNameID:string[]", "previewIcon:string[]",
        "previewQuality:int[]", "previewStar:string[]"])";

// Items: 7 a normal material, 8 a consumable, 9 a core named after its image, 11 an experience
// card, 12 a gun part fragment. Currencies: fund, diamond, USD, CNY.
inline void LoadGoodsTables() {
    DataFixture::Load<config::TableItem>(kItemColumns, R"(
        [7, "mat", "ITEM_7", "ITEM_7_DES", "icon_mat", "img_mat", 3, 2, 0, 0],
        [8, "med", "ITEM_8", "", "icon_med", "img_med", 6, 3, 0, 0],
        [9, "core", "ITEM_9", "", "icon_core", "core_a", 10, 4, 1, 0],
        [11, "card", "ITEM_11", "", "icon_card", "card", 11, 1, 0, 100],
        [12, "frag", "ITEM_12", "", "icon_frag", "frag", 12, 2, 0, 0])");
    DataFixture::Load<config::TableItemConsumable>(R"(["id:int", "skillID:int", "unlockSeasonDan:int"])",
                                                   "[8, 501, 3]");
    DataFixture::Load<config::TableCurrency>(kCurrencyColumns, R"(
        [1, "CUR_FUND", "", "img_fund", "icon_fund", "icon_fund_small", "icon_fund_text", 1],
        [2, "CUR_DIAMOND", "", "img_diamond", "icon_diamond", "icon_diamond_small", "icon_diamond_text", 4],
        [4, "CUR_CNY", "", "", "", "", "", 0], [5, "CUR_USD", "", "", "", "", "", 0])");
}

// A gain or cost entry of a reply: goods kind, sub type and amount.
inline message::GainModel Gain(int kind, int sub, std::int64_t amount) {
    message::GainModel gain;
    gain.set_gainstype(static_cast<decltype(gain.gainstype())>(kind));
    gain.set_smalltype(sub);
    gain.set_amount(amount);
    return gain;
}

}  // namespace kestrow::data::testing
