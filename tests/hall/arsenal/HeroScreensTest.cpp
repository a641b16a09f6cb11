// The hero selection, profession skill and chip storage screens over the profession proxy and a
// scripted gateway: what each shows for a profession and its chips, which request or screen each
// button reaches, and the toasts of what cannot be done.
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "Profession.pb.h"
#include "Skill.pb.h"
#include "app/events/MessageBox.h"
#include "engine/ui/Canvas.h"
#include "hall/arsenal/ChipsStorageModule.h"
#include "hall/arsenal/GunModule.h"
#include "hall/arsenal/HeroSelectionModule.h"
#include "hall/arsenal/ProfessionSkillModule.h"
#include "tests/hall/arsenal/ArsenalRig.h"
#include "tests/hall/arsenal/screens/HeroScreenBuilders.h"

namespace kestrow::hall::testing {
namespace {

// Keeps one call of the view's openModule callback. The id arrives as a string_view, which need
// not outlive the call, so it is stored as an own string; the body is moved in and read back later
// with any_cast.
struct HeroOpened {
    std::string id;
    framework::Body data;
};

// Professions 1 and 2 owned (1 at level 2 with 40 exp of 100, 2 at the last level 5 with 1001 exp
// left), 3 locked. Level 3 asks for account level 10. Profession 1's groups: 201 (level 1, skills
// 7 and 8), 202 (level 4, skill 9), 203 (season dan 2, skill 10); locked profession 3's: 301 (the
// active skill 11) and 302 (the ultimate skill 12). Chips 41-43 are the suit-1 chips of slots
// 0-2, 44 a second slot-1 chip of suit 1, 45 suit 2's slot-2 chip.
class HeroScreensTest : public ::testing::Test, protected ArsenalRig {
protected:
    // The order matters: the tables come first, then InitData builds the locked professions from
    // them, then the records and chips are laid over that. InitData locks every profession again,
    // so a record stored before it would be lost. The trace is cleared last, so that a test starts
    // without the events of this setup.
    HeroScreensTest() : canvas(engine::ui::Canvas::Create("Canvas")) {
        std::string levels;
        for (int p = 1; p <= 3; ++p) {
            for (int lv = 1; lv <= 5; ++lv) {
                // The row id is profession times ten plus level, so profession 2 at level 5 is row
                // 25 and no two of the fifteen rows share an id. The separator is empty before the
                // first row and a comma before the others, which keeps the joined text a valid row
                // list. The doubled braces are fmt's escape for literal ones.
                levels += fmt::format(
                    R"({}{{"id": {}, "profession": {}, "level": {}, "needPlayerLevel": {}, "nextExp": 100, "hp": 100}})",
                    levels.empty() ? "" : ",", p * 10 + lv, p, lv, lv == 3 ? 10 : 1);
            }
        }
        DataFixture::Load<config::TableProfessionLevel>(cols::kTableProfessionLevel, levels);
        DataFixture::Load<config::TableProfessionSkill>(cols::kTableProfessionSkill, R"(
            {"id": 201, "professionId": 1, "needProfessionLevel": 1, "canUnlockSkillIds": [7, 8]},
            {"id": 202, "professionId": 1, "needProfessionLevel": 4, "canUnlockSkillIds": [9]},
            {"id": 203, "professionId": 1, "needProfessionLevel": 0, "needDanId": 2, "canUnlockSkillIds": [10]},
            {"id": 301, "professionId": 3, "needProfessionLevel": 1, "canUnlockSkillIds": [11]},
            {"id": 302, "professionId": 3, "needProfessionLevel": 1, "canUnlockSkillIds": [12]})");
        DataFixture::Load<config::TableSkill>(cols::kTableSkill, R"(
            {"id": 11, "nameId": "SKILL_ELEVEN", "skillType": 4}, {"id": 12, "nameId": "SKILL_TWELVE", "skillType": 5})");
        Professions().InitData();
        auto first = ProfessionRecord(1, 2);
        // With a nextExp of 100 in the level rows, these 40 exp are what the info panel draws as
        // "40/100".
        first.set_exp_value(40);
        Professions().UpdateData(first);
        auto second = ProfessionRecord(2, 5);
        second.set_exp_value(1001);
        Professions().UpdateData(second);
        // The first element names its pair type and the braced ones after it take that type, so
        // the list deduces. Uid 41 gets table row 301, uid 42 row 302, and so on up to 45 with row
        // 305.
        for (const auto& [uid, meta] : {std::pair{41, 301}, {42, 302}, {43, 303}, {44, 304}, {45, 305}}) {
            Professions().AddAccessory(ChipRecord(uid, meta));
        }
        SetBuildProfession(1);
        trace.clear();
    }

