// One battle frame: the engine's frame on a test map (ground, a step, a ledge, a vault box) with
// the local player's controller and its real machines (action, sight with the battle camera, the
// gun model) taking a queued stick input, moving through its character controller in its physics
// step and sending its move frame, and nine network players built by the world, given a move
// packet each frame and drawn between their samples; beside it the same engine and map with no
// players. The same frame with shots: the local player holds the fire button on an automatic
// rifle (its shots resolved, reported after the move frame) and the remote players' confirmed
// shots are played by their controllers; every player carries its buff engine with a working buff
// and the local player wears the tactical visor, so the skill locks run beside the assist and the
// aim. And one local physics step alone: the queued input, the movement with its sweeps and the
// move frame. And the frame of the same ten players shown by
// their display objects over the sample hero with the sample rifle: the animators' sampling, the
// displays' frame and late updates, the weapons and the hit boxes. And the frame with shots under
// the battle HUD as the battle opens it from the sample catalogue and templates, while one remote
// shot a frame hits the local player and a finger drags the touch pad. Reports the heap
// allocations per frame. And the main road's frame: the same HUD frame with shots, but the nine
// others are the loopback room's players (the room script walking them over the fight map's
// navigation, aiming and firing with their guns' data, playing shots back, hurting, killing and
// reviving, keeping the score), their packets framed by the client's codec and received on the
// battle connection as off a socket, and the client's own move frames and shot reports handed back
// to the room, which checks them; its kill hints shown in their rows. Reports the client's
// allocations per kill beside the kills, deaths and revivals it received. And the navigation
// grid's build over the fight map at a battle's load, beside the floor probes alone.

#include <benchmark/benchmark.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "MsgTypeEnumProto.pb.h"
#include "SCP_FireSync.pb.h"
#include "app/ui/UIScreenSpace.h"
#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/actions/PlayerDisplayObject.h"
#include "battle/actions/SkillLockAssist.h"
#include "battle/combat/CombatSyncProxy.h"
#include "battle/combat/SC_AttackSync.h"
#include "battle/hud/BattleUICamera.h"
#include "battle/hud/GameplayHintModule.h"
#include "battle/hud/Perception.h"
#include "battle/hud/PerceptionModule.h"
#include "battle/hud/TouchPad.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/InputManager.h"
#include "battle/player/LocalPlayerCtrl.h"
#include "battle/player/LocalPlayerServices.h"
#include "battle/player/NetPlayerCtrl.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerCtrlBase.h"
#include "battle/player/PlayerMoveBehaviour.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "bench/BenchDropConnection.h"
#include "config/rows/BattleRows.h"
#include "config/rows/SharedRows.h"
#include "data/battle/BattleProfessionData.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/ZoneModeData.h"
#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "framework/pool/RecycleObjectPool.h"
#include "framework/registry/MediatorBase.h"
#include "framework/ui/StackProxy.h"
#include "net/codec/Config.h"
#include "net/codec/NetworkMessage.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/pool/ProtoPoolManager.h"
#include "presentation/camera/CameraConfig.h"
#include "shell/BattleWorld.h"
#include "tests/battle/hud/HudRig.h"
#include "tests/battle/hud/PerceptionRig.h"
#include "tests/battle/player/MainPlayerFakes.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/battle/player/PlayersFixture.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/ArsenalFakes.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/battle/BattleDataFakes.h"
#include "tests/peers/SamplePlayers.h"
#include "tests/peers/battle/BattleScript.h"
#include "tests/support/CountingAllocator.h"

namespace {

namespace kb = ::kestrow::battle;
namespace ke = ::kestrow::engine;

constexpr int kRemotePlayers = 9;
// The rifle: ten shots a second, a magazine that does not run dry within a run.
constexpr int kBenchGun = 1;
constexpr int kBenchMagazine = 1 << 30;
// Each remote player fires every third frame, a third of them in each frame.
constexpr int kRemoteShotEvery = 3;
constexpr int kFirePressFrame = 20;
// Remote players are drawn this far behind the clock, seconds: a few frames of samples.
constexpr float kRemoteDelay = 0.1f;

enum class BenchMode { Bare, Players, Shots, Models, Hud, Perception, Room };

using kestrow::bench::BenchDropConnection;

// The room's packets as the battle connection receives them: each framed by the client's own codec
// into one kept stream and fed to the connection, which dispatches it on the next frame; and the
// client's sent frames unwrapped and handed to the room.
class RoomFeed final : public kestrow::testing::RoomPacketSink {
public:
    explicit RoomFeed(BenchDropConnection& connection) : m_connection(connection) {}

