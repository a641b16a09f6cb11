// Currency counters, the fly coordinator and the flight of the icons, on the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/events/EventNames.h"
#include "config/rows/SeasonRows.h"
#include "data/season/SeasonData.h"
#include "data/season/SeasonServices.h"
#include "framework/ui/StackEvent.h"
#include "hall/shell/CurrencyFlyManager.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/SeasonFixtures.h"
#include "tests/hall/shell/WidgetFixture.h"
#include "ui/CurrencyFlyEffect.h"
#include "ui/CurrencyJumpNumber.h"

namespace kestrow::hall {
namespace {

using Pos = data::CurrencyEffectPos;
using testing::Gain;
using testing::WidgetFixture;

// A counter that records when it was told to roll.
struct RecordingCounter final : data::ICurrencyCounter {
    std::vector<std::int64_t> shown;
    // Pairs the engine's time at the call with the change asked for, so a test can check when the
    // roll was ordered as well as by how much.
    std::vector<std::pair<double, std::int64_t>> jumps;
    void SetText(std::int64_t value) override { shown.push_back(value); }
    void JumpText(std::int64_t change) override { jumps.emplace_back(engine::Time::time(), change); }
};

class CurrencyFlyTest : public ::testing::Test {
protected:
    // Runs after fx is constructed, because fx is declared first, so the engine is there when the
    // object is created. The manager is a component of that object and the test keeps only a plain
    // pointer to it.
    CurrencyFlyTest() {
        auto& root = WidgetFixture::Rect("Fly");
        manager = &root.gameObject().AddComponent<CurrencyFlyManager>();
    }

    // The object is kept inactive while it is put together. The counter shows the purse's amount
    // as soon as it is activated, so its Text and its type have to be in place by then; set the
    // purse before calling this if the first text matters.
    ui::CurrencyJumpNumber& Counter(Pos type) {
        auto& rect = WidgetFixture::Rect("Counter");
        rect.gameObject().SetActive(false);
        rect.gameObject().AddComponent<engine::ui::Text>();
        auto& counter = rect.gameObject().AddComponent<ui::CurrencyJumpNumber>();
        counter.type = type;
        rect.gameObject().SetActive(true);
        return counter;
    }
    static std::string Shown(const ui::CurrencyJumpNumber& counter) {
        return counter.GetComponent<engine::ui::Text>()->text();
    }

