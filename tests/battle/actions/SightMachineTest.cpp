// The local player's sight machine on a manual clock: the road into and out of the sight with the
// field of view it sets, the requests each mode refuses, the automatic sniper's fade-in that
// cannot be left, the keep state between the two fades, and a dead player's pending requests.

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <memory>
#include <vector>

#include "battle/actions/PlayerSightMachine.h"
#include "battle/player/PlayerConfig.h"
#include "engine/Frustum.h"
#include "engine/GameObject.h"
#include "tests/battle/actions/SightRig.h"
#include "tests/support/LogCapture.h"

namespace kestrow::battle::testing {
namespace {

using data::EAimMode;

constexpr int kSightAutoSniper = SightRig::kAutoSniper;
// At 0.02 s a step the rig's fades last about 10 steps in, 5 in the keep and 15 out, well inside
// StepUntil's default limit of 100.
constexpr float kSightStep = SightRig::kStep;

// The sight rig with every "sightModeChanged" recorded.
class SightMachineTest : public ::testing::Test, protected SightRig {
protected:
    void SetUp() override {
        // Registered before Make builds the player, so changes announced during the building are
        // recorded too; Make then clears them.
        if (auto* events = f.facade->context().events()) {
            events->Register(framework::DispatchableKey(MessageDefine::sightModeChanged), m_onMode);
        }
    }
    // Hides the rig's Make, which already runs one frame, so that each test starts with an empty
    // list of announcements.
    void Make(int gun = SightRig::kRifle) {
        SightRig::Make(gun);
        announced.clear();
    }

