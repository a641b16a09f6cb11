// Gun parts, part types and the fragments they are composed from.
#include <gtest/gtest.h>

#include "config/rows/ArsenalRows.h"
#include "data/goods/GoodsFactory.h"
#include "data/gun/GunPartData.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/ArsenalFakes.h"
#include "tests/data/DataFixture.h"

namespace kestrow::data {
namespace {

namespace cols = testing::columns;
using testing::DataFixture;

// Part 50 (fragment item 600, 20 per compose) has levels 1 and 2; part 60 one level. Level-row
// ids are deliberately unrelated to part ids.
void LoadPartTables() {
    // Each goods list is split into parallel type, sub-type and amount columns, so part 50 costs a
    // single entry of 900 to compose.
    DataFixture::Load<config::TableGunPart>(cols::kTableGunPart, R"(
        {"id": 50, "icon": "icon_scope", "type": 1, "costFragmentID": 600, "costFragmentNumber": 20,
         "composeCostBigType": [2], "composeCostSubType": [1], "composeCostAmount": [900]},
        {"id": 60, "costFragmentID": 601, "costFragmentNumber": 5})");
    // Row id 50 is part 50's level 2 row, so a lookup by the wrong key finds a row that looks
    // plausible. Level 1 lists no upgrade goods, just 30 exp, while level 2 lists 200 of a
    // currency besides its 60 exp.
    DataFixture::Load<config::TableGunPartLevel>(cols::kTableGunPartLevel, R"(
        {"id": 7, "partId": 50, "level": 1, "upgradeExp": 30, "propertyId": [1], "property": [4],
         "decomposeGainsBigType": [2], "decomposeGainsSubType": [8], "decomposeGainsNumber": [12]},
        {"id": 50, "partId": 50, "level": 2, "upgradeExp": 60, "upgradeCostType": [2], "upgradeCostId": [1],
         "upgradeCost": [200], "propertyId": [1], "property": [6]},
        {"id": 8, "partId": 60, "level": 1, "upgradeExp": 10, "propertyId": [19], "property": [3]})");
    DataFixture::Load<config::TableGunPartType>(
        cols::kTableGunPartType, R"({"id": 1, "descriptionID": "PART_TYPE_1_DESC", "icon": "tab_1"})");
}

class GunPartDataTest : public ::testing::Test {
protected:
    GunPartDataTest() { LoadPartTables(); }

    // Makes a new part on each call and does not add it to the fakes. A part counts as owned once
    // the test puts it in m_fakes.guns->parts.
    std::shared_ptr<GunPartData> Part(std::int64_t uid, std::int32_t id, std::int32_t level) {
        auto part = GoodsFactory::Empty<GunPartData>();
        part->SetData(uid, id, level);
        return part;
    }

