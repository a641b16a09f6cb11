#pragma once
// A battle world for the aim: the local player (a player entity with the real local gun model
// over the rig's gun and a state facade the test steers) and enemy models ahead of the camera,
// each a body capsule on the players' layer with the sample template's eight hit boxes, the
// battle's assist and aim in the registry, the camera at head height looking along z.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ui/UIConfig.h"
#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/actions/LocalWeaponModel.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "framework/registry/GameFacade.h"
#include "tests/battle/BattleFakes.h"
#include "tests/battle/actions/GunRig.h"
#include "tests/battle/player/MainPlayerFakes.h"
#include "tests/support/FixedFrameTime.h"

namespace kestrow::battle::testing {

// An enemy model that shots may hit; the assist locks onto its neck.
class AimWorldTarget final : public PlayerEntity {
public:
    bool CanHit() override { return hittable; }
    engine::Transform* lockTransform() override { return neck.Get(); }
    void DisplayInBattleEndView() override {}
    bool hittable = true;
    engine::Handle<engine::Transform> neck;
};

// The local player as the aim reads it: its gun in hand and its state facade.
class AimWorldMainPlayer final : public PlayerEntity, public IMainPlayerCtrl, public ILocalGuns {
public:
    data::PlayerData* mainPlayerData() const override { return dynamic_cast<data::PlayerData*>(data.get()); }
    void DisplayInBattleEndView() override {}
    const ILocalGuns& guns() const override { return *this; }
    LocalWeapon* currentLocalWeapon() const override { return weapon.get(); }
    data::battle::GunData* currentWeaponData() const override { return nullptr; }
    IDisplayMotion* mainPlayerDisplay() const override { return nullptr; }
    const MainPlayerState* mainPlayerState() const override { return &rig.state; }
    engine::Transform* lockTransform() override { return neck.Get(); }
    void UIJump() override {}
    void ChangeStandStype() override {}
    void UIChangeAimMode(data::EAimMode) override {}
    void TryPlaySaving(std::int32_t) override {}
    void TryExecute(std::int32_t) override {}

