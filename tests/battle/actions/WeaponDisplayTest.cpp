// The weapon display on small hand-built models: the node restructuring, the hand attachment, the
// reload clips' speeds, the muzzle reset, the drop, scaling, attaching, hiding and the skinning
// quality, on the manual clock.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/actions/WeaponDisplay3P.h"
#include "engine/animation/Animation.h"
#include "engine/rendering/Renderer.h"
#include "presentation/PresentationTables.h"
#include "tests/data/DataFixture.h"
#include "tests/support/LogCapture.h"

namespace kestrow::battle {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
namespace cols = ::kestrow::data::testing::columns;

// Component-wise, so a failure names the axis.
#define EXPECT_WEAPON_VECTOR_NEAR(a, b, tolerance)   \
    do {                                             \
        const ::kestrow::engine::Vector3 got = (a);  \
        const ::kestrow::engine::Vector3 want = (b); \
        EXPECT_NEAR(got.x, want.x, tolerance);       \
        EXPECT_NEAR(got.y, want.y, tolerance);       \
        EXPECT_NEAR(got.z, want.z, tolerance);       \
    } while (false)

// Init takes these two ids, and both need rows in the fixture's tables: 101 in the gun and gun
// data tables, 1011 in the model table, where its gunID points back to 101. Change an id and its
// rows together.
constexpr int kRifleID = 101;
constexpr int kRifleModelID = 1011;

// The clip carries only a name and a length, with no bone curves, so playing it moves no node and
// a test can pose the bones by hand. The length is what the expected speeds are worked out from.
std::shared_ptr<engine::animation::AnimationClip> WeaponClip(const char* name, float length) {
    auto clip = std::make_shared<engine::animation::AnimationClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

// A hero with its right hand, and the player's own muzzle and shell points under it.
struct WeaponDisplayHero {
    // The references are initialized in declaration order and each child names its parent's
    // transform, so a parent has to stay declared above its children.
    GameObject& root = GameObject::Create("hero");
    GameObject& hand = GameObject::Create("Bip003 R Hand", &root.transform());
    GameObject& muzzle = GameObject::Create("Gunfire_fx_point", &hand.transform());
    GameObject& shell = GameObject::Create("Bullet_fx_point", &hand.transform());
    WeaponDisplayHero() {
        // A value other than 0, so that a gun node which took the hero's layer differs from the
        // inactive mesh, which is expected to stay on 0.
        root.SetLayer(9);
        // Away from the origin, so a world position taken from the hand cannot be confused with
        // one left at zero.
        hand.transform().SetLocalPosition({0.4f, 1.3f, 0.1f});
        muzzle.transform().SetLocalPosition({0, 0, 0.3f});
    }
};

// A gun as the content makes it: root, "Weapon", "Bone_Gun_Holder" with the mesh, muzzle, shell
// point and cartridge bone, a clip animation with the reload and chambering clips.
struct WeaponDisplayGun {
    GameObject& root = GameObject::Create("rifle");
    GameObject& weapon = GameObject::Create("Weapon", &root.transform());
    GameObject& holder = GameObject::Create("Bone_Gun_Holder", &weapon.transform());
    GameObject& mesh = GameObject::Create("rifle_mesh", &holder.transform());
    GameObject& muzzle = GameObject::Create("Gunfire_fx_point", &holder.transform());
    GameObject& shell = GameObject::Create("Bullet_fx_point", &holder.transform());
    GameObject& cartridge = GameObject::Create("Bone_cartridge", &holder.transform());
    GameObject& grip = GameObject::Create("leftHandGrab", &holder.transform());
    // Declared after the game objects because its initializer uses mesh; the animation below needs
    // root in the same way. With the animation on root, a curve's path starts at "Weapon".
    engine::rendering::SkinnedMeshRenderer& skin =
        mesh.AddComponent<engine::rendering::SkinnedMeshRenderer>();
    engine::animation::Animation& animation = root.AddComponent<engine::animation::Animation>();
    WeaponDisplayGun() {
        // Nothing may play before the display starts it, otherwise the isPlaying checks would see
        // a clip that no Play call asked for.
        animation.playAutomatically = false;
        // The second argument is the key by which tests find the state, not the clip's own name.
        // Only a reload and a chambering clip exist; the test for PlayReloadWithShield relies on
        // the lack of a third.
        animation.AddClip(WeaponClip("Rifle_Reload", 2.0f), "WeaponReload");
        animation.AddClip(WeaponClip("Rifle_Chambering", 0.5f), "WeaponChambering");
        // These rest positions come back as literal expected values, the holder's in the drop test
        // and the cartridge's in the put-away test, so change them together.
        holder.transform().SetLocalPosition({0.02f, 0.03f, 0.12f});
        muzzle.transform().SetLocalPosition({0, 0.05f, 0.75f});
        cartridge.transform().SetLocalPosition({0, -0.05f, 0.3f});
    }
};

// The services handed to a display capture this fixture. Each test keeps its display in a local
// variable, so the display is gone before the fixture's members are.
class WeaponDisplayTest : public ::testing::Test {
protected:
    // The member `fixture` is already built when this body runs, so the rows are loaded with the
    // data fixture in place and before a test can call Init.
    WeaponDisplayTest() {
        // Gun 101 leads through gunAudioID 5 to the audio row whose fireID is 77; the other guns
        // name no audio row.
        data::testing::DataFixture::Load<config::TableGun>(
            cols::kTableGun, R"({"id": 101, "gunAudioID": 5}, {"id": 102}, {"id": 103}, {"id": 104})");
        // Mind the overlap of ids and types: gun 101 has type 1, while type 101 belongs to gun
        // 102. The types of guns 102 to 104 are the ones expected to hide when put away.
        data::testing::DataFixture::Load<config::TableGunData>(
            cols::kTableGunData, R"({"id": 101, "gunTypeID": 1}, {"id": 102, "gunTypeID": 101},
                                    {"id": 103, "gunTypeID": 102}, {"id": 104, "gunTypeID": 103})");
        // Both scales differ from 1 and from each other, so a test can tell the female value, the
        // male value and an untouched scale apart.
        data::testing::DataFixture::Load<config::TableGunModel>(
            cols::kTableGunModel, R"({"id": 1011, "gunID": 101, "boneScale": 0.9, "boneScaleMale": 1.1})");
        data::testing::DataFixture::Load<presentation::TableGunAudio>(
            R"(["id:int", "fireID:int", "headShot:int", "bodyShot:int", "clipOutID:int", "clipInID:int",
                "slideID:int"])",
            R"({"id": 5, "fireID": 77})");
    }

