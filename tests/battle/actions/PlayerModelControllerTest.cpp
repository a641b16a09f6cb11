// A player's model: the named nodes and hit boxes it is set up with, the refusal of a model that
// lacks one, the layers, lights and skinning of the set-up, a hit box's points, and the twelve
// weapon slots (where a weapon taken back hangs, out-of-range slots, reuse, renderers, shadows).

#include <gtest/gtest.h>

#include <string>

#include "battle/actions/HitBoxTransform.h"
#include "battle/actions/PlayerModelController.h"
#include "battle/actions/WeaponDisplay3P.h"
#include "engine/GameObject.h"
#include "engine/rendering/Lighting.h"
#include "engine/rendering/Renderer.h"
#include "tests/battle/actions/PlayerViewRig.h"

namespace kestrow::battle::testing {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::rendering::ShadowCastingMode;
using engine::rendering::SkinnedMeshRenderer;
using engine::rendering::SkinQuality;

// The rig's constructor has already run the whole set-up, so the body only reads results. Each
// option set gets a fresh rig: the remote player (layer 9, quality Auto) and the local one (layer
// 12, quality Bone2).
TEST(PlayerModelControllerTest, SetUpLayersTheModelButItsHitBoxesSwitchesLightsOffAndBuildsTheArrays) {
    struct Case {
        bool isMain;
        int layer;
        SkinQuality body;  // remote players keep the model's own quality
    };
    for (const Case& c : {Case{false, 9, SkinQuality::Auto}, Case{true, 12, SkinQuality::Bone2}}) {
        ViewRig rig({.isMain = c.isMain});
        EXPECT_EQ(rig.model->layer(), c.layer);
        // The hero builder makes this node inactive, so a layer walk over active children alone
        // would miss it.
        EXPECT_EQ(rig.Node("Stowed")->gameObject().layer(), c.layer) << "inactive nodes too";
        // The hit boxes keep the layer the builder gave them. The pose test casts its shot against
        // HitBoxLayer alone, and such a ray would pass through boxes moved to the model's layer.
        EXPECT_EQ(rig.Node("Box_head")->gameObject().layer(), ECustomLayerMask::HitBoxLayer);
        EXPECT_FALSE(rig.Node("Lamp")->gameObject().GetComponent<engine::rendering::Light>()->enabled());
        EXPECT_EQ(rig.Node("Body")->gameObject().GetComponent<SkinnedMeshRenderer>()->quality, c.body);

        // The loop is bounded by the array's own size, so the list of expected names must grow
        // with it. Head and Spine1 each serve two entries, which is why seven entries need only
        // five bones.
        const auto& bones = rig.models().playerAimLockBones();
        const char* expected[] = {"Bip003 Head",   "Bip003 Head",  "Bip003 Neck",  "Bip003 Spine1",
                                  "Bip003 Spine1", "Bip003 Spine", "Bip003 Pelvis"};
        for (std::size_t i = 0; i < bones.size(); ++i) {
            ASSERT_TRUE(bones[i]) << i;
            EXPECT_EQ(bones[i]->gameObject().name(), expected[i]) << i;
        }
        const auto& boxes = rig.models().playerHitBoxTransforms();
        // Entry i belongs to kHitBoxNames[i], and the order is relied on: entry 2 is the head box
        // both here and in the pose test.
        for (std::size_t i = 0; i < 8; ++i) {
            ASSERT_TRUE(boxes[i]) << i;
            EXPECT_EQ(boxes[i]->bottomTransform->gameObject().name(), PlayerModelController::kHitBoxNames[i]);
        }
        EXPECT_FALSE(boxes[8]) << "the ninth entry stays empty";
        EXPECT_EQ(boxes[2]->boxSize, Vector3(0.26f, 0.3f, 0.26f)) << "copied from the head's collider";
        EXPECT_EQ(rig.view->GetLockTransform(), rig.Node("Bip003 Neck"));
        // Bip003 sits 0.95 above the root and Bip003 Pelvis at no offset below it, so the world
        // height is 0.95.
        EXPECT_EQ(rig.view->GetPelvisPosition(), Vector3(0, 0.95f, 0));
    }
}

// Each case breaks the hero in one place, through a node left out or a hit box without its
// collider, so the refusal line can name just one cause.
TEST(PlayerModelControllerTest, AModelLackingANamedNodeOrAHitBoxColliderIsRefusedWithOneLineNamingIt) {
    struct Case {
        const char* omit;
        const char* bareBox;
        const char* line;
    };
    const Case cases[] = {
        {"WeaponAttach", "", "no node \"WeaponAttach\""},
        {"Bip003 Neck", "", "no node \"Bip003 Neck\""},
        {"Bip003 Spine", "", "no node \"Bip003 Spine\""},  // an aim-lock bone only
        {"Box_waist", "", "no node \"Box_waist\""},
        {"", "Box_head", "node \"Box_head\" has no box collider"},
    };
    for (const Case& c : cases) {
        ViewRig rig({.omit = c.omit, .bareBox = c.bareBox});
        // The refusal text is compared whole, while the log is searched for it as part of a line;
        // a count of one also catches a refusal logged twice.
        EXPECT_EQ(rig.view->modelRefusal(), c.line);
        EXPECT_EQ(rig.fixture.log().CountContaining(c.line), 1u) << c.line;
        EXPECT_EQ(rig.fixture.log().CountContaining("hero refused"), 1u) << c.line;
        // The rig's own model pointer is not cleared by this, so the rest of the loop goes through
        // rig.view and not through Node() or animator().
        EXPECT_EQ(rig.models().playerModel(), nullptr) << "the model is destroyed: " << c.line;
        EXPECT_FALSE(rig.models().playerHitBoxTransforms()[2]);
        EXPECT_EQ(rig.view->GetPelvisPosition(), Vector3::zero());

        // Everything the display object may still ask is safe and changes nothing.
        GameObject& gun = BuildViewRigGun();
        EXPECT_EQ(rig.view->SetWeapon(gun, 0, 201, 1, std::nullopt, false), nullptr);
        EXPECT_EQ(gun.transform().parent(), nullptr);
        rig.view->TakeOutWeapon(0, true);
        rig.view->ShowRenderer(false);
        rig.view->SetCastShadow(false);
        rig.view->PlayDie(true, data::KillType::HeadShot, 0, false);
        rig.view->LateUpdate();
        EXPECT_FALSE(rig.view->animatorIsActive());
    }
}

// Worked through: half the collider's depth of 0.4 along world x takes 1 to 1.2 for the centre,
// the whole depth takes it to 1.4 for the top, and the 0.1 centre offset lifts y from 2 to 2.1 in
// both.
TEST(PlayerModelControllerTest, AHitBoxsCentreAndTopRunAlongItsNodeWithTheCentreOffsetUnrotated) {
    kestrow::testing::EngineHarness engine;
    GameObject& node = GameObject::Create("Box_chest");
    node.transform().SetPositionAndRotation({1, 2, 3}, engine::Quaternion::Euler(0, 90, 0));
    auto& box = node.AddComponent<engine::physics::BoxCollider>();
    box.center = {0, 0.1f, 0};
    box.size = {0.3f, 0.3f, 0.4f};
    const auto record = HitBoxTransform::Of(node.transform());
    ASSERT_TRUE(record);
    box.center = {5, 5, 5};  // read once: later changes are not seen

    // Turned 90° about y, the node's forward is world x.
    const Vector3 center = record->GetCenterPos();
    const Vector3 top = record->GetTopPos();
    // The quarter turn goes through float quaternion arithmetic, hence the tolerance; the bottom
    // below is the node's own position and is compared exactly.
    EXPECT_NEAR(center.x, 1.2f, 1e-5f);
    EXPECT_NEAR(center.y, 2.1f, 1e-5f);
    EXPECT_NEAR(center.z, 3.0f, 1e-5f);
    EXPECT_NEAR(top.x, 1.4f, 1e-5f);
    EXPECT_NEAR(top.y, 2.1f, 1e-5f);
    EXPECT_EQ(record->GetBottomPos(), Vector3(1, 2, 3));
    EXPECT_FALSE(HitBoxTransform::Of(GameObject::Create("Box_bare").transform())) << "no collider, no record";
}

TEST(PlayerModelControllerTest, AWeaponTakenBackHangsWhereItsKindGoesAndASkillItemIsHidden) {
    struct Case {
        const char* what;
        int profession;
        const char* attach;  // the attach entry's node name
        bool isItem;
        const char* hangsFrom;  // empty: hidden where it was
    };
    // The same RifleAttach entry leads to WeaponAttach for profession 3 and to SecondWeaponAttach
    // for profession 1, so the hanging place depends on both the attach name and the profession.
    const Case cases[] = {
        {"rifle", 3, "RifleAttach", false, "WeaponAttach"},
        {"handgun", 3, "HandGunAttach", false, "SecondWeaponAttach"},
        {"engineer's rifle", 1, "RifleAttach", false, "SecondWeaponAttach"},
        {"skill item", 3, "", true, ""},
    };
    for (const Case& c : cases) {
        ViewRig rig({.profession = c.profession});
        AttachInfo::Item attach;
        attach.T = c.attach;
        attach.P = {0, 0.1f, 0};
        GameObject& gun = BuildViewRigGun();
        WeaponDisplayBase* weapon = rig.view->SetWeapon(gun, c.isItem ? 4 : 0, 201, 1, attach, c.isItem);
        ASSERT_NE(weapon, nullptr) << c.what;
        const int slot = c.isItem ? 4 : 0;
        rig.view->TakeOutWeapon(slot, true);
        EXPECT_EQ(rig.view->currentShowSlot(), slot);
        // Kept while the weapon is out, so the skill item's case can show that putting it back
        // does not reparent the holder.
        engine::Transform* inHand = weapon->boneGunHolder()->transform().parent();

        rig.view->TakeOutWeapon(slot, false);
        engine::Transform* holder = &weapon->boneGunHolder()->transform();
        if (*c.hangsFrom != '\0') {
            EXPECT_EQ(holder->parent(), rig.Node(c.hangsFrom)) << c.what;
            EXPECT_EQ(holder->localPosition(), Vector3(0, 0.1f, 0)) << c.what;
        } else {
            EXPECT_EQ(holder->parent(), inHand) << c.what;
            EXPECT_FALSE(weapon->isUse()) << c.what;
            EXPECT_FALSE(holder->gameObject().GetComponent<SkinnedMeshRenderer>()->enabled()) << c.what;
        }
    }
}

TEST(PlayerModelControllerTest, SlotsOutsideTwelveChangeNothingAndAnOccupiedSlotKeepsItsDisplay) {
    ViewRig rig;
    GameObject& stray = BuildViewRigGun("Stray");
    // -1 and 12 are the nearest values on either side of the valid slots 0 to 11.
    for (int slot : {-1, 12}) {
        EXPECT_EQ(rig.view->SetWeapon(stray, slot, 201, 1, std::nullopt, false), nullptr) << slot;
        rig.view->TakeOutWeapon(slot, true);
        rig.view->DestroyWeapon(slot);
        EXPECT_EQ(rig.view->GetWeaponDisplay(slot), nullptr);
        EXPECT_EQ(rig.view->GetFireTransform(slot), nullptr);
        EXPECT_EQ(rig.view->GetShellPointTransform(slot), nullptr);
    }
    EXPECT_EQ(stray.transform().parent(), nullptr) << "the weapon stays where it was";
    EXPECT_EQ(rig.view->currentShowSlot(), 0);

    GameObject& first = BuildViewRigGun("First");
    WeaponDisplayBase* display = rig.view->SetWeapon(first, 2, 201, 1, std::nullopt, false);
    ASSERT_NE(display, nullptr);
    // A handle turns false once its object is destroyed, where the plain reference could no longer
    // be used.
    engine::Handle<GameObject> firstModel(first);
    GameObject& second = BuildViewRigGun("Second");
    EXPECT_EQ(rig.view->SetWeapon(second, 2, 201, 1, std::nullopt, false), display)
        << "the slot's display reused";
    // The handle is read after a frame step, so a destruction put off to the end of the frame has
    // taken effect too.
    rig.fixture.engine().Step();
    EXPECT_FALSE(firstModel) << "the previous model is destroyed";
    // Both guns have a muzzle of this name, but the first gun is gone by now, so the lookup must
    // have been renewed for the second.
    EXPECT_EQ(rig.view->GetFireTransform(2)->gameObject().name(), "Gunfire_fx_point");

    rig.view->DestroyAllWeapon();
    rig.fixture.engine().Step();
    EXPECT_EQ(rig.view->GetWeaponDisplay(2), nullptr);
}

TEST(PlayerModelControllerTest, RenderersComeBackWithoutSkillItemsAndShadowsReachTheWeaponsInTheLateUpdate) {
    ViewRig rig;
    WeaponDisplayBase* rifle = rig.view->SetWeapon(BuildViewRigGun(), 0, 201, 1, std::nullopt, false);
    WeaponDisplayBase* item = rig.view->SetWeapon(BuildViewRigGun("Item"), 4, 0, 0, std::nullopt, true);
    ASSERT_TRUE(rifle && item);
    auto* body = rig.Node("Body")->gameObject().GetComponent<SkinnedMeshRenderer>();
    const auto renders = [](WeaponDisplayBase* weapon) {
        return weapon->WeaponRendererObject()->GetComponent<SkinnedMeshRenderer>()->enabled();
    };

    rig.view->ShowRenderer(false);
    EXPECT_FALSE(body->enabled());
    EXPECT_FALSE(renders(rifle));
    rig.view->ShowRenderer(true);
    EXPECT_TRUE(body->enabled());
    EXPECT_TRUE(renders(rifle));
    EXPECT_FALSE(renders(item)) << "a skill item shows again only when taken out";

    rig.view->SetCastShadow(false);
    EXPECT_EQ(body->shadowCastingMode, ShadowCastingMode::Off);
    // Changed behind the view's back: had the repeated request been passed on, the body would be
    // Off again.
    body->shadowCastingMode = ShadowCastingMode::On;
    rig.view->SetCastShadow(false);
    EXPECT_EQ(body->shadowCastingMode, ShadowCastingMode::On) << "an unchanged setting is not passed on";
    // The weapon's shadow mode is read only after this call, because the view hands the setting to
    // its weapons in the late update and not in SetCastShadow.
    rig.view->LateUpdate();
    EXPECT_EQ(rifle->WeaponRendererObject()->GetComponent<SkinnedMeshRenderer>()->shadowCastingMode,
              ShadowCastingMode::Off);

    rig.view->SetCurrentBlendWeightsQuality(1);
    EXPECT_EQ(body->quality, SkinQuality::Bone1);
}

}  // namespace
}  // namespace kestrow::battle::testing
