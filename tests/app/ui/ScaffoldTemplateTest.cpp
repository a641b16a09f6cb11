// The sample content's UI scaffold: read as a template, unpacked, and whole for the UI roots.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/ui/GameSceneManager.h"
#include "app/ui/UITemplateTypes.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/templates/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTemplateTypes.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "ui/ScreenAdapters.h"
#include "ui/UiKitTemplateTypes.h"
#include "ui/space/UI3DCamraEffect.h"

namespace kestrow::app {
namespace {

TEST(ScaffoldTemplate, HoldsEveryObjectTheUIRootsFindAndItsLayers) {
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    auto& types = engine::Engine::Current().templateTypes();
    engine::ui::RegisterUiTemplateTypes(types);
    RegisterUiRootTemplateTypes(types);
    ui::RegisterUiKitTemplateTypes(types);
    engine::Screen::SetResolution(2340, 1080);
    engine::Screen::SetSafeArea({60, 0, 2220, 1080});
    std::ifstream in(KESTROW_SOURCE_DIR "/content/ui/Loading/Prefab/UIScaffold.json");
    std::stringstream text;
    text << in.rdbuf();
    engine::GameObject& templ = engine::templates::ReadTemplate(text.str(), "UIScaffold", types);
    engine::GameObject& copy = engine::Object::Instantiate(templ);
    GameSceneManager::UnpackScaffold(copy);
    registry.registry().RegisterManager<GameSceneManager>(GameSceneManager::CreateInstance());
    const GameSceneManager& m = *GameSceneManager::instance();
    EXPECT_EQ(m.failure(), "");
    // The overlay camera draws the UI root, so its glow pass finds the glow panel below it.
    ASSERT_NE(m.UIOverlayCamera.Get(), nullptr);
    EXPECT_EQ(m.UIRoot->transform().parent(), &m.UIOverlayCamera->transform());
    ASSERT_NE(m.UIRootLoading(), nullptr);
    EXPECT_EQ(m.UIRootLoading()->gameObject().name(), "Loading");
    ASSERT_NE(m.CameraUITransform(), nullptr);
    EXPECT_EQ(m.CameraUITransform()->transform().parent(), &m.cameraUIRoot()->transform());
    EXPECT_EQ(m.cameraUIRoot()->GetComponent<engine::ui::Canvas>()->renderMode(),
              engine::ui::RenderMode::ScreenSpaceCamera);
    EXPECT_NE(m.UICamera3D.Get(), nullptr);
    EXPECT_NE(m.UIOverlayCamera.Get(), nullptr);
    // Both UI cameras carry the glow pass, which the manager switches with the quality.
    for (const engine::Handle<engine::Component>& effect : {m.UI3DEffect, m.UIOverlayEffect}) {
        const auto* glow = dynamic_cast<const ui::UI3DCamraEffect*>(effect.Get());
        ASSERT_NE(glow, nullptr);
        EXPECT_NE(glow->material, nullptr) << "a glow pass without its blur draws nothing";
    }

    // The screen layers clear the notch from their first frame, the loading layer and the 3D
    // background stay full; leaving a battle's loading resets them, leaving the hall's fits them.
    harness.Step();
    const engine::ui::RectTransform* layers[] = {m.GetUILayer(0), m.GetUILayer(1), m.CameraUITransform()};
    for (const engine::ui::RectTransform* layer : layers) {
        ASSERT_NE(layer, nullptr);
        EXPECT_NE(layer->gameObject().GetComponent<ui::LiuhaiAdapter>(), nullptr)
            << layer->gameObject().name();
        EXPECT_EQ(layer->sizeDelta(), (engine::Vector2{-130, 0})) << layer->gameObject().name();
    }
    EXPECT_EQ(m.UIRootLoading()->sizeDelta(), engine::Vector2::zero());
    EXPECT_EQ(m.BackgroundUITransform()->sizeDelta(), engine::Vector2::zero());
    GameSceneManager::instance()->OnLoadingStateLeft(false);
    for (const engine::ui::RectTransform* layer : layers) {
        EXPECT_EQ(layer->sizeDelta(), engine::Vector2::zero()) << layer->gameObject().name();
    }
    GameSceneManager::instance()->OnLoadingStateLeft(true);
    EXPECT_EQ(m.GetUILayer(0)->sizeDelta(), (engine::Vector2{-130, 0}));
}

}  // namespace
}  // namespace kestrow::app
