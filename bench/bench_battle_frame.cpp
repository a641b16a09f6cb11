// One battle frame: the engine's frame on a test map (ground, a step, a ledge, a vault box) with
// the local player's controller taking a queued stick input, moving through its character
// controller in its physics step and sending its move frame, nine remote players given a move
// packet and walked by the world, and the camera's late step; beside it the same engine and map
// with no players. And one local physics step alone: the queued input, the movement with its
// sweeps and the move frame. Reports the heap allocations per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "MsgTypeEnumProto.pb.h"
#include "battle/player/CameraController.h"
#include "battle/player/InputManager.h"
#include "battle/player/LocalPlayerCtrl.h"
#include "battle/player/PlayerCtrlBase.h"
#include "battle/player/PlayerMoveBehaviour.h"
#include "bench/BenchDropConnection.h"
#include "config/rows/SharedRows.h"
#include "data/battle/BattleProfessionData.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "framework/pool/RecycleObjectPool.h"
#include "net/pool/ProtoPoolManager.h"
#include "presentation/camera/CameraConfig.h"
#include "tests/battle/player/MainPlayerFakes.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/support/CountingAllocator.h"

namespace {

namespace kb = ::kestrow::battle;
namespace ke = ::kestrow::engine;

constexpr int kRemotePlayers = 9;
constexpr std::size_t kRemoteQueued = 8;

// The local player's machines: recording doubles that keep no records in the steady state.
class BenchMachines final : public kb::ILocalPlayerMachines {
public:
    std::unique_ptr<kb::PlayerActionBehaviour> MakeActionBehaviour(ke::Transform&) override {
        return std::make_unique<BenchActionMachine>();
    }
    std::unique_ptr<kb::PlayerSightBehaviour> MakeSightBehaviour(ke::Transform&) override {
        return std::make_unique<kb::testing::RecordingSightMachine>();
    }
    std::unique_ptr<kb::LocalWeapon> MakeWeapon() override {
        return std::make_unique<kb::testing::ScriptedLocalWeapon>();
    }

private:
    // Idle with nothing to trigger: the recorder's call list would grow by a line per step.
    class BenchActionMachine final : public kb::PlayerActionBehaviour {
    public:
        BenchActionMachine() : kb::PlayerActionBehaviour(nullptr) {}
        kb::EActionState actionState() const override { return kb::EActionState::Idle; }
        bool canAction() const override { return true; }
        void SetCanAction(bool) override {}
        bool firing() const override { return false; }
        bool isUsingRiot() const override { return false; }
        bool isUsingSkill() const override { return false; }
        bool isRollMove() const override { return false; }
        bool isRollStand() const override { return false; }
        bool isAssault() const override { return false; }
        bool canFreeFall() const override { return false; }
        bool canReload() const override { return false; }
        bool canUseSkill() const override { return false; }
        bool canSpeedValut() const override { return false; }
        bool canHoldSkill() const override { return false; }
        bool canCastSkill() const override { return false; }
        bool canHoldRiot() const override { return false; }
        bool canDropRiot() const override { return false; }
        bool canRoll() const override { return false; }
        bool canEnterPutUpGun() const override { return false; }
        bool canEnterFire() const override { return false; }
        bool canDrawout() const override { return false; }
        bool isMoveLimit4SpeedValut() const override { return false; }
        bool isInExistFire() const override { return false; }
        float existFirePercent() const override { return 0; }
        float processPercent() const override { return 1; }
        bool isRiotPreCast() const override { return false; }
        bool isRiotHold() const override { return false; }
        bool isRiotDrop() const override { return false; }
        bool isReloading() const override { return false; }
        bool isChambering() const override { return false; }
        std::int32_t currentUsingSkillID() const override { return 0; }
        std::int32_t currentUsingSlotID() const override { return 0; }
        std::int32_t currentUsedSummonedUID() const override { return 0; }
        kb::EHoldSkillSubState holdSkillSubState() const override { return kb::EHoldSkillSubState::preCast; }
        kb::EStepReload reloadSubState() const override { return kb::EStepReload::ReloadBegin; }
        bool speedVaultBeginTrigger() const override { return false; }
        void TryAim(bool) override {}
        void TryFire(bool) override {}
        void TryHoldFire(bool) override {}
        void TryCancleHoldFire() override {}
        void TryReload() override {}
        void TryRoll() override {}
        void TryRush() override {}
        void TryEndRush() override {}
        void TryAssault(bool) override {}
        void TryPlaySaving(std::int32_t) override {}
        void TryExecute(std::int32_t) override {}
        void SetSkillTargetPlayerID(std::int32_t) override {}
        void Init(std::shared_ptr<kestrow::data::PlayerData>, kb::PlayerDisplayObject*,
                  kb::LocalWeapon*) override {}
        void UpdateAction() override {}
        void Reset() override {}
        void SetNeedUpdateState(bool) override {}
        void ForceChangeState(kb::EActionState) override {}
        void TryDrawout() override {}
        void TrySpeedVault() override {}
        void TryExistHoldSkillState() override {}
        void ChangeToHoldRiot(std::int32_t, std::int32_t, std::int32_t) override {}
        void ChangeToRiotIdle() override {}
        void TryCancleHoldRiot() override {}
        void BeHited(kestrow::data::EHitPart, float) override {}
        bool isParallelFreeFalling() const override { return false; }
        void UpdateAssistShadow() override {}
        void HideAssistShadow() override {}
        void ClearAssistShadow() override {}
        ke::Vector3 assistShadowPosition() const override { return {}; }
        ke::Quaternion assistShadowRotataion() const override { return ke::Quaternion::identity(); }
        std::int32_t generateMotionItemUID() override { return 0; }
    };
};

using kestrow::bench::BenchDropConnection;

int BenchNeighbours(kb::MoveNeighbour* out, int capacity) {
    int n = 0;
    for (int i = 0; i < kRemotePlayers && n < capacity; ++i) {
        out[n++] = {ke::Vector3(3.0f + static_cast<float>(i), 0, 5), i % 2 == 0};
    }
    return n;
}

// The world of the bench: its remote players are the bodies the walk is pushed out of.
class BenchWorld final : public kb::ILocalPlayerWorld {
public:
    void WeaponDrops(std::vector<kb::WeaponDropSpot>&) const override {}
    int Neighbours(kb::MoveNeighbour* out, int capacity) const override {
        return BenchNeighbours(out, capacity);
    }
    std::optional<kb::LocalCameraView> Camera() const override { return std::nullopt; }
    kb::PickWeaponReach PickReach(std::int32_t) const override { return {}; }
    std::optional<float> BuffResult(const std::string&, float) const override { return std::nullopt; }
    void SetOutlineRenderer(bool) override {}
};

struct BenchCameraSubject final : kb::ICameraSubject {
    const ke::Transform* body = nullptr;
    bool exists() const override { return body != nullptr; }
    float yaw() const override { return 0; }
    ke::Vector3 HeadPosition(const ke::Transform&) const override {
        return body->position() + ke::Vector3(0.48f, 1.75f, 0);
    }
    ke::Vector3 CenterHeadPosition(const ke::Transform&) const override {
        return body->position() + ke::Vector3(0, 1.6f, 0);
    }
    ke::Vector3 moveVelocity() const override { return ke::Vector3(0, 0, 4); }
    float maxMoveSpeed() const override { return 4; }
    std::optional<ke::Vector3> weaponRecoil() const override { return ke::Vector3::zero(); }
    bool hasWeaponData() const override { return true; }
    bool isUsingSkill() const override { return false; }
    bool isAimMode() const override { return false; }
    bool sniperInUse() const override { return false; }
    bool shotgunInUse() const override { return false; }
    bool reviveProtect() const override { return false; }
    bool holdsOrCastsSkill() const override { return false; }
    bool drawingOut() const override { return false; }
    void ShowModel(bool) override {}
    void CameraShake(ke::Quaternion& rotation, ke::Vector3& offset) const override {
        rotation = ke::Quaternion::identity();
        offset = ke::Vector3::zero();
    }
    std::optional<kb::CameraAssist> assist() const override { return std::nullopt; }
};

void AddBenchBox(const ke::Vector3& centre, const ke::Vector3& size) {
    ke::GameObject& go = ke::GameObject::Create("map");
    go.transform().SetPosition(centre);
    go.AddComponent<ke::physics::BoxCollider>().size = size;
}

// The test map: ground, a 0.2 m step, a 1 m ledge and a 0.8 m vault box.
void BuildBenchMap() {
    AddBenchBox(ke::Vector3(0, -0.5f, 0), ke::Vector3(200, 1, 200));
    AddBenchBox(ke::Vector3(0, 0.1f, 30), ke::Vector3(8, 0.2f, 20));
    AddBenchBox(ke::Vector3(-20, 0.5f, 0), ke::Vector3(10, 1, 10));
    AddBenchBox(ke::Vector3(10, 0.4f, 10), ke::Vector3(1, 0.8f, 2));
}

class BattleBench {
public:
    explicit BattleBench(bool withPlayers) : m_withPlayers(withPlayers) {
        kestrow::data::testing::DataFixture::LoadBattleGuns(R"({"id": 1, "maxMoveSpeed": 4})");
        kestrow::data::testing::DataFixture::Load<kestrow::config::TableConst>(
            R"(["id:int", "key:string", "type:string", "value:string"])",
            R"([14004, "cameraCollideRadius", "float", "0.2"], [14011, "defaultMinVerticalAngle", "float", "-60"],
               [14012, "defaultMaxVerticalAngle", "float", "70"], [14029, "distanceBase", "float", "2.2"],
               [14030, "distanceBaseFar", "float", "2.8"], [14031, "smoothSpeed", "float", "4"],
               [14032, "distanceStayTime", "float", "0.5"], [14033, "aimDistanceBase", "float", "1.2"],
               [14034, "baseVerticalAngle", "float", "8"], [14035, "recoilDistanceFactor", "float", "0.2"],
               [14036, "baseFOV", "float", "60"])");
        BuildBenchMap();
        ke::GameObject& cam = ke::GameObject::Create("camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<ke::Camera>();
        if (!withPlayers) {
            return;
        }
        JoinRemotes();
        m_f.network->Connections().RegisterConnection<BenchDropConnection>(
            kestrow::net::Kind(kestrow::net::EConnection::Gameplay),
            kestrow::net::Config::HAS_HEAD | kestrow::net::Config::MULTIPLE_SENDS);
        m_f.network->Connect(kestrow::net::EConnection::Gameplay, "127.0.0.1", 9001);
        kb::InputManager::CreateInstance();
        auto values = m_registry->Add(1, kestrow::data::ECamp::TeamA, true);
        values->SetCarriedWeaponsInfo({kb::testing::Gun(1)}, 1);
        values->SetProfessionData(std::make_unique<kestrow::data::battle::ProfessionData>());
        values->movePreset.moveFrictionAccleration = 10;
        m_resources->AddGun(1);
        auto services = std::make_shared<kb::PlayerServices>();
        services->playerData = m_registry;
        services->sharedPlayerData = [this](int id) -> std::shared_ptr<kestrow::data::PlayerData> {
            auto it = m_registry->players.find(id);
            return it != m_registry->players.end() ? it->second : nullptr;
        };
        services->resources = m_resources;
        services->tables = std::make_shared<kb::testing::FakePlayerTables>();
        services->battleEnded = [] { return false; };
        services->serverTime = [this] { return m_time; };
        auto local = std::make_shared<kb::LocalPlayerServices>();
        local->machines = std::make_shared<BenchMachines>();
        local->senders = m_f.proxy;
        local->world = std::make_shared<BenchWorld>();
        local->client = m_f.facade->context();
        m_physic = &ke::GameObject::Create("physic");
        m_physic->SetLayer(kb::PlayerCtrlBase::kMainPlayerLayer);
        auto& cc = m_physic->AddComponent<ke::physics::CharacterController>();
        cc.radius = 0.5f;
        cc.height = 1.8f;
        cc.center = ke::Vector3(0, 0.9f, 0);
        cc.collisionMask = 1;
        m_local = &ke::GameObject::Create("Player1").AddComponent<kb::LocalPlayerCtrl>(services, local);
        m_local->SetPhysicPlayer(*m_physic);
        m_local->Instantiate(1, nullptr);
        m_resources->AnswerAll();
        m_subject.body = &m_physic->transform();
        m_camera = std::make_unique<kb::CameraController>(m_subject);
        m_camera->Init();
    }

    // One engine frame; with players: their packet, the local physics step, the walks, the camera.
    void Frame() {
        m_time += 1.0f / 30.0f;
        if (m_withPlayers) {
            // The stick swings round, so the walk keeps turning over the map.
            const float a = m_time * 0.5f;
            kb::InputManager::instance()->Push(kb::InputState(
                kb::EInputType::JoystickChanged, kb::TJoystickValue{ke::Vector2(std::sin(a), std::cos(a))}));
            RemotePacket();
        }
        m_f.clock.Advance(1.0 / 30.0);
        ke::Engine::Current().Frame();
        if (m_withPlayers) {
            m_local->EntityUpdate();
            m_f.world->UpdateEntities();
            m_local->EntityFixedUpdate();
            m_f.world->FixedUpdateEntities();
            m_local->EntityLateUpdate();
            m_f.world->LateUpdateEntities();
            m_camera->LateUpdateCamera();
        }
    }

    // One local physics step: the queued input, the movement and its pose, the move frame.
    void PhysicsStep() {
        m_time += 0.02f;
        kb::InputManager::instance()->Push(
            kb::InputState(kb::EInputType::JoystickChanged,
                           kb::TJoystickValue{ke::Vector2(std::sin(m_time), std::cos(m_time))}));
        m_local->EntityFixedUpdate();
        // The frame's end hands the move message's arena back, as the game manager does.
        kestrow::framework::RecycleObjectPoolUtility::Reset();
    }
    // The first frame update lets the physics steps run.
    void FirstFrameUpdate() { m_local->EntityUpdate(); }

private:
    void JoinRemotes() {
        m_f.players.SetMainPlayerFromHall(1, "Me");
        message::SCP_PlayerJoinRoom reply;
        reply.set_playerid(1);
        for (int id = 1; id <= kRemotePlayers + 1; ++id) {
            auto& info = *reply.add_playerinfolist();
            info.set_playerid(id);
            {
                auto* weapon = info.add_weaponlist();
                weapon->set_weaponid(1);
                weapon->set_firerate(10);
            }
            info.set_useweaponid(1);
        }
        m_f.proxy->OnInitPlayerList(reply);
        m_f.proxy->SetSceneLoaded();
        for (int id = 2; id <= kRemotePlayers + 1; ++id) {
            message::SCP_PlayerJoinOther join;
            join.set_playerid(id);
            {
                auto* weapon = join.add_weaponinfo();
                weapon->set_weaponid(1);
                weapon->set_firerate(10);
            }
            join.set_useweaponid(1);
            m_f.proxy->OnNetPlayerJoined(join);
            if (auto* player = m_f.Player(id)) {
                player->ListenToMoves(true, false, kRemoteQueued);
            }
        }
    }
    void RemotePacket() {
        m_f.serverTime = m_time;
        auto packet = kestrow::net::ProtoPoolManager<message::SCP_MoveSync>::Create(
            m_f.network->Connections().Pools().get());
        for (int id = 2; id <= kRemotePlayers + 1; ++id) {
            auto& info = *packet->add_moveinfolist();
            info.set_playerid(id);
            info.set_clientframeid(++m_frameId);
            info.set_clientservertime(m_time);
            info.set_actmark(1024);
            auto* position = info.mutable_position();
            position->set_x(static_cast<float>(id));
            position->set_z(m_time);
        }
        m_f.proxy->OnMoveSync(*packet);
    }

    kb::testing::PlayersFixture m_f;
    bool m_withPlayers;
    float m_time = 10;
    std::uint32_t m_frameId = 0;
    std::shared_ptr<kb::testing::PlayerValuesRegistry> m_registry =
        std::make_shared<kb::testing::PlayerValuesRegistry>();
    std::shared_ptr<kb::testing::FakePlayerResources> m_resources =
        std::make_shared<kb::testing::FakePlayerResources>();
    ke::GameObject* m_physic = nullptr;
    kb::LocalPlayerCtrl* m_local = nullptr;
    BenchCameraSubject m_subject;
    std::unique_ptr<kb::CameraController> m_camera;
};

void MeasureBattleFrame(benchmark::State& state, bool withPlayers) {
    BattleBench bench(withPlayers);
    for (int i = 0; i < 60; ++i) {
        bench.Frame();  // warm the pools and the queues
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        bench.Frame();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}

void BM_BareEngineFrame(benchmark::State& state) {
    MeasureBattleFrame(state, false);
}
BENCHMARK(BM_BareEngineFrame);

void BM_BattleFrame(benchmark::State& state) {
    MeasureBattleFrame(state, true);
}
BENCHMARK(BM_BattleFrame);

void BM_MovementPrediction(benchmark::State& state) {
    BattleBench bench(true);
    bench.FirstFrameUpdate();
    for (int i = 0; i < 60; ++i) {
        bench.PhysicsStep();
    }
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        bench.PhysicsStep();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MovementPrediction);

}  // namespace
