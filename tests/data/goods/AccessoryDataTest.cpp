// Chips: base and random properties, levels, costs and gains, order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "GameServerInfos.pb.h"
#include "data/goods/AccessoryData.h"
#include "data/goods/GoodsFactory.h"
#include "data/goods/GoodsServices.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/GoodsFixtures.h"

namespace kestrow::data {
namespace {

// Rows loaded with these headers are positional arrays, so adding or moving a column here means
// changing every row below in the same way.
constexpr std::string_view kChipColumns =
    R"(["id:int", "nameID:string", "image:string", "slotId:int", "description:string", "descriptionID:string",
        "suitId:int", "suitNameId:string", "suitSkillId:int", "professionLevel:int", "propertyId:int", "promote:int",
        "stage:int", "levelWithRandomProperty:int[]", "randomPropertyId:int[]"])";
// Costs and gains are spread over three parallel arrays of big type, small type and amount; entry
// i is made of element i of each.
constexpr std::string_view kChipLevelColumns =
    R"(["id:int", "professionLevel:int", "promote:int", "level:int", "propertyId:int[]", "property:float[]",
        "prob4Upgrade:float", "probIncr4Fail:float", "upgradeCostBigType:int[]", "upgradeCostSmallType:int[]",
        "upgradeCostAmount:int[]", "prob4Combine:float", "combineCostBigType:int[]", "combineCostSmallType:int[]",
        "combineCostAmount:int[]", "sellGainBigType:int[]", "sellGainSmallType:int[]", "sellGainAmount:int[]"])";

// Knows a single carried chip at a time, reported as carried by profession 3; every other uid gets
// -1, meaning not carried.
struct FakeCarriers : IChipCarriers {
    std::int64_t carried = 0;
    std::int32_t ProfessionCarrying(std::int64_t chipUid) const override {
        return chipUid == carried ? 3 : -1;
    }
};

class AccessoryDataTest : public ::testing::Test {
protected:
    // Chip 61: Attack, quality 3, profession level 5, two levels; chip 62: quality 1, one level.
    AccessoryDataTest() {
        testing::LoadGoodsTables();
        // Both chips belong to suit 7 but differ in quality (promote 3 and 1) and stage (2 and 4).
        // Chip 61 names levels 5, 10 and 15 for new random properties, though only its levels 1
        // and 2 have level rows.
        testing::DataFixture::Load<config::TableProfessionAccessory>(kChipColumns, R"(
            [61, "CHIP_61", "chip_61", 0, "", "", 7, "SUIT_7", 801, 5, 1, 3, 2, [5, 10, 15], []],
            [62, "CHIP_62", "chip_62", 2, "", "", 7, "SUIT_7", 801, 5, 1, 1, 4, [], []])");
        // A chip finds its level row by profession level, quality and level together. Chip 61
        // matches the first two rows (5, 3, 1 and 5, 3, 2), chip 62 the third (5, 1, 1).
        testing::DataFixture::Load<config::TableProfessionAccessoryLevel>(kChipLevelColumns, R"(
            [1, 5, 3, 1, [1, 7], [50, 0.1], 0.8, 0, [2], [1], [100], 0, [], [], [], [2], [1], [30]],
            [2, 5, 3, 2, [1], [70], 0.6, 0, [], [], [], 0, [], [], [], [], [], []],
            [3, 5, 1, 1, [1], [10], 1, 0, [], [], [], 0, [], [], [], [], [], []])");
        testing::DataFixture::Load<config::TableAccessoryDecompose>(
            R"(["id:int", "promote:int", "level:int", "gainsType:int[]", "gainsSubType:int[]", "gainsAmount:int[]"])",
            "[1, 3, 1, [2, 1], [1, 7], [200, 1]]");
    }