    MainPlayerRig rig;
    std::unique_ptr<LocalWeaponModel> weapon;
    engine::Handle<engine::Transform> neck;
};

// Where the assist measures from and locks onto: a node at neck height.
inline constexpr float kAimWorldNeckHeight = 1.5f;

// Where the sample template places its hit boxes on a model 1.8 m tall.
struct AimWorldHitBox {
    const char* name;
    engine::Vector3 position;
    engine::Vector3 size;
};
inline constexpr AimWorldHitBox kAimWorldHitBoxes[] = {
    {"Box_Thigh_left", {-0.11f, 0.38f, 0}, {0.17f, 0.76f, 0.2f}},
    {"Box_Thigh_right", {0.11f, 0.38f, 0}, {0.17f, 0.76f, 0.2f}},
    {"Box_head", {0, 1.62f, 0}, {0.26f, 0.3f, 0.26f}},
    {"Box_UpperArm_left", {-0.3f, 1.28f, 0}, {0.12f, 0.4f, 0.14f}},
    {"Box_UpperArm_right", {0.3f, 1.28f, 0}, {0.12f, 0.4f, 0.14f}},
    {"Box_chest", {0, 1.3f, 0}, {0.46f, 0.4f, 0.3f}},
    {"Box_waist", {0, 1.0f, 0}, {0.4f, 0.2f, 0.28f}},
    {"Box_breech", {0, 0.82f, 0}, {0.4f, 0.16f, 0.28f}},
};

// An enemy model of the sample template's hit boxes, its body on the players' layer and its neck
// where the assist locks on, for the player data `shared`.
inline AimWorldTarget& MakeAimWorldTarget(int id, std::shared_ptr<data::EntityData> shared) {
    engine::GameObject& model = engine::GameObject::Create("Player" + std::to_string(id));
    model.SetLayer(9);
    model.AddComponent<engine::physics::CapsuleCollider>().center = {0, 0.9f, 0};
    for (const AimWorldHitBox& box : kAimWorldHitBoxes) {
        engine::GameObject& node = engine::GameObject::Create(box.name, &model.transform());
        node.SetLayer(ECustomLayerMask::HitBoxLayer);
        node.transform().SetLocalPosition(box.position);
        node.AddComponent<engine::physics::BoxCollider>().size = box.size;
    }
    auto& target = model.AddComponent<AimWorldTarget>();
    engine::GameObject& neck = engine::GameObject::Create("Neck", &model.transform());
    neck.transform().SetLocalPosition({0, kAimWorldNeckHeight, 0});
    target.neck = engine::Handle<engine::Transform>(&neck.transform());
    target.data = std::move(shared);
    return target;
}

// Builds at once: the local player for the main data, a target model for every other.
class AimWorldFactory final : public IPlayerFactory {
public:
    void LoadTemplate(std::function<void(bool)> loaded) override { loaded(true); }
    void Build(const data::PlayerDataFace& face,
               std::function<void(engine::Handle<PlayerEntity>)> done) override {
        auto shared = data::GameDataManager::instance()->SharedPlayerData(face.id);
        if (!face.isMain()) {
            done(engine::Handle<PlayerEntity>(&MakeAimWorldTarget(face.id, std::move(shared))));
            return;
        }
        engine::GameObject& model = engine::GameObject::Create("Player" + std::to_string(face.id));
        auto& main = model.AddComponent<AimWorldMainPlayer>();
        LocalWeaponServices services;
        services.client = kestrow::testing::CurrentContext();
        services.randomRange = [](float min, float) { return min; };
        main.weapon = std::make_unique<LocalWeaponModel>(std::move(services));
        main.neck = engine::Handle<engine::Transform>(&AddNeck(model));
        main.data = shared;
        done(engine::Handle<PlayerEntity>(&main));
    }

private:
    static engine::Transform& AddNeck(engine::GameObject& model) {
        engine::GameObject& neck = engine::GameObject::Create("Neck", &model.transform());
        neck.transform().SetLocalPosition({0, kAimWorldNeckHeight, 0});
        return neck.transform();
    }
};

struct AimWorld {
    // `randomRange`: the aim's own draws (none: always the low end, so every point is its
    // circle's centre and the pattern is not turned).
    explicit AimWorld(int gunType = 1, std::function<float(float, float)> randomRange = {})
        : gunRig(gunType) {
        app::UIConfig::CheckUpdateScreenParameters();
        camera = engine::Camera::main();
        if (camera == nullptr) {
            throw std::logic_error("AimWorld: the engine has no main camera");
        }
        camera->transform().SetPositionAndRotation({0, 1.7f, 0}, engine::Quaternion::identity());
        framework::GameFacade& registry = *framework::GameFacade::instance();
        BattleSceneServices services;
        services.playerFactory = std::make_unique<AimWorldFactory>();
        services.playerData = gunRig.players->shared_from_this();
        services.assets = std::make_shared<FakeAssets>();
        frameTimes.times().deltaTime = &frameSeconds;
        world = std::make_shared<BattleSceneProxy>(std::move(services));
        registry.RegisterProxy(world);
        Assist::MakeIn(registry);
        if (!randomRange) {
            randomRange = [](float min, float) { return min; };
        }
        aim = static_cast<Aim*>(registry.SetService(
            typeid(Aim), std::make_shared<Aim>(registry.context(), std::move(randomRange))));
        gunRig.attributes().maxAimLength = 100;
        gunRig.attributes().oneShotBulletNumber = 1;
        world->InstantiatePlayer(GunRig::kMainID, nullptr);
        main = dynamic_cast<AimWorldMainPlayer*>(world->mainPlayer());
        if (main == nullptr) {
            throw std::logic_error("AimWorld: the local player was not made");
        }
        main->weapon->Init(GunRig::kGunID, nullptr);
        aim->OnRandomSeed(0);
    }
    ~AimWorld() {
        framework::GameFacade& registry = *framework::GameFacade::instance();
        Aim::RemoveFrom(registry);
        Assist::RemoveFrom(registry);
        registry.UnRegisterProxy<BattleSceneProxy>();
    }

    // An enemy of the other camp standing at `at`.
    AimWorldTarget& AddEnemy(int id, const engine::Vector3& at) {
        data::PlayerData& enemy = gunRig.players->CreateAndGetPlayerData(id);
        enemy.id = id;
        enemy.SetCamp(data::ECamp::TeamB);
        enemy.SetIsAlive(true);
        world->InstantiatePlayer(id, nullptr);
        auto* target = dynamic_cast<AimWorldTarget*>(world->GetPlayer(id));
        target->transform().SetPosition(at);
        return *target;
    }

    GunRig gunRig;
    // The world steps a thirtieth of a second a frame, whatever the clock moved.
    float frameSeconds = 1.0f / 30.0f;
    kestrow::testing::FrameTimeScope frameTimes{*framework::GameFacade::instance()};
    engine::Camera* camera = nullptr;
    std::shared_ptr<BattleSceneProxy> world;
    Aim* aim = nullptr;
    AimWorldMainPlayer* main = nullptr;
};

}  // namespace kestrow::battle::testing
