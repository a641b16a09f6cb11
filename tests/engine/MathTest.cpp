/*
 * Checks the scalar, vector, quaternion and matrix helpers against values that can be worked out
 * by hand. The tests share no fixture or state, so each stands alone. Vectors and quaternions are
 * mostly compared through their own ==, which for vectors tolerates tiny differences, while
 * scalars go through the float or near checks. The expected values pin conventions as well as
 * arithmetic: left-handed axes, angles in degrees, and a defined answer where the plain formula
 * would divide by zero.
 */
#include <gtest/gtest.h>

#include "engine/Math.h"

namespace kestrow::testing {
namespace {

using engine::Mathf;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

TEST(MathfTest, ScalarHelpersFollowTheEngineSemantics) {
    struct Case {
        const char* what;
        float actual;
        float expected;
    };
    // Integer results are cast so that one table holds them all. Some rows by hand: PingPong(3, 2)
    // runs 1 past the end and comes back to 1; LerpAngle goes 350 + 20 * 0.5 = 360 and is not
    // wrapped to 0; 100 is 36 from 64 but 28 from 128.
    const Case cases[] = {
        {"Round half to even (2.5)", Mathf::Round(2.5f), 2.0f},
        {"Round half to even (3.5)", Mathf::Round(3.5f), 4.0f},
        {"RoundToInt(-2.5)", static_cast<float>(Mathf::RoundToInt(-2.5f)), -2.0f},
        {"Sign(0) is 1", Mathf::Sign(0.0f), 1.0f},
        {"Repeat of a negative", Mathf::Repeat(-1.0f, 3.0f), 2.0f},
        {"PingPong", Mathf::PingPong(3.0f, 2.0f), 1.0f},
        {"DeltaAngle across 0", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle the other way", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
        {"LerpAngle takes the short way", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"Lerp clamps", Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f},
        {"InverseLerp of equal ends", Mathf::InverseLerp(1.0f, 1.0f, 5.0f), 0.0f},
        {"MoveTowards stops at target", Mathf::MoveTowards(0.0f, 1.0f, 5.0f), 1.0f},
        {"SmoothStep midpoint", Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f},
        {"ClosestPowerOfTwo", static_cast<float>(Mathf::ClosestPowerOfTwo(100)), 128.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;
    }
    // The sum rounds to the next float above 1, so the two values really differ and a plain ==
    // would fail.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    float position = 0.0f;
    // SmoothDamp updates the velocity through this variable, so it must live outside the loop; a
    // fresh zero each step would restart the motion.
    float velocity = 0.0f;
    float last = 0.0f;
    for (int i = 0; i < 200; ++i) {
        position = Mathf::SmoothDamp(position, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 30.0f);
        EXPECT_LE(position, 10.0f);
        // Together with the upper bound this rules out swinging back as well as passing the
        // target.
        EXPECT_GE(position, last);
        last = position;
    }
    EXPECT_NEAR(position, 10.0f, 1e-3f);
}

TEST(VectorTest, EqualityIsApproximateAndDegenerateInputsAreSafe) {
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1, 2, 3.0001f));
    // A NaN from dividing by the zero length would fail here, since NaN equals nothing.
    EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::right(), Vector3::forward()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()),
              Vector3::forward());  // same formula, left-handed axes
    EXPECT_EQ(Vector3::Project(Vector3(1, 1, 0), Vector3::zero()), Vector3::zero());
    // The dot product with up is -1, so (1, -1, 0) + 2 * up gives (1, 1, 0).
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f);
}

TEST(QuaternionTest, CompositionLookRotationAndInterpolation) {
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up());
    EXPECT_EQ(yaw * Vector3::forward(), Vector3::right());
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::right()) == yaw);
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero()) == Quaternion::identity());
    // Looking straight up with the default up vector still gives a valid rotation.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    // Opposite vectors have a zero cross product and so no unique axis; the check is on where up
    // lands, not on one particular quaternion.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(), Vector3::down());
    EXPECT_NEAR(
        Quaternion::Angle(Quaternion::identity(), Quaternion::Slerp(Quaternion::identity(), yaw, 0.5f)),
        45.0f, 1e-3f);
    // The 200 degree limit exceeds the 90 left to turn, so the result stops at the target.
    EXPECT_TRUE(Quaternion::RotateTowards(Quaternion::identity(), yaw, 200.0f) == yaw);
    EXPECT_FALSE(Quaternion(0, 0, 0, -1) == Quaternion::identity());  // -q is a different value
}

TEST(MatrixTest, TrsInverseAndPointMapping) {
    const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    EXPECT_TRUE((m * m.inverse()).isIdentity());
    const Vector3 p{5, -1, 2};
    EXPECT_EQ(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    EXPECT_EQ(m.GetPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(m.lossyScale(), Vector3(2, 3, 4));
    // Rotation and translation leave the determinant alone, so it is the product of the scales, 2
    // * 3 * 4.
    EXPECT_NEAR(m.determinant(), 24.0f, 1e-3f);
    // Compared by angle because q and -q are the same rotation but unequal as values.
    EXPECT_TRUE(Quaternion::Angle(m.rotation(), Quaternion::Euler(10, 20, 30)) < 0.01f);
    Matrix4x4 singular = Matrix4x4::Scale({1, 0, 1});
    EXPECT_EQ(singular.inverse(), Matrix4x4::zero());
}

}  // namespace
}  // namespace kestrow::testing