    // Replaces the account's battle build with one that has its profession id set and its other
    // fields at the protobuf defaults. The hero and skill screens read this id when they open, so
    // call it before Open to choose the starting hero.
    void SetBuildProfession(std::int32_t id) {
        message::BattleBuildInfo build;
        build.set_professionid(id);
        Account().UpdateMainPlayerBuild(build);
    }
    // Writes the chip straight into the proxy's build, with no request and no reply through the
    // gateway. The false means "not a removal", and a chip put into an occupied slot takes the
    // place of the one there. An open view must be redrawn with InvalidateNow before its panels
    // are read again.
    void Wear(std::int32_t profession, std::int32_t slot, std::int64_t chip) {
        Professions().UpdateBuild(profession, data::ProfessionBuildType::ACCESSORY, false, 0, 0, 0, slot,
                                  chip);
    }
    // The recorder keeps the key and drops the flag and the format arguments, so tests compare
    // which toasts came and in what order, not their final text. The lambda captures this, so it
    // is good for as long as the fixture lives.
    ScreenToast ToastRecorder() {
        return [this](std::string_view key, bool, std::span<const framework::FormatArg>) {
            toasts.emplace_back(key);
        };
    }
    // Builds the hero screen and its mediator but leaves it closed. Tests call this themselves, so
    // hero is null until then; the skill and chip fixtures build their own screens and leave it
    // null. The callbacks are set before the mediator is created, so nothing it does can miss the
    // recorders.
    HeroSelectionView& HeroScreen() {
        HeroSelectionView& view = HeroSelectionScreen(canvas.rectTransform());
        view.toast = ToastRecorder();
        // Stands in for opening another screen: the request is appended to opened, so a test can
        // check the module id and the data without that module being registered.
        view.openModule = [this](std::string_view id, framework::Body data) {
            opened.push_back({std::string(id), std::move(data)});
        };
        hero = framework::MediatorBase::Create<HeroSelectionModule>(&view);
        hero->enableUIStack = false;
        facade->RegisterLogicController("HeroSelection", hero, 0);
        view.gameObject().SetActive(false);  // closed until opened
        return view;
    }
    // Gives one entry per chip panel in slot order: "full" where the full-suit mark is active,
    // otherwise the count text such as "2/3". The count text under an active mark is not looked
    // at.
    std::vector<std::string> ChipCounts(HeroSelectionView& view) {
        std::vector<std::string> shown;
        for (const auto& panel : *view.chipGroup->items<HeroChipPanel>()) {
            // The mark is tested first because it decides which of the two the player sees.
            shown.push_back(panel->suitFullTips->gameObject().activeSelf() ? "full" : panel->count->text());
        }
        return shown;
    }

    engine::ui::Canvas& canvas;
    // Null until HeroScreen() has run.
    std::shared_ptr<HeroSelectionModule> hero;
    std::vector<std::string> toasts;
    std::vector<HeroOpened> opened;
};

TEST_F(HeroScreensTest, TheHeroScreenOpensOnTheBuildsHeroAndComesBackToTheOneChosenBeforeCovering) {
    HeroSelectionView& view = HeroScreen();
    // The build is moved to 2 while the open data below says 1, so a result of 2 can come from the
    // build alone.
    SetBuildProfession(2);
    hero->Open(framework::Body(std::int32_t{1}));  // the open data is not read
    EXPECT_EQ(view.curProfessionID(), 2);
    EXPECT_EQ(view.gameObject().name(), "hero_selection_2");
    EXPECT_TRUE(view.buttonOnBattleObj->activeSelf());
    EXPECT_TRUE(view.exchangeObj->activeSelf()) << "at the last level";

    // Choosing a hero in the list changes what the screen shows but not the account's build, which
    // stays at 2. That is why buttonOnBattleObj goes off here and why the later plain Open lands
    // on 2 again.
    view.professionSelection->_Select(1, true);  // a click on the list
    EXPECT_EQ(view.curProfessionID(), 1);
    EXPECT_FALSE(view.buttonOnBattleObj->activeSelf());
    // The context must be taken while hero 1 is still shown. Close and a fresh Open go back to the
    // build's hero 2, and SetContext then brings back 1, which shows that the choice travels in
    // the context and is not left over in the view.
    const framework::StackContextPtr saved = hero->GetContext();
    hero->Close();
    hero->enableUIStack = false;  // a close hands the screen back to the stack
    hero->Open(framework::Body());
    EXPECT_EQ(view.curProfessionID(), 2);
    hero->SetContext(saved);
    EXPECT_EQ(view.curProfessionID(), 1);
    EXPECT_EQ(view.infoPanel->exp->text(), "40/100");
    // 40 exp of the 100 needed fill the bar to 0.4.
    EXPECT_FLOAT_EQ(view.infoPanel->expFill->fillAmount(), 0.4f);
}

TEST_F(HeroScreensTest, ALockedHeroShowsTheLockPanelAndLeavesTheDetailsAsLastDrawn) {
    HeroSelectionView& view = HeroScreen();
    hero->Open(framework::Body());
    EXPECT_FALSE(view.lockPanel->gameObject().activeSelf());
    // Profession 3 got no record in the fixture, so it is still locked at the defaults of
    // InitData: level 1 and no exp, which the panel shows as "1" and "0/100".
    view.professionSelection->_Select(3, true);
    EXPECT_TRUE(view.lockPanel->gameObject().activeSelf());
    EXPECT_FALSE(view.professionUnlockObj->activeSelf());
    // The panel describes the chosen hero.
    EXPECT_EQ(view.lockPanel->professionID(), 3);
    EXPECT_EQ(view.lockPanel->level->text(), "1");
    EXPECT_EQ(view.lockPanel->exp->text(), "0/100");
    // The asserts on the pointers stop the test before a null skill is dereferenced. Skill 11 has
    // skillType 4 and lands in the active place, skill 12 has skillType 5 and lands in the
    // ultimate one.
    ASSERT_NE(view.lockPanel->activeSkill_1->data(), nullptr);
    EXPECT_EQ(view.lockPanel->activeSkill_1->data()->id(), 11);
    ASSERT_NE(view.lockPanel->ultimateSkill->data(), nullptr);
    EXPECT_EQ(view.lockPanel->ultimateSkill->data()->id(), 12);
    // The lock panel starts with the active skill selected, without a click.
    ASSERT_NE(view.lockPanel->selectedSkill(), nullptr);
    EXPECT_EQ(view.lockPanel->selectedSkill()->id(), 11);
    // The object is still named after hero 1, because the detail part is not redrawn for a locked
    // hero. The list selection below has already moved on to 3.
    EXPECT_EQ(view.gameObject().name(), "hero_selection_1");
    EXPECT_EQ(view.professionSelection->selectedID(), 3) << "the list marks the clicked item itself";
    hero->OnClickSkillActive();
    EXPECT_TRUE(opened.empty()) << "no skill screen for a locked hero";
}

TEST_F(HeroScreensTest, TheExchangeBoxOffersTheRoundedUpGainAndOnlyOKSendsIt) {
    HeroSelectionView& view = HeroScreen();
    // The new record carries no exp and takes the place of the fixture's one with 40, so hero 1
    // has nothing to exchange. It is stored before Open so that the first draw already shows it.
    Professions().UpdateData(ProfessionRecord(1, 2));  // no exp left
    hero->Open(framework::Body());
    hero->OnClickExchange();
    EXPECT_EQ(toasts, std::vector<std::string>{"GENRAL_CLASSES_EXCHANGE_FAILURE"}) << "no exp left below 1";
    EXPECT_TRUE(boxes.empty());

    view.professionSelection->_Select(2, true);
    hero->OnClickExchange();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].style, app::event::EMessageBoxStyle::OKCancelClose);
    // The callback is copied out because it is called twice, once with each answer. Cancel goes
    // first: had OK gone first, a request wrongly sent by Cancel would be harder to tell from the
    // rightful one.
    const auto answer = boxes[0].callback;
    ASSERT_TRUE(answer);
    // The number of requests is taken before the answer, so the check holds whatever was sent
    // earlier.
    const int sentBefore = Gateway().Count(ids::ProfessionExpExchangeRequest);
    answer(app::event::MessageBoxResult{0, app::event::EMessageBoxResult::Cancel});
    EXPECT_EQ(Gateway().Count(ids::ProfessionExpExchangeRequest), sentBefore);
    answer(app::event::MessageBoxResult{0, app::event::EMessageBoxResult::OK});
    const auto request = Gateway().Last(ids::ProfessionExpExchangeRequest);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(BodyOf<message::ProfessionExpExchangeRequest>(*request).professionid(), 2);
}

