#pragma once

// Row classes of the mission and season tables: daily and main-line missions, mission generation
// bands, star chests, dans, season times, rank milestones, dan-group rewards, season-end bonuses,
// per-dan matchmaking values and the ranking list's countries. Column n of an asset is the n-th
// field below; an absent cell leaves the field at its type's default (dates at the minimum date).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/format/FormatHelper.h"
#include "config/table/TableManager.h"

namespace kestrow::config {

// Daily and main-line missions; a row whose isTimeMission is 0 counts online minutes.
struct TableDailyMission : TableManager::Data<TableDailyMission> {
    static constexpr std::string_view kName = "TableDailyMission";

    std::int32_t id = 0;
    std::string nameID;
    std::string icon;
    std::string iconBack;
    std::int32_t missionType = 0;
    std::int32_t completeType = 0;
    std::int32_t stateType = 0;
    std::int32_t prepareState = 0;
    std::vector<std::int32_t> prepareStateValue;
    std::int32_t bigType = 0;
    std::int32_t smallType = 0;
    std::int32_t isTimeMission = 0;
    std::int32_t missionCount = 0;
    std::vector<std::int32_t> rewardType;
    std::vector<std::int32_t> rewardSupType;
    std::vector<std::int32_t> rewardAmount;
    std::int32_t approachID = 0;
    std::int32_t poolID = 0;
    bool refresh = false;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, nameID, icon, iconBack, missionType, completeType, stateType,
                              prepareState, prepareStateValue, bigType, smallType, isTimeMission,
                              missionCount, rewardType, rewardSupType, rewardAmount, approachID, poolID,
                              refresh);
    }
};

// A player-level band with its daily mission tip level.
struct TableDailyMissionGenerate : TableManager::Data<TableDailyMissionGenerate> {
    static constexpr std::string_view kName = "TableDailyMissionGenerate";

    std::int32_t id = 0;
    std::int32_t playerIDMin = 0;  // a player level, despite the name
    std::int32_t playerIDMax = 0;
    std::vector<std::int32_t> icon;
    std::int32_t showTipLevel = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, playerIDMin, playerIDMax, icon, showTipLevel);
    }
};

// A mission-star chest: the stars it needs and the chest item it gives.
struct TableDailyMissionStarCollection : TableManager::Data<TableDailyMissionStarCollection> {
    static constexpr std::string_view kName = "TableDailyMissionStarCollection";

    std::int32_t id = 0;
    std::int32_t playerLevelMin = 0;
    std::int32_t playerLevelMax = 0;
    std::int32_t star = 0;
    std::int32_t chestId = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, playerLevelMin, playerLevelMax, star, chestId);
    }
};

// A dan: held from `cups` on.
struct TableSeasonLevel : TableManager::Data<TableSeasonLevel> {
    static constexpr std::string_view kName = "TableSeasonLevel";

    std::int32_t id = 0;
    std::string name;
    std::int32_t group = 0;
    std::int32_t groupLevel = 0;
    std::string nameID;
    std::int32_t cups = 0;
    std::string image;
    std::string icon;
    std::int32_t backPlayerMatchPvcTimes = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, name, group, groupLevel, nameID, cups, image, icon,
                              backPlayerMatchPvcTimes);
    }
};

// A season's name and dates, in the device's local time.
struct TableSeasonTimes : TableManager::Data<TableSeasonTimes> {
    static constexpr std::string_view kName = "TableSeasonTimes";

    std::int32_t id = 0;
    std::string name;
    std::string nameID;
    DateTime beginTimes;
    DateTime truceTimes;
    DateTime endTimes;
    std::string seasonDescriptionID;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, name, nameID, beginTimes, truceTimes, endTimes,
                              seasonDescriptionID);
    }
};

// A cup milestone; resetType 1 rows are offered in every season, 2 only in `seasonid`.
struct TableSeasonRankBonus : TableManager::Data<TableSeasonRankBonus> {
    static constexpr std::string_view kName = "TableSeasonRankBonus";

