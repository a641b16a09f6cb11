// The sample arsenal content loads with no error and builds its guns and professions cleanly.
#include <gtest/gtest.h>

#include "config/rows/ArsenalRows.h"
#include "data/goods/GoodsFactory.h"
#include "data/gun/GunData.h"
#include "data/gun/GunPartData.h"
#include "data/profession/ProfessionData.h"
#include "tests/data/ArsenalFakes.h"
#include "tests/data/SampleContent.h"

namespace kestrow::data {
namespace {

// Loads the sample tables and builds guns, parts, fragments and professions from them, checking
// figures that depend on several tables fitting together. The fakes stay as they were constructed,
// so nothing is added to the owned guns and parts. Loading must succeed before anything is built,
// hence the assertion that ends the test early.
TEST(ArsenalSampleContent, GunsPartsAndProfessionsBuildFromTheSampleTables) {
    testing::SampleContent content;
    testing::ArsenalFakes fakes;
    ASSERT_TRUE(content.LoadTables());

    for (const std::int32_t output : {1001, 1002, 1003}) {
        const auto gun = GoodsFactory::Create<GunData>(output, 1);
        EXPECT_GT(gun->GetPower(), 0.0f) << output;
        EXPECT_EQ(gun->partSlotCount(), 3) << output;
        EXPECT_FALSE(gun->decomposeData().gains().goods().empty()) << output;
    }
    for (const std::int32_t part : {501, 502, 503}) {
        auto owned = GoodsFactory::Empty<GunPartData>();
        owned->SetData(part, part, 2);
        EXPECT_EQ(owned->property().properties().size(), 1u) << part;
        // The fragment ids lie 100 above the part ids, so part 501 is composed from item 601.
        // Twenty fragments must be enough.
        EXPECT_TRUE(GoodsFactory::Create<GunPartFragmentData>(part + 100, 20)->canCompose()) << part;
    }
    for (const std::int32_t id : {1, 2}) {
        ProfessionData profession;
        profession.SetDataDefault(id);
        EXPECT_EQ(profession.maxLevel(), 4) << id;
        EXPECT_EQ(profession.skillGroups().size(), 3u) << id;
        EXPECT_NE(profession.activeSkill(), nullptr) << id;
        EXPECT_NE(profession.ultimateSkill(), nullptr) << id;
        EXPECT_GT(profession.GetNextPromoteData()->baseProperties().GetValue(PropertyType::Hp),
                  profession.baseProperties().GetValue(PropertyType::Hp));
    }
    EXPECT_EQ(config::TableProfessionAccessory::GetIntAll()->Count(), 3u);
    EXPECT_EQ(config::TableProfessionAccessoryLevel::GetIntAll()->Count(), 3u);
    // Checked last, so that it also covers whatever the builds above reported.
    EXPECT_TRUE(content.NothingReported());
}

}  // namespace
}  // namespace kestrow::data