TEST_F(HeroScreensTest, ReplyEventsToastAndRedrawOnlyWhileTheScreenIsOpen) {
    HeroSelectionView& view = HeroScreen();
    hero->Open(framework::Body());
    // The events are sent by hand through the facade, so no request or reply is needed to reach
    // the mediator's handlers. The toasts come in the order of the events, and the view is marked
    // dirty instead of being redrawn at once.
    facade->SendEvent(names::Profession::PROFESSION_LEVEL_UP);
    facade->SendEvent(names::Profession::PROFESSION_EXP_EXCHANGE);
    EXPECT_EQ(toasts, (std::vector<std::string>{"TOAST_HERO_UPGRADE_SUCCESS", "GENRAL_CLASSES_EXCHANGE"}));
    EXPECT_TRUE(view.IsDirty());
    hero->Close();
    // The redraw clears the dirty mark left by the events above. Without it, the last check would
    // see the old mark and could not tell whether the closed screen had reacted.
    view.InvalidateNow();
    toasts.clear();
    facade->SendEvent(names::Profession::PROFESSION_LEVEL_UP);
    facade->SendEvent(names::HallPlayer::SQUAD_CHANGED);
    EXPECT_TRUE(toasts.empty());
    EXPECT_FALSE(view.IsDirty());
}

TEST_F(HeroScreensTest, TheExchangeGainIsTheRateTimesTheExpRoundedUpWithinInt32) {
    struct Case {
        std::int64_t exp;
        float rate;
        std::int32_t gain;
    };
    // Half of 1001 is 500.5, which rounds up to 501, while 1000 gives exactly 500. Two times 2^40
    // is far above the int32 maximum of 2147483647 and stops there. NaN compares false with every
    // number, so a plain "below zero" test would let it through, and converting it to an integer
    // is undefined in C++; the expected gain is 0.
    const Case cases[] = {
        {1001, 0.5f, 501},
        {1000, 0.5f, 500},
        {0, 0.5f, 0},
        {std::int64_t{1} << 40, 2.0f, std::numeric_limits<std::int32_t>::max()},  // capped, not wrapped
        {100, std::nanf(""), 0},                                                  // a rate no row can mean
        {100, -1.0f, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeroSelectionModule::ExchangeGain(c.exp, c.rate), c.gain) << c.exp << " at " << c.rate;
    }
}

