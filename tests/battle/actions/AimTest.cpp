// Shot resolution: the seeded rolls each bullet draws, the pellet pattern, the hit record of a ray
// (body parts by hit-box name, the entity on the model's root), the crit and the cap on the
// server's pellet count.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/UIConfig.h"
#include "app/ui/UIScreenSpace.h"
#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/actions/UIAimConfig.h"
#include "battle/session/BattleEntity.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "framework/registry/GameFacade.h"
#include "framework/util/XRandom.h"
#include "tests/battle/actions/AimWorld.h"

namespace kestrow::battle::testing {
namespace {

// Checks how the aim turns seeded random rolls and rays into shot records, and how gun attributes
// shape them. Each test that fires builds a rig whose base seeds the aim with 0 and sets a range
// of 100 and one bullet; the test then alters attributes, fires, and reads the records. How many
// rolls a shot used is found by comparing the aim's next value with a reference generator that
// skipped that many. Point picks go through a separate source that returns the low end, so they
// leave the seeded sequence alone.
constexpr int kTargetID = 42;

// The aim's world with one enemy 10 m straight ahead, its head box on the camera's line.
struct AimRig : AimWorld {
    // The base must be built before the enemy is added, since AddEnemy needs its world and player
    // data. The update comes last, so the aim's first frame already has the enemy in place.
    explicit AimRig(int gunType = 1) : AimWorld(gunType), target(&AddEnemy(kTargetID, {0, 0, 10})) {
        aim->Update();
    }
    AimWorldTarget* target;
};

// The draws of a fresh generator on the same seed after `skipped` ones.
float DrawAfter(std::int64_t seed, int skipped) {
    framework::XRandom reference(seed);
    for (int i = 0; i < skipped; ++i) {
        reference.nextFloat();
    }
    // Skipping n draws returns draw n + 1: with 3 skipped, this is the fourth value of the seed.
    return reference.nextFloat();
}

TEST(AimTest, TheFirstRollsAfterASeedAreFixed) {
    AimRig rig;
    EXPECT_FLOAT_EQ(rig.aim->NextRandomValue(), 0.73096776f);
    EXPECT_FLOAT_EQ(rig.aim->NextRandomValue(), 0.83144099f);
    EXPECT_FLOAT_EQ(rig.aim->NextRandomValue(), 0.24053639f);
    // The seed event restarts the sequence.
    framework::GameFacade::instance()->SendEvent("Kestrow.Event.Battle.Info.InitRandomSeed",
                                                 framework::Body(std::int64_t{0}));
    // Three values are already gone, so the fourth shows that the event was ignored. Had it been
    // heard, seed 0 would have started over at 0.73096776.
    EXPECT_FLOAT_EQ(rig.aim->NextRandomValue(), DrawAfter(0, 3)) << "heard only after Init";
    // Init makes the aim listen for the seed event. The draw after it moves the sequence on, so
    // the next check can't pass by chance on an untouched generator.
    rig.aim->Init();
    rig.aim->NextRandomValue();
    framework::GameFacade::instance()->SendEvent("Kestrow.Event.Battle.Info.InitRandomSeed",
                                                 framework::Body(std::int64_t{42}));
    EXPECT_FLOAT_EQ(rig.aim->NextRandomValue(), 0.7275637f);
}

TEST(AimTest, EveryBulletDrawsTwoRollsAndAShotOfNoBulletsDrawsNone) {
    struct Case {
        const char* what;
        int gunType;
        int bullets;
        int count;
        // Rolls expected to be used up from seed 0: two per bullet, so three bullets use six and
        // the next value is the seventh.
        int draws;
    };
    const Case cases[] = {
        {"a rifle with no bullets", 1, 0, 0, 0},   {"a rifle", 1, 1, 1, 2},
        {"a rifle of three bullets", 1, 3, 3, 6},  {"five pellets, their hit rolls unused", 4, 5, 5, 10},
        {"a shotgun with no pellets", 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        AimRig rig(c.gunType);
        rig.gunRig.attributes().oneShotBulletNumber = c.bullets;
        const AimShot shot = rig.aim->FireBullet();
        EXPECT_EQ(shot.count, c.count) << c.what;
        // The records may outnumber the bullets fired, so a reader must stop at count and not at
        // the size.
        EXPECT_GE(shot.records.size(), static_cast<std::size_t>(c.count)) << c.what;
        EXPECT_FLOAT_EQ(rig.aim->NextRandomValue(), DrawAfter(0, c.draws)) << c.what;
    }
}

TEST(AimTest, AHeadHitIsCriticalOnlyWhenTheCritDamageRateIsAboveOne) {
    struct Case {
        float critDamageRate;
        bool critical;
    };
    for (const Case c : {Case{1.5f, true}, Case{1.0f, false}, Case{0.8f, false}}) {
        AimRig rig;
        rig.gunRig.attributes().critDamageRate = c.critDamageRate;
        // With no chance of a rolled crit, a critical hit here can come from the head hit alone. A
        // damage rate of exactly 1.0 is not enough.
        rig.gunRig.attributes().critRate = 0;
        const AimShot shot = rig.aim->FireBullet();
        ASSERT_EQ(shot.count, 1);
        const THitInfo& hit = shot.records[0];
        EXPECT_EQ(hit.hitPart, data::EHitPart::Head) << c.critDamageRate;
        EXPECT_EQ(hit.hitObjectId, kTargetID);
        EXPECT_EQ(hit.objectType, data::HitTypeEnum::player);
        EXPECT_EQ(hit.hitObject.Get(), &rig.target->gameObject()) << "the model's root";
        // The head box is 0.26 deep and centred at z = 10, so its front face lies at 10 - 0.13 =
        // 9.87. The ray at height 1.7 meets it because the box spans 1.47 to 1.77.
        EXPECT_NEAR(hit.hitPos.z, 9.87f, 0.01f);
        EXPECT_EQ(hit.isCrit, c.critical) << c.critDamageRate;
    }
}

TEST(AimTest, ARayRecordsWhatItHitOrWhereItEnded) {
    AimRig rig;
    // A body-part collider of a player that cannot be hit: environment, no entity, the part kept.
    rig.target->hittable = false;
    const THitInfo blocked = rig.aim->FireBullet().records[0];
    EXPECT_EQ(blocked.objectType, data::HitTypeEnum::environment);
    EXPECT_EQ(blocked.hitObjectId, -1);
    EXPECT_FALSE(blocked.hitObject);
    EXPECT_EQ(blocked.hitPart, data::EHitPart::Head);
    // A blocked shot counts as a hit although its object id is -1, so the id can't be used to tell
    // a hit from a miss.
    EXPECT_TRUE(blocked.isHited());

    // Nothing on the ray: no type, no id, no part, no normal, the point at the gun's range.
    rig.camera->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
    rig.aim->Update();
    const THitInfo missed = rig.aim->FireBullet().records[0];
    EXPECT_EQ(missed.objectType, data::HitTypeEnum::hitNone);
    EXPECT_FALSE(missed.isHited());
    EXPECT_EQ(missed.hitObjectId, -1);
    EXPECT_EQ(missed.hitPart, data::EHitPart::None);
    EXPECT_EQ(missed.hitNormal, engine::Vector3::zero());
    // From the head, here the camera ray's start on the near plane.
    EXPECT_NEAR(missed.hitPos.x, rig.camera->nearClipPlane + 100.0f, 1e-2f);
}

TEST(AimTest, BodyPartsGoByTheHitBoxNamePrefix) {
    struct Case {
        const char* name;
        data::EHitPart part;
    };
    // Matching is case-sensitive and ignores what follows the part's name, so _l and _left both
    // pass, while Box_Head and box_head give None.
    const Case cases[] = {
        {"Box_head", data::EHitPart::Head},     {"Box_chest", data::EHitPart::Body},
        {"Box_waist", data::EHitPart::Body},    {"Box_breech", data::EHitPart::Body},
        {"Box_Forearm_l", data::EHitPart::Arm}, {"Box_UpperArm_right", data::EHitPart::Arm},
        {"Box_Calf_l", data::EHitPart::Leg},    {"Box_Thigh_left", data::EHitPart::Leg},
        {"box_head", data::EHitPart::None},     {"Box_Head", data::EHitPart::None},
        {"Box_upperArm", data::EHitPart::None}, {"Bip003 Head", data::EHitPart::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Aim::GetHurtPartType(c.name), c.part) << c.name;
    }
}

TEST(AimTest, DistanceTablesSpreadOverTheGunsRange) {
    const std::vector<float> table{1.0f, 0.5f, 0.0f};
    struct Case {
        float distance;
        float value;
    };
    // Three entries over a range of 100 stand 50 apart, so 25 falls halfway between 1.0 and 0.5
    // and gives 0.75. A negative distance gives 0 and is not clamped to the first entry.
    for (const Case c : {Case{0, 1}, Case{25, 0.75f}, Case{50, 0.5f}, Case{75, 0.25f}, Case{99.9f, 0.001f},
                         Case{100, 0}, Case{150, 0}, Case{-1, 0}}) {
        EXPECT_NEAR(Aim::LerpArrayDistRatio(c.distance, 100, table), c.value, 1e-4f) << c.distance;
    }
    EXPECT_EQ(Aim::LerpArrayDistRatio(10, 100, std::vector<float>{1.0f}), 0.0f) << "fewer than two entries";
    EXPECT_EQ(Aim::LerpArrayDistRatio(10, 100, {}), 0.0f);
}

TEST(AimTest, TheAimRadiusIsTheScreenSizeOfTheSpreadCone) {
    // The calls below are static; the rig is here because its constructor refreshes the screen
    // parameters.
    AimRig rig;
    // Half the field of view fills half the screen's height.
    EXPECT_NEAR(Aim::CalculateAimRadius(30, 60), app::UIConfig::baseHeight() * 0.5f, 1e-2f);
    EXPECT_EQ(Aim::CalculateAimRadius(0, 60), 0.0f);
}

TEST(AimTest, TheServersBulletCountIsKeptWithinThePatternsSizeWithOneLine) {
    struct Case {
        const char* what;
        int gunType;
        int bullets;
        int count;
        bool logged;
    };
    const Case cases[] = {
        {"a shotgun of 50 pellets", 4, 50, 38, true},  {"a rifle of 50 bullets", 1, 50, 38, true},
        {"a shotgun of 38 pellets", 4, 38, 38, false}, {"a rifle of 25 bullets", 1, 25, 25, false},
        {"a negative count", 1, -3, 0, true},
    };
    for (const Case& c : cases) {
        AimRig rig(c.gunType);
        rig.gunRig.attributes().oneShotBulletNumber = c.bullets;
        EXPECT_EQ(rig.aim->FireBullet().count, c.count) << c.what;
        // The second shot shows that the cap holds again while the log still has a single line.
        EXPECT_EQ(rig.aim->FireBullet().count, c.count) << c.what;
        EXPECT_EQ(rig.gunRig.fixture.log().CountContaining("bullets from the server"), c.logged ? 1u : 0u)
            << c.what;
        // The arrays hold one entry more than the capped count, so 38 bullets need 39, and never
        // fewer than the initial size.
        EXPECT_EQ(rig.aim->bulletCapacity(),
                  static_cast<std::size_t>(std::max(c.count + 1, Aim::kInitialBullets)))
            << c.what;
        // Two shots at two rolls a bullet make four per counted bullet. The capped count decides:
        // 50 requested bullets use 152 rolls, not 200.
        EXPECT_FLOAT_EQ(rig.aim->NextRandomValue(), DrawAfter(0, 4 * c.count)) << c.what;
    }
}

TEST(AimTest, ARiflesArraysOnlyGrow) {
    AimRig rifle;
    rifle.gunRig.attributes().oneShotBulletNumber = 25;
    EXPECT_EQ(rifle.aim->FireBullet().count, 25);
    EXPECT_EQ(rifle.aim->bulletCapacity(), 26u);
    rifle.gunRig.attributes().oneShotBulletNumber = 2;
    EXPECT_EQ(rifle.aim->FireBullet().count, 2);
    // A smaller shot keeps the 26 entries that the 25-bullet shot needed.
    EXPECT_EQ(rifle.aim->bulletCapacity(), 26u);
}

TEST(AimTest, TheFrameKeepsTheAimCircleAndWhatLiesUnderTheCrosshair) {
    AimRig rig;
    rig.gunRig.attributes().accuracyMinNormal = 30;
    // The rig has already initialised the weapon, so it is initialised again after the spread
    // attribute changes.
    rig.main->weapon->Init(GunRig::kGunID, nullptr);
    rig.aim->Update();
    rig.aim->Update();  // the circle takes the radius the frame before computed
    const float expected = app::UIScreenSpace::FormatToReal(app::UIConfig::baseHeight() * 0.5f);
    EXPECT_NEAR(rig.aim->aimScreenRadius(), expected, 1e-2f);
    EXPECT_NEAR(rig.aim->aimScreenCircle().radius, expected, 1e-2f);
    EXPECT_EQ(rig.aim->aimScreenCircle().center(), app::UIConfig::realScreenCenter());
    EXPECT_EQ(rig.aim->aimTargetID(), kTargetID);
    EXPECT_TRUE(rig.aim->aimTargetIsEnemy());
    EXPECT_FALSE(rig.aim->isAimTargetBlocked);
    rig.gunRig.players->GetPlayerData(kTargetID)->SetIsAlive(false);
    // No update runs after the death, so the answer follows the player's current state and not one
    // stored with the target.
    EXPECT_FALSE(rig.aim->aimTargetIsEnemy()) << "a dead target is no enemy";

    // The main player's death resets the target.
    rig.aim->Init();
    framework::GameFacade::instance()->SendEventT<framework::Body>(
        framework::DispatchableKeyView(data::kEntityTypePlayer, GunRig::kMainID,
                                       "Kestrow.Event.Battle.PlayerInternal.Dead"),
        framework::Body());
    // The target is cleared by the event itself, with no update in between.
    EXPECT_EQ(rig.aim->aimTargetID(), -1);
}

TEST(AimTest, PelletsPastTheTwelfthAllGoThroughTheAimCentre) {
    AimRig rig(4);
    rig.gunRig.attributes().accuracyMinNormal = 5;
    rig.gunRig.attributes().oneShotBulletNumber = 14;
    rig.main->weapon->Init(GunRig::kGunID, nullptr);
    rig.aim->Update();
    rig.aim->Update();
    const AimShot shot = rig.aim->FireBullet();
    ASSERT_EQ(shot.count, 14);
    // Every point is its circle's centre: pellet 0 and pellets 13 and 14 go straight ahead.
    const engine::Vector3 ahead = shot.records[0].hitPos;
    EXPECT_EQ(shot.records[0].hitPart, data::EHitPart::Head);
    EXPECT_EQ(shot.records[12].hitPos, ahead);
    EXPECT_EQ(shot.records[13].hitPos, ahead);
    // Indices 1 to 11 are pellets 2 to 12, which the pattern places off the centre. Index 12 is
    // the thirteenth pellet.
    for (int i = 1; i < 12; ++i) {
        EXPECT_NE(shot.records[static_cast<std::size_t>(i)].hitPos, ahead) << "pellet " << i + 1;
    }
}

TEST(AimTest, TheHitRateFallsWithTheTargetsDistance) {
    AimRig rig;
    auto& gun = rig.gunRig.attributes();
    gun.hitRatio = 0.8f;
    gun.maxAimLength = 100;
    gun.hitRatioByDistNormal = {1.0f, 0.5f, 0.0f};
    gun.hitRatioByDistSight = {1.0f, 1.0f, 1.0f};
    // The rate uses this stored distance, not the model's position. At 50 of 100 the normal table
    // gives 0.5, and 0.8 * 0.5 = 0.4; the 10 m where the model stands would give 0.72.
    rig.target->data->distToMainPlayer = 50;
    EXPECT_FLOAT_EQ(rig.aim->GetFinalHitRate(kTargetID), 0.4f);
    // Aim mode switches to the sight's table, whose entries are all 1.0, so the base ratio of 0.8
    // comes through whole.
    rig.main->rig.sight.aimMode = true;
    EXPECT_FLOAT_EQ(rig.aim->GetFinalHitRate(kTargetID), 0.8f) << "the sight's table";
    EXPECT_EQ(rig.aim->GetFinalHitRate(999), 0.0f) << "no entity: out of every range";
    EXPECT_EQ(rig.aim->CalculateDamageFinal(999, data::EHitPart::Body), 0.0f);
}

}  // namespace
}  // namespace kestrow::battle::testing