    void Send(int msgType, const google::protobuf::Message& body) override {
        m_codec.Encode(m_frame, msgType, body, kestrow::net::Config::HAS_HEAD, 0, false);
        const std::int64_t before = kestrow::testing::ThreadAllocationCount();
        m_connection.Feed(m_frame.stream->Bytes());
        m_clientAllocations += kestrow::testing::ThreadAllocationCount() - before;
        ++packets;
        kills += msgType == kestrow::protocol::ids::SCP_PlayerKillInfo ? 1 : 0;
        deaths += msgType == kestrow::protocol::ids::SCP_PlayerDead ? 1 : 0;
        revivals += msgType == kestrow::protocol::ids::SCP_PlayerRevive ? 1 : 0;
    }
    // The client's allocations while it received the room's packets since the last call.
    std::int64_t TakeClientAllocations() { return std::exchange(m_clientAllocations, 0); }
    // A frame the client sent: its envelope's type and body, or false for a frame without one.
    bool Unwrap(std::span<const std::uint8_t> frame, int& msgType, std::span<const std::uint8_t>& body) {
        constexpr std::size_t kHead =
            kestrow::net::ProtobufMsgSerializer::LENGTH_SIZE + kestrow::net::ProtobufMsgSerializer::TYPE_SIZE;
        if (frame.size() < kHead ||
            !m_envelope.ParseFromArray(frame.data() + kHead, static_cast<int>(frame.size() - kHead))) {
            return false;
        }
        msgType = m_envelope.messagetype();
        const std::string& bytes = m_envelope.messagebody();
        body = {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
        return true;
    }

    std::int64_t packets = 0;
    // The kill notices, deaths and revivals the client received.
    std::int64_t kills = 0;
    std::int64_t deaths = 0;
    std::int64_t revivals = 0;

private:
    BenchDropConnection& m_connection;
    kestrow::net::ProtobufMsgSerializer m_codec;
    kestrow::net::NetOutMessage m_frame;
    kestrow::net::RawMessage m_envelope;
    std::int64_t m_clientAllocations = 0;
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

// A display that draws nothing and counts the shots it is told to play: each part answers with
// nothing and keeps nothing, so the frames measured are the client's own.
class BenchDrive final : public kb::IDisplayDrive {
public:
    void SetIsReadyForBattle(bool) override {}
    void SetVelocity(const ke::Vector3&) override {}
    void SetMoveDirection(const ke::Vector3&, const ke::Vector2&) override {}
    void SetPlayerState(const kb::PlayerStateForAnimation&) override {}
    void SetViewRotate(float) override {}
    void SetAimDirection(float) override {}
    float aimDirectionForAnimation() const override { return 0; }
    void SetIsSquat(bool) override {}
    void SetIsRoll(bool) override {}
    void SetNeedHandleIK(bool) override {}
    void ResetMove() override {}
    void SetAnimationAimMode(bool) override {}
    void SetAniPlaySpeed(float) override {}
    void BattleEndAni() override {}
    void PlayJump(float) override {}
    void PlayLand(float) override {}
    void PlayFreeFall(int, float) override {}
    void PlayRush(bool) override {}
    void PlayRoll() override {}
    float GetRollSpeedFactor() const override { return 1; }
    void PlaySpeedVault(float, float) override {}
    void PlayAssault(bool) override {}
    void PlaySaving() override {}
    void PlayExecute() override {}
    void PlayMelee(float) override {}
    void PlayStagger(bool) override {}
    bool IsStagger() const override { return false; }
    void TriggerStaggerAgain() override {}
    bool IsStaggerAgainPending() const override { return false; }
    void PlayJumpSound() override {}
    void PlayLandSound() override {}
    void PlayMeleeSound() override {}
    void PlayHurt(const ke::Vector3&) override {}
    void PlayNeardeathNullForce() override {}
    void PlayNeardeathStandUp() override {}
    void PlayDie(bool, const ke::Vector3&, int, float) override {}
    float flySpeed() const override { return 0; }
    void PlayDeathSound() override {}
    void PlayReload(float) override {}
    void PlayStepReloadBegin(float) override {}
    void PlayStepReloadNormal(float) override {}
    void PlayStepReloadEnd(float) override {}
    void PlayChambering(float) override {}
    void PlayWeaponTakeOut(int, float) override {}
    void LoadSkilAnimation(int) override {}
    void PlayPreCastSkill(int, float, bool) override {}
    void PlayHoldSkill(int) override {}
    void PlayCastSkill(int, bool, float) override {}
    void PlayCancelSkill() override {}
    void PlayHook(bool) override {}
    void PlayHunt() override {}
};

class BenchSlots final : public kb::IDisplaySlots {
public:
    void SetHeroModel(const kb::PlayerResources&, bool) override {}
    ke::GameObject* HeroModel() const override { return nullptr; }
    void ShowRenderers(bool) override {}
    void SetWeapon(ke::GameObject&, int, int, int, bool) override {}
    void TakeOutWeapon(int) override {}
    void TakeBackWeapon(int) override {}
    void ShowItem(int) override {}
    bool ItemInHand(int) const override { return false; }
    void ShowWeaponRender(int, bool) override {}
    void DestroyWeapon(int) override {}
    void DestroyAllWeapons() override {}
    void SetAllowPlayerChangeWeapon(bool) override {}
    void ChangeAnimation(int, int, bool, bool) override {}
    std::optional<ke::Vector3> FirePointPosition() const override { return std::nullopt; }
};

class BenchLooks final : public kb::IDisplayLooks {
public:
    void CacheAllMaterials() override {}
    void AddCacheWeaponMaterials(int) override {}
    void BecomeOriginal() override {}
    void BecomeInvisible() override {}
    void BecomeVisible() override {}
    void BecomeRebel() override {}
    void ShowIllusion(bool) override {}
    void HideIllusion() override {}
    void ShowGrenadeCautionEffect(bool) override {}
};

class BenchEffects final : public kb::IDisplayEffects {
public:
    explicit BenchEffects(std::int64_t& fires) : m_fires(fires) {}
    void PlayShieldBroken() override {}
    void PlayShieldInstall() override {}
    void PlayShieldFull() override {}
    void PlayBuffEffect(int, float) override {}
    void StopBuffEffect(int) override {}
    void StopAllBuffEffect() override {}
    void ShowTacticalVisorEffect(bool) override {}
    void PlayFire(float) override { ++m_fires; }
    void PlayFireAudio(float) override {}

private:
    std::int64_t& m_fires;
};

class BenchRig final : public kb::IDisplayRig {
public:
    std::optional<kb::PivotalPoints> PivotalWorldPoints() const override { return std::nullopt; }
    ke::Vector3 HeadPosition() const override { return {}; }
    ke::Vector3 PelvisPosition() const override { return {}; }
    ke::Vector3 Position() const override { return {}; }
    ke::Transform* LockTransform() const override { return nullptr; }
    ke::Transform* LeftHandNode() const override { return nullptr; }
    ke::Transform* RightHandNode() const override { return nullptr; }
    std::optional<ke::Vector3> ChestPosition() const override { return std::nullopt; }
    ke::Vector3 headPos(const ke::Transform&) override { return {}; }
    ke::Vector3 centerHeadPos(const ke::Transform&) override { return {}; }
    ke::Quaternion GetCameraAnim(ke::Vector3&) const override { return ke::Quaternion::identity(); }
    void PlayCameraShake(int, float) override {}
    kb::HitBoxReading HitBoxes() const override { return {}; }
    void ShowShadow(bool) override {}
    void SetCastShadow(bool) override {}
    void ResetShadowTransform(const ke::Vector3&, const ke::Quaternion&) override {}
};

class BenchDisplay final : public kb::IPlayerDisplayObject {
public:
    explicit BenchDisplay(std::int64_t& fires) : m_effects(fires) {}
    kb::IDisplayDrive& drive() override { return m_drive; }
    const kb::IDisplayDrive& drive() const override { return m_drive; }
    kb::IDisplaySlots& slots() override { return m_slots; }
    const kb::IDisplaySlots& slots() const override { return m_slots; }
    kb::IDisplayLooks& looks() override { return m_looks; }
    const kb::IDisplayLooks& looks() const override { return m_looks; }
    kb::IDisplayEffects& effects() override { return m_effects; }
    const kb::IDisplayEffects& effects() const override { return m_effects; }
    kb::IDisplayRig& rig() override { return m_rig; }
    const kb::IDisplayRig& rig() const override { return m_rig; }
    kb::PlayerViewType viewType() const override { return kb::PlayerViewType::PVT_3P; }

private:
    BenchDrive m_drive;
    BenchSlots m_slots;
    BenchLooks m_looks;
    BenchEffects m_effects;
    BenchRig m_rig;
};

// The sample content's templates by logical path, read from the built content folder.
class BenchModelAssets final : public kb::IBattleAssets {
public:
    void LoadText(std::string_view, std::function<void(std::optional<std::string_view>)> done) override {
        done(std::nullopt);
    }
    void Unload(std::string_view) override {}
    void LoadTemplate(std::string_view path, std::function<void(ke::Handle<ke::GameObject>)> done) override {
        done(Read(std::string(path)));
    }
    void LoadTemplates(const std::vector<std::string>& paths,
                       std::function<void(const Templates&)> done) override {
        Templates found;
        for (const auto& path : paths) {
            if (auto templ = Read(path)) {
                found[path] = templ;
            }
        }
        done(found);
    }
    ke::Handle<ke::GameObject> Read(const std::string& path) {
        if (auto it = m_read.find(path); it != m_read.end()) {
            return it->second;
        }
        std::ifstream file(std::string(KESTROW_SAMPLE_CONTENT_DIR) + "/" + path + ".json", std::ios::binary);
        ke::Handle<ke::GameObject> templ;
        if (file) {
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
            templ = ke::Handle<ke::GameObject>(
                &ke::templates::ReadTemplateAsset(ke::Asset(path, ke::AssetKind::Template, bytes), path,
                                                  ke::Engine::Current().templateTypes()));
        }
        m_read[path] = templ;
        return templ;
    }

private:
    std::map<std::string, ke::Handle<ke::GameObject>> m_read;
};

// The buffs the bench puts on every player and the blasts' stagger, loaded before the session
// installs, as the client's tables are before any battle: the buff records are filled from them.
void LoadBenchBuffTables() {
    kestrow::data::testing::DataFixture::Load<kestrow::config::TableSkillEffect>(
        kestrow::data::testing::columns::kTableSkillEffect,
        R"({"id": 1, "upAction": "Att", "effectValue": 10, "effectPer": 100},
           {"id": 2, "upAction": "Tactical_Visor", "effectValue": 1, "effectPer": 1},
           {"id": 501011, "upAction": "Stagger", "effectValue": 1, "effectPer": 1})");
    kestrow::data::testing::DataFixture::Load<kestrow::config::TableSkillBuff>(
        kestrow::data::testing::columns::kTableSkillBuff,
        R"({"id": 101, "effectID": [1]}, {"id": 102, "effectID": [2]},
           {"id": 50101, "effectID": [501011], "buffType": 2, "lastTime": 800, "buffMaxCover": 0})");
}

class BattleBench {
public:
    // On the main road the own player has the room's own id, so what the room says of it reaches it.
    explicit BattleBench(BenchMode mode)
        : m_mode(mode),
          m_withPlayers(mode != BenchMode::Bare),
          m_ownId(mode == BenchMode::Room ? kestrow::testing::kSampleOwnPlayerId : 1) {
        kestrow::data::testing::DataFixture::LoadBattleGuns(
            R"({"id": 1, "maxMoveSpeed": 4})", R"({"id": 1, "gunTypeID": 1, "loadBulletNumOnce": -1})");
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
        if (!m_withPlayers) {
            return;
        }
        m_f.network->Connections().RegisterConnection<BenchDropConnection>(
            kestrow::net::Kind(kestrow::net::EConnection::Gameplay),
            kestrow::net::Config::HAS_HEAD | kestrow::net::Config::MULTIPLE_SENDS);
        m_f.network->Connect(kestrow::net::EConnection::Gameplay, "127.0.0.1", 9001);
        kb::InputManager::CreateInstance();
        m_resources->AddGun(kBenchGun);
        if (m_mode == BenchMode::Models) {
            // Every player is the sample hero holding the sample rifle.
            m_resources->assets["hero/0"].prefab = m_modelAssets->Read("Battle/Heroes/hero1");
            m_resources->assets[kb::PlayerConfig::battleMaleAnimationController].prefab =
                m_modelAssets->Read(kb::PlayerConfig::battleMaleAnimationController);
            m_resources->assets["gun/1"].prefab = m_modelAssets->Read("Battle/Guns/rifle");
        }
        m_services = MakePlayerServices();
        if (m_mode == BenchMode::Room) {
            OpenRoom();
        }
        // The world builds the remote players as the battle does: network players on the registry.
        m_f.factory->build = [this](const kestrow::data::PlayerDataFace& face) -> kb::PlayerEntity* {
            if (face.id == m_ownId) {
                return nullptr;
            }
            auto& remote = ke::GameObject::Create("Player" + std::to_string(face.id))
                               .AddComponent<kb::NetPlayerCtrl>(m_services);
            remote.Instantiate(face.id, nullptr);
            m_resources->AnswerAll();
            return &remote;
        };
        JoinRemotes();
        MakeLocalPlayer();
        m_attacks = std::make_unique<kb::SC_AttackSync>(m_f.facade->context());
        if (shots()) {
            BuffEveryPlayer();
        }
        if (m_mode == BenchMode::Perception) {
            OpenConquerBattle();
        }
        if (hud()) {
            OpenHud();
        }
    }
    ~BattleBench() {
        if (m_roomConnection) {
            m_roomConnection->onSent = nullptr;
            m_f.facade->UnRegisterProxy<kb::CombatSyncProxy>();
        }
        m_hud.reset();
        kb::Perception::RemoveFrom(*m_f.facade);
        if (m_mode == BenchMode::Perception) {
            m_f.facade->UnRegisterProxy<kb::BattleInfoProxy>();
        }
        if (hud()) {
            kb::TouchPad::RemoveFrom(*m_f.facade);
            m_f.facade->UnRegisterProxy<kestrow::framework::StackProxy>();
        }
        if (m_withPlayers) {
            kb::Aim::RemoveFrom(*m_f.facade);
            kb::SkillLockAssist::RemoveFrom(*m_f.facade);
            kb::Assist::RemoveFrom(*m_f.facade);
            m_f.facade->UnRegisterProxy<kb::GamePlayProxy>();
        }
    }
    BattleBench(const BattleBench&) = delete;
    BattleBench& operator=(const BattleBench&) = delete;

    int players() const { return m_withPlayers ? kRemotePlayers + 1 : 0; }
    // Shots of the local player so far: the rounds gone from its magazine.
    std::int64_t localShots() const {
        const auto own = m_f.players.SharedPlayerData(m_ownId);
        const auto* gun = own ? own->GetWeaponData(kBenchGun) : nullptr;
        return gun != nullptr ? kBenchMagazine - gun->remainMagazineBullets() : 0;
    }
    // Shots the remote players' controllers played on their displays.
    std::int64_t remoteShots() const { return m_remoteFires; }
    std::int64_t interpolations() const { return m_interpolations; }
    // The player markers following their players, and the hurt markers made.
    // The conquer HUD's view and the strongholds' markers.
    bool conquerOpen() const {
        const auto* mode =
            dynamic_cast<const kestrow::framework::MediatorBase*>(m_f.facade->GetController("ConquerMode"));
        return mode != nullptr && mode->IsActive();
    }
    int modeMarkers() const {
        return m_perceptionView != nullptr ? static_cast<int>(m_perceptionView->modePerceptionItems().size())
                                           : 0;
    }
    std::pair<int, int> perceptionMarkers() const {
        auto* module = dynamic_cast<kb::PerceptionModule*>(m_f.facade->GetController("Perception"));
        kb::PerceptionView* view = module != nullptr ? module->innerView() : nullptr;
        if (view == nullptr) {
            return {0, 0};
        }
        int players = 0;
        for (auto* marker : view->GetComponentsInChildren<kb::UIPlayerPerceptionItem>(true)) {
            players += marker->canUpdate() && marker->info() != nullptr ? 1 : 0;
        }
        return {players, static_cast<int>(view->hurtPerceptions().size())};
    }

    // One engine frame; with players: their packet, the local physics step, the walks, the camera.
    void Frame() {
        m_time += 1.0f / 30.0f;
        if (m_withPlayers) {
            // The stick swings round, so the walk keeps turning over the map.
            const float a = m_time * 0.5f;
            kb::InputManager::instance()->Push(kb::InputState(
                kb::EInputType::JoystickChanged, kb::TJoystickValue{ke::Vector2(std::sin(a), std::cos(a))}));
            if (m_room) {
                m_f.serverTime = m_time;
                RoomCall([&] { m_room->Step(m_time, *m_feed); });
            } else {
                RemotePacket();
            }
        }
        m_f.clock.Advance(1.0 / 30.0);
        ke::Engine::Current().Frame();
        if (m_withPlayers) {
            if (shots()) {
                // The fire button goes down once the gun's first cool-down is over and stays down.
                if (m_frame == kFirePressFrame) {
                    kb::InputManager::instance()->Push(kb::InputState(kb::EInputType::FireButtonPress));
                }
                if (!m_room) {
                    RemoteShots();
                }
            }
            // The battle state's order: the touch pad, the assist, the skill locks, then shot
            // resolution.
            if (hud()) {
                DragPad();
            }
            if (kb::Assist* assist = kb::Assist::In(*m_f.facade)) {
                assist->Update();
            }
            if (kb::SkillLockAssist* locks = kb::SkillLockAssist::In(*m_f.facade)) {
                locks->Update();
            }
            if (kb::Aim* aim = kb::Aim::In(*m_f.facade)) {
                aim->Update();
            }
            if (kb::Perception* perception = kb::Perception::In(*m_f.facade)) {
                perception->Update();
            }
            m_local->EntityUpdate();
            m_f.world->UpdateEntities();
            m_local->EntityFixedUpdate();
            m_f.world->FixedUpdateEntities();
            m_local->EntityLateUpdate();
            m_f.world->LateUpdateEntities();
            CountInterpolations();
        }
        ++m_frame;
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
    bool shots() const { return m_mode == BenchMode::Shots || hud(); }
    bool hud() const {
        return m_mode == BenchMode::Hud || m_mode == BenchMode::Perception || m_mode == BenchMode::Room;
    }

    // The loopback room of ten on the sample fight map, endless, started now: the world's players
    // 2 to 10 are its others. What the client sends goes to it; what it sends comes back through
    // the battle connection.
    void OpenRoom() {
        m_roomMap = kestrow::testing::LoadRoomMap(KESTROW_SAMPLE_CONTENT_DIR);
        if (!m_roomMap) {
            return;
        }
        kestrow::testing::BattleScript::Options options;
        options.endless = true;
        options.players = kRemotePlayers + 1;
        m_room = std::make_unique<kestrow::testing::BattleScript>(*m_roomMap, options);
        m_roomConnection =
            std::static_pointer_cast<BenchDropConnection>(m_f.network->Connections().FindConnection(
                kestrow::net::Kind(kestrow::net::EConnection::Gameplay)));
        m_feed = std::make_unique<RoomFeed>(*m_roomConnection);
        m_roomConnection->onSent = [this](std::span<const std::uint8_t> frame) {
            int type = 0;
            std::span<const std::uint8_t> body;
            if (m_room && m_feed->Unwrap(frame, type, body)) {
                RoomCall([&] { m_room->OnClient(type, body, m_time, *m_feed); });
            }
        };
        // The battle's packet operators (the others' shots among them), as the battle state has them.
        m_f.facade->RegisterProxy(
            std::make_shared<kb::CombatSyncProxy>(kb::CombatSyncProxy::Services{m_f.session.replay()}));
        m_room->Start(m_time);
    }
    // A call into the room: what it allocates, the client's share of it (receiving the packets it
    // sends) aside, is the loopback server's, not the client's.
    template <class Call>
    void RoomCall(Call call) {
        const std::int64_t before = kestrow::testing::ThreadAllocationCount();
        call();
        m_roomAllocations +=
            kestrow::testing::ThreadAllocationCount() - before - m_feed->TakeClientAllocations();
    }

public:
    const kestrow::testing::BattleScript* room() const { return m_room.get(); }
    std::int64_t roomPackets() const { return m_feed ? m_feed->packets : 0; }
    // The kills, deaths and revivals received so far.
    std::array<std::int64_t, 3> lifeEvents() const {
        return m_feed ? std::array<std::int64_t, 3>{m_feed->kills, m_feed->deaths, m_feed->revivals}
                      : std::array<std::int64_t, 3>{};
    }
    std::int64_t roomAllocations() const { return m_roomAllocations; }

private:
    // The HUD modules of the sample catalogue over their templates, opened as the battle state
    // opens them, with the touch pad the assist reads and the account's faces the screens read.
    void OpenHud() {
        m_f.facade->RegisterProxy(std::make_shared<kestrow::framework::StackProxy>());
        kb::Assist* assist = kb::Assist::In(*m_f.facade);
        auto pad = kb::TouchPad::MakeIn(*m_f.facade, m_f.facade->context());
        if (assist != nullptr) {
            assist->SetTouchPad(pad);
        }
        m_pad = pad.get();
        const ke::ContentFolder content{KESTROW_SAMPLE_CONTENT_DIR};
        if (m_mode == BenchMode::Room) {
            ShowHintRows();
        }
        const auto catalogue =
            ke::ContentFolder(KESTROW_CONTENT_SOURCE_DIR).ReadText("lua/Preload/ModuleInfo.json");
        m_hud = std::make_unique<kb::testing::HudRig>(*m_f.facade, m_canvas.transform(),
                                                      catalogue ? *catalogue : std::string(), content);
        m_hud->InitAndOpen();
        if (m_mode == BenchMode::Perception) {
            OpenPerception(content);
        }
        m_touch.pointerId = 3;
        m_touch.pressPosition = m_touch.position = ke::Vector2(1500, 500);
        m_pad->OnBeginDrag(&m_touch);
    }
    // On the main road the kill and side hints are shown as the battle shows them: their row
    // templates from the sample content, which the battle's assets load for the hint view.
    void ShowHintRows() {
        auto* assets = dynamic_cast<kb::testing::FakeAssets*>(m_f.world->assets().get());
        if (assets == nullptr) {
            return;
        }
        for (const char* path : {kb::GameplayHintView::UI_SIDE_HINT_ITEM_PREFAB_PATH,
                                 kb::GameplayHintView::UI_TEAM_HINT_ITEM_PREFAB_PATH}) {
            if (auto templ = m_modelAssets->Read(path)) {
                assets->templates[path] = templ;
            }
        }
    }
    // A conquer battle of three strongholds, the first taken by the own camp, the second being taken
    // by the enemy: the conquer HUD reads it and the perception view marks its points.
    void OpenConquerBattle() {
        kestrow::data::testing::SelectRoomRule(*m_selection, kestrow::data::EGameMode::Conquer,
                                               R"("conquerPoint": 100, "unlockConflictTime": [10, 20],
               "AreaZoneInfo": [[-10, 0, 30], [4, 4, 4], [0, 0, 1], [0, 1, 0], [1, 0, 0],
                                [0, 0, 40], [4, 4, 4], [0, 0, 1], [0, 1, 0], [1, 0, 0],
                                [10, 0, 30], [4, 4, 4], [0, 0, 1], [0, 1, 0], [1, 0, 0]])");
        kb::BattleInfoServices services;
        services.timeData = std::make_unique<kestrow::data::BattleTimeData>(m_battleClock.timer);
        services.selection = m_selection;
        services.modeContext.players = m_f.players.shared_from_this();
        services.battle = m_f.battle->Handle();
        services.modeContext.playerRadius = 0.5f;
        services.inGameplayState = [] { return true; };
        m_info = std::make_shared<kb::BattleInfoProxy>(std::move(services));
        m_f.facade->RegisterProxy(m_info);
        m_info->timeData().Init(0, 600, true);
        message::BattleModeInfo record;
        const int points[3][4] = {{1, 1, 1, 100}, {1, 0, 2, 40}, {0, 0, 0, 0}};
        for (const auto& [state, owner, progressCamp, progress] : points) {
            auto* z = record.mutable_conquermodeinfo()->add_conflictinfo();
            z->set_state(static_cast<message::CustomEnum::ConflictZoneStateEnum>(state));
            z->set_conflictzonecamp(static_cast<message::CustomEnum::CampEnum>(owner));
            z->set_occupyingprogresscamp(static_cast<message::CustomEnum::CampEnum>(progressCamp));
            z->set_occupyingprogress(progress);
            z->set_unlocktime(1);
        }
        record.set_teamascore(30);
        record.set_teambscore(20);
        m_info->SetModeData(0, record);
    }
    // The battle's perception with the facts of its aim, the markers' templates and the camera they
    // project through, as battle loading makes them.
    void OpenPerception(const ke::ContentFolder& content) {
        kb::Perception::MakeIn(*m_f.facade, kb::MakeBattlePerceptionFacts(m_f.facade->context())).Init();
        auto* module = dynamic_cast<kb::PerceptionModule*>(m_f.facade->GetController("Perception"));
        m_perceptionView = module != nullptr ? module->innerView() : nullptr;
        if (m_perceptionView != nullptr) {
            kb::testing::AdoptPerceptionTemplates(*module, *m_perceptionView, content);
        }
        m_uiCamera = std::make_shared<kb::BattleUICamera>(m_f.facade->context());
        kestrow::app::UIScreenSpace::SetBattleCamera(m_uiCamera);
        // The conquer HUD as the battle state opens the mode's module, and a marker per stronghold
        // as the perception view loads them.
        m_f.facade->ShowModule("ConquerMode");
        const auto* conquer = dynamic_cast<const kestrow::data::ConquerModeData*>(m_info->curModeData());
        if (m_perceptionView == nullptr || conquer == nullptr) {
            return;
        }
        for (const auto& point : conquer->pointsInfo()) {
            ke::GameObject* copy = kb::testing::PerceptionTemplateCopy(
                content, kb::PerceptionView::UI_CONQUER_POINT_PERCEPTION_PREFAB_PATH,
                m_perceptionView->transform());
            auto* marker = copy != nullptr ? copy->GetComponent<kb::UIPerceptionItemBase>() : nullptr;
            if (marker != nullptr) {
                marker->SetPointIndex(point.index());
                m_perceptionView->AddModePerceptionItem(marker);
            }
        }
    }
    // The finger on the pad sways left and right.
    void DragPad() {
        if (m_pad == nullptr) {
            return;
        }
        m_touch.delta = ke::Vector2((m_frame % 20 < 10) ? 6.0f : -6.0f, 1.0f);
        m_touch.position = m_touch.position + m_touch.delta;
        m_pad->OnDrag(&m_touch);
        m_pad->Update();
    }
    // A permanent attack buff on every player, and the tactical visor on the local one: each
    // frame walks them for expiry, and the visor's locks run. The room's blasts stagger with the
    // content's stagger buff.
    void BuffEveryPlayer() {
        AnnounceBenchBuff(m_ownId, 101);
        for (int id = 2; id <= kRemotePlayers + 1; ++id) {
            AnnounceBenchBuff(id, 101);
        }
        AnnounceBenchBuff(m_ownId, 102);
    }
    void AnnounceBenchBuff(int player, int buff) {
        const auto values = m_f.players.SharedPlayerData(player);
        if (!values) {
            return;
        }
        values->skillBuffData().AddBuff(40 + buff, buff, player, m_time, -1);
        kestrow::data::battle::TSkillInfoFull info;
        info.targetPlayerUID = player;
        info.skillInfo = {40 + buff, buff, 1, -1, player};
        m_f.facade->SendEventT(kb::MessageDefine::refreshBuff, info);
    }

    // What the bench's battle hands its players: its battle, its senders, the frame queue in step
    // with the server and a kick from the middle of its range.
    kestrow::app::LocalPlayerLinks Links() {
        return {.battle = m_f.battle->Handle(),
                .senders = m_f.proxy,
                .serverSync = [] { return true; },
                .randomRange = [](float min, float max) { return (min + max) / 2; }};
    }
    // The client's own player services; the content, the display and the remote delay are the
    // bench's.
    std::shared_ptr<kb::PlayerServices> MakePlayerServices() {
        auto services = kestrow::app::MakePlayerServices(
            m_f.facade->context(), Links(), [this]() -> kb::BattleSceneProxy* { return m_f.world.get(); });
        services->resources = m_resources;
        services->tables = std::make_shared<kb::testing::FakePlayerTables>();
        services->makeDisplay =
            [this](kb::IBattlePlayer& player,
                   const kb::PlayerResources& allRes) -> std::unique_ptr<kb::IPlayerDisplayObject> {
            if (m_mode == BenchMode::Models && player.playerData() != nullptr) {
                kb::PlayerDisplayServices display;
                display.client = m_f.facade->context();
                display.assets = m_modelAssets;
                display.shared = m_displayShared;
                display.view.animation.clipCache = m_clips;
                display.view.animation.loader = m_resources;
                return std::make_unique<kb::PlayerDisplayObject>(kb::PlayerViewType::PVT_3P,
                                                                 *player.playerData(), player.gameObject(),
                                                                 player, allRes, display);
            }
            const bool local = player.data && player.data->id == m_ownId;
            return std::make_unique<BenchDisplay>(local ? m_localFires : m_remoteFires);
        };
        // Drawn a few frames behind the newest sample, so each remote player sits between two.
        m_f.clockEdge->playerDelay = kRemoteDelay;
        return services;
    }
    void MakeLocalPlayer() {
        auto& own = *m_f.players.mainPlayerData();
        kestrow::data::TGunInfo rifle = kb::testing::Gun(kBenchGun, kBenchMagazine, 0);
        rifle.magazineCapacity = kBenchMagazine;
        rifle.oneShotBulletNumber = 1;
        rifle.weaponCreateType = kestrow::data::WeaponCreateType::priority;
        own.SetCarriedWeaponsInfo({rifle}, kBenchGun);
        own.SetIsAlive(true);
        own.SetCamp(kestrow::data::ECamp::TeamA);
        own.SetMaxHP(1000);
        own.SetHp(1000);
        own.SetProfessionData(std::make_unique<kestrow::data::battle::ProfessionData>());
        own.movePreset.moveFrictionAccleration = 10;
        m_f.facade->RegisterProxy(std::make_shared<kb::GamePlayProxy>(m_f.battle->Handle()));
        kb::Assist::MakeIn(*m_f.facade);
        kb::SkillLockAssist::MakeIn(*m_f.facade);
        kb::Aim::MakeIn(*m_f.facade).Init();
        // The client's own local player services and machines in the bench's world.
        auto local = kestrow::app::MakeLocalPlayerServices(
            m_f.facade->context(), Links(), [this]() -> kb::BattleSceneProxy* { return m_f.world.get(); },
            nullptr);
        m_physic = &ke::GameObject::Create("physic");
        m_physic->SetLayer(kb::PlayerCtrlBase::kMainPlayerLayer);
        auto& cc = m_physic->AddComponent<ke::physics::CharacterController>();
        cc.radius = 0.5f;
        cc.height = 1.8f;
        cc.center = ke::Vector3(0, 0.9f, 0);
        cc.collisionMask = 1;
        m_local = &ke::GameObject::Create("Player1").AddComponent<kb::LocalPlayerCtrl>(m_services, local);
        m_local->SetPhysicPlayer(*m_physic);
        m_local->Instantiate(m_ownId, nullptr);
        m_resources->AnswerAll();
    }
    void JoinRemotes() {
        m_f.players.SetMainPlayerFromHall(m_ownId, "Me");
        message::SCP_PlayerJoinRoom reply;
        reply.set_playerid(m_ownId);
        for (int id = 1; id <= kRemotePlayers + 1; ++id) {
            auto& info = *reply.add_playerinfolist();
            info.set_playerid(id == 1 ? m_ownId : id);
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
        }
    }
    // A third of the remote players fire: each shot the server confirmed, as its receiver plays it.
    void RemoteShots() {
        for (int id = 2; id <= kRemotePlayers + 1; ++id) {
            if ((id + m_frame) % kRemoteShotEvery != 0) {
                continue;
            }
            m_shot.set_servertime(m_time);
            m_shot.set_fireobjectuid(id);
            m_shot.set_firesourcetype(message::CustomEnum::player);
            auto* from = m_shot.mutable_firepos();
            from->set_x(static_cast<float>(id));
            from->set_y(1.5f);
            from->set_z(m_time);
            if (m_shot.hitinfolst_size() == 0) {
                auto* hit = m_shot.add_hitinfolst();
                hit->set_type(message::CustomEnum::environment);
                hit->set_ishit(true);
                hit->mutable_worldpos()->set_z(40);
            }
            // Under the HUD the first shooter of each frame hits the local player.
            auto* hit = m_shot.mutable_hitinfolst(0);
            const bool onLocal = hud() && id == FirstShooter();
            hit->set_type(onLocal ? message::CustomEnum::player : message::CustomEnum::environment);
            hit->set_objectuid(onLocal ? m_ownId : 0);
            m_attacks->ProcessMsgImmediately(m_shot);
            if (onLocal && m_perceptionView != nullptr) {
                // The shot hurts: the hurt markers point at the shooter. (The bench's local player
                // is not in the world, so the hurt event would not name the main player.)
                m_perceptionView->OnMainPlayerBeHit(kestrow::data::PlayerHurtInfo(
                    id, m_ownId, kestrow::data::EHitType::Fire, kestrow::data::EHitPart::None, {}, 1, 0, 0,
                    kestrow::data::HitTypeEnum::player, false));
            }
        }
    }
    int FirstShooter() const {
        for (int id = 2; id <= kRemotePlayers + 1; ++id) {
            if ((id + m_frame) % kRemoteShotEvery == 0) {
                return id;
            }
        }
        return 0;
    }
    // The remote players the walk moved this frame.
    void CountInterpolations() {
        for (int id = 2; id <= kRemotePlayers + 1; ++id) {
            const auto* player = dynamic_cast<const kb::NetPlayerCtrl*>(m_f.world->GetPlayer(id));
            if (player == nullptr) {
                continue;
            }
            const ke::Vector3 at = player->transform().position();
            auto& last = m_lastSeen[static_cast<std::size_t>(id)];
            m_interpolations += at != last ? 1 : 0;
            last = at;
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

    // The session's pools and buff records filled for the room of ten, as the battle state fills them.
    kb::testing::PlayersFixture m_f{kRemotePlayers + 1, LoadBenchBuffTables};
    BenchMode m_mode;
    bool m_withPlayers;
    int m_ownId;
    int m_frame = 0;
    std::int64_t m_localFires = 0;
    std::int64_t m_remoteFires = 0;
    std::int64_t m_interpolations = 0;
    std::array<ke::Vector3, kRemotePlayers + 2> m_lastSeen{};
    message::SCP_FireSync m_shot;
    std::unique_ptr<kb::SC_AttackSync> m_attacks;
    float m_time = 10;
    std::uint32_t m_frameId = 0;
    std::shared_ptr<kb::testing::FakePlayerResources> m_resources =
        std::make_shared<kb::testing::FakePlayerResources>();
    std::shared_ptr<kb::PlayerServices> m_services;
    std::shared_ptr<BenchModelAssets> m_modelAssets = std::make_shared<BenchModelAssets>();
    std::shared_ptr<kb::PlayerDisplayShared> m_displayShared = std::make_shared<kb::PlayerDisplayShared>();
    std::shared_ptr<kb::AnimationClipCache> m_clips = std::make_shared<kb::AnimationClipCache>();
    ke::GameObject* m_physic = nullptr;
    kb::LocalPlayerCtrl* m_local = nullptr;
    kestrow::data::testing::AccountFakes m_accountFakes;
    kestrow::data::testing::ArsenalFakes m_arsenalFakes;
    ke::ui::Canvas& m_canvas = ke::ui::Canvas::Create("HudCanvas");
    std::unique_ptr<kb::testing::HudRig> m_hud;
    std::shared_ptr<kb::BattleUICamera> m_uiCamera;
    kb::PerceptionView* m_perceptionView = nullptr;
    std::shared_ptr<kestrow::data::BattleSelection> m_selection =
        std::make_shared<kestrow::data::BattleSelection>();
    kestrow::data::testing::ManualBattleClock m_battleClock;
    std::shared_ptr<kb::BattleInfoProxy> m_info;
    kb::TouchPad* m_pad = nullptr;
    ke::ui::PointerEventData m_touch;
    std::optional<kestrow::testing::RoomMap> m_roomMap;
    std::unique_ptr<kestrow::testing::BattleScript> m_room;
    std::unique_ptr<RoomFeed> m_feed;
    std::shared_ptr<BenchDropConnection> m_roomConnection;
    std::int64_t m_roomAllocations = 0;
};

void MeasureBattleFrame(benchmark::State& state, BenchMode mode) {
    BattleBench bench(mode);
    // The room's packets fill the death replay's records and the packet pools for longer: its
    // first kills, deaths and revivals pass before the count starts.
    const int warm = mode == BenchMode::Room ? 1800 : 60;
    for (int i = 0; i < warm; ++i) {
        bench.Frame();  // warm the pools and the queues
    }
    const std::int64_t shots = bench.localShots() + bench.remoteShots();
    const std::int64_t interpolations = bench.interpolations();
    const std::int64_t packets = bench.roomPackets();
    const std::int64_t roomAllocations = bench.roomAllocations();
    const auto lifeBefore = bench.lifeEvents();
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        bench.Frame();
    }
    const auto frames = static_cast<double>(state.iterations());
    // The client's: the loopback room's own are counted apart.
    const std::int64_t inRoom = bench.roomAllocations() - roomAllocations;
    const std::int64_t client = allocations.Count() - inRoom;
    state.counters["allocs/frame"] = static_cast<double>(client) / frames;
    if (mode == BenchMode::Bare) {
        return;
    }
    state.counters["players"] = bench.players();
    state.counters["interpolations/frame"] =
        static_cast<double>(bench.interpolations() - interpolations) / frames;
    state.counters["shots/frame"] =
        static_cast<double>(bench.localShots() + bench.remoteShots() - shots) / frames;
    if (const auto* room = bench.room()) {
        state.counters["room packets/frame"] = static_cast<double>(bench.roomPackets() - packets) / frames;
        state.counters["room allocs/frame"] = static_cast<double>(inRoom) / frames;
        state.counters["kills"] = room->Score(1) + room->Score(2);
        // What the client received while measured: every kill brings its notice, the death, the
        // scores and later the revival, so the frame's allocations are shown per kill too.
        const auto life = bench.lifeEvents();
        const std::int64_t kills = life[0] - lifeBefore[0];
        state.counters["kills seen"] = static_cast<double>(kills);
        state.counters["deaths seen"] = static_cast<double>(life[1] - lifeBefore[1]);
        state.counters["revivals seen"] = static_cast<double>(life[2] - lifeBefore[2]);
        state.counters["allocs/kill"] =
            kills > 0 ? static_cast<double>(client) / static_cast<double>(kills) : 0;
        // The tween records made so far: a count that keeps rising with the frames is a leak.
        state.counters["tween slots"] = static_cast<double>(ke::Engine::Current().tweens().slotCount());
        state.counters["hits accepted"] = room->hitsAccepted();
        state.counters["hits refused"] = room->hitsRefused();
    }
    if (mode == BenchMode::Perception) {
        const auto [markers, hurt] = bench.perceptionMarkers();
        state.counters["player markers"] = markers;
        state.counters["hurt markers"] = hurt;
        state.counters["conquer HUD"] = bench.conquerOpen() ? 1 : 0;
        state.counters["point markers"] = bench.modeMarkers();
    }
}

void BM_BareEngineFrame(benchmark::State& state) {
    MeasureBattleFrame(state, BenchMode::Bare);
}
BENCHMARK(BM_BareEngineFrame);

void BM_PlayerModelsFrame(benchmark::State& state) {
    MeasureBattleFrame(state, BenchMode::Models);
}
BENCHMARK(BM_PlayerModelsFrame);

void BM_BattleFrame(benchmark::State& state) {
    MeasureBattleFrame(state, BenchMode::Players);
}
BENCHMARK(BM_BattleFrame);

void BM_BattleFrameWithShots(benchmark::State& state) {
    MeasureBattleFrame(state, BenchMode::Shots);
}
BENCHMARK(BM_BattleFrameWithShots);

// The frame with shots under the open battle HUD, a hit on the local player and a drag each frame.
void BM_HudFrame(benchmark::State& state) {
    MeasureBattleFrame(state, BenchMode::Hud);
}
BENCHMARK(BM_HudFrame);

// The HUD frame with perception: the nine other players' markers, the perception step, a marker
// data step each frame and the hurt markers of the hits on the local player.
void BM_PerceptionHudFrame(benchmark::State& state) {
    MeasureBattleFrame(state, BenchMode::Perception);
}
BENCHMARK(BM_PerceptionHudFrame);

// The HUD frame with shots among the loopback room's players, beside BM_BareEngineFrame. Its
// steady check fails a run that saw no kill, death or revival while measured.
void BM_MainRoadBattleFrame(benchmark::State& state) {
    MeasureBattleFrame(state, BenchMode::Room);
}
BENCHMARK(BM_MainRoadBattleFrame);

void BM_MovementPrediction(benchmark::State& state) {
    BattleBench bench(BenchMode::Players);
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

// The navigation grid the battle's load builds over the fight map (the client's settings, as
// shell/BattleWorld.cpp sets them), beside its floor probes alone: one downward ray per cell, which
// any grid of these cells pays.
struct YardMap {
    std::unique_ptr<ke::Engine> engine;
    ke::navigation::NavMeshBuildSettings settings;

    YardMap() {
        ke::EngineConfig config;
        config.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
        config.createMainCamera = false;
        engine = std::make_unique<ke::Engine>(config);
        for (const char* path :
             {"Scenes/Map_Yard/Ground", "Scenes/Map_Yard/Cover", "Scenes/Map_Yard/Spawns"}) {
            const auto bytes = ke::ContentAssets::ReadBytes(path);
            if (!bytes) {
                continue;
            }
            ke::GameObject& made = ke::Object::Instantiate(ke::templates::ReadTemplateAsset(
                ke::Asset(path, ke::AssetKind::Template, *bytes), path, engine->templateTypes()));
            made.SetActive(true);
        }
        settings.cellSize = 0.5f;
        settings.agentRadius = 0.3f;
        settings.agentHeight = 1.8f;
        settings.stepHeight = 0.4f;
        settings.maxSlope = 45.0f;
        settings.layerMask = 273;
    }
};

void BM_BattleMapNavBuild(benchmark::State& state) {
    YardMap map;
    int cells = 0;
    int walkable = 0;
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        const auto mesh = ke::navigation::NavMesh::Build(map.engine->physics(), map.settings);
        cells = mesh->cellCount();
        walkable = mesh->walkableCells();
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["cells"] = cells;
    state.counters["walkable"] = walkable;
    state.counters["colliders"] = map.engine->physics().colliderCount();
    state.counters["allocs/build"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BattleMapNavBuild)->Unit(benchmark::kMillisecond);

void BM_BattleMapFloorProbes(benchmark::State& state) {
    YardMap map;
    auto& world = map.engine->physics();
    int cells = 0;
    kestrow::testing::AllocationCounter allocations;
    for (auto _ : state) {
        const ke::physics::PhysicsWorld::HeldStill still(world);
        ke::Vector3 low;
        ke::Vector3 high;
        if (!world.StaticBounds(map.settings.layerMask, low, high)) {
            continue;
        }
        const float cell = map.settings.cellSize;
        const int width = std::max(1, static_cast<int>(std::ceil((high.x - low.x) / cell)));
        const int depth = std::max(1, static_cast<int>(std::ceil((high.z - low.z) / cell)));
        cells = width * depth;
        for (int cz = 0; cz < depth; ++cz) {
            for (int cx = 0; cx < width; ++cx) {
                const ke::Vector3 from(low.x + (static_cast<float>(cx) + 0.5f) * cell, high.y + 1.0f,
                                       low.z + (static_cast<float>(cz) + 0.5f) * cell);
                benchmark::DoNotOptimize(world.RaycastAll(from, ke::Vector3::down(), high.y - low.y + 2.0f,
                                                          map.settings.layerMask,
                                                          ke::physics::QueryTriggerInteraction::Ignore));
            }
        }
    }
    state.counters["cells"] = cells;
    state.counters["allocs/build"] =
        static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BattleMapFloorProbes)->Unit(benchmark::kMillisecond);

}  // namespace
