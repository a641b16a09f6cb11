// The reward dialog and the chest opening: their payloads per opening, the reveal on the manual
// clock and what closing runs.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/events/EventNames.h"
#include "app/text/GameText.h"
#include "app/text/LT.h"
#include "config/rows/ArsenalRows.h"
#include "data/goods/GoodsServices.h"
#include "data/gun/GunData.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/CurrencyFlyManager.h"
#include "hall/shell/OpenChestModule.h"
#include "hall/shell/PowerText.h"
#include "hall/shell/RewardDialogModule.h"
#include "hall/shell/TipsPanels.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/hall/shell/WidgetFixture.h"
#include "ui/CurrencyFlyEffect.h"
#include "ui/CurrencyJumpNumber.h"
#include "ui/Tweener.h"
#include "ui/widgets/AnimatedWidgets.h"

namespace kestrow::hall {
namespace {

using testing::Gain;
using testing::WidgetFixture;

// Builds the cell that the grid clones: a GoodsItem with its amount text as a child, so a cell has
// somewhere to write its number.
GoodsItem& CellTemplate(engine::ui::RectTransform& parent) {
    auto& item = WidgetFixture::Add<GoodsItem>("Cell", &parent);
    item.amountText =
        &WidgetFixture::Add<engine::ui::Text>("Amount", item.GetComponent<engine::ui::RectTransform>());
    return item;
}

// Makes n separate entries of currency 2 whose amounts start at 10 and rise by one: Diamonds(3)
// holds 10, 11 and 12. The tests rely on the entry count being exactly n, for the cell count and
// to tell one opening's goods from another's.
data::GoodsDataCollection Diamonds(int n) {
    data::GoodsDataCollection goods;
    for (int i = 0; i < n; ++i) {
        goods.Add(data::GoodsType::CURRENCY, 2, 10 + i);
    }
    return goods;
}

// Wires the dialog's view by hand instead of loading a template, so a test depends only on the
// fields set in the constructor.
class RewardDialogTest : public ::testing::Test {
protected:
    RewardDialogTest() {
        auto& fly = WidgetFixture::Rect("Fly");
        manager = &fly.gameObject().AddComponent<CurrencyFlyManager>();
        auto& root = WidgetFixture::Rect("RewardDialogView");
        view = &root.gameObject().AddComponent<RewardDialogView>();
        view->title = &WidgetFixture::Add<engine::ui::Text>("Title", &root);
        view->subTitle = &WidgetFixture::Add<engine::ui::Text>("SubTitle", &root);
        grid = &WidgetFixture::Add<ui::GridLayoutGroup>("Grid", &root);
        grid->itemTemplate = &CellTemplate(*grid->GetComponent<engine::ui::RectTransform>());
        // Only the small grid is wired. The eight-goods case therefore checks the radio index and
        // IsLarge(), not the cells of the large list.
        view->simpleGroup = grid;
        radio = &WidgetFixture::Add<ui::RadioObjects>("Groups", &root);
        view->groupRadio = radio;
        module = framework::MediatorBase::Create<RewardDialogModule>(view);
        framework::GameFacade::instance()->RegisterLogicController("RewardDialog", module, 0);
        // The view starts hidden, so a test that finds the dialog active knows that an opening
        // made it so.
        root.gameObject().SetActive(false);
    }

    // Counts only active cells, so a cell that the grid holds but has switched off does not add to
    // the result.
    int ShownCells() const {
        int n = 0;
        for (const auto& cell : *grid->items<GoodsItem>()) {
            n += cell->gameObject().activeSelf() ? 1 : 0;
        }
        return n;
    }

