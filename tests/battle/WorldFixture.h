#pragma once

// A world registry with the handed doubles on a manual-clock engine, and the battle's context on a
// battle clock the test sets (no delays unless it sets them).

#include <memory>

#include "battle/session/BattleSceneProxy.h"
#include "framework/registry/GameFacade.h"
#include "shell/BattleWorld.h"
#include "tests/battle/BattleClock.h"
#include "tests/battle/BattleFakes.h"
#include "tests/data/DataFixture.h"
#include "tests/support/FixedFrameTime.h"

namespace kestrow::battle::testing {

class WorldFixture {
public:
    WorldFixture() {
        auto made = std::make_unique<FakePlayerFactory>(players);
        factory = made.get();
        BattleSceneServices services;
        services.playerFactory = std::move(made);
        services.playerData = players;
        services.assets = assets;
        frameTimes.times().deltaTime = &frameSeconds;
        services.battle = battle->Handle();
        auto proxy = std::make_shared<BattleSceneProxy>(std::move(services));
        worldShared = proxy;
        framework::GameFacade::instance()->RegisterProxy(proxy);
        world = proxy.get();
    }
    ~WorldFixture() { framework::GameFacade::instance()->UnRegisterProxy<BattleSceneProxy>(); }

    FakePlayer& Join(int id, data::ECamp camp, bool main = false) {
        players->Add(id, camp, main);
        world->InstantiatePlayer(id, nullptr);
        factory->AnswerAll();
        return *static_cast<FakePlayer*>(world->GetPlayer(id));
    }

    data::testing::DataFixture fixture;
    // The world steps a thirtieth of a second a frame, whatever the clock moved.
    float frameSeconds = 1.0f / 30.0f;
    kestrow::testing::FrameTimeScope frameTimes{*framework::GameFacade::instance()};
    std::shared_ptr<FakePlayerRegistry> players = std::make_shared<FakePlayerRegistry>();
    std::shared_ptr<FakeAssets> assets = std::make_shared<FakeAssets>();
    FakePlayerFactory* factory = nullptr;
    std::shared_ptr<BattleSceneProxy> worldShared;
    BattleSceneProxy* world = nullptr;
    float serverTime = 0;
    std::shared_ptr<TestBattleClock> clockEdge = std::make_shared<TestBattleClock>(serverTime);
    std::unique_ptr<BattleContext> battle =
        app::MakeBattleContext(framework::GameFacade::instance()->context(), clockEdge);
};

}  // namespace kestrow::battle::testing
