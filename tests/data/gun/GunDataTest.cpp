// The gun model: level scan, stage-up rules, durability, properties with parts, previews and
// missing rows.
#include <gtest/gtest.h>

#include <cmath>

#include "config/rows/ArsenalRows.h"
#include "data/goods/GoodsFactory.h"
#include "data/gun/GunData.h"
#include "framework/storage/LocalDataSerializer.h"
#include "framework/storage/LocalDataUtil.h"
#include "framework/util/DateTime.h"
#include "net/clock/GameTimer.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/ArsenalFakes.h"
#include "tests/data/DataFixture.h"

namespace kestrow::data {
namespace {

namespace cols = testing::columns;
using testing::DataFixture;

// Group 7: stage 1 is levels 1-10 (100 exp each), stage 2 levels 11-12 carried from profession
// level 5. Gun 1 is an ordinary gun, gun 2 a special one (type 100).
void LoadGunTables() {
    // The list has a single entry, the gun count for stage 1. Later stages have none.
    DataFixture::Load<config::TableConst>(R"(["id:int", "key:string", "type:string", "value:string"])",
                                          R"([135, "gunStageUpgradeNum", "int[]", "2"])");
    DataFixture::Load<config::TableGun>(cols::kTableGun, R"({"id": 1}, {"id": 2})");
    // Gun 1 names professions 3 and 4 for the primary place and 4 and 5 for the second; the scan
    // test expects them merged as 3, 4, 5, with 4 listed once.
    DataFixture::Load<config::TableGunData>(cols::kTableGunData, R"(
        {"id": 1, "gunTypeID": 1, "gunLevelGroupId": 7, "forProfessionAsPrimary": [3, 4],
         "forProfessionAsSecond": [4, 5], "fireRate": 600, "displayProperties": [1, 13]},
        {"id": 2, "gunTypeID": 100, "gunLevelGroupId": 7})");
    DataFixture::Load<config::TableGunType>(cols::kTableGunType, R"({"id": 1}, {"id": 100})");
    std::string levels;
    // Builds twelve rows with ids 101 to 112. Level 10 is the last of stage 1; level 11 becomes
    // display level 1 of stage 2 with carrying level 5.
    for (int lv = 1; lv <= 12; ++lv) {
        const bool second = lv > 10;
        // The std::string on the right makes this a string concatenation, since two character
        // pointers cannot be added. The comma goes before each row but the first.
        levels += (lv > 1 ? "," : "") + std::string(R"({"id": )") + std::to_string(100 + lv) +
                  R"(, "gunLevelGroupId": 7, "gunLevel": )" + std::to_string(lv) + R"(, "displayLevel": )" +
                  std::to_string(second ? lv - 10 : lv) + R"(, "gunStage": )" + (second ? "2" : "1") +
                  R"(, "carryingLevel": )" + (second ? "5" : "1") + R"(, "upgradeExp": 100, "attack": 10})";
    }
    DataFixture::Load<config::TableGunLevel>(cols::kTableGunLevel, levels);
    // Both guns have a row for promotion 1 alone. Gun 1's factor of 2 turns the level's attack of
    // 10 into 20.
    DataFixture::Load<config::TableGunPromote>(cols::kTableGunPromote, R"(
        {"id": 11, "gunDataId": 1, "promote": 1, "mulAttack": 2},
        {"id": 21, "gunDataId": 2, "promote": 1, "mulAttack": 1})");
    DataFixture::Load<config::TableGunModel>(cols::kTableGunModel, R"(
        {"id": 1, "gunID": 1, "promote": 1, "modelPath": "m1"}, {"id": 2, "gunID": 2, "promote": 1})");
    // Just the level 10 row lists a yield, and there is no row for gun type 100.
    DataFixture::Load<config::TableGunDecompose>(cols::kTableGunDecompose, R"(
        {"id": 1, "gunType": 1, "promote": 1, "level": 10, "gainsType": [2], "gainsSubType": [1], "gainsAmount": [40]},
        {"id": 2, "gunType": 1, "promote": 1, "level": 5})");
    // The durability value is in milliseconds: 60000 is the 60 seconds that the time-limit test
    // steps through.
    DataFixture::Load<config::TableGunOutput>(cols::kTableGunOutput, R"(
        {"id": 900, "gunDataId": 1, "initPromote": 1, "initLevel": 2, "gunDurabilityType": 1,
         "gunDurabilityValue": 60000, "gunPartNumber": 2})");
    DataFixture::Load<config::TableGunPart>(cols::kTableGunPart, R"({"id": 50})");
    // Property 1 is a flat attack bonus, 4 at level 1 and 6 at level 2. Property 7 is a modifier
    // of 0.5 at both levels.
    DataFixture::Load<config::TableGunPartLevel>(cols::kTableGunPartLevel, R"(
        {"id": 1, "partId": 50, "level": 1, "propertyId": [1, 7], "property": [4, 0.5]},
        {"id": 2, "partId": 50, "level": 2, "propertyId": [1, 7], "property": [6, 0.5]})");
    // Row 7 names property 1 as related, which ties the modifier to attack.
    DataFixture::Load<config::TableProperty>(
        R"(["id:int", "relatedID:int", "nameID:string", "icon:string", "calculateMode:int"])",
        R"([1, 0, "", "", 0], [7, 1, "", "", 5], [13, 0, "", "", 0])");
}

// Fills a gun without a durability limit, at promotion 1 and with amount 1. Nothing is added to
// the fakes, so a test that needs the gun to count as owned must put it there itself.
std::shared_ptr<GunData> MakeGun(std::int64_t uid, std::int32_t level, std::int32_t exp,
                                 std::optional<std::vector<std::int64_t>> parts = std::nullopt,
                                 std::int32_t slots = 0, std::int32_t id = 1) {
    auto gun = GoodsFactory::Empty<GunData>();
    gun->SetData(uid, id, level, 1, GunDurabilityType::DURABILITY_NONE, 0, 1, exp, std::nullopt, parts,
                 slots);
    return gun;
}

class GunDataTest : public ::testing::Test {
protected:
    // Owned guns record when they were first seen, on the server clock.
    GunDataTest() {
        LoadGunTables();
        framework::IO::LocalDataUtil::SetHandler(std::make_unique<framework::IO::LocalDataSerializer>(
            m_data.engine().persistentDir() / "LocalData"));
        // A fixed UTC instant keeps the recorded time independent of the machine's clock and time
        // zone.
        net::GameTimer::CreateInstance()->SetServerTimeStamp(
            framework::DateTime(2026, 6, 1, 0, 0, 0, 0, framework::DateTimeKind::Utc).ToUnixMilliseconds());
    }