    // Builds the display with recording services: each question about playing clips lands in
    // askedMain and each preloaded sound in preloaded. Restructuring of the model happens in here,
    // so poses to compare against must be set or read before the call.
    std::unique_ptr<WeaponDisplay3P> Make(GameObject* model, bool isMain = true,
                                          std::optional<AttachInfo::Item> attach = std::nullopt) {
        WeaponDisplayServices services;
        // A main player's display may always play clips; another's only if remotePlaysClips is
        // set. The flag is read when the service is called, so set it before Make.
        services.playWeaponAnimation = [this](bool main) {
            askedMain.push_back(main);
            return main || remotePlaysClips;
        };
        services.preloadFireSound = [this](const presentation::TableGunAudio& row) {
            preloaded.push_back(row.fireID);
        };
        return std::make_unique<WeaponDisplay3P>(model, std::move(attach), isMain, std::move(services));
    }

    data::testing::DataFixture fixture;
    std::vector<bool> askedMain;
    std::vector<int> preloaded;
    bool remotePlaysClips = false;
};

TEST_F(WeaponDisplayTest, AModelWithoutHolderNodesGetsBothAndKeepsItsPose) {
    WeaponDisplayHero hero;
    GameObject& parent = GameObject::Create("parent");
    GameObject& model = GameObject::Create("bare", &parent.transform());
    model.transform().SetLocalPosition({1, 2, 3});
    // The turn and the offset both matter: the mesh sits 0.5 along the model's turned axis, so
    // losing either the rotation or the position in the restructuring would shift its world
    // position.
    model.transform().SetLocalRotation(Quaternion::Euler({0, 90, 0}));
    GameObject& mesh = GameObject::Create("mesh", &model.transform());
    mesh.AddComponent<engine::rendering::MeshRenderer>();
    mesh.transform().SetLocalPosition({0, 0, 0.5f});
    // Read before Make, because the constructor already moves the mesh under the new holder.
    const Vector3 meshBefore = mesh.transform().position();

    auto display = Make(&model);

    ASSERT_NE(display->boneGunHolder(), nullptr);
    ASSERT_NE(display->weaponNode(), nullptr);
    EXPECT_EQ(display->weaponNode()->parent(), &model.transform());
    EXPECT_EQ(display->boneGunHolder()->transform().parent(), display->weaponNode());
    // The model's pose moved to the weapon node; what the model held hangs from the holder.
    EXPECT_WEAPON_VECTOR_NEAR(display->weaponNode()->localPosition(), Vector3(1, 2, 3), 1e-5f);
    EXPECT_WEAPON_VECTOR_NEAR(model.transform().localPosition(), Vector3::zero(), 1e-6f);
    EXPECT_TRUE(mesh.transform().IsChildOf(display->boneGunHolder()->transform()));
    EXPECT_WEAPON_VECTOR_NEAR(mesh.transform().position(), meshBefore, 1e-5f);
    // The plain MeshRenderer is collected too, and the two added nodes bring no renderer of their
    // own.
    EXPECT_EQ(display->meshRenderers().size(), 1u);
}

