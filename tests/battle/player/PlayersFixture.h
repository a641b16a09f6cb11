#pragma once

// The battle players' proxy on the client's own root and a manual clock: a battle connection
// without a socket whose framed packets are decoded into the battle's pooled messages (shared
// reference mode) and dispatched in the next frame, the world registry over the real player
// data registry, and player doubles that record what the proxy and the player packets hand them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/combat/MotionItemBehaviour.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/PlayerMoveFrame.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSession.h"
#include "battle/session/ReplayManager.h"
#include "config/table/TableManager.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "engine/Camera.h"
#include "framework/base/RegistryBase.h"
#include "presentation/camera/CameraConfig.h"
#include "shell/BattleWorld.h"
#include "tests/battle/BattleClock.h"
#include "tests/battle/NetFixture.h"
#include "tests/support/FixedFrameTime.h"

namespace kestrow::battle::testing {

class RecordingPlayer final : public PlayerEntity {
public:
    void InitData() override { ++inits; }
    void DisplayInBattleEndView() override {}
    void OnPlayerStateUpdate(const message::SCP_PlayerStatusUpdate& status) override {
        states.push_back(status.state());
        hadLife.push_back(status.has_changelifeinfo());
        unknownBytes.push_back(status.GetReflection()->GetUnknownFields(status).SpaceUsedExcludingSelf());
        statusAddress.push_back(&status);
    }
    void BeDead(const PlayerDeath& death) override { deaths.push_back(death); }
    void Revive(const message::SCP_PlayerRevive& revive) override { revives.push_back(revive.playerid()); }
    void ClearBuffs() override { ++buffClears; }
    void UpdateGun(const std::vector<data::TGunInfo>& guns, int use) override {
        gunUpdates.push_back(guns);
        useWeapon = use;
    }
    void UpdateSlot(const message::SlotInfo& slot, float) override { slots.push_back(slot.slotid()); }
    void UpdateGunInfo(const data::TGunInfo& gun) override { gunInfos.push_back(gun.gunID); }
    // The riot shield in hand by its object's uid; 0 for the shield put away.
    void ChangeToHoldRiot(int riotUid) override { riots.push_back(riotUid); }
    void ChangeToRiotIdle() override { riots.push_back(0); }

    // Keeps (or only looks at) the frames of its id's move-sync events; a kept queue over
    // `limit` drops its oldest frame, as a remote player's queue does.
    void ListenToMoves(bool keep, bool record = true, std::size_t limit = 64) {
        keepFrames = keep;
        recordFrames = record;
        keepLimit = limit;
        kept.reserve(limit);
        RegisterEntityEventOf<MoveSyncEvent>(
            MoveSyncEvent::kName,
            framework::Callback<const MoveSyncEvent&>::Bind<&RecordingPlayer::OnMoveSync>(this));
    }
    void OnMoveSync(const MoveSyncEvent& event) {
        if (recordFrames) {
            seen.push_back(**event.frame);
        }
        if (keepFrames) {
            if (kept.size() >= keepLimit) {
                kept.erase(kept.begin());
            }
            kept.push_back(std::move(*event.frame));
        }
    }