    DataFixture m_data;
    testing::ArsenalFakes m_fakes;
};

TEST_F(GunPartDataTest, AFactoryPartIsOnePartAtLevelOne) {
    // The amount of 7 is ignored: a part is a single object with its own uid and level, so the
    // result has amount 1.
    const GoodsPtr reward = GoodsFactory::Create(GoodsType::GUN_PART, 3, 50, 7);
    ASSERT_TRUE(reward->isGunPart());
    const auto& part = static_cast<const GunPartData&>(*reward);
    EXPECT_EQ(part.amount(), 1);
    EXPECT_EQ(part.level(), 1);
    EXPECT_EQ(part.icon(), "icon_scope");
    EXPECT_EQ(part.type(), 1);
    EXPECT_EQ(part.composeCost().goods().size(), 1u);
    EXPECT_EQ(part.decomposeGains().goods().size(), 1u);
    // A level whose row lists no goods costs the part exp alone.
    ASSERT_EQ(part.cost().goods().size(), 1u);
    // The cast gives null for any other goods class, so the assertion has to come before type() is
    // read.
    const auto* partExp = dynamic_cast<const CurrencyData*>(part.cost().goods()[0].get());
    ASSERT_NE(partExp, nullptr) << "the part exp is paid as a currency";
    EXPECT_EQ(partExp->type(), app::CurrencyType::GUN_PART_EXP);
    EXPECT_EQ(part.cost().goods()[0]->amount(), 30);
}

TEST_F(GunPartDataTest, TheLevelRowIsFoundByPartAndLevelNotByTheUid) {
    // The uid's low 32 bits are 50, the id of part 50's level-2 row: a level-1 part must not get it.
    const auto part = Part((std::int64_t{1} << 32) | 50, 50, 1);
    ASSERT_NE(part->tableLevel(), nullptr);
    EXPECT_EQ(part->tableLevel()->id, 7);
    // The lookup takes the part id and the level. A level past the last row gives null, so callers
    // must check.
    EXPECT_EQ(GunPartData::GetTableGunPartLevel(50, 2)->id, 50);
    EXPECT_EQ(GunPartData::GetTableGunPartLevel(50, 3), nullptr);

    const auto second = Part(9, 50, 2);
    // The row's own goods come first and the part exp is added after them, so index 1 holds the 60
    // exp.
    ASSERT_EQ(second->cost().goods().size(), 2u);
    EXPECT_EQ(second->cost().goods()[1]->amount(), 60);
}

TEST_F(GunPartDataTest, TheTopLevelPreviewsNoChange) {
    const auto part = Part(9, 50, 1);
    EXPECT_FALSE(part->isLevelMax());
    // The preview reads the level 2 row, so attack ends at 6.
    EXPECT_FLOAT_EQ(part->levelUpPropertySpan().Get(PropertyType::Attack)->to(), 6.0f);

    const auto top = Part(9, 50, 2);
    EXPECT_TRUE(top->isLevelMax());
    // At the top the next-level copy keeps level 2. The span below therefore compares a level with
    // itself: attack is still listed, with equal ends.
    EXPECT_EQ(top->GetNextLevelData()->level(), 2);
    const PropertySpanCollectionData spans = top->levelUpPropertySpan();
    ASSERT_NE(spans.Get(PropertyType::Attack), nullptr);
    EXPECT_FLOAT_EQ(spans.Get(PropertyType::Attack)->from(), spans.Get(PropertyType::Attack)->to());
}

TEST_F(GunPartDataTest, AMissingLevelRowKeepsWhatThePartHad) {
    auto part = Part(9, 50, 1);
    // No row exists for level 5. The number is stored and the row pointer becomes null, but the
    // attack of 4 and the cost from level 1 stay.
    part->SetLevel(5);
    EXPECT_EQ(part->level(), 5);
    EXPECT_EQ(part->tableLevel(), nullptr);
    EXPECT_FLOAT_EQ(part->property().GetValue(PropertyType::Attack), 4.0f);
    EXPECT_EQ(part->cost().goods().size(), 1u);
    EXPECT_EQ(m_data.log().CountContaining("TableGunPartLevel is NULL -> id: 50  level: 5"), 1u);

    // With no part row the object is still built; its name is empty and the log names the id.
    EXPECT_EQ(Part(9, 77, 1)->name(), "");
    EXPECT_EQ(m_data.log().CountContaining("TableGunPart is null partID=77"), 1u);
}

TEST_F(GunPartDataTest, OnlyUncarriedPartsOfTheFragmentsPartCount) {
    const auto carried = Part(1, 50, 1);
    // Part 2 is of another kind, part 1 will be carried by the gun, and part 3 is the one that
    // should count.
    m_fakes.guns->parts = {Part(2, 60, 1), carried, Part(3, 50, 2)};
    auto carrier = GoodsFactory::Empty<GunData>();
    m_fakes.guns->guns = {carrier};
    // The part fixture loads no gun tables, so the rows that the carrier needs must be in place
    // before its SetData call below.
    DataFixture::Load<config::TableGun>(cols::kTableGun, R"({"id": 1})");
    DataFixture::Load<config::TableGunData>(cols::kTableGunData, R"({"id": 1, "gunTypeID": 1})");
    DataFixture::Load<config::TableGunType>(cols::kTableGunType, R"({"id": 1})");
    // The gun is already in the fake's list as a shared object, so filling it now makes it the
    // carrier of part 1.
    carrier->SetData(10, 1, 1, 1, GunDurabilityType::DURABILITY_NONE, 0, 1, 0, std::nullopt,
                     std::vector<std::int64_t>{1}, 2);

    EXPECT_EQ(carried->equipedGun(), carrier.get());
    EXPECT_EQ(m_fakes.guns->parts[0]->equipedGun(), nullptr);

    const auto fragment = GoodsFactory::Create<GunPartFragmentData>(600, 25);
    // Item 600 leads to part 50. Of its two owned parts one is carried, which leaves a count of
    // one, uid 3.
    EXPECT_EQ(fragment->UnequipedComposedPartCount(), 1);
    EXPECT_EQ(fragment->firstUnequipedComposedPart()->uid(), 3);
}

TEST_F(GunPartDataTest, AFragmentComposesOnceAndThenAllIsExtra) {
    struct Case {
        std::int64_t owned;
        bool partOwned;
        bool canCompose;
        std::int64_t extra;
    };
    // Composing takes 20. With 25 and no part, 5 are left over; with the part already owned all 25
    // are extra; 15 are too few, and the extra is 0, not -5.
    for (const Case c : {Case{25, false, true, 5}, Case{25, true, false, 25}, Case{15, false, false, 0}}) {
        // Without clearing, the part added for the second case would still count as owned in the
        // third.
        m_fakes.guns->parts.clear();
        if (c.partOwned) {
            m_fakes.guns->parts.push_back(Part(4, 50, 1));
        }
        const auto fragment = GoodsFactory::Create<GunPartFragmentData>(600, c.owned);
        EXPECT_EQ(fragment->isComposed(), c.partOwned) << c.owned;
        EXPECT_EQ(fragment->canCompose(), c.canCompose) << c.owned << c.partOwned;
        EXPECT_EQ(fragment->extraAmount(), c.extra) << c.owned << c.partOwned;
    }
    const auto fragment = GoodsFactory::Create<GunPartFragmentData>(600, 1);
    // The last case left the part list empty, so the preview shows part 50 at level 1, ending at
    // attack 4. One fragment is enough for a preview.
    EXPECT_FLOAT_EQ(fragment->propertySpan().Get(PropertyType::Attack)->to(), 4.0f);
    EXPECT_EQ(fragment->collection().goods().size(), 1u);
    // The composed part is a model of what would be made, not an owned part, so it has the default
    // uid.
    EXPECT_EQ(fragment->composedPart()->uid(), GoodsData::DEFAULT_UID);
    EXPECT_EQ(fragment->composedPart()->level(), 1);
}

TEST_F(GunPartDataTest, AFragmentWithoutAPartRowHasNothingToCompose) {
    // No part row uses item 700 as its fragment. The getters then give 0 or empty collections, and
    // the part row and the level row are each reported once.
    const auto fragment = GoodsFactory::Create<GunPartFragmentData>(700, 40);
    EXPECT_EQ(fragment->costFragmentNumber(), 0);
    EXPECT_TRUE(fragment->property().properties().empty());
    EXPECT_TRUE(fragment->collection().goods().empty());
    EXPECT_EQ(m_data.log().CountContaining("TableGunPart is null with id: 700"), 1u);
    EXPECT_EQ(m_data.log().CountContaining("partLevel is null with id: 700"), 1u);
}

TEST_F(GunPartDataTest, APartTypeReadsItsRow) {
    GunPartTypeData type;
    type.SetData(1);
    EXPECT_EQ(type.icon(), "tab_1");
    EXPECT_EQ(type.descriptionID(), "PART_TYPE_1_DESC");
    // The object is filled a second time with an id that has no row. The icon from row 1 is
    // cleared, unlike a part, which keeps its values when a level row is missing.
    type.SetData(2);
    EXPECT_EQ(type.icon(), "");
    EXPECT_EQ(m_data.log().CountContaining("TableGunPartType is null type=2"), 1u);
}

}  // namespace
}  // namespace kestrow::data
