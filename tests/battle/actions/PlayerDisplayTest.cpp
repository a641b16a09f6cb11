// The player's display object over the hand-built hero: its creation and the refusals it survives,
// the weapon slots, the camera anchors and shakes, the animation drive and the death choice, the
// looks and the buff effects; and the ragdoll and laser sight components.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/actions/InfraredBehaviour.h"
#include "battle/actions/PlayerDisplayObject.h"
#include "battle/actions/RagdollBehaviour.h"
#include "battle/player/PlayerConfig.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "framework/registry/GameFacade.h"
#include "presentation/PresentationTables.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/camera/CameraConfig.h"
#include "presentation/effects/ParticlesManager.h"
#include "presentation/quality/QualityManager.h"
#include "tests/battle/actions/PlayerViewRig.h"
#include "tests/battle/player/PlayerFixture.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::battle::testing {
namespace {

using engine::GameObject;
using engine::Vector3;

// Templates by path, answered at once; a path without one answers empty.
class DisplayAssets final : public IBattleAssets {
public:
    // Answers that there is no text, before the call returns.
    void LoadText(std::string_view, std::function<void(std::optional<std::string_view>)> done) override {
        done(std::nullopt);
    }
    void Unload(std::string_view) override {}
    void LoadTemplate(std::string_view path, std::function<void(engine::Handle<GameObject>)> done) override {
        // The path is noted before the lookup, so requests that find nothing are recorded too.
        // LoadTemplates below does not add to this list.
        asked.emplace_back(path);
        auto it = templates.find(std::string(path));
        done(it != templates.end() ? it->second : engine::Handle<GameObject>());
    }
    void LoadTemplates(const std::vector<std::string>& paths,
                       std::function<void(const Templates&)> done) override {
        // Paths without a template are left out of the result, whereas LoadTemplate answers them
        // with an empty handle. The map is a local passed by reference, so a callback that wants
        // to keep it has to copy it.
        Templates found;
        for (const auto& path : paths) {
            if (auto it = templates.find(path); it != templates.end()) {
                found[path] = it->second;
            }
        }
        done(found);
    }

    std::map<std::string, engine::Handle<GameObject>> templates;
    std::vector<std::string> asked;
};

struct DisplayFixture {
    // Builds what a player's creation reads: tables, hero, controller, shadow, camera rig, rebel
    // material and effects. The makeDisplay hook set at the end then builds a real
    // PlayerDisplayObject from these parts whenever a player is instantiated through Make().
    DisplayFixture() {
        LoadViewRigTables();
        // The effect rows have to be in place before PreLoadParticles() runs further down, since
        // the preload works from this table. Row 50 is used for the shield bubble, row 70 for the
        // buff tests; the latter has an offset of 1 m up.
        data::testing::DataFixture::Load<presentation::TableEffectCfg>(
            R"(["id:int", "name:string", "prefabPath:string", "offsetVector3:vector3", "keepTime:float",
                "AttachPoint:string", "forward:string", "loop:int", "radius:float", "needScale:int",
                "scaleFactor:float", "preloadInBattle:int"])",
            R"([50, "bubble", "Fx/bubble", [0, 0, 0], -1, "null", "", 1, 1, 0, 1, 1],
               [70, "aura", "Fx/aura", [0, 1, 0], -1, "null", "", 1, 1, 0, 1, 1])");
        // The shelf is switched off before anything is hung on it, so the templates below it are
        // not active objects in the scene.
        shelf.SetActive(false);
        GameObject& hero = BuildViewRigHero();
        hero.transform().SetParent(&shelf.transform(), false);
        // Two materials on the body, the first with a colour and a texture.
        auto* body = hero.transform().Find("Body")->gameObject().GetComponent<engine::rendering::Renderer>();
        // The colour and the texture name are read back by later tests: the grenade warning must
        // restore this colour, and the cloak must carry "skin" over to its own material.
        auto own = std::make_shared<engine::rendering::Material>(nullptr);
        own->SetColor(engine::Color(0.2f, 0.4f, 0.6f, 1));
        own->SetTexture("_MainTex", "skin");
        body->SetSharedMaterials({own, std::make_shared<engine::rendering::Material>(nullptr)});
        players.resources->assets["hero/0"].prefab = engine::Handle<GameObject>(&hero);
        // The controller is delivered the way the hero is, as a prefab among the resources; the
        // object's Animator merely carries the runtime controller. Its key is the one the
        // missing-controller test removes.
        GameObject& controller = GameObject::Create("Controller", &shelf.transform());
        controller.AddComponent<engine::animation::Animator>().SetRuntimeAnimatorController(
            MakeViewRigController());
        players.resources->assets[PlayerConfig::battleMaleAnimationController].prefab =
            engine::Handle<GameObject>(&controller);
        Shelve("Prefabs/Effect/PlayerShadow").AddComponent<engine::rendering::MeshRenderer>();
        GameObject& rig = Shelve("Prefabs/CameraAnimation");
        auto& animation = rig.AddComponent<engine::animation::Animation>();
        // Of the shakes just these two have a clip, next to the rest pose. A test that plays
        // another one needs its clip added here.
        for (const char* clip : {"InitPose", "HurtFrontShake", "HurtLeftShake"}) {
            animation.AddClip(MakeViewRigClip(clip, 0.5f), clip);
        }
        GameObject::Create("CameraBone", &rig.transform());
        GameObject& rebel = Shelve("Material/Rebel");
        rebelMaterial = std::make_shared<engine::rendering::Material>(nullptr);
        rebel.AddComponent<engine::rendering::MeshRenderer>().SetSharedMaterials({rebelMaterial});
        // The loader must be set before Init() and PreLoadParticles(), which may ask for
        // templates. It accepts any path by shelving a new object with a particle system, so an
        // effect can fail for want of a row but not for want of a prefab.
        particles.SetTemplateLoader(
            [this](const std::string& path, std::function<void(engine::Handle<GameObject>)> done) {
                GameObject& effect = Shelve(path);
                effect.AddComponent<engine::effects::ParticleSystem>();
                done(engine::Handle<GameObject>(&effect));
            });
        particles.Init();
        particles.PreLoadParticles();
        players.setup->makeDisplay = [this](IBattlePlayer& player, const PlayerResources& allRes) {
            auto display =
                std::make_unique<PlayerDisplayObject>(PlayerViewType::PVT_3P, *player.playerData(),
                                                      player.gameObject(), player, allRes, Services());
            // The map keeps a plain pointer while the unique_ptr goes to the caller. The entry is
            // valid for as long as the player keeps this display.
            made[player.playerData()->id] = display.get();
            return display;
        };
    }

    GameObject& Shelve(const std::string& path) {
        // The object is created and registered under the same path in one step, so DisplayAssets
        // can answer for it. Shelving a path a second time makes the new object the one that is
        // found.
        GameObject& object = GameObject::Create(path, &shelf.transform());
        assets->templates[path] = engine::Handle<GameObject>(&object);
        return object;
    }

    PlayerDisplayServices Services() {
        PlayerDisplayServices services;
        services.client = kestrow::testing::CurrentContext();
        services.assets = assets;
        services.shared = shared;
        // The cache and the loader are shared pointers held by the fixture, so the players made by
        // one fixture work on the same clips and a test can look into both.
        services.view.animation.clipCache = cache;
        services.view.animation.loader = loader;
        // The camera is looked up at each call and not stored, so a test may set it at any time,
        // and a fixture without one answers null.
        services.mainCamera = [this]() -> engine::Transform* {
            return camera ? &camera->transform() : nullptr;
        };
        return services;
    }

    // A player made to the end of its creation, with one stand-in hit box on its entity as the
    // player template has them.
    PlayerDisplayObject& Make(int id, bool main = false) {
        // The order below matters. The player needs its registry entry and its head box before
        // Instantiate() asks for the resources, and AnswerAll() then delivers them and completes
        // the creation through makeDisplay.
        players.registry->Add(id, data::ECamp::TeamA, main);
        GameObject& entity = GameObject::Create("Player" + std::to_string(id));
        GameObject& standIn = GameObject::Create("Box_head", &entity.transform());
        standIn.AddComponent<engine::physics::BoxCollider>();
        auto& player = entity.AddComponent<NetPlayerCtrl>(players.services);
        player.Instantiate(id, nullptr);
        players.resources->AnswerAll();
        players.entities[id] = engine::Handle<PlayerCtrlBase>(&player);
        // at() throws if no display was made for this id, so a creation that stops halfway fails
        // here and not in some later expectation.
        return *made.at(id);
    }
    // Advances the engine by one step of the given length. It does not stand for the display's own
    // frame: tests that depend on that call Update(), LateUpdate() or FixedUpdate() themselves.
    void Step(double seconds = 0.02) { players.fixture.engine().Step(seconds); }

    // The members are set up in the order they are declared, before the constructor's body runs.
    // The players come first because they bring the engine in which the shelf and the particle
    // manager below are created.
    PlayerFixture players;
    presentation::ParticlesManager& particles = presentation::ParticlesManager::CreateInstance();
    GameObject& shelf = GameObject::Create("Shelf");
    std::shared_ptr<DisplayAssets> assets = std::make_shared<DisplayAssets>();
    std::shared_ptr<PlayerDisplayShared> shared = std::make_shared<PlayerDisplayShared>();
    std::shared_ptr<AnimationClipCache> cache = std::make_shared<AnimationClipCache>();
    std::shared_ptr<ViewRigLoader> loader = std::make_shared<ViewRigLoader>();
    std::shared_ptr<engine::rendering::Material> rebelMaterial;
    GameObject* camera = nullptr;
    std::map<int, PlayerDisplayObject*> made;
};

