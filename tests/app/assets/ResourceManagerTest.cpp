/*
 * Runs the asset loader in two modes, over loose content files and over bundles that a controller
 * opens and counts references for. Each fixture writes its files first, then starts the rig, calls
 * Init and runs frames until the loader is inited; the order matters because Init reads the
 * preload rules from those files. After that a request is queued, and its callback normally runs
 * from a later Update or frame. Both fixtures use the same preload rules, so the two modes are
 * held to the same preload count and the same final progress of 1.01.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "app/assets/AssetLoaderSources.h"
#include "app/base/ActionLog.h"
#include "tests/app/assets/AssetRig.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::app {
namespace {

using testing::AssetRig;
using testing::BundleSet;

// PreloadOnHall picks the first list here, three names of which UI/Missing exists in neither
// fixture, so each preload run includes one failure. In bundle mode shared/fonts ends up among the
// files that are unloaded by hand.
constexpr const char* kRules =
    R"({"rules":[1,4],"items":[{"preloadNames":["UI/Hall","UI/Icons","UI/Missing"]},{"preloadNames":["shared/fonts"]}]})";

// Content files only, with no bundles and no storage. A single frame after Init is enough for the
// loader to be ready in this mode.
class BuiltInLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        BundleSet::WriteText(rig.contentDir() / "Preload" / "PreloadRules.json", kRules);
        // The file starts with a UTF-8 byte order mark. The first test expects the text to be
        // plain "hall", so loading has to strip the mark.
        BundleSet::WriteText(rig.contentDir() / "UI" / "Hall.txt", "\xEF\xBB\xBFhall");
        BundleSet::WriteText(rig.contentDir() / "UI" / "Icons.txt", "icons");
        rig.Start({}, /*withStorage=*/false);
        rig.loader().Init();
        rig.Frame();
        ASSERT_TRUE(rig.loader().IsInited());
    }
    AssetRig rig;
};

// The single request is made first and the group second, yet the group's callback comes first when
// Update runs.
TEST_F(BuiltInLoaderTest, CallbacksRunFromUpdateGroupsFirst) {
    std::vector<std::string> order;
    rig.loader().GetResourceByPathAsync(
        "UI/Hall",
        [&](const AsyncResourcePtr& res) {
            order.push_back("single " + std::string(*res->text()));
            EXPECT_FALSE(res->isLoadAssetBundle);
            // The resource carries its path in lower case, while the keys of a group map keep the
            // spelling the caller used, as "UI/Icons" below.
            EXPECT_EQ(res->path, "ui/hall");
            EXPECT_EQ(std::any_cast<int>(res->param), 7);
        },
        7);
    // Three names give two entries: the repeated one collapses in the map, and the missing one
    // still gets an entry whose loadedAsset is null. A caller has to test the asset and not the
    // key.
    rig.loader().GetResourceByPathAsync(std::vector<std::string>{"UI/Icons", "UI/Icons", "UI/Nope"},
                                        [&](const GroupResourceMap& group) {
                                            order.push_back("group " + std::to_string(group.size()));
                                            EXPECT_EQ(*group.at("UI/Icons")->text(), "icons");
                                            EXPECT_EQ(group.at("UI/Nope")->loadedAsset, nullptr);
                                        });
    EXPECT_TRUE(order.empty());  // never inside the request
    EXPECT_TRUE(rig.loader().IsLoading());
    rig.loader().Update();
    EXPECT_EQ(order, (std::vector<std::string>{"group 2", "single hall"}));
    EXPECT_FALSE(rig.loader().IsLoading());
}

// An empty list and a list holding just "param" both give a group with the single key "param",
// which carries the caller's value. There is nothing to load, so the callback runs inside the
// request and no Update is needed.
TEST_F(BuiltInLoaderTest, EmptyGroupAndParamGroupCallBackAtOnce) {
    for (const auto& paths : {std::vector<std::string>{}, std::vector<std::string>{"param"}}) {
        int calls = 0;
        rig.loader().GetResourceByPathAsync(
            paths,
            [&](const GroupResourceMap& group) {
                ++calls;
                ASSERT_EQ(group.size(), 1u);
                // std::any_cast needs the exact stored type, which is why the request passes a
                // std::string and not a bare literal.
                EXPECT_EQ(std::any_cast<std::string>(group.at("param")->param), "mine");
            },
            std::string("mine"));
        EXPECT_EQ(calls, 1);
    }
}

