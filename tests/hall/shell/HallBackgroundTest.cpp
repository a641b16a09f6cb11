// The hall background over pictures whose loads the test completes in any order.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventManager.h"
#include "framework/ui/StackEvent.h"
#include "hall/shell/HallBackgroudManager.h"
#include "tests/hall/shell/ShellFixture.h"

namespace kestrow::hall {
namespace {

// Holds every texture load the background manager asks for until the test lets it finish, so loads
// can return in any order. The constructor installs a load function that records the path in
// `loads` and its callback in `pending`. `Push` sends an Open event over the bus, and `Complete`
// runs the waiting callback with a new texture. The cases then compare the picture with the last
// push.
class HallBackgroundTest : public ::testing::Test {
protected:
    HallBackgroundTest() {
        auto& root = engine::ui::RectTransform::Create("HallBackground");
        manager = &root.gameObject().AddComponent<HallBackgroudManager>();
        picture = &engine::ui::RectTransform::Create("Image", &root)
                       .gameObject()
                       .AddComponent<engine::ui::RawImage>();
        manager->image = picture;
        manager->defaultBG = "bg_default";
        manager->defaultSize = {1920, 1080};
        // "Shop" stands in two entries, so list order decides: the tests expect bg_shop at
        // 2000x1100, not bg_storage. "Home" stands in none and falls back to `defaultBG`.
        manager->customBG = {{"bg_shop", true, {2000, 1100}, {"Shop"}},
                             {"bg_storage", false, {1800, 1000}, {"Storage", "Shop"}},
                             {"bg_gun", false, {1900, 1000}, {"Gun"}}};
        manager->SetPictureLoad(
            [this](const std::string& path, std::function<void(engine::TexturePtr)> done) {
                loads.push_back(path);
                // Keyed by path: a second request for a path still waiting would replace its
                // callback, while `loads` keeps both requests.
                pending[path] = std::move(done);
            });
        manager->Init(framework::ContextOf(*manager));
    }

    void Push(const std::string& module) {
        fx.bus().Send(framework::UIStackEvents::Open,
                      framework::StackEvent(module, framework::Body(), false, false).AsBody());
    }
    // Completes the load of `path` with a picture of its own.
    engine::TexturePtr Complete(const std::string& path) {
        auto texture = std::make_shared<const engine::Texture2D>();
        // `at` throws for a path that was not requested. The callback leaves the map before it
        // runs, so a new request made from inside it would not be erased.
        auto done = std::move(pending.at(path));
        pending.erase(path);
        done(texture);
        return texture;
    }

    testing::ShellFixture fx;
    HallBackgroudManager* manager = nullptr;
    engine::ui::RawImage* picture = nullptr;
    std::vector<std::string> loads;
    std::map<std::string, std::function<void(engine::TexturePtr)>> pending;
};

TEST_F(HallBackgroundTest, OnlyTheLastPushesPictureAppliesWhateverOrderTheLoadsComplete) {
    Push("Shop");
    Push("Gun");
    Push("Home");
    ASSERT_EQ(loads, (std::vector<std::string>{"Texture/Single/Hall/bg_shop", "Texture/Single/Hall/bg_gun",
                                               "Texture/Single/Hall/bg_default"}));
    const engine::TexturePtr last = Complete("Texture/Single/Hall/bg_default");
    Complete("Texture/Single/Hall/bg_shop");
    Complete("Texture/Single/Hall/bg_gun");
    ASSERT_NE(picture->texture(), nullptr);
    // Each `Complete` makes its own texture, so comparing pointers tells which load was applied,
    // here the one that finished first.
    EXPECT_EQ(picture->texture()->pixels, last);
    EXPECT_EQ(picture->texture()->name, "Texture/Single/Hall/bg_default");
    EXPECT_EQ(picture->rectTransform().sizeDelta(), engine::Vector2(1920, 1080));
    EXPECT_EQ(picture->color(), engine::Color(1, 1, 1, 1));
}

TEST_F(HallBackgroundTest, AScreenTakesItsFirstEntryAndAShownPictureOnlyChangesSize) {
    Push("Shop");
    const engine::TexturePtr shop = Complete("Texture/Single/Hall/bg_shop");
    EXPECT_EQ(picture->rectTransform().sizeDelta(), engine::Vector2(2000, 1100));

    // Shown already: no load, only the size; and a load still under way for another screen is
    // outdated by it.
    Push("Gun");
    Push("Shop");
    // The two loads are bg_shop and bg_gun; the second "Shop" push adds none. Applying the late
    // bg_gun would give 1900x1000 instead of 2000x1100.
    EXPECT_EQ(loads.size(), 2u);
    Complete("Texture/Single/Hall/bg_gun");
    EXPECT_EQ(picture->texture()->pixels, shop);
    EXPECT_EQ(picture->rectTransform().sizeDelta(), engine::Vector2(2000, 1100));
}

TEST_F(HallBackgroundTest, AnInactiveManagerLeavesThePictureAsItIs) {
    // Deactivated after `Init`, so the manager is set up and only its inactive state can hold the
    // load back.
    manager->gameObject().SetActive(false);
    Push("Shop");
    EXPECT_TRUE(loads.empty());
}

}  // namespace
}  // namespace kestrow::hall
