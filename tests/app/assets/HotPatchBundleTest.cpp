// The hot-patch set read from an asset bundle runs only once the loader's checks passed: the
// packaged, signed set runs in its order; a stored copy that is not what the signed manifest lists
// gives way to the packaged copy, or, when that is not either, is refused and reported, and nothing
// of it runs.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/assets/AssetLoaderSources.h"
#include "app/scripting/LuaScriptProxy.h"
#include "tests/app/assets/AssetRig.h"
#include "tests/app/assets/BundleFixture.h"
#include "tests/support/LogCapture.h"

namespace kestrow::app {
namespace {

using testing::AssetRig;
using testing::BundleSet;

class HotPatchBundleTest : public ::testing::Test {
protected:
    HotPatchBundleTest() : set(rig.keys) {
        set.Add({"preload/preload.bytes",
                 {{"AssetBundleFolderInfo", R"({"filePath":["luascript/preload/hotfix/hotfix"],
                       "folderItem":[{"assetBundlePath":"hotfix","relativePath":"Hotfix"}]})"},
                  {"PreloadRules", R"({"rules":[],"items":[]})"}}});
        set.Add({"hotfix.bytes",
                 {{"Hotfix", "order = (order or '') .. 'a'"},
                  {"Second", "order = order .. 'b'"},
                  {"Third", "order = order .. 'c'"}}});
        set.WriteTo(rig.readOnlyDir());
    }

    // Starts the loader and the script proxy and runs until the set has been handled.
    void Run() {
        rig.Start();
        rig.loader().Init();
        ASSERT_TRUE(rig.RunUntil([&] { return rig.loader().IsInited() || rig.loader().initFailure(); }));
        ASSERT_TRUE(rig.loader().IsInited()) << rig.loader().initFailure().value_or("");
        scripts = std::make_shared<LuaScriptProxy>(std::make_shared<LoaderScriptSource>(rig.loaderPtr()));
        scripts->OnInit();
        ASSERT_TRUE(rig.RunUntil([&] { return scripts->IsReady(); }));
    }
    std::string Order() {
        lua_State* L = scripts->Env()->state();
        lua_getglobal(L, "order");
        std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "nil";
        lua_pop(L, 1);
        return value;
    }

    AssetRig rig;
    BundleSet set;
    std::shared_ptr<LuaScriptProxy> scripts;
};

TEST_F(HotPatchBundleTest, AVerifiedSetRunsInItsOrder) {
    Run();
    EXPECT_EQ(Order(), "abc");
    EXPECT_FALSE(rig.controller().InRegistry("hotfix.bytes"));  // unloaded once run
}

TEST_F(HotPatchBundleTest, ATamperedStoredSetIsRefusedAndReported) {
    // The downloaded list says the stored copy is the manifest's; the bytes on the disk are not,
    // and the packaged copy (which would serve in its place) is not that content either.
    BundleSet::WriteText(rig.persistentDir() / "Linux.bytes_downloaded",
                         testing::FileListJson(1, {{"hotfix.bytes", set.HashOf("hotfix.bytes")}}));
    BundleSet::WriteText(rig.persistentDir() / "hotfix.bytes", "order = 'patched by someone else'");
    BundleSet::WriteText(rig.readOnlyDir() / "hotfix.bytes", "order = 'packaged by someone else'");
    ::kestrow::testing::LogCapture logs;
    Run();
    EXPECT_EQ(Order(), "nil");
    EXPECT_TRUE(logs.Contains("the stored copy " + (rig.persistentDir() / "hotfix.bytes").string() +
                              " is refused (33 bytes where the manifest says"));
    EXPECT_TRUE(logs.Contains("the packaged copy of hotfix.bytes does not match the manifest"));
    EXPECT_TRUE(
        logs.Contains("hot-patch set refused: the bundle of LuaScript/Preload/Hotfix/Hotfix did not pass "
                      "the asset loader's checks; nothing of it was run"));
}

// A damaged stored set gives way to the packaged set of the same hash, which runs.
TEST_F(HotPatchBundleTest, ADamagedStoredSetFallsBackToThePackagedSet) {
    BundleSet::WriteText(rig.persistentDir() / "Linux.bytes_downloaded",
                         testing::FileListJson(1, {{"hotfix.bytes", set.HashOf("hotfix.bytes")}}));
    BundleSet::WriteText(rig.persistentDir() / "hotfix.bytes", "order = 'patched by someone else'");
    ::kestrow::testing::LogCapture logs;
    Run();
    EXPECT_EQ(Order(), "abc");
    EXPECT_TRUE(logs.Contains("the stored copy " + (rig.persistentDir() / "hotfix.bytes").string() +
                              " is refused (33 bytes where the manifest says"));
    EXPECT_TRUE(logs.Contains("; the packaged copy is used"));
}

}  // namespace
}  // namespace kestrow::app
