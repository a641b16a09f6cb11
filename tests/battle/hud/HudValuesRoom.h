#pragma once

// Ten real players in a room (the local one a local controller, through the player factory) with
// the battle HUD open over them as battle loading and the battle state open it, for feeding
// decoded packets and the screens' buttons in any order. A step is a record: a kind byte, a clock
// step byte, a length byte and the packet's bytes; kinds past the packets press a button or step
// the frame. After each step every graphic must hold finite fills, sizes and positions.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_PlayerDead.pb.h"
#include "SCP_PlayerJoinOther.pb.h"
#include "SCP_PlayerRevive.pb.h"
#include "SCP_PlayerStatusUpdate.pb.h"
#include "SCP_ReviveNow.pb.h"
#include "SCP_UpdateSlotInfo.pb.h"
#include "battle/combat/CombatSyncProxy.h"
#include "battle/hud/ChangeHeroModule.h"
#include "battle/hud/MainPlayerDeadModule.h"
#include "battle/player/PlayerFactory.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "engine/ui/Canvas.h"
#include "framework/ui/StackProxy.h"
#include "shell/BattleWorld.h"
#include "tests/battle/hud/HudRig.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/ArsenalFakes.h"
#include "tests/data/battle/BattleDataFakes.h"
#include "tests/fuzz/FuzzRecords.h"

namespace kestrow::battle::testing {

class HudValuesRoom : public PlayersFixture {
public:
    static constexpr int kPlayers = 10;

    struct Packet {
        int id;
        std::function<std::shared_ptr<google::protobuf::Message>()> make;
    };
    template <class T>
    static Packet Of(int id) {
        return {id, [] { return std::make_shared<T>(); }};
    }
    static const std::vector<Packet>& Packets() {
        namespace ids = ::kestrow::protocol::ids;
        static const std::vector<Packet> s_packets = {
            Of<message::SCP_PlayerStatusUpdate>(ids::SCP_PlayerStatusUpdate),
            Of<message::SCP_PlayerJoinOther>(ids::SCP_PlayerJoinOther),
            Of<message::SCP_UpdateSlotInfo>(ids::SCP_UpdateSlotInfo),
            Of<message::SCP_PlayerDead>(ids::SCP_PlayerDead),
            Of<message::SCP_PlayerRevive>(ids::SCP_PlayerRevive),
            Of<message::SCP_ReviveNow>(ids::SCP_ReviveNow),
        };
        return s_packets;
    }
    // The kinds past the packets.
    enum Action : std::uint8_t { ReviveClick, ChangeHeroClick, ConfirmClick, Step, kActions };

    HudValuesRoom(std::string_view catalogue, const engine::ContentFolder& content) {
        data::testing::DataFixture::LoadBattleGuns(R"({"id": 1}, {"id": 2}, {"id": 3})");
        for (int gun : {1, 2, 3}) {
            resources->AddGun(gun);
        }
        assets->AddTemplate(PlayerFactory::kTemplatePath);
        // The client's own player services; the content, the display and the clock are the room's.
        auto services = app::MakePlayerServices(facade->context(),
                                                app::LocalPlayerLinks{.battle = battle->Handle(),
                                                                      .senders = proxy,
                                                                      .replay = session.replay(),
                                                                      .queue = session.queue()},
                                                [this]() -> BattleSceneProxy* { return world.get(); });
        services->resources = resources;
        services->tables = tables;
        services->makeDisplay = [](IBattlePlayer& player, const PlayerResources&) {
            auto display = std::make_unique<RecordingDisplay>();
            display->holder = &player.transform();
            return display;
        };
        clockEdge->playerDelay = 0.1f;
        // The client's own local player services; the clock and the guns' kick are the room's.
        auto local = MakeRoomLocalServices();

        facade->UnRegisterProxy<BattleSceneProxy>();
        BattleSceneServices scene;
        scene.playerFactory = std::make_unique<PlayerFactory>(assets, services, local);
        scene.playerData = players.shared_from_this();
        scene.assets = assets;
        scene.battle = battle->Handle();
        world = std::make_shared<BattleSceneProxy>(std::move(scene));
        facade->RegisterProxy(world);
        session.Install(*network, world);

        BattleInfoServices info;
        info.timeData = std::make_unique<data::BattleTimeData>(battleClock.timer);
        info.selection = selection;
        info.battle = battle->Handle();
        info.inGameplayState = [] { return true; };
        facade->RegisterProxy(std::make_shared<BattleInfoProxy>(std::move(info)));
        facade->RegisterProxy(std::make_shared<GamePlayProxy>(battle->Handle()));
        facade->RegisterProxy(std::make_shared<CombatSyncProxy>(CombatSyncProxy::Services{session.replay()}));
        facade->GetProxy<BattleInfoProxy>()->InitModeData(data::EGameMode::Kill);
        facade->RegisterProxy(stack);
        facade->RegisterLogicController("UIStack", std::make_shared<framework::StackController>(), 0);
        account.account->account.SetOrAddCurrency(app::CurrencyType::DIAMOND, 2);
        for (int id : {1, 2}) {
            arsenal.professions->professions.push_back(std::make_unique<data::ProfessionData>());
            arsenal.professions->professions.back()->SetDataDefault(id);
            message::ProfessionInfo record;
            record.set_professionid(id);
            arsenal.professions->professions.back()->SetData(record);
        }
        Fill();
        hud = std::make_unique<HudRig>(*facade, canvas.transform(), catalogue, content);
        hud->InitAndOpen();
    }
    ~HudValuesRoom() {
        hud.reset();
        facade->UnRegisterProxy<framework::StackProxy>();
        facade->UnRegisterProxy<CombatSyncProxy>();
        facade->UnRegisterProxy<GamePlayProxy>();
        facade->UnRegisterProxy<BattleInfoProxy>();
    }

