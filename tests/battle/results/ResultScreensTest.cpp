// The rank and reward screens from their templates over the hall's result: where the rank
// screen's close leads, its title and rows, the reward panel of each drop count, the cups of a
// season open or not, the metal quota and the exp bar at the last level.
#include <gtest/gtest.h>

#include "tests/battle/results/ResultsFixture.h"

namespace kestrow::battle::testing {
namespace {

// Tests here share one path: a reply goes in through the gateway, the module is shown by its
// registered name, and the controls of the placed view are read back. The fixture is built anew
// for each test, so a season, account or kept result never carries over. Where a test changes the
// season or the account after the screen is open, it calls InvalidateNow to redraw from the new
// state.
class ResultScreensTest : public ResultsFixture {
protected:
    ResultScreensTest() { PlaceScreens(); }

    // The reply is fed before the module is shown, so the screen opens over a result the proxy
    // already holds; the closing Frame lets the view redraw before a test reads it.
    void OpenRank(const message::BattleResultReply& reply) {
        FeedResult(reply);
        f.facade->ShowModule("BattleResultRank");
        Frame();
    }
    void OpenReward(const message::BattleResultReply& reply) {
        FeedResult(reply);
        f.facade->ShowModule("BattleResultReward");
        Frame();
    }
    // Asks for activeInHierarchy, not activeSelf, so a line that is switched on inside a hidden
    // panel counts as not shown.
    static bool On(const engine::GameObject& object) { return object.activeInHierarchy(); }
    template <class C>
    static bool On(const engine::Handle<C>& c) {
        // Only the branch that fits the handle's type is compiled: a GameObject is asked directly,
        // a component through the object it sits on.
        if constexpr (std::is_same_v<C, engine::GameObject>) {
            return c->activeInHierarchy();
        } else {
            return c->gameObject().activeInHierarchy();
        }
    }
    BattleResultProfessionPanel& Panel() { return *rewardView->professionPanel; }
};

// The battle mode of the reply decides where closing the rank screen leads. COMMON_MODE records
// one return at once; SEASON_MODE opens the reward screen and records nothing until that one is
// closed too. The recorded false means hall, not login.
TEST_F(ResultScreensTest, ANormalBattleGoesHomeAndASeasonBattleOpensTheRewardScreen) {
    message::BattleResultReply normal = SeasonWin();
    normal.set_battlemode(message::GlobalConst::COMMON_MODE);
    OpenRank(normal);
    rank->Invoke("OnClickContinue", {});
    Frame();
    EXPECT_FALSE(rank->IsActive());
    EXPECT_FALSE(reward->IsActive());
    EXPECT_EQ(states->returns, (std::vector<bool>{false}));
    EXPECT_FALSE(result->needShow());

    // Both battles run on one fixture, so the first return is dropped here; otherwise the empty
    // check below would see it.
    states->returns.clear();
    OpenRank(SeasonWin());
    rank->Invoke("OnClickContinue", {});
    Frame();
    EXPECT_TRUE(reward->IsActive());
    EXPECT_TRUE(states->returns.empty());
    EXPECT_FALSE(result->needShow());
    reward->Invoke("OnClickContinue", {});
    Frame();
    EXPECT_EQ(states->returns, (std::vector<bool>{false}));
}

TEST_F(ResultScreensTest, TheRankScreenShowsBothColumnsWithTheOwnRowMarked) {
    OpenRank(SeasonWin());
    BattleResultPrefabView& panel = *rankView->view;
    EXPECT_EQ(panel.team1Score->text(), "30");
    EXPECT_EQ(panel.team2Score->text(), "18");
    EXPECT_TRUE(On(panel.winObj));
    EXPECT_FALSE(On(panel.loseObj));
    EXPECT_EQ(panel.resultTitle->text(), "BATTLE_RESULT_WIN");
    ASSERT_EQ(panel.m_teamAItemList.size(), 2u);
    ASSERT_EQ(panel.m_teamBItemList.size(), 1u);
    const BattleResultRankItem& mate = *panel.m_teamAItemList[1];
    // The second row must be moved down from the template's place; rows left on top of each other
    // would fail here.
    EXPECT_EQ(mate.transform().localPosition().y, -119.0f);
    EXPECT_TRUE(On(mate.teamAPlayerInfo));
    EXPECT_FALSE(On(mate.teamBPlayerInfo));
    // A player's name is their own text: shown, never read as markup.
    EXPECT_NE(mate.teamAPlayerInfo->playerName->text(), "Mate<b>");
    EXPECT_EQ(mate.teamAPlayerInfo->playerName->text().find("<b>"), std::string::npos);
    EXPECT_TRUE(On(panel.m_teamBItemList[0]->teamBPlayerInfo));
    EXPECT_TRUE(On(panel.continueButton));

    // A later reply with fewer rows hides the rows it no longer fills.
    message::BattleResultReply fewer = SeasonWin();
    // Takes "Mate<b>" off the own team, leaving one row where the column already made two.
    fewer.mutable_battleresultscore()->mutable_teamscore(0)->mutable_playerscores()->RemoveLast();
    OpenRank(fewer);
    rankView->InvalidateNow();
    // The row objects are kept for reuse: the list still holds two, and only the active flag of
    // the second tells that it is unused. Code that counts rows must not take the list's size for
    // the number of players.
    EXPECT_EQ(panel.m_teamAItemList.size(), 2u);
    EXPECT_FALSE(panel.m_teamAItemList[1]->gameObject().activeSelf());
}

// Each drop count has its panel; more than two drops use the two-drop panel, not none.
TEST_F(ResultScreensTest, EachDropCountFillsItsPanel) {
    // The season has to be there first, because without one the reward screen leaves its panels
    // unfilled.
    OpenSeason();
    struct DropCase {
        int drops;
        int panel;  // 0 none, 1 one, 2 two
        bool fundLine;
        bool diamondLine;
    };
    const DropCase cases[] = {
        {0, 0, false, false}, {1, 1, false, true}, {2, 2, true, true}, {3, 2, true, true}};
    for (const DropCase& c : cases) {
        OpenReward(SeasonWin(c.drops));
        rewardView->InvalidateNow();
        // The order matches DropCase::panel (0 none, 1 one, 2 two), so the index in the loop can
        // be compared with it directly and exactly one panel may be on.
        const engine::Handle<NormalPanel>* panels[] = {&Panel().noneGains, &Panel().oneGain,
                                                       &Panel().normalGains};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(On(*panels[i]), i == c.panel) << c.drops << " drops, panel " << i;
        }
        const NormalPanel& shown = **panels[c.panel];
        EXPECT_EQ(On(shown.dropsObj), c.drops > 0) << c.drops;
        EXPECT_EQ(On(shown.dropFund), c.fundLine) << c.drops;
        EXPECT_EQ(On(shown.dropDiamond), c.diamondLine) << c.drops;
        // A single drop is the i == 0 one of SeasonWin, 5 diamonds, hence "+5" and no fund line.
        if (c.drops == 1) {
            EXPECT_EQ(shown.dropDiamond->amountText->text(), "+5");
        }
    }
}

TEST_F(ResultScreensTest, TwoDropsOfOneKindHideTheOtherKindsLine) {
    OpenSeason();
    message::BattleResultReply reply = SeasonWin(2);
    // SeasonWin(2) makes its second drop a fund one; changing its kind leaves the count at two, so
    // the two-drop panel is still chosen while its fund line has nothing to show.
    reply.mutable_dropgains(1)->set_smalltype(2);  // two diamond drops
    OpenReward(reply);
    rewardView->InvalidateNow();
    const NormalPanel& shown = *Panel().normalGains;
    EXPECT_FALSE(On(shown.dropFund));
    EXPECT_TRUE(On(shown.dropDiamond));
}

TEST_F(ResultScreensTest, ASeasonNotOpenShowsNoCupsChangeAndNoOriginMetal) {
    OpenSeason(data::ESeasonState::Close);
    message::BattleResultReply reply = SeasonWin();
    // An entry under cost is a loss: the 9 reads "-9" once the season is open, and "+0" with no
    // removal line while it is closed.
    auto* cups = reply.add_cost();
    cups->set_gainstype(message::Const::CUPS);
    cups->set_amount(9);
    auto* metal = reply.add_gains();
    metal->set_gainstype(message::Const::CURRENCY);
    metal->set_smalltype(3);
    metal->set_amount(40);
    OpenReward(reply);
    rewardView->InvalidateNow();
    EXPECT_EQ(Panel().increaseCups->text(), "+0");
    EXPECT_FALSE(On(Panel().removeCups));
    EXPECT_TRUE(On(Panel().offSeasonTips));
    EXPECT_FALSE(On(Panel().noneGains->originAddMetalText));

    // Only the season changes and no new reply is fed, which shows that the panel reads the
    // season's state on each redraw and not once when the result arrives.
    OpenSeason();
    rewardView->InvalidateNow();
    EXPECT_TRUE(On(Panel().removeCups));
    EXPECT_EQ(Panel().removeCups->text(), "-9");
    EXPECT_TRUE(On(Panel().noneGains->originAddMetalText));
}

TEST_F(ResultScreensTest, TheQuotaLinesFollowTheQuotaAndHideWithoutOne) {
    OpenSeason();
    struct QuotaCase {
        std::optional<std::int64_t> quota;
        bool reached;
        bool current;
        bool limit;
    };
    // A quota of 0 and no quota record are different cases: 0 shows the limit with the reached
    // marks, while a missing record hides all four lines.
    const QuotaCase cases[] = {
        {100, false, true, true}, {0, true, false, true}, {std::nullopt, false, false, false}};
    for (const QuotaCase& c : cases) {
        OpenReward(SeasonWin(0, c.quota));
        rewardView->InvalidateNow();
        const NormalPanel& shown = *Panel().noneGains;
        const std::string name = c.quota ? std::to_string(*c.quota) : "none";
        EXPECT_EQ(On(shown.alreadyMaxObj), c.reached) << name;
        EXPECT_EQ(On(shown.curMetal_Zero), c.reached) << name;
        EXPECT_EQ(On(shown.curMetal), c.current) << name;
        EXPECT_EQ(On(shown.metalLimit), c.limit) << name;
    }
    // Read after the case without a quota: the fund gain of 150 does not depend on the metal
    // quota.
    EXPECT_EQ(Panel().noneGains->addFund->text(), "+150");
}

TEST_F(ResultScreensTest, TheLastLevelShowsAFullBar) {
    OpenSeason();
    // Level 5 is the last row of the fixture's table and needs 0 exp, so the bar has to be full
    // without a division by that need. The reply's own level 4 does not disturb this, since the
    // fixture only records the account it carries.
    account.account->Set(kOwnUid, 5, 0);
    OpenReward(SeasonWin());
    rewardView->InvalidateNow();
    const NormalPanel& shown = *Panel().noneGains;
    EXPECT_TRUE(On(shown.maxLevelTips));
    EXPECT_FALSE(On(shown.commonLevelObj));
    EXPECT_FLOAT_EQ(shown.expProgress->value(), 1.0f);

    // Level 3 needs 500 exp, so 250 gives 250 / 500 = 0.5. The same panel is still shown, which
    // keeps the reference valid.
    account.account->Set(kOwnUid, 3, 250);
    rewardView->InvalidateNow();
    EXPECT_FLOAT_EQ(shown.expProgress->value(), 0.5f);
    EXPECT_EQ(shown.exp->text(), "250/500");
}

// OpenSeason is left out on purpose of the case: two drops would otherwise fill normalGains with
// the fund gain. Closing must still work, or the player would be stuck on the screen.
TEST_F(ResultScreensTest, WithoutASeasonTheRewardScreenStaysUnfilledAndStillGoesHome) {
    OpenReward(SeasonWin(2));
    rewardView->InvalidateNow();
    EXPECT_EQ(Panel().normalGains->addFund->text(), "");
    reward->Invoke("OnClickContinue", {});
    Frame();
    EXPECT_EQ(states->returns, (std::vector<bool>{false}));
}

}  // namespace
}  // namespace kestrow::battle::testing
