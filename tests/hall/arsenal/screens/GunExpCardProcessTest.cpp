// The hold-to-use exp cards on a preview copy: the rate, when cards are charged, when the hold
// ends, and the one request at the end.
#include <gtest/gtest.h>

#include "hall/arsenal/GunExpCardProcess.h"
#include "tests/hall/arsenal/screens/ScreensFixture.h"

namespace kestrow::hall {
namespace {

using testing::DataFixture;
using testing::GunOf;
using testing::LoadGunLevels;

// Drives the exp card process by hand, with no screen around it. Own stocks the cards, stores the
// gun and resets the process; UseBegin and UseEnd act as press and release, and Run plays the
// frames between them. The process answers through callbacks, which the fixture turns into two
// counters and a list of requested amounts. The tests set these against the preview gun in
// process.gunData. Level rows are loaded before Own in each test, because the speed and the level
// limits depend on them.
constexpr std::int64_t kGun = 5;
constexpr std::int32_t kCard = 11;     // worth 100 exp
constexpr std::int32_t kBigCard = 21;  // worth 1000 exp

class GunExpCardProcessTest : public ::testing::Test {
protected:
    GunExpCardProcessTest() {
        DataFixture::Load<config::TableItem>(data::testing::kItemColumns, R"(
            [11, "card", "ITEM_11", "", "icon_card", "card", 11, 1, 0, 100],
            [21, "big", "ITEM_21", "", "icon_big", "big", 11, 3, 0, 1000])");
        process.onCostCard = [this] { ++charges; };
        process.onLevelUp = [this] { ++levelUps; };
        // The amount is read at the moment the process finishes, so an empty list means that
        // onFinish never ran, not that it ran with zero cards.
        process.onFinish = [this] { requests.push_back(process.costAmount); };
        process.toast = fx.Recorder();
    }
    void Own(std::int32_t card, std::int64_t count, int level = 1, int exp = 0) {
        // Reset is handed only the uid, so the gun has to be stored before it. A count of 0 sets
        // up the case where no card is owned.
        fx.inventory->Put(card, count);
        fx.guns().SetData(GunOf(kGun, level, exp));
        process.Reset(kGun);
    }
    // Steps of `dt` while `seconds` pass.
    void Run(float seconds, float dt = 0.05f) {
        // The small margin absorbs the rounding of the summed float steps, which could otherwise
        // add a step. Run(0.55f) makes 11 steps of 0.05, so at 1000 exp a second 550 exp pass.
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            process.Update(dt);
        }
    }