TEST_F(WeaponDisplayTest, AModelWithItsNodesKeepsThemAndInitHangsItFromTheRightHand) {
    WeaponDisplayHero hero;
    WeaponDisplayGun gun;
    // The offset must pass to the existing weapon node, which starts at zero and so ends at
    // exactly 0.1, while the root sits at zero under the hand.
    gun.root.transform().SetLocalPosition({0.1f, 0, 0});
    // Switched off before Init, since that is when the layer is handed down.
    gun.mesh.SetActive(false);

    auto display = Make(&gun.root);
    display->Init(&hero.root, kRifleID, kRifleModelID, false, false);

    // Pointer equality shows that the existing nodes are used and no second pair is made.
    EXPECT_EQ(display->boneGunHolder(), &gun.holder);
    EXPECT_EQ(display->weaponNode(), &gun.weapon.transform());
    EXPECT_EQ(gun.root.transform().parent(), &hero.hand.transform());
    EXPECT_WEAPON_VECTOR_NEAR(gun.root.transform().localPosition(), Vector3::zero(), 1e-6f);
    EXPECT_WEAPON_VECTOR_NEAR(gun.weapon.transform().localPosition(), Vector3(0.1f, 0, 0), 1e-6f);
    EXPECT_EQ(display->firePoint(), &gun.muzzle.transform());
    EXPECT_EQ(display->shellPoint(), &gun.shell.transform());
    EXPECT_EQ(display->leftHandIKForMale(), &gun.grip.transform());
    // The active nodes take the player's layer; an inactive one keeps its own.
    EXPECT_EQ(gun.holder.layer(), 9);
    EXPECT_EQ(gun.mesh.layer(), 0);
    // Exactly one entry: the sound is preloaded once, reached through gun 101's audio row.
    EXPECT_EQ(preloaded, std::vector<int>{77});
    // The fourth argument of Init is the female flag; false selects boneScaleMale, 1.1, on all
    // three axes.
    EXPECT_WEAPON_VECTOR_NEAR(display->boneScale(), Vector3(1.1f, 1.1f, 1.1f), 1e-6f);
}

