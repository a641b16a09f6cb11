// The UI roots: the scaffold found by name, layers by index, the text glow and the quality, the
// canvases' cameras, the notch fitting as the loading states are left, and module registration
// from views already in the scene.

#include <gtest/gtest.h>

#include <vector>

#include "app/events/EventNames.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/ui/GameSceneManager.h"
#include "app/ui/PrefabInstantiate.h"
#include "app/ui/UIFaces.h"
#include "engine/Object.h"
#include "framework/registry/GameFacade.h"
#include "tests/app/ui/UIScaffold.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::app {
namespace {

using testing::UIScaffold;

// Records the notch calls of a layer into the test's list.
class RecordingNotch : public engine::Cloneable<RecordingNotch>, public INotchAdapter {
public:
    // Not owned. AddNotch sets it right after adding the component, and it must be set before the
    // first Adapt or Reset, which use it unchecked.
    std::vector<std::string>* calls = nullptr;
    void Adapt() override { calls->push_back("adapt " + gameObject().name()); }
    void Reset() override { calls->push_back("reset " + gameObject().name()); }
};

// The scaffold is in the scene before the test body runs, but the manager is not made until
// Manager() is called. A test can therefore add or remove objects first and see how the manager
// deals with them.
class GameSceneManagerTest : public ::testing::Test {
protected:
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    UIScaffold scaffold;
    std::vector<std::string> calls;

    void AddNotch(engine::ui::RectTransform* layer) {
        layer->gameObject().AddComponent<RecordingNotch>().calls = &calls;
    }

    // Creates the manager, registers it and hands it the registry's context. Call it after the
    // scene has been prepared, and once in a test.
    GameSceneManager& Manager() {
        registry.registry().RegisterManager<GameSceneManager>(GameSceneManager::CreateInstance());
        GameSceneManager::instance()->SetContext(registry.registry().context());
        return *GameSceneManager::instance();
    }
};

TEST_F(GameSceneManagerTest, LayersByIndexAndNothingOutsideTheList) {
    GameSceneManager& m = Manager();
    EXPECT_TRUE(m.failure().empty());
    EXPECT_EQ(m.UIRootLoading(), scaffold.overlay.layers[2].Get());
    EXPECT_EQ(m.CameraUITransform(), scaffold.camera.layers[1].Get());
    // Indexes outside the list give null instead of failing: -1 lies before the first layer, 3 is
    // one past layers[2], and the 3D list already ends after index 1.
    EXPECT_EQ(m.GetUILayer(-1), nullptr);
    EXPECT_EQ(m.GetUILayer(3), nullptr);
    EXPECT_EQ(m.Get3DLayer(2), nullptr);
    EXPECT_EQ(m.UIRoot.Get(), &scaffold.uiRoot.gameObject());
    EXPECT_EQ(m.UICamera3D.Get(), scaffold.camera3D.GetComponent<engine::Camera>());
}

TEST_F(GameSceneManagerTest, AMissingScaffoldObjectIsReportedByName) {
    // The object must be gone before Manager() looks for it, hence the immediate form of
    // destruction.
    engine::Object::DestroyImmediate(&scaffold.worldRoot.gameObject());
    EXPECT_EQ(Manager().failure(), "the UI scaffold object \"World UI Root\" is missing");
}

TEST_F(GameSceneManagerTest, TextGlowNeedsAQualityAboveLow) {
    GameSceneManager& m = Manager();
    // An empty quality means that no level has been set, and it keeps the glow off just as level 0
    // does. Level 1 is the lowest that lets it on.
    struct Case {
        std::optional<int> quality;
        bool on;
    };
    for (const Case& c : {Case{std::nullopt, false}, Case{0, false}, Case{1, true}, Case{2, true}}) {
        // The level is set before the glow is requested, so each round asks for the glow under its
        // own level.
        GameSceneManager::SetQualityLevel(c.quality);
        m.EnableTextGlow(true);
        EXPECT_EQ(scaffold.glow3D()->enabled(), c.on) << c.quality.value_or(-1);
        EXPECT_EQ(scaffold.glowOverlay()->enabled(), c.on) << c.quality.value_or(-1);
        m.EnableTextGlow(false);
        EXPECT_FALSE(scaffold.glow3D()->enabled());
    }
}

TEST_F(GameSceneManagerTest, NotchFitsWhenHallLoadingIsLeftAndResetsWhenBattleLoadingIsLeft) {
    // Overlay layer 1 gets no notch component, so the run also covers a layer that has to be
    // skipped.
    AddNotch(scaffold.overlay.layers[0].Get());
    AddNotch(scaffold.overlay.layers[2].Get());
    AddNotch(scaffold.camera.layers[1].Get());
    GameSceneManager& m = Manager();
    EXPECT_TRUE(calls.empty());
    m.OnLoadingStateLeft(true);
    // The order is part of the check: the camera canvas's layer comes first, then the overlay
    // layers by rising index. Creating the manager has not fitted anything yet.
    EXPECT_EQ(calls, (std::vector<std::string>{"adapt Layer3D1", "adapt Layer0", "adapt Layer2"}));
    calls.clear();
    m.OnLoadingStateLeft(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"reset Layer3D1", "reset Layer0", "reset Layer2"}));
}

