/*
 * Describes table columns as string_view constants over JSON arrays, where each entry is a name, a
 * colon and a type, and [] after the type marks a list. Raw literals keep the quotes unescaped,
 * and their line breaks fall between elements, where JSON ignores them. The constants share one
 * namespace with the arsenal and battle lists, so names must not clash.
 */
#pragma once

// Column lists of the account and bonus tables, in reading order, for table fixtures.

#include <string_view>

namespace kestrow::data::testing::columns {

inline constexpr std::string_view kTablePlayerLevel =
    R"(["id:int", "level:int", "group:int", "groupLevel:int", "nextExp:int", "nameID:string", "icon:string",
      "image:string", "energyMax:int", "chestId:int[]", "chestExp:int[]", "missionId:int[]",
      "functionUnlock:int[]", "tipsType:int", "tipsNameID:string", "tipsGoodsBigType:int[]",
      "tipsGoodsSmallType:int[]", "tipsGoodsAmount:int[]", "upgradeDescriptionID:string[]"])";
inline constexpr std::string_view kTableFunctionUnlock =
    R"(["id:int", "name:string", "nameID:string", "descriptionID:string", "image:string", "approachID:int",
      "conditionType:int", "conditionValue:int"])";
inline constexpr std::string_view kTableLoginBonus =
    R"(["id:int", "month:int", "day:int", "rewardType:int", "rewardSubType:int", "rewardAmount:int"])";
inline constexpr std::string_view kTableSevenDaysBonus =
    R"(["id:int", "day:int", "name:string", "specialIcon:string", "rewardType:int", "rewardSubType:int",
      "rewardAmount:int"])";
inline constexpr std::string_view kTableAvatar =
    R"(["id:int", "image:string", "unlockCondition:int", "conditionNum:int"])";
// The value is declared as text whatever the row's type column says.
inline constexpr std::string_view kTableConst = R"(["id:int", "key:string", "type:string", "value:string"])";

}  // namespace kestrow::data::testing::columns