    WidgetFixture fx;
    CurrencyFlyManager* manager = nullptr;
};

TEST_F(CurrencyFlyTest, GainsHoldTheCountersThenFlyDiamondsFirstAndFundTwoSecondsLater) {
    // The purse already holds the amounts after the gains: 1100 is 1000 plus the 100 gained, and
    // 550 is 500 plus 50. Add takes the gain off what is shown, not off the account.
    fx.purse().amounts = {{app::CurrencyType::FUND, 1100}, {app::CurrencyType::DIAMOND, 550}};
    ui::CurrencyJumpNumber& fund = Counter(Pos::Fund);
    ui::CurrencyJumpNumber& diamond = Counter(Pos::Diamond);
    EXPECT_EQ(Shown(fund), "1100");

    // Five gains, of which two count: 100 of fund and 50 of diamond. The second diamond gain has
    // amount 0 and must not start an effect of its own.
    const data::GoodsDataCollection gains =
        WidgetFixture::Goods({Gain(2, 1, 100), Gain(2, 2, 50), Gain(2, 7, 5), Gain(2, 2, 0), Gain(1, 7, 3)});
    CurrencyFlyManager::Add(framework::ContextOf(*manager), &gains);
    // Tickets, empty gains and items queue nothing; the counters drop back at once.
    ASSERT_EQ(manager->effects().size(), 2u);
    EXPECT_EQ(Shown(fund), "1000");
    EXPECT_EQ(Shown(diamond), "500");
    // Held while their effects wait: the account's update changes nothing.
    fx.bus().Send(app::event::names::HallPlayer::INFO_UPDATE);
    EXPECT_EQ(Shown(fund), "1000");

    CurrencyFlyManager::Play(framework::ContextOf(*manager), nullptr);
    // The queue starts to move two frames after Play, so the first effect has left it by the end
    // of this step while the fund effect still waits.
    fx.engine().StepFrames(2);
    ASSERT_EQ(manager->effects().size(), 1u);  // diamond (12) went first
    EXPECT_EQ(manager->effects()[0].to, Pos::Fund);
    // The two steps close in on the two-second gap from both sides: after 1.9 s the fund effect
    // must still be queued, and after 2.1 s it must be gone.
    fx.engine().StepSeconds(1.9);
    EXPECT_EQ(manager->effects().size(), 1u);
    fx.engine().StepSeconds(0.2);
    EXPECT_TRUE(manager->effects().empty());
    // Without a flight widget nothing rolls them; the next update shows the account's amounts.
    fx.bus().Send(app::event::names::HallPlayer::INFO_UPDATE);
    EXPECT_EQ(Shown(fund), "1100");
    EXPECT_EQ(Shown(diamond), "550");
}

TEST_F(CurrencyFlyTest, MetalFliesFromTheQuotaPointAndAStackedScreenCancelsTheQueue) {
    fx.purse().amounts = {{app::CurrencyType::METAL, 2350}};
    ui::CurrencyJumpNumber& metal = Counter(Pos::Metal);
    const data::GoodsDataCollection gains = WidgetFixture::Goods({Gain(2, 3, 350)});
    CurrencyFlyManager::Add(framework::ContextOf(*manager), &gains);
    ASSERT_EQ(manager->effects().size(), 1u);
    // The effect's start depends on the currency: metal is sent from the quota point, and no start
    // position is passed to Add for it.
    EXPECT_EQ(manager->effects()[0].from, Pos::MetalLimitation);
    EXPECT_EQ(Shown(metal), "0/1000");  // 2000: two chests, nothing towards the third

    // Opening a screen on the stack drops the waiting effects and releases the held counter in the
    // same call. The text returns to 350/1000 without an INFO_UPDATE, as 2350 leaves 350 after two
    // full thousands.
    fx.bus().Send(framework::UIStackEvents::Open, framework::Body(std::string("Shop")));
    EXPECT_TRUE(manager->effects().empty());
    EXPECT_EQ(Shown(metal), "350/1000");
    // A play of an empty queue ends after its two frames.
    CurrencyFlyManager::Play(framework::ContextOf(*manager), nullptr);
    fx.engine().StepFrames(3);
    EXPECT_TRUE(manager->effects().empty());
}

TEST_F(CurrencyFlyTest, MetalShowsTheRemainderTowardsTheNextChestAndTheChestCount) {
    struct Row {
        std::int64_t value, price, remainder, count;
        float fill;
    };
    // 2350 at a price of 1000 gives 2 chests, 350 over and a fill of 0.35; 800 gives no chest and
    // 0.8. A price of 0 is not divided by: the whole 500 stays as remainder, with count and fill
    // 0. A price of -1 is divided by, giving -500 and no remainder, while the fill stays 0.
    for (const Row& row : {Row{2350, 1000, 350, 2, 0.35f}, Row{800, 1000, 800, 0, 0.8f},
                           Row{500, 0, 500, 0, 0}, Row{500, -1, 0, -500, 0}}) {
        SCOPED_TRACE(row.value);
        const auto progress = ui::CurrencyJumpNumber::Metal(row.value, row.price);
        EXPECT_EQ(progress.remainder, row.remainder);
        EXPECT_EQ(progress.count, row.count);
        EXPECT_FLOAT_EQ(progress.fill, row.fill);
    }
    fx.purse().amounts = {{app::CurrencyType::METAL, 2350}};
    auto& rect = WidgetFixture::Rect("Metal");
    // Count label, count object and bar are all wired before activation, since the first refresh
    // happens then and the checks below read its result without any further call.
    rect.gameObject().SetActive(false);
    rect.gameObject().AddComponent<engine::ui::Text>();
    auto& counter = rect.gameObject().AddComponent<ui::CurrencyJumpNumber>();
    counter.type = Pos::Metal;
    auto& count = WidgetFixture::Add<engine::ui::Text>("Count", &rect);
    counter.countText = &count;
    counter.countObj = &count.gameObject();
    auto& bar = WidgetFixture::Slider("Bar", &rect);
    counter.slider = &bar;
    rect.gameObject().SetActive(true);
    EXPECT_EQ(Shown(counter), "350/1000");
    EXPECT_EQ(count.text(), "2");
    EXPECT_TRUE(count.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(bar.value(), 0.35f);
    // 800 is less than one chest, so the count becomes 0 and its object is hidden instead of
    // showing a zero.
    counter.SetText(800);
    EXPECT_FALSE(count.gameObject().activeSelf());
}

TEST_F(CurrencyFlyTest, AJumpWaitsThenRollsToTheAccountsAmount) {
    fx.purse().amounts = {{app::CurrencyType::DIAMOND, 1250}};
    ui::CurrencyJumpNumber& diamond = Counter(Pos::Diamond);
    // Sets the text apart from the purse: the roll starts from the 1000 on show and has to end on
    // the account's 1250. The change of 250 is exactly the distance between them.
    diamond.SetText(1000);
    diamond.JumpText(250);
    // Still inside the wait before the roll: nearly half a second after JumpText the old number
    // must be untouched.
    fx.engine().StepSeconds(0.45);
    EXPECT_EQ(Shown(diamond), "1000");
    fx.engine().StepSeconds(0.5);
    // At 0.95 s the roll is under way. Both bounds are strict, so a counter that has not started
    // and one that has jumped straight to the end both fail.
    const int midway = std::stoi(Shown(diamond));
    EXPECT_GT(midway, 1000);
    EXPECT_LT(midway, 1250);
    // If this call took effect the counter would show 7 or roll on from it; the check at 1.55 s
    // finds 1250, so the running roll kept its own course.
    diamond.SetText(7);  // ignored while it rolls
    EXPECT_GT(diamond.cd(), 0.0f);
    fx.engine().StepSeconds(0.6);
    EXPECT_EQ(Shown(diamond), "1250");

    // A hidden counter shows the amount at once.
    diamond.SetText(1000);
    diamond.gameObject().SetActive(false);
    diamond.JumpText(250);
    EXPECT_EQ(Shown(diamond), "1250");
}

TEST_F(CurrencyFlyTest, TheHeadLeavesAtOneSecondLandsAtOneAndAHalfAndTheTailFollows) {
    auto& screen = WidgetFixture::Rect("Screen");
    auto& start = WidgetFixture::Rect("Start", &screen);
    // As with the counters, posType is set while the object is inactive, so that the position is
    // known under the right type once it is activated. GetPos below relies on both being there.
    start.gameObject().SetActive(false);
    start.gameObject().AddComponent<CurrencyFlyPosSet>().posType = Pos::ScreenCenter;
    start.gameObject().SetActive(true);
    auto& end = WidgetFixture::Rect("End", &screen);
    // Moves the end away from the start. With equal points each position check below would pass or
    // fail for the wrong reason, hence the ASSERT_NE on a and b.
    end.SetAnchoredPosition({400, 200});
    end.gameObject().SetActive(false);
    end.gameObject().AddComponent<CurrencyFlyPosSet>().posType = Pos::Diamond;
    end.gameObject().SetActive(true);
    auto counter = std::make_shared<RecordingCounter>();
    // Puts the recorder in place of a real counter for diamonds, so the order to roll can be timed
    // without any text being drawn.
    manager->SetJump(Pos::Diamond, counter);

    auto& effect = WidgetFixture::Add<ui::CurrencyFlyEffect>("Effect", &screen);
    std::vector<ui::Image*> icons;
    // Three icons make one head, index 0, and two tails, indices 1 and 2, which leave after it one
    // by one.
    for (int i = 0; i < 3; ++i) {
        icons.push_back(
            &WidgetFixture::Add<ui::Image>("Icon", effect.GetComponent<engine::ui::RectTransform>()));
        effect.imgs.emplace_back(icons.back());
    }
    const engine::Vector2 a = manager->GetPos(Pos::ScreenCenter);
    const engine::Vector2 b = manager->GetPos(Pos::Diamond);
    ASSERT_NE(a, b);
    // Taken right before Play, because the recorder stores absolute engine time and the landing
    // checks need the time since the start.
    const double t0 = engine::Time::time();
    effect.Play(Pos::ScreenCenter, Pos::Diamond, 50);
    EXPECT_EQ(WidgetFixture::Sprite(icons[0]), "icon_diamond");
    EXPECT_EQ(WidgetFixture::Sprite(icons[1]), "icon_diamond_text");
    // Reads the icon's position afresh on each call, so the same expression gives the current
    // place after every step.
    const auto at = [&](int i) {
        return icons[static_cast<std::size_t>(i)]->rectTransform().anchoredPosition();
    };

    fx.engine().StepSeconds(0.98);
    EXPECT_EQ(at(0), a);
    EXPECT_TRUE(counter->jumps.empty());
    fx.engine().StepSeconds(0.06);  // 1.04 s: the head left, the counter rolls, the tail waits
    EXPECT_NE(at(0), a);
    // One roll for the whole flight, with the full amount of 50, however many icons fly.
    ASSERT_EQ(counter->jumps.size(), 1u);
    // The clock moves in frames, so the roll may be ordered slightly after the one-second mark;
    // 0.05 s leaves room for that.
    EXPECT_NEAR(counter->jumps[0].first - t0, 1.0, 0.05);
    EXPECT_EQ(counter->jumps[0].second, 50);
    EXPECT_EQ(at(1), a);
    fx.engine().StepSeconds(0.1);  // 1.14 s: tail 1 left, tail 2 not yet
    EXPECT_NE(at(1), a);
    EXPECT_EQ(at(2), a);
    fx.engine().StepSeconds(0.4);  // 1.54 s: the head landed and is still seen
    EXPECT_EQ(at(0), b);
    EXPECT_FLOAT_EQ(icons[0]->color().a, 1.0f);
    fx.engine().StepSeconds(0.3);  // 1.84 s: the head faded out
    EXPECT_FLOAT_EQ(icons[0]->color().a, 0.0f);
    EXPECT_GT(icons[2]->color().a, 0.0f);  // tail 2 fades from 1.9 s
    // 2.04 s in total: the last tail has reached the end as well.
    fx.engine().StepSeconds(0.2);
    EXPECT_EQ(at(2), b);

    // Stopped: every icon invisible and still.
    effect.Play(Pos::ScreenCenter, Pos::Diamond, 50);
    // 1.2 s lies between the head's departure at 1.0 s and its landing at 1.5 s, so StopAll
    // catches it in mid-flight. The 0.5 s after that would carry it to the end point if it still
    // moved.
    fx.engine().StepSeconds(1.2);
    effect.StopAll();
    const engine::Vector2 frozen = at(0);
    fx.engine().StepSeconds(0.5);
    EXPECT_EQ(at(0), frozen);
    for (ui::Image* icon : icons) {
        EXPECT_FLOAT_EQ(icon->color().a, 0.0f);
    }
}

struct ShownSeason final : data::ICurrentSeason {
    // Public and owned by the fake: the test fills it through its shared pointer and
    // currentSeason() hands out a reference to the same object.
    data::SeasonData season;
    const data::SeasonData& currentSeason() const override { return season; }
};

TEST_F(CurrencyFlyTest, TheCupsBarFillsTowardsTheMilestoneStillToReach) {
    data::testing::LoadDans();
    // Two milestones, at 100 and at 300 cups; the ASSERT on two bonus items below makes sure both
    // rows reached the season data before the bar is judged.
    WidgetFixture::Load<config::TableSeasonRankBonus>(data::testing::columns::kTableSeasonRankBonus, R"(
        [1, 0, 100, 1, 1, 50, 1, [], [], 1], [2, 0, 300, 1, 1, 80, 1, [], [], 1])");
    auto shown = std::make_shared<ShownSeason>();
    message::SeasonInfo info;
    info.set_seasonid(1);
    info.add_rankbonus(1);  // the 100-cup milestone is taken
    shown->season.SetData(&info);
    data::SetCurrentSeason(shown);
    ASSERT_EQ(shown->season.bonusData().items().size(), 2u);

    auto& rect = WidgetFixture::Rect("Cups");
    rect.gameObject().SetActive(false);
    rect.gameObject().AddComponent<engine::ui::Text>();
    auto& counter = rect.gameObject().AddComponent<ui::CurrencyJumpNumber>();
    counter.type = Pos::Cups;
    counter.slider = &WidgetFixture::Slider("Bar", &rect);
    rect.gameObject().SetActive(true);
    // The bar counts only the step between two milestones, while the text keeps the total: 250 is
    // shown whole, unlike metal, where the text shows the remainder.
    counter.SetText(250);
    EXPECT_FLOAT_EQ(counter.slider->value(), 0.75f);  // 150 of the 200 from 100 to 300
    EXPECT_EQ(Shown(counter), "250");
}

}  // namespace
}  // namespace kestrow::hall