    testing::ScreensFixture fx;
    GunExpCardProcess process;
    int charges = 0;
    int levelUps = 0;
    std::vector<std::int32_t> requests;
};

TEST_F(GunExpCardProcessTest, TheRateIsBoundByTenCardsAndOneLevelASecond) {
    struct Case {
        int upgradeExp;
        std::int32_t card;
        float speed;
    };
    // The lower bound wins: ten 100-exp cards give 1000 against a level of 5000, ten 1000-exp
    // cards give 10000 against 500, and ten 100-exp cards give 1000 against 800.
    for (const Case c : {Case{5000, kCard, 1000.0f}, Case{500, kBigCard, 500.0f}, Case{800, kCard, 800.0f}}) {
        SCOPED_TRACE(c.upgradeExp);
        LoadGunLevels(c.upgradeExp, 10, 2);
        Own(c.card, 5);
        process.UseBegin(c.card);
        EXPECT_FLOAT_EQ(process.expSpeed, c.speed);
        process.ForceFinish();
    }
}

TEST_F(GunExpCardProcessTest, AHeldCardChargesOnPassingEachCardsWorthThenTheChargedExpFlowsIn) {
    LoadGunLevels(5000, 10, 2);
    Own(kCard, 20);
    process.UseBegin(kCard);
    Run(0.55f);
    EXPECT_EQ(charges, 6) << "one in the first step, then on passing 100, 200, 300, 400 and 500";
    process.UseEnd(kCard);
    Run(1.0f);
    EXPECT_FALSE(process.isProcessing);
    EXPECT_EQ(requests, (std::vector<std::int32_t>{6}));
    EXPECT_EQ(process.gunData->exp(), 600);
    EXPECT_EQ(fx.guns().GetData(kGun)->exp(), 0) << "the preview is a copy";
}

TEST_F(GunExpCardProcessTest, APressReleasedInTheSameFrameChargesNothing) {
    LoadGunLevels(5000, 10, 2);
    Own(kCard, 20);
    process.UseBegin(kCard);
    process.UseEnd(kCard);
    Run(0.2f);
    EXPECT_EQ(charges, 0);
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(process.isProcessing);
}

TEST_F(GunExpCardProcessTest, TheHoldEndsByItselfWhenEveryOwnedCardIsCharged) {
    LoadGunLevels(5000, 10, 2);
    Own(kCard, 3);
    process.UseBegin(kCard);
    // No UseEnd follows here, so the request can only come from the process ending the hold
    // itself, after about 0.3 seconds at 1000 exp a second.
    Run(3.0f);
    EXPECT_EQ(requests, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(process.gunData->exp(), 300);
}

TEST_F(GunExpCardProcessTest, LevelsGainedOnTheWayAreShownOnTheCopy) {
    LoadGunLevels(500, 10, 2);
    Own(kBigCard, 2);
    process.UseBegin(kBigCard);
    // Two cards are 2000 exp, four levels of 500. At one level a second that takes 4 seconds, so 5
    // leave room for the finish.
    Run(5.0f);
    EXPECT_EQ(requests, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(levelUps, 4);
    EXPECT_EQ(process.gunData->level(), 5);
    EXPECT_EQ(process.gunData->exp(), 0);
}

TEST_F(GunExpCardProcessTest, AHoldStopsAtTheLastLevelOfTheStageWithItsExpFull) {
    // Stage 1 is levels 1-2 at 500 exp each; the gun stands at level 2 with 300.
    LoadGunLevels(500, 2, 2);
    Own(kCard, 50, 2, 300);
    process.UseBegin(kCard);
    Run(3.0f);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], 2) << "200 exp were missing: two cards, none for the next stage";
    EXPECT_EQ(process.gunData->level(), 2);
    EXPECT_EQ(process.gunData->exp(), 500);
    EXPECT_TRUE(process.copyNeedsStageUp());
}

TEST_F(GunExpCardProcessTest, AGunThatAlreadyNeedsAStageUpEndsAtOnceWithNothingCharged) {
    LoadGunLevels(500, 2, 2);
    Own(kCard, 50, 2, 500);
    process.UseBegin(kCard);
    process.Update(0.05f);
    EXPECT_FALSE(process.isProcessing);
    EXPECT_EQ(charges, 0);
    EXPECT_TRUE(requests.empty());
}

TEST_F(GunExpCardProcessTest, StartsThatDoNothing) {
    LoadGunLevels(500, 2, 1);
    // No card is owned here either, yet the toast is about the level: the last level is reported
    // even with nothing to use.
    Own(kCard, 0, 2);
    process.UseBegin(kCard);
    EXPECT_EQ(fx.ToastKeys(), (std::vector<std::string>{"GENRAL_LEVEL_MAX"})) << "at the last level";
    EXPECT_FALSE(process.isProcessing);

    LoadGunLevels(500, 10, 1);
    Own(kCard, 0, 1);
    process.UseBegin(kCard);
    EXPECT_FALSE(process.isProcessing) << "no card owned";
    Own(kCard, 4, 1);
    process.UseBegin(kCard);
    ASSERT_TRUE(process.isProcessing);
    // The zero is a marker: a second press that started over would write the card's id back.
    process.cardID = 0;
    process.UseBegin(kCard);
    EXPECT_EQ(process.cardID, 0) << "a second press while one runs";
}

TEST_F(GunExpCardProcessTest, ForceFinishRequestsTheCardsChargedSoFar) {
    LoadGunLevels(5000, 10, 2);
    Own(kCard, 20);
    process.UseBegin(kCard);
    // Seven steps bring 350 exp: one card in the first step, then one each on passing 100, 200 and
    // 300.
    Run(0.35f);
    ASSERT_EQ(charges, 4);
    process.ForceFinish();
    EXPECT_EQ(requests, (std::vector<std::int32_t>{4}));
    EXPECT_FALSE(process.isProcessing);
}

}  // namespace
}  // namespace kestrow::hall
