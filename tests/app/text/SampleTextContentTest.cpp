/*
 * Loads the built sample content through the real ResourceManager and checks texts, time spans,
 * fonts and styles in English, then in French. The order matters: the language and colour tables
 * are read first, the loader is initialised, the service is set up on it, and after each
 * SetLanguage the loader is updated until the service is ready.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/assets/ResourceManager.h"
#include "app/text/LT.h"
#include "app/text/LTKey.h"
#include "app/text/Localization.h"
#include "app/text/SpanText.h"
#include "app/util/TimeTool.h"
#include "engine/Assets.h"
#include "engine/Clock.h"
#include "framework/registry/GameFacade.h"
#include "tests/support/AssetServer.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"

namespace kestrow::app {
namespace {

// The language service on the built sample content, through the asset loader.
TEST(SampleTextContentTest, EnglishAndFrenchLoadFromTheSampleContent) {
    const engine::ContentFolder content(KESTROW_SAMPLE_CONTENT_DIR);
    testing::EngineHarness harness;
    testing::TableScope tables;  // its registry serves the language service
    config::TableManager::LoadOneTableByContent<config::TableLanguage>(
        *content.ReadBytes("xml/TableLanguage"));
    config::TableManager::LoadOneTableByContent<config::TableTextColor>(
        *content.ReadBytes("xml/TableTextColor"));
    // Loader and service share this manual clock, and the test itself does not advance it, so the
    // loads are not raced against passing time.
    auto clock = std::make_shared<engine::ManualClock>();
    auto loader = std::make_shared<ResourceManager>(nullptr, content, clock);
    loader->Init();
    loader->Update();
    auto& service = Localization::CreateInstance();
    service.Setup(loader, clock,
                  framework::GameFacade::instance() != nullptr ? framework::GameFacade::instance()->context()
                                                               : framework::Context());

    service.SetLanguage("EN");
    ASSERT_TRUE(testing::FrameUntil([&] { loader->Update(); }, [&] { return service.IsReady(); }));
    EXPECT_EQ(SpanText::GetTri(3725), "1h 2m 5s");
    EXPECT_EQ(LT::GetText(std::string(LTKey::GENRAL_TIME_N_DAYS), {3}), "3 days");
    // Countdowns and elapsed times show their spans and days through the same texts.
    const TimeRemain remain(2.0f * 86400.0f + 3725.5f);  // halves keep float error off the unit edges
    EXPECT_EQ(remain.stdText(), "2d");
    EXPECT_EQ(remain.duoText(), "2d 1h");
    // The remaining time is 2 days, 1 hour, 2 minutes and 5.5 seconds. daysText counts the started
    // day and gives 3, where stdText cuts down to the largest unit and gives 2d.
    EXPECT_EQ(remain.daysText(), "3 days");
    EXPECT_EQ(TimeElapse(3725.5f).triText(), "1h 2m 5s");
    EXPECT_EQ(TimeElapse(61.5f).stdText(), "1m");
    EXPECT_EQ(service.GetFont(true)->name, "Kestrow-Bold");
    EXPECT_EQ(Localization::GetFontPath(service.GetFont(false)->name), "Font/Kestrow/Kestrow-Regular");

    service.SetLanguage("FR");
    ASSERT_TRUE(testing::FrameUntil([&] { loader->Update(); }, [&] { return service.IsReady(); }));
    EXPECT_EQ(LT::GetText(std::string(LTKey::MATCHING_CANCEL)), "Annuler");
    EXPECT_EQ(config::FontStyleData::Get(3)->fontSize, 22);
    EXPECT_EQ(LTKey::kCount, 3334u);
    // The instance is reachable through static calls, so it is taken down here while the loader,
    // clock and tables it was set up with still exist.
    Localization::DestoryInstance();
}

}  // namespace
}  // namespace kestrow::app
