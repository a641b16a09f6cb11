// The profession model: filling from records, experience, chips and properties, power, builds.
#include <gtest/gtest.h>

#include <cmath>

#include "config/rows/ArsenalRows.h"
#include "data/goods/GoodsFactory.h"
#include "data/gun/GunData.h"
#include "data/profession/ProfessionData.h"
#include "framework/util/DateTime.h"
#include "net/clock/GameTimer.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/ArsenalFakes.h"
#include "tests/data/DataFixture.h"
#include "tests/data/GoodsFixtures.h"

namespace kestrow::data {
namespace {

namespace cols = testing::columns;
using testing::DataFixture;

// Profession 1 with levels 1-4 (next exp 100, 200, 300, 0; level 3 needs player level 10) and
// promotions 1-2; profession 2 has no level rows.
void LoadProfessionTables() {
    DataFixture::Load<config::TableProfessionData>(cols::kTableProfessionData, R"(
        {"id": 1, "image": "image_1", "energyIncreasePerSecond": 2.5}, {"id": 2})");
    // Row ids and levels are separate numbers: level 3 is row 13. The three upgrade cost arrays
    // are parallel and give level 1 a single cost of 300.
    DataFixture::Load<config::TableProfessionLevel>(cols::kTableProfessionLevel, R"(
        {"id": 11, "profession": 1, "level": 1, "nextExp": 100, "hp": 1000, "defense": 10,
         "upgradeCostType": [2], "upgradeCostId": [1], "upgradeCost": [300]},
        {"id": 12, "profession": 1, "level": 2, "nextExp": 200, "hp": 1000, "defense": 10},
        {"id": 13, "profession": 1, "level": 3, "nextExp": 300, "needPlayerLevel": 10, "hp": 1200},
        {"id": 14, "profession": 1, "level": 4, "nextExp": 0, "needPlayerLevel": 20, "hp": 1400})");
    // The multipliers apply to the level row's values, so level 2 with promotion 2 has 1000 * 1.5
    // = 1500 hp.
    DataFixture::Load<config::TableProfessionPromote>(cols::kTableProfessionPromote, R"(
        {"id": 101, "professionId": 1, "promote": 1, "mulHp": 1, "mulDefense": 1},
        {"id": 102, "professionId": 1, "promote": 2, "mulHp": 1.5, "mulDefense": 1})");
    // Row 5 belongs to the other profession and comes first, so a lookup that skipped the
    // profession filter would pick it.
    DataFixture::Load<config::TableProfessionModel>(cols::kTableProfessionModel, R"(
        {"id": 5, "professionID": 2}, {"id": 6, "professionID": 1}, {"id": 7, "professionID": 1})");
    DataFixture::Load<config::TableCurrency>(testing::kCurrencyColumns,
                                             R"([1, "CUR_FUND", "", "", "", "", "", 1])");
}

// The record carries neither cups nor a build. Tests that need them add them to the result, and
// the absence of a build matters, because such a record keeps the one already there.
message::ProfessionInfo Record(std::int32_t id, std::int32_t level, std::int64_t exp,
                               std::int32_t promote = 1) {
    message::ProfessionInfo info;
    info.set_professionid(id);
    info.set_professionlevel(level);
    info.set_exp_value(exp);
    info.set_promote(promote);
    return info;
}

class ProfessionDataTest : public ::testing::Test {
protected:
    ProfessionDataTest() { LoadProfessionTables(); }

    // Fills the defaults from the tables first and then lays the record over them. A record alone
    // takes a different path, which the test with missing rows covers.
    std::unique_ptr<ProfessionData> Profession(const message::ProfessionInfo& info) {
        auto profession = std::make_unique<ProfessionData>();
        profession->SetDataDefault(info.professionid());
        profession->SetData(info);
        return profession;
    }