    std::int32_t id = 0;
    std::int32_t seasonid = 0;
    std::int32_t cups = 0;
    std::int32_t goodsType = 0;
    std::int32_t goodsSubType = 0;
    std::int32_t goodsAmount = 0;
    std::int32_t resetType = 0;
    std::vector<std::int32_t> professionID;
    std::vector<std::int32_t> professionExp;
    std::int32_t rewardType = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, seasonid, cups, goodsType, goodsSubType, goodsAmount,
                              resetType, professionID, professionExp, rewardType);
    }
};

// The rewards of one dan group (the key is the group).
struct TableSeasonReward : TableManager::Data<TableSeasonReward> {
    static constexpr std::string_view kName = "TableSeasonReward";

    std::int32_t id = 0;
    std::string name;
    std::string nameID;
    std::string danImage;
    std::vector<std::int32_t> goodsType;
    std::vector<std::int32_t> goodsSubType;
    std::vector<std::int32_t> goodsAmount;
    std::vector<std::int32_t> professionId;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, name, nameID, danImage, goodsType, goodsSubType, goodsAmount,
                              professionId);
    }
};

// Season-end bonuses; the server sends the rewards themselves, so nothing reads these.
struct TableSeasonEndBonus : TableManager::Data<TableSeasonEndBonus> {
    static constexpr std::string_view kName = "TableSeasonEndBonus";

    std::int32_t id = 0;
    std::int32_t danId = 0;
    std::string name;
    std::int32_t seasonid = 0;
    std::vector<std::int32_t> goodsType;
    std::vector<std::int32_t> goodsSubType;
    std::vector<std::int32_t> goodsAmount;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, danId, name, seasonid, goodsType, goodsSubType, goodsAmount);
    }
};

// Per-dan cup and matchmaking values of the server; loaded, read by nothing in the client.
struct TableClassesSeasonLevel : TableManager::Data<TableClassesSeasonLevel> {
    static constexpr std::string_view kName = "TableClassesSeasonLevel";

    std::int32_t id = 0;
    std::int32_t cups = 0;
    std::int32_t battleCupsWin = 0;
    std::int32_t battleCupsDraw = 0;
    std::int32_t battleCupsLose = 0;
    std::int32_t cupsEasyTheshold = 0;
    std::int32_t addRaingEasy = 0;
    std::int32_t cupsHardTheshold = 0;
    std::int32_t addRaingHard = 0;
    std::int32_t dropDan = 0;
    std::int32_t danCombat = 0;
    std::int32_t danCombatMin = 0;
    std::int32_t winningStreakThreshold = 0;
    std::int32_t losingStreakTheshold = 0;
    std::vector<std::int32_t> matchTimeArray;
    std::vector<std::int32_t> matchDanRegionValueArray;
    std::vector<std::int32_t> matchCombatRegionValueArray;
    std::vector<std::int32_t> matchRatingRegionValueArray;
    std::vector<std::int32_t> matchServerPingValueArray;
    std::vector<std::int32_t> matchCupValueArray;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, cups, battleCupsWin, battleCupsDraw, battleCupsLose,
                              cupsEasyTheshold, addRaingEasy, cupsHardTheshold, addRaingHard, dropDan,
                              danCombat, danCombatMin, winningStreakThreshold, losingStreakTheshold,
                              matchTimeArray, matchDanRegionValueArray, matchCombatRegionValueArray,
                              matchRatingRegionValueArray, matchServerPingValueArray, matchCupValueArray);
    }
};

// A country of the ranking list, with its flag.
struct TablePlayerCountry : TableManager::Data<TablePlayerCountry> {
    static constexpr std::string_view kName = "TablePlayerCountry";

    std::int32_t id = 0;
    std::string mutiLanguagesID;
    std::string countryImage;
    std::string country;
    std::string cnName;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, mutiLanguagesID, countryImage, country, cnName);
    }
};

// Registers every row class above.
void RegisterSeasonRows(TableRowRegistry& registry);

}  // namespace kestrow::config
