// The stage-up screen's material guns: which guns are spare, weakest first, and that a chosen gun
// equipped meanwhile drops out of the choice on the redraw and before the request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hall/arsenal/GunStageUpModule.h"
#include "tests/hall/arsenal/screens/ScreensFixture.h"

namespace kestrow::hall {
namespace {

using testing::DataFixture;
using testing::GunOf;
namespace cols = testing::cols;

// Checks how the stage-up screen picks the guns to be used up, on a view made in code and called
// directly. GetCanUseGuns offers the spare guns, OnSelectGun moves them in and out of the choice,
// and OnClickStageUp and InvalidateNow check that choice again. Both sides read the shared gun and
// profession data of the fixture, so a test equips a gun by updating a profession behind the
// view's back.
constexpr std::int64_t kStageUpGun = 1;

// Builds a profession that carries the given gun as its primary. This is what takes a gun out of
// the spare list.
message::ProfessionInfo Carrying(std::int32_t profession, std::int64_t primary) {
    message::ProfessionInfo info;
    info.set_professionid(profession);
    info.set_professionlevel(5);
    info.set_promote(1);
    info.mutable_professionbuildinfo()->set_primarygununiqueid(primary);
    return info;
}

class GunStageUpTest : public ::testing::Test {
protected:
    GunStageUpTest() {
        // Stage 1 is levels 1-3, stage 2 levels 4-6; the attack grows with the level.
        std::string rows;
        for (int lv = 1; lv <= 6; ++lv) {
            // The integer division puts three levels in a stage: level 3 gives 2 / 3 + 1 = 1 and
            // level 4 gives 3 / 3 + 1 = 2. Rows after the first start with a comma, as they are
            // joined into one list.
            rows += (lv > 1 ? "," : "") + std::string(R"({"id": )") + std::to_string(100 + lv) +
                    R"(, "gunLevelGroupId": 7, "gunLevel": )" + std::to_string(lv) + R"(, "displayLevel": )" +
                    std::to_string(lv) + R"(, "gunStage": )" + std::to_string((lv - 1) / 3 + 1) +
                    R"(, "carryingLevel": 1, "upgradeExp": 100, "attack": )" + std::to_string(lv * 100) + "}";
        }
        DataFixture::Load<config::TableGunLevel>(cols::kTableGunLevel, rows);
        testing::LoadPowerRows();
        // The gun to raise, at the end of stage 1, and spare guns of stage 1 out of power order;
        // gun 9 is of stage 2.
        fx.guns().SetData(GunOf(kStageUpGun, 3, 100));
        // Stored as 6, 4, 5, so a list that merely kept this order would fail the weakest-first
        // check.
        for (const auto& [uid, level] : {std::pair{6, 3}, {4, 1}, {5, 2}, {9, 4}}) {
            fx.guns().SetData(GunOf(uid, level));
        }
        view = &engine::GameObject::Create("GunStageUpView").AddComponent<GunStageUpView>();
        view->toast = fx.Recorder();
        // The gun to raise is itself of stage 1 and uncarried, so its absence from the expected
        // lists shows that the view leaves it out.
        view->gunUID = kStageUpGun;
    }
    std::vector<std::int64_t> SpareUids() const {
        std::vector<std::int64_t> uids;
        for (const data::GunData* gun : view->GetCanUseGuns()) {
            uids.push_back(gun->uid());
        }
        return uids;
    }

    testing::ScreensFixture fx;
    GunStageUpView* view = nullptr;
};

TEST_F(GunStageUpTest, SpareGunsAreOfTheSameStageUncarriedAndWeakestFirst) {
    EXPECT_EQ(SpareUids(), (std::vector<std::int64_t>{4, 5, 6}));
    const auto spare = view->GetCanUseGuns();
    EXPECT_EQ(spare[0]->GetPower(), 100.0f);
    EXPECT_EQ(spare[1]->GetPower(), 200.0f);
    EXPECT_EQ(spare[2]->GetPower(), 300.0f);

    fx.professions().UpdateData(Carrying(1, 5));
    EXPECT_EQ(SpareUids(), (std::vector<std::int64_t>{4, 6})) << "a carried gun is no material";
}

TEST_F(GunStageUpTest, AnEmptySlotTakesTheWeakestAndAFullChoiceRefusesMore) {
    ASSERT_EQ(fx.guns().GetData(kStageUpGun)->stageUpCostGunCount(), 2);
    // A null gun stands for a touch on an empty slot. The first call takes gun 4 with power 100,
    // and the second takes gun 5 with 200, since 4 is already chosen.
    view->OnSelectGun(nullptr);
    view->OnSelectGun(nullptr);
    EXPECT_EQ(view->selectedGuns(), (std::vector<std::int64_t>{4, 5}));
    EXPECT_EQ(SpareUids(), std::vector<std::int64_t>{6}) << "chosen guns leave the list";
    view->OnSelectGun(fx.guns().GetData(6));
    EXPECT_EQ(fx.ToastKeys(), std::vector<std::string>{"MSGBOX_MESSAGE_GUN_FULL"});
    // The choice is changed from a full one, so taking a gun out has to work even where adding one
    // is refused.
    view->OnSelectGun(fx.guns().GetData(4));
    EXPECT_EQ(view->selectedGuns(), std::vector<std::int64_t>{5}) << "touching a chosen gun takes it out";
}

TEST_F(GunStageUpTest, AChosenGunEquippedMeanwhileIsDroppedOnRedrawAndBeforeTheRequest) {
    view->OnSelectGun(fx.guns().GetData(4));
    view->OnSelectGun(fx.guns().GetData(6));
    // Both places are filled when gun 6 gets equipped. The click has to notice this by itself, as
    // nothing redraws the view in between.
    fx.professions().UpdateData(Carrying(1, 6));
    view->OnClickStageUp();
    EXPECT_EQ(view->selectedGuns(), std::vector<std::int64_t>{4}) << "no request with a carried gun";
    EXPECT_EQ(view->radioEntry(), GunStageUpView::NotReady);

    view->OnSelectGun(fx.guns().GetData(5));
    // A different profession takes gun 5, so gun 6 stays carried by the first one and this redraw
    // has just one new gun to drop.
    fx.professions().UpdateData(Carrying(2, 5));
    view->InvalidateNow();
    EXPECT_EQ(view->selectedGuns(), std::vector<std::int64_t>{4});
}

}  // namespace
}  // namespace kestrow::hall
