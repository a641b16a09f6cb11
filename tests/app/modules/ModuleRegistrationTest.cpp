// Module registration end to end on the manual clock: the view template loaded through the asset
// loader, the view found, the mediator registered and ready; and the registrations that fail.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modules/ModuleInfoProxy.h"
#include "app/modules/RegisterModuleTask.h"
#include "app/modules/TaskExtends.h"
#include "engine/GameObject.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Tasks.h"
#include "net/manager/WaitForNetworkResponseTask.h"
#include "tests/app/modules/ModuleFixture.h"

namespace kestrow::app {
namespace {

using testing::ModuleFixture;
using testing::ShopMediator;
using testing::ShopView;

// Builds a hall entry whose path is Hall/<id>View, so the id Mail needs a template at
// UI/Prefabs/Hall/MailView. `view` is the class looked for in that template and may differ from
// the template's name.
std::string ScreenEntry(const std::string& id, const std::string& view, int indexHall) {
    return R"({"viewType": ")" + view + R"(", "moduleType": "ShopMediator", "eModule": ")" + id +
           R"(", "path": "Hall/)" + id + R"(View", "type": 0, "indexHall": )" + std::to_string(indexHall) +
           "}";
}

class ModuleRegistrationTest : public ::testing::Test {
protected:
    // Writes the catalogue file, then starts the loader and reads the file, so a test gets a
    // catalogue that is ready for registration. An empty vector gives a valid empty list.
    ModuleInfoProxy& StartWith(const std::vector<std::string>& entries) {
        std::string file = R"({"moduleInfoList": [)";
        for (std::size_t i = 0; i < entries.size(); ++i) {
            file += (i ? "," : "") + entries[i];
        }
        fx.WriteFile("Preload/ModuleInfo.json", file + "]}");
        ModuleInfoProxy& catalogue = fx.Start();
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and so do
        // not compile in a function that returns one.
        EXPECT_TRUE(fx.Run(catalogue.InitLuaModuleInfo()));
        return catalogue;
    }
    // Gives null both when nothing is registered under the id and when the controller is not a
    // ShopMediator. The returned pointer shares ownership, so the mediator lives at least as long
    // as the test holds it.
    std::shared_ptr<ShopMediator> Registered(const std::string& id) {
        return std::dynamic_pointer_cast<ShopMediator>(fx.facade->GetControllerHandle(id).lock());
    }

    ModuleFixture fx;
};

TEST_F(ModuleRegistrationTest, TheHallOrderRegistersItsScreensClosedWithTheLoadingBarSteps) {
    fx.WriteView("UI/Prefabs/Hall/ShopView", "ShopView", "ShopView");
    fx.WriteView("UI/Prefabs/Hall/MailView", "MailView", "ShopView");
    ModuleInfoProxy& catalogue =
        StartWith({ScreenEntry("Shop", "ShopView", 0), ScreenEntry("Mail", "ShopView", 3)});
    ASSERT_TRUE(fx.Run(catalogue.WaitForCreateModule("LOADING_UI", 0.5f, 0.9f, 0, nullptr)));
    auto shop = Registered("Shop");
    auto mail = Registered("Mail");
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(mail, nullptr);
    EXPECT_EQ(shop->GroupID(), 0);
    EXPECT_FALSE(shop->IsActive());  // every module starts closed
    EXPECT_EQ(shop->innerView()->Name(), "ShopView");
    EXPECT_EQ(shop->innerView()->gameObject().name(), "ShopView");
    // The range is divided by the slots of the order, holes included: (0.9 - 0.5) / 4 = 0.1. Shop
    // in slot 0 targets 0.5 and Mail in slot 3 targets 0.5 + 3 * 0.1 = 0.8, each beginning one
    // step lower. The empty slots 1 and 2 report nothing.
    EXPECT_EQ(fx.barSteps, (std::vector<std::string>{"LOADING_UI Shop 0.500000 0.400000",
                                                     "LOADING_UI Mail 0.800000 0.700000"}));
    shop->Open();
    EXPECT_TRUE(shop->IsActive());
}