    int inits = 0;
    int buffClears = 0;
    int useWeapon = 0;
    bool keepFrames = false;
    bool recordFrames = true;
    std::size_t keepLimit = 64;
    std::vector<int> states;
    std::vector<bool> hadLife;
    std::vector<std::size_t> unknownBytes;
    std::vector<const void*> statusAddress;
    std::vector<PlayerDeath> deaths;
    std::vector<int> revives;
    std::vector<std::vector<data::TGunInfo>> gunUpdates;
    std::vector<int> slots;
    std::vector<int> gunInfos;
    std::vector<int> riots;
    std::vector<PlayerMoveFrame> seen;
    std::vector<PooledMoveFrame> kept;
};

// Builds at once, on the registry's data: the entity `build` makes, or a recording player where it
// makes none.
class RecordingFactory final : public IPlayerFactory {
public:
    void LoadTemplate(std::function<void(bool)> loaded) override { loaded(true); }
    void Build(const data::PlayerDataFace& face,
               std::function<void(engine::Handle<PlayerEntity>)> done) override {
        if (PlayerEntity* made = build ? build(face) : nullptr) {
            built.push_back(face.id);
            done(engine::Handle<PlayerEntity>(made));
            return;
        }
        auto& player =
            engine::GameObject::Create("Player" + std::to_string(face.id)).AddComponent<RecordingPlayer>();
        player.data = data::GameDataManager::instance()->SharedPlayerData(face.id);
        built.push_back(face.id);
        done(engine::Handle<PlayerEntity>(&player));
    }
    std::function<PlayerEntity*(const data::PlayerDataFace&)> build;
    std::vector<int> built;
};

class PlayersFixture {
public:
    // `roomPlayers`: the room the session's packet pools and buff records are filled for;
    // `loadTables` loads the content tables before the session installs, as the client's are
    // loaded before any battle.
    explicit PlayersFixture(int roomPlayers = 0, const std::function<void()>& loadTables = {}) {
        if (config::TableManager::instance() == nullptr) {
            config::TableManager::CreateInstance();
        }
        if (loadTables) {
            loadTables();
        }
        auto& connections = network->Connections();
        connections
            .RegisterCommonConnection<kestrow::testing::FakeConnection>(net::Config::HAS_HEAD |
                                                                        net::Config::MULTIPLE_SENDS)
            .RegisterCommonMsgSerializer<net::ProtobufMsgSerializer>();
        connections.RegisterConnection<kestrow::testing::FakeConnection>(
            net::Kind(net::EConnection::Gameplay), net::Config::HAS_HEAD | net::Config::MULTIPLE_SENDS);
        network->Connect(net::EConnection::Gameplay, "127.0.0.1", 9001);

        auto made = std::make_unique<RecordingFactory>();
        factory = made.get();
        BattleSceneServices services;
        services.playerFactory = std::move(made);
        services.playerData = players.shared_from_this();
        services.assets = std::make_shared<FakeAssets>();
        frameTimes.times().deltaTime = &frameSeconds;
        services.battle = battle->Handle();
        world = std::make_shared<BattleSceneProxy>(std::move(services));
        facade->RegisterProxy(world);
        session.Install(*network, world, roomPlayers);

        // The client's own players' proxy on the test's clock.
        summonedServices = app::MakeSummonedServices(
            facade->context(), app::LocalPlayerLinks{.battle = battle->Handle(), .replay = session.replay()});
        proxy = app::MakeBattlePlayerProxy(
            facade->context(),
            app::LocalPlayerLinks{
                .battle = battle->Handle(), .replay = session.replay(), .summoned = summonedServices},
            {});
        frames = proxy->framePool();
        facade->RegisterProxy(proxy);
    }
    ~PlayersFixture() {
        facade->UnRegisterProxy<BattlePlayerProxy>();
        session.CleanUp();
        facade->UnRegisterProxy<BattleSceneProxy>();
    }