    // Passes an upgrade probability of 0.5, which differs from every probability in the level
    // rows. An id or level without a row is allowed and gives a chip with the missing parts empty.
    static std::shared_ptr<AccessoryData> Chip(std::int64_t uid, int id, int level,
                                               std::vector<RandomProperty> random) {
        auto chip = std::make_shared<AccessoryData>();
        chip->SetData(uid, id, level, 0.5f, std::move(random), 1, std::nullopt);
        return chip;
    }

    testing::DataFixture m_data;
};

TEST_F(AccessoryDataTest, RandomPropertiesAddToTheBaseButNotToBaseProperty) {
    // Property 1 is Attack: the level row gives 50 and the random entry 5 more, 55 in total.
    // Property 3 is Hp, which the row lacks, so its 20 comes from the random entry alone.
    const auto chip = Chip(-1, 61, 1, {{1, 5}, {3, 20}});
    EXPECT_FLOAT_EQ(chip->baseProperty().value(), 50);
    EXPECT_FLOAT_EQ(chip->properties().GetValue(PropertyType::Attack), 55);
    EXPECT_FLOAT_EQ(chip->properties().GetValue(PropertyType::Hp), 20);
    EXPECT_EQ(chip->quality(), 3);
    // Chip 61 itself is at stage 2; the 4 is the stage of chip 62.
    EXPECT_EQ(chip->maxStage(), 4);
    EXPECT_EQ(chip->upgradeCostData().goods().size(), 1u);
    EXPECT_EQ(chip->sellGainData().goods()[0]->amount(), 30);
    ASSERT_EQ(chip->decomposeGains().goods().size(), 2u);
    EXPECT_EQ(chip->decomposeGains().goods()[0]->amount(), 200);

    std::vector<PropertySpanData> spans;
    chip->GetDisplayProperties(spans);
    // Two properties come from the level row and one, Hp, from the random entries. The Attack span
    // runs between the base values of levels 1 and 2, 50 to 70, without the random 5.
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_FLOAT_EQ(spans[0].from(), 50);
    EXPECT_FLOAT_EQ(spans[0].to(), 70);
    EXPECT_FLOAT_EQ(spans[1].incr(), 0);
}

TEST_F(AccessoryDataTest, TheLastLevelCannotUpgradeAndKeepsItsLevelInThePreview) {
    const auto top = Chip(-1, 61, 2, {});
    EXPECT_TRUE(top->isLevelMax());
    EXPECT_FALSE(top->canUpgrade());
    // Past the last level there is no next row, so the chip's own level is handed back instead of
    // null. The preview then compares level 2 with itself and shows an increase of 0.
    EXPECT_EQ(top->GetNextLevelData()->level(), 2);
    std::vector<PropertySpanData> spans;
    top->GetDisplayProperties(spans);
    EXPECT_FLOAT_EQ(spans[0].incr(), 0);

    // A level without a row is reported once, with the three keys of the failed lookup, and leaves
    // properties and costs empty rather than failing.
    const auto missing = Chip(-1, 61, 9, {});
    EXPECT_EQ(m_data.log().CountContaining(
                  "TableProfessionAccessoryLevel is null level:9, professionLV:5, quality:3"),
              1u);
    EXPECT_TRUE(missing->properties().properties().empty());
    EXPECT_TRUE(missing->upgradeCostData().goods().empty());

    // The same holds for an unknown chip id: one report, and text getters fall back to an empty
    // string.
    AccessoryData unknown;
    unknown.SetData(5, 999, 1, 1.0f, std::nullopt, 1, std::nullopt);
    EXPECT_EQ(m_data.log().CountContaining("TableProfessionAccessory is null id: 999"), 1u);
    EXPECT_EQ(unknown.name(), "");
}