TEST_F(ModuleRegistrationTest, TheTaskWaitsForAViewThatIsNotReady) {
    fx.WriteFile(
        "UI/Prefabs/Hall/ShopView.json",
        R"({"template": 1, "root": {"name": "ShopView", "components": [{"type": "ShopView", "fields": {"ready": false}}]}})");
    StartWith({ScreenEntry("Shop", "ShopView", 0)});
    auto task = TaskExtends::RegisterModule(fx.facade->context(), 0, "Shop");
    // ShopView::IsReady() returns the `ready` field, which the template sets to false, so the task
    // must still be running when the ten frames are used up.
    EXPECT_FALSE(fx.Run(task, 10));
    auto shop = Registered("Shop");
    ASSERT_NE(shop, nullptr);  // registered, not yet ready
    // Set on the live view, not on the template; the task has to notice it within the next two
    // frames.
    shop->innerView()->ready = true;
    EXPECT_TRUE(fx.Run(task, 2));
}

TEST_F(ModuleRegistrationTest, TheViewGoesUnderTheGivenParentKeepingItsLayout) {
    fx.WriteView("UI/Prefabs/Hall/ShopView", "ShopView", "ShopView");
    StartWith({ScreenEntry("Shop", "ShopView", 0)});
    engine::Transform& layer = engine::GameObject::Create("Layer0").transform();
    // The parent's scale differs from one so that the last check means something. Keeping the
    // local layout leaves the view's local scale at 1, whereas keeping its world size would have
    // made it 0.5.
    layer.SetLocalScale(engine::Vector3(2, 2, 2));
    ASSERT_TRUE(fx.Run(TaskExtends::RegisterModule(fx.facade->context(), 0, "Shop",
                                                   engine::Handle<engine::Transform>(&layer))));
    auto shop = Registered("Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->innerView()->transform().parent(), &layer);
    EXPECT_EQ(shop->innerView()->transform().localScale(), engine::Vector3::one());
}

// Each ends the task at once with a reason, registers nothing and leaves no copy behind.
TEST_F(ModuleRegistrationTest, AModuleThatCannotBeMadeEndsItsTask) {
    fx.WriteView("UI/Prefabs/Hall/OtherView", "OtherView", "OtherView");
    fx.WriteFile("UI/Prefabs/Hall/BrokenView.json", R"({"template": 1, "root": )");
    ModuleInfoProxy& catalogue = StartWith({});
    struct Case {
        const char* name;
        const char* path;
        const char* view;  // the class the entry names
        const char* failure;
    };
    // The cases fail at successive stages: the asset is not found, the template has no view of the
    // wanted class, the view is found but is not the ShopView that ShopMediator takes, and the
    // template text cannot be parsed.
    const Case cases[] = {
        {"no asset", "UI/Prefabs/Hall/Missing", "ShopView",
         "Resource is Null !![Shop][UI/Prefabs/Hall/Missing]"},
        {"no view of the class", "UI/Prefabs/Hall/OtherView", "ShopView",
         "template UI/Prefabs/Hall/OtherView has no view of class ShopView"},
        {"a view the mediator cannot drive", "UI/Prefabs/Hall/OtherView", "OtherView",
         "ShopMediator does not drive a view of class OtherView"},
        {"unreadable template", "UI/Prefabs/Hall/BrokenView", "ShopView",
         "template UI/Prefabs/Hall/BrokenView unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built directly instead of through TaskExtends, so that each case can pair any path with
        // any view class while the catalogue stays empty, and so that failure() and mediator() can
        // be read after the task ends.
        auto task = std::make_shared<RegisterModuleTask>(catalogue.context(), catalogue.services(), 0, "Shop",
                                                         c.path, *fx.classes.FindController("ShopMediator"),
                                                         *fx.classes.FindView(c.view), nullptr);
        ASSERT_TRUE(fx.Run(task, 5));
        // A substring match, so the reason may carry more text around the expected part.
        EXPECT_NE(task->failure().find(c.failure), std::string::npos) << task->failure();
        EXPECT_EQ(task->mediator(), nullptr);
        EXPECT_EQ(fx.facade->GetControllerHandle("Shop").lock(), nullptr);
        // One more frame before the search, so a copy whose removal waits for the next frame is
        // gone by then. The name matters for the two middle cases, whose template has a root
        // called OtherView.
        fx.Frame();
        EXPECT_EQ(engine::GameObject::Find("OtherView"), nullptr);
    }
    // An id the catalogue lacks ends too.
    EXPECT_TRUE(fx.Run(TaskExtends::RegisterModule(fx.facade->context(), 0, "Mail")));
}

TEST_F(ModuleRegistrationTest, SequenceAndWaitForLoadResourceRunToTheirEnds) {
    fx.WriteFile("Texts/A.txt", "alpha");
    fx.Start();
    std::vector<std::string> seen;
    // Makes a load task that notes its result in `seen`. The callback holds `seen` by reference
    // and `path` as a bare pointer, so both must outlive the task; the literals passed here do.
    auto load = [&](const char* path) {
        return TaskExtends::WaitForLoadResource(
            fx.rig.loader(), path, [&seen, path](const AsyncResourcePtr& ar) {
                seen.push_back(std::string(path) + (ar && ar->loadedAsset ? " loaded" : " missing"));
            });
    };
    ASSERT_TRUE(fx.Run(TaskExtends::Sequence({load("Texts/A"), load("Texts/B")})));
    // The order shows that the tasks ran one after the other, and the second line that a missing
    // file still reaches its callback and does not stall the sequence.
    EXPECT_EQ(seen, (std::vector<std::string>{"Texts/A loaded", "Texts/B missing"}));

    // With a bar step beside each task: a step of (end - begin) / count.
    ASSERT_TRUE(fx.Run(TaskExtends::WaitForLoading(fx.facade->context(), "HALL", 0.0f, 1.0f,
                                                   {load("Texts/A"), load("Texts/A")})));
    // Two tasks over 0 to 1 give a step of 0.5. Targets are 0.0 and 0.5, each beginning 0.5 lower,
    // so the first begins at -0.5 and no step targets the end value 1.0. The key also serves as
    // the message, hence HALL twice.
    EXPECT_EQ(fx.barSteps,
              (std::vector<std::string>{"HALL HALL 0.000000 -0.500000", "HALL HALL 0.500000 0.000000"}));
}

TEST_F(ModuleRegistrationTest, WaitForPreloadMovesTheBarUntilEveryFileOfTheRuleAnswered) {
    fx.WriteFile("Texts/A.txt", "alpha");
    fx.WriteFile("Texts/C.txt", "gamma");
    // Takes the place of the empty rules written by the fixture, so it must come before Start().
    // Texts/B is listed but has no file.
    fx.WriteFile("Preload/PreloadRules.json",
                 R"({"rules": [1], "items": [{"preloadNames": ["Texts/A", "Texts/B", "Texts/C"]}]})");
    fx.Start();
    ASSERT_TRUE(
        fx.Run(TaskExtends::WaitForPreload(fx.facade->context(), fx.rig.loader(), "LOADING_PRELOAD_RESOURCES",
                                           0.5f, 0.9f, EAssetBundlePreloadRule::PreloadOnHall)));
    EXPECT_EQ(fx.rig.loader().curPreloaded(), 3);  // the missing file answers too
    ASSERT_FALSE(fx.barSteps.empty());
    // The two spaces surround an empty message, and -1 is the begin value of this first step.
    EXPECT_EQ(fx.barSteps.front(), "LOADING_PRELOAD_RESOURCES  0.500000 -1.000000");
    for (const std::string& step : fx.barSteps) {
        // Finds the target behind the double space left by the empty message; stof stops at the
        // space before the begin value. For the first step this reads 0.5. With a message in the
        // text the search would no longer work.
        const float target = std::stof(step.substr(step.find("  ") + 2));
        EXPECT_GE(target, 0.5f) << step;
        // The upper bound is exclusive: even with every file answered, the preload leaves the bar
        // short of 0.9.
        EXPECT_LT(target, 0.9f) << step;
    }

    // A rule without files ends at once, with no step.
    fx.barSteps.clear();
    ASSERT_TRUE(
        fx.Run(TaskExtends::WaitForPreload(fx.facade->context(), fx.rig.loader(), "LOADING_PRELOAD_RESOURCES",
                                           0.5f, 0.9f, EAssetBundlePreloadRule::PreloadOnGameplay)));
    EXPECT_TRUE(fx.barSteps.empty());
}

TEST(KWTaskTest, OnlyGatewayReplyWaitsAreSelected) {
    testing::ModuleFixture fx;
    // The waits differ only in their connection, so that alone must decide the first two results.
    auto wait = [](net::EConnection connection) {
        return std::make_shared<net::WaitForNetworkResponse>(connection, 1, 2, 3, nullptr, 5.0f, false,
                                                             nullptr);
    };
    EXPECT_TRUE(KWTask::AbortGateWay_WaitForNetworkResponseTask(*wait(net::EConnection::Gateway)));
    EXPECT_FALSE(KWTask::AbortGateWay_WaitForNetworkResponseTask(*wait(net::EConnection::Gameplay)));
    // A plain timer is not a network wait at all; the check accepts any Task and must turn this
    // one down.
    EXPECT_FALSE(KWTask::AbortGateWay_WaitForNetworkResponseTask(*framework::Task::Seconds(1.0f)));
}

}  // namespace
}  // namespace kestrow::app
