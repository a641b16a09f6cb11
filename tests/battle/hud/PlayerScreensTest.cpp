// The death screen and the hero change screen over the battle players' proxy: opening on the
// local player's death, the kill line, the countdown and its ring, the immediate revive with its
// diamond, the change of hero with its throttle, and the joystick and buttons hidden while either
// screen is open.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CSP_ChangeProfession.pb.h"
#include "SCP_ReviveNow.pb.h"
#include "app/text/EscapeRichText.h"
#include "config/rows/ArsenalRows.h"
#include "data/battle/BattleProfessionData.h"
#include "tests/battle/hud/PlayerScreensFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/BattleColumns.h"

namespace kestrow::battle::testing {
namespace {

namespace screenIds = ::kestrow::protocol::ids;

// The summoned object table's columns in file order.
constexpr std::string_view kScreensSummonedColumns =
    R"(["id:int", "nameID:string", "itemType:int", "motionId:int", "workType:int", "injuredType:int", "maxHpBaseAttribute:string", "maxHpMultiplier:float", "maxHpFixed:float", "installType:int", "installMinFlyTime:int", "installMaxFlyTime:int", "installAnimTime:int", "stayTime:int", "stayIntervalTime:int", "stayHpReducePer:float", "workTarget:int", "workSkillId:int", "workIntervalSkillId:int", "workIntervalTime:int", "triggerRadius:float", "triggerTime:int", "workRadius:float", "perceptionRadius:float", "traceLineType:int", "attackBaseAttribute:string", "attackMultiplier:float", "attackFixed:float", "fireRate:float", "scanRate:int", "fireParticle:int", "maxAmount:int", "targetAreaCenterLength:float", "targetAreaRadius:float", "createPosOffset:vector3", "createPosOffsetForSquat:vector3", "flyHeight:float", "flySpeed:float", "maxShootRange:int"])";

// A missing widget becomes a visible marker, so a comparison fails with a readable message instead
// of reading through an empty handle.
std::string ScreenText(const engine::Handle<engine::ui::Text>& text) {
    return text ? text->text() : "<no text>";
}

class DeathScreenTest : public PlayerScreensFixture {
protected:
    // These are the only rows the tests load, one per table, so id 101 resolves as a gun but not
    // as a summoned object. The kill line cases depend on that difference.
    DeathScreenTest() {
        data::testing::DataFixture::Load<config::TableGunData>(data::testing::columns::kTableGunData,
                                                               R"({"id": 101, "nameId": "GUN_101"})");
        data::testing::DataFixture::Load<config::TableSummoned>(kScreensSummonedColumns,
                                                                R"({"id": 801, "nameID": "SUMMONED_801"})");
    }
    void Click(const engine::Handle<ui::Button>& button) {
        // Stops before an empty handle is used; the event is then invoked directly, without a
        // simulated touch.
        ASSERT_TRUE(button);
        button->onClick().Invoke();
    }
    // Plays the server's answer to an immediate revive: 1 grants it, while the tests use 0 and -2
    // as refusals. The frame after the feed comes before the callers' checks.
    void AnswerRevive(int result) {
        message::SCP_ReviveNow reply;
        reply.set_result(result);
        f.Feed(screenIds::SCP_ReviveNow, reply);
        f.Frame();
    }
};

TEST_F(DeathScreenTest, ADeathOpensTheScreenOverTheControlsAndTheReviveClosesIt) {
    ASSERT_TRUE(ControlsShown());
    Die();
    EXPECT_TRUE(dead->IsActive());
    EXPECT_TRUE(ControlsHidden());
    // The default fixture has no diamonds set here, so this checks only the cost part of the
    // label, one diamond.
    EXPECT_EQ(ScreenText(deadView->rebornInfoCostValue), "1/");
    Revive();
    EXPECT_FALSE(dead->IsActive());
    EXPECT_TRUE(ControlsShown());
    // Another player's death is not the local player's.
    PlayerInternal::Dead(8, {7, 8, 0, 101, data::KillType{}, data::KillWay::killByGun}).Send(f.facade);
    EXPECT_FALSE(dead->IsActive());
}

TEST_F(DeathScreenTest, TheKillLineNamesKillerAndWeaponOrIsHidden) {
    struct Case {
        int killer;
        data::KillWay way;
        int item;
        bool shown;
    };
    // The way of the kill selects the table in which the item is looked up. Item 101 therefore
    // names a weapon for a gun kill and nothing for a summoned one, and a way that is neither
    // shows no line even though the id has a gun row.
    const Case cases[] = {
        {8, data::KillWay::killByGun, 101, true},       {8, data::KillWay::killBySummoned, 801, true},
        {8, data::KillWay::killByGun, 999, false},       // no gun row
        {8, data::KillWay::killBySummoned, 101, false},  // no summoned row of that id
        {8, static_cast<data::KillWay>(2), 101, false},  // another way
        {42, data::KillWay::killByGun, 101, false},      // the killer left the room
    };
    for (const Case& c : cases) {
        // The killer comes first and the victim second; 7 is the local player, so each case is a
        // death of their own.
        Die({c.killer, 7, 0, c.item, data::KillType{}, c.way});
        ASSERT_TRUE(deadView->killInfoRoot);
        EXPECT_EQ(deadView->killInfoRoot->activeSelf(), c.shown) << c.killer << " " << c.item;
        if (c.shown) {
            EXPECT_EQ(ScreenText(deadView->killerName), app::EscapeRichText("P<8>"))
                << "the player's name is escaped";
            // Guards the check above: if escaping returned its input unchanged, both sides there
            // would be equal and prove nothing.
            EXPECT_NE(ScreenText(deadView->killerName), "P<8>");
            // The text key itself is expected, since this fixture does not ask for the sample
            // texts as the gallery does.
            EXPECT_EQ(ScreenText(deadView->killInfo), "GAMEPLAY_DEADHINT_KILLED_INFO");
        }
        // Closes the screen, so the next case starts from a new opening and not from the line this
        // one left behind.
        Revive();
    }
}

TEST_F(DeathScreenTest, TheCountdownFollowsTheReviveTimeAndFillsTheRing) {
    struct Case {
        float wait;     // the room's revive wait
        float elapsed;  // server seconds since the death
        const char* text;
        float fill;
    };
    // The fill is the elapsed share of the wait: 0.5 / 5 = 0.1, with 4.5 seconds left shown as
    // "05". The text stops at "01" even when nothing is left. Nine seconds into a wait of five
    // would leave -4, and a wait of 0 would divide 0 by 0, so both need a bound.
    const Case cases[] = {
        {5, 0.5f, "05", 0.1f},
        {5, 5, "01", 1},
        {5, 9, "01", 1},  // past the revive time: never negative
        {0, 0, "01", 1},  // a room without a wait shows the ring full, not NaN
    };
    for (const Case& c : cases) {
        // Each case starts from the same server time; with a wait of 5 the revive time is 105,
        // whatever the case before added.
        f.serverTime = 100;
        Die({8, 7, 0, 101, data::KillType{}, data::KillWay::killByGun}, c.wait);
        f.serverTime += c.elapsed;
        // The updates are called by hand, so the checks need no engine frame between moving the
        // server time and reading the widgets.
        deadView->UpdateCoolDown();
        deadView->UpdateReborn();
        EXPECT_EQ(ScreenText(deadView->countDownText), c.text) << c.wait << " " << c.elapsed;
        ASSERT_TRUE(deadView->countDownCircle);
        EXPECT_NEAR(deadView->countDownCircle->fillAmount(), c.fill, 1e-5f) << c.wait << " " << c.elapsed;
        EXPECT_GE(deadView->rebornCountDown(), 0);
        Revive();
    }
    // A revive time that is no number waits no longer.
    Die();
    // Comparisons with NaN are false, so a plain "is it below zero" test would let it through to
    // the countdown and the ring. The view has to end at 0 with a finite fill.
    Own().SetReviveTime(std::nanf(""));
    deadView->UpdateCoolDown();
    deadView->UpdateReborn();
    EXPECT_EQ(deadView->rebornCountDown(), 0);
    EXPECT_TRUE(std::isfinite(deadView->countDownCircle->fillAmount()));
}

// The spent diamond is tracked on the screen's side until the account's balance catches up. The
// balance stays at 1 after the granted revive, so the next death shows 1 - 1 = 0. The drop to 0
// settles that debt, and the following rise to 1 is shown in full.
TEST_F(DeathScreenTest, OneDiamondBuysOneImmediateRevive) {
    SetDiamonds(1);
    Die();
    EXPECT_EQ(ScreenText(deadView->ownDiamond), "1");
    EXPECT_TRUE(deadView->rebornBtn->interactable());
    Click(deadView->rebornBtn);
    // The second click falls in the same death, before an answer has come, and must not send or
    // charge again.
    Click(deadView->rebornBtn);
    EXPECT_EQ(SentIds(), (std::vector<int>{screenIds::CSP_ReviveNow})) << "one request per death";
    AnswerRevive(1);
    Revive();
    // The request was already settled by the grant. If this late refusal were refunded, the next
    // death would offer a diamond that is gone.
    AnswerRevive(0);  // a refusal nobody waits for gives nothing back
    // The account still shows the diamond, but it is spent: later deaths offer none.
    Die();
    EXPECT_EQ(ScreenText(deadView->ownDiamond), "0");
    EXPECT_FALSE(deadView->rebornBtn->interactable());
    Click(deadView->rebornBtn);
    // The request of the first death is no longer in this list, so empty means that this click
    // sent nothing.
    EXPECT_TRUE(SentIds().empty());
    Revive();
    // Once the balance shows the spending, a new diamond is counted whole.
    SetDiamonds(0);
    SetDiamonds(1);
    Die();
    EXPECT_EQ(ScreenText(deadView->ownDiamond), "1");
}

TEST_F(DeathScreenTest, ARefusedImmediateReviveKeepsItsDiamond) {
    SetDiamonds(1);
    Die();
    Click(deadView->rebornBtn);
    EXPECT_EQ(SentIds(), (std::vector<int>{screenIds::CSP_ReviveNow}));
    AnswerRevive(0);
    // The refusal takes back the pending cost, so the label returns to the full balance of 1
    // within the same death.
    EXPECT_EQ(deadView->cachedRebornCost(), 0);
    EXPECT_EQ(ScreenText(deadView->ownDiamond), "1");
    Revive();
    Die();
    // The refund must also last into the next death, where the same diamond can be offered and
    // requested again.
    EXPECT_TRUE(deadView->rebornBtn->interactable());
    Click(deadView->rebornBtn);
    EXPECT_EQ(SentIds(), (std::vector<int>{screenIds::CSP_ReviveNow}));
    AnswerRevive(-2);
    AnswerRevive(-2);  // a second refusal gives back nothing more
    // Refunding twice would take the cost to -1 and show two diamonds where the account has one.
    EXPECT_EQ(deadView->cachedRebornCost(), 0);
}

TEST_F(DeathScreenTest, ChangeHeroClicksWithinThreeSecondsAreIgnored) {
    struct Case {
        double gap;
        int stops;
    };
    // The gaps lie on either side of the limit: at 2.9 seconds the second click is dropped and one
    // stop request is sent, at 3.1 it counts and there are two.
    for (const Case c : {Case{2.9, 1}, Case{3.1, 2}}) {
        Die();
        // Separates the cases, so the last click of one does not throttle the first click of the
        // next.
        f.clock.Advance(10);
        dead->Invoke("OnClickChangeHero", {});
        EXPECT_TRUE(hero->IsActive());
        // The screen is closed between the clicks, so an ignored click cannot be mistaken for one
        // that found it already open.
        hero->Close();
        f.clock.Advance(c.gap);
        dead->Invoke("OnClickChangeHero", {});
        int stops = 0;
        // Other messages may be sent as well; an accepted click is recognised by its revive stop
        // request.
        for (int id : SentIds()) {
            stops += id == screenIds::CSP_ReviveStop ? 1 : 0;
        }
        EXPECT_EQ(stops, c.stops) << c.gap;
        hero->Close();
        Revive();
    }
}

TEST_F(DeathScreenTest, InitAndReconnectMatchTheLocalPlayersState) {
    using Info = app::event::names::Battle::Info;
    // The flag is set without a death message, so the screen can learn of it only from the event
    // that follows. This is the position of a client that reconnects after missing the death.
    Own().SetIsAlive(false);
    f.facade->SendEvent(Info::RECONNECT);
    EXPECT_TRUE(dead->IsActive()) << "dead after a reconnect";
    EXPECT_TRUE(ControlsHidden());
    Own().SetIsAlive(true);
    f.facade->SendEventT(Info::INIT, true);
    EXPECT_FALSE(dead->IsActive());
    EXPECT_TRUE(ControlsShown());
    // The alive check belongs to opening itself, so a direct call cannot leave the screen covering
    // the controls of a living player.
    dead->Open();
    EXPECT_FALSE(dead->IsActive()) << "an open while alive closes again";
}

class HeroChangeTest : public PlayerScreensFixture {
protected:
    HeroChangeTest() {
        data::testing::DataFixture::Load<config::TableProfessionData>(
            data::testing::columns::kTableProfessionData,
            R"({"id": 1, "icon": "icon_p1"}, {"id": 3, "icon": "icon_p3"}, {"id": 4, "icon": "icon_p4"})");
        // The store order 4, 1, 3 is deliberately not ascending, so a list sorted by id would be
        // noticed. Profession 1 gets default data but no record and so stays locked.
        for (const auto& [id, unlocked] : {std::pair{4, true}, std::pair{1, false}, std::pair{3, true}}) {
            auto profession = std::make_unique<data::ProfessionData>();
            profession->SetDataDefault(id);
            if (unlocked) {
                message::ProfessionInfo record;
                record.set_professionid(id);
                profession->SetData(record);
            }
            arsenal.professions->professions.push_back(std::move(profession));
        }
    }
    void SetOwnProfession(int id) {
        auto profession = std::make_unique<data::battle::ProfessionData>();
        profession->professionID = id;
        Own().SetProfessionData(std::move(profession));
    }
    // Empty and inactive entries are skipped, because the list may hold buttons that are not on
    // offer.
    std::vector<int> Offered() const {
        std::vector<int> ids;
        for (const auto& item : heroView->m_professionButtons) {
            if (item && item->gameObject().activeSelf()) {
                ids.push_back(item->data);
            }
        }
        return ids;
    }
    // Returns 0 when there is no group, no selected item, or an item of another type; casting a
    // null pointer gives null, so that case needs no check of its own.
    int Selected() const {
        const auto* group = heroView->professionButtonGroup.Get();
        const auto* item =
            group != nullptr ? dynamic_cast<const ui::HeroDisplay*>(group->lastSelectedItem()) : nullptr;
        return item != nullptr ? item->data : 0;
    }
    // The professions the change requests carried.
    std::vector<int> SentChanges() {
        std::vector<int> ids;
        for (const auto& sent : f.Sent()) {
            if (sent.msgType == screenIds::CSP_ChangeProfession) {
                message::CSP_ChangeProfession change;
                EXPECT_TRUE(change.ParseFromString(sent.body));
                EXPECT_EQ(change.guns_size(), 0);
                ids.push_back(change.professionid());
            }
        }
        return ids;
    }
};

TEST_F(HeroChangeTest, AChosenProfessionIsSentOnceOnConfirm) {
    SetOwnProfession(3);
    Die();
    f.clock.Advance(10);
    dead->Invoke("OnClickChangeHero", {});
    ASSERT_TRUE(hero->IsActive());
    EXPECT_EQ(Offered(), (std::vector<int>{4, 3})) << "the unlocked professions in the store's order";
    EXPECT_EQ(Selected(), 3) << "the current profession";
    EXPECT_EQ(ScreenText(heroView->confirmBtnText), "HEROCHANGE_CONFIRM");
    // Index 0 is the first offered profession, 4, so the click moves the choice away from the
    // current profession 3.
    heroView->m_professionButtons[0]->ClickThisItem();
    EXPECT_EQ(Selected(), 4);
    heroView->OKButton->onClick().Invoke();
    EXPECT_FALSE(hero->IsActive());
    EXPECT_EQ(SentChanges(), (std::vector<int>{4}));
    // The choice stays for the next opening.
    f.clock.Advance(10);
    dead->Invoke("OnClickChangeHero", {});
    // The local player's data still says profession 3, so the remembered choice takes precedence
    // over it.
    EXPECT_EQ(Selected(), 4);
}

TEST_F(HeroChangeTest, ARevivalClosesTheScreenWithoutSending) {
    Die();
    f.clock.Advance(10);
    dead->Invoke("OnClickChangeHero", {});
    ASSERT_TRUE(hero->IsActive());
    // The player is revived with the change screen still on top, so both screens have to close,
    // and closing must not count as a confirmation.
    Revive();
    EXPECT_FALSE(hero->IsActive());
    EXPECT_FALSE(dead->IsActive());
    EXPECT_TRUE(SentChanges().empty());
    EXPECT_TRUE(ControlsShown());
}

TEST_F(HeroChangeTest, AConfirmBeforeAChoiceSendsTheCurrentOrTheFirstProfession) {
    struct Case {
        int own;  // the local player's profession
        int sent;
    };
    // With 3 the current profession is offered and sent. Profession 1 is locked and 0 matches
    // none, so both fall back to the first one offered, 4.
    for (const Case c : {Case{3, 3}, Case{1, 4}, Case{0, 4}}) {  // 1 is locked: not offered
        // Forgets the choice of the case before, which would otherwise be preselected in place of
        // the current profession.
        heroView->curProfession = 0;
        SetOwnProfession(c.own);
        Die();
        // Opened directly and not through the death screen's button, so the click throttle plays
        // no part.
        hero->Open();
        heroView->OKButton->onClick().Invoke();
        const auto sent = SentChanges();
        // Has to stop the test here, since taking the last element of an empty list is undefined.
        ASSERT_FALSE(sent.empty()) << c.own;
        EXPECT_EQ(sent.back(), c.sent) << c.own;
        Revive();
    }
    // Nothing offered: nothing sent.
    arsenal.professions->professions.clear();
    heroView->curProfession = 0;
    const std::size_t before = SentChanges().size();
    Die();
    hero->Open();
    heroView->OKButton->onClick().Invoke();
    EXPECT_EQ(SentChanges().size(), before);
}

TEST_F(HeroChangeTest, TheControlsComeBackOnlyWhenNeitherScreenIsOpen) {
    Die();
    f.clock.Advance(10);
    dead->Invoke("OnClickChangeHero", {});
    ASSERT_TRUE(hero->IsActive());
    EXPECT_TRUE(ControlsHidden());
    // A count is taken because the final state alone would not reveal controls that opened and
    // closed again during the confirm.
    const int opens = ControlOpens();
    heroView->OKButton->onClick().Invoke();
    EXPECT_FALSE(hero->IsActive());
    EXPECT_TRUE(dead->IsActive()) << "the death screen comes back from under it";
    EXPECT_TRUE(ControlsHidden());
    EXPECT_EQ(ControlOpens(), opens) << "not even for a moment while the death screen is open";
    Revive();
    EXPECT_TRUE(ControlsShown());
}

}  // namespace
}  // namespace kestrow::battle::testing