TEST_F(HeroScreensTest, LevelUpBelowTheAccountLevelItNeedsSendsNothing) {
    HeroSelectionView& view = HeroScreen();
    hero->Open(framework::Body());
    // These asserts pin down the case: hero 1 is at level 2 and not at the last one, so the next
    // level is 3, whose row asks for account level 10. The toast can then come from the account
    // level and not from the level maximum.
    ASSERT_EQ(view.curProfessionID(), 1);
    ASSERT_EQ(Professions().GetData(1)->level(), 2);
    ASSERT_FALSE(Professions().GetData(1)->isLevelMax());
    hero->OnClickLevelUp();
    EXPECT_EQ(toasts, std::vector<std::string>{"MSGBOX_TOAST_UPGRADE_REQUIRE_PLAYER_LEVEL_TO"});
    EXPECT_FALSE(Gateway().Last(ids::ProfessionLevelUpRequest).has_value());
    toasts.clear();
    // Hero 2 is at level 5, the last row of its table, so the maximum is what stops the click
    // here.
    view.professionSelection->_Select(2, true);
    hero->OnClickLevelUp();
    EXPECT_EQ(toasts, std::vector<std::string>{"GENRAL_LEVEL_MAX"});
}

TEST_F(HeroScreensTest, ChipSlotsCountTheSuitAndAnEmptySlotOpensTheChipScreenOnItsSlot) {
    HeroSelectionView& view = HeroScreen();
    // Chips 41, 42 and 43 belong to suit 1 and fill slots 0, 1 and 2, so the suit is complete and
    // all three panels show the full mark.
    Wear(1, 0, 41);
    Wear(1, 1, 42);
    Wear(1, 2, 43);
    hero->Open(framework::Body());
    EXPECT_EQ(ChipCounts(view), (std::vector<std::string>{"full", "full", "full"}));

    // Chip 45 takes the place of 43 in slot 2. Each panel counts the suit of its own chip: slots 0
    // and 1 see two chips of suit 1 and show "2/3", slot 2 sees one chip of suit 2 and shows
    // "1/3".
    Wear(1, 2, 45);  // two of suit 1, one of suit 2
    view.InvalidateNow();
    EXPECT_EQ(ChipCounts(view), (std::vector<std::string>{"2/3", "2/3", "1/3"}));

    // The true makes this a removal, so slot 2 is empty afterwards. The view does not follow by
    // itself in this test, hence the redraw on the next line.
    Professions().UpdateBuild(1, data::ProfessionBuildType::ACCESSORY, true, 0, 0, 0, 2, 45);
    view.InvalidateNow();
    // The third panel stands for slot 2. It is fetched after the redraw, so the reference is to
    // the panel as now drawn.
    HeroChipPanel& empty = *(*view.chipGroup->items<HeroChipPanel>())[2].Get();
    EXPECT_EQ(empty.noneRadio->gameObjects[0]->activeSelf(), true);
    empty.OnClickItem();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, "ChipsStorage");
    // The pointer form of any_cast gives null on another type instead of throwing, so a wrong
    // payload fails the assert below rather than ending the test with an exception.
    const auto* open = std::any_cast<ChipsStorageModule::OpenData>(&opened[0].data);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->slotID, 2);
    EXPECT_EQ(open->professionID, 1);
    // Uid 0 stands for "no chip to select", since the slot is empty; the slot and profession tell
    // the chip screen what to list.
    EXPECT_EQ(open->uid, 0);
    EXPECT_TRUE(open->canInlay);
}

TEST_F(HeroScreensTest, AnEmptyGunSlotWithoutUsableGunsSaysSo) {
    HeroSelectionView& view = HeroScreen();
    hero->Open(framework::Body());
    // Hero 1's record names no gun and the fixture gives the gun proxy none, so the click has
    // neither a gun to open nor one to offer.
    ASSERT_EQ(view.primGun->gun(), nullptr);
    view.primGun->OnClick();
    EXPECT_EQ(toasts, std::vector<std::string>{"PROFESSION_NOT_ACQUIRE_PRIMARY_GUN"});
    EXPECT_TRUE(opened.empty());
}

// The slot is drawn afresh for each hero: nothing of the gun shown before stays on an empty slot,
// and a gun the store let go is not opened from it.
TEST_F(HeroScreensTest, TheGunSlotShowsTheHerosGunAndNothingOfItOnceItIsGone) {
    // The gun is stored before the record that names it by uid 5, so the slot finds it when the
    // screen is first drawn.
    Guns().UpdateData(GunRecord(5, 11));  // gun 1 at stage 2
    Professions().UpdateData(ProfessionRecord(1, 2, 5));
    HeroSelectionView& view = HeroScreen();
    ui::PreparationGunItem& slot = *view.primGun;
    // The star row is added here, before Open, so that the first draw already fills it and the
    // later check can see it go back to 0.
    slot.GunStar = &Rect("Stars", *slot.GetComponent<RectTransform>(), {0, -45}, {200, 20})
                        .gameObject()
                        .AddComponent<ui::UIRepeat>();
    hero->Open(framework::Body());
    ASSERT_NE(slot.gun(), nullptr);
    EXPECT_EQ(slot.gun()->uid(), 5);
    EXPECT_EQ(slot.gameObject().name(), "gun_1");
    EXPECT_EQ(slot.GunStar->repeatCount(), 2);
    EXPECT_FALSE(slot.attention->gameObject().activeSelf());
    slot.OnClick();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].id, "Gun");
    // The value form of any_cast throws when the body holds another type, so this line checks the
    // payload's type as well as the uid.
    EXPECT_EQ(std::any_cast<GunModule::OpenData>(opened[0].data).gunUID, 5);

    // The same slot object is drawn again for a hero without a gun. Name, level, object name and
    // stars are each checked, because a field skipped in the empty case would go on showing gun 5.
    view.professionSelection->_Select(2, true);  // a hero without a gun
    EXPECT_EQ(slot.gun(), nullptr);
    EXPECT_EQ(slot.gameObject().name(), "");
    EXPECT_EQ(slot.textName->text(), "");
    EXPECT_EQ(slot.textLevel->text(), "");
    EXPECT_EQ(slot.GunStar->repeatCount(), 0) << "no stars of the gun shown before";
    EXPECT_TRUE(slot.attention->gameObject().activeSelf());

    view.professionSelection->_Select(1, true);
    ASSERT_NE(slot.gun(), nullptr);
    // The slot is not redrawn after the removal, so it still looks filled when it is clicked. The
    // click has to find out for itself that the gun is gone and then act as an empty slot does.
    Guns().RemoveGun(5);  // e.g. decomposed while the screen shows it
    opened.clear();
    slot.OnClick();
    EXPECT_TRUE(opened.empty()) << "the gone gun is not opened";
    // The first click opened the gun without a toast, so this one entry comes from the click after
    // the removal.
    EXPECT_EQ(toasts, std::vector<std::string>{"PROFESSION_NOT_ACQUIRE_PRIMARY_GUN"});
}

