#pragma once

// Row classes of the battle's own tables. Column n of an asset is the n-th field below; an
// absent cell leaves the field at its type's default.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/format/FormatHelper.h"
#include "config/table/TableManager.h"

namespace kestrow::config {

// One kind of drop lying in the battle, keyed by the drops' item key.
struct TableBattleDrop : TableManager::Data<TableBattleDrop> {
    static constexpr std::string_view kName = "TableBattleDrop";
    // The values of `type`; any other value is an ordinary supply.
    static constexpr std::int32_t kSuper = 2;
    static constexpr std::int32_t kResource = 3;
    static constexpr std::int32_t kAmmo = 4;
    static constexpr std::int32_t kPickWeapon = 5;

    std::int32_t id = 0;
    std::string name;
    std::string nameId;
    std::int32_t type = 0;
    std::int32_t subType = 0;
    std::int32_t lastTime = 0;  // milliseconds
    std::int32_t effectId = 0;
    std::int32_t airDropValue = 0;
    std::int32_t airDropRate = 0;
    std::int32_t deadDropValue = 0;
    std::int32_t deadDropRate = 0;
    std::string modelPath;
    std::int32_t audioPath = 0;
    std::string battleHintImageId;
    std::int32_t skillId = 0;
    std::int32_t itemKey = 0;
    std::int32_t itemValue = 0;
    std::int32_t itemFoundation = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        FormatHelper::ReadRow(mask, reader, id, name, nameId, type, subType, lastTime, effectId, airDropValue,
                              airDropRate, deadDropValue, deadDropRate, modelPath, audioPath,
                              battleHintImageId, skillId, itemKey, itemValue, itemFoundation);
    }
};

void RegisterBattleRows(TableRowRegistry& registry);

}  // namespace kestrow::config