    DataFixture m_data;
    // Declared after m_data, so the fakes are constructed after the fixture and destroyed before
    // it.
    testing::ArsenalFakes m_fakes;
};

TEST_F(GunDataTest, TheLevelScanGivesTheStageNeedAndTheMaxima) {
    const auto gun = MakeGun(9, 5, 30);
    // Levels 5 to 10 are six steps of 100 exp, and the 30 already gained are taken off, which
    // leaves 570.
    EXPECT_EQ(gun->stageNeedExp(), 6 * 100 - 30);
    // The display maximum is the top of the current stage, while the maximum level and stage run
    // over the whole level group.
    EXPECT_EQ(gun->displayMaxLevel(), 10);
    EXPECT_EQ(gun->maxLevel(), 12);
    EXPECT_EQ(gun->maxStage(), 2);
    EXPECT_EQ(gun->level(), 5);
    EXPECT_EQ(gun->stage(), 1);
    EXPECT_EQ(gun->quality(), 1);
    EXPECT_EQ(gun->modelPath(), "m1");
    EXPECT_EQ(gun->canUseProfessions(), (std::vector<std::int32_t>{3, 4, 5}));
    EXPECT_FLOAT_EQ(gun->baseProperty().GetValue(PropertyType::Attack), 20.0f);
    ASSERT_EQ(gun->displayProperty().properties().size(), 2u);
    EXPECT_EQ(gun->displayProperty().properties()[1].type(), PropertyType::FireRate);
    // The message is evaluated just when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(m_data.log().lines.empty()) << m_data.log().lines.front();
}

TEST_F(GunDataTest, StageUpCostGunCountFollowsTheConstantList) {
    struct Case {
        std::int32_t level;
        std::int32_t expected;
    };
    // The list names stage 1 only (2 guns); level 0 has no row (stage 0), level 11 is of stage 2.
    for (const Case c : {Case{0, 0}, Case{4, 2}, Case{11, 0}}) {
        EXPECT_EQ(MakeGun(9, c.level, 0)->stageUpCostGunCount(), c.expected) << c.level;
    }
}

TEST_F(GunDataTest, AFullStageWaitsForTheStageUpWhateverCardsAreOwned) {
    // Each entry is the exp of a card and the number owned: ten cards of 1000 exp, far more than
    // either gun needs. Level 10 with 100 of 100 exp is nevertheless blocked, because the next
    // level belongs to stage 2.
    m_fakes.items->cards = {{1000.0f, 10}};
    const auto waiting = MakeGun(1, 10, 100);
    EXPECT_TRUE(waiting->needStageUp());
    EXPECT_FALSE(waiting->canLevelUp());

    const auto midStage = MakeGun(2, 4, 50);
    EXPECT_FALSE(midStage->needStageUp());
    EXPECT_TRUE(midStage->canLevelUp());
    // The same gun object gives a new answer after the cards change, so the owned cards are read
    // at call time.
    m_fakes.items->cards = {{10.0f, 4}};
    EXPECT_FALSE(midStage->canLevelUp()) << "40 exp of cards for the 50 still needed";
}

TEST_F(GunDataTest, OnlyUncarriedSpareGunsOfTheSameStageCountForAStageUp) {
    const auto gun = MakeGun(1, 10, 100);
    // A stage-up from stage 1 takes two spare guns. The list holds the gun itself and three
    // others, each testing a different rule.
    m_fakes.guns->guns = {gun, MakeGun(2, 3, 0), MakeGun(3, 2, 0), MakeGun(4, 11, 0)};
    auto carrier = std::make_unique<ProfessionData>();
    DataFixture::Load<config::TableProfessionData>(cols::kTableProfessionData, R"({"id": 3})");
    message::ProfessionInfo info;
    info.set_professionid(3);
    info.set_professionlevel(4);
    // This is the link that makes gun 3 carried: the profession's build names the gun's uid.
    info.mutable_professionbuildinfo()->set_primarygununiqueid(3);
    carrier->SetData(info);
    // Ownership moves to the fake and leaves carrier null, so later code reaches the profession
    // through the list.
    m_fakes.professions->professions.push_back(std::move(carrier));

    // Gun 2 is spare; gun 3 is carried, gun 4 is of stage 2, and the gun itself never counts.
    EXPECT_FALSE(gun->canStageUp());
    // Gun 5 is the second spare beside gun 2, which meets the count of two.
    m_fakes.guns->guns.push_back(MakeGun(5, 1, 0));
    EXPECT_TRUE(gun->canStageUp());

    // Carried by a level-4 profession, the next level needs 5.
    m_fakes.professions->professions[0]->UpdateBuild(ProfessionBuildType::PRIM_GUN, false, 1, 0, 0, 0, 0);
    // Gun 1 has taken the primary place, so spares are not what is short now. The refusal comes
    // from the carrier: level 11 has carrying level 5 and the profession is at level 4. A carried
    // gun cannot be dismantled either.
    EXPECT_EQ(gun->equipedProfessionID(), 3);
    EXPECT_FALSE(gun->canStageUp());
    EXPECT_FALSE(gun->canDecompose());
}

TEST_F(GunDataTest, ATimeLimitedGunRunsOutOnTheEngineClock) {
    // For guns the factory's third argument is an output id, not a gun id. Row 900 supplies gun 1
    // at level 2 with two part slots and the time limit.
    const auto gun = GoodsFactory::Create(GoodsType::GUN, 7, 900, 1);
    ASSERT_TRUE(gun->isGun());
    const auto& limited = static_cast<const GunData&>(*gun);
    EXPECT_EQ(limited.outputID(), 900);
    EXPECT_EQ(limited.level(), 2);
    EXPECT_EQ(limited.partSlotCount(), 2);
    EXPECT_NEAR(limited.durabilityTime(), 60.0f, 0.01f);
    EXPECT_FALSE(limited.isOverdue());
    m_data.engine().StepSeconds(60.0);
    m_data.engine().Step();  // the engine sums frame times: one frame more covers its rounding
    EXPECT_LE(limited.durabilityTime(), 0.0f);
    EXPECT_TRUE(limited.isOverdue());

    auto used = GoodsFactory::Empty<GunData>();
    // The limit here is a number of uses, and the value after the type is 0, so the gun is overdue
    // at once without any time passing.
    used->SetData(8, 1, 1, 1, GunDurabilityType::USE_FREQUENCY_LIMIT, 0, 1, 0, std::nullopt, std::nullopt, 0);
    EXPECT_TRUE(used->isOverdue());
}

TEST_F(GunDataTest, PartsAddToThePropertiesAndPreviewsShowTheChange) {
    auto part = GoodsFactory::Empty<GunPartData>();
    part->SetData(70, 50, 1);
    // The gun finds its parts by uid in this list, so part 70 has to be in it before the gun looks
    // it up. Uid 71 is left out on purpose.
    m_fakes.guns->parts = {part};
    const auto gun = MakeGun(1, 5, 0, std::vector<std::int64_t>{70, 71}, 2);

    // 20 base + 4 from the part, then the part's +50 % modifier folded in and removed.
    EXPECT_FLOAT_EQ(gun->property().GetValue(PropertyType::Attack), 36.0f);
    // (20 + 4) * 1.5 is 36. Once folded in, the percentage has no entry of its own, so Get returns
    // null for it.
    EXPECT_EQ(gun->property().Get(PropertyType::Attack_Percent), nullptr);
    EXPECT_EQ(gun->partUIDs().size(), 2u) << "an unknown uid stays in the uids";
    EXPECT_EQ(gun->parts().size(), 1u);
    EXPECT_EQ(m_data.log().CountContaining("GunPart is null with uid: 71"), 1u);

    const auto upgraded = gun->GetPartNextLevelPropertySpan(70);
    ASSERT_NE(upgraded.Get(PropertyType::Attack), nullptr);
    // The level 2 part gives 6 instead of 4: (20 + 6) * 1.5 is 39.
    EXPECT_FLOAT_EQ(upgraded.Get(PropertyType::Attack)->to(), 39.0f);
    EXPECT_EQ(part->level(), 1) << "the preview upgrades a copy";

    // Two uids fill both slots: installing shows no change.
    auto spare = GoodsFactory::Empty<GunPartData>();
    spare->SetData(72, 50, 2);
    // The spare's bonus of 6 would show if it fitted, but the unresolved uid 71 still occupies the
    // second slot, so both ends of the span are equal.
    const auto full = gun->GetPartInstallSpanData(spare);
    EXPECT_FLOAT_EQ(full.Get(PropertyType::Attack)->from(), full.Get(PropertyType::Attack)->to());
}

TEST_F(GunDataTest, CopiesNeverChangeTheGun) {
    const auto top = MakeGun(1, 12, 0);
    EXPECT_TRUE(top->isLevelMax());
    EXPECT_TRUE(top->isStageMax());
    // Level 12 has the last row, so the preview stays there and does not run past the table.
    EXPECT_EQ(top->GetNextLevelData()->level(), 12);

    const auto gun = MakeGun(1, 3, 40);
    EXPECT_EQ(gun->GetNextLevelData()->level(), 4);
    // The preview starts the new level with no exp; the 40 already gained are not carried into it.
    EXPECT_EQ(gun->GetNextLevelData()->exp(), 0);
    EXPECT_EQ(gun->GetNextStageData()->level(), 12) << "the top of the next stage";
    EXPECT_EQ(gun->GetNextPromoteData()->quality(), 1) << "no row for promotion 2";
    // These two checks come after all the previews and show that the source gun kept its level and
    // exp.
    EXPECT_EQ(gun->level(), 3);
    EXPECT_EQ(gun->exp(), 40);
}

TEST_F(GunDataTest, MissingRowsStopTheBuildOrLeaveDefaults) {
    auto unknown = GoodsFactory::Empty<GunData>();
    // Without a gun row the build stops early: uid, id and amount are kept, but the level stays 0
    // although 1 was passed.
    unknown->SetData(5, 99, 1, 1, GunDurabilityType::DURABILITY_NONE, 0, 3, 0, std::nullopt, std::nullopt, 0);
    EXPECT_EQ(unknown->uid(), 5);
    EXPECT_EQ(unknown->id(), 99);
    EXPECT_EQ(unknown->amount(), 3);
    EXPECT_EQ(unknown->level(), 0);
    EXPECT_EQ(m_data.log().CountContaining("Gun 99 is NOT in TableGun"), 1u);

    // A missing output row still gives a GunData that keeps its output id, amount and extensions.
    const auto output = GoodsFactory::Create(GoodsType::GUN, 6, 901, 2, std::vector<std::int32_t>{4});
    EXPECT_EQ(static_cast<const GunData&>(*output).outputID(), 901);
    EXPECT_EQ(output->amount(), 2);
    EXPECT_EQ(output->extensions(), (std::vector<std::int32_t>{4}));
    EXPECT_EQ(m_data.log().CountContaining("Gun UID: 6, OutputID: 901 is not in TableGunOutput"), 1u);

    // The special gun has no dismantle yield and never looks one up.
    const auto special = MakeGun(7, 5, 0, std::nullopt, 0, 2);
    EXPECT_TRUE(special->isSpecial());
    EXPECT_EQ(special->decomposeData().table(), nullptr);
    EXPECT_EQ(m_data.log().CountContaining("TableGunDecompose"), 0u);
    // An ordinary gun at level 10 matches the dismantle row that lists a yield, with one entry.
    EXPECT_EQ(MakeGun(8, 10, 0)->decomposeData().gains().goods().size(), 1u);
}

}  // namespace
}  // namespace kestrow::data