    void FeedBytes(int id, const std::string& bytes) {
        auto frame = kestrow::testing::LoopbackPeer::Frame(id, 0, {bytes.begin(), bytes.end()}, 0);
        auto connection = network->Connections().FindConnection(net::Kind(net::EConnection::Gameplay));
        std::static_pointer_cast<kestrow::testing::FakeConnection>(connection)->Feed(frame);
    }
    void Feed(int id, const google::protobuf::Message& body) { FeedBytes(id, body.SerializeAsString()); }
    void Frame(double seconds = 0.0) {
        clock.Advance(seconds);
        facade->Update();
    }
    // The local player aims down the sight (or not), as its fire reports say.
    void SetMainPlayerAimMode(bool sight) {
        if (const auto& own = players.mainPlayer()) {
            own->aimMode = sight ? data::EAimMode::SightMode : data::EAimMode::NormalMode;
        }
    }
    // The own player's links in this room, its frame queue in step with the server as `serverSync`
    // says: its senders, the test's clock and no kick, so that aim and fire repeat.
    app::LocalPlayerLinks SteadyLinks(bool serverSync = true) {
        return {.battle = battle->Handle(),
                .senders = proxy,
                .serverSync = [serverSync] { return serverSync; },
                .randomRange = [](float, float) { return 0.0f; }};
    }
    // The client's own local player services on this room: its senders, session and clock, the
    // guns' kick at its least so that runs repeat, and the world as it stands when asked.
    std::shared_ptr<LocalPlayerServices> MakeRoomLocalServices() {
        return app::MakeLocalPlayerServices(
            facade->context(), RoomLinks(), [this]() -> BattleSceneProxy* { return world.get(); }, nullptr);
    }
    // The client's own player services on this room, the world as it stands when asked; the
    // content and the display are the caller's to set.
    std::shared_ptr<PlayerServices> MakeRoomPlayerServices() {
        return app::MakePlayerServices(facade->context(), RoomLinks(),
                                       [this]() -> BattleSceneProxy* { return world.get(); });
    }
    app::LocalPlayerLinks RoomLinks() {
        return {.battle = battle->Handle(),
                .senders = proxy,
                .replay = session.replay(),
                .queue = session.queue(),
                .randomRange = [](float min, float) { return min; }};
    }
    RecordingPlayer* Player(int id) { return dynamic_cast<RecordingPlayer*>(world->GetPlayer(id)); }
    // Off: the battle connection takes what the client sends without recording it.
    void RecordSent(bool on) {
        auto connection = network->Connections().FindConnection(net::Kind(net::EConnection::Gameplay));
        std::static_pointer_cast<kestrow::testing::FakeConnection>(connection)->SetRecording(on);
    }
    // What the client sent on the battle connection, in order.
    std::vector<kestrow::testing::FakeConnection::Sent> Sent() const {
        auto connection = network->Connections().FindConnection(net::Kind(net::EConnection::Gameplay));
        return std::static_pointer_cast<kestrow::testing::FakeConnection>(connection)->SentMessages();
    }
    void ClearSent() {
        auto connection = network->Connections().FindConnection(net::Kind(net::EConnection::Gameplay));
        std::static_pointer_cast<kestrow::testing::FakeConnection>(connection)->ClearSent();
    }
    // The battle camera adds its configuration to the engine camera each time a local player is
    // made; a room that outlives its players takes them off again, or each new player leaves one.
    void DropCameraConfigs() {
        if (engine::Camera* camera = engine::Camera::main()) {
            for (auto* config : camera->gameObject().GetComponents<presentation::CameraConfigRuntime>()) {
                engine::Object::DestroyImmediate(config);
            }
        }
    }

    std::shared_ptr<engine::ManualClock> manualClock = std::make_shared<engine::ManualClock>(50.0);
    app::Client client{NetFixture::OnClock(manualClock)};
    engine::ManualClock& clock = *manualClock;
    framework::GameFacade* facade = &client.registry();
    // The world steps a thirtieth of a second a frame, whatever the clock moved.
    float frameSeconds = 1.0f / 30.0f;
    kestrow::testing::FrameTimeScope frameTimes{*facade};
    std::shared_ptr<net::NetworkManager> network = net::NetworkManager::sharedInstance();
    data::testing::RecordingLogger& log =
        engine::GameObject::Create("Logger").AddComponent<data::testing::RecordingLogger>();
    data::GameDataManager& players = data::GameDataManager::Start(*framework::RegistryBase::Current());
    // The test's battle clock; the delays are the client's own.
    float serverTime = 0;
    std::shared_ptr<TestBattleClock> clockEdge =
        std::make_shared<TestBattleClock>(serverTime, app::MakeClientBattleClock(facade->context()));
    std::unique_ptr<BattleContext> battle = app::MakeBattleContext(facade->context(), clockEdge);
    BattleSession session{*battle};
    std::shared_ptr<const SummonedServices> summonedServices;
    // The players' proxy's move frames.
    std::shared_ptr<PlayerMoveFramePool> frames;
    RecordingFactory* factory = nullptr;
    std::shared_ptr<BattleSceneProxy> world;
    std::shared_ptr<BattlePlayerProxy> proxy;
};

}  // namespace kestrow::battle::testing