TEST_F(HeroScreensTest, TheBestSuitChipIsTheFirstOfTheHighestQuality) {
    DataFixture::Load<config::TableProfessionAccessory>(cols::kTableProfessionAccessory, R"(
        {"id": 306, "slotId": 0, "suitId": 1, "promote": 3})");
    // The row for meta 306 is loaded first, as the new chip takes its quality from it. Its promote
    // of 3 is what puts chip 46 above the others.
    Professions().AddAccessory(ChipRecord(46, 306));
    // Plain pointers are enough here: the proxy goes on holding the chips, and the checks below
    // compare which object is returned, not its contents.
    const data::AccessoryData* a = Professions().GetChip(41).get();
    const data::AccessoryData* b = Professions().GetChip(42).get();
    const data::AccessoryData* best = Professions().GetChip(46).get();
    // These asserts secure what the cases rest on: 41 and 42 are equal in quality and 46 is
    // higher.
    ASSERT_EQ(a->quality(), b->quality());
    ASSERT_GT(best->quality(), a->quality());
    EXPECT_EQ(HeroSuitPanel::GetMaxPromoteData(a, b), a) << "a tie keeps the first";
    EXPECT_EQ(HeroSuitPanel::GetMaxPromoteData(a, best), best);
    // An empty list gives null, so a caller has to check before using the result.
    EXPECT_EQ(HeroSuitPanel::GetMaxPromoteData({}), nullptr);
    EXPECT_EQ(HeroSuitPanel::GetMaxPromoteData({b, best, a}), best);
    // With the two equal chips swapped, the answer swaps too: the first argument wins a tie, not
    // the lower uid.
    EXPECT_EQ(HeroSuitPanel::GetMaxPromoteData({b, a}), b);
}

// ---- skills ----

class HeroSkillScreenTest : public HeroScreensTest {
protected:
    // The base constructor has already loaded the tables and records when this runs, so the skill
    // screen is built over finished data. As with the hero screen, the view is left inactive and
    // Open is what shows it.
    HeroSkillScreenTest() {
        ProfessionSkillView& view = ProfessionSkillScreen(canvas.rectTransform());
        view.toast = ToastRecorder();
        skills = framework::MediatorBase::Create<ProfessionSkillModule>(&view);
        skills->enableUIStack = false;
        facade->RegisterLogicController("ProfessionSkill", skills, 0);
        view.gameObject().SetActive(false);
    }
    ProfessionSkillView& Screen() { return *skills->innerView(); }
    // Acts as a click on a skill of the hero now shown. The screen must be open, as the hero's id
    // is read from it, and the group must contain the skill, because the result of GetSkill is
    // dereferenced unchecked.
    void Choose(std::int32_t group, std::int32_t skill) {
        Screen().OnSkillClick(*Professions().GetData(Screen().professionID())->GetSkill(group, skill));
    }

    std::shared_ptr<ProfessionSkillModule> skills;
};

TEST_F(HeroSkillScreenTest, OpensOnTheGivenHeroOrTheBuildsWithItsFirstSkillSelected) {
    skills->Open(framework::Body(std::int32_t{1}));
    EXPECT_EQ(Screen().professionID(), 1);
    ASSERT_NE(Screen().selectedSkill(), nullptr);
    // Skill 7 is the first one of group 201, the first group of profession 1.
    EXPECT_EQ(Screen().selectedSkill()->id(), 7);
    EXPECT_TRUE(Screen().infoPanel->gameObject().activeSelf());
    skills->Close();
    skills->enableUIStack = false;
    SetBuildProfession(2);
    // An empty body names no hero, so the screen falls back to the build's profession, set to 2
    // just above.
    skills->Open(framework::Body());
    EXPECT_EQ(Screen().professionID(), 2);
    EXPECT_EQ(Screen().selectedSkill(), nullptr) << "profession 2 has no skill group";
    EXPECT_FALSE(Screen().infoPanel->gameObject().activeSelf());
}

