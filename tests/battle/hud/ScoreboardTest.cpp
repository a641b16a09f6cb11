// The held scoreboard of a battle over the battle state's running scores, from the sample
// templates, and the past battle's detail and row widgets of the profile's records.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "BattleServerMessageInfos.pb.h"
#include "app/events/EventNames.h"
#include "app/text/EscapeRichText.h"
#include "battle/hud/BattleRecordModule.h"
#include "battle/hud/BattleResultRankModule.h"
#include "battle/hud/ShowBattleInfoModule.h"
#include "data/base/TutorialFacts.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "hall/social/BattleRecordItem.h"
#include "hall/social/PersonalInfoModule.h"
#include "hall/social/ShowBattleInfoPanel.h"
#include "tests/battle/hud/ScoreboardRoom.h"

namespace kestrow::battle {
namespace {

namespace names = ::kestrow::app::event::names;

// Six players: the local player 1 and 3, 5 on camp 1, players 2, 4, 6 on camp 2.
class ScoreboardTest : public ::testing::Test, public testing::ScoreboardRoom {
protected:
    ScoreboardTest() : ScoreboardRoom(6) {}

    // The shown rows of a column: the players' names in row order.
    static std::vector<std::string> Shown(const std::vector<engine::Handle<BattleResultRankItem>>& rows,
                                          bool ownSide) {
        // Hidden rows are skipped because the board keeps surplus ones in its list. Each row has a
        // slot for either side, and ownSide picks the one to read; a missing name widget shows up
        // as "?" and not as a shorter list.
        std::vector<std::string> names;
        for (const auto& row : rows) {
            if (row && row->gameObject().activeSelf()) {
                const BattleResultRankPlayerInfo* side =
                    (ownSide ? row->teamAPlayerInfo : row->teamBPlayerInfo).Get();
                names.push_back(side != nullptr && side->playerName ? side->playerName->text() : "?");
            }
        }
        return names;
    }
};

TEST_F(ScoreboardTest, TheBoardShowsWhileTheButtonIsHeldAndNeverAfterTheEnd) {
    // Goes through the name by which a press is dispatched; the later steps call the same method
    // directly.
    button->Invoke("OnDownShowBattleInfo", framework::UIArgs{});
    EXPECT_TRUE(board->IsActive());
    EXPECT_TRUE(button->isBtnDown());
    button->Invoke("OnUpShowBattleInfo", framework::UIArgs{});
    EXPECT_FALSE(board->IsActive());

    button->OnDownShowBattleInfo();
    // No release arrives in this step, so the resume event itself has to close the board.
    f.facade->SendEvent(names::Application::RESUME);
    EXPECT_FALSE(board->IsActive()) << "back from the background, the finger is gone";

    button->OnDownShowBattleInfo();
    f.facade->SendEvent(names::Battle::Info::ENDED);
    EXPECT_FALSE(board->IsActive());
    EXPECT_FALSE(button->IsActive());
    EXPECT_TRUE(button->isBattleEnd());
    // Called directly although the button is already closed, so the refusal must come from the
    // method's own check of the battle's end.
    button->OnDownShowBattleInfo();
    EXPECT_FALSE(board->IsActive()) << "a press after the end opens nothing";
}

TEST_F(ScoreboardTest, RowsFollowTheRunningScoresOpenOrNot) {
    Scores({1, 2, 3, 4, 5});
    // Closed, the board redrew all the same: opening shows the current rows at once.
    EXPECT_EQ(Shown(boardView->m_teamAItemList, true).size(), 3u);
    // Ids 2 and 4 make two rows. Player 6 is in the room but has no score yet, so there is no row
    // for them.
    EXPECT_EQ(Shown(boardView->m_teamBItemList, false).size(), 2u);
    std::vector<std::string> enemies = Shown(boardView->m_teamBItemList, false);
    EXPECT_NE(std::find(enemies.begin(), enemies.end(), app::EscapeRichText("<color=red>Four</color>")),
              enemies.end())
        << "a name is text, never markup";

    f.players.RemovePlayerData(std::int64_t{5});  // left the room; the score stays
    Scores({1, 2, 3, 4, 5});
    // Scores still has an entry for 5, but only 1 and 3 can be matched to players of camp 1 in the
    // room.
    EXPECT_EQ(Shown(boardView->m_teamAItemList, true).size(), 2u) << "no row for a player who left";
    EXPECT_EQ(boardView->m_teamAItemList.size(), 3u) << "the surplus row is hidden, not destroyed";

    button->OnDownShowBattleInfo();
    ASSERT_TRUE(boardView->team1Score && boardView->team2Score);
    // The titles show the mode's scores and not the sum of the rows' kills, which are already well
    // above 0 here.
    EXPECT_EQ(boardView->team1Score->text(), "0");
    EXPECT_EQ(boardView->team2Score->text(), "0");
}

// The own player's record comes from no join packet: the board's copy of the names is what the
// end screen's showcase shows over each winner.
TEST_F(ScoreboardTest, TheBoardNamesTheBattlesOwnScoreRecords) {
    // The scores carry ids and counts but no names, so a name found in a record below was filled
    // in from the room's players.
    Scores({1, 2, 3});
    for (const int id : {1, 2, 3}) {
        const PlayerScore* record = info->scores().Find(id);
        ASSERT_NE(record, nullptr);
        // Player 1 is expected as "P1", the name from the room's player list, and not as "Me",
        // which was set earlier from the hall.
        EXPECT_EQ(record->playerName, "P" + std::to_string(id)) << "player " << id;
    }
}

TEST_F(ScoreboardTest, TheTitleFollowsTheModeScoresThatChangeWithoutAScorePanel) {
    button->OnDownShowBattleInfo();
    ASSERT_TRUE(boardView->team1Score && boardView->team2Score);
    // A room status moves the mode's scores; no score panel (705) follows.
    message::BattleModeInfo state;
    state.set_teamascore(4);
    state.set_teambscore(5);
    info->curModeData()->SetData(0, state);
    // The mode data changed without an event being sent here, so the open board gets one frame to
    // pick it up. The local player is on camp 1, so team A's 4 is the first title.
    engine::Engine::Current().Frame();
    EXPECT_EQ(boardView->team1Score->text(), "4");
    EXPECT_EQ(boardView->team2Score->text(), "5");
}

TEST_F(ScoreboardTest, RowsKeepTheOrderInWhichScoresWereFirstRecorded) {
    // The order is neither by id nor by kills: camp 1 gets 5, 1, 3 and camp 2 gets 6, 2, as they
    // appear in the list.
    Scores({5, 1, 3, 6, 2});
    EXPECT_EQ(Shown(boardView->m_teamAItemList, true), (std::vector<std::string>{"P5", "P1", "P3"}));
    EXPECT_EQ(Shown(boardView->m_teamBItemList, false), (std::vector<std::string>{"P6", "P2"}));
    // With 99 kills player 1 leads the camp, ahead of player 5 with 50, and still stays in second
    // place.
    Update(1, 99);  // a later update keeps a player's place
    EXPECT_EQ(Shown(boardView->m_teamAItemList, true), (std::vector<std::string>{"P5", "P1", "P3"}));
}

TEST_F(ScoreboardTest, TheButtonIsHiddenInATeachingBattleTheTutorialHasNotPassed) {
    struct Unfinished final : data::ITutorialFacts {
        bool isOver() const override { return false; }
        bool isOverTeachBattle() const override { return false; }
        bool IsOperationLocked() const override { return false; }
        bool canQuickAim() const override { return true; }
        bool isFirstSegOver() const override { return true; }
        bool isInLoginStep() const override { return false; }
    };
    const auto unfinished = std::make_shared<Unfinished>();
    data::SetTutorialFacts(unfinished);
    // The mode is chosen before the view is placed, because the new view's button is read straight
    // after. The second half therefore places another view and does not reuse this one.
    selection->SetData(data::ECompetition{}, data::EGameMode::Teach, 0);
    ShowBattleInfoView& fresh = Place<ShowBattleInfoView>("UI/Prefabs/Battle/ShowBattleInfoView");
    EXPECT_FALSE(fresh.button->gameObject().activeSelf());
    selection->SetData(data::ECompetition{}, data::EGameMode::Kill, 0);
    ShowBattleInfoView& other = Place<ShowBattleInfoView>("UI/Prefabs/Battle/ShowBattleInfoView");
    // The tutorial is still unfinished here, so it is the teaching mode together with the
    // unfinished tutorial that hides the button.
    EXPECT_TRUE(other.button->gameObject().activeSelf());
}

// --- the past battle's detail ---

message::BattleRecordMsg PastBattle(int roomRule, int ownRows, int enemyRows) {
    message::BattleRecordMsg msg;
    msg.set_roomruleid(roomRule);
    for (int team = 1; team <= 2; ++team) {
        auto& t = *msg.add_teams();
        t.set_teamid(team);
        // The team totals differ on purpose from the sums of the rows, so a test can tell which of
        // the two a screen shows.
        t.set_killcount(team == 1 ? 40 : 30);
        for (int i = 0; i < (team == 1 ? ownRows : enemyRows); ++i) {
            auto& row = *t.add_records();
            // Kills run 1, 2, 3 down the rows, so three rows add up to 6 and two rows to 3.
            row.set_killnum(i + 1);
            row.set_playername(team == 1 && i == 0 ? "Me<b>" : "R" + std::to_string(i));
            row.set_isself(team == 1 && i == 0);
            // Only the second enemy row is marked, so a battle needs at least two enemy rows to
            // contain it.
            row.set_mvp(team == 2 && i == 1);
            // No rank row has this id, which makes the row fall back to the icon for no rank.
            row.set_danid(999);
        }
    }
    return msg;
}

TEST_F(ScoreboardTest, ThePastBattleDetailGrowsItsCellsForSmallTeamsAndKeepsTheMinimum) {
    auto& root = engine::GameObject::Create("Column");
    // Each row missing from six adds 5 to the minimum of 50: three rows give 50 + 3 * 5 = 65 and
    // none gives 80. Eight rows would come to 40, so the minimum holds.
    const struct {
        int count;
        float height;
    } cases[] = {{6, 50}, {3, 65}, {0, 80}, {8, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        ui::ListLayoutGroup& list = hall::ShowBattleInfoPanel::SetFlexibleTemplate(root, 50, 6, c.count, 5);
        EXPECT_EQ(list.cellSize().y, c.height);
        // The same root is passed in each case, so a call that added a list instead of finding the
        // existing one would be counted here.
        EXPECT_EQ(root.GetComponents<ui::ListLayoutGroup>().size(), 1u) << "one list, reused";
    }
}

TEST_F(ScoreboardTest, ThePastBattleDetailShowsTheRecordsRowsAndTotals) {
    auto& screen = Place<hall::PersonalInfoView>("UI/Prefabs/Hall/PersonalInfoView");
    hall::RecordPanelView* records = screen.view.Get();
    ASSERT_NE(records, nullptr);
    hall::ShowBattleInfoPanel* panel = records->battleInfoPanel.Get();
    ASSERT_NE(panel, nullptr) << "the records tab holds the detail";
    // Rule 1 adds up the rows, 1 + 2 + 3 = 6 and 1 + 2 = 3, while rule 2 takes the totals stored
    // with the teams.
    for (const auto& [roomRule, blue, red] : {std::tuple{1, "6", "3"}, std::tuple{2, "40", "30"}}) {
        SCOPED_TRACE(roomRule);
        data::RecordBattleData battle;
        battle.SetData(PastBattle(roomRule, 3, 2));
        panel->SetContent(battle);
        EXPECT_EQ(panel->blueTeamTotalKillNum->text(), blue) << "rule 1 sums the rows' kills";
        EXPECT_EQ(panel->redTeamTotalKillNum->text(), red);
        EXPECT_EQ(panel->teammateRoot->cellSize().y, 65);
        // The sides are sized separately: three own rows give 65, and two enemy rows give 50 + 4 *
        // 5 = 70.
        EXPECT_EQ(panel->enemyRoot->cellSize().y, 70);
    }
    data::RecordBattleData battle;
    battle.SetData(PastBattle(2, 1, 2));
    // Inactive children are searched too, so an item is found even if it is hidden.
    hall::BattleInfoItem& own =
        *panel->teammateRoot->gameObject().GetComponentInChildren<hall::BattleInfoItem>(true);
    own.SetData(battle.myTeam()->players()[0], true);
    EXPECT_EQ(own.playerName->text(), app::EscapeRichText("Me<b>"));
    EXPECT_TRUE(own.selfBG->gameObject().activeSelf());
    EXPECT_EQ(own.selfBG->pooledImage()->spriteName(), "battle_record_blue_bg_self");
    EXPECT_EQ(own.danIcon->pooledImage()->spriteName(), hall::BattleInfoItem::kNoDanIcon) << "no such dan";
    // The same widget now gets an enemy row, so the background switched on for the own player has
    // to be switched off again and must not be left over.
    own.SetData(battle.enemyTeam()->players()[1], false);
    EXPECT_FALSE(own.selfBG->gameObject().activeSelf());
    EXPECT_EQ(own.mvpImage->pooledImage()->spriteName(), "icon_mvp_tag_1");
}

TEST_F(ScoreboardTest, RecordRowWidgetsPlaceTheirSideByRankAndShowTheRecordsMode) {
    // At rank 0 the own side is the wider one; by rank 5 it has lost 45 and the enemy side has
    // gained 45, nine a rank. Rank 11 expects 750, one more than that step would give.
    const struct {
        bool own;
        int rank;
        int width;
    } widths[] = {{true, 0, 760}, {true, 5, 715}, {false, 0, 650}, {false, 5, 695}, {false, 11, 750}};
    for (const auto& c : widths) {
        EXPECT_EQ(hall::BattleRecordItem::SideWidth(c.own, c.rank), c.width) << c.own << " " << c.rank;
    }
    // The component is created bare, without the widgets of its template, so filling it must cope
    // with empty handles; only its position is checked.
    auto& row = engine::GameObject::Create("RecordRow").AddComponent<hall::BattleRecordItem>();
    data::RecordBattleData battle;
    battle.SetData(PastBattle(2, 1, 1));
    row.SetPlayerinfoData(battle.myTeam()->players()[0], true, 2);
    EXPECT_EQ(row.transform().localPosition(), (engine::Vector3{-25, -204, 0}));

    auto& title = engine::GameObject::Create("Title").AddComponent<hall::BattleRecordTittlePanel>();
    auto& mode = engine::GameObject::Create("Mode").AddComponent<engine::ui::Text>();
    // The mode text is the one widget connected to the title, so SetData has to manage without the
    // others.
    title.battleModeText = &mode;
    title.SetData(battle);
    EXPECT_EQ(mode.text(), battle.modeName()) << "the record's own mode, not a fixed one";
}

}  // namespace
}  // namespace kestrow::battle