// The entity's own head box, beside the model.
const engine::physics::BoxCollider& StandInHeadBox(const PlayerDisplayObject& display) {
    // Looks at the direct children of the root and compares names, so a box of the same name
    // deeper inside the model is not taken for the entity's own.
    const engine::Transform* root = display.rig().GetPlayerTransform();
    for (int i = 0; root != nullptr && i < root->childCount(); ++i) {
        const GameObject& child = root->GetChild(i).gameObject();
        if (const auto* box = child.GetComponent<engine::physics::BoxCollider>();
            box && child.name() == "Box_head") {
            return *box;
        }
    }
    // Throwing names the broken setup, and it lets the function return a reference that callers
    // need not check for null.
    throw std::logic_error("the entity has no stand-in head box");
}

// ---- creation ----

TEST(PlayerDisplayTest, CreationPutsTheModelUnderTheRootWithItsHitBoxes) {
    DisplayFixture rig;
    PlayerDisplayObject& display = rig.Make(3);
    ASSERT_NE(display.PlayerView(), nullptr);
    const GameObject* model = display.PlayerView()->modelController().playerModel();
    ASSERT_NE(model, nullptr);
    // The model must hang directly under the player's root without an offset, so that moving the
    // entity moves the body with it.
    EXPECT_EQ(model->transform().parent(), display.rig().GetPlayerTransform());
    EXPECT_EQ(model->transform().localPosition(), Vector3::zero());
    EXPECT_TRUE(display.slots().modelProblem().empty());
    const auto* boxes = display.rig().playerHitBoxTransforms();
    ASSERT_NE(boxes, nullptr);
    // The boxes are optional entries in a fixed arrangement, with the head at index 2. Counting
    // the filled ones gives 8; the size of the container may be larger.
    EXPECT_EQ(std::count_if(boxes->begin(), boxes->end(), [](const auto& b) { return b.has_value(); }), 8);
    EXPECT_NEAR(display.rig().HeadPosition().y, (*boxes)[2]->GetCenterPos().y, 1e-5f);
    // Callers read the boxes and the model through the parts' faces.
    const IPlayerDisplayObject& faces = display;
    // The reading carries the count and the head's points as values. It must agree with the boxes
    // behind it, because callers that know just the interface have nothing else to go by.
    const HitBoxReading reading = faces.rig().HitBoxes();
    EXPECT_EQ(reading.count, 8);
    ASSERT_TRUE(reading.headCenter && reading.headBottom);
    EXPECT_EQ(*reading.headCenter, (*boxes)[2]->GetCenterPos());
    EXPECT_EQ(*reading.headBottom, (*boxes)[2]->GetBottomPos());
    EXPECT_EQ(faces.slots().HeroModel(), model);
    // The model's boxes answer shots; the entity's stand-in no longer does.
    EXPECT_FALSE(StandInHeadBox(display).enabled());
    // The assist locks onto the model's neck, through the entity as it asks.
    const engine::Transform* neck =
        model->transform().Find("Bip003/Bip003 Pelvis/Bip003 Spine/Bip003 Spine1/Bip003 Neck");
    ASSERT_NE(neck, nullptr);
    EXPECT_EQ(display.rig().LockTransform(), neck);
    EXPECT_EQ(rig.players.entities.at(3)->lockTransform(), neck);
    // The shadow arrived and follows the root 5 cm up; a remote player has no rig or light.
    ASSERT_NE(display.rig().shadow(), nullptr);
    // The id is 3, so the shadow is shown. Player 0 is the exception and has its own test below.
    EXPECT_TRUE(display.rig().shadow()->activeSelf());
    EXPECT_EQ(display.rig().shadow()->name(), "3");
    EXPECT_EQ(display.rig().cameraAnimation(), nullptr);
    EXPECT_EQ(display.rig().fireLight(), nullptr);
}

// A hero change to a model that is refused leaves no model: the entity's stand-in boxes take the
// shots again.
TEST(PlayerDisplayTest, ARefusedHeroChangeGivesTheShotsBackToTheStandInBoxes) {
    DisplayFixture rig;
    PlayerDisplayObject& display = rig.Make(3);
    // Confirms the starting point: with a model in place the entity's box is off, so finding it on
    // after the change is a real switch.
    ASSERT_FALSE(StandInHeadBox(display).enabled());
    GameObject& broken = BuildViewRigHero("WeaponAttach");
    broken.transform().SetParent(&rig.shelf.transform(), false);
    // The resources are copied and the hero alone is replaced. The controller stays available, so
    // the refusal can only be due to the model.
    PlayerResources change = rig.players.resources->assets;
    change["hero/0"].prefab = engine::Handle<GameObject>(&broken);
    display.slots().SetHeroModel(change, false);
    EXPECT_FALSE(display.slots().modelProblem().empty());
    EXPECT_TRUE(StandInHeadBox(display).enabled());
    // The neck belonged to the former model. Nothing may go on locking onto it once that model is
    // gone.
    EXPECT_EQ(display.rig().LockTransform(), nullptr);
}

TEST(PlayerDisplayTest, PlayerZeroKeepsItsShadowHidden) {
    DisplayFixture rig;
    PlayerDisplayObject& display = rig.Make(0);
    ASSERT_NE(display.rig().shadow(), nullptr);
    EXPECT_FALSE(display.rig().shadow()->activeSelf());
}

