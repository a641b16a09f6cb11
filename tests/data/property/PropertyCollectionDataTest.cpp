// Properties, their collections, spans and the folding of modifiers.
#include <gtest/gtest.h>

#include <vector>

#include "data/property/PropertyData.h"
#include "tests/data/DataFixture.h"
#include "tests/support/CountingAllocator.h"

namespace kestrow::data {
namespace {

constexpr std::string_view kPropertyColumns =
    R"(["id:int", "relatedID:int", "nameID:string", "icon:string", "calculateMode:int", "displayStyle:int",
        "progressBar:bool", "progressBarMaxValue:float"])";

class PropertyCollectionDataTest : public ::testing::Test {
protected:
    // Attack with a bar of 200; modifiers of Attack of each mode at ids 101..105; 40 modifies 39,
    // 39 modifies Attack.
    PropertyCollectionDataTest() {
        // Cells follow kPropertyColumns by position. Row 106 points at Attack like 101 to 105 but
        // has mode 9, for which no folding exists.
        testing::DataFixture::Load<config::TableProperty>(kPropertyColumns, R"(
            [1, 0, "PROP_ATTACK", "icon_attack", 0, 1, true, 200],
            [2, 0, "PROP_DEFENSE", "icon_defense", 0, 1, false, 0],
            [101, 1, "", "", 1, 1, false, 0], [102, 1, "", "", 2, 1, false, 0],
            [103, 1, "", "", 3, 1, false, 0], [104, 1, "", "", 4, 1, false, 0],
            [105, 1, "", "", 5, 1, false, 0], [106, 1, "", "", 9, 1, false, 0],
            [39, 1, "", "", 1, 1, false, 0], [40, 39, "", "", 3, 1, false, 0])");
    }

    testing::DataFixture m_data;
};

TEST_F(PropertyCollectionDataTest, CalculateFoldsEachModeAndDropsTheModifier) {
    struct Case {
        int modifier;
        float value;
        float attack;
    };
    // With Attack at 100, mode 1 adds (105), mode 2 subtracts (95), mode 3 multiplies (200), mode
    // 4 divides (25) and mode 5 adds a share of the value, 100 + 100 * 0.2 = 120. Dividing by 0
    // and the unknown mode 9 leave 100, yet even then the modifier is taken out of the result.
    for (const Case& c : {Case{101, 5, 105}, Case{102, 5, 95}, Case{103, 2, 200}, Case{104, 4, 25},
                          Case{104, 0, 100}, Case{105, 0.2f, 120}, Case{106, 3, 100}}) {
        PropertyCollectionData set;
        set.Add(PropertyType::Attack, 100);
        set.Add(c.modifier, c.value);
        const PropertyCollectionData before = set.Clone();
        // GetCalculated folds into a separate collection, whereas Calculate changes the one it is
        // called on.
        const PropertyCollectionData folded = set.GetCalculated();
        EXPECT_FLOAT_EQ(folded.GetValue(PropertyType::Attack), c.attack) << c.modifier << " " << c.value;
        EXPECT_EQ(folded.Get(c.modifier), nullptr) << c.modifier;
        EXPECT_EQ(set.properties().size(), before.properties().size());  // the original stays
    }
}

TEST_F(PropertyCollectionDataTest, AModifierWithoutItsTargetOrRowStaysAndOrderDecidesChains) {
    PropertyCollectionData orphan;
    // 101 has a row but its target Attack is not in the set, and 999 has no row at all; folding
    // must keep both rather than drop their values.
    orphan.Add(101, 5);
    orphan.Add(999, 1);
    orphan.Calculate();
    EXPECT_EQ(orphan.properties().size(), 2u);

    // 40 comes first: it triples 39 before 39 is added to Attack.
    PropertyCollectionData chain;
    // Modifiers fold in the order they were added. 40 makes 39 into 10 * 2 = 20, then 39 brings
    // Attack to 100 + 20 = 120. With 39 first, Attack would get only 10 and 40 would be left
    // without its target.
    chain.Add(PropertyType::Attack, 100);
    chain.Add(40, 2);
    chain.Add(39, 10);
    chain.Calculate();
    EXPECT_FLOAT_EQ(chain.GetValue(PropertyType::Attack), 120);
    EXPECT_EQ(chain.properties().size(), 1u);
}

TEST_F(PropertyCollectionDataTest, RecalculatingAllocatesNothing) {
    PropertyCollectionData set;
    set.Add(PropertyType::Attack, 100);
    set.Add(PropertyType::Defense, 4);
    set.Add(105, 0.2f);
    // Created after the Add calls so that only the two Calculate calls are counted. The first
    // folds 105 away; were it applied again, Attack would read 144 instead of 120.
    kestrow::testing::AllocationCounter allocations;
    set.Calculate();
    set.Calculate();
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_FLOAT_EQ(set.GetValue(PropertyType::Attack), 120);
}