TEST_F(HeroSkillScreenTest, ALockedSkillSaysWhatItWaitsFor) {
    skills->Open(framework::Body(std::int32_t{1}));
    struct Case {
        std::int32_t group;
        std::int32_t skill;
        const char* toast;
    };
    // Hero 1 is at level 2. Group 202 asks for level 4, so the level is missing; group 203 asks
    // for level 0, which any hero meets, so what is left is its dan of 2.
    const Case cases[] = {
        {202, 9, "TOAST_SKILL_NOT_REACH_PROFESSION_LEVEL"},
        {203, 10, "TOAST_SKILL_NOT_REACH_DAN"},
    };
    for (const Case& c : cases) {
        toasts.clear();
        Choose(c.group, c.skill);
        skills->OnClickUnlock();
        EXPECT_EQ(toasts, std::vector<std::string>{c.toast}) << c.skill;
    }
    // Checked after both cases, so neither locked skill may have sent an unlock.
    EXPECT_FALSE(Gateway().Last(ids::ProfessionSkillUnlockRequest).has_value());

    // Group 201 needs level 1, which hero 1 at level 2 meets, so the unlock goes out.
    Choose(201, 8);
    skills->OnClickUnlock();
    const auto unlock = Gateway().Last(ids::ProfessionSkillUnlockRequest);
    ASSERT_TRUE(unlock.has_value());
    EXPECT_EQ(BodyOf<message::ProfessionSkillUnlockRequest>(*unlock).skillid(), 8);
    skills->OnClickEquip();
    const auto equip = Gateway().Last(ids::ProfessionBuildRequest);
    ASSERT_TRUE(equip.has_value());
    const auto build = BodyOf<message::ProfessionBuildRequest>(*equip);
    EXPECT_EQ(build.professionid(), 1);
    // The group goes into professionskillid and the skill itself into skillid; the two are easily
    // swapped.
    EXPECT_EQ(build.professionskillid(), 201);
    EXPECT_EQ(build.skillid(), 8);
}

TEST_F(HeroSkillScreenTest, ALockedHeroComesFirstAndAnotherHeroClearsTheSelection) {
    // This also takes away hero 1's level 2. Skill 9 would now fail its level of 4 as well, so the
    // single toast shows that the hero's lock is looked at before the skill's conditions.
    Professions().InitData();  // every profession locked again
    skills->Open(framework::Body(std::int32_t{1}));
    Choose(202, 9);
    skills->OnClickUnlock();
    EXPECT_EQ(toasts, std::vector<std::string>{"GENRAL_PROFESSION_LOCKED"});

    // A change of hero drops the selection at once, before any redraw. Going back to hero 1 does
    // not restore skill 9; the redraw then selects 7, the first of group 201.
    Screen().professionSelection->_Select(2, true);
    EXPECT_EQ(Screen().selectedSkill(), nullptr);
    Screen().professionSelection->_Select(1, true);
    Screen().InvalidateNow();
    ASSERT_NE(Screen().selectedSkill(), nullptr);
    EXPECT_EQ(Screen().selectedSkill()->id(), 7) << "the next redraw picks the first skill again";
}

// ---- chips ----

class HeroChipScreenTest : public HeroScreensTest {
protected:
    // Built like the skill fixture and registered as "ChipsStorage", the name by which the storage
    // screen's chip tab reaches it in the last test of this class.
    HeroChipScreenTest() {
        ChipsStorageView& view = ChipsStorageScreen(canvas.rectTransform());
        view.toast = ToastRecorder();
        chips = framework::MediatorBase::Create<ChipsStorageModule>(&view);
        chips->enableUIStack = false;
        facade->RegisterLogicController("ChipsStorage", chips, 0);
        view.gameObject().SetActive(false);
    }
    ChipsStorageView& Screen() { return *chips->innerView(); }
    // Opens the chip screen as its callers do. Profession 0 means no profession, uid 0 means no
    // chip to select beforehand, and canInlay decides whether the inlay and remove buttons may
    // appear.
    void OpenFor(std::int32_t profession, std::int32_t slot, std::int64_t uid, bool canInlay) {
        ChipsStorageModule::OpenData open;
        open.professionID = profession;
        open.slotID = slot;
        open.uid = uid;
        open.canInlay = canInlay;
        chips->Open(framework::Body(open));
    }
    // The uids of what the screen lists after its slot and filter rules, in list order. It asks
    // the view for the chips and does not read the drawn rows, so no redraw is needed first.
    std::vector<std::int64_t> Listed() {
        std::vector<std::int64_t> uids;
        for (const auto& chip : Screen().GetFilterAccessories()) {
            uids.push_back(chip->uid());
        }
        return uids;
    }

    std::shared_ptr<ChipsStorageModule> chips;
};

TEST_F(HeroChipScreenTest, TheScrollPositionGoesByRowsAndStaysWithinTheList) {
    struct Case {
        int index, columns, count;
        float position;
    };
    // The expected values agree with 1 - row / (rows - 2), held between 0 and 1. Seven chips in
    // two columns make four rows; index 2 is in row 1, which gives 1 - 1/2 = 0.5. Five chips make
    // three rows; index 4 is in row 2, which gives 1 - 2/1 = -1 and is raised to 0.
    const Case cases[] = {
        {2, 2, 3, 1.0f},                    // two rows: nothing to scroll
        {4, 2, 5, 0.0f},                    // the last row: the bottom, not below it
        {2, 2, 7, 0.5f}, {-1, 2, 7, 1.0f},  // no selection: the top
        {0, 0, 7, 1.0f},                    // a list without columns
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ChipsStorageView::ScrollPositionOf(c.index, c.columns, c.count), c.position)
            << c.index << " of " << c.count << " in " << c.columns;
    }
    EXPECT_FLOAT_EQ(AccessoryInfoPanel::NewPropertyHintHeight(2), 188.0f);
    EXPECT_FLOAT_EQ(AccessoryInfoPanel::NewPropertyHintHeight(6), 0.0f) << "never negative";
}