// Every call of the animation drive's face, as the entity, the states and the packets make them.
void PlayEveryDriveCall(IDisplayDrive& drive) {
    // Runs through the absent drive, which has to accept every call and store nothing. The
    // expectations in between check the fixed answers of its queries, some of them right after a
    // call that would change them on a real drive.
    drive.SetIsReadyForBattle(true);
    drive.SetVelocity(Vector3(1, 0, 0));
    drive.SetMoveDirection(Vector3(1, 0, 0), engine::Vector2(1, 0));
    drive.SetPlayerState(PlayerStateForAnimation{});
    drive.SetViewRotate(3);
    drive.SetAimDirection(10);
    // The value 10 was handed over one line earlier, so a 0 shows that the absent drive keeps no
    // aim direction.
    EXPECT_EQ(drive.aimDirectionForAnimation(), 0.0f);
    drive.SetIsSquat(true);
    drive.SetIsRoll(true);
    drive.SetNeedHandleIK(true);
    drive.ResetMove();
    drive.SetAnimationAimMode(true);
    drive.SetAniPlaySpeed(2);
    drive.BattleEndAni();
    drive.PlayJump(-1);
    drive.PlayLand(-1);
    drive.PlayFreeFall(1, -1);
    drive.PlayRush(true);
    drive.PlayRoll();
    // The absent drive answers 1 here, while the animation controller of a model without an
    // animator answers 0 to its own query of this name. Code that uses the factor meets both.
    EXPECT_EQ(drive.GetRollSpeedFactor(), 1.0f);
    drive.PlaySpeedVault(-1, 1);
    drive.PlayAssault(true);
    drive.PlaySaving();
    drive.PlayExecute();
    drive.PlayMelee(-1);
    drive.PlayStagger(true);
    EXPECT_FALSE(drive.IsStagger());
    drive.TriggerStaggerAgain();
    EXPECT_FALSE(drive.IsStaggerAgainPending());
    drive.PlayJumpSound();
    drive.PlayLandSound();
    drive.PlayMeleeSound();
    drive.PlayHurt(Vector3(1, 0, 0));
    drive.PlayNeardeathNullForce();
    drive.PlayNeardeathStandUp();
    drive.PlayDie(true, Vector3(1, 0, 0), 1, 0.5f);
    // A death with a push was played just before, and still there is no flight speed, because no
    // body is there to fly.
    EXPECT_EQ(drive.flySpeed(), 0.0f);
    drive.PlayDeathSound();
    drive.PlayReload(-1);
    drive.PlayStepReloadBegin(-1);
    drive.PlayStepReloadNormal(-1);
    drive.PlayStepReloadEnd(-1);
    drive.PlayChambering(0.5f);
    drive.PlayWeaponTakeOut(1, -1);
    drive.LoadSkilAnimation(7);
    drive.PlayPreCastSkill(7, 0.5f, true);
    drive.PlayHoldSkill(7);
    drive.PlayCastSkill(7, true, 0.5f);
    drive.PlayCancelSkill();
    drive.PlayHook(true);
    drive.PlayHunt();
}

// A player whose hero or controller cannot be had keeps its display without a view: the reason is
// logged once, the drive it hands out is the absent one (every call safe, the first logged once,
// the body left as it stands), the other parts stay safe, and a hero change that brings the model
// hands out the real drive again.
TEST(PlayerDisplayTest, AMissingModelOrControllerLeavesASafeDisplayLoggedOnce) {
    const struct {
        const char* name;
        std::string drop;
        bool emptyAsset;
        std::string line;
    } cases[] = {
        {"no model key", "hero/0", false, "Key Not Found : hero/0 getting Player Model"},
        {"model not loaded", "hero/0", true, "Can't Find Player Model, path : hero/0"},
        {"no controller", PlayerConfig::battleMaleAnimationController, false,
         "Key Not Found : Animator/MalePlayerAniRunTimeCtrl getting AnimatorController"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayFixture rig;
        // The full set is copied before anything is taken out; the hero change at the end of the
        // case needs it to bring the model back.
        const PlayerResources whole = rig.players.resources->assets;
        // Two different failures are told apart: a key that is there but has no prefab, and a key
        // that is missing. They give different lines in the log, so a maintainer can see which one
        // happened.
        if (c.emptyAsset) {
            rig.players.resources->assets[c.drop] = PlayerAsset{};
        } else {
            rig.players.resources->assets.erase(c.drop);
        }
        PlayerDisplayObject& display = rig.Make(4);
        EXPECT_EQ(display.PlayerView(), nullptr);
        // The rotation is noted before any death is played, so the later comparison shows whether
        // one of them turned the entity.
        const engine::Quaternion standing = rig.players.entities.at(4)->transform().rotation();
        EXPECT_EQ(display.slots().modelProblem(), c.line);
        EXPECT_EQ(rig.players.fixture.log().CountContaining(c.line), 1u);
        // A hero change with the same resources does not log again.
        display.slots().SetHeroModel(PlayerResources{}, false);
        // The map passed here is empty, so a second log entry would be a "getting" line about the
        // missing key. In the middle case the first line has no such word, and the count must
        // therefore stay 0.
        EXPECT_EQ(rig.players.fixture.log().CountContaining("getting"),
                  c.line.find("getting") != std::string::npos ? 1u : 0u);
        // The slot is remembered even without a view; the check for slot 2 further down relies on
        // this call.
        display.slots().TakeOutWeapon(2);
        // A weapon handed to a player without a model is not left standing in the scene.
        GameObject& gun = GameObject::Create("HandedGun");
        const engine::Handle<GameObject> handed(&gun);
        display.slots().SetWeapon(gun, 2, 101, 101, false);
        // The handle is tested after one step, which gives a delayed destruction the time to take
        // place. It reads as false once the object is gone.
        rig.Step();
        EXPECT_FALSE(handed);
        IPlayerDisplayObject& face = display;
        // The whole round is played twice, but the log may contain the message a single time. It
        // is limited per display, not per kind of call.
        PlayEveryDriveCall(face.drive());
        PlayEveryDriveCall(face.drive());
        EXPECT_EQ(rig.players.fixture.log().CountContaining("Player 4 has no model"), 1u);
        // A death without the model turns nobody.
        EXPECT_EQ(rig.players.entities.at(4)->transform().rotation(), standing);
        display.Update();
        display.LateUpdate();
        display.looks().CacheAllMaterials();
        display.looks().BecomeRebel();
        EXPECT_EQ(display.rig().playerHitBoxTransforms(), nullptr);
        const IPlayerDisplayObject& faces = display;
        EXPECT_EQ(faces.rig().HitBoxes().count, 0);
        EXPECT_FALSE(faces.rig().HitBoxes().headCenter.has_value());
        EXPECT_EQ(faces.slots().HeroModel(), nullptr);
        EXPECT_FALSE(faces.slots().ItemInHand(2));
        EXPECT_FALSE(display.rig().PivotalWorldPoints().has_value());
        // Without a model shots still find the entity's stand-in boxes; there is nothing to lock.
        EXPECT_TRUE(StandInHeadBox(display).enabled());
        EXPECT_EQ(display.rig().LockTransform(), nullptr);
        EXPECT_EQ(display.slots().currentEquipWeaponSlot(), 2);
        // The player stays in the battle.
        EXPECT_TRUE(rig.players.entities.at(4));
        // The model comes with a hero change: the drive plays on it again.
        display.slots().SetHeroModel(whole, false);
        // The copy with all resources heals the display in place: the same object gets a view, and
        // the interface now hands out the real drive.
        ASSERT_NE(display.PlayerView(), nullptr);
        // The cast is needed because the two addresses must be compared as pointers to the same
        // base; a base inside a larger object need not start where the object does.
        EXPECT_EQ(&face.drive(), static_cast<IDisplayDrive*>(&display.animationDrive()));
    }
}

// ---- weapon slots ----

TEST(PlayerDisplayTest, TakingOutAndShowingItemsKeepTheSlotsAndTheChangeFlag) {
    DisplayFixture rig;
    PlayerDisplayObject& display = rig.Make(5);
    for (int slot : {0, 5}) {
        // The last argument marks the weapon as an item. Slot 5 is therefore an item and slot 0 a
        // gun, although both use the same model.
        display.slots().SetWeapon(BuildViewRigGun(), slot, 201, 0, slot == 5);
    }
    // Two take-outs in a row give the pair checked below: the current slot is 5 and the one before
    // it is 0.
    display.slots().TakeOutWeapon(0);
    display.slots().TakeOutWeapon(5);
    EXPECT_EQ(display.slots().currentEquipWeaponSlot(), 5);
    EXPECT_EQ(display.slots().lastEquipWeaponSlot(), 0);
    EXPECT_EQ(display.PlayerView()->currentShowSlot(), 5);
    EXPECT_TRUE(display.slots().ItemInHand(5));
    EXPECT_FALSE(display.slots().ItemInHand(0));  // a gun, not an item
    // The item already out: nothing changes, not even the flag.
    display.slots().ShowItem(5);
    EXPECT_TRUE(display.slots().AllowPlayerChangeWeapon());
    EXPECT_EQ(display.slots().lastEquipWeaponSlot(), 0);
    // Now the slot really changes, so the change flag goes down. The call with slot 5 before it
    // left the flag up, which shows that the flag follows a change and not the mere call.
    display.slots().ShowItem(0);
    EXPECT_FALSE(display.slots().AllowPlayerChangeWeapon());
    EXPECT_EQ(display.slots().currentEquipWeaponSlot(), 0);
    // A slot outside 0-11 takes every weapon back and shows none.
    display.slots().TakeOutWeapon(12);
    // The number is kept as given, even though no weapon belongs to it. Code that reads the
    // current slot can meet a value outside the range and must not use it as an index unchecked.
    EXPECT_EQ(display.slots().currentEquipWeaponSlot(), 12);
    EXPECT_FALSE(display.slots().ItemInHand(5));
    // The gun hangs on the body, the item is put away.
    const auto* gun = display.PlayerView()->GetWeaponDisplay(0);
    EXPECT_EQ(gun->boneGunHolder()->transform().parent()->gameObject().name(), "WeaponAttach");
    EXPECT_FALSE(display.PlayerView()->GetWeaponDisplay(5)->isUse());
    EXPECT_EQ(display.slots().currentWeapon(), nullptr);
}

// ---- the left hand and the fire sound ----

// The model's IK pass reaches the view through the display object: a living player's left hand
// takes the grip of the gun in hand and follows it; a dead player's is left where it was.
TEST(PlayerDisplayTest, TheIKPassPinsALivingPlayersLeftHandToTheGripAndLeavesADeadOnesAlone) {
    using engine::animation::AvatarIKGoal;
    DisplayFixture rig;
    PlayerDisplayObject& display = rig.Make(8);
    display.slots().SetWeapon(BuildViewRigGun(), 0, 201, 0, false);
    display.slots().TakeOutWeapon(0);
    engine::animation::Animator* animator = display.PlayerView()->playerAnimationController().animator();
    ASSERT_NE(animator, nullptr);
    // The grip is looked up inside the gun in hand, so the comparison below is with the node on
    // the displayed weapon and not with one of the template.
    const engine::Transform* grip =
        WeaponDisplayBase::FindNode(display.PlayerView()->GetWeaponDisplay(0)->weaponRoot(), "leftHandGrab");
    ASSERT_NE(grip, nullptr);
    engine::Transform& root = *display.rig().GetPlayerTransform();

    // The IK pass runs within the engine's step. The goal can be read afterwards and is valid for
    // the grip's position in that step.
    rig.Step();
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), grip->position());
    // Moving the root by 1 m carries the gun and its grip along. The goal must be the new place,
    // which shows that it is set again in each pass and not once at the take-out.
    root.SetPosition(root.position() + Vector3(1, 0, 0));
    rig.Step();
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), grip->position())
        << "the hand follows the grip";

    rig.players.values(8).SetIsAlive(false);
    // The position is noted after the death and before the move. The grip then moves another metre
    // away, and a goal that still followed it would differ from this value.
    const Vector3 held = animator->GetIKPosition(AvatarIKGoal::LeftHand);
    root.SetPosition(root.position() + Vector3(1, 0, 0));
    rig.Step();
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), held) << "a dead player's hand is not pinned";
}