    DataFixture m_data;
    testing::ArsenalFakes m_fakes;
};

TEST_F(ProfessionDataTest, ADefaultProfessionIsLockedAtLevelOneWithAnEmptyBuild) {
    ProfessionData profession;
    profession.SetDataDefault(1);
    EXPECT_TRUE(profession.isLocked());
    EXPECT_EQ(profession.level(), 1);
    EXPECT_EQ(profession.promote(), 1);
    EXPECT_EQ(profession.levelExp(), 0);
    EXPECT_EQ(profession.cups(), 0);
    EXPECT_EQ(profession.build().primaryGunUID(), 0);
    EXPECT_TRUE(profession.build().accessories().empty());
    EXPECT_TRUE(profession.accessories().empty());
    // The single cost comes from the level 1 row.
    EXPECT_EQ(profession.levelUpCost().goods().size(), 1u);
    ASSERT_EQ(profession.modelDataList().size(), 2u);
    // Of the two models of profession 1, rows 6 and 7, the first in the table is the current one.
    EXPECT_EQ(profession.modelData()->tableProfessionModel()->id, 6);
    // The profession row's energyIncreasePerSecond is what appears as the Recharge property.
    EXPECT_FLOAT_EQ(profession.baseProperties().GetValue(PropertyType::Recharge), 2.5f);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_data.log().lines.empty()) << m_data.log().lines.front();
}

TEST_F(ProfessionDataTest, TheWholeExperienceReachesALevel) {
    struct Case {
        std::int64_t levelExp;
        std::int64_t total;
        std::int32_t reached;
    };
    // The total adds the cost of the levels already passed: at level 2 that is 100 plus the
    // level's own experience. Level 3 needs 100 + 200 = 300 and level 4 needs 600, so 299 stays at
    // 2 and 300 reaches 3. 1000 stays at 4, the last row.
    for (const Case c :
         {Case{50, 150, 2}, Case{199, 299, 2}, Case{200, 300, 3}, Case{500, 600, 4}, Case{900, 1000, 4}}) {
        const auto profession = Profession(Record(1, 2, c.levelExp));
        EXPECT_EQ(profession->levelTotalExp(), c.total) << c.levelExp;
        EXPECT_EQ(profession->curOwnProfExpCanLevelUp2MaxLevel(), c.reached) << c.levelExp;
    }
    EXPECT_EQ(Profession(Record(1, 1, 0))->maxLevel(), 4);
    // Without level rows both the maximum and the level that can be reached are 0, even with 40
    // experience in hand.
    EXPECT_EQ(Profession(Record(2, 1, 0))->maxLevel(), 0);
    EXPECT_EQ(Profession(Record(2, 1, 40))->curOwnProfExpCanLevelUp2MaxLevel(), 0);
}

TEST_F(ProfessionDataTest, CanUpgradeNeedsOwnershipExperienceAndTheAccountLevel) {
    m_fakes.account->level = 10;
    // The experience needed comes from the current level's row, 200 for level 2, and the player
    // level from the next one, 10 for level 3. Both bounds are inclusive.
    EXPECT_TRUE(Profession(Record(1, 2, 200))->canUpgrade());
    EXPECT_FALSE(Profession(Record(1, 2, 199))->canUpgrade()) << "too little experience";
    m_fakes.account->level = 9;
    EXPECT_FALSE(Profession(Record(1, 2, 200))->canUpgrade()) << "the account is below level 10";

    ProfessionData locked;
    locked.SetDataDefault(1);
    // Experience can be added while locked. With 500 where 100 is needed and an account at level
    // 50, the lock is the only reason left to refuse.
    locked.AddExp(500);
    m_fakes.account->level = 50;
    EXPECT_FALSE(locked.canUpgrade());

    // Level 4 has no next row, so 900 experience changes nothing and the player level needed for
    // the next step reads 0.
    const auto top = Profession(Record(1, 4, 900));
    EXPECT_TRUE(top->isLevelMax());
    EXPECT_FALSE(top->canUpgrade());
    EXPECT_EQ(top->nextLevelNeedPlayerLevel(), 0);
}

TEST_F(ProfessionDataTest, ChipsAddToTheDisplayedProperties) {
    // The percentage applies to the base alone and the flat part is added afterwards: 1000 * 1.1 +
    // 50 = 1150. Adding the flat part first would give 1155.
    auto chip = std::make_shared<testing::FakeChip>();
    chip->props.Add(PropertyType::Hp_Percent, 0.1f);
    chip->props.Add(PropertyType::Hp, 50.0f);
    m_fakes.professions->chips[77] = chip;

    message::ProfessionInfo info = Record(1, 1, 0);
    auto* slot = info.mutable_professionbuildinfo()->add_accessories();
    slot->set_indexofprofessionslots(0);
    slot->set_uniqueid(77);
    // Uid 78 is not registered with the fake, so this slot refers to a chip that cannot be found.
    slot = info.mutable_professionbuildinfo()->add_accessories();
    slot->set_indexofprofessionslots(1);
    slot->set_uniqueid(78);
    const auto profession = Profession(info);

    const PropertySpanData* hp = profession->displayPropertySpan().Get(PropertyType::Hp);
    ASSERT_NE(hp, nullptr);
    // from() is the value without chips and to() the value with them; for a profession without
    // chips both are 1000.
    EXPECT_FLOAT_EQ(hp->from(), 1000.0f);
    EXPECT_FLOAT_EQ(hp->to(), 1150.0f);
    EXPECT_EQ(profession->accessories().size(), 1u) << "the unknown chip is skipped";
    EXPECT_EQ(
        m_data.log().CountContaining("Profession 1 Equiped an Accessory is Null with slot 1 and uid 78."),
        1u);

    const auto bare = Profession(Record(1, 1, 0));
    EXPECT_FLOAT_EQ(bare->displayPropertySpan().Get(PropertyType::Hp)->to(), 1000.0f);
}

TEST_F(ProfessionDataTest, ThreeChipsOfOneSuitMakeASuit) {
    auto suitSkill = std::make_shared<SkillData>();
    // Chips 1 to 3 belong to suit 5 and chip 4 to suit 9. They share one skill object, so a null
    // suit skill further down comes from the mismatch and not from a chip lacking a skill.
    for (std::int64_t uid : {1, 2, 3, 4}) {
        auto chip = std::make_shared<testing::FakeChip>();
        chip->suit = uid == 4 ? 9 : 5;
        chip->suitSkill = suitSkill;
        m_fakes.professions->chips[uid] = chip;
    }
    auto profession = Profession(Record(1, 1, 0));
    // The last two arguments are the slot and the chip's uid, and the flag after the build type is
    // false for putting on and true for taking off.
    profession->UpdateBuild(ProfessionBuildType::ACCESSORY, false, 0, 0, 0, 0, 1);
    profession->UpdateBuild(ProfessionBuildType::ACCESSORY, false, 0, 0, 0, 1, 2);
    EXPECT_FALSE(profession->isAccessoriesSuited()) << "two chips";
    profession->UpdateBuild(ProfessionBuildType::ACCESSORY, false, 0, 0, 0, 2, 4);
    EXPECT_FALSE(profession->isAccessoriesSuited()) << "different suits";
    EXPECT_EQ(profession->accessorySuitSkill(), nullptr);
    // Chip 3 goes into slot 2, where chip 4 was. It takes that chip's place, which leaves three
    // chips of suit 5.
    profession->UpdateBuild(ProfessionBuildType::ACCESSORY, false, 0, 0, 0, 2, 3);
    EXPECT_TRUE(profession->isAccessoriesSuited());
    EXPECT_EQ(profession->accessorySuitSkill(), suitSkill);
    // Taking off passes uid 0, so the slot alone decides which chip goes. Slots 0 and 1 keep
    // theirs.
    profession->UpdateBuild(ProfessionBuildType::ACCESSORY, true, 0, 0, 0, 2, 0);
    EXPECT_EQ(profession->accessories().size(), 2u);
}

TEST_F(ProfessionDataTest, ZeroDenominatorsGiveZeroPowerReportedOnce) {
    // No formula constants: the defence avoidance and the power quotient have zero denominators.
    const auto profession = Profession(Record(2, 1, 0));
    // Dividing floats by zero would give infinity or NaN, so a zero denominator has to be caught
    // and turned into 0. The call is repeated to show that later ones do not report again.
    for (int i = 0; i < 3; ++i) {
        const float power = profession->GetPower();
        EXPECT_TRUE(std::isfinite(power));
        EXPECT_EQ(power, 0.0f);
    }
    EXPECT_EQ(m_data.log().CountContaining("zero denominator in defence avoidance"), 1u);
    EXPECT_EQ(m_data.log().CountContaining("zero denominator in fighting power"), 1u);
}

TEST_F(ProfessionDataTest, BuildsChangeOnlyThroughBuildRecordsAndReplies) {
    message::ProfessionInfo info = Record(1, 2, 10);
    info.mutable_professionbuildinfo()->set_primarygununiqueid(5);
    info.mutable_professionbuildinfo()->set_secondgununiqueid(6);
    auto* chosen = info.mutable_professionbuildinfo()->add_professionchooseskillinfo();
    chosen->set_professionskillid(3);
    chosen->set_chooseskillid(31);
    auto profession = Profession(info);
    // The second record has a new level and promotion but no build. Guns and chosen skills
    // therefore stay, while the properties are worked out again: 1200 hp at level 3 times 1.5 is
    // 1800.
    profession->SetData(Record(1, 3, 0, 2));
    EXPECT_EQ(profession->level(), 3);
    EXPECT_EQ(profession->primaryGunUID(), 5) << "a record without a build keeps the build";
    EXPECT_EQ(profession->build().GetSelectedSkillID(3), 31);
    EXPECT_FLOAT_EQ(profession->baseProperties().GetValue(PropertyType::Hp), 1800.0f);

    DataFixture::Load<config::TableGun>(cols::kTableGun, R"({"id": 1})");
    DataFixture::Load<config::TableGunData>(cols::kTableGunData, R"({"id": 1, "gunTypeID": 1})");
    DataFixture::Load<config::TableGunType>(cols::kTableGunType, R"({"id": 1})");
    for (std::int64_t uid : {5, 6}) {
        auto gun = GoodsFactory::Empty<GunData>();
        gun->SetData(uid, 1, 1, 1, GunDurabilityType::DURABILITY_NONE, 0, 1, 0, std::nullopt, std::nullopt,
                     0);
        // The guns are registered after the profession was filled. The build holds uids, and
        // handHoldGun() looks the gun up when asked, so it still finds them.
        m_fakes.guns->guns.push_back(gun);
    }
    EXPECT_EQ(profession->handHoldGun()->uid(), 5);
    // Taking off the primary gun resets its uid to 0 and its data to null, and the gun in hand
    // becomes the second one, uid 6.
    profession->UpdateBuild(ProfessionBuildType::PRIM_GUN, true, 5, 0, 0, 0, 0);
    EXPECT_EQ(profession->primaryGunUID(), 0);
    EXPECT_EQ(profession->primaryGunData(), nullptr);
    EXPECT_EQ(profession->handHoldGun()->uid(), 6);

    // The level experience was already 0 from the second record; taking 50 away stops at 0 and
    // does not go negative.
    profession->DecreaseExp(50);
    EXPECT_EQ(profession->levelExp(), 0);
}

TEST_F(ProfessionDataTest, BuiltGunsAreNewUntilABuildHoldsThem) {
    net::GameTimer::CreateInstance()->SetServerTimeStamp(
        framework::DateTime(2026, 6, 1, 0, 0, 0, 0, framework::DateTimeKind::Utc).ToUnixMilliseconds());
    DataFixture::Load<config::TableGun>(cols::kTableGun, R"({"id": 1})");
    DataFixture::Load<config::TableGunData>(cols::kTableGunData, R"({"id": 1, "gunTypeID": 1})");
    DataFixture::Load<config::TableGunType>(cols::kTableGunType, R"({"id": 1})");
    for (std::int64_t uid : {5, 6, 7}) {
        auto gun = GoodsFactory::Empty<GunData>();
        gun->SetData(uid, 1, 1, 1, GunDurabilityType::DURABILITY_NONE, 0, 1, 0, std::nullopt, std::nullopt,
                     0);
        EXPECT_TRUE(gun->isNew()) << uid;
        // The guns must be registered before the profession is filled below, because filling it
        // from a record is what clears the badge of the gun in its build.
        m_fakes.guns->guns.push_back(gun);
    }
    const auto& guns = m_fakes.guns->guns;

    message::ProfessionInfo info = Record(1, 2, 10);
    info.mutable_professionbuildinfo()->set_primarygununiqueid(5);
    auto profession = Profession(info);
    // The record's build names gun 5 only, so gun 6 keeps its badge until UpdateBuild puts it in
    // the second slot. Both ways into a build clear it.
    EXPECT_FALSE(guns[0]->isNew());
    EXPECT_TRUE(guns[1]->isNew());
    profession->UpdateBuild(ProfessionBuildType::SND_GUN, false, 6, 0, 0, 0, 0);
    EXPECT_FALSE(guns[1]->isNew());
    EXPECT_TRUE(guns[2]->isNew()) << "a gun outside every build keeps its badge";
}

TEST_F(ProfessionDataTest, PreviewsAreUnlockedCopiesOneStepOn) {
    message::ProfessionInfo info = Record(1, 2, 10);
    info.set_cups(40);
    info.mutable_professionbuildinfo()->set_primarygununiqueid(5);
    const auto profession = Profession(info);
    // The preview is one level on, keeps the build and drops the 40 cups.
    const auto next = profession->GetNextLevelData();
    EXPECT_EQ(next->level(), 3);
    EXPECT_FALSE(next->isLocked());
    EXPECT_EQ(next->cups(), 0);
    EXPECT_EQ(next->primaryGunUID(), 5);
    const auto promoted = profession->GetNextPromoteData();
    EXPECT_EQ(promoted->promote(), 2);
    // The level stays at 2 in this preview, so the base of 1000 hp is multiplied by the next
    // promotion's 1.5.
    EXPECT_FLOAT_EQ(promoted->baseProperties().GetValue(PropertyType::Hp), 1500.0f)
        << "the new multiplier shows";
    // The previews are separate objects: the source keeps its level and its own 1000 hp.
    EXPECT_EQ(profession->level(), 2);
    EXPECT_FLOAT_EQ(profession->baseProperties().GetValue(PropertyType::Hp), 1000.0f);
}

TEST_F(ProfessionDataTest, MissingRowsLeaveAPartlyFilledProfession) {
    ProfessionData unknown;
    // No defaults are set first, and profession 9 has no row. The id, the unlocking and the
    // experience are taken over regardless, but the level depends on the row and stays at 1.
    unknown.SetData(Record(9, 3, 70));
    EXPECT_EQ(unknown.id(), 9);
    EXPECT_FALSE(unknown.isLocked());
    EXPECT_EQ(unknown.levelExp(), 70);
    EXPECT_EQ(unknown.level(), 1) << "the level is not stored without the profession row";
    EXPECT_EQ(m_data.log().CountContaining("TableProfessionData is null id:9"), 1u);

    ProfessionData battle;
    // This overload takes row ids, not a promotion and a level: promotion row 102 gives profession
    // 1 at promotion 2, and level row 13 gives level 3. It does not unlock the profession, unlike
    // a record.
    battle.SetData(102, 13);
    EXPECT_EQ(battle.id(), 1);
    EXPECT_EQ(battle.promote(), 2);
    EXPECT_EQ(battle.level(), 3);
    EXPECT_TRUE(battle.isLocked());
    // With an unknown promotion row the call changes nothing, so the values of the previous call
    // remain.
    battle.SetData(103, 13);
    EXPECT_EQ(battle.promote(), 2) << "nothing is set without the promotion row";
    EXPECT_EQ(m_data.log().CountContaining("TableProfessionPromote is null promoteID:103"), 1u);
}

}  // namespace
}  // namespace kestrow::data