TEST_F(HeroChipScreenTest, FromAProfessionsSlotOnlyItsFreeOrOwnChipsAreListed) {
    // Chips 42 and 44 both fit slot 1. With 44 on profession 2, chip 42 is the one left for
    // profession 1.
    Wear(2, 1, 44);  // worn by another profession
    OpenFor(1, 1, 0, true);
    EXPECT_EQ(Listed(), std::vector<std::int64_t>{42});
    ASSERT_NE(Screen().selectedItem(), nullptr);
    EXPECT_EQ(Screen().selectedItem()->uid(), 42) << "the first listed chip";
    EXPECT_TRUE(Screen().inlayBtn->activeSelf());

    Screen().OnClickInlay();
    const auto sent = Gateway().Last(ids::ProfessionBuildRequest);
    ASSERT_TRUE(sent.has_value());
    const auto request = BodyOf<message::ProfessionBuildRequest>(*sent);
    EXPECT_EQ(request.professionid(), 1);
    EXPECT_EQ(request.slotindex(), 1);
    EXPECT_EQ(request.chipuid(), 42);
    // The request's own message is handed back as the reply. Protobuf carries field numbers and
    // not message names, so this works as long as request and reply number their shared fields
    // alike.
    Answer(ids::ProfessionBuildRequest, ids::ProfessionBuildReply, request);
    EXPECT_FALSE(chips->IsActive()) << "the build change closes the screen";
}

TEST_F(HeroChipScreenTest, FromTheStorageEveryChipIsListedWithNeitherInlayNorRemove) {
    Wear(1, 0, 41);
    OpenFor(0, 0, 43, false);
    // All five chips are here, the worn 41 included, because without a profession neither slot nor
    // wearer narrows the list.
    EXPECT_EQ(Listed().size(), 5u);
    EXPECT_EQ(Screen().selectedItem()->uid(), 43);
    EXPECT_FALSE(Screen().inlayBtn->activeSelf());
    EXPECT_FALSE(Screen().removeBtn->activeSelf());
    // The button is hidden, but its handler is called directly to show that it also refuses by
    // itself when there is no profession.
    Screen().OnClickInlay();
    EXPECT_EQ(toasts, std::vector<std::string>{"PROFESSION_DATA_NOT_FOUND"});

    toasts.clear();
    // Chip 41 is in slot 0 of profession 1, so decomposing it is refused with a toast.
    Screen().OnItemClick(Professions().GetChip(41));
    Screen().OnClickDecompose();
    EXPECT_EQ(toasts, std::vector<std::string>{"MSG_BOX_ACCESSORY_ALREADY_INSTALLED_ON"});
    toasts.clear();
    Screen().OnClickUpgrade();
    EXPECT_EQ(toasts, std::vector<std::string>{"GENRAL_LEVEL_MAX"}) << "no level row past level 1";
    // The refused upgrade must not switch the screen over to another view type.
    EXPECT_EQ(Screen().viewType(), ChipsStorageView::ViewType::Normal);
}

TEST_F(HeroChipScreenTest, DecomposingTheOnlyMatchingChipLeavesNoSelectionUntilAFilterBringsChipsBack) {
    OpenFor(0, 0, 45, false);
    // The first argument filters by stage and the second by suit; -1 leaves that side open.
    Screen().SetFilter(-1, 2);  // suit 2: chip 45 alone
    ASSERT_EQ(Listed(), std::vector<std::int64_t>{45});
    Screen().OnClickDecompose();
    // The decompose click just brings up the box; the request goes out on its confirm button.
    Screen().decomposeMsgBox->OnClickConfirm();
    const auto sent = Gateway().Last(ids::AccessoryDecomposeRequest);
    ASSERT_TRUE(sent.has_value());
    message::AccessoryDecomposeReply reply;
    reply.add_uniqueid(45);
    Answer(ids::AccessoryDecomposeRequest, ids::AccessoryDecomposeReply, reply);
    Screen().InvalidateNow();
    // The filter still stands at suit 2, whose one chip is gone, so the list is empty although
    // other chips are owned. The selection becomes null and the detail group is hidden.
    EXPECT_EQ(Screen().selectedItem(), nullptr);
    EXPECT_FALSE(Screen().normalFadeGroup->gameObject().activeSelf());

    // Opening both filters lists the remaining chips again, and the first of them is selected
    // without a click.
    Screen().SetFilter(-1, -1);
    ASSERT_NE(Screen().selectedItem(), nullptr);
    EXPECT_EQ(Screen().selectedItem()->uid(), Listed().front());
}