// However many shots fall into one physics step, one fire sound plays; the next step may play one.
TEST(PlayerDisplayTest, OneFireSoundPerPhysicsStep) {
    namespace cols = ::kestrow::data::testing::columns;
    DisplayFixture rig;
    // The sound is found through a chain of rows: gun 201 names gun audio 3, which names sound 30
    // for firing, and that row has the clip's path. If one link is missing there is no sound to
    // count.
    data::testing::DataFixture::Load<config::TableGun>(
        cols::kTableGun, R"({"id": 201, "gunAudioID": 3, "animationID": 1001, "animationIDFemale": 1001})");
    data::testing::DataFixture::Load<presentation::TableGunAudio>(
        R"(["id:int", "fireID:int", "headShot:int", "bodyShot:int", "clipOutID:int", "clipInID:int",
            "slideID:int"])",
        R"([3, 30, 0, 0, 0, 0, 0])");
    data::testing::DataFixture::Load<presentation::TableAudio>(
        R"(["id:int", "name:string", "path:string", "volume:float", "pitch:float", "type:int",
            "minDistance:float", "maxDistance:float", "loop:int", "prioity:int", "timeLength:float",
            "forButton:bool"])",
        R"([30, "shot", "Audio/shot", 1, 1, 0, 10, 50, 0, 3, 1, false])");
    auto& audio = presentation::AudioManager::CreateInstance();
    audio.SetClipLoader([](const std::string& path, std::function<void(presentation::AudioClipPtr)> done) {
        auto clip = std::make_shared<engine::audio::AudioClip>();
        clip->name = path;
        // At 10 s the clip outlasts the test, so a sound once started is still listed when the
        // count is taken.
        clip->length = 10;
        done(clip);
    });
    PlayerDisplayObject& display = rig.Make(9);
    display.slots().SetWeapon(BuildViewRigGun(), 0, 201, 0, false);
    display.slots().TakeOutWeapon(0);
    ASSERT_NE(display.slots().currentWeapon()->weaponAudios(), nullptr);

    // Three shots without a physics step between them leave one sound. The limit is lifted by
    // FixedUpdate(), not by the time passed to the call.
    for (int shot = 0; shot < 3; ++shot) {
        display.effects().PlayFireAudio(0);
    }
    EXPECT_EQ(audio.playingAudios().size(), 1u);
    // Called by hand, as no engine step is made here. The two shots after it add one more sound,
    // so the total is 2 and not 3.
    display.FixedUpdate();
    display.effects().PlayFireAudio(0.1f);
    display.effects().PlayFireAudio(0.1f);
    EXPECT_EQ(audio.playingAudios().size(), 2u);
}

// The body's sounds are its hero's: the display's jump, landing, melee and death each play its
// role row's sound through the player's own sound player.
TEST(PlayerDisplayTest, TheBodysSoundsAreItsHerosRoleRow) {
    namespace cols = ::kestrow::data::testing::columns;
    DisplayFixture rig;
    data::testing::DataFixture::Load<presentation::TableAudio>(
        R"(["id:int", "name:string", "path:string", "volume:float", "pitch:float", "type:int",
            "minDistance:float", "maxDistance:float", "loop:int", "prioity:int", "timeLength:float",
            "forButton:bool"])",
        R"([31, "jump", "Audio/31", 1, 1, 0, 3, 50, 0, 3, 1, false],
           [32, "land", "Audio/32", 1, 1, 0, 3, 50, 0, 3, 1, false],
           [33, "melee", "Audio/33", 1, 1, 0, 3, 50, 0, 3, 1, false],
           [34, "death", "Audio/34", 1, 1, 0, 3, 50, 0, 3, 1, false])");
    // The role row with id 7 ties the four events to sounds 31 to 34. Each event has a number of
    // its own, so a mix-up of two columns would show in the counts.
    data::testing::DataFixture::Load<presentation::TableRoleAudio>(
        R"(["id:int", "zhushi:string", "dead:int", "jumpBegin:int", "jumpLand:int", "hurtFire:int",
            "stepLeftStone:int", "stepRightStone:int", "stepLeftWood:int", "stepRightWood:int",
            "stepLeftMetal:int", "stepRightMetal:int", "stepLeftGlass:int", "stepRightGlass:int",
            "changeGun:int", "melee:int"])",
        R"({"id": 7, "dead": 34, "jumpBegin": 31, "jumpLand": 32, "melee": 33})");
    // This row leads from the hero to its sounds: its audioPath holds the id of the role row
    // loaded above.
    data::testing::DataFixture::Load<config::TableProfessionModel>(
        cols::kTableProfessionModel, R"({"id": 1, "professionID": 0, "skinID": 1, "audioPath": 7})");
    auto& audio = presentation::AudioManager::CreateInstance();
    audio.SetClipLoader([](const std::string& path, std::function<void(presentation::AudioClipPtr)> done) {
        auto clip = std::make_shared<engine::audio::AudioClip>();
        clip->name = path;
        done(clip);
    });
    PlayerDisplayObject& display = rig.Make(9);
    display.drive().PlayJumpSound();
    display.drive().PlayLandSound();
    display.drive().PlayMeleeSound();
    display.drive().PlayDeathSound();
    // Comparing the whole map shows that each sound played exactly once and that no other sound
    // came with it.
    EXPECT_EQ(audio.playedById(), (std::map<int, int>{{31, 1}, {32, 1}, {33, 1}, {34, 1}}));
}

