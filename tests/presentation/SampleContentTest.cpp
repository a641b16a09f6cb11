// The presentation's sample content: its tables, the quality rules, the clips and effect 102 read
// as the start-up reads them.
#include <string>

#include <gtest/gtest.h>

#include "config/table/TableManager.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/templates/TemplateAsset.h"
#include "framework/base/RegistryBase.h"
#include "presentation/PresentationServices.h"
#include "presentation/PresentationTables.h"
#include "presentation/quality/QualityManager.h"
#include "tests/support/TableScope.h"

namespace kestrow::presentation {
namespace {

// Follows references as the game would: the audio table gives the click's path and the effect
// table gives the template's path. A row that points to a missing file therefore fails here too.
TEST(PresentationSampleContent, TablesRulesClipsAndTheFireEffectRead) {
    engine::EngineConfig engineConfig;
    engineConfig.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
    // Must exist before the first read, because the content calls below are static and take their
    // folder from the running engine.
    engine::Engine engine(engineConfig);
    kestrow::testing::TableScope tables;

    const auto failures = LoadPresentationTables();
    // front() is safe on an empty list here, as the streamed message is evaluated only when the
    // expectation fails.
    EXPECT_TRUE(failures.empty()) << failures.front();
    const auto fire = TableEffectCfg::Get(102);
    ASSERT_TRUE(fire);
    ASSERT_TRUE(TableAudio::Get(1));
    EXPECT_EQ(TableAudio::Get(1)->type, 1);

    std::string lines;
    framework::RegistryBase& registry = *framework::RegistryBase::Current();
    // An empty result means success; otherwise it holds the reason. The log lines are collected to
    // find the level chosen.
    const auto failure = StartQuality(registry, engine::ContentAssets::ReadText("Preload/QualityConfig"),
                                      std::nullopt, [&](std::string_view line) { lines += line; });
    ASSERT_FALSE(failure) << *failure;
    ASSERT_NE(QualityManager::instance(), nullptr);
    EXPECT_EQ(QualityManager::instance()->config().androidConfigs.size(), 4u);
    EXPECT_NE(lines.find("graphics quality: Low"), std::string::npos) << lines;  // the headless device

    const auto click = engine::ContentAssets::ReadBytes(TableAudio::Get(1)->path);
    ASSERT_TRUE(click);
    EXPECT_TRUE(
        engine::audio::ReadAudioClip(engine::Asset("Click", engine::AssetKind::AudioClip, *click), "click"));
    const auto effect = engine::ContentAssets::ReadBytes(fire->prefabPath);
    ASSERT_TRUE(effect);
    const engine::Asset asset(fire->prefabPath, engine::AssetKind::Template, *effect);
    // The result is not inspected: the step passes if the read returns without throwing.
    engine::templates::ReadTemplateAsset(asset, fire->prefabPath, engine.templateTypes());

    // Without a rules text the start is refused with this reason. value_or turns an unexpected
    // success into an empty string, which fails the comparison.
    EXPECT_EQ(StartQuality(registry, std::nullopt, std::nullopt, {}).value_or(""),
              "the quality rules Preload/QualityConfig are missing");
}

}  // namespace
}  // namespace kestrow::presentation
