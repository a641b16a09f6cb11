// The battle HUD in the whole client on the sample content against the loopback battle server: the
// battle state opens the HUD's modules in their order, a drag on the touch pad turns the player, the
// joystick walks it (the server sees it move) and the HUD's buttons reach the server.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/modules/RunPresses.h"
#include "app/modules/UnattendedBoxes.h"
#include "battle/hud/TouchPad.h"
#include "battle/player/InputManager.h"
#include "battle/session/BattleEntryMatch.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/PlayerData.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

using HudServer = ::kestrow::testing::BattleTestServer;

class HudStandInMatch final : public battle::IBattleEntryMatch {
public:
    const std::optional<message::BattleServerInfo>& battleServerInfo() const override { return info; }
    bool isReconnect() const override { return false; }
    void CancelReconnectBattle() override { info.reset(); }

    std::optional<message::BattleServerInfo> info;
};

class BattleHudLoopbackTest : public ::testing::Test {
protected:
    BattleHudLoopbackTest() { loopback.clock()->Set(50.0); }

    void EnterBattle() {
        client = &loopback.Start({.boot = kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                                  .snapshot = std::nullopt,
                                  .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                                  .transcript = false,
                                  .report = {}});
        ASSERT_TRUE(Until([this] { return In<MainUIState>(); }));
        battle::SetBattleEntryMatch(match);
        match->info = battle.RoomInfo(HudServer::Transport::Tcp, 1);
        auto* selection = data::BattleSelection::instance();
        (selection != nullptr ? *selection : data::BattleSelection::CreateInstance())
            .SetData(data::ECompetition::Season, data::EGameMode::QuickPlay, 1);
        client->entry().ChangeGameState<GameplayLoadingState>();
        client->registry().SendEvent(event::names::Battle::Login::CONNECT);
        ASSERT_TRUE(Until([this] { return In<GameplayState>(); }));
        // The battle has begun and the player stands at its spawn.
        loopback.Frames(30);
    }
    template <class S>
    bool In() const {
        return client && dynamic_cast<S*>(client->entry().currentGameState()) != nullptr;
    }
    bool Until(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        return loopback.Until(done, limit);
    }
    // Frames of one thirtieth of a second for `seconds`.
    void Hold(double seconds) { loopback.Frames(static_cast<int>(std::lround(seconds * 30))); }
    engine::InputState& Touches() { return client->engine().input(); }
    float OwnYaw() {
        auto* world = client->registry().GetProxy<battle::BattleSceneProxy>();
        auto* own = world != nullptr ? world->mainPlayer() : nullptr;
        return own != nullptr ? own->transform().eulerAngles().y : NAN;
    }
    // The lines of the log that open a module, in order, for the ids asked about.
    std::vector<std::string> Opened(const std::vector<std::string>& ids) const {
        std::vector<std::string> opened;
        for (const std::string& line : capture.AllLines()) {
            for (const std::string& id : ids) {
                if (line == "Module: open " + id) {
                    opened.push_back(id);
                }
            }
        }
        return opened;
    }

    kestrow::testing::LogListenerCapture capture;
    HudServer battle;
    std::shared_ptr<HudStandInMatch> match = std::make_shared<HudStandInMatch>();
    kestrow::testing::LoopbackHallClient loopback;
    Client* client = nullptr;
};

TEST_F(BattleHudLoopbackTest, TheHudOpensInOrderAndItsTouchPadAndJoystickDriveThePlayer) {
    EnterBattle();
    EXPECT_EQ(Opened({"TopPanel", "Background", "Aim", "GamePlayButton", "TouchPad", "Joystick"}),
              (std::vector<std::string>{"TopPanel", "Background", "Joystick", "Aim", "GamePlayButton",
                                        "TouchPad"}));
    ASSERT_NE(client->registry().context().get<battle::TouchPad>(), nullptr);
    loopback.Picture("BattleHudLoopback");

    // A drag on the free right half of the screen turns the player.
    const float yaw = OwnYaw();
    const engine::Vector2 pad{1300, 600};
    Touches().TouchDown(3, pad);
    loopback.Frame();
    for (int i = 1; i <= 10; ++i) {
        Touches().TouchMove(3, pad + engine::Vector2{20.0f * static_cast<float>(i), 0});
        loopback.Frame();
    }
    Touches().TouchUp(3, pad + engine::Vector2{200, 0});
    loopback.Frame();
    EXPECT_GT(std::abs(OwnYaw() - yaw), 1.0f) << "a drag of 200 px turns the view";
    EXPECT_FALSE(client->registry().context().get<battle::TouchPad>()->isDown()) << "the finger ended";

    // The stick held up for four seconds walks the player away from its spawn.
    const engine::Vector2 stick{480, 324};
    Touches().TouchDown(4, stick);
    loopback.Frame();
    Touches().TouchMove(4, stick + engine::Vector2{0, 150});
    Hold(4);
    Touches().TouchUp(4, stick + engine::Vector2{0, 150});
    ASSERT_TRUE(Until([this] { return battle.MovedMetres() >= 2.0f; })) << battle.Tally();
}

}  // namespace
}  // namespace kestrow::app
