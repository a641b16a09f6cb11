// Speed-vault boxes: when they charge, when they become active, and the take-off and landing
// points they give the vault.

#include <gtest/gtest.h>

#include <memory>

#include "battle/player/JumpTrigger.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "tests/data/DataFixture.h"

namespace kestrow::battle::testing {
namespace {

using engine::Vector3;

constexpr float kVaultNear = 1e-4f;

struct FakeVaultRunner final : IVaultRunner {
    Vector3 at;
    Vector3 velocity;
    Vector3 position() const override { return at; }
    float radius() const override { return 0.5f; }
    Vector3 supposedMotionVelocity() const override { return velocity; }
};

// A box 1 m across x and 2 m along z, centred 0.4 m up at the origin, vaultable from −x; the
// runner and a camera both look along +x.
class VaultBoxFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& cam = engine::GameObject::Create("camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();
        cam.transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
        engine::GameObject& go = engine::GameObject::Create("vault box");
        go.transform().SetPosition(Vector3(0, 0.4f, 0));
        trigger = &go.AddComponent<JumpTriggerComponent>();
        trigger->width = 1;
        trigger->length = 2;
        trigger->height = 0.8f;
        trigger->isLeft2RightValid = true;
        trigger->useRayCast = false;
        fixture.engine().Step(0.0);  // starts the trigger
        ASSERT_NE(JumpTriggerManager::instance(), nullptr);
        JumpTriggerManager::instance()->SetRunner(runner);
        runner->at = Vector3(-1.2f, 0, 0);
        runner->velocity = Vector3(4, 0, 0);
    }
    bool ChargesFor(int frames, double dt = 0.1) {
        for (int i = 0; i < frames; ++i) {
            fixture.engine().Step(dt);
        }
        return JumpTriggerManager::instance()->ActiveJumpTrigger() == trigger;
    }