    // Steps until `until` is current (at most `limit` steps); the modes passed through, in order.
    std::vector<EAimMode> StepUntil(EAimMode until, int limit = 100) {
        // The starting mode comes first, so a call made when the target is already current takes
        // no step and returns one entry. If the limit runs out, the last entry is not the target,
        // which is why callers check back().
        std::vector<EAimMode> seen{mode()};
        for (int i = 0; i < limit && seen.back() != until; ++i) {
            Step();
            // The mode is read once per step, so a mode entered and left within a single step
            // would not appear here, though its announcement would still be recorded.
            if (mode() != seen.back()) {
                seen.push_back(mode());
            }
        }
        return seen;
    }
    std::vector<EAimMode> announced;
    framework::Callback<const framework::Body&> m_onMode{[this](const framework::Body& body) {
        // The pointer form of any_cast gives null for a body of another type instead of throwing,
        // so such a body is skipped.
        if (const auto* m = std::any_cast<EAimMode>(&body)) {
            announced.push_back(*m);
        }
    }};
};

// 2·atan(tan(base / 2) / factor), degrees.
float NarrowedFov(float base, float factor) {
    constexpr float kRad = 0.017453292f;
    // The factor divides the tangent of the half angle, not the angle. For 60° and 2, tan 30° ≈
    // 0.577 becomes 0.289, whose arctangent is 16.1°, doubled to 32.2°; halving the angle would
    // give 30°.
    return 2 * std::atan(std::tan(base / 2 * kRad) / factor) / kRad;
}

TEST_F(SightMachineTest, ARaisedAndLoweredSightPassesEveryModeOnceAndNarrowsTheView) {
    Make();
    // Starts after Make, so only lines logged on the way into the sight are counted.
    kestrow::testing::LogCapture capture;
    sight->TryEnterSightMode();
    EXPECT_EQ(StepUntil(EAimMode::SightMode),
              (std::vector<EAimMode>{EAimMode::NormalMode, EAimMode::SightFadeIn, EAimMode::SightMode}));
    EXPECT_EQ(capture.CountContaining("Battle: sight mode SightMode"), 1u);
    // Base 60°, factor 2 in the sight: ≈ 32.2°.
    EXPECT_NEAR(sight->GetAimModeFOV(), NarrowedFov(60, 2), 1e-3f);
    EXPECT_NEAR(sight->GetAimModeFOV(), 32.2f, 0.05f);
    EXPECT_NEAR(sight->sightData().sightInLerp, 1.0f, 1e-4f);
    // Five more steps let the camera reach the machine's value before its own field of view is
    // compared.
    StepFor(0.1f);
    EXPECT_NEAR(cameraFov(), NarrowedFov(60, 2), 0.01f);

    sight->TryExitSightMode();
    // The request alone changes no mode; the next step acts on it, so the list still opens with
    // SightMode.
    EXPECT_EQ(StepUntil(EAimMode::NormalMode),
              (std::vector<EAimMode>{EAimMode::SightMode, EAimMode::Keep, EAimMode::NormalFadeIn,
                                     EAimMode::NormalMode}));
    EXPECT_EQ(announced, (std::vector<EAimMode>{EAimMode::SightFadeIn, EAimMode::SightMode, EAimMode::Keep,
                                                EAimMode::NormalFadeIn, EAimMode::NormalMode}))
        << "one announcement per change, carrying the new mode";
    StepFor(0.1f);
    EXPECT_NEAR(cameraFov(), 60.0f, 0.01f);
    EXPECT_FLOAT_EQ(sight->sightData().normalInLerp, 0.0f);
}

TEST_F(SightMachineTest, RequestsTheModeAlreadyHeadsForChangeNothing) {
    Make();
    sight->TryEnterSightMode();
    Step();
    ASSERT_EQ(mode(), EAimMode::SightFadeIn);
    sight->TryEnterSightMode();
    sight->TryEnterSightMode();
    EXPECT_FALSE(sight->tryEnterSight()) << "enter twice while fading in: no request";
    EXPECT_EQ(StepUntil(EAimMode::SightMode).size(), 2u);
    StepFor(0.5f);
    EXPECT_EQ(mode(), EAimMode::SightMode);
    // One for the fade-in and one for the sight. A repeated request that took effect would have
    // added more during the 25 steps above.
    EXPECT_EQ(announced.size(), 2u);

    sight->TryExitSightMode();
    StepUntil(EAimMode::NormalFadeIn);
    sight->TryExitSightMode();
    EXPECT_FALSE(sight->tryExistSight()) << "leave while fading out: ignored";
    EXPECT_EQ(StepUntil(EAimMode::NormalMode).back(), EAimMode::NormalMode);
    sight->TryExitSightMode();
    EXPECT_FALSE(sight->tryExistSight()) << "leave in the normal mode: ignored";
}

TEST_F(SightMachineTest, AnAutomaticSniperFinishesItsFadeInAndNeedsANewRequestToLeave) {
    Make(kSightAutoSniper);
    sight->TryEnterSightMode();
    Step();
    ASSERT_EQ(mode(), EAimMode::SightFadeIn);
    sight->TryExitSightMode();
    EXPECT_EQ(StepUntil(EAimMode::SightMode).back(), EAimMode::SightMode) << "the leave request is dropped";
    // 25 more steps give a leave request that was merely postponed time to show itself.
    StepFor(0.5f);
    EXPECT_EQ(mode(), EAimMode::SightMode);
    sight->TryExitSightMode();
    EXPECT_EQ(StepUntil(EAimMode::NormalMode).back(), EAimMode::NormalMode);
}

TEST_F(SightMachineTest, LeavingDuringTheFadeInHoldsTheViewThenFadesOutTheWholeTime) {
    Make();
    sight->TryEnterSightMode();
    // Five steps, about half of the fade-in, so the view is caught between 60° and the full
    // sight's 32.2°.
    StepFor(kSightIn / 2);
    ASSERT_EQ(mode(), EAimMode::SightFadeIn);
    sight->TryExitSightMode();
    Step();
    ASSERT_EQ(mode(), EAimMode::Keep) << "a rifle leaves its fade-in through the keep state";
    const float held = cameraFov();
    EXPECT_LT(held, 60.0f);
    EXPECT_GT(held, NarrowedFov(60, 2));
    // StepFor rounds up: 0.05 s takes three steps, 0.06 s, which still ends inside the 0.1 s keep.
    StepFor(kSightKeep / 2);
    EXPECT_EQ(mode(), EAimMode::Keep);
    EXPECT_FLOAT_EQ(cameraFov(), held) << "the keep state holds the field of view";
    StepUntil(EAimMode::NormalFadeIn);
    // Leaving halfway through the fade-in doesn't shorten the way out: the whole 0.3 s is set. The
    // tolerance allows for one step already counted off.
    EXPECT_NEAR(sight->sightOutCoolDown(), kSightOut, kSightStep + 1e-4f) << "the full fade-out time";
    // The size counts the modes seen, the starting one included, not frames: 2 means NormalFadeIn
    // led straight to NormalMode.
    const int fadeSteps = static_cast<int>(StepUntil(EAimMode::NormalMode, 100).size());
    EXPECT_EQ(fadeSteps, 2);
}

TEST_F(SightMachineTest, AnEnterRequestDuringTheKeepGoesBackIntoTheSight) {
    Make();
    sight->TryEnterSightMode();
    StepUntil(EAimMode::SightMode);
    sight->TryExitSightMode();
    Step();
    ASSERT_EQ(mode(), EAimMode::Keep);
    sight->TryEnterSightMode();
    // One step is enough: the request cuts the keep short instead of waiting for its time to run
    // out.
    Step();
    EXPECT_EQ(mode(), EAimMode::SightFadeIn);
    EXPECT_FALSE(sight->useLocledPlayer())
        << "the aim ray follows the camera unless entered from the normal mode";
}

TEST_F(SightMachineTest, WhileDeadOnlyTheFollowCameraRunsAndRequestsWait) {
    Make();
    own().SetIsAlive(false);
    sight->TryEnterSightMode();
    StepFor(0.5f);
    EXPECT_EQ(mode(), EAimMode::NormalMode);
    // The request stays pending through the 25 dead steps, and the first step after revival acts
    // on it without a second call.
    EXPECT_TRUE(sight->tryEnterSight());
    EXPECT_TRUE(announced.empty());
    own().SetIsAlive(true);
    own().SetHp(1000);
    Step();
    EXPECT_EQ(mode(), EAimMode::SightFadeIn);
}

TEST_F(SightMachineTest, AResetGoesBackToTheNormalModeAndSaysSo) {
    Make();
    sight->TryEnterSightMode();
    StepUntil(EAimMode::SightMode);
    announced.clear();
    // Leaves a request pending on purpose, so the check below shows that Reset drops it along with
    // the mode.
    sight->TryExitSightMode();
    sight->Reset();
    EXPECT_EQ(mode(), EAimMode::NormalMode);
    EXPECT_EQ(announced, std::vector<EAimMode>{EAimMode::NormalMode});
    EXPECT_FALSE(sight->tryExistSight());
    EXPECT_FLOAT_EQ(sight->sightData().aimModeFov, 60.0f);
}

// The effect pools cull world effects by the frustum the world shares: the built player's camera
// must hand it over, or every effect placed in the world is culled.
TEST_F(SightMachineTest, TheBattleCamerasFrustumReachesTheWorld) {
    // The rig's constructor has already created a main camera, so the camera's mere existence
    // doesn't give the world a frustum; building the player does.
    EXPECT_FALSE(f.world->CameraFrustum());
    Make();
    const auto planes = f.world->CameraFrustum();
    ASSERT_TRUE(planes);
    const engine::Transform& camera = sight->cameraCtrl()->mainCamera()->transform();
    EXPECT_TRUE(
        engine::GeometryUtility::TestPlanesSphere(*planes, camera.position() + camera.forward() * 10, 0.5f));
    // Ten units behind the camera, a sphere of radius 0.5 cannot reach the view, so this fails if
    // the planes accept everything.
    EXPECT_FALSE(
        engine::GeometryUtility::TestPlanesSphere(*planes, camera.position() - camera.forward() * 10, 0.5f));
}

TEST(SightStateFactory, MakesEachModesStateOnceAndNoneForModesWithoutOne) {
    // The factory's table against the modes: each made state carries its own mode.
    PlayersFixture f;
    engine::GameObject& root = engine::GameObject::Create("root");
    PlayerSightMachine machine(root.transform(), f.facade->context());
    PlayerSightStateFactory factory(machine);
    for (const EAimMode m : {EAimMode::NormalMode, EAimMode::NormalFadeIn, EAimMode::SightMode,
                             EAimMode::SightFadeIn, EAimMode::Keep}) {
        PlayerSightStateBase* state = factory.CreateState(m);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->state(), m);
        // A second request must return the same object, so whatever a state holds lasts from one
        // visit to the next.
        EXPECT_EQ(factory.CreateState(m), state);
    }
    EXPECT_EQ(factory.CreateState(EAimMode::None), nullptr);
    EXPECT_EQ(factory.CreateState(EAimMode::NormalRecoverRot), nullptr);
    // A number with no entry in the factory must give null like the named modes above, so callers
    // have to allow for a null state.
    EXPECT_EQ(factory.CreateState(static_cast<EAimMode>(9)), nullptr);
    auto* keep = dynamic_cast<PlayerSightKeepState*>(factory.CreateState(EAimMode::Keep));
    ASSERT_NE(keep, nullptr);
    EXPECT_FLOAT_EQ(keep->keepTime(), PlayerSightStateFactory::kDefaultKeepTime) << "no weapon: 0.2 s";
}

}  // namespace
}  // namespace kestrow::battle::testing
