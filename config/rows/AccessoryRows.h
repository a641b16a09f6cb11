/*
 * Decodes the rows of chips and of chip levels into plain structs. Both Read methods pass the
 * mask, the reader and the struct's fields to FormatHelper::ReadRow, which does the decoding, so
 * the argument order has to be the column order of the table. A new column needs a field and an
 * argument at the same position.
 */
#pragma once

// Row classes of chips (profession accessories) and their levels.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/format/FormatHelper.h"
#include "config/table/TableManager.h"

namespace kestrow::config {

// One chip kind.
struct TableProfessionAccessory : TableManager::Data<TableProfessionAccessory> {
    static constexpr std::string_view kName = "TableProfessionAccessory";

    std::int32_t id = 0;
    std::string nameID;
    std::string image;
    std::int32_t slotId = 0;
    std::string description;
    std::string descriptionID;
    std::int32_t suitId = 0;
    std::string suitNameId;
    std::int32_t suitSkillId = 0;
    std::int32_t professionLevel = 0;
    std::int32_t propertyId = 0;
    std::int32_t promote = 0;
    std::int32_t stage = 0;
    // Two lists from two columns; Read does not compare their lengths, so code that pairs them by
    // index has to check both sizes.
    std::vector<std::int32_t> levelWithRandomProperty;
    std::vector<std::int32_t> randomPropertyId;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, nameID, image, slotId, description, descriptionID, suitId,
                              suitNameId, suitSkillId, professionLevel, propertyId, promote, stage,
                              levelWithRandomProperty, randomPropertyId);
    }
};

// One chip level of a required profession level and quality.
struct TableProfessionAccessoryLevel : TableManager::Data<TableProfessionAccessoryLevel> {
    static constexpr std::string_view kName = "TableProfessionAccessoryLevel";

    std::int32_t id = 0;
    std::int32_t professionLevel = 0;
    std::int32_t promote = 0;
    std::int32_t level = 0;
    std::vector<std::int32_t> propertyId;
    std::vector<float> property;
    // An absent cell leaves 0, which cannot be told from a written 0. Values are stored as read,
    // without a clamp to a range.
    float prob4Upgrade = 0.0f;
    float probIncr4Fail = 0.0f;
    std::vector<std::int32_t> upgradeCostBigType;
    std::vector<std::int32_t> upgradeCostSmallType;
    std::vector<std::int32_t> upgradeCostAmount;
    float prob4Combine = 0.0f;
    std::vector<std::int32_t> combineCostBigType;
    std::vector<std::int32_t> combineCostSmallType;
    std::vector<std::int32_t> combineCostAmount;
    std::vector<std::int32_t> sellGainBigType;
    std::vector<std::int32_t> sellGainSmallType;
    std::vector<std::int32_t> sellGainAmount;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        // Nine of these arguments are int lists that stand in a row of threes for upgrade, combine
        // and sale. Swapping two of them still compiles and silently exchanges, say, a cost with a
        // gain.
        FormatHelper::ReadRow(mask, reader, id, professionLevel, promote, level, propertyId, property,
                              prob4Upgrade, probIncr4Fail, upgradeCostBigType, upgradeCostSmallType,
                              upgradeCostAmount, prob4Combine, combineCostBigType, combineCostSmallType,
                              combineCostAmount, sellGainBigType, sellGainSmallType, sellGainAmount);
    }
};

}  // namespace kestrow::config