    // Declared first, so it exists before the constructor body builds widgets and is destroyed
    // last, after the module that uses them. Keep it above the other members.
    WidgetFixture fx;
    CurrencyFlyManager* manager = nullptr;
    RewardDialogView* view = nullptr;
    ui::GridLayoutGroup* grid = nullptr;
    ui::RadioObjects* radio = nullptr;
    std::shared_ptr<RewardDialogModule> module;
};

TEST_F(RewardDialogTest, SevenGoodsTakeTheGridAndEightTheList) {
    data::RewardDialog::ShowReward(framework::GameFacade::instance()->context(), Diamonds(7));
    // No frame is stepped in this test, so the view is brought up to date by hand before its texts
    // and cells are read.
    view->InvalidateNow();
    EXPECT_EQ(radio->index(), 0);
    EXPECT_EQ(ShownCells(), 7);
    EXPECT_EQ(view->title->text(), app::LT::GetText("GENRAL_REWARD"));
    EXPECT_EQ(view->subTitle->text(), app::LT::GetText("DAILYMISSION_REWARD"));
    module->OnClickContinue();
    EXPECT_FALSE(module->IsActive());

    // With both optional arguments absent the subtitle must be empty, where ShowReward above
    // filled in its own. This also shows that the first opening's subtitle does not linger.
    data::RewardDialog::Show(framework::GameFacade::instance()->context(), Diamonds(8), std::nullopt,
                             std::nullopt);
    view->InvalidateNow();
    EXPECT_EQ(radio->index(), 1);
    EXPECT_TRUE(view->IsLarge());
    EXPECT_EQ(view->subTitle->text(), "");
    module->OnClickOK();
    EXPECT_FALSE(module->IsActive());
}

TEST_F(RewardDialogTest, ASecondOpeningWaitsAndKeepsTheFirstCallersCallbackAndEffects) {
    std::vector<std::string> calls;
    // The two openings carry one and two goods, so the sizes checked below tell whose payload is
    // on screen.
    data::RewardDialog::ShowReward(framework::GameFacade::instance()->context(), Diamonds(1), [&] {
        calls.push_back("first");
        // The callback runs before the queued flights start.
        EXPECT_EQ(manager->effects().size(), 1u);
    });
    data::RewardDialog::ShowReward(framework::GameFacade::instance()->context(), Diamonds(2),
                                   [&] { calls.push_back("second"); });
    // The count covers waiting openings only; the one being shown is not in it.
    EXPECT_EQ(module->queued(), 1u);
    ASSERT_TRUE(view->content());
    EXPECT_EQ(view->content()->data.goods().size(), 1u);  // the first opening's goods, untouched
    // Still one effect although the second opening brings two goods: a waiting opening adds its
    // effects only when it is shown.
    EXPECT_EQ(manager->effects().size(), 1u);

    // One Close() does three things in order: it runs the first caller's callback, releases that
    // opening's flights and shows the waiting one. That is why the dialog is active again right
    // after it.
    module->Close();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    // The waiting opening is shown now, with its own goods and effects.
    EXPECT_TRUE(module->IsActive());
    EXPECT_EQ(view->content()->data.goods().size(), 2u);
    EXPECT_EQ(module->queued(), 0u);
    module->Close();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

// A purchase as the shop reports it: the account has the new amounts and announces them, then
// the dialog lists the gains.
TEST_F(RewardDialogTest, APurchaseHoldsTheCountersUntilCloseThenFliesDiamondsFirstAndFundLater) {
    using Pos = data::CurrencyEffectPos;
    fx.purse().amounts = {{app::CurrencyType::DIAMOND, 1000}, {app::CurrencyType::FUND, 5000}};
    std::map<Pos, ui::CurrencyJumpNumber*> counters;
    for (const Pos pos : {Pos::Diamond, Pos::Fund}) {
        auto& rect = WidgetFixture::Rect("Counter");
        // The object stays inactive while the text, the counter and its type are put in place, so
        // the counter first becomes active fully set up.
        rect.gameObject().SetActive(false);
        rect.gameObject().AddComponent<engine::ui::Text>();
        auto& counter = rect.gameObject().AddComponent<ui::CurrencyJumpNumber>();
        counter.type = pos;
        rect.gameObject().SetActive(true);
        counters[pos] = &counter;
    }
    const auto shown = [&](Pos pos) { return counters[pos]->GetComponent<engine::ui::Text>()->text(); };
    auto& effect = WidgetFixture::Add<ui::CurrencyFlyEffect>("Effect");
    effect.imgs.emplace_back(
        &WidgetFixture::Add<ui::Image>("Head", effect.GetComponent<engine::ui::RectTransform>()));
    manager->effect = &effect;
    // Checks the starting value, without which the "still 1000" checks below would prove nothing.
    EXPECT_EQ(shown(Pos::Diamond), "1000");

    // The purse already holds the totals after the purchase, 1000 + 50 and 5000 + 100. No time
    // passes between the announcement and the dialog, so the counters have had no frame in which
    // to move.
    fx.purse().amounts = {{app::CurrencyType::DIAMOND, 1050}, {app::CurrencyType::FUND, 5100}};
    fx.bus().Send(app::event::names::HallPlayer::INFO_UPDATE);
    data::GoodsDataCollection gains;
    // The fund is added before the diamonds, yet the diamonds fly first: the order of flight does
    // not follow the order of the goods.
    gains.Add(data::GoodsType::CURRENCY, 1, 100);
    gains.Add(data::GoodsType::CURRENCY, 2, 50);
    data::RewardDialog::ShowReward(framework::GameFacade::instance()->context(), gains);
    EXPECT_EQ(shown(Pos::Diamond), "1000");  // the old values while the dialog is open
    EXPECT_EQ(shown(Pos::Fund), "5000");
    // Longer than the 2.7 s that the diamonds need after the close, so it is the open dialog that
    // holds the counter and not an animation still under way.
    fx.engine().StepSeconds(3.0);
    EXPECT_EQ(shown(Pos::Diamond), "1000");

    module->OnClickOK();
    fx.engine().StepSeconds(2.7);  // the diamonds flew first and rolled up
    EXPECT_EQ(shown(Pos::Diamond), "1050");
    EXPECT_EQ(shown(Pos::Fund), "5000");
    // This makes 4.7 s since the close. The fund runs 2 s behind the diamonds, which were done by
    // 2.7 s, so it is done by now.
    fx.engine().StepSeconds(2.0);  // the fund 2 s later
    EXPECT_EQ(shown(Pos::Fund), "5100");
}

TEST_F(RewardDialogTest, AMissingOrForeignPayloadIsLoggedAndShowsNothing) {
    // An empty body and a body of another type, here an int, are told apart by their log messages.
    // Each must be logged once and leave neither content nor effects behind.
    module->Open(framework::Body());
    EXPECT_EQ(fx.log().CountContaining(RewardDialogModule::kNullPayload), 1u);
    module->Close();
    module->Open(framework::Body(5));
    EXPECT_EQ(fx.log().CountContaining(RewardDialogModule::kWrongPayload), 1u);
    EXPECT_FALSE(view->content());
    EXPECT_TRUE(manager->effects().empty());
    module->Close();
}

class OpenChestTest : public ::testing::Test {
protected:
    OpenChestTest() {
        auto& root = WidgetFixture::Rect("OpenChestView");
        view = &root.gameObject().AddComponent<OpenChestView>();
        view->redDotCount = &WidgetFixture::Add<engine::ui::Text>("Badge", &root);
        // The badge object and the badge text are one object here, so hiding the badge hides its
        // number too.
        view->redDotObj = &view->redDotCount->gameObject();
        view->rewardItemObj = &WidgetFixture::Rect("Card", &root).gameObject();
        view->rewardsAllObj = &WidgetFixture::Rect("All", &root).gameObject();
        view->colider = &WidgetFixture::Rect("Click", &root).gameObject();
        module = framework::MediatorBase::Create<OpenChestModule>(view);
        framework::GameFacade::instance()->RegisterLogicController("OpenChest", module, 0);
        root.gameObject().SetActive(false);
        for (const char* name : {app::event::names::OpenChestEvent::OPEN_CHEST.data(),
                                 app::event::names::OpenChestEvent::OPEN_CHEST_GOODS.data()}) {
            // Both chest events are written to one list, so a test can check their order as well
            // as their payloads.
            fx.bus().Register(
                name, framework::Callback<const framework::Body&>([this, name](const framework::Body& body) {
                    // The pointer form of any_cast gives null for another type instead of
                    // throwing, and such a payload is recorded as "?".
                    const auto* text = std::any_cast<std::string>(&body);
                    // Keeps what follows the last dot: a name ending in ".OpenChest" with payload
                    // "1" becomes "OpenChest 1". For a name without a dot, npos + 1 wraps to 0 and
                    // the whole name is kept.
                    events.push_back(std::string(name).substr(std::string(name).rfind('.') + 1) + " " +
                                     (text != nullptr ? *text : "?"));
                }));
        }
    }

    // Opens a level 2 chest through the same call that game code uses. The stack flag has to be
    // cleared before the opening, not after it.
    void Show(data::GoodsDataCollection goods, std::function<void()> closed = {}) {
        module->enableUIStack = false;  // no navigation stack in this test
        data::OpenChest::Show(framework::GameFacade::instance()->context(), 2, std::move(goods),
                              std::move(closed));
    }
    std::string Badge() const { return view->redDotCount->text(); }

    WidgetFixture fx;
    OpenChestView* view = nullptr;
    std::shared_ptr<OpenChestModule> module;
    std::vector<std::string> events;
};

TEST_F(OpenChestTest, TheBadgeCountsTheHiddenRewardsDownAsTheCardsAppear) {
    // Fund (quality 1), diamond (quality 4), the core item (quality 4).
    data::GoodsDataCollection goods;
    // The cards appear in the order added, so the ordinary quality comes first and the two special
    // ones follow.
    goods.Add(data::GoodsType::CURRENCY, 1, 100);
    goods.Add(data::GoodsType::CURRENCY, 2, 5);
    goods.Add(data::GoodsType::ITEM, 9, 1);
    Show(std::move(goods));
    EXPECT_EQ(view->chestLevel(), 2);
    EXPECT_EQ(Badge(), "3");
    EXPECT_FALSE(view->rewardItemObj->activeSelf());
    EXPECT_FALSE(view->colider->activeSelf());

    // The first card appears between 2.9 s and 3.05 s; these two steps bracket that moment.
    fx.engine().StepSeconds(2.9);
    EXPECT_TRUE(events.empty());
    fx.engine().StepSeconds(0.15);
    EXPECT_EQ(Badge(), "2");
    EXPECT_TRUE(view->rewardItemObj->activeSelf());
    EXPECT_EQ(events, std::vector<std::string>{"OpenChest 1"});
    // The clock is now at 3.4 s. Even a card that appeared as late as 3.05 s has sent its quality
    // by 3.35 s, and its click area is due by 3.55 s, before the next step ends at 3.6 s.
    fx.engine().StepSeconds(0.35);  // the quality follows 0.3 s later; the click area at 0.5 s
    EXPECT_EQ(events, (std::vector<std::string>{"OpenChest 1", "OpenChestGoods 1"}));
    fx.engine().StepSeconds(0.2);
    EXPECT_TRUE(view->colider->activeSelf());

    module->OnClickChest();
    EXPECT_EQ(Badge(), "1");
    // The two events carry different numbers: OpenChest sends 1 for an ordinary card and 2 for a
    // special one, while OpenChestGoods sends the quality itself, 4 here.
    EXPECT_EQ(events.back(), "OpenChest 2");  // quality 4 is special
    module->OnClickChest();
    EXPECT_EQ(Badge(), "0");
    fx.engine().StepSeconds(0.35);
    EXPECT_EQ(events.back(), "OpenChestGoods 4");
    // No hidden reward is left, so this click swaps the single card and its badge for the view of
    // all rewards.
    module->OnClickChest();
    EXPECT_FALSE(view->rewardItemObj->activeSelf());
    EXPECT_FALSE(view->redDotObj->activeSelf());
    EXPECT_TRUE(view->rewardsAllObj->activeSelf());
    const std::size_t seen = events.size();
    module->OnClickChest();  // the same again, no new card
    EXPECT_TRUE(view->rewardsAllObj->activeSelf());
    EXPECT_EQ(events.size(), seen);
}

TEST_F(OpenChestTest, ASecondChestWaitsForTheFirstToCloseAndEachCloseRunsItsOwnCallback) {
    std::vector<std::string> calls;
    Show(Diamonds(1), [&] { calls.push_back("first"); });
    // One good against four lets goodsCount() and the badge tell which chest is shown.
    Show(Diamonds(4), [&] { calls.push_back("second"); });
    EXPECT_EQ(module->queued(), 1u);
    EXPECT_EQ(view->goodsCount(), 1u);
    module->enableUIStack = false;
    module->OnClickClose();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    // An assertion that stops the test, since the checks after it read the second chest's view.
    ASSERT_TRUE(module->IsActive());
    EXPECT_EQ(view->goodsCount(), 4u);
    EXPECT_EQ(Badge(), "4");
    module->enableUIStack = false;
    module->OnClickClose();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

// The item store as the fragment card reads its owned count.
struct OwnedItems final : data::IItemStore {
    std::map<std::int32_t, std::int64_t> amounts;
    // An id that is not in the map counts as none owned, and the lookup adds no entry.
    std::int64_t GetItemAmount(std::int32_t id) const override {
        const auto it = amounts.find(id);
        return it != amounts.end() ? it->second : 0;
    }
};

TEST_F(OpenChestTest, AFragmentCardFillsItsBarFromEmptyAndRollsItsCountUpFromNought) {
    // One part, 501, costs 10 of fragment 12; this row supplies the full length of the bar.
    WidgetFixture::Load<config::TableGunPart>(
        data::testing::columns::kTableGunPart,
        R"({"id": 501, "costFragmentID": 12, "costFragmentNumber": 10})");
    auto owned = std::make_shared<OwnedItems>();
    owned->amounts[12] = 4;
    data::SetItemStore(owned);
    auto& card = WidgetFixture::Rect("Card");
    auto& item = card.gameObject().AddComponent<OpenChestItem>();
    item.fragment = &WidgetFixture::Add<OpenChestKindPanel>("Fragment", &card);
    ui::SimpleSlider& bar = WidgetFixture::Slider("Bar", &card);
    item.fragmentSlider = &bar.gameObject().AddComponent<ui::TweenSlider>();
    auto& number = WidgetFixture::Rect("Number", &card);
    auto& text = number.gameObject().AddComponent<app::GameText>();
    item.sliderText_fragment = &number.gameObject().AddComponent<ui::JumpingText>();

    data::GoodsDataCollection goods;
    // The card grants 2 fragments, but the bar and the number are expected to show the 4 owned: 4
    // / 10 = 0.4, with the 2 not added on top.
    goods.Add(data::GoodsType::ITEM, 12, 2);
    // Takes a raw pointer into the collection, so `goods` has to stay in scope while the card
    // animates.
    item.SetData(goods.goods()[0].get());
    EXPECT_FLOAT_EQ(bar.value(), 0.0f);
    fx.engine().StepSeconds(0.3);
    EXPECT_FLOAT_EQ(bar.value(), 0.4f);  // 4 of the 10 a part takes
    // One second in, the bar has long been full but the number is still rolling, so it must lie
    // strictly between 0 and 4. At 2.2 s it has arrived.
    fx.engine().StepSeconds(0.7);
    const int midway = std::stoi(text.text());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 4);
    fx.engine().StepSeconds(1.2);
    EXPECT_EQ(text.text(), "4");
}

// Without the power formula's constants a gun's power is NaN: the tip and the chest card show no
// number (a cast of NaN to an integer is undefined, and stops a sanitized run).
TEST(GunPowerTextTest, AGunWithoutPowerConstantsShowsNoNumberOnTheTipOrTheChestCard) {
    WidgetFixture fx;
    data::GoodsDataCollection goods;
    goods.Add(data::GoodsType::GUN, 1, 1);
    const data::GoodsPtr gun = goods.goods().front();
    // Guards the premise: if the power were a real number, the empty texts below would be checked
    // for the wrong reason.
    ASSERT_TRUE(std::isnan(dynamic_cast<const data::GunData&>(*gun).GetPower()));

    auto& tipRoot = WidgetFixture::Rect("Tip");
    auto& tip = tipRoot.gameObject().AddComponent<TipsPanelGun>();
    tip.powerText = &WidgetFixture::Add<engine::ui::Text>("Power", &tipRoot);
    // Seeded with old text, so an empty result proves that SetData cleared it and not that it was
    // never written.
    tip.powerText->SetText("stale");
    tip.SetData(gun);
    EXPECT_EQ(tip.powerText->text(), "");

    auto& card = WidgetFixture::Rect("GunCard");
    auto& item = card.gameObject().AddComponent<OpenChestItem>();
    item.gun = &WidgetFixture::Add<OpenChestKindPanel>("Gun", &card);
    item.power = &WidgetFixture::Add<engine::ui::Text>("Power", &card);
    item.power->SetText("stale");
    item.SetData(gun.get());
    EXPECT_EQ(item.power->text(), "");

    // The fraction is cut off, not rounded: 1234.9 gives 1234 and not 1235.
    EXPECT_EQ(GunPowerText(1234.9f), "1234");
    // 1e30 is far beyond a 64-bit integer's maximum of about 9.22e18, so the value is capped
    // first. The odd digits are 9e18 as the nearest float, since floats of that size lie 2^39
    // apart.
    EXPECT_EQ(GunPowerText(1.0e30f), "9000000202358128640") << "held at the integer's end";
}

}  // namespace
}  // namespace kestrow::hall
