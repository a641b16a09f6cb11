// Templates through the asset loader: a template file of the content folder, and a template entry
// of a bundle, each read into an engine template and copied into the scene.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/assets/ResourceManager.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"
#include "engine/templates/TemplateAsset.h"
#include "tests/app/assets/AssetRig.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::app {
namespace {

using engine::GameObject;
using testing::AssetRig;
using testing::BundleSet;
namespace tpl = engine::templates;

// A template with one box collider whose size is 2 on each axis; the first test looks for that
// size in the copy.
constexpr const char* kCrate = R"({"template": 1, "root": {"name": "Crate", "components": [
    {"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}]}})";

// Follows a loose JSON file from disk to a scene object. The harness is declared before the rig
// and so outlives it, as the template types come from its engine.
TEST(TemplateLoadTest, AContentFileLoadsAsATemplate) {
    testing::EngineHarness harness;
    AssetRig rig;
    // The byte order mark in front would not parse as JSON, so the loader has to remove it before
    // the template is read.
    BundleSet::WriteText(rig.contentDir() / "Prefabs" / "Crate.json", std::string("\xEF\xBB\xBF") + kCrate);
    // The rules are empty, but the file has to exist: without it Init ends in a failure.
    BundleSet::WriteText(rig.contentDir() / "Preload" / "PreloadRules.json", R"({"rules":[],"items":[]})");
    rig.Start({}, /*withStorage=*/false);
    rig.loader().Init();
    rig.Frame();

    GameObject* crate = nullptr;
    rig.loader().GetResourceByPathAsync("Prefabs/Crate", [&](const AsyncResourcePtr& res) {
        // An ASSERT inside a lambda leaves only the lambda. The pointer then stays null, and the
        // check after the frame stops the test itself.
        ASSERT_NE(res->loadedAsset, nullptr);
        crate = &tpl::ReadTemplateAsset(*res->loadedAsset, "Prefabs/Crate", harness.engine().templateTypes());
    });
    rig.Frame();
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->isTemplate());
    GameObject& copy = engine::Object::Instantiate(*crate);
    EXPECT_EQ(copy.GetComponent<engine::physics::BoxCollider>()->size, engine::Vector3(2, 2, 2));
}

// Writes a live template into a bundle in memory and reads it back; the radius of 3 has to survive
// the round trip.
TEST(TemplateLoadTest, ABundleEntryLoadsAsATemplateAndOtherKindsAreRefused) {
    testing::EngineHarness harness;
    auto& types = harness.engine().templateTypes();
    GameObject& original = GameObject::CreateTemplate("Crate");
    original.AddComponent<engine::physics::SphereCollider>().radius = 3.0f;
    engine::AssetBundleWriter writer;
    tpl::AddTemplateAsset(writer, "Crate", original, types);
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    // The four bytes need not form a usable picture, since the reader must refuse the asset for
    // its kind.
    writer.Add("Icon", engine::AssetKind::Sprite, pixel);
    auto bundle = engine::AssetBundle::LoadFromMemory(writer.Write());
    ASSERT_NE(bundle, nullptr);

    engine::AssetPtr asset = bundle->LoadAsset("Crate");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->kind(), engine::AssetKind::Template);
    GameObject& read = tpl::ReadTemplateAsset(*asset, "prefabs/crate", types);
    EXPECT_EQ(read.GetComponent<engine::physics::SphereCollider>()->radius, 3.0f);
    // The error names the asset as the bundle does, "Icon", and not by the path passed in.
    EXPECT_THAT([&] { tpl::ReadTemplateAsset(*bundle->LoadAsset("Icon"), "ui/icon", types); },
                ::testing::ThrowsMessage<tpl::TemplateError>(
                    ::testing::HasSubstr("asset \"Icon\" is not a template")));
}

}  // namespace
}  // namespace kestrow::app