TEST_F(PropertyCollectionDataTest, AddSumsAndUnequalArraysGiveAnEmptySet) {
    PropertyCollectionData set;
    set.Add(PropertyType::Attack, 5);
    set.Add(PropertyType::Attack, 5);
    EXPECT_EQ(set.properties().size(), 1u);
    EXPECT_FLOAT_EQ(set.GetValue(PropertyType::Attack), 10);
    EXPECT_FLOAT_EQ(set.GetValue(PropertyType::Hp), 0);

    const std::vector<std::int32_t> ids{1, 2};
    // Two ids against one value: the whole input is refused, including the pair that would match.
    const std::vector<float> values{1};
    EXPECT_TRUE(PropertyCollectionData(ids, values).properties().empty());
    EXPECT_EQ(m_data.log().CountContaining("propertyId length  != propertyValue length"), 1u);
}

TEST_F(PropertyCollectionDataTest, NextMinusCurrentShowsOneSidedTypesUnchanged) {
    PropertyCollectionData current, next;
    current.Add(PropertyType::Attack, 100);
    current.Add(PropertyType::Hp, 30);
    next.Add(PropertyType::Attack, 150);
    next.Add(PropertyType::Defense, 7);
    // The right operand supplies from and the left one to. Attack runs 100 to 150 and fills 150 /
    // 200 = 0.75 of its bar. Hp is missing in next and Defense in current; each gets the one known
    // value at both ends, so nothing is shown as gained or lost.
    const PropertySpanCollectionData spans = next - current;
    ASSERT_EQ(spans.spans().size(), 3u);
    const PropertySpanData* attack = spans.Get(PropertyType::Attack);
    EXPECT_FLOAT_EQ(attack->from(), 100);
    EXPECT_FLOAT_EQ(attack->to(), 150);
    EXPECT_FLOAT_EQ(attack->max(), 200);
    EXPECT_FLOAT_EQ(attack->toFill(), 0.75f);
    EXPECT_FLOAT_EQ(spans.Get(PropertyType::Hp)->incr(), 0);
    const PropertySpanData* defense = spans.Get(PropertyType::Defense);
    EXPECT_FLOAT_EQ(defense->from(), 7);
    EXPECT_FLOAT_EQ(defense->incr(), 0);
    EXPECT_FLOAT_EQ(defense->fromFill(), 0);  // the row's bar maximum is 0
}

TEST_F(PropertyCollectionDataTest, SpansAreCopiedAndAddingOneSumsAndResetsTheMaximum) {
    PropertySpanCollectionData spans;
    PropertySpanData mine(PropertyType::Attack, 10, 20, 50);
    spans.Add(mine);
    mine.SetValue(0, 0, 1);  // the caller's later change leaves the set as it was
    EXPECT_FLOAT_EQ(spans.Get(PropertyType::Attack)->to(), 20);
    EXPECT_FLOAT_EQ(spans.Get(PropertyType::Attack)->max(), 50);

    // 10 + 1 and 20 + 2 are summed, but the maximum falls back to the bar value 200 of the row,
    // although both spans were given 50.
    spans.Add(PropertySpanData(PropertyType::Attack, 1, 2, 50));
    EXPECT_FLOAT_EQ(spans.Get(PropertyType::Attack)->from(), 11);
    EXPECT_FLOAT_EQ(spans.Get(PropertyType::Attack)->to(), 22);
    EXPECT_FLOAT_EQ(spans.Get(PropertyType::Attack)->max(), 200);
}

TEST_F(PropertyCollectionDataTest, SpansOfTwoTypesReportAndKeepTheFirst) {
    // The subtraction takes its start from the right operand, Attack 9. The types differ, so the 3
    // of Hp is ignored and the span stays flat at 9.
    const PropertySpanData span = PropertyData(PropertyType::Hp, 3) - PropertyData(PropertyType::Attack, 9);
    EXPECT_EQ(span.type(), PropertyType::Attack);
    EXPECT_FLOAT_EQ(span.from(), 9);
    EXPECT_FLOAT_EQ(span.to(), 9);
    EXPECT_EQ(m_data.log().CountContaining("Wrong Property Type for span"), 1u);
    // An id without a row still makes a usable property: its name reads empty and its mode 0.
    EXPECT_EQ(PropertyData(999, 1).name(), "");
    EXPECT_EQ(PropertyData(999, 1).calculateMode(), 0);
}

}  // namespace
}  // namespace kestrow::data