// A remote player's skinning follows its distance from the camera, looked at every fifth frame:
// two bones within 8 m, one beyond them or at the lowest quality.
TEST(PlayerDisplayTest, ARemotePlayersSkinningFollowsItsDistanceFromTheCamera) {
    using engine::rendering::SkinQuality;
    using presentation::Quality;
    DisplayFixture rig;
    framework::GameFacade& registry = *framework::GameFacade::instance();
    auto world = std::make_shared<BattleSceneProxy>(BattleSceneServices{});
    // The display reaches the world through the registry, so the proxy is registered before the
    // player is made.
    registry.RegisterProxy(world);
    auto& quality = presentation::QualityManager::CreateInstance();
    GameObject& camera = GameObject::Create("Camera");
    // The fixture hands out this camera through its lambda. Moving the object later is enough;
    // nothing needs to be set again.
    rig.camera = &camera;
    PlayerDisplayObject& display = rig.Make(10);
    ASSERT_TRUE(world->playerSubManager().Add(10, *rig.players.entities.at(10).Get(), false));
    const auto* body = display.PlayerView()
                           ->modelController()
                           .playerModel()
                           ->transform()
                           .Find("Body")
                           ->gameObject()
                           .GetComponent<engine::rendering::SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    // The distances go out to 8.5 m and back to 7.5 m, so the change to one bone has to be
    // reversible. The last row is as near as the first and differs in quality alone, which is
    // enough to bring it down to one bone.
    const struct {
        Quality level;
        float distance;
        SkinQuality bones;
    } cases[] = {
        {Quality::High, 5, SkinQuality::Bone2},
        {Quality::High, 8.5f, SkinQuality::Bone1},
        {Quality::High, 7.5f, SkinQuality::Bone2},
        {Quality::Low, 5, SkinQuality::Bone1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        quality.SetQuality(c.level, false, false);
        camera.transform().SetPosition(display.rig().GetPlayerTransform()->position() +
                                       Vector3(0, 0, c.distance));
        // Five frames contain one look at the distance wherever the counter stood when the case
        // began. With fewer, a case could still see the result of the one before it.
        for (int frame = 0; frame < 5; ++frame) {
            rig.Step();
            display.Update();  // as the player's controller does each frame
        }
        EXPECT_EQ(body->quality, c.bones);
    }
    // The registry is reached through a global instance, so the proxy is taken out again at the
    // end and is not left registered by this test.
    registry.UnRegisterProxy<BattleSceneProxy>();
}

// ---- camera anchors and shakes ----

TEST(PlayerDisplayTest, TheHeadAnchorSinksWhileSquattingAtTheCrouchRateDownToItsFloor) {
    DisplayFixture rig;
    PlayerDisplayObject& display = rig.Make(6);
    GameObject& camera = GameObject::Create("Camera");
    // The expected heights are given relative to the configured offset, so a change of that offset
    // does not break the test.
    const float top = presentation::CameraConfigRuntime::kPlayerRootToHeadOffset.y;
    // From the start height (1.63) the anchor first climbs to its top.
    rig.Step(1.0);
    // The result is dropped on purpose. The reading itself moves the anchor by the time that has
    // passed, so it has to take place before the squat starts.
    display.rig().headPos(camera.transform());
    display.drive().SetIsSquat(true);
    rig.Step(0.25);
    // A quarter of a second at 0.8 m/s lowers the anchor by 0.2 m.
    EXPECT_NEAR(display.rig().headPos(camera.transform()).y, top - 0.2f, 1e-4f);  // 0.8 m/s
    rig.Step(1.0);
    // Another full second would lower it by 0.8 m more, but it stops at 0.4 m below the top.
    EXPECT_NEAR(display.rig().headPos(camera.transform()).y, top - 0.4f, 1e-4f);
    display.drive().SetIsSquat(false);
    rig.Step(0.25);
    // Standing up climbs at the same rate: from 0.4 m below the top, 0.25 s brings it back to 0.2
    // m below.
    EXPECT_NEAR(display.rig().headPos(camera.transform()).y, top - 0.2f, 1e-4f);
    // The camera reads the anchor more than once a frame: it still sinks one step a frame.
    display.drive().SetIsSquat(true);
    rig.Step(0.125);
    display.rig().headPos(camera.transform());
    // In 0.125 s the anchor sinks 0.1 m, from 0.2 to 0.3 m below the top. If each reading moved
    // it, the second one in the same frame would already give 0.4.
    EXPECT_NEAR(display.rig().headPos(camera.transform()).y, top - 0.3f, 1e-4f);
}

TEST(PlayerDisplayTest, ShakesPlayTheirClipOnTheLocalRigOnly) {
    DisplayFixture rig;
    // The second argument makes player 1 the main player. The camera rig exists for that one
    // alone, and player 2 has to do without it in every call below.
    PlayerDisplayObject& local = rig.Make(1, true);
    PlayerDisplayObject& remote = rig.Make(2);
    ASSERT_NE(local.rig().cameraAnimation(), nullptr);
    EXPECT_EQ(remote.rig().cameraAnimation(), nullptr);
    auto* animation = local.rig().cameraAnimation()->GetComponent<engine::animation::Animation>();
    EXPECT_TRUE(animation->IsPlaying("InitPose"));
    local.rig().PlayCameraShake(static_cast<int>(CameraShake::CenterShake), 0.7f);
    EXPECT_TRUE(animation->IsPlaying("HurtFrontShake"));
    // The shake sits on a higher layer than the rest pose, so both can play at once and the pose
    // is still there when the shake ends.
    EXPECT_EQ((*animation)["HurtFrontShake"]->layer, 1);
    EXPECT_TRUE(animation->IsPlaying("InitPose"));  // the rest pose stays under the shake
    remote.rig().PlayCameraShake(static_cast<int>(CameraShake::CenterShake), 0.7f);
    // A number without a shake gives an empty name, not a null pointer, so the result can be used
    // as a string directly.
    EXPECT_STREQ(battle::DisplayRig::CameraShakeClip(9), "");
    // The offset starts at an unlikely value, because the player without a rig must leave it
    // untouched. A zero would not show whether it had been written.
    Vector3 offset(9, 9, 9);
    EXPECT_EQ(remote.rig().GetCameraAnim(offset), engine::Quaternion::identity());
    EXPECT_EQ(offset, Vector3(9, 9, 9));
}

// ---- the animation drive ----

TEST(PlayerDisplayTest, TheMovementBlendScalesByAimModeClampsAndKeepsBackwardDiagonals) {
    // Outside aim the blend is half the speed, in aim it is the speed itself, and 2 is the limit:
    // 4 m/s forward gives 2 in both modes. The diagonal has velocity (2.4, 0, -1), which halves to
    // (1.2, -0.5); its backward part is then raised to the size of the side part, giving (1.2,
    // -1.2).
    const struct {
        const char* name;
        Vector3 velocity;
        bool aim;
        engine::Vector2 blend;
    } cases[] = {
        {"4 m/s forward outside aim", {0, 0, 4}, false, {0, 2}},
        {"4 m/s forward in aim, clamped", {0, 0, 4}, true, {0, 2}},
        {"2 m/s forward in aim", {0, 0, 2}, true, {0, 2}},
        {"2 m/s forward outside aim", {0, 0, 2}, false, {0, 1}},
        // side 1.2, forward -0.5 outside aim (k = s / 2)
        {"backward diagonal", Vector3(1.2f, 0, -0.5f).normalized() * 2.6f, false, {1.2f, -1.2f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayFixture rig;
        PlayerDisplayObject& display = rig.Make(7);
        PlayerStateForAnimation state;
        state.aimMode = c.aim ? data::EAimMode::SightMode : data::EAimMode::NormalMode;
        // The state brings the aim mode and the velocity comes separately. Both are set before the
        // first update, which passes on the mode that the second one then uses for the scale.
        display.drive().SetPlayerState(state);
        display.drive().SetVelocity(c.velocity);
        display.Update();
        display.Update();  // the aim flag reaches the animation in the first frame
        EXPECT_NEAR(display.animationDrive().targetMoveDir().x, c.blend.x, 1e-4f);
        EXPECT_NEAR(display.animationDrive().targetMoveDir().y, c.blend.y, 1e-4f);
    }
}

TEST(PlayerDisplayTest, SmallSideChangesAreHeldAndAZeroIsSentAtOnce) {
    DisplayFixture rig;
    PlayerDisplayObject& display = rig.Make(8);
    display.drive().SetPlayerState(PlayerStateForAnimation{});
    display.drive().SetVelocity({2, 0, 0});  // side 1 outside aim
    display.Update();
    EXPECT_NEAR(display.animationDrive().targetMoveDir().x, 1.0f, 1e-5f);
    // A velocity of 2.08 makes a side value of 1.04. The difference of 0.04 is small enough to be
    // held back, so the target stays at 1.
    display.drive().SetVelocity({2.08f, 0, 0});  // side 1.04
    display.Update();
    EXPECT_NEAR(display.animationDrive().targetMoveDir().x, 1.0f, 1e-5f);
    // A stop is a far larger change and must arrive in full within one update, or the feet would
    // go on moving under a player who stands still.
    display.drive().SetVelocity({0, 0, 0});
    display.Update();
    EXPECT_EQ(display.animationDrive().targetMoveDir().x, 0.0f);
}

TEST(PlayerDisplayTest, ADeadPlayerTakesNoAnimationRecord) {
    DisplayFixture rig;
    PlayerDisplayObject& display = rig.Make(9);
    // The player is dead when the record arrives and alive again before the update. The zeros
    // below therefore show that the record was refused on arrival, and not that the update passed
    // over a dead player.
    rig.players.values(9).SetIsAlive(false);
    PlayerStateForAnimation state;
    state.aimX = 0.5f;
    state.moveSpeed = 3;
    display.drive().SetPlayerState(state);
    rig.players.values(9).SetIsAlive(true);
    display.Update();
    EXPECT_EQ(display.animationDrive().aimPose().x, 0.0f);
    EXPECT_EQ(display.animationDrive().smoothSpeed(), 0.0f);
}

TEST(PlayerDisplayTest, TheDeathChoiceFollowsTheRatioAndTheKillKind) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The kill kind is looked at along with the ratio. For kind 0 the ratio decides: 0.05 gives
    // the light death without a turn, 0.5 and 1 the heavy one with a turn. Kinds 1, 2 and 4 bring
    // their own death even at 0.01 or 0.05.
    const struct {
        const char* name;
        int killType;
        float ratio;
        data::KillType way;
        bool turn;
    } cases[] = {
        {"ratio 0.05", 0, 0.05f, data::KillType::Level1DeadB, false},
        {"ratio 0.5", 0, 0.5f, data::KillType::Level2DeadFront, true},
        {"ratio 1", 0, 1.0f, data::KillType::Level2DeadFront, true},
        {"headshot, small ratio", 1, 0.01f, data::KillType::HeadShot, true},
        {"explosion", 2, 0.05f, data::KillType::FrontKillFly, true},
        {"hunt", 4, 0.05f, data::KillType::Hunt, false},
        // A maximum of 0 hit points or a broken damage from the server: no push, no NaN.
        {"NaN ratio", 0, nan, data::KillType::Level1DeadB, false},
        {"infinite ratio", 0, inf, data::KillType::Level1DeadB, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto choice = DisplayAnimationDrive::ChooseDeath(c.killType, c.ratio);
        EXPECT_EQ(choice.killWay, c.way);
        EXPECT_EQ(choice.turn, c.turn);
        // The ratio goes on to the push, where a NaN or an infinity would spread into velocities
        // and positions. A comparison with NaN is false, so a plain limit check could let it
        // through.
        EXPECT_TRUE(std::isfinite(choice.ratio));
    }
}

TEST(PlayerDisplayTest, ADeathTurnsTheBodyToTheFireAndABrokenDirectionLeavesItFinite) {
    DisplayFixture rig;
    PlayerDisplayObject& display = rig.Make(10);
    // The direction also points upwards, but the turn uses the level part. Had the height been
    // kept, the forward x would be about 0.89 and not 1.
    display.drive().PlayDie(true, Vector3(1, 0.5f, 0), 1, 0.5f);
    EXPECT_NEAR(display.rig().GetPlayerTransform()->forward().x, 1.0f, 1e-4f);
    EXPECT_FALSE(display.rig().shadow()->activeSelf());
    EXPECT_TRUE(display.startFly());
    // A ratio of 0.5 results in the lowest flight speed, so the start of the flight has a floor
    // and does not fade towards 0.
    EXPECT_FLOAT_EQ(display.drive().flySpeed(), PlayerViewBase::PUNCH_SPEED_MIN);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The second death meets a body that has already been turned. Normalizing a direction with NaN
    // gives NaN again, and a rotation made from it would spoil the transform for good.
    display.drive().PlayDie(true, Vector3(nan, 0, nan), 2, 0.5f);
    const Vector3 forward = display.rig().GetPlayerTransform()->forward();
    EXPECT_TRUE(std::isfinite(forward.x) && std::isfinite(forward.z));
}

TEST(PlayerDisplayTest, HurtSidesAndAHitWithoutDirection) {
    DisplayFixture rig;
    PlayerDisplayObject& display = rig.Make(11);
    // The player stands unturned, so x is the side: a hit from +x gives 3 and one from -x gives 2.
    // Everything else, including a zero direction and a NaN, ends at 0, which is also the answer
    // for the front.
    const struct {
        Vector3 from;
        int direction;
    } cases[] = {
        {{1, 0, 0}, 3}, {{-1, 0, 0}, 2},
        {{0, 0, 1}, 0}, {{0, 0, -1}, 0},  // from behind, the same as from the front
        {{0, 0, 0}, 0}, {{std::numeric_limits<float>::quiet_NaN(), 0, 0}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(display.animationDrive().HurtDirection(c.from), c.direction) << c.from.x << "," << c.from.z;
    }
}

// ---- looks and effects ----

TEST(PlayerDisplayTest, RebelAddsAPassAndTheCloakReplacesTheMaterialsUntilTheFadeEnds) {
    DisplayFixture rig;
    // The cloak's template is shelved here because the fixture has none. It is there before the
    // player is made, so it can be found whenever the looks ask for it.
    GameObject& cloak = rig.Shelve("Material/Vfx_TacticalCamouflage_self");
    auto invisible = std::make_shared<engine::rendering::Material>(nullptr);
    cloak.AddComponent<engine::rendering::MeshRenderer>().SetSharedMaterials({invisible});
    PlayerDisplayObject& display = rig.Make(1, true);
    const auto& cached = display.looks().cachedRendererMaterials();
    ASSERT_EQ(cached.size(), 1u);  // the body; the hit boxes have no renderer
    // The pointer is the key of the cache entry. It stays valid through this test because looks
    // exchange materials and not the renderer.
    engine::rendering::Renderer* body = cached.begin()->first;
    display.looks().BecomeRebel();
    // The body has two materials of its own and the rebel's pass is added behind them. Taking it
    // off again must leave exactly those two.
    ASSERT_EQ(body->sharedMaterials().size(), 3u);
    EXPECT_EQ(body->sharedMaterials().back(), rig.rebelMaterial);
    display.looks().BecomeOriginal();
    EXPECT_EQ(body->sharedMaterials().size(), 2u);

    display.looks().BecomeInvisible();
    // The cloak puts its single material in the place of the two, unlike the rebel look, which
    // adds to them.
    ASSERT_EQ(body->sharedMaterials().size(), 1u);
    EXPECT_EQ(body->sharedMaterials().front(), invisible);
    engine::rendering::MaterialPropertyBlock block;
    body->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture("_MainTex"), "skin");  // the own texture carried over
    // 80 steps of 0.02 s make 1.6 s, a little more than the fade takes, so it has ended and the
    // factor stands at 1.
    for (int i = 0; i < 80; ++i) {
        rig.Step();
        display.Update();
    }
    EXPECT_EQ(display.looks().visibleFadeType(), InvisibleFadeType::None);
    EXPECT_FLOAT_EQ(display.looks().fadeInvisibleFactor(), 1.0f);
    display.looks().BecomeVisible();
    // Uses steps of 0.025 s so that the times below come out even. Each round advances the engine
    // first and then the display, which reads the time that has passed.
    const auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            rig.Step(0.025);
            display.Update();
        }
    };
    run(30);  // 0.75 s
    auto* shadow = display.rig().shadow()->GetComponent<engine::rendering::Renderer>();
    shadow->GetPropertyBlock(block);
    // Half of the fade's 1.5 s has gone by, so the shadow's alpha is at 0.5. The shadow fades
    // along with the body.
    EXPECT_NEAR(block.GetFloat("_MultiplyAlpha"), 0.5f, 1e-4f);
    run(29);
    EXPECT_EQ(display.looks().visibleFadeType(), InvisibleFadeType::FadeOut);  // 1.475 s
    // The frames add up to 61, or 1.525 s, just past the end. At 59 frames, 1.475 s, the fade was
    // still running, so the two checks enclose its length.
    run(2);
    EXPECT_EQ(display.looks().visibleFadeType(), InvisibleFadeType::None);
    EXPECT_EQ(body->sharedMaterials().size(), 2u);  // the own materials back
}

// A renderer destroyed behind the looks' back (a gun or model replaced at a hero change) leaves
// the cache instead of being reached again by the next look.
TEST(PlayerDisplayTest, ARendererDestroyedWhileCachedIsForgottenByEveryLook) {
    DisplayFixture rig;
    PlayerDisplayObject& display = rig.Make(14);
    ASSERT_EQ(display.looks().cachedRendererMaterials().size(), 1u);
    engine::rendering::Renderer* body = display.looks().cachedRendererMaterials().begin()->first;
    // Destroys the renderer at once, not at the end of a frame. From here on the local pointer and
    // the key in the cache refer to nothing, and neither may be followed.
    engine::Object::DestroyImmediate(body);
    display.looks().BecomeRebel();
    display.looks().BecomeOriginal();
    display.looks().ShowGrenadeCautionEffect(true);
    EXPECT_TRUE(display.looks().cachedRendererMaterials().empty());
}

TEST(PlayerDisplayTest, TheGrenadeWarningTintsRedAndRestoresTheOwnColour) {
    DisplayFixture rig;
    PlayerDisplayObject& display = rig.Make(12);
    engine::rendering::Renderer* body = display.looks().cachedRendererMaterials().begin()->first;
    engine::rendering::MaterialPropertyBlock block;
    display.looks().ShowGrenadeCautionEffect(true);
    body->GetPropertyBlock(block);
    // The tint is written to the renderer's property block, so the test reads it from there. The
    // shared material keeps its colour, which is what makes the way back possible.
    EXPECT_EQ(block.GetColor("_Color"), engine::Color(1, 0, 0, 1));
    display.looks().ShowGrenadeCautionEffect(false);
    body->GetPropertyBlock(block);
    // This is the colour the fixture gave to the body's first material, not a plain white.
    EXPECT_EQ(block.GetColor("_Color"), engine::Color(0.2f, 0.4f, 0.6f, 1));
}

TEST(PlayerDisplayTest, BuffEffectsLastTheirTimeOneSecondWhenGivenNoneAndAreReused) {
    DisplayFixture rig;
    PlayerDisplayObject& display = rig.Make(13);
    display.effects().PlayBuffEffect(70, 0);
    const auto* buff = display.effects().buffEffect(70);
    ASSERT_NE(buff, nullptr);
    // A time of 0 does not mean endless or nothing at all: the effect is given 1 s.
    EXPECT_FLOAT_EQ(buff->playTime, 1.0f);
    EXPECT_TRUE(buff->enable);
    // Placed at the root's offset.
    EXPECT_NEAR(buff->particles->transform().position().y, 1.0f, 1e-5f);
    // The address is kept to compare with later. Playing the effect again must give the same
    // instance with a new time, not a second one beside it.
    GameObject* first = buff->particles.Get();
    display.effects().PlayBuffEffect(70, 3);
    EXPECT_EQ(display.effects().buffEffect(70)->particles.Get(), first);
    EXPECT_FLOAT_EQ(display.effects().buffEffect(70)->playTime, 3.0f);
    // 151 steps of 0.02 s make 3.02 s, just over the 3 s asked for. The entry itself stays and is
    // merely switched off, ready to be used again.
    for (int i = 0; i < 151; ++i) {
        rig.Step();
        display.Update();
    }
    EXPECT_FALSE(display.effects().buffEffect(70)->enable);
    // An instance that went with its scene is asked for once more, and only once.
    engine::Object::DestroyImmediate(first);
    display.effects().PlayBuffEffect(70, 2);
    ASSERT_NE(display.effects().buffEffect(70), nullptr);
    EXPECT_NE(display.effects().buffEffect(70)->particles.Get(), nullptr);
    EXPECT_TRUE(display.effects().buffEffect(70)->enable);
    // An effect without a row makes nothing.
    display.effects().PlayBuffEffect(71, 2);
    // Buff 71 has no effect row, and a failed attempt must not leave an entry without particles
    // behind.
    EXPECT_EQ(display.effects().buffEffect(71), nullptr);
}

TEST(PlayerDisplayTest, TheTacticalVisorMarkLastsUntilHidden) {
    DisplayFixture rig;
    // The fixture's effect table has no row 54, so the test loads one and then runs the preload
    // again, which would otherwise not know of it.
    data::testing::DataFixture::Load<presentation::TableEffectCfg>(
        R"(["id:int", "name:string", "prefabPath:string", "offsetVector3:vector3", "keepTime:float",
            "AttachPoint:string", "forward:string", "loop:int", "radius:float", "needScale:int",
            "scaleFactor:float", "preloadInBattle:int"])",
        R"([54, "visor", "Fx/visor", [0, 0, 0], -1, "null", "", 1, 1, 0, 1, 1])");
    rig.particles.PreLoadParticles();
    PlayerDisplayObject& display = rig.Make(14);
    display.effects().ShowTacticalVisorEffect(true);
    // A single step of 1000 s is far longer than the times used for the other buffs. The mark has
    // to be on after it and go out only with the call that hides it.
    rig.Step(1000.0);
    display.Update();
    ASSERT_NE(display.effects().buffEffect(54), nullptr);
    EXPECT_TRUE(display.effects().buffEffect(54)->enable);
    display.effects().ShowTacticalVisorEffect(false);
    EXPECT_FALSE(display.effects().buffEffect(54)->enable);
}

