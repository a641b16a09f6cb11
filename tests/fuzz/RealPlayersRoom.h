#pragma once
// The room targets' rooms of ten (or a few) players joined through the battle players' proxy, made
// once per process and put back after every input.
#include <functional>
#include <memory>
#include <utility>

#include "SCP_PlayerJoinRoom.pb.h"
#include "battle/combat/MotionItemBehaviour.h"
#include "battle/player/PlayerFactory.h"
#include "shell/BattleWorld.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/battle/player/PlayersFixture.h"

namespace kestrow::fuzz {

// A room of the players' fixture whose players all come through the proxy's join reply; every
// room target's room is one.
struct JoinedRoom : battle::testing::PlayersFixture {
    // Players 1 to `count` in the room, the local one first; `describe(id, info)` gives each the rest
    // of its record (side, weapons, slots).
    template <class Describe>
    void Join(int count, Describe describe) {
        players.SetMainPlayerFromHall(1, "Me");
        message::SCP_PlayerJoinRoom reply;
        reply.set_playerid(1);
        for (int id = 1; id <= count; ++id) {
            auto& info = *reply.add_playerinfolist();
            info.set_playerid(id);
            describe(id, info);
        }
        proxy->OnInitPlayerList(reply);
        proxy->SetSceneLoaded();
    }

    // Back to an empty room; `settle` runs after the frames that end what the input left going.
    void Reset(const std::function<void()>& settle = {}) {
        session.queue()->Destroy();
        session.queue()->Init();
        world->RemoveAllSummoned();
        // An id an input ended would refuse the next input's creation of it.
        world->ForgetAllSummonedEnded();
        world->ClearAll(true);
        players.ClearAllPlayerData(true);
        Frame();
        client.engine().Frame();
        DropCameraConfigs();
        if (settle) {
            settle();
        }
        ClearSent();
        log.lines.clear();
    }
};

// A joined room whose world is rebuilt with the client's real player factory: the models come from
// the room's assets, the guns from its resources, the looks from its tables.
struct RealPlayersRoom : JoinedRoom {
    // The world over the client's own player `services`; the display is the room's.
    void MakeWorld(std::shared_ptr<battle::PlayerServices> services) {
        assets->AddTemplate(battle::PlayerFactory::kTemplatePath);
        services->resources = resources;
        services->tables = tables;
        services->makeDisplay = [](battle::IBattlePlayer& player, const battle::PlayerResources&) {
            auto display = std::make_unique<battle::testing::RecordingDisplay>();
            display->holder = &player.transform();
            return display;
        };
        // The client's own local player services; the clock and the guns' kick are the room's.
        auto local = MakeRoomLocalServices();

        battle::BattleSceneServices scene;
        scene.playerFactory = std::make_unique<battle::PlayerFactory>(assets, services, local);
        scene.playerData = players.shared_from_this();
        scene.assets = assets;
        scene.battle = battle->Handle();
        world = std::make_shared<battle::BattleSceneProxy>(std::move(scene));
        facade->RegisterProxy(world);
        session.Install(*network, world);
        // The parent of the pooled and freed models, which the first freed model makes otherwise
        // and which stays for the world's life: every input then starts with it.
        world->preloadParent();
    }

    // The client's own summoned services on the room's tables and server clock.
    std::shared_ptr<battle::SummonedServices> MakeSummonedServices() {
        auto summoned = std::make_shared<battle::SummonedServices>(*summonedServices);
        summoned->tables = tables;
        frameTimes.times().realtime = &serverTime;
        return summoned;
    }

    // Joins the players and makes each one's entity, answering the model loads.
    template <class Describe>
    void Fill(int count, Describe describe) {
        Join(count, describe);
        for (int id = 1; id <= count; ++id) {
            world->InstantiatePlayer(id, nullptr);
        }
        resources->AnswerAll();
    }

    // A model still loading arrives after its player.
    void Reset() {
        JoinedRoom::Reset([this] { resources->AnswerAll(); });
    }

    std::shared_ptr<battle::testing::FakePlayerResources> resources =
        std::make_shared<battle::testing::FakePlayerResources>();
    std::shared_ptr<battle::testing::FakePlayerTables> tables =
        std::make_shared<battle::testing::FakePlayerTables>();
    std::shared_ptr<battle::testing::FakeAssets> assets = std::make_shared<battle::testing::FakeAssets>();
};

}  // namespace kestrow::fuzz