    data::testing::DataFixture fixture;
    std::shared_ptr<FakeVaultRunner> runner = std::make_shared<FakeVaultRunner>();
    JumpTriggerComponent* trigger = nullptr;
};

TEST_F(VaultBoxFixture, ActiveOnlyAfterMoreThanThreeTenthsOfASecondOfCharge) {
    EXPECT_FALSE(ChargesFor(2, 0.15));  // exactly 0.3 s
    EXPECT_FLOAT_EQ(trigger->progress, 0.3f);
    EXPECT_TRUE(ChargesFor(1, 0.15));
    runner->velocity = Vector3::zero();  // one frame out of the test resets the charge
    EXPECT_FALSE(ChargesFor(1));
    EXPECT_EQ(trigger->progress, 0.0f);
}

TEST_F(VaultBoxFixture, NothingChargesWithoutSpeedDirectionBandOrPermittedSide) {
    struct Case {
        const char* name;
        Vector3 at;
        Vector3 velocity;
    };
    const Case cases[] = {
        {"standing still", Vector3(-1.2f, 0, 0), Vector3::zero()},
        {"1 m/s exactly", Vector3(-1.2f, 0, 0), Vector3(1, 0, 0)},
        {"more than 45° off", Vector3(-1.2f, 0, 0), Vector3(1.5f, 0, 1.6f)},
        {"too far out", Vector3(-1.5f, 0, 0), Vector3(4, 0, 0)},
        {"outside the band", Vector3(-1.2f, 0, 0.3f), Vector3(4, 0, 0)},
        {"a side that is off", Vector3(1.2f, 0, 0), Vector3(-4, 0, 0)},
        {"over a metre above", Vector3(-1.2f, 1.5f, 0), Vector3(4, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner->at = c.at;
        runner->velocity = c.velocity;
        EXPECT_FALSE(ChargesFor(5));
    }
    runner->at = Vector3(-1.2f, 0, 0);  // within 45°, faster than 1 m/s
    runner->velocity = Vector3(2, 0, 1.5f);
    EXPECT_TRUE(ChargesFor(5));
}

TEST_F(VaultBoxFixture, TakeOffIsTheLineBeforeTheFaceAndLandingBeyondTheFarFace) {
    struct Case {
        const char* name;
        Vector3 at;
        Vector3 takeOff;
    };
    // e = r + 0.05 = 0.55: the line is at x = −1.05; landing r + 0.3 past the far face: 1.3.
    const Case cases[] = {
        {"farther than the line", Vector3(-1.2f, 0, 0.1f), Vector3(-1.05f, 0, 0.1f)},
        {"already inside the line", Vector3(-0.9f, 0, 0.4f), Vector3(-0.9f, 0, 0.25f)},  // z kept in the band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runner->at = c.at;
        ASSERT_TRUE(trigger->IsInSpeedVaultRange() || c.at.z > 0.25f);
        trigger->ESpeedVaultDirection = SpeedVaultDirection::LeftToRight;
        Vector3 takeOff;
        Vector3 landing;
        Vector3 direction;
        trigger->InitSpeedValutAttribute(takeOff, landing, direction);
        EXPECT_NEAR(Vector3::Distance(takeOff, c.takeOff), 0.0f, kVaultNear);
        EXPECT_NEAR(landing.x, 1.3f, kVaultNear);
        EXPECT_NEAR(landing.y, 0.0f, kVaultNear);  // the runner's own height without the ray
        EXPECT_NEAR(direction.x, 1.0f, kVaultNear);
    }
}

TEST_F(VaultBoxFixture, TheRayDropsBothPointsOntoTheGround) {
    engine::GameObject& ground = engine::GameObject::Create("ground");
    ground.transform().SetPosition(Vector3(0, -0.6f, 0));
    ground.AddComponent<engine::physics::BoxCollider>().size = Vector3(10, 1, 10);  // top at −0.1
    trigger->useRayCast = true;
    runner->at = Vector3(-1.2f, 0, 0);
    ASSERT_TRUE(trigger->IsInSpeedVaultRange());
    Vector3 takeOff;
    Vector3 landing;
    Vector3 direction;
    trigger->InitSpeedValutAttribute(takeOff, landing, direction);
    EXPECT_NEAR(takeOff.y, -0.1f, kVaultNear);
    EXPECT_NEAR(landing.y, -0.1f, kVaultNear);
}

TEST_F(VaultBoxFixture, AtACornerTheSidewaysSidesAreTriedFirst) {
    trigger->isBack2ForwardValid = true;
    trigger->validLengthL2R = 3;            // the sideways band reaches the corner
    runner->at = Vector3(-0.8f, 0, -1.2f);  // before both the −x and the −z face
    EXPECT_TRUE(trigger->IsInSpeedVaultRange());
    EXPECT_EQ(trigger->ESpeedVaultDirection, SpeedVaultDirection::LeftToRight);
    trigger->isLeft2RightValid = false;
    EXPECT_FALSE(trigger->IsInSpeedVaultRange());  // x −0.8 is outside the lengthwise band
    EXPECT_EQ(trigger->ESpeedVaultDirection, SpeedVaultDirection::None);
}

TEST_F(VaultBoxFixture, TheHintShowsABoxInViewAndTheNearestIsFound) {
    ChargesFor(1);
    EXPECT_TRUE(trigger->isVisible());
    EXPECT_EQ(JumpTriggerManager::instance()->VisibleTriggers().size(), 1u);
    EXPECT_EQ(JumpTriggerManager::instance()->FindNearestTrigger(Vector3(3, 0, 0)), trigger);
    runner->at = Vector3(-20, 0, 0);  // beyond the visible range
    ChargesFor(1);
    EXPECT_FALSE(trigger->isVisible());
    EXPECT_TRUE(JumpTriggerManager::instance()->VisibleTriggers().empty());

    engine::Object::DestroyImmediate(&trigger->gameObject());
    EXPECT_EQ(JumpTriggerManager::instance(), nullptr);  // the map is gone
}

}  // namespace
}  // namespace kestrow::battle::testing