TEST(PlayerDisplayTest, TheShieldBubbleFadesWithTheShieldFraction) {
    DisplayFixture rig;
    PlayerDisplayObject& display = rig.Make(15);
    ASSERT_NE(display.effects().shieldBubble(), nullptr);
    EXPECT_FALSE(display.effects().shieldBubble()->activeSelf());  // no shield yet
    // The maximum is set before the current value. With 30 of 120 the fraction is 0.25, which
    // becomes the alpha of the particles' start colour.
    rig.players.values(15).SetMaxShield(120);
    rig.players.values(15).SetCurrentShield(30);
    display.Update();
    EXPECT_TRUE(display.effects().shieldBubble()->activeSelf());
    auto* system = display.effects().shieldBubble()->GetComponent<engine::effects::ParticleSystem>();
    EXPECT_FLOAT_EQ(system->main.startColor.a, 0.25f);
    rig.players.values(15).SetCurrentShield(0);
    // There is no update between the empty shield and this call, so the bubble has to be hidden by
    // PlayShieldBroken() itself and not by the next frame.
    display.effects().PlayShieldBroken();
    EXPECT_FALSE(display.effects().shieldBubble()->activeSelf());
}

// ---- the ragdoll ----

struct RagdollRig {
    // Builds a small body: an animator at the root, three bones with collider and rigidbody, and
    // one hit box without a rigidbody. The ragdoll component is added last because it gathers the
    // bones when it is made.
    RagdollRig() {
        root.AddComponent<engine::animation::Animator>();
        for (const char* name : {"Bip002 Pelvis", "Bip002 Head", "Bip002 L Thigh"}) {
            GameObject& bone = GameObject::Create(name, &root.transform());
            // The colliders start switched off and the bodies without gravity. A collider found on
            // later was switched on by the ragdoll, and a body that moves was pushed.
            bone.AddComponent<engine::physics::SphereCollider>().SetEnabled(false);
            bone.AddComponent<engine::physics::Rigidbody>().SetUseGravity(false);
        }
        GameObject& box = GameObject::Create("Box_head", &root.transform());
        box.AddComponent<engine::physics::BoxCollider>();
        ragdoll = &root.AddComponent<RagdollBehaviour>();
    }
    engine::physics::Rigidbody& Body(const char* name) const {
        // Finds direct children of the root by their exact name. A wrong name ends in a null
        // pointer here, so it must match the list in the constructor.
        return *root.transform().Find(name)->gameObject().GetComponent<engine::physics::Rigidbody>();
    }