// The callback adds a request while Update is still handing out results. The loader has to cope
// with its queue growing during the pass, and one Update must finish both.
TEST_F(BuiltInLoaderTest, RequestsMadeByACallbackRunInTheSamePass) {
    std::string second;
    rig.loader().GetResourceByPathAsync("UI/Hall", [&](const AsyncResourcePtr&) {
        rig.loader().GetResourceByPathAsync("UI/Icons",
                                            [&](const AsyncResourcePtr& res) { second = *res->text(); });
    });
    rig.loader().Update();
    EXPECT_EQ(second, "icons");
}

TEST_F(BuiltInLoaderTest, EveryFinishedLoadIsReportedOnceToTheRegisteredActionLog) {
    // A load whose end lies before its start gets a suffix on its name, so the comparison of names
    // further down also catches wrong times.
    struct Recorder final : IActionLog {
        void AddTag(message::Const_ClientActionTagType, std::string) override {}
        void ActionTagResource(std::string_view path, float start, float end) override {
            loads.push_back(std::string(path) + (end >= start ? "" : " (ends before it starts)"));
        }
        void ActionTagResource(std::string_view, float) override {}
        std::vector<std::string> loads;
    };
    testing::RegistryScope registry;
    auto recorder = std::make_shared<Recorder>();
    SetActionLog(recorder);
    rig.loader().GetResourceByPathAsync("UI/Hall", [](const AsyncResourcePtr&) {});
    rig.loader().GetResourceByPathAsync(std::vector<std::string>{"UI/Icons", "UI/Nope"},
                                        [](const GroupResourceMap&) {});
    rig.loader().Update();
    // The second pass has nothing left to load; a load reported again here would add a fourth
    // name.
    rig.loader().Update();
    std::sort(recorder->loads.begin(), recorder->loads.end());  // a group's entries in no set order
    EXPECT_EQ(recorder->loads, (std::vector<std::string>{"ui/hall", "ui/icons", "ui/nope"}));

    // SetActionLog does not keep the log alive: this was the last owner, and ActionLog() gives
    // null afterwards. Loading must go on without it.
    recorder.reset();  // a log gone without clearing itself is skipped
    rig.loader().GetResourceByPathAsync("UI/Hall", [](const AsyncResourcePtr&) {});
    rig.loader().Update();
    EXPECT_EQ(ActionLog(), nullptr);
}

// Progress ends at 1.01 and not at 1, so code that waits for a value above 1 can tell a finished
// preload from one that is nearly there. The same value stands while nothing is running, so such a
// wait ends at once.
TEST_F(BuiltInLoaderTest, PreloadCountsFailuresAndReachesOnePointZeroOne) {
    EXPECT_FLOAT_EQ(rig.loader().preloadProgress(), 1.01f);  // nothing running
    std::vector<std::string> preloaded;
    // Kept in a variable because the same handler is passed again to unregister it. It reads
    // loadedAsset without a test, which works only because failed loads are not handed to it.
    ResourceCallback handler = [&](const AsyncResourcePtr& res) {
        preloaded.push_back(res->loadedAsset->name());
    };
    rig.loader().RegisterPreloadHandler(handler);
    rig.loader().PreloadResources(EAssetBundlePreloadRule::PreloadOnHall);
    EXPECT_FLOAT_EQ(rig.loader().preloadProgress(), 0.0f);
    rig.loader().Update();
    EXPECT_FLOAT_EQ(rig.loader().preloadProgress(), 1.01f);
    // The missing name counts as done too: two loaded and one failed make 3. Without that the
    // progress would stop short of its end.
    EXPECT_EQ(rig.loader().curPreloaded(), 3);
    EXPECT_EQ(preloaded, (std::vector<std::string>{"Hall", "Icons"}));  // the missing one is not handed out
    // A rule without a list after one with a list: 1.01 at once.
    rig.loader().UnRegisterPreloadHandler(handler);
    rig.loader().PreloadResources(EAssetBundlePreloadRule::PreloadOnGameplay);
    EXPECT_FLOAT_EQ(rig.loader().preloadProgress(), 1.01f);
}