TEST_F(AccessoryDataTest, NextRandomPropertyLevelAndFactoryChips) {
    struct Case {
        int level;
        int next;
    };
    // The next level must lie strictly above the current one: at 10 the answer is 15, not 10, and
    // at 15 nothing is left, so -1. Levels 10 and 15 have no level row here; the answer needs only
    // the chip row.
    for (const Case& c : {Case{1, 5}, Case{10, 15}, Case{15, -1}}) {
        AccessoryData chip;
        chip.SetData(-1, 61, c.level, 1.0f, std::nullopt, 1, std::nullopt);
        EXPECT_EQ(chip.GetNextNewPropertyLevel(), c.next) << c.level;
    }
    // A factory chip has no server record behind it, so it starts at level 1, takes its
    // probability of 0.8 from the level row and has no random properties, hence no Hp.
    const GoodsPtr reward = GoodsFactory::Create(GoodsType::ACCESSORY, 61, 1);
    // The reference cast throws if the factory made any other class, which fails the test.
    const auto& chip = dynamic_cast<const AccessoryData&>(*reward);
    EXPECT_EQ(chip.level(), 1);
    EXPECT_FLOAT_EQ(chip.upgradeSuccessProb(), 0.8f);
    EXPECT_TRUE(chip.properties().Get(PropertyType::Hp) == nullptr);
    EXPECT_EQ(chip.typeIcon(), "accessory_type_1");

    message::ProfessionAccessory record;
    record.set_uniqueid(0);
    record.set_metaid(61);
    record.set_level(1);
    record.set_upgradesuccessprob(0.25f);
    auto* random = record.add_randomproperties();
    random->set_propertyid(1);
    random->set_value(5);
    AccessoryData fromRecord;
    fromRecord.SetData(record);
    // Emptying the record afterwards shows that the chip keeps its own copy: Attack is still 50 +
    // 5. The record's probability of 0.25 wins over the row's 0.8.
    record.clear_randomproperties();
    EXPECT_FLOAT_EQ(fromRecord.properties().GetValue(PropertyType::Attack), 55);
    EXPECT_FLOAT_EQ(fromRecord.upgradeSuccessProb(), 0.25f);
}

TEST_F(AccessoryDataTest, TheSuitSkillIsASkillObjectOfTheRow) {
    testing::DataFixture::Load<config::TableSkill>(
        testing::columns::kTableSkill, R"({"id": 801, "icon": "icon_suit", "nameId": "SKILL_801"})");
    const auto chip = Chip(5, 61, 1, {});
    // The profession reads chips through their face: the real chip answers it.
    const IProfessionChip& face = *chip;
    const auto skill = face.suitSkillData();
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(skill->id(), 801);
    EXPECT_EQ(skill->icon(), "icon_suit");
    EXPECT_EQ(face.suitID(), 7);
    EXPECT_EQ(face.professionLevel(), 5);

    // No row has id 99, yet the skill object is still not null; only its table is. Callers must
    // check table() before relying on row values.
    const auto unknown = Chip(6, 99, 1, {});
    ASSERT_NE(unknown->suitSkillData(), nullptr);
    EXPECT_EQ(unknown->suitSkillData()->table(), nullptr);
}

TEST_F(AccessoryDataTest, CarriedChipsSortFirstThenQualityThenLevel) {
    auto carriers = std::make_shared<FakeCarriers>();
    carriers->carried = 12;
    // The carriers have to be in place before the sort, since nothing in the chips themselves says
    // that 12 is carried.
    SetChipCarriers(carriers);
    std::vector<std::shared_ptr<AccessoryData>> chips{Chip(11, 61, 1, {}), Chip(12, 62, 1, {}),
                                                      Chip(13, 61, 2, {})};
    // A negative CompareTo puts the left chip first, so the order is descending in quality and
    // level.
    std::ranges::stable_sort(chips, [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
    EXPECT_EQ(chips[0]->uid(), 12);  // carried, though of lower quality
    EXPECT_EQ(chips[1]->uid(), 13);  // same quality and profession level: higher level first
    EXPECT_EQ(chips[2]->uid(), 11);
    EXPECT_EQ(chips[0]->equipedProfessionID(), 3);
    EXPECT_FALSE(chips[1]->isEquiped());
}

}  // namespace
}  // namespace kestrow::data