    // Declared before the root, since the engine it brings must exist when the root object is
    // created and must outlive it.
    data::testing::DataFixture fixture;
    GameObject& root = GameObject::Create("Ragdoll");
    RagdollBehaviour* ragdoll = nullptr;
};

TEST(PlayerDisplayTest, TheRagdollSwitchesItsBodiesAndHitBoxes) {
    RagdollRig rig;
    // Made on an active body, it has gathered the bones and made them kinematic.
    EXPECT_TRUE(rig.ragdoll->initialised());
    EXPECT_EQ(rig.ragdoll->rigidbodies().size(), 3u);
    EXPECT_TRUE(rig.Body("Bip002 Head").isKinematic());
    rig.ragdoll->SetRagdollActive(true, 0);
    ASSERT_EQ(rig.ragdoll->hitBoxes().size(), 1u);
    // Hit boxes and ragdoll bones take turns: with the bodies active the box goes off, and it
    // comes back when they are switched off.
    EXPECT_FALSE(rig.ragdoll->hitBoxes().front()->enabled());
    // The animator has to stop, as it would go on posing the same bones that the physics now
    // moves.
    EXPECT_FALSE(rig.root.GetComponent<engine::animation::Animator>()->enabled());
    engine::physics::Rigidbody& head = rig.Body("Bip002 Head");
    EXPECT_FALSE(head.isKinematic());
    EXPECT_EQ(head.gameObject().layer(), RagdollBehaviour::kRagdollLayer);
    EXPECT_FLOAT_EQ(head.drag, 0.3f);
    EXPECT_FLOAT_EQ(head.angularDrag, 1.0f);
    EXPECT_TRUE(head.gameObject().GetComponent<engine::physics::Collider>()->enabled());
    rig.ragdoll->SetRagdollActive(false, 0);
    EXPECT_TRUE(head.isKinematic());
    EXPECT_TRUE(rig.ragdoll->hitBoxes().front()->enabled());
    EXPECT_TRUE(rig.root.GetComponent<engine::animation::Animator>()->enabled());
    // The layer is not put back with the rest. Code that goes by the layer can't tell from it
    // whether the ragdoll is active.
    EXPECT_EQ(head.gameObject().layer(), RagdollBehaviour::kRagdollLayer);
}

