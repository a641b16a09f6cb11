/*
 * Feeds small rule texts and a faked device to the quality manager and checks what comes out: a
 * rating, a level cap, the engine's quality level and the values of the record behind it. The
 * usual path is to write the device data, create a manager, let CheckQuality combine rules and
 * device, and then call SetQuality and read the engine state back. That order matters, because the
 * cap and the low-memory state that SetQuality obeys come from CheckQuality. Engine state such as
 * screen size is shared by managers made within one test, so a test restores it by hand before a
 * second round.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/assets/ResourceManager.h"
#include "app/ui/SpriteProxy.h"
#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/rendering/RenderState.h"
#include "presentation/quality/QualityManager.h"
#include "tests/presentation/PresentationFixture.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::presentation {
namespace {

// Thresholds: lowM 1000, middleM 2000, highM 3000, lowSL 30, HighSL 45.
constexpr const char* kRules = R"({
  "Android": {"lowM": 1000, "middleM": 2000, "highM": 3000, "lowSL": 30, "HighSL": 45,
              "SL": true, "PB": true, "ETC2": false, "GL20": false},
  "androidConfigs": [
    {"maxP": 5,  "pPoolSize": 2, "shaderH": 100, "shaderB": 101, "resolution": true, "resolutionRatio": 0.5},
    {"maxP": 10, "pPoolSize": 3, "shaderH": 200, "shaderB": 201, "footStep": 1, "reload": 0},
    {"maxP": 20, "pPoolSize": 4, "shaderH": 300, "shaderB": 301, "footStep": 2},
    {"maxP": 30, "pPoolSize": 5, "shaderH": 400, "shaderB": 401, "footStep": 3}
  ]
})";

// A parse error is recorded as a failure, yet the caller still gets a default config. The function
// returns a value, so a fatal ASSERT cannot be used here, and dereferencing the empty result would
// hide the parse error.
QualityConfig Rules(const char* text = kRules) {
    std::string error;
    auto config = QualityConfig::Parse(text, &error);
    EXPECT_TRUE(config) << error;
    return config ? *config : QualityConfig{};
}

class QualityTest : public testing::PresentationTest {
protected:
    // Writes straight into the running engine's device data, so the tests call it before they make
    // the manager that rates the device. The batching flag sets instancing and multithreaded
    // rendering together; no test here varies one without the other.
    void Device(int memory, int shaderLevel, bool batching = true, std::string model = "Phone",
                std::string gpu = "Gpu") {
        engine::DeviceInfo& device = engine::Engine::Current().device();
        device.systemMemorySize = memory;
        device.graphicsShaderLevel = shaderLevel;
        device.supportsInstancing = batching;
        device.supportsMultithreadedRendering = batching;
        device.deviceModel = std::move(model);
        device.graphicsDeviceName = std::move(gpu);
    }
    QualityManager& Manager() { return QualityManager::CreateInstance(); }
};

// GetQuality depends on its arguments alone, so no manager is needed. Its result runs from 0 to 3:
// 0 marks a low-memory device, and 1, 2 and 3 stand for Low, Middle and High, as the device-row
// test shows.
TEST_F(QualityTest, RatingFollowsTheFourThresholdSteps) {
    PlatformCondition c = Rules().Android;
    struct Case {
        int memory, shaderLevel;
        bool poorBatch;
        int rating;
    };
    // The comparisons at lowSL 30 are strict on both sides. Level 29 fails the first gate and
    // rates 0, whereas 30 passes it but is not above lowSL, so with 2500 MB it rates 1 and not 2.
    const std::vector<Case> cases = {
        {999, 50, false, 0},   // below lowM
        {4000, 29, false, 0},  // shader level below lowSL
        {4000, 50, false, 3},  // above highM with a high shader level
        {4000, 50, true, 2},   // ... but poor batching
        {1500, 50, false, 2},  // below middleM with a high shader level
        {1500, 40, false, 1},  // below middleM otherwise
        {2500, 40, true, 1},   // middle memory, poor batching
        {2500, 40, false, 2},  // middle memory, shader level above lowSL
        {2500, 30, false, 1},  // middle memory, shader level at lowSL
        {4000, 40, false, 2},  // above highM but below HighSL falls to the middle rules
    };
    for (const Case& k : cases) {
        EXPECT_EQ(QualityManager::GetQuality(c, k.memory, k.shaderLevel, k.poorBatch, true), k.rating)
            << k.memory << " MB, level " << k.shaderLevel << ", poor batch " << k.poorBatch;
    }
    // Level 34 clears lowSL 30, so the zero comes from the GL20 flag, which asks for a higher
    // shader level.
    c.GL20 = true;
    EXPECT_EQ(QualityManager::GetQuality(c, 4000, 34, false, true), 0);
    // Cleared again so that the next zero can come from ETC2 alone. The same 4000 MB and level 50
    // rated 3 in the table above, where the last argument was true.
    c.GL20 = false;
    c.ETC2 = true;
    EXPECT_EQ(QualityManager::GetQuality(c, 4000, 50, false, false), 0);
}

// A lookup tries model with GPU, then the model with an empty GPU, then the GPU with an empty
// model. Phone with Gpu fits rows 1, 2 and 3, and row 1 wins. The row's quality is an upper limit
// on the threshold rating, and 0 also marks the device as low on memory.
TEST_F(QualityTest, DeviceRowsCapButNeverRaiseAndTheyAreLookedUpModelFirst) {
    LoadTable<TableDeviceQuality>(
        R"({"columns": ["id:int", "model:string", "gpu:string", "resolution:int", "quality:int"],
      "rows": [[1, "Phone", "Gpu", 0, 1], [2, "Phone", "", 0, 2], [3, "", "Gpu", 0, 0], [4, "Weak", "", 0, 3]]})");
    struct Case {
        std::string model, gpu;
        int memory, shaderLevel;
        Quality max;
        bool lowMemory;
    };
    // 4000 MB at level 50 rates 3 by the thresholds, so a lower maximum in those cases must come
    // from a row. The Weak phone rates 1 by itself, and the smaller of 1 and its row's 3 stays 1.
    const std::vector<Case> cases = {
        {"Phone", "Gpu", 4000, 50, Quality::Low, false},       // model + gpu: at most Low
        {"Phone", "Other", 4000, 50, Quality::Middle, false},  // model + "": at most Middle
        {"Tablet", "Gpu", 4000, 50, Quality::Low, true},       // "" + gpu: low-memory device
        {"Weak", "Other", 1500, 40, Quality::Low, false},      // 3 does not raise a Low device
        {"Tablet", "Other", 4000, 50, Quality::High, false},   // no row: the thresholds alone
    };
    for (const Case& k : cases) {
        Device(k.memory, k.shaderLevel, true, k.model, k.gpu);
        QualityManager& quality = Manager();
        quality.CheckQuality(Rules());
        EXPECT_EQ(quality.MaxSettings(), k.max) << k.model << "/" << k.gpu;
        // Checked apart from the maximum, because Low alone does not mean low memory: quality 1
        // gives Low with the flag off, quality 0 gives Low with it on.
        EXPECT_EQ(quality.isLowMemory(), k.lowMemory) << k.model << "/" << k.gpu;
    }
}

// The level is the index into androidConfigs: Low uses record 1, Middle 2 and High 3. Record 0 is
// kept for low-memory devices.
TEST_F(QualityTest, SetQualityPicksTheEngineLevelAndItsRecord) {
    Device(4000, 50);
    QualityManager& quality = Manager();
    quality.CheckQuality(Rules());
    std::vector<Quality> announced;
    framework::Callback<Quality> listen = [&](Quality q) { announced.push_back(q); };
    quality.onQualityChanged.Add(listen);
    auto& rendering = engine::Engine::Current().rendering();

    quality.SetQuality(Quality::Middle, true, false);
    EXPECT_EQ(rendering.qualityLevel, 2);
    EXPECT_EQ(quality.MaxPlayingParticles(), 20);
    EXPECT_EQ(rendering.globalMaximumLOD, 300);
    // Shader detail has two values per record, and the battle query picks between them. Once
    // UpdateLODLevel runs, record 2 goes from its shaderH 300 to its shaderB 301. The listener
    // list below still has one entry, so this refresh is not announced as a level change.
    quality.SetInBattleQuery([] { return true; });
    quality.UpdateLODLevel();
    EXPECT_EQ(rendering.globalMaximumLOD, 301);
    EXPECT_EQ(announced, std::vector<Quality>{Quality::Middle});

    // A low-memory device uses record 0 whatever level is chosen.
    Device(500, 50);
    QualityManager& weak = Manager();
    weak.CheckQuality(Rules());
    // The last argument lifts the device cap, so the setting really becomes High. The pool size of
    // 2 then proves that record 0 is in use, since High's own record would give 5.
    weak.SetQuality(Quality::High, true, true);
    EXPECT_EQ(weak.CurrentSetting(), Quality::High);
    EXPECT_EQ(rendering.qualityLevel, 0);
    EXPECT_EQ(weak.ParticlePoolSize(), 2);
}

// The budget is the record's UIM times 4194304 bytes, so Middle with UIM 2 gives 8388608. The
// levels go up and then down, which shows that the pool is also made smaller.
TEST_F(QualityTest, EveryChangePushesTheUIBudgetIntoTheSpriteService) {
    ::kestrow::testing::RegistryScope registry;
    Device(4000, 50);
    engine::ContentFolder content(harness.contentDir());
    app::ResourceManager loader(nullptr, content, std::make_shared<engine::ManualClock>());
    // The manager is never handed the proxy; the registry is the link between them, so the proxy
    // has to be registered before the first SetQuality.
    registry.registry().RegisterProxy(std::make_shared<app::SpriteProxy>(loader));
    QualityManager& quality = Manager();
    quality.CheckQuality(Rules(R"({
      "Android": {"lowM": 1000, "middleM": 2000, "highM": 3000, "lowSL": 30, "HighSL": 45},
      "androidConfigs": [{"UIM": 1}, {"UIM": 1}, {"UIM": 2}, {"UIM": 3}]})"));
    auto* sprites = registry.registry().GetProxy<app::SpriteProxy>();
    for (const auto& [level, budget] :
         {std::pair{Quality::Middle, 8388608u}, std::pair{Quality::High, 12582912u},
          std::pair{Quality::Low, 4194304u}}) {
        quality.SetQuality(level, false, false);
        EXPECT_EQ(sprites->atlasPoolSize(), budget);
    }
    // Taken out while the loader it was built on still exists. Locals are destroyed in reverse
    // order, so the loader would otherwise go before the registry scope.
    registry.registry().UnRegisterProxy<app::SpriteProxy>();
}

// 1500 MB lies between lowM 1000 and middleM 2000, and level 40 is under HighSL 45, which gives
// rating 1. The third argument of SetQuality marks a choice from the options and is the only
// difference between the two calls.
TEST_F(QualityTest, AChoiceAboveTheDeviceLimitIsCappedUnlessItCameFromTheOptions) {
    Device(1500, 40);  // rated Low
    QualityManager& quality = Manager();
    quality.CheckQuality(Rules());
    quality.SetQuality(Quality::High, true, false);
    EXPECT_EQ(quality.CurrentSetting(), Quality::Low);
    quality.SetQuality(Quality::High, true, true);
    EXPECT_EQ(quality.CurrentSetting(), Quality::High);
}

// Half of 1920 x 1080 is 960 x 540. The height is raised to the floor of 640 and the width follows
// the aspect: 640 x 1920 / 1080 is 1137.8, cut to 1137.
TEST_F(QualityTest, ResolutionHasAFloorOf640AndItsPixelCapKeepsTheAspect) {
    harness.engine().screen() = {};
    harness.engine().screen().width = 1920;
    harness.engine().screen().height = 1080;
    Device(500, 50);  // low-memory: record 0 lowers the resolution by half
    {
        QualityManager& quality = Manager();
        quality.CheckQuality(Rules());
        quality.SetQuality(Quality::Low, true, false);
        EXPECT_EQ(engine::Screen::height(), 640);
        EXPECT_EQ(engine::Screen::width(), 1137);
    }
    // The first manager has already shrunk the screen, so the full size is put back; otherwise the
    // second round would scale from 1137 x 640.
    harness.engine().screen().width = 1920;
    harness.engine().screen().height = 1080;
    LoadTable<TableDeviceQuality>(
        R"({"columns": ["id:int", "model:string", "gpu:string", "resolution:int", "quality:int"],
      "rows": [[1, "Phone", "Gpu", 360000, 3]]})");
    QualityManager& capped = Manager();
    capped.CheckQuality(Rules());
    capped.SetQuality(Quality::Low, true, false);
    // 1137 x 640 is 727680 pixels: each side shrinks by the square root of the ratio.
    const int w = engine::Screen::width();
    const int h = engine::Screen::height();
    // The factor is the square root of 360000 / 727680, about 0.703, which gives roughly 799 x
    // 450. The pixel cap therefore wins over the 640 floor, and the lower bound leaves room for
    // rounding to whole pixels.
    EXPECT_LE(w * h, 360000);
    EXPECT_GT(w * h, 355000);
    EXPECT_NEAR(static_cast<float>(w) / static_cast<float>(h), 1137.0f / 640.0f, 0.01f);
}

// Low swaps in the reduced model for a role, while Middle keeps the role and reduces the weapon.
// An empty path and the word null both come back as null, without a suffix.
TEST_F(QualityTest, ModelPathsAndPerPlayerSwitchesFollowTheLevel) {
    Device(4000, 50);
    QualityManager& quality = Manager();
    quality.CheckQuality(Rules());
    struct Case {
        Quality level;
        const char* path;
        bool weapon;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {Quality::High, "Role/A", true, "Role/A"},
        {Quality::Middle, "Role/A", false, "Role/A"},
        {Quality::Middle, "Gun/B", true, "Gun/B_lowquality"},
        {Quality::Low, "Role/A", false, "Role/A_lowquality"},
        {Quality::Low, "null", false, "null"},
        {Quality::High, "", false, "null"},
    };
    for (const Case& k : cases) {
        quality.SetQuality(k.level, false, false);
        EXPECT_EQ(quality.GetPath(k.path, true, k.weapon, false), k.expected);
    }

    // The argument of PlayFootStep tells the main player from the others. Record 1 has footStep 1,
    // so only the main player is heard at Low; record 2 has footStep 2, which turns that round at
    // Middle.
    quality.SetQuality(Quality::Low, false, false);  // footStep Main, reload None
    EXPECT_TRUE(quality.PlayFootStep(true));
    EXPECT_FALSE(quality.PlayFootStep(false));
    EXPECT_FALSE(quality.PlayReload(true));
    EXPECT_EQ(quality.ApplyBlendWeightQuality(10.0f), 1);
    quality.SetQuality(Quality::Middle, false, false);  // footStep Others
    EXPECT_FALSE(quality.PlayFootStep(true));
    EXPECT_TRUE(quality.PlayFootStep(false));
    // 64 still belongs to the near range at Middle and gets two blend weights, while anything
    // above it gets one. At Low even 10 gets one.
    EXPECT_EQ(quality.ApplyBlendWeightQuality(64.0f), 2);
    EXPECT_EQ(quality.ApplyBlendWeightQuality(64.01f), 1);
}

// Parse returns nothing and writes a reason for a refused text. Only a fragment is compared,
// mostly the name of the bad field, so the wording around it may change. An empty Android block is
// accepted, since the cases that hold one fail for a later reason.
TEST_F(QualityTest, BrokenRulesAreRefusedWithTheirReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"not json", "not a JSON object"},
        {R"({"androidConfigs": [{}]})", "no Android"},
        {R"({"Android": {}, "androidConfigs": []})", "holds no record"},
        {R"({"Android": {"lowM": "many"}, "androidConfigs": [{}]})", "lowM"},
        {R"({"Android": {}, "androidConfigs": [{"footStep": 7}]})", "footStep"},
        {R"({"Android": {}, "androidConfigs": [{"pPoolSize": 0}]})", "pPoolSize"},
    };
    for (const Case& k : cases) {
        std::string error;
        EXPECT_FALSE(QualityConfig::Parse(k.text, &error)) << k.text;
        EXPECT_NE(error.find(k.reason), std::string::npos) << error;
    }
    const QualityConfig config = Rules();
    // Valid indexes are 0 to 3 here, and 9 is clamped to record 3 and not refused.
    EXPECT_EQ(config.GetPlatformQuality(9).maxP, 30);  // beyond the records: the last one
}

}  // namespace
}  // namespace kestrow::presentation
