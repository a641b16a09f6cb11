// One battle frame: the engine's frame on a test map (ground, a step, a ledge, a vault box) with
// the local player moving through its character controller from a queued stick input, nine
// remote players given a move packet and walked by the world, and the camera's late step; beside
// it the same engine and map with no players. And one local physics step alone: the input, the
// movement with its sweeps and the pose it records. Reports the heap allocations per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "MsgTypeEnumProto.pb.h"
#include "battle/player/CameraController.h"
#include "config/rows/SharedRows.h"
#include "battle/player/PlayerCtrlBase.h"
#include "battle/player/PlayerMoveBehaviour.h"
#include "data/battle/ProfessionData.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "net/pool/ProtoPoolManager.h"
#include "presentation/camera/CameraConfig.h"
#include "tests/battle/PlayersFixture.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/support/CountingAllocator.h"

namespace {

namespace kb = ::kestrow::battle;
namespace ke = ::kestrow::engine;

constexpr int kRemotePlayers = 9;
constexpr std::size_t kRemoteQueued = 8;

struct BenchMoveContext final : kb::IPlayerMoveContext {
    kestrow::config::TableGun gun;
    kb::MoveActionKind actionKind() const override { return kb::MoveActionKind::Other; }
    bool isWASDMove() const override { return true; }
    bool isRolling() const override { return false; }
    bool isAssault() const override { return false; }
    bool autoRush() const override { return false; }
    bool useItemMoveParam() const override { return false; }
    bool isUsingSkill() const override { return false; }
    int currentCastingSkillID() const override { return 0; }
    float actionProcessPercent() const override { return 1; }
    bool isInExistFire() const override { return false; }
    float existFirePercent() const override { return 0; }
    bool isAimMode() const override { return false; }
    bool isFiring() const override { return false; }
    bool currentActionCanMove() const override { return true; }
    bool onlyVecticalMove() const override { return false; }
    const kestrow::config::TableGun* currentGunRow() const override { return &gun; }
    std::optional<kb::CastingSkillMove> CastingSkill(int) const override { return std::nullopt; }
    std::optional<ke::Ray> cameraRay() const override { return ke::Ray(ke::Vector3(0, 1.7f, -3), ke::Vector3::forward()); }
    int Neighbours(kb::MoveNeighbour* out, int capacity) const override {
        int n = 0;
        for (int i = 0; i < kRemotePlayers && n < capacity; ++i) {
            out[n++] = {ke::Vector3(3.0f + static_cast<float>(i), 0, 5), i % 2 == 0};
        }
        return n;
    }
};

struct BenchCameraSubject final : kb::ICameraSubject {
    const ke::Transform* body = nullptr;
    bool exists() const override { return body != nullptr; }
    float yaw() const override { return 0; }
    ke::Vector3 HeadPosition(const ke::Transform&) const override { return body->position() + ke::Vector3(0.48f, 1.75f, 0); }
    ke::Vector3 CenterHeadPosition(const ke::Transform&) const override { return body->position() + ke::Vector3(0, 1.6f, 0); }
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
        kestrow::data::testing::DataFixture::Load<kestrow::config::TableGun>(
            kestrow::data::testing::columns::kTableGun, R"({"id": 1, "maxMoveSpeed": 4})");
        kestrow::data::testing::DataFixture::Load<kestrow::config::TableConst>(
            R"(["id:int", "key:string", "type:string", "value:string"])",
            R"([14004, "cameraCollideRadius", "float", "0.2"], [14011, "defaultMinVerticalAngle", "float", "-60"],
               [14012, "defaultMaxVerticalAngle", "float", "70"], [14029, "distanceBase", "float", "2.2"],
               [14030, "distanceBaseFar", "float", "2.8"], [14031, "smoothSpeed", "float", "4"],
               [14032, "distanceStayTime", "float", "0.5"], [14033, "aimDistanceBase", "float", "1.2"],
               [14034, "baseVerticalAngle", "float", "8"], [14035, "recoilDistanceFactor", "float", "0.2"],
               [14036, "baseFOV", "float", "60"])");
        kestrow::presentation::CameraConfig::Init();
        BuildBenchMap();
        ke::GameObject& cam = ke::GameObject::Create("camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<ke::Camera>();
        if (!withPlayers) {
            return;
        }
        JoinRemotes();
        m_context.gun.maxMoveSpeed = 4;
        kestrow::data::TGunInfo gun;
        gun.gunID = 1;
        m_player->SetCarriedWeaponsInfo({gun}, 1);
        m_player->SetProfessionData(std::make_unique<kestrow::data::battle::ProfessionData>());
        m_player->SetIsAlive(true);
        m_preset.moveFrictionAccleration = 10;
        m_model = &ke::GameObject::Create("model");
        m_physic = &ke::GameObject::Create("physic");
        m_physic->SetLayer(kb::PlayerCtrlBase::kMainPlayerLayer);
        auto& cc = m_physic->AddComponent<ke::physics::CharacterController>();
        cc.radius = 0.5f;
        cc.height = 1.8f;
        cc.center = ke::Vector3(0, 0.9f, 0);
        cc.collisionMask = 1;
        m_move.Init(m_model->transform(), m_player, nullptr, m_preset, *m_physic, m_context);
        m_move.SetCanMove(true);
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
            m_move.SetWillMoveDir(ke::Vector2(std::sin(a), std::cos(a)));
            RemotePacket();
        }
        m_f.clock.Advance(1.0 / 30.0);
        ke::Engine::Current().Frame();
        if (m_withPlayers) {
            m_move.MoveFixedUpdate();
            m_move.EntityUpdate();
            m_f.world->UpdateEntities();
            m_f.world->FixedUpdateEntities();
            m_f.world->LateUpdateEntities();
            m_camera->LateUpdateCamera();
        }
    }

    // One local physics step: the input, the movement and its pose.
    void PhysicsStep() {
        m_time += 0.02f;
        m_move.SetWillMoveDir(ke::Vector2(std::sin(m_time), std::cos(m_time)));
        m_move.MoveFixedUpdate();
    }

private:
    void JoinRemotes() {
        m_f.players.SetMainPlayerFromHall(1, "Me");
        message::SCP_PlayerJoinRoom reply;
        reply.set_playerid(1);
        for (int id = 1; id <= kRemotePlayers + 1; ++id) {
            auto& info = *reply.add_playerinfolist();
            info.set_playerid(id);
            info.add_weaponlist()->set_weaponid(1);
            info.set_useweaponid(1);
        }
        m_f.proxy->OnInitPlayerList(reply);
        m_f.proxy->SetSceneLoaded();
        for (int id = 2; id <= kRemotePlayers + 1; ++id) {
            message::SCP_PlayerJoinOther join;
            join.set_playerid(id);
            join.add_weaponinfo()->set_weaponid(1);
            join.set_useweaponid(1);
            m_f.proxy->OnNetPlayerJoined(join);
            if (auto* player = m_f.Player(id)) {
                player->ListenToMoves(true, false, kRemoteQueued);
            }
        }
    }
    void RemotePacket() {
        m_f.serverTime = m_time;
        auto packet = kestrow::net::ProtoPoolManager<message::SCP_MoveSync>::Create();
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
    BenchMoveContext m_context;
    kestrow::data::MovePreset m_preset;
    std::shared_ptr<kestrow::data::PlayerData> m_player =
        std::make_shared<kestrow::data::PlayerData>(1, kestrow::data::ECamp::TeamA, true, 0);
    ke::GameObject* m_model = nullptr;
    ke::GameObject* m_physic = nullptr;
    kb::PlayerMoveBehaviour m_move;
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
