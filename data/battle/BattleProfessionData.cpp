/*
 * Turns a promotion and level into the ids and table rows of a battle profession, and works out
 * its dodge from defence and level. The ids are the source and the row pointers follow from them,
 * so UpdateTables has to run after an id changes, as both SetProfessionData and Clone do.
 */
#include "data/battle/BattleProfessionData.h"

#include <algorithm>

#include "config/constants/FormulaConfig.h"
#include "data/profession/ProfessionData.h"

namespace kestrow::data::battle {

void ProfessionData::SetProfessionData(std::int32_t promote, std::int32_t level,
                                       const std::vector<std::int32_t>& /*rigSuits*/) {
    // The data:: prefix matters: inside this namespace the bare name means the battle class. The
    // hall object is a temporary, and just its ids are kept.
    data::ProfessionData hall;
    hall.SetData(promote, level);
    professionID = hall.table() ? hall.id() : 0;
    promoteID = hall.promoteData().table() ? hall.promoteData().table()->id : 0;
    levelID = hall.tableLevel() ? hall.tableLevel()->id : 0;
    // Values of an earlier profession are cleared; the speed factor restarts at 1, which leaves a
    // speed unchanged when multiplied.
    rawDefense = 0;
    hpRecover = 0;
    hp = 0;
    defense = 0;
    moveSpeedMultiplier = 1;
    UpdateTables();
}

void ProfessionData::UpdateTables() {
    tableProfession = _tableProfession();
    tableLevel = _tableLevel();
    tablePromote = _tablePromote();
}

config::TableProfessionData::RowPtr ProfessionData::_tableProfession() const {
    return config::TableProfessionData::Get(professionID);
}
config::TableProfessionLevel::RowPtr ProfessionData::_tableLevel() const {
    return config::TableProfessionLevel::Get(levelID);
}
config::TableProfessionPromote::RowPtr ProfessionData::_tablePromote() const {
    return config::TableProfessionPromote::Get(promoteID);
}

float ProfessionData::avoid() const {
    // Without a level row the level term drops out.
    const float level = tableLevel ? static_cast<float>(tableLevel->level) : 0.0f;
    const float divisor =
        config::FormulaConfig::adjustRatio() + defense + config::FormulaConfig::lvRatio() * level;
    // A zero divisor (tables without the formula constants) dodges nothing.
    if (divisor == 0.0f) {
        return 0.0f;
    }
    // For example, with defRatio 1, adjustRatio 100, lvRatio 10, level 10 and defence 50, this
    // gives 50 / 250 = 0.2 before the cap.
    return std::min(config::FormulaConfig::defenseMax(),
                    config::FormulaConfig::defRatio() * defense / divisor);
}

std::unique_ptr<ProfessionData> ProfessionData::Clone() const {
    auto copy = std::make_unique<ProfessionData>();
    copy->professionID = professionID;
    copy->promoteID = promoteID;
    copy->levelID = levelID;
    copy->hp = hp;
    copy->defense = defense;
    // The replay copy resets its defence to the same raw value.
    copy->rawDefense = rawDefense;
    copy->hpRecover = hpRecover;
    copy->moveSpeedMultiplier = moveSpeedMultiplier;
    copy->UpdateTables();
    return copy;
}

}  // namespace kestrow::data::battle
