#pragma once
// A battle of one game mode in the whole client on the sample content against the loopback battle
// server playing that mode (ModeScripts.h): the selection names the mode's rule and map, the
// battle state opens the mode's HUD module, and the server sends its room statuses each second.
// Each mode's cases find the mode HUD's view and the hint line through here.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/events/EventNames.h"
#include "battle/hud/PerceptionView.h"
#include "battle/session/BattleEntryMatch.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "data/battle/BattleModes.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/PlayerData.h"
#include "engine/Device.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "tests/battle/entry/RoomEntry.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/peers/battle/ModeScripts.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::testing {

class ModeHudLoopbackFixture : public ::testing::Test {
protected:
    ModeHudLoopbackFixture() {
        loopback.clock()->Set(50.0);
        battle.UseClock(loopback.clock());
    }

    // Into a battle of `modeName` (a row of ModeScripts()), its mode HUD open; on `screen` when
    // given (a desktop's device, so that the quality keeps its resolution).
    void EnterMode(std::string_view modeName, std::optional<engine::ScreenInfo> screen = std::nullopt) {
        const ModeScript* mode = FindModeScript(modeName);
        ASSERT_NE(mode, nullptr) << modeName;
        ASSERT_TRUE(battle.SetMode(modeName));
        client = &loopback.Start({.boot = LoopbackHallClient::Boot::WholeClient,
                                  .snapshot = std::nullopt,
                                  .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                                  .transcript = false,
                                  .report = {},
                                  .desktopDevice = screen.has_value(),
                                  .screen = screen});
        capture.Listen(client->engine());
        ASSERT_TRUE(Until([this] { return In<app::MainUIState>(); }));
        message::BattleServerInfo room = battle.RoomInfo(BattleTestServer::Transport::Tcp, mode->mapId);
        room.set_roomtype(static_cast<message::GlobalConst_RoomType>(mode->gameMode));
        EnterRoom(*client, match, std::move(room), mode->mapId, static_cast<data::EGameMode>(mode->gameMode));
        ASSERT_TRUE(Until([this] { return In<app::GameplayState>(); }));
        loopback.Frames(30);
    }

    template <class S>
    bool In() const {
        return client && dynamic_cast<S*>(client->entry().currentGameState()) != nullptr;
    }
    bool Until(const std::function<bool()>& done) { return loopback.Until(done); }
    bool Within(double seconds, const std::function<bool()>& done) { return loopback.Within(seconds, done); }
    // Frames of one thirtieth of a second for `seconds`.
    void Hold(double seconds) { loopback.Frames(static_cast<int>(std::lround(seconds * 30))); }
    // Until the server has sent `count` room statuses with a mode state (and the client has run a
    // few frames on the last).
    bool UntilModeStates(int count) {
        const bool reached = Until([&] { return battle.ModeStates() >= count; });
        loopback.Frames(3);
        return reached;
    }

    // The view of the open module `id`, as its type; null when not open or of another type.
    template <class V>
    V* ModuleView(const std::string& id) const {
        auto* mediator = dynamic_cast<framework::MediatorBase*>(client->registry().GetController(id));
        return mediator != nullptr ? dynamic_cast<V*>(mediator->viewComponent()) : nullptr;
    }
    battle::BattleInfoProxy* BattleInfo() const {
        return client->registry().GetProxy<battle::BattleInfoProxy>();
    }
    data::ModeDataBase* ModeData() const {
        auto* info = BattleInfo();
        return info != nullptr ? info->curModeData() : nullptr;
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
    bool Logged(std::string_view part) const {
        for (const std::string& line : capture.AllLines()) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    LogListenerCapture capture;
    BattleTestServer battle;
    std::shared_ptr<StandInMatch> match = std::make_shared<StandInMatch>();
    LoopbackHallClient loopback;
    app::Client* client = nullptr;
};

// The suite every mode's cases share (one fixture class for the suite's files).
class ModeHudLoopbackTest : public ModeHudLoopbackFixture {
protected:
    // The objective markers the perception view made for the mode.
    std::size_t ModeMarkers() const {
        auto* view = ModuleView<battle::PerceptionView>("Perception");
        return view != nullptr ? view->modePerceptionItems().size() : 0;
    }
};

}  // namespace kestrow::testing