TEST_F(HeroChipScreenTest, AFilterRowIsOfferedOnlyWhenItLeavesSomeChipListed) {
    OpenFor(0, 0, 0, false);  // chips of suits 1 and 2, all of stage 0
    struct Case {
        std::int32_t stageFilter, suitFilter;
        bool stageBox;
        std::int32_t key;
        bool offered;
    };
    // A row is judged together with the filter of the other box. Under suit 3, which no chip has,
    // even the stage box's -1 row is refused; under stage 1 the same goes for the suit box. Stage
    // 0 under suit 2 still leaves chip 45 and is offered.
    const Case cases[] = {
        {-1, -1, false, 2, true},  {-1, -1, false, 3, false}, {-1, -1, true, 0, true},
        {-1, -1, true, 1, false},  {-1, 2, true, 0, true},    {-1, 3, true, -1, false},
        {1, -1, false, -1, false}, {0, -1, false, 1, true},
    };
    for (const Case& c : cases) {
        Screen().SetFilter(c.stageFilter, c.suitFilter);
        EXPECT_EQ(Screen().IsFilterChoiceOffered(c.stageBox, c.key), c.offered)
            << (c.stageBox ? "stage " : "suit ") << c.key << " under " << c.stageFilter << "/"
            << c.suitFilter;
    }
}

// The storage's chip tab hands a clicked chip to this screen, alone and without a profession.
TEST_F(HeroChipScreenTest, AChipClickedInTheStoragesChipTabOpensThisScreenOnIt) {
    StorageView& storage = StorageScreen(canvas.rectTransform());
    storage.SetContent(StorageView::ContentType::Accessory);
    storage.ResetUI(1.0f);
    ui::ListLayoutGroup& list = *storage.accessoryPanel->itemsListLayout.Get();
    // The rows are made by this update; without it there might be none to find below.
    list.ForceUpdateContent();
    MaterialAndSundryItem* row = nullptr;
    for (MaterialAndSundryItem* item : list.gameObject().GetComponentsInChildren<MaterialAndSundryItem>()) {
        // Keeps the first row found and passes over the rest.
        row = row != nullptr ? row : item;
    }
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->data(), nullptr);
    row->OnClickItem();
    ASSERT_TRUE(chips->IsActive());
    ASSERT_NE(Screen().selectedItem(), nullptr);
    EXPECT_EQ(Screen().selectedItem()->uid(), row->data()->uid());
    // Opened from the storage, the screen has neither a profession nor the right to inlay or
    // remove.
    EXPECT_FALSE(Screen().canInlayOrRemove());
    EXPECT_EQ(Screen().professionData(), nullptr);
}

}  // namespace
}  // namespace kestrow::hall::testing

namespace kestrow::hall::testing {
namespace {

TEST_F(HeroScreensTest, TheStepTutorialIsAnsweredWithTheHerosControlsAndWhetherItIsUnlocked) {
    HeroSelectionView& view = HeroScreen();
    hero->Open(framework::Body());
    auto& registry = *facade;
    // Sends the question as an event and returns it afterwards. The handler writes its answer into
    // the same query object, so a field nobody fills comes back null.
    const auto ask = [&registry](const char* module, std::int32_t findType, const char* param, bool forMask) {
        app::event::TutorialObjectQuery query;
        query.targetModuleID = module;
        query.findObjectType = findType;
        query.param = param;
        query.forMask = forMask;
        registry.SendEventT<app::event::TutorialObjectQuery>(
            app::event::names::BattleTutorialEvent::GET_GO_IN_MODULE, query);
        return query;
    };
    // Finds the list item of a profession, or null if the list has none.
    const auto item = [&view](std::int32_t id) -> engine::GameObject* {
        for (const auto& handle : view.professionSelection->profItems()) {
            if (handle->professionID() == id) {
                return &handle->gameObject();
            }
        }
        return nullptr;
    };
    // Without this assert, a missing item would be null on both sides of the next comparison and
    // let it pass.
    ASSERT_NE(item(3), nullptr);
    const auto mask = ask("HeroSelection", HeroSelectionModule::kFindUnlockNewProfession, "3", true);
    EXPECT_EQ(mask.TargetGameObj.Get(), item(3));
    EXPECT_EQ(mask.TargetGameObjForTouch.Get(), item(3)) << "a mask also touches it";
    EXPECT_EQ(ask("HeroSelection", HeroSelectionModule::kFindUnlockNewProfession, "3", false)
                  .TargetGameObjForTouch.Get(),
              nullptr);
    // No item of the list has profession 9, so the target stays null.
    EXPECT_EQ(
        ask("HeroSelection", HeroSelectionModule::kFindUnlockNewProfession, "9", false).TargetGameObj.Get(),
        nullptr);
    // With find type 0 and no parameter, the answer is the primary gun slot.
    EXPECT_EQ(ask("HeroSelection", 0, "", false).TargetGameObj.Get(), &view.primGun->gameObject());
    EXPECT_EQ(ask("Squad", 0, "", false).TargetGameObj.Get(), nullptr) << "another module's question";

    struct Case {
        const char* param;
        bool canJump;
    };
    // The step may be skipped once the hero is unlocked: 1 and 2 are owned, 3 is locked and 9 does
    // not exist. An unknown id counts as not unlocked.
    for (const Case c : {Case{"1", true}, Case{"2", true}, Case{"3", false}, Case{"9", false}}) {
        app::event::TutorialJumpQuery query;
        query.targetModuleID = "HeroSelection";
        query.param = c.param;
        registry.SendEventT<app::event::TutorialJumpQuery>(app::event::names::BattleTutorialEvent::JUMP_STEP,
                                                           query);
        EXPECT_EQ(query.CanJump, c.canJump) << "profession " << c.param;
    }
}

}  // namespace
}  // namespace kestrow::hall::testing