TEST_F(GameSceneManagerTest, CamerasOfTheCanvasesAndTheDetachedRoot) {
    GameSceneManager& m = Manager();
    engine::Camera& camera = engine::GameObject::Create("Cam").AddComponent<engine::Camera>();
    // Both the camera root and the world root take the camera, but the test expects the camera
    // root also to move under the camera's transform.
    m.SetUICamera(&camera, nullptr, 100);
    EXPECT_EQ(scaffold.cameraRoot.worldCamera(), &camera);
    EXPECT_FLOAT_EQ(scaffold.cameraRoot.planeDistance(), 100.0f);
    EXPECT_EQ(scaffold.worldRoot.worldCamera(), &camera);
    EXPECT_EQ(scaffold.cameraRoot.transform().parent(), &camera.transform());
    // Without a first camera the whole call has no effect, so the plane distance stays 100 and
    // does not become 3.
    m.SetUICamera(nullptr, &camera, 3);  // ignored
    EXPECT_FLOAT_EQ(scaffold.cameraRoot.planeDistance(), 100.0f);
    // Takes the canvas root out from under the camera, leaving it without a parent.
    m.ResetCamera();
    EXPECT_EQ(scaffold.cameraRoot.transform().parent(), nullptr);
}

TEST_F(GameSceneManagerTest, ModulesWithoutACatalogueEntryRegisterNothing) {
    // The catalogue is built from empty services. Registering a name with a view or without one
    // must then leave no controller behind.
    registry.registry().RegisterProxy<ModuleInfoProxy>(std::make_shared<ModuleInfoProxy>(ModuleServices{}));
    ModuleInfoProxy& catalogue = *registry.registry().GetProxy<ModuleInfoProxy>();
    catalogue.RegisterModule("Loading", &scaffold.uiRoot.transform());
    catalogue.RegisterModule("Account");
    EXPECT_EQ(registry.registry().GetController("Loading"), nullptr);
    EXPECT_EQ(registry.registry().GetController("Account"), nullptr);
}

// Two empty component types, needed only so that a request can match or miss the template's type.
struct Marker : engine::Cloneable<Marker> {};
struct OtherMarker : engine::Cloneable<OtherMarker> {};

TEST(PrefabInstantiate, UsesTheLastChildOfTheTemplatesTypeElseCopiesIt) {
    testing::EngineHarness harness;
    engine::GameObject& templ = engine::GameObject::CreateTemplate("Item");
    // A position other than zero makes it visible whether a copy kept the template's place or was
    // reset.
    templ.transform().SetLocalPosition({5, 6, 0});
    Marker& raw = templ.AddComponent<Marker>();

    engine::GameObject& holder = engine::GameObject::Create("Holder");
    engine::GameObject& first = engine::GameObject::Create("A", &holder.transform());
    first.AddComponent<Marker>();
    engine::GameObject& second = engine::GameObject::Create("B", &holder.transform());
    Marker& last = second.AddComponent<Marker>();
    auto& withChildren = holder.AddComponent<PrefabInstantiate>();
    withChildren.rawPrefab = &raw;
    // Both children carry a Marker and the later one wins. The child count of 2 afterwards shows
    // that no copy was made.
    EXPECT_EQ(withChildren.GetIns<Marker>(), &last);
    EXPECT_EQ(holder.transform().childCount(), 2);
    // Asking for a type other than the template's throws, even though the holder has children.
    EXPECT_THROW(withChildren.GetIns<OtherMarker>(), std::bad_cast);

    for (const bool resetPos : {false, true}) {
        engine::GameObject& empty = engine::GameObject::Create("Empty");
        auto& placeholder = empty.AddComponent<PrefabInstantiate>();
        placeholder.rawPrefab = &raw;
        placeholder.resetPos = resetPos;
        Marker* ins = placeholder.GetIns<Marker>();
        ASSERT_NE(ins, nullptr);
        // The copy keeps the template's name without any suffix and hangs under the placeholder.
        EXPECT_EQ(ins->gameObject().name(), "Item");
        EXPECT_EQ(ins->transform().parent(), &empty.transform());
        EXPECT_EQ(ins->transform().localPosition(),
                  resetPos ? engine::Vector3::zero() : (engine::Vector3{5, 6, 0}));
        EXPECT_EQ(placeholder.GetIns<Marker>(), ins);  // made once
    }
}

}  // namespace
}  // namespace kestrow::app