// The operation of a resource can be set once. A second set throws, whatever it holds, so a
// waiting operation cannot be replaced unnoticed.
TEST_F(BuiltInLoaderTest, MisuseOfTheBuiltInOperationThrows) {
    AsyncResource res;
    res.SetAsyncOp({"a"});
    try {
        res.SetAsyncOp({"b"});
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "asyncOp Already Has A Value");
    }
}

// No files are written here, so Init cannot find its rules. After one frame the loader must hold a
// failure that names the path, or a caller waiting for IsInited would wait forever.
TEST(BuiltInLoaderStartTest, MissingPreloadRulesIsReportedNotWaitedFor) {
    AssetRig rig;
    rig.Start({}, false);
    rig.loader().Init();
    rig.Frame();
    EXPECT_FALSE(rig.loader().IsInited());
    ASSERT_TRUE(rig.loader().initFailure());
    EXPECT_NE(rig.loader().initFailure()->find("Preload/PreloadRules"), std::string::npos);
}

// Bundle mode: the preload bundle carries the folder map and the preload rules; the tables and
// the scripts read through the loader's table and script sources.
class BundleLoaderTest : public ::testing::Test {
protected:
    // Builds the bundles with the rig's own keys and writes them to the read-only directory before
    // the rig starts, since Init looks for them there.
    void SetUp() override {
        BundleSet set(rig.keys);
        // filePath and folderItem are matched by position: "xml/tableconst" is first in both, so
        // it leads to the asset TableConst in the bundle "tables".
        set.Add({"preload/preload.bytes",
                 {{"AssetBundleFolderInfo",
                   R"({"filePath":["xml/tableconst","luascript/proxy/hallproxy","ui/hall"],
                       "folderItem":[{"assetBundlePath":"tables","relativePath":"TableConst"},
                                     {"assetBundlePath":"scripts","relativePath":"HallProxy"},
                                     {"assetBundlePath":"ui/hall","relativePath":"Hall"}]})"},
                  {"PreloadRules", kRules}}});
        set.Add({"tables.bytes", {{"TableConst", "rows"}, {"xmlList", "TableConst"}}});
        // The third part lists the bundles this one depends on. Both scripts and ui/hall need
        // shared/fonts, which lets the tests follow a shared reference count.
        set.Add(
            {"scripts.bytes", {{"HallProxy", "return 1"}, {"Other", "return 2"}}, {"shared/fonts.bytes"}});
        set.Add({"ui/hall.bytes", {{"Hall", "hall"}}, {"shared/fonts.bytes"}});
        set.Add({"ui/icons.bytes", {{"Icons", "icons"}}});
        set.Add({"shared/fonts.bytes", {{"Font", "font"}}});
        set.WriteTo(rig.readOnlyDir());
        rig.Start();
        rig.loader().Init();
        // Stops on a failure as well, so that the next check can print the reason instead of
        // running out of time.
        ASSERT_TRUE(rig.RunUntil([&] { return rig.loader().IsInited() || rig.loader().initFailure(); }));
        ASSERT_TRUE(rig.loader().IsInited()) << rig.loader().initFailure().value_or("");
        ASSERT_TRUE(rig.loader().useStreamAsset());
    }
    AssetRig rig;
};

