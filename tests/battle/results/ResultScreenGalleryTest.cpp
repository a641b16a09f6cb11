// The end screen, its showcase and the two result screens from the sample templates and texts as
// a player sees them after a season win; with KESTROW_SNAPSHOT_DIR set each writes a picture of
// the UI there ("BattleEnd.png", "BattleEndShowcase.png", "BattleResultRank.png",
// "BattleResultReward.png").
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/base/BattleEndScreen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSnapshot.h"
#include "tests/app/modules/SampleLanguage.h"
#include "tests/battle/results/ResultsFixture.h"

namespace kestrow::battle::testing {
namespace {

engine::Rect ResultOnScreen(const engine::GameObject& object) {
    const auto corners = engine::ui::RectTransformOf(object)->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

class ResultScreenGallery : public ResultsFixture {
protected:
    ResultScreenGallery() {
        EXPECT_TRUE(language.ready);
        // The language's last step redraws the screens open then; it runs in the registry's next
        // step, so that step comes before any screen is made, as the client loads its language
        // long before a battle.
        Frame();
        PlaceScreens();
        OpenSeason();
    }
    void Snapshot(std::string_view name) {
        Frame();
        const char* dir = std::getenv("KESTROW_SNAPSHOT_DIR");
        if (dir == nullptr || *dir == '\0') {
            return;
        }
        std::string error;
        const auto file = std::filesystem::path(dir) / (std::string(name) + ".png");
        ASSERT_TRUE(engine::ui::WriteCanvasSnapshot(canvas, file, &error)) << error;
        EXPECT_GT(std::filesystem::file_size(file), 0u);
    }
    // Every named control shows on the canvas with a text, when it has one, that is no raw key.
    void ExpectOnScreen(const engine::GameObject& root, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const engine::Transform* found = root.transform().Find(name);
            ASSERT_NE(found, nullptr) << name;
            EXPECT_TRUE(found->gameObject().activeInHierarchy()) << name;
            const engine::Rect r = ResultOnScreen(found->gameObject());
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= 1920 && r.y + r.height <= 1080) << name;
            if (const auto* text = found->GetComponentInChildren<engine::ui::Text>()) {
                EXPECT_FALSE(text->text().empty()) << name;
                EXPECT_EQ(text->text().find("BATTLE_RESULT_"), std::string::npos)
                    << name << ": " << text->text();
                EXPECT_EQ(text->text().find("GENRAL_"), std::string::npos) << name << ": " << text->text();
            }
        }
    }

    app::testing::SampleLanguage language;
};

TEST_F(ResultScreenGallery, BattleEnd) {
    app::BattleEndScreen(f.facade)->Show(1);
    Frame();
    Snapshot("BattleEnd");
    ExpectOnScreen(endView->gameObject(), {"Banner", "BtnContinue/TapToContinue", "BtnContinue"});
    EXPECT_FALSE(endView->textContinue->text().empty());
}

TEST_F(ResultScreenGallery, BattleEndShowcase) {
    message::PlayerScorePanel mvp;
    mvp.set_playeridinroom(7);
    mvp.set_ismvp(true);
    info->SetScore(mvp);
    app::BattleEndScreen(f.facade)->Show(1);
    Frame();
    FeedResult(SeasonWin());
    end->Invoke("OnClickContinue", {});
    Frames(3);
    Snapshot("BattleEndShowcase");
    ExpectOnScreen(endView->gameObject(), {"PlayersRoot/WinTeam", "BtnClose"});
    ASSERT_FALSE(endView->mScores.empty());
    EXPECT_TRUE(endView->mScores[0]->gameObject().activeSelf());
}

TEST_F(ResultScreenGallery, BattleResultRank) {
    FeedResult(SeasonWin(2));
    f.facade->ShowModule("BattleResultRank");
    Snapshot("BattleResultRank");
    ExpectOnScreen(rankView->gameObject(),
                   {"Panel/TitleWin", "Panel/Team1Score", "Panel/Team2Score", "Panel/BtnContinue"});
    ASSERT_EQ(rankView->view->m_teamAItemList.size(), 2u);
    for (const auto& row : rankView->view->m_teamAItemList) {
        ExpectOnScreen(row->gameObject(), {"TeamA/Name", "TeamA/Kills"});
    }
}

TEST_F(ResultScreenGallery, BattleResultReward) {
    message::BattleResultReply reply = SeasonWin(2);
    auto* cups = reply.add_gains();
    cups->set_gainstype(message::Const::CUPS);
    cups->set_amount(12);
    FeedResult(reply);
    f.facade->ShowModule("BattleResultReward");
    Snapshot("BattleResultReward");
    ExpectOnScreen(rewardView->gameObject(), {"Result/Win", "ProfessionPanel/IncreaseCups",
                                              "ProfessionPanel/NormalGains/AddFund", "BtnContinue"});
}

}  // namespace
}  // namespace kestrow::battle::testing
