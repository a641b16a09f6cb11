/*
 * Pins down the rotation conventions and the parent-child arithmetic of transforms. Rotations are
 * first checked alone, by the vectors they turn and by reading their angles back; the remaining
 * tests build small hierarchies in a live engine, change a parent, a link or a placement, and
 * compare world and local values. World values depend on the whole chain above an object, so the
 * tests read them before and after changes higher up, where a stale value would show.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Compares axis by axis, so a failure names the component that is off. The default tolerance
// leaves room for float error from chained quaternion products.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(EulerTest, RotationsFollowLeftHandedYUpConventions) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},  // yaw right turns forward into right
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},   // pitch down
        {{0, 0, 90}, Vector3::right(), Vector3::up()},       // roll
        // Z first, then X, then Y: right -> (Z 90) up -> (X 90) forward -> (Y 90) right.
        {{90, 90, 90}, Vector3::right(), Vector3::right()},
        // (Z 90) right -> up, then (Y 90) leaves up alone; Y before Z would give back.
        {{0, 90, 90}, Vector3::right(), Vector3::up()},
        // (X 90) up -> forward, then (Y 90) forward -> right; Y before X would give forward.
        {{90, 90, 0}, Vector3::up(), Vector3::right()},
    };
    for (const auto& c : cases) {
        // ExpectNear fails inside the helper, so the trace is what tells the table rows apart.
        SCOPED_TRACE(::testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
    }
}

TEST(EulerTest, EulerAnglesReadBackTheSameRotation) {
    const Vector3 angles[] = {{10, 20, 30}, {350, 0, 0}, {45, 270, 180}, {89, 10, 20}, {0, 0, 0}};
    for (const auto& e : angles) {
        const Quaternion q = Quaternion::Euler(e);
        const Vector3 back = q.eulerAngles();
        SCOPED_TRACE(::testing::Message() << back.x << "," << back.y << "," << back.z);
        // Different angle triples can name one rotation, so the rotations are compared and not the
        // numbers read back.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(back), q), 0.01f);
        // The 350 degree pitch may come back as 350 but not as -10.
        EXPECT_GE(back.x, 0.0f);
        EXPECT_LT(back.y, 360.0f);
    }
    // Straight down is the degenerate case: Z folds into Y and the rotation survives.
    const Quaternion down = Quaternion::Euler(90, 30, 40);
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(down.eulerAngles()), down), 0.01f);
    // At a pitch of 90, yaw and roll turn about the same line and just their difference counts: 30
    // - 40 = -10, read as 350.
    EXPECT_NEAR(down.eulerAngles().y, 350.0f, 1e-3f);
}

class TransformTest : public ::testing::Test {
protected:
    EngineHarness harness;
};

TEST_F(TransformTest, ChildWorldPlacementComposesParentTransform) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("child", &parent.transform());
    child.transform().SetLocalPosition({0, 0, 1});  // one unit ahead of the parent, scaled by 2

    // (0, 0, 1) scaled by 2 is (0, 0, 2), the yaw turns it to (2, 0, 0), and the parent's position
    // makes it (12, 0, 0).
    ExpectNear(child.transform().position(), {12, 0, 0});
    ExpectNear(child.transform().forward(), Vector3::right());
    ExpectNear(child.transform().lossyScale(), {2, 2, 2});

    child.transform().SetPosition({10, 4, 0});
    // World to local runs backwards: (10, 4, 0) less the parent's position is (0, 4, 0), the yaw
    // leaves it alone, and the scale halves it.
    ExpectNear(child.transform().localPosition(), {0, 2, 0});
    ExpectNear(child.transform().InverseTransformPoint(child.transform().TransformPoint({1, 2, 3})),
               {1, 2, 3});

    child.transform().SetRotation(Quaternion::identity());
    // To face along the world axes under a parent yawed by 90, the child turns by -90, read as
    // 270.
    ExpectNear(child.transform().localEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalPlacement) {
    GameObject& parent = GameObject::Create("parent");
    parent.transform().SetPosition({5, 0, 0});
    parent.transform().SetRotation(Quaternion::Euler(0, 0, 90));
    parent.transform().SetLocalScale({1, 2, 1});

    GameObject& kept = GameObject::Create("kept");
    kept.transform().SetPosition({1, 1, 1});
    kept.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    kept.transform().SetParent(&parent.transform());  // keeps the world placement
    // The parent's move, roll and uneven scale all have to be undone in the local values for these
    // three checks to hold.
    ExpectNear(kept.transform().position(), {1, 1, 1});
    EXPECT_TRUE(kept.transform().rotation() == Quaternion::Euler(0, 45, 0));
    ExpectNear(kept.transform().lossyScale(), {1, 1, 1});

    GameObject& local = GameObject::Create("local");
    local.transform().SetPosition({1, 0, 0});
    local.transform().SetParent(&parent.transform(), false);  // keeps the local placement
    ExpectNear(local.transform().localPosition(), {1, 0, 0});
    ExpectNear(local.transform().position(), {5, 1, 0});  // rolled 90 degrees: +X becomes +Y

    // Without a second argument the world placement is kept, here on the way out of the hierarchy.
    local.transform().SetParent(nullptr);
    ExpectNear(local.transform().position(), {5, 1, 0});
    EXPECT_EQ(local.transform().parent(), nullptr);
}

// World placements are kept between reads: each change above a read object must still reach it.
TEST_F(TransformTest, AReadWorldPlacementFollowsEveryChangeAboveIt) {
    GameObject& top = GameObject::Create("top");
    GameObject& middle = GameObject::Create("middle", &top.transform());
    GameObject& leaf = GameObject::Create("leaf", &middle.transform());
    middle.transform().SetLocalPosition({0, 0, 1});
    leaf.transform().SetLocalPosition({1, 0, 0});
    // This read matters beyond its value: it gives the leaf a kept placement that the changes
    // below must make stale.
    ExpectNear(leaf.transform().position(), {1, 0, 1});

    top.transform().SetPosition({10, 0, 0});  // two levels up
    ExpectNear(leaf.transform().position(), {11, 0, 1});
    EXPECT_TRUE(leaf.transform().rotation() == Quaternion::identity());
    top.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    // The yaw turns the offset (1, 0, 1) into (1, 0, -1) about top, which stands at x = 10.
    ExpectNear(leaf.transform().position(), {11, 0, -1});
    EXPECT_TRUE(leaf.transform().rotation() == Quaternion::Euler(0, 90, 0));
    ExpectNear(leaf.transform().forward(), Vector3::right());
    ExpectNear(leaf.transform().lossyScale(), {1, 1, 1});
    top.transform().SetLocalScale({2, 2, 2});
    // Doubled, the same offset is (2, 0, -2).
    ExpectNear(leaf.transform().position(), {12, 0, -2});
    ExpectNear(leaf.transform().lossyScale(), {2, 2, 2});

    // A new parent, with the local placement kept, and then none.
    GameObject& other = GameObject::Create("other");
    other.transform().SetPosition({0, 5, 0});
    ExpectNear(leaf.transform().position(), {12, 0, -2});
    middle.transform().SetParent(&other.transform(), false);
    // Out from under top, the yaw and the scale of 2 are gone: (0, 5, 0) + (0, 0, 1) + (1, 0, 0).
    ExpectNear(leaf.transform().position(), {1, 5, 1});
    EXPECT_TRUE(leaf.transform().rotation() == Quaternion::identity());
    ExpectNear(leaf.transform().lossyScale(), {1, 1, 1});
    other.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    other.transform().SetLocalScale({1, 3, 1});
    EXPECT_TRUE(leaf.transform().rotation() == Quaternion::Euler(0, 0, 90));
    ExpectNear(leaf.transform().lossyScale(), {1, 3, 1});
    other.transform().SetLocalRotation(Quaternion::identity());
    other.transform().SetLocalScale({1, 1, 1});
    middle.transform().SetParent(nullptr, false);
    ExpectNear(leaf.transform().position(), {1, 0, 1});

    // A copy starts where its original stands, and moves on its own.
    GameObject& copy = GameObject::Instantiate(leaf, &other.transform());
    // The copy takes the leaf's local (1, 0, 0) under its new parent, not the leaf's world place
    // (1, 0, 1).
    ExpectNear(copy.transform().position(), {1, 5, 0});
    other.transform().SetPosition({0, 6, 0});
    ExpectNear(copy.transform().position(), {1, 6, 0});
    ExpectNear(leaf.transform().position(), {1, 0, 1});
}

TEST_F(TransformTest, SiblingOrderFindAndCycleRefusal) {
    GameObject& root = GameObject::Create("root");
    GameObject& a = GameObject::Create("a", &root.transform());
    GameObject& b = GameObject::Create("b", &root.transform());
    GameObject& leaf = GameObject::Create("leaf", &b.transform());
    leaf.SetActive(false);

    EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
    b.transform().SetAsFirstSibling();
    EXPECT_EQ(&root.transform().GetChild(0), &b.transform());
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1);

    EXPECT_EQ(root.transform().Find("b/leaf"), &leaf.transform());  // inactive ones too
    EXPECT_EQ(root.transform().Find("b/none"), nullptr);
    EXPECT_EQ(GameObject::Find("root/b/leaf"), nullptr);  // GameObject::Find sees active ones only
    EXPECT_EQ(GameObject::Find("root/b"), &b);

    root.transform().SetParent(&leaf.transform());  // would make a cycle: refused
    EXPECT_EQ(root.transform().parent(), nullptr);
    // The refusal leaves the old links whole: leaf is still below root through b.
    EXPECT_TRUE(leaf.transform().IsChildOf(root.transform()));
}

TEST_F(TransformTest, ReparentingUnderInactiveParentDeactivates) {
    GameObject& off = GameObject::Create("off");
    off.SetActive(false);
    GameObject& go = GameObject::Create("go");
    go.transform().SetParent(&off.transform());
    // The parent's state alone switches go off; its own active flag is kept, so leaving the parent
    // brings it back.
    EXPECT_FALSE(go.activeInHierarchy());
    go.transform().SetParent(nullptr);
    EXPECT_TRUE(go.activeInHierarchy());
}

}  // namespace
}  // namespace kestrow::testing