// The pushes, read as the velocity one physics step gives each body.
TEST(PlayerDisplayTest, TheRagdollPushesFollowTheirPattern) {
    const struct {
        const char* name;
        RagdollBehaviour::ForceType type;
        float ratio;
        float pitchDown;
        bool headMoves;
        bool pelvisMoves;
    } cases[] = {
        {"back ignores the ratio", RagdollBehaviour::ForceType::Back, 0, 0, true, false},
        {"all back with ratio 0 pushes nothing", RagdollBehaviour::ForceType::AllBack, 0, 0, false, false},
        {"all back pushes every bone", RagdollBehaviour::ForceType::AllBack, 1, 30, true, true},
        {"none", RagdollBehaviour::ForceType::None, 1, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a new body, so no velocity of an earlier push carries over into the
        // next reading.
        RagdollRig rig;
        rig.root.transform().SetRotation(engine::Quaternion::Euler(c.pitchDown, 0, 0));
        // Type and rotation are set before the activation, because the push is given then and
        // takes its direction from the root.
        rig.ragdoll->forceType = c.type;
        rig.ragdoll->SetRagdollActive(true, c.ratio);
        rig.fixture.engine().Step(0.02);
        const Vector3 head = rig.Body("Bip002 Head").velocity();
        const Vector3 pelvis = rig.Body("Bip002 Pelvis").velocity();
        // A squared speed above a tiny limit counts as moving. The bodies fall under no gravity
        // here, so what one step leaves them with comes from the push.
        EXPECT_EQ(head.sqrMagnitude() > 1e-6f, c.headMoves);
        EXPECT_EQ(pelvis.sqrMagnitude() > 1e-6f, c.pelvisMoves);
        if (c.type == RagdollBehaviour::ForceType::AllBack && c.headMoves) {
            // Pitched down by 30 degrees, the root's forward has a vertical part of half its
            // length. The pelvis must show none of it, so the direction is levelled before the
            // push.
            EXPECT_NEAR(pelvis.y, 0.0f, 1e-4f);  // a downward forward still pushes level
        }
    }
}

// ---- the laser ----

TEST(PlayerDisplayTest, TheLaserDotScaleAndBeamLengthByDistance) {
    // From 10 to 30 m the dot grows by a thousandth of the distance, and at 50 m it is still 0.03.
    // Close up it is larger than that rule gives: 0.003 at 2 m and never under 0.002 in the rows
    // here, so the dot does not vanish.
    const struct {
        float distance;
        float dot;
    } dots[] = {{0.3f, 0.002f}, {1.3f, 0.0025f}, {2, 0.003f}, {10, 0.01f},
                {20, 0.02f},    {30, 0.03f},     {50, 0.03f}};
    for (const auto& c : dots) {
        EXPECT_NEAR(InfraredBehaviour::DotScale(c.distance), c.dot, 1e-6f) << c.distance;
    }
    // The flag says whether something was hit. The lengths fit the distance less 1.5 m, limited to
    // 2 m: 3 gives 1.5, 1.5 gives 0, and 6 would give 4.5 but stops at 2. Without a hit the
    // distance is ignored and the beam has its full 2 m.
    EXPECT_FLOAT_EQ(InfraredBehaviour::BeamLength(3, true), 1.5f);
    EXPECT_FLOAT_EQ(InfraredBehaviour::BeamLength(1.5f, true), 0.0f);
    EXPECT_FLOAT_EQ(InfraredBehaviour::BeamLength(6, true), 2.0f);
    EXPECT_FLOAT_EQ(InfraredBehaviour::BeamLength(0, false), 2.0f);
}

// Both rays hit: the nearer hit ends the beam, whichever layer it is on.
TEST(PlayerDisplayTest, TheLaserTakesTheNearerOfTwoHits) {
    using Hit = InfraredBehaviour::HitPoint;
    // From the origin the hits lie at 5, 8 and 3 m. Each has a normal of its own, so the checks
    // can tell which one was returned by its point or by its normal.
    const Hit box{{0, 0, 5}, {0, 0, -1}};
    const Hit wall{{0, 0, 8}, {0, 1, 0}};
    const Hit nearWall{{0, 0, 3}, {1, 0, 0}};
    const Vector3 from;
    // The box wins at 5 m against 8 m and loses in the next line against 3 m, so neither argument
    // has priority by its position. With one ray empty the other is taken, and with both empty
    // there is no hit.
    EXPECT_EQ(InfraredBehaviour::ChooseHit(from, box, wall)->point, box.point);
    EXPECT_EQ(InfraredBehaviour::ChooseHit(from, box, nearWall)->normal, nearWall.normal);
    EXPECT_EQ(InfraredBehaviour::ChooseHit(from, std::nullopt, wall)->point, wall.point);
    EXPECT_EQ(InfraredBehaviour::ChooseHit(from, box, std::nullopt)->normal, box.normal);
    EXPECT_FALSE(InfraredBehaviour::ChooseHit(from, std::nullopt, std::nullopt).has_value());
}

}  // namespace
}  // namespace kestrow::battle::testing
