// The camera's constants and what is derived from them, the camera-distance scaler and the
// tactical visor's screen effects.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "config/rows/SharedRows.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "framework/base/RegistryBase.h"
#include "framework/events/EventManager.h"
#include "framework/log/LogComponent.h"
#include "presentation/camera/CameraConfig.h"
#include "presentation/camera/CameraEffectManager.h"
#include "presentation/camera/KeepCameraDistance.h"
#include "tests/presentation/PresentationFixture.h"
#include "tests/support/LogCapture.h"

namespace kestrow::presentation::testing {
namespace {

// Loads the constants table from the inside of a JSON row list: one or more bracketed rows,
// separated by commas. Each row gives id, key, type and value, and the value is written as a
// string even for a float.
void LoadCameraConstants(const std::string& rows) {
    config::TableManager::LoadOneTableByContent<config::TableConst>(tools::WriteTableText(
        R"({"columns": ["id:int", "key:string", "type:string", "value:string"], "rows": [)" + rows + "]}"));
}

// The framework log's error lines, as the code under test reports them.
class CameraRecordingLogger final : public framework::LogComponent {
public:
    std::vector<std::string> lines;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    std::size_t CountContaining(std::string_view text) const {
        std::size_t n = 0;
        for (const std::string& line : lines) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

protected:
    // Copies the text, because a view need not outlive this call. The flag is ignored.
    void OnLogException(std::string_view line, bool) override { lines.emplace_back(line); }
};

class CameraTunablesTest : public PresentationTest {};

TEST_F(CameraTunablesTest, AMissingRowReadsZeroIsReportedOnceAndIsReadAgainLater) {
    // Has to exist before the first read, because the report for a missing row is made just once.
    kestrow::testing::LogCapture log;
    EXPECT_EQ(CameraConfigExt::distanceBase(), 0.0f);
    // The second read gives zero again but must add no second report, which the count of one below
    // confirms.
    EXPECT_EQ(CameraConfigExt::distanceBase(), 0.0f);
    EXPECT_EQ(CameraConfigExt::baseFOV(), 0.0f);
    EXPECT_EQ(log.CountContaining("distanceBase"), 1u);
    EXPECT_EQ(log.CountContaining("baseFOV"), 1u);

    // The same accessors now return the loaded values, so an earlier miss is not remembered as a
    // lasting zero.
    LoadCameraConstants(R"([14029, "distanceBase", "float", "2.5"], [14036, "baseFOV", "float", "55"])");
    EXPECT_EQ(CameraConfigExt::distanceBase(), 2.5f);
    EXPECT_EQ(CameraConfigExt::baseFOV(), 55.0f);
}

TEST_F(CameraTunablesTest, EachRuntimeCopiesItsDistancesAndLimitsWhenMade) {
    // Loaded before the component is added, since the runtime takes its copies at that moment.
    LoadCameraConstants(
        R"([14029, "distanceBase", "float", "2.5"], [14030, "distanceBaseFar", "float", "3.5"],
                          [14031, "smoothSpeed", "float", "4"], [14033, "aimDistanceBase", "float", "1.2"],
                          [14034, "baseVerticalAngle", "float", "8"], [14035, "recoilDistanceFactor", "float", "0.3"],
                          [14004, "cameraCollideRadius", "float", "0.4"], [14011, "defaultMinVerticalAngle", "float", "-40"],
                          [14012, "defaultMaxVerticalAngle", "float", "60"])");
    engine::GameObject& camera = engine::GameObject::Create("camera");
    auto& first = camera.AddComponent<CameraConfigRuntime>();
    EXPECT_EQ(first.distanceBase, 2.5f);
    EXPECT_EQ(first.distanceBaseFar, 3.5f);
    EXPECT_EQ(first.smoothSpeed, 4.0f);
    EXPECT_EQ(first.aimDistanceBase, 1.2f);
    EXPECT_EQ(first.baseVerticalAngle, 8.0f);
    EXPECT_EQ(first.recoilDistanceFactor, 0.3f);
    EXPECT_EQ(first.playerRootToHeadOffset, engine::Vector3(0.48f, 1.75f, 0));
    // Half of the `cameraCollideRadius` row: 0.4 gives 0.2.
    EXPECT_FLOAT_EQ(first.limits.halfCameraColliderRadius, 0.2f);
    EXPECT_EQ(first.limits.currentMinVerticalAngle, -40.0f);
    EXPECT_EQ(first.limits.currentMaxVerticalAngle, 60.0f);
    // A skill narrowing one camera's range leaves another camera's alone.
    auto& second = camera.AddComponent<CameraConfigRuntime>();
    first.limits.SetVerticalLimits(-10, 20);
    EXPECT_EQ(first.limits.currentMaxVerticalAngle, 20.0f);
    EXPECT_EQ(second.limits.currentMaxVerticalAngle, 60.0f);
}

TEST_F(CameraTunablesTest, ExplosionShakeFallsFromNearToFar) {
    LoadCameraConstants(
        R"([14038, "explodeShakeDistanceFar", "float", "20"], [14039, "explodeMagFar", "float", "0.2"],
                          [14040, "explodeShakeDistanceNear", "float", "5"], [14041, "explodeMagNear", "float", "1"])");
    struct Case {
        float distance;
        float ratio;
    };
    // The ratio is flat up to the near distance and beyond the far one, and linear between. At
    // 12.5, halfway from 5 to 20, it is halfway from 1 to 0.2, which is 0.6.
    const Case cases[] = {{0, 1.0f}, {5, 1.0f}, {12.5f, 0.6f}, {20, 0.2f}, {30, 0.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(CameraConfigExt::ExplodeShakeRatio(c.distance), c.ratio, 1e-5f);
    }
}

TEST_F(CameraTunablesTest, AbsurdValuesAreReplacedOrSwappedWithOneReport) {
    // Created before anything reads the constants, so that it receives the reports made on
    // reading.
    auto& log = engine::GameObject::Create("logger").AddComponent<CameraRecordingLogger>();
    LoadCameraConstants(R"([14036, "baseFOV", "float", "-30"], [14004, "cameraCollideRadius", "float", "0.4"],
                          [14011, "defaultMinVerticalAngle", "float", "60"], [14012, "defaultMaxVerticalAngle", "float", "-40"])");
    EXPECT_EQ(CameraConfigExt::SafeBaseFov(), 60.0f);
    // The repeat call returns the same replacement, 60 for the -30 in the table, without logging
    // again.
    EXPECT_EQ(CameraConfigExt::SafeBaseFov(), 60.0f);
    EXPECT_EQ(log.CountContaining("is not a field of view"), 1u);

    CameraConfig config;
    config.Init();
    EXPECT_FLOAT_EQ(config.halfCameraColliderRadius, 0.2f);
    // The rows give a minimum of 60 and a maximum of -40. `Init` exchanges them, so the range
    // becomes -40 to 60.
    EXPECT_EQ(config.currentMinVerticalAngle, -40.0f);
    EXPECT_EQ(config.currentMaxVerticalAngle, 60.0f);
    EXPECT_EQ(log.CountContaining("swapped"), 1u);

    // A held skill narrows the range; the defaults come back after it.
    config.SetVerticalLimits(-10, 20);
    EXPECT_EQ(config.currentMaxVerticalAngle, 20.0f);
    // Brings back the limits as `Init` left them after the swap: the maximum is 60 again, not the
    // -40 of its row.
    config.RestoreVerticalLimits();
    EXPECT_EQ(config.currentMaxVerticalAngle, 60.0f);
}

TEST_F(CameraTunablesTest, KeepCameraDistanceScalesWithTheDistance) {
    engine::GameObject& cam = engine::GameObject::Create("camera");
    // The component is given no camera directly; the tag marks this one as the main camera.
    cam.SetTag("MainCamera");
    cam.AddComponent<engine::Camera>();
    engine::GameObject& marker = engine::GameObject::Create("marker");
    auto& keep = marker.AddComponent<KeepCameraDistance>();
    keep.baseDistance = 4;
    keep.rate = 0.5f;
    struct Case {
        float distance;
        float scale;
    };
    // The scale is distance / baseDistance * rate. With a base of 4 and a rate of 0.5, a distance
    // of 8 gives 8 / 4 * 0.5 = 1, and a distance of 2 gives 0.25.
    for (const Case& c : {Case{4, 0.5f}, Case{8, 1.0f}, Case{2, 0.25f}}) {
        SCOPED_TRACE(c.distance);
        marker.transform().SetPosition(engine::Vector3(0, 0, c.distance));
        // The scale is worked out during a frame, so moving the marker shows no effect until this
        // step.
        harness.Step();
        EXPECT_NEAR(marker.transform().localScale().x, c.scale, 1e-5f);
    }
    keep.baseDistance = 0;  // would be infinite: the scale stays
    harness.Step();
    // This is the scale left by the last case above, where the distance was 2.
    EXPECT_NEAR(marker.transform().localScale().x, 0.25f, 1e-5f);
}

class CameraEffectsTest : public PresentationTest {
protected:
    engine::GameObject& Camera() {
        engine::GameObject& go = engine::GameObject::Create("camera");
        go.AddComponent<engine::Camera>();
        return go;
    }
    static void Send(const char* name) {
        // The key is a temporary that lives to the end of this statement, which covers the whole
        // `Send`. Its view must not be kept for longer.
        framework::EventManager::instance()->Send(framework::DispatchableKey(name).View());
    }
};

TEST_F(CameraEffectsTest, TheVisorLookFollowsItsEventsAndTheWearerAtCreation) {
    Battle();
    struct WearingBattle final : FakeBattle {
        bool MainPlayerUsingTacticalVisor() const override { return true; }
    };
    // Must come before the effect manager is added, because the manager asks whether the visor is
    // worn when it is created. No event has been sent when the look is checked below.
    RegisterBattleFacts(*framework::RegistryBase::Current(), std::make_shared<WearingBattle>());
    engine::GameObject& go = Camera();
    auto& effects = go.AddComponent<CameraEffectManager>();
    EXPECT_EQ(CameraEffectManager::instance(), &effects);
    EXPECT_EQ(go.GetComponent<engine::Camera>()->backgroundColor, engine::Color(0, 0, 0, 0));
    ASSERT_NE(effects.grain(), nullptr);
    EXPECT_TRUE(effects.isShowTacticalVisorEffect());
    EXPECT_TRUE(effects.grain()->enabled());
    EXPECT_TRUE(effects.vignette()->enabled());
    EXPECT_FLOAT_EQ(effects.vignette()->intensity, 0.23f);
    EXPECT_FLOAT_EQ(effects.vignette()->chromaticAberration, 30.0f);
    EXPECT_FLOAT_EQ(effects.grain()->grainSize, 11.2f);
    EXPECT_EQ(effects.grain()->grainTexture, "Texture/CameraEffect/NoiseEffectGrain");

    // Long enough for the grain fade to finish and settle at 0.15.
    harness.StepSeconds(0.8);
    EXPECT_NEAR(effects.grain()->grainIntensityMax, 0.15f, 1e-4f);
    Send("turnOnTacticalVisor");  // again: the fade starts over from 0.5
    // The step lets the restarted fade write its value while almost no time passes, so the result
    // is still close to the starting 0.5.
    harness.Step(0.0001);
    EXPECT_NEAR(effects.grain()->grainIntensityMax, 0.5f, 0.01f);

    Send("turnOffTacticalVisor");
    EXPECT_FALSE(effects.isShowTacticalVisorEffect());
    EXPECT_FALSE(effects.grain()->enabled());
    EXPECT_FALSE(effects.vignette()->enabled());
    // Taken near the top of the restarted fade. A fade still running would pull the value down
    // towards 0.15 in the half second that follows, so an unchanged value shows that it was cut
    // off.
    const float held = effects.grain()->grainIntensityMax;
    harness.StepSeconds(0.5);  // the old fade no longer reaches the effect
    EXPECT_EQ(effects.grain()->grainIntensityMax, held);
}

TEST_F(CameraEffectsTest, WithoutAWearerTheLookStartsOffAndLeavesWithTheCamera) {
    engine::GameObject& go = Camera();
    auto& effects = go.AddComponent<CameraEffectManager>();
    EXPECT_FALSE(effects.isShowTacticalVisorEffect());
    EXPECT_FALSE(effects.vignette()->enabled());
    // Destroys the object at once, so the checks after it need no frame step. The shared instance
    // pointer must be cleared along with it.
    engine::Object::DestroyImmediate(&go);
    EXPECT_EQ(CameraEffectManager::instance(), nullptr);
    // No check follows: the test passes by getting through this send after the manager is gone.
    Send("turnOnTacticalVisor");  // nothing is listening any more
}

}  // namespace
}  // namespace kestrow::presentation::testing