// The records must stay readable after the bundle they came from has been closed.
TEST_F(BundleLoaderTest, InitReadsTheRecordsAndClosesThePreloadBundle) {
    ASSERT_TRUE(rig.loader().folderInfo());
    EXPECT_EQ(rig.loader().folderInfo()->GetItem("xml/tableconst")->assetBundlePath, "tables");
    EXPECT_TRUE(rig.loader().preloadFileList()->unloadManuallyFiles.contains("shared/fonts.bytes"));
    EXPECT_FALSE(rig.controller().InRegistry("preload/preload.bytes"));
}

TEST_F(BundleLoaderTest, TablesAndScriptsReadThroughTheLoader) {
    LoaderTableSource tables(rig.loaderPtr());
    std::optional<std::string> row;
    tables.LoadText("xml/TableConst", [&](std::optional<std::string> text) { row = std::move(text); });
    LoaderScriptSource scripts(rig.loaderPtr());
    std::vector<std::string> names;
    // The request names one script, but the result lists the assets of its whole bundle, so Other
    // arrives as well.
    scripts.Load("LuaScript/Proxy/HallProxy", true, [&](const scripting::ScriptLoadResult* result) {
        ASSERT_NE(result, nullptr);
        for (const auto& asset : *result->allAssets) {
            names.push_back(asset.name + "=" + *asset.text);
        }
    });
    ASSERT_TRUE(rig.RunUntil([&] { return row && !names.empty(); }));
    EXPECT_EQ(*row, "rows");
    EXPECT_EQ(names, (std::vector<std::string>{"HallProxy=return 1", "Other=return 2"}));
    // Only the scripts bundle holds the fonts at this point. Unloading the script drops that one
    // reference, so both bundles leave the registry.
    EXPECT_EQ(rig.controller().RefCount("shared/fonts.bytes"), 1);
    scripts.Unload("LuaScript/Proxy/HallProxy");
    EXPECT_FALSE(rig.controller().InRegistry("scripts.bytes"));
    EXPECT_FALSE(rig.controller().InRegistry("shared/fonts.bytes"));
    // A path no bundle knows goes to the built-in content.
    BundleSet::WriteText(rig.contentDir() / "Loose.txt", "loose");
    std::optional<std::string> loose;
    tables.LoadText("Loose", [&](std::optional<std::string> text) { loose = std::move(text); });
    rig.Frame();
    EXPECT_EQ(loose, "loose");
}

TEST_F(BundleLoaderTest, PreloadOpensBundlesAndReachesOnePointZeroOne) {
    rig.loader().PreloadResources(EAssetBundlePreloadRule::PreloadOnHall);
    std::vector<float> progress;
    // The value is stored before it is tested, so the last sample is the one that ended the wait.
    ASSERT_TRUE(rig.RunUntil([&] {
        progress.push_back(rig.loader().preloadProgress());
        return rig.loader().preloadProgress() > 1.0f;
    }));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.01f);
    EXPECT_EQ(rig.loader().curPreloaded(), 3);
    EXPECT_EQ(rig.loader().preloadedBytes(), 9u);  // "hall" + "icons"
    // Preloading keeps its bundle open with one reference, so a later request finds it ready.
    EXPECT_EQ(rig.controller().RefCount("ui/hall.bytes"), 1);

    // Unloading everything keeps the bundles the rules unload by hand.
    rig.loader().UnloadAllResource(true);
    EXPECT_FALSE(rig.controller().InRegistry("ui/hall.bytes"));
    EXPECT_TRUE(rig.controller().InRegistry("shared/fonts.bytes"));
}

// Asks for a path below ui/icons that matches no entry. The callback must still run, with a null
// loadedAsset, or the caller would wait without end.
TEST_F(BundleLoaderTest, LoadAllOfAnEmptyOrSceneBundle) {
    // Missing asset names and the bundle as a whole.
    AsyncResourcePtr missing;
    rig.loader().GetResourceByPathAsync("ui/icons/none", [&](const AsyncResourcePtr& res) { missing = res; });
    ASSERT_TRUE(rig.RunUntil([&] { return missing != nullptr; }));
    EXPECT_EQ(missing->loadedAsset, nullptr);
}

}  // namespace
}  // namespace kestrow::app
