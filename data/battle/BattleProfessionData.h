#pragma once
// The battle values of one player's profession (hero): its ids and rows, defence, dodge, hit
// point recovery and speed factor. Apart from the hall's profession of the account.

#include <cstdint>
#include <memory>
#include <vector>

#include "config/rows/ArsenalRows.h"

namespace kestrow::data::battle {

class ProfessionData {
public:
    // The ids come from the hall profession set from the promotion and level rows; a missing
    // row leaves the ids 0 (and is reported by the hall profession).
    void SetProfessionData(std::int32_t promoteID, std::int32_t levelID,
                           const std::vector<std::int32_t>& rigSuits);
    void UpdateTables();
    // min(defenseMax, defRatio * defense / (adjustRatio + defense + lvRatio * level)).
    float avoid() const;
    void ResetDefense() { defense = rawDefense; }
    std::unique_ptr<ProfessionData> Clone() const;

    // Uncached look-ups by the current ids.
    config::TableProfessionData::RowPtr _tableProfession() const;
    config::TableProfessionLevel::RowPtr _tableLevel() const;
    config::TableProfessionPromote::RowPtr _tablePromote() const;

    std::int32_t professionID = 0;
    std::int32_t promoteID = 0;
    std::int32_t levelID = 0;
    float hp = 0;
    float defense = 0;
    float rawDefense = 0;
    float hpRecover = 0;
    float moveSpeedMultiplier = 1;
    config::TableProfessionData::RowPtr tableProfession;
    config::TableProfessionLevel::RowPtr tableLevel;
    config::TableProfessionPromote::RowPtr tablePromote;
};

}  // namespace kestrow::data::battle
