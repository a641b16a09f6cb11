// The keyboard test harness in the whole client in the hall, against the loopback hall server: the
// result, season and chest keys hand what the server would have sent to the services that take it
// and open the screens that show it; the overlay key shows the debug overlay, which the sprite-use
// report needs.
#include <gtest/gtest.h>

#if KESTROW_DEVELOPER_TOOLS

#include <string>

#include "app/ui/DebugUI.h"
#include "battle/hud/BattleResultProxy.h"
#include "data/account/MainPlayerData.h"
#include "data/season/SeasonData.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "framework/ui/StackProxy.h"
#include "hall/missions/SeasonProxy.h"
#include "hall/shell/MainPlayerProxy.h"
#include "shell/Client.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

class KeyboardHarnessLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                        .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                        .keyboardHarness = true});
        log.Listen(loopback.client().engine());
        ASSERT_TRUE(loopback.EnterHall([this] { return Top() == "Home"; }));
        loopback.Frames(30);
    }
    std::string Top() {
        auto* stack = loopback.registry().GetProxy<framework::StackProxy>();
        return stack != nullptr ? stack->GetTopModule() : std::string();
    }
    // A key down for one frame and up the next, as a keyboard gives it.
    void Key(engine::KeyCode key) {
        auto& input = loopback.client().engine().input();
        input.PressKey(key);
        loopback.Frame();
        input.ReleaseKey(key);
        loopback.Frame();
    }
    bool OverlayShown() {
        const Client::CurrentScope current(loopback.client());
        return DebugUI::IsShow();
    }
    template <class P>
    P& Proxy() {
        return *loopback.registry().GetProxy<P>();
    }

    kestrow::testing::LogListenerCapture log;
    kestrow::testing::LoopbackHallClient loopback;
};

TEST_F(KeyboardHarnessLoopbackTest, TheScreenKeysOpenTheirScreensOverWhatTheyFaked) {
    // The rank-bonus key opens nothing: the season takes the faked season (until a snapshot
    // brings the server's again: the season end keys ask for one).
    ASSERT_TRUE(
        loopback.Until([this] { return Proxy<hall::SeasonProxy>().currentSeason().seasonID() == 1; }));
    Key(engine::KeyCode::A);
    EXPECT_EQ(Proxy<hall::SeasonProxy>().currentSeason().seasonID(), 201802);
    const std::int64_t funds = Proxy<hall::MainPlayerProxy>().data().fund();
    struct Case {
        engine::KeyCode key;
        const char* screen;
    };
    // The result keys first register the battle's result screens with the hall's.
    const Case cases[] = {
        {engine::KeyCode::K, "BattleResultReward"}, {engine::KeyCode::H, "BattleResultReward"},
        {engine::KeyCode::J, "BattleResultReward"}, {engine::KeyCode::Alpha1, "BattleResultRank"},
        {engine::KeyCode::B, "SeasonRewards"},      {engine::KeyCode::C, "SeasonRewards"},
        {engine::KeyCode::D, "OpenChest"},          {engine::KeyCode::F, "OpenChest"},
    };
    for (const Case& c : cases) {
        Key(c.key);
        ASSERT_TRUE(loopback.Until([&] { return loopback.Shown(c.screen); })) << c.screen;
        loopback.registry().HideModule(c.screen);
        ASSERT_TRUE(loopback.Until([&] { return !loopback.Shown(c.screen); })) << c.screen;
    }
    EXPECT_EQ(log.CountContaining("needs screens"), 0u);
    const auto& result = Proxy<battle::BattleResultProxy>();
    EXPECT_EQ(result.competition(), data::ECompetition::Season);
    ASSERT_TRUE(result.metalInfo().has_value());
    EXPECT_EQ(result.metalInfo()->curmetalquota(), 100);
    // The single chest's funds reached the account.
    EXPECT_EQ(Proxy<hall::MainPlayerProxy>().data().fund(), funds + 500);
}

TEST_F(KeyboardHarnessLoopbackTest, TheSpriteReportPrintsWhileTheOverlayKeyShowsTheOverlay) {
    EXPECT_FALSE(OverlayShown());
    Key(engine::KeyCode::Alpha5);
    EXPECT_EQ(log.CountContaining("Sprite use: "), 0u);
    EXPECT_EQ(log.CountContaining("the sprite-use report prints while the debug overlay shows"), 1u);
    Key(engine::KeyCode::F1);
    ASSERT_TRUE(OverlayShown());
    Key(engine::KeyCode::Alpha5);
    // The hall's pictures, the home background among them.
    EXPECT_GE(log.CountContaining("Sprite use: Hall/bg_default.png"), 1u);
    Key(engine::KeyCode::F1);
    EXPECT_FALSE(OverlayShown());
}

}  // namespace
}  // namespace kestrow::app

#endif
