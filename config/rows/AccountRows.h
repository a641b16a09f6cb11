#pragma once

// Row classes of the own account's levels and of the sign-in and seven-day bonuses. Column n of
// an asset is the n-th field below; an absent cell leaves the field at its type's default.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/format/FormatHelper.h"
#include "config/table/TableManager.h"

namespace kestrow::config {

// One player level; the row id equals the level number.
struct TablePlayerLevel : TableManager::Data<TablePlayerLevel> {
    static constexpr std::string_view kName = "TablePlayerLevel";

    std::int32_t id = 0;
    std::int32_t level = 0;
    std::int32_t group = 0;
    std::int32_t groupLevel = 0;
    std::int32_t nextExp = 0;  // exp needed to leave the level
    std::string nameID;
    std::string icon;
    std::string image;
    std::int32_t energyMax = 0;
    std::vector<std::int32_t> chestId;
    std::vector<std::int32_t> chestExp;  // exp within the level from which each chest opens
    std::vector<std::int32_t> missionId;
    std::vector<std::int32_t> functionUnlock;
    std::int32_t tipsType = 0;
    std::string tipsNameID;
    std::vector<std::int32_t> tipsGoodsBigType;
    std::vector<std::int32_t> tipsGoodsSmallType;
    std::vector<std::int32_t> tipsGoodsAmount;
    std::vector<std::string> upgradeDescriptionID;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, level, group, groupLevel, nextExp, nameID, icon, image,
                              energyMax, chestId, chestExp, missionId, functionUnlock, tipsType, tipsNameID,
                              tipsGoodsBigType, tipsGoodsSmallType, tipsGoodsAmount, upgradeDescriptionID);
    }
};

// One day of the monthly sign-in bonus, offered in `month` (1-12) of the server's UTC date.
struct TableLoginBonus : TableManager::Data<TableLoginBonus> {
    static constexpr std::string_view kName = "TableLoginBonus";

    std::int32_t id = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    std::int32_t rewardType = 0;
    std::int32_t rewardSubType = 0;
    std::int32_t rewardAmount = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, month, day, rewardType, rewardSubType, rewardAmount);
    }
};

// One day of the seven-day bonus; the server names the current day by its row id.
struct TableSevenDaysBonus : TableManager::Data<TableSevenDaysBonus> {
    static constexpr std::string_view kName = "TableSevenDaysBonus";

    std::int32_t id = 0;
    std::int32_t day = 0;
    std::string name;
    std::string specialIcon;
    std::int32_t rewardType = 0;
    std::int32_t rewardSubType = 0;
    std::int32_t rewardAmount = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, day, name, specialIcon, rewardType, rewardSubType,
                              rewardAmount);
    }
};

// Registers every row class above.
void RegisterAccountRows(TableRowRegistry& registry);

// One avatar (head icon) the account may pick, with what unlocks it.
struct TableAvatar : TableManager::Data<TableAvatar> {
    static constexpr std::string_view kName = "TableAvatar";

    std::int32_t id = 0;
    std::string image;
    std::int32_t unlockCondition = 0;
    std::int32_t conditionNum = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, image, unlockCondition, conditionNum);
    }
};

}  // namespace kestrow::config
