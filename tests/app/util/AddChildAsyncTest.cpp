// Copies of templates made from an asset path through the asset loader (built-in content).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/util/SceneObjectHelper.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "tests/app/assets/AssetRig.h"
#include "tests/support/EngineHarness.h"
#include "ui/layouts/ItemList.h"

namespace kestrow::app {
namespace {

using engine::GameObject;
using engine::physics::BoxCollider;
using engine::physics::SphereCollider;
using testing::BundleSet;

// The collider size is given explicitly so that a test can tell that the field values reached the
// copy.
constexpr const char* kCrate = R"({"template": 1, "root": {"name": "Crate", "components": [
    {"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]}})";

// The harness has to be declared before the parent, whose initialiser already creates an object in
// the scene.
class AddChildAsyncTest : public ::testing::Test {
protected:
    testing::EngineHarness harness;
    testing::AssetRig rig;
    GameObject& parent = GameObject::Create("Parent");

    // All content is written before the rig starts and the loader initialises, and one frame runs
    // before any test makes a request. Broken.json is well-formed JSON whose root is a number
    // instead of an object, so it fails as a template and not as a missing file.
    void SetUp() override {
        BundleSet::WriteText(rig.contentDir() / "Prefabs" / "Crate.json", kCrate);
        BundleSet::WriteText(rig.contentDir() / "Prefabs" / "Broken.json", R"({"template": 1, "root": 5})");
        BundleSet::WriteText(rig.contentDir() / "Preload" / "PreloadRules.json",
                             R"({"rules":[],"items":[]})");
        rig.Start({}, /*withStorage=*/false);
        rig.loader().Init();
        rig.Frame();
    }

    // Runs one request to its callback.
    template <class T>
    T* Load(std::string_view path, bool active = false, engine::Handle<engine::Transform> under = {}) {
        // An empty handle stands for the fixture's parent.
        if (!under) {
            under = parent.transform();
        }
        // The callback captures both locals by reference, so it has to run before this function
        // returns; the single frame below is expected to deliver it. The flag keeps a null answer
        // apart from no answer at all.
        bool called = false;
        T* got = nullptr;
        SceneObjectHelper::AddChildAsync<T>(
            rig.loader(), under, path,
            [&](T* component) {
                called = true;
                got = component;
            },
            active);
        EXPECT_FALSE(called);  // never inside the request
        rig.Frame();
        EXPECT_TRUE(called) << path;
        return got;
    }
};

TEST_F(AddChildAsyncTest, TheCopyIsPlacedNamedAndInactiveByDefault) {
    // Moves the parent off the origin, so that a copy placed at the world origin would show a
    // local x of -5 instead of 0.
    parent.transform().SetPosition({5, 0, 0});
    BoxCollider* box = Load<BoxCollider>("Prefabs/Crate");
    ASSERT_NE(box, nullptr);
    GameObject& copy = box->gameObject();
    EXPECT_EQ(box->size, engine::Vector3(2, 2, 2));
    EXPECT_EQ(copy.transform().parent(), &parent.transform());
    EXPECT_EQ(copy.transform().localPosition(), engine::Vector3::zero());
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_FALSE(copy.isTemplate());
    EXPECT_EQ(copy.name().find("(Clone)"), std::string::npos);

    BoxCollider* shown = Load<BoxCollider>("Prefabs/Crate", /*active=*/true);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->gameObject().activeSelf());
    EXPECT_EQ(parent.transform().childCount(), 2);
}

TEST_F(AddChildAsyncTest, CopiesThatCannotBeMadeAnswerNothingAndLeaveNothing) {
    EXPECT_EQ(Load<BoxCollider>("Prefabs/Missing"), nullptr);
    EXPECT_EQ(Load<BoxCollider>("Prefabs/Broken"), nullptr);    // unreadable template
    EXPECT_EQ(Load<SphereCollider>("Prefabs/Crate"), nullptr);  // no such component on the copy
    EXPECT_EQ(parent.transform().childCount(), 0);
    // The child count only sees copies under the parent; this search also catches one left
    // elsewhere in the scene, such as the crate that had no sphere collider.
    EXPECT_TRUE(engine::Object::FindObjectsOfType<BoxCollider>(true).empty());  // no copy left behind

    GameObject& gone = GameObject::Create("Gone");
    bool called = false;
    // The request is already pending when its parent is destroyed. The callback still runs, with
    // null, so a caller waiting for an answer gets one.
    SceneObjectHelper::AddChildAsync<BoxCollider>(rig.loader(), gone.transform(), "Prefabs/Crate",
                                                  [&](BoxCollider* box) {
                                                      called = true;
                                                      EXPECT_EQ(box, nullptr);
                                                  });
    engine::Object::DestroyImmediate(&gone);  // the parent goes before the copy is made
    rig.Frame();
    EXPECT_TRUE(called);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<BoxCollider>(true).empty());
}

TEST_F(AddChildAsyncTest, AnItemListBindsOnceItsLoadedTemplateIsThere) {
    const std::vector<int> data{1, 2, 3};
    int filled = 0;
    auto fill = [&](BoxCollider&, const int&) { ++filled; };
    {
        // Gone before its template arrives: the load finds nothing to fill.
        ui::ItemList<BoxCollider, int> gone;
        // The list is destroyed at the end of the block with its load still pending. The loaded
        // copy is nevertheless placed under the parent and is counted at the end of the test.
        gone.InitAsync(rig.loader(), "Prefabs/Crate", &parent.transform());
    }
    ui::ItemList<BoxCollider, int> list;
    list.InitAsync(rig.loader(), "Prefabs/Crate", &parent.transform());
    // Without a template nothing is filled, and the content is not remembered either: a replay
    // after the load would bring the final count to 6 instead of 3.
    list.SetContent(&data, fill);
    EXPECT_EQ(filled, 0);
    rig.Frame();
    ASSERT_TRUE(list.isItemLoaded());
    EXPECT_FALSE(list.templ()->gameObject().activeSelf());
    list.SetContent(&data, fill);
    EXPECT_EQ(filled, 3);
    EXPECT_EQ(list.items().size(), 3u);
    // The copy that serves as a list's template stays inactive beside the items made from it, so
    // the parent holds 2 + 3 children.
    EXPECT_EQ(parent.transform().childCount(), 5);  // two loaded copies and three items
}

}  // namespace
}  // namespace kestrow::app