TEST_F(WeaponDisplayTest, ADisplayWithoutAModelFiresFromThePlayersOwnPoints) {
    WeaponDisplayHero hero;
    auto display = Make(nullptr);
    display->Init(&hero.root, kRifleID, kRifleModelID, false, false);

    // With no model to search, the points come from the nodes of the same names under the hero's
    // hand.
    EXPECT_EQ(display->firePoint(), &hero.muzzle.transform());
    EXPECT_EQ(display->shellPoint(), &hero.shell.transform());
    // These calls have no result to compare; they must simply return when there is no model.
    display->Show(true);
    display->Update();
    display->Drop();
    display->DestroyModels();
    EXPECT_EQ(display->WeaponRendererObject(), nullptr);
}

TEST_F(WeaponDisplayTest, ClipSpeedsMakeTheClipLastThePlayTime) {
    struct Case {
        const char* what;
        float playTime;
        float speed;
    };
    // The speed is the clip's length over the play time: 2 s / 1 s = 2 and 2 s / 4 s = 0.5. Zero
    // counts as 0.01 s, giving 2 / 0.01 = 200, which avoids a division by zero. A negative time
    // keeps speed 1.
    const Case cases[] = {
        {"negative: the clip's own length", -1.0f, 1.0f},
        {"zero: the clip in 0.01 s", 0.0f, 200.0f},
        {"one second for a two-second clip", 1.0f, 2.0f},
        {"four seconds", 4.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new hero and gun for each row, so no speed or playing state carries over from the
        // previous one.
        WeaponDisplayHero hero;
        WeaponDisplayGun gun;
        auto display = Make(&gun.root);
        display->Init(&hero.root, kRifleID, kRifleModelID, false, false);
        display->PlayReload(c.playTime);
        const auto* state = gun.animation["WeaponReload"];
        ASSERT_NE(state, nullptr);
        EXPECT_FLOAT_EQ(state->speed, c.speed);
        EXPECT_EQ(state->layer, 1);
        EXPECT_EQ(state->wrapMode, engine::animation::WrapMode::Once);
        EXPECT_TRUE(gun.animation.IsPlaying("WeaponReload"));
    }
}

TEST_F(WeaponDisplayTest, TheOwnersFlagDecidesWhetherTheModelKeepsItsClips) {
    WeaponDisplayGun remoteGun;
    // With false for isMain the service answers no, and the display then exposes no animation,
    // disables the component and ignores PlayReload.
    auto remote = Make(&remoteGun.root, false);
    EXPECT_EQ(remote->animation(), nullptr);
    EXPECT_FALSE(remoteGun.animation.enabled());
    remote->PlayReload(1.0f);
    EXPECT_FALSE(remoteGun.animation.IsPlaying("WeaponReload"));

    WeaponDisplayGun mainGun;
    auto main = Make(&mainGun.root, true);
    EXPECT_EQ(main->animation(), &mainGun.animation);
    // One question per display, asked during construction: Init is never called here, and the
    // PlayReload above did not ask again.
    EXPECT_EQ(askedMain, (std::vector<bool>{false, true}));

    // A model without the clip plays nothing.
    main->PlayReloadWithShield(1.0f);
    EXPECT_FALSE(mainGun.animation.isPlaying());
}

TEST_F(WeaponDisplayTest, TheMuzzleFollowsAReloadAndSnapsBackAfterwards) {
    WeaponDisplayHero hero;
    WeaponDisplayGun gun;
    auto display = Make(&gun.root);
    display->Init(&hero.root, kRifleID, kRifleModelID, false, false);
    // Taken after Init, so it is the muzzle's pose with the gun already in hand.
    const Vector3 rest = gun.muzzle.transform().localPosition();

    // The clip is 0.5 s long, so it runs at speed 1 and has ended by the 0.6 s step below.
    display->PlayChambering(0.5f);
    gun.muzzle.transform().SetLocalPosition({0, -0.2f, 0.7f});  // as the clip moves it
    // While the clip plays, Update must leave the muzzle where the clip put it.
    display->Update();
    EXPECT_WEAPON_VECTOR_NEAR(gun.muzzle.transform().localPosition(), Vector3(0, -0.2f, 0.7f), 1e-6f);

    fixture.engine().StepSeconds(0.6);
    ASSERT_FALSE(gun.animation.IsPlaying("WeaponChambering"));
    // The reset is made by Update once the clip has stopped, so the muzzle needs this call to
    // return.
    display->Update();
    EXPECT_WEAPON_VECTOR_NEAR(gun.muzzle.transform().localPosition(), rest, 1e-6f);
}

// A gun put away on the body (its holder under the attach node) for a few frames still plays its
// reload once it is back in hand: its clip finds the cartridge bone then.
TEST_F(WeaponDisplayTest, AGunPutAwayFirstStillPlaysItsReloadWhenTakenOut) {
    ::kestrow::testing::LogCapture log;
    WeaponDisplayHero hero;
    GameObject& back = GameObject::Create("HandGunAttach", &hero.root.transform());
    WeaponDisplayGun gun;
    auto reload = WeaponClip("Pistol_Reload", 2.0f);
    engine::animation::BoneCurve curve;
    // The path is resolved from the root that holds the animation. It does not lead to the
    // cartridge while the holder hangs under the attach node.
    curve.path = "Weapon/Bone_Gun_Holder/Bone_cartridge";
    curve.hasPosition = true;
    // Only y moves, from -0.05 at 0 s to -0.3 at 1 s; x and z hold the cartridge's rest values.
    curve.position = {engine::AnimationCurve{{0, 0}},
                      engine::AnimationCurve::PiecewiseLinear({{0, -0.05f}, {1, -0.3f}}),
                      engine::AnimationCurve{{0, 0.3f}}};
    reload->bones.push_back(curve);
    // Uses the key of the curveless clip from WeaponDisplayGun, so PlayReload picks this one.
    gun.animation.AddClip(reload, "WeaponReload");
    auto display = Make(&gun.root);
    display->Init(&hero.root, kRifleID, kRifleModelID, false, false);
    display->AttachToPoint(&back.transform());
    // Frames pass with the holder away from its path, before the reload is first played.
    fixture.engine().StepFrames(3);

    display->Show(true);
    display->PlayReload(-1);
    fixture.engine().StepSeconds(0.5);

    // A play time of -1 keeps speed 1, so after 0.5 s y is about -0.05 - 0.125 = -0.175. At rest
    // it would be -0.05 and fail the check.
    EXPECT_LT(gun.cartridge.transform().localPosition().y, -0.1f);
    EXPECT_FALSE(log.Contains("the clip is refused"));
}

TEST_F(WeaponDisplayTest, ADroppedWeaponFallsThenHidesAboveTheHandUnlessShownAgain) {
    WeaponDisplayHero hero;
    WeaponDisplayGun gun;
    auto display = Make(&gun.root);
    display->Init(&hero.root, kRifleID, kRifleModelID, false, false);
    const Vector3 start = gun.holder.transform().position();

    display->Drop();
    // The holder leaves the hierarchy, yet its world position must not jump at that moment.
    EXPECT_EQ(gun.holder.transform().parent(), nullptr);
    EXPECT_WEAPON_VECTOR_NEAR(gun.holder.transform().position(), start, 1e-5f);
    fixture.engine().Step(0.1);
    display->Update();
    EXPECT_LT(gun.holder.transform().position().y, start.y);
    EXPECT_TRUE(gun.skin.enabled());
    // Five more steps bring the fall to 0.6 s, by which time it has ended and the renderer is off.
    for (int i = 0; i < 5; ++i) {
        fixture.engine().Step(0.1);
        display->Update();
    }
    EXPECT_FALSE(display->isDropping());
    EXPECT_FALSE(gun.skin.enabled());
    EXPECT_WEAPON_VECTOR_NEAR(gun.holder.transform().position(),
                              hero.hand.transform().position() + Vector3(0, 1, 0), 1e-5f);

    // Shown while it falls: back in hand at its rest pose.
    display->Drop();
    // One step only, so the second fall is still under way when Show(true) cuts it short.
    fixture.engine().Step(0.1);
    display->Update();
    display->Show(true);
    EXPECT_FALSE(display->isDropping());
    EXPECT_EQ(gun.holder.transform().parent(), &gun.weapon.transform());
    EXPECT_WEAPON_VECTOR_NEAR(gun.holder.transform().localPosition(), Vector3(0.02f, 0.03f, 0.12f), 1e-6f);
    EXPECT_TRUE(gun.skin.enabled());
}

TEST_F(WeaponDisplayTest, RefreshScaleScalesGunsButNeverItems) {
    struct Case {
        const char* what;
        bool female;
        bool item;
        float scale;
    };
    // The item row shares the model row of the guns, so a scale of 1 shows that the item flag, not
    // a lack of data, keeps it unscaled.
    const Case cases[] = {
        {"male hero", false, false, 1.1f},
        {"female hero", true, false, 0.9f},
        {"item", false, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WeaponDisplayHero hero;
        WeaponDisplayGun gun;
        gun.holder.transform().SetLocalScale({1, 1, 1});
        auto display = Make(&gun.root);
        display->Init(&hero.root, kRifleID, kRifleModelID, c.female, c.item);
        display->Update();
        EXPECT_WEAPON_VECTOR_NEAR(gun.holder.transform().localScale(), Vector3(c.scale, c.scale, c.scale),
                                  1e-6f);
    }
}

TEST_F(WeaponDisplayTest, AFemaleHeroTakesTheSettingNodesPoses) {
    WeaponDisplayHero hero;
    WeaponDisplayGun gun;
    GameObject& forWeapon = GameObject::Create("femalSetingNode", &gun.holder.transform());
    GameObject& forHolder = GameObject::Create("femalSetingNodeForHolder", &gun.holder.transform());
    // Each setting node's local pose is taken over as it stands: this one by the weapon node, the
    // other by the holder, although both hang from the holder.
    forWeapon.transform().SetLocalPosition({0, 0, -0.02f});
    forHolder.transform().SetLocalPosition({0.01f, 0.02f, 0.1f});
    auto display = Make(&gun.root);
    display->Init(&hero.root, kRifleID, kRifleModelID, true, false);

    EXPECT_WEAPON_VECTOR_NEAR(gun.weapon.transform().localPosition(), Vector3(0, 0, -0.02f), 1e-6f);
    // The holder's rest pose is the female one from then on.
    display->Show(true);
    // Show(true) puts the holder at its stored rest pose. Had that been stored before the female
    // pose was applied, this would read (0.02, 0.03, 0.12).
    EXPECT_WEAPON_VECTOR_NEAR(gun.holder.transform().localPosition(), Vector3(0.01f, 0.02f, 0.1f), 1e-6f);
}

TEST_F(WeaponDisplayTest, PuttingAwayUsesTheAttachItemOrANeutralPose) {
    WeaponDisplayHero hero;
    GameObject& back = GameObject::Create("WeaponAttach", &hero.root.transform());
    AttachInfo::Item item;
    item.P = {0.02f, 0.01f, 0};
    item.R = Quaternion::Euler({0, 90, 0});
    item.S = {0.5f, 0.5f, 0.5f};
    for (const bool withItem : {true, false}) {
        SCOPED_TRACE(withItem ? "with an attach item" : "without one");
        // A new gun for each pass, because the previous holder ends up under the attach node.
        WeaponDisplayGun gun;
        auto display = Make(&gun.root, true, withItem ? std::optional(item) : std::nullopt);
        display->Init(&hero.root, kRifleID, kRifleModelID, false, false);
        // Sets up what putting away must undo: a running clip, a cartridge moved off its rest and
        // an inactive holder.
        display->PlayReload(-1);
        gun.cartridge.transform().SetLocalPosition({0, -0.3f, 0.3f});
        gun.holder.SetActive(false);

        display->AttachToPoint(&back.transform());

        EXPECT_TRUE(gun.holder.activeSelf());
        EXPECT_FALSE(gun.animation.isPlaying());
        EXPECT_EQ(gun.holder.transform().parent(), &back.transform());
        const Transform& h = gun.holder.transform();
        EXPECT_WEAPON_VECTOR_NEAR(h.localPosition(), withItem ? item.P : Vector3::zero(), 1e-6f);
        EXPECT_WEAPON_VECTOR_NEAR(h.localScale(), withItem ? item.S : Vector3::one(), 1e-6f);
        EXPECT_WEAPON_VECTOR_NEAR(gun.cartridge.transform().localPosition(), Vector3(0, -0.05f, 0.3f), 1e-6f);
    }
}

TEST_F(WeaponDisplayTest, SkillGunsAndItemsHideWhenPutAway) {
    struct Case {
        int gunID;
        bool item;
        bool hide;
    };
    // Guns 102 to 104 hide by their type. Gun 101 stays visible as a gun but hides as an item, and
    // 999, which has no rows, stays visible.
    const Case cases[] = {{101, false, false}, {102, false, true}, {103, false, true},
                          {104, false, true},  {101, true, true},  {999, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gunID);
        WeaponDisplayGun gun;
        auto display = Make(&gun.root);
        // Init has to accept a missing hero and a model id without a row; the flag depends on
        // neither.
        display->Init(nullptr, c.gunID, 0, false, c.item);
        EXPECT_EQ(display->unUseNeedHide(), c.hide);
    }
}

TEST_F(WeaponDisplayTest, RenderersShowHideCastShadowsAndTakeTheQualityOnlyWhenItChanges) {
    WeaponDisplayGun gun;
    auto display = Make(&gun.root);
    // No Init in this test: the renderers are found during construction.
    EXPECT_EQ(display->WeaponRendererObject(), &gun.mesh);

    display->Show(false);
    EXPECT_FALSE(display->isUse());
    EXPECT_FALSE(gun.skin.enabled());
    display->Show(true);
    EXPECT_TRUE(gun.skin.enabled());

    display->SetCastShadow(false);
    EXPECT_EQ(gun.skin.shadowCastingMode, engine::rendering::ShadowCastingMode::Off);
    display->SetCastShadow(true);
    EXPECT_EQ(gun.skin.shadowCastingMode, engine::rendering::ShadowCastingMode::On);

    display->SetCurrentBlendWeightsQuality(2);
    EXPECT_EQ(gun.skin.quality, engine::rendering::SkinQuality::Bone2);
    // Changed behind the display's back as a marker: if the repeated call with 2 wrote again,
    // Bone4 would turn back into Bone2.
    gun.skin.quality = engine::rendering::SkinQuality::Bone4;
    display->SetCurrentBlendWeightsQuality(2);
    EXPECT_EQ(gun.skin.quality, engine::rendering::SkinQuality::Bone4);
    display->SetCurrentBlendWeightsQuality(1);
    EXPECT_EQ(gun.skin.quality, engine::rendering::SkinQuality::Bone1);
}

TEST_F(WeaponDisplayTest, DestroyingTheModelsTakesADroppedHolderToo) {
    WeaponDisplayHero hero;
    WeaponDisplayGun gun;
    // Handles rather than references, because they can be tested after the objects are destroyed.
    engine::Handle<GameObject> holder(&gun.holder);
    engine::Handle<GameObject> root(&gun.root);
    auto display = Make(&gun.root);
    display->Init(&hero.root, kRifleID, kRifleModelID, false, false);
    // Drop detaches the holder, so destroying the root alone would leave it in the scene.
    display->Drop();
    display->DestroyModels();
    // The handles are read after a step, which gives the engine a frame to carry out the
    // destruction.
    fixture.engine().Step();
    EXPECT_FALSE(holder);
    EXPECT_FALSE(root);
    // The display outlives its models, so later calls must cope with their absence.
    display->Update();
    display->Show(true);
}

}  // namespace
}  // namespace kestrow::battle
