// The end screen from its template: opened once per battle by the end-screen face, the banner,
// the showcase and its name panels, the close after the hall's result or 5 s, where closing
// leads, and the showcase camera's field of view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/base/BattleEndScreen.h"
#include "tests/battle/results/ResultsFixture.h"
#include "tests/support/LogCapture.h"

namespace kestrow::battle::testing {
namespace {

class BattleEndTest : public ResultsFixture {
protected:
    BattleEndTest() { PlaceScreens(); }

    // The battle's result packet, through the face it finds in the registry.
    void Ended(std::int32_t winTeam) {
        app::IBattleEndScreen* screen = app::BattleEndScreen(f.facade);
        ASSERT_NE(screen, nullptr);
        screen->Show(winTeam);
        Frame();
    }
    bool Shown(const engine::Handle<engine::GameObject>& object) const { return object->activeInHierarchy(); }
    void Continue() {
        end->Invoke("OnClickContinue", {});
        Frame();
    }
    void Close() {
        end->Invoke("OnClickClose", {});
        Frame();
    }

    kestrow::testing::LogCapture capture;
};

TEST_F(BattleEndTest, TheFaceOpensTheBannerOncePerBattle) {
    Ended(1);
    ASSERT_TRUE(end->IsActive());
    EXPECT_EQ(endView->mWinTeam, data::ECamp::TeamA);
    EXPECT_TRUE(Shown(endView->continueButton));
    EXPECT_FALSE(Shown(endView->closeButton));
    EXPECT_FALSE(Shown(endView->playersRoot));
    EXPECT_EQ(endView->textContinue->text(), "GENRAL_TAP_TO_CONTINUE");
    Continue();
    ASSERT_TRUE(endView->isModelView);
    // A second result packet in the same battle changes nothing on the screen.
    Ended(2);
    EXPECT_TRUE(endView->isModelView);
    EXPECT_EQ(endView->mWinTeam, data::ECamp::TeamA);
    EXPECT_EQ(capture.CountContaining("a second opening ignored"), 1u);
}

// No hall result: the showcase has no name panels and offers its close after 5 s; closing goes
// home without the result screens.
TEST_F(BattleEndTest, WithoutTheHallsResultTheCloseComesAfterFiveSecondsAndLeadsHome) {
    Ended(1);
    Continue();
    EXPECT_EQ(endView->winTeamText->text(), "BATTLE_RESULT_WINTEAM");
    EXPECT_FALSE(Shown(endView->continueButton));
    Frames(3);
    for (const auto& panel : endView->mScores) {
        EXPECT_FALSE(panel->gameObject().activeSelf());
    }
    Frames(45);  // 4.8 s of the 5
    EXPECT_FALSE(Shown(endView->closeButton));
    Frames(3);
    EXPECT_TRUE(Shown(endView->closeButton));
    Close();
    EXPECT_FALSE(end->IsActive());
    EXPECT_FALSE(rank->IsActive());
    EXPECT_EQ(states->returns, (std::vector<bool>{false}));
}

// The hall's result during the showcase brings the name panels (names escaped) and the close at
// once; closing opens the rank screen and leaves the battle only from there.
TEST_F(BattleEndTest, AResultDuringTheShowcaseFillsItAndClosingOpensTheRankScreen) {
    message::PlayerScorePanel mvp;
    mvp.set_playeridinroom(8);
    mvp.set_ismvp(true);
    info->SetScore(mvp);
    Ended(2);  // the enemy camp won: its player 8 is shown
    Continue();
    Frames(3);
    EXPECT_FALSE(Shown(endView->closeButton));
    FeedResult(SeasonWin());
    EXPECT_TRUE(Shown(endView->closeButton));
    ASSERT_EQ(endView->mScores.size(), 1u);
    EXPECT_TRUE(endView->mScores[0]->gameObject().activeSelf());
    EXPECT_TRUE(endView->mScores[0]->mvpTag->activeSelf());
    Close();
    EXPECT_TRUE(rank->IsActive());
    EXPECT_TRUE(states->returns.empty());
}

TEST_F(BattleEndTest, AResultDuringTheBannerShowsNothingUntilTheShowcase) {
    Ended(0);
    FeedResult(SeasonWin());
    EXPECT_FALSE(Shown(endView->closeButton));
    EXPECT_FALSE(Shown(endView->playersRoot));
    Continue();
    // A draw shows the own team.
    EXPECT_EQ(endView->mWinTeam, data::ECamp::TeamA);
    EXPECT_EQ(endView->winTeamText->text(), "BATTLE_RESULT_DRAWTEAM");
    EXPECT_TRUE(Shown(endView->closeButton));
}

// Before the teaching battle is passed the continue closes the screen at once, and closing goes
// home even with the hall's result there. A lost battle of the teaching mode goes back to the
// login; a lost battle of any other mode goes to the hall like every other.
struct LostBeforeTeachingCase {
    const char* name;
    data::EGameMode mode;
    bool toLogin;
};

class BattleEndLostBeforeTeachingTest : public BattleEndTest,
                                        public ::testing::WithParamInterface<LostBeforeTeachingCase> {};

TEST_P(BattleEndLostBeforeTeachingTest, ContinueClosesAndOnlyALostTeachingBattleReturnsToTheLogin) {
    const LostBeforeTeachingCase& c = GetParam();
    selection->SetData(data::ECompetition::Normal, c.mode, 0);
    auto tutorial = std::make_shared<ResultsTeachingTutorial>();
    app::SetFace<const data::ITutorialFacts>(f.facade, tutorial);
    message::BattleResultReply lost = SeasonWin();
    lost.mutable_battleresultscore()->mutable_teamscore(0)->set_iswin(false);
    lost.mutable_battleresultscore()->mutable_teamscore(1)->set_iswin(true);
    FeedResult(lost);
    Ended(2);
    Continue();
    EXPECT_FALSE(end->IsActive());
    EXPECT_FALSE(endView->isModelView);
    EXPECT_FALSE(rank->IsActive());
    EXPECT_EQ(states->returns, (std::vector<bool>{c.toLogin}));
    app::SetFace<const data::ITutorialFacts>(f.facade, {});
}

INSTANTIATE_TEST_SUITE_P(Modes, BattleEndLostBeforeTeachingTest,
                         ::testing::Values(LostBeforeTeachingCase{"Teach", data::EGameMode::Teach, true},
                                           LostBeforeTeachingCase{"Time", data::EGameMode::Time, false},
                                           LostBeforeTeachingCase{"NoMode", data::EGameMode::None, false}),
                         [](const ::testing::TestParamInfo<LostBeforeTeachingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BattleEndTest, TheScreenGivesBackTheHudsLayerAndItsFaceWhenItGoes) {
    Ended(1);
    f.facade->UnRegisterLogicController("BattleEnd");
    end.reset();
    EXPECT_EQ(app::BattleEndScreen(f.facade), nullptr);
}

// The showcase's field of view: 2 atan(tan(fov/2) × 3200 × q / aspect × 0.5 / 1000), q the
// screen's whole width-to-height quotient, never 0.
TEST(BattleEndCameraView, WidensByTheScreensWholeQuotient) {
    const auto expected = [](float aspect, float fov, int q) {
        return 2.0f *
               std::atan(std::tan(fov / 2.0f * 3.14159265f / 180.0f) * 3200.0f * static_cast<float>(q) /
                         aspect * 0.5f / 1000.0f) *
               180.0f / 3.14159265f;
    };
    struct ViewCase {
        const char* name;
        int width;
        int height;
        int q;
    };
    const ViewCase cases[] = {
        {"16:9", 1920, 1080, 1},
        {"19.5:9", 2340, 1080, 2},
        {"portrait, not a field of view of 0", 1080, 1920, 1},
        {"no screen", 0, 0, 1},
    };
    for (const ViewCase& c : cases) {
        EXPECT_NEAR(BattleEndView::CameraView(16.0f / 9.0f, 55.0f, c.width, c.height),
                    expected(16.0f / 9.0f, 55.0f, c.q), 1e-3)
            << c.name;
    }
    EXPECT_NEAR(BattleEndView::CameraView(16.0f / 9.0f, 55.0f, 1920, 1080), 50.2f, 0.1f);
    EXPECT_GT(BattleEndView::CameraView(9.0f / 16.0f, 55.0f, 1080, 1920), 1.0f);
}

}  // namespace
}  // namespace kestrow::battle::testing
