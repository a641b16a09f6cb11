#pragma once
// The arsenal's small tables, shared by the proxy tests and the screen tests.

#include <string>

#include <fmt/format.h>

#include "tests/data/ArsenalColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/data/GoodsFixtures.h"

namespace kestrow::hall::testing {

namespace cols = data::testing::columns;
using data::testing::DataFixture;

// Gun 1 (group 7: stage 1 is levels 1-10, stage 2 levels 11-12; 100 exp a level) for
// professions 1 and 2, promotions 1-3; output 900 makes gun 1 at level 2 with two part slots.
// Parts 50 and 60 of types 1 and 2. Professions 1-3 (show order 3, 1, 2) at levels 1-5;
// profession 1's skill group 201 offers skills 7 and 8. Chips 301-303 fill the slots 0-2 of
// suit 1, chip 304 is suit 1's second kind for slot 1, chip 305 is of suit 2.
inline void LoadArsenalTables() {
    data::testing::LoadGoodsTables();
    DataFixture::Load<config::TableConst>(R"(["id:int", "key:string", "type:string", "value:string"])",
                                          R"([135, "gunStageUpgradeNum", "int[]", "2"])");
    DataFixture::Load<config::TableGun>(cols::kTableGun, R"({"id": 1})");
    DataFixture::Load<config::TableGunData>(cols::kTableGunData, R"(
        {"id": 1, "gunTypeID": 1, "gunLevelGroupId": 7, "forProfessionAsPrimary": [1, 2],
         "forProfessionAsSecond": [1, 2], "showOrder": 4, "fireRate": 600})");
    DataFixture::Load<config::TableGunType>(cols::kTableGunType, R"({"id": 1})");
    std::string levels;
    for (int lv = 1; lv <= 12; ++lv) {
        const bool second = lv > 10;
        // fmt rather than string sums: g++ 12 at -O2 misreads the sums' bounds (-Wstringop-overflow).
        levels += fmt::format(R"({}{{"id": {}, "gunLevelGroupId": 7, "gunLevel": {}, "displayLevel": {},)"
                              R"( "gunStage": {}, "carryingLevel": 1, "upgradeExp": 100, "attack": 10}})",
                              lv > 1 ? "," : "", 100 + lv, lv, lv, second ? 2 : 1);
    }
    DataFixture::Load<config::TableGunLevel>(cols::kTableGunLevel, levels);
    DataFixture::Load<config::TableGunPromote>(cols::kTableGunPromote, R"(
        {"id": 11, "gunDataId": 1, "promote": 1, "mulAttack": 1},
        {"id": 12, "gunDataId": 1, "promote": 2, "mulAttack": 1},
        {"id": 13, "gunDataId": 1, "promote": 3, "mulAttack": 1})");
    DataFixture::Load<config::TableGunModel>(cols::kTableGunModel, R"({"id": 1, "gunID": 1, "promote": 1})");
    DataFixture::Load<config::TableGunOutput>(cols::kTableGunOutput, R"(
        {"id": 900, "gunDataId": 1, "initPromote": 1, "initLevel": 2, "gunPartNumber": 2})");
    DataFixture::Load<config::TableGunPart>(cols::kTableGunPart, R"(
        {"id": 50, "type": 1, "costFragmentID": 12}, {"id": 60, "type": 2})");
    DataFixture::Load<config::TableGunPartLevel>(cols::kTableGunPartLevel, R"(
        {"id": 1, "partId": 50, "level": 1}, {"id": 2, "partId": 50, "level": 2},
        {"id": 3, "partId": 60, "level": 1})");
    DataFixture::Load<config::TableGunPartType>(cols::kTableGunPartType, R"({"id": 1}, {"id": 2})");
    DataFixture::Load<config::TableProfessionData>(cols::kTableProfessionData, R"(
        {"id": 1, "showOrder": 3}, {"id": 2, "showOrder": 1}, {"id": 3, "showOrder": 2})");
    std::string professionLevels;
    for (int p = 1; p <= 3; ++p) {
        for (int lv = 1; lv <= 5; ++lv) {
            professionLevels +=
                fmt::format(R"({}{{"id": {}, "profession": {}, "level": {}, "nextExp": 100, "hp": 100}})",
                            professionLevels.empty() ? "" : ",", p * 10 + lv, p, lv);
        }
    }
    DataFixture::Load<config::TableProfessionLevel>(cols::kTableProfessionLevel, professionLevels);
    DataFixture::Load<config::TableProfessionPromote>(cols::kTableProfessionPromote, R"(
        {"id": 101, "professionId": 1, "promote": 1, "mulHp": 1},
        {"id": 201, "professionId": 2, "promote": 1, "mulHp": 1},
        {"id": 301, "professionId": 3, "promote": 1, "mulHp": 1})");
    DataFixture::Load<config::TableProfessionSkill>(cols::kTableProfessionSkill, R"(
        {"id": 201, "professionId": 1, "needProfessionLevel": 1, "canUnlockSkillIds": [7, 8]})");
    DataFixture::Load<config::TableProfessionAccessory>(cols::kTableProfessionAccessory, R"(
        {"id": 301, "slotId": 0, "suitId": 1, "promote": 1}, {"id": 302, "slotId": 1, "suitId": 1, "promote": 1},
        {"id": 303, "slotId": 2, "suitId": 1, "promote": 1}, {"id": 304, "slotId": 1, "suitId": 1, "promote": 1},
        {"id": 305, "slotId": 2, "suitId": 2, "promote": 1})");
}

}  // namespace kestrow::hall::testing