    // Ten players in the room, the local one first, each carrying two of the three guns.
    void Fill() {
        players.SetMainPlayerFromHall(1, "Me");
        message::SCP_PlayerJoinRoom reply;
        reply.set_playerid(1);
        for (int id = 1; id <= kPlayers; ++id) {
            auto& player = *reply.add_playerinfolist();
            player.set_playerid(id);
            player.set_teamside(1 + id % 2);
            for (int gun : {1 + id % 3, 1 + (id + 1) % 3}) {
                auto& weapon = *player.add_weaponlist();
                weapon.set_weaponid(gun);
                weapon.set_firerate(10);
            }
            player.set_useweaponid(1 + id % 3);
        }
        proxy->OnInitPlayerList(reply);
        proxy->SetSceneLoaded();
        for (int id = 1; id <= kPlayers; ++id) {
            world->InstantiatePlayer(id, nullptr);
        }
        resources->AnswerAll();
    }

    // Runs the records of `data`; false at the first step that leaves a value not finite.
    bool Run(const std::uint8_t* data, std::size_t size) {
        bool finite = true;
        fuzz::ForEachRecord(data, size, 0, [this, &finite](const fuzz::Record& record) {
            const auto& packets = Packets();
            if (!finite) {
                return;
            }
            if (record.kind < packets.size()) {
                fuzz::Deliver(*network, net::EConnection::Gameplay, packets[record.kind].id,
                              packets[record.kind].make, record);
            } else {
                Act(static_cast<Action>((record.kind - packets.size()) % kActions), record.step());
            }
            finite = hud->AllFinite();
        });
        return finite;
    }

    void Act(Action action, float step) {
        auto* deadModule = dynamic_cast<MainPlayerDeadModule*>(facade->GetController("Dead"));
        auto* heroModule = dynamic_cast<ChangeHeroModule*>(facade->GetController("ChangeHero"));
        switch (action) {
            case ReviveClick:
                if (DeadUIStateView* view = deadModule != nullptr ? deadModule->innerView() : nullptr) {
                    view->OnImidReborn();
                }
                break;
            case ChangeHeroClick:
                clock.Advance(3.5);
                if (deadModule != nullptr) {
                    deadModule->OnClickChangeHero();
                }
                break;
            case ConfirmClick:
                if (heroModule != nullptr && heroModule->IsActive()) {
                    heroModule->OnClickOK();
                }
                break;
            case Step:
            case kActions:
                serverTime += step;
                clock.Advance(1.0 / 30.0);
                world->UpdateEntities();
                client.engine().Frame();
                break;
        }
    }

    // Back to the room of ten as it was made, for the next input: the battle state's HUD closed,
    // the world and the registry emptied and filled again, the HUD opened as the state opens it.
    void Reset() {
        serverTime += 1000;
        world->UpdateEntities();
        client.engine().Frame();
        for (const std::string& id : app::GameplayState::HudModules()) {
            if (facade->GetController(id) != nullptr) {
                facade->HideModule(id);
            }
        }
        session.queue()->Destroy();
        session.queue()->Init();
        world->ClearAll(true);
        players.ClearAllPlayerData(true);
        Frame();
        client.engine().Frame();
        DropCameraConfigs();
        resources->AnswerAll();
        ClearSent();
        log.lines.clear();
        Fill();
        hud->Open();
    }

    std::shared_ptr<FakePlayerResources> resources = std::make_shared<FakePlayerResources>();
    std::shared_ptr<FakePlayerTables> tables = std::make_shared<FakePlayerTables>();
    std::shared_ptr<FakeAssets> assets = std::make_shared<FakeAssets>();
    std::shared_ptr<data::BattleSelection> selection = std::make_shared<data::BattleSelection>();
    data::testing::ManualBattleClock battleClock;
    data::testing::AccountFakes account;
    data::testing::ArsenalFakes arsenal;
    std::shared_ptr<framework::StackProxy> stack = std::make_shared<framework::StackProxy>();
    engine::ui::Canvas& canvas = engine::ui::Canvas::Create("HudCanvas");
    std::unique_ptr<HudRig> hud;
};

}  // namespace kestrow::battle::testing
