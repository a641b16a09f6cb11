#pragma once
// A registry, an asset loader on a content folder and a catalogue proxy with a small class
// table: the shop screen (ShopMediator over ShopView) and a logic module. Frame() steps the
// loader and the registry once.

#include <memory>
#include <string>
#include <vector>

#include "app/events/GameState.h"
#include "app/modules/ModuleClasses.h"
#include "app/modules/ModuleInfoProxy.h"
#include "engine/Component.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/UIMediator.h"
#include "framework/registry/ViewBase.h"
#include "framework/tasks/Routine.h"
#include "tests/app/assets/AssetRig.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::app::testing {

class ShopView : public engine::Cloneable<ShopView, framework::ViewBase> {
public:
    bool IsReady() const override { return ready; }
    bool ready = true;
};
class OtherView : public engine::Cloneable<OtherView, framework::ViewBase> {};

class ShopMediator : public framework::UIMediator<ShopView> {
public:
    explicit ShopMediator(ShopView* view) : UIMediator(view) {}
};

class LogicModule : public framework::ControllerBase {};

class ModuleFixture {
public:
    ModuleFixture() {
        framework::GameFacade::CreateInstance();
        facade = framework::GameFacade::instance();
        harness.engine().templateTypes().Add<ShopView>("ShopView").Field("ready", &ShopView::ready);
        harness.engine().templateTypes().Add<OtherView>("OtherView");
        classes.AddView<ShopView>("ShopView");
        classes.AddView<OtherView>("OtherView");
        classes.AddMediator<ShopMediator, ShopView>("ShopMediator");
        classes.AddLogic<LogicModule>("AccountModule");
        WriteFile("Preload/PreloadRules.json", R"({"rules":[],"items":[]})");
        // The loading screen: records each bar step and answers it at once.
        framework::EventManager::instance()->Register(
            event::GameState::LOADING_PROGRESS,
            framework::Callback<const framework::Body&>([this](const framework::Body& body) {
                auto* bar = std::any_cast<event::GameState*>(body);
                barSteps.push_back(bar->descKey + " " + bar->otherMessage + " " +
                                   std::to_string(bar->target) + " " + std::to_string(bar->begin));
                if (bar->onFinishedCallBack) {
                    bar->onFinishedCallBack();
                }
            }));
    }
    ~ModuleFixture() { framework::GameFacade::DestroyInstance(); }

    void WriteFile(const std::string& path, const std::string& text) {
        ::kestrow::testing::BundleSet::WriteText(rig.contentDir() / path, text);
    }
    // A view template whose root holds one component of `viewType`.
    void WriteView(const std::string& path, const std::string& name, const std::string& viewType) {
        WriteFile(path + ".json", R"({"template": 1, "root": {"name": ")" + name +
                                      R"(", "components": [{"type": ")" + viewType +
                                      R"(", "fields": {}}]}})");
    }

    // Starts the loader and registers the catalogue proxy.
    ModuleInfoProxy& Start() {
        rig.Start({}, /*withStorage=*/false);
        rig.loader().Init();
        ModuleServices services;
        services.loader = &rig.loader();
        services.templateTypes = &harness.engine().templateTypes();
        services.classes = &classes;
        facade->RegisterProxy(std::make_shared<ModuleInfoProxy>(std::move(services)));
        return *facade->GetProxy<ModuleInfoProxy>();
    }

    void Frame() {
        harness.Step();
        rig.Frame();
        facade->Update();
    }
    // Runs `task` on the registry's scheduler until it ends (bounded).
    bool Run(const framework::TaskPtr& task, int frames = 20) {
        bool done = false;
        facade->StartTask(framework::MakeRoutine([](framework::TaskPtr t, bool* d) -> framework::Routine {
            co_yield t;
            *d = true;
        }(task, &done)));
        for (int i = 0; i < frames && !done; ++i) {
            Frame();
        }
        return done;
    }

    ::kestrow::testing::EngineHarness harness;
    ::kestrow::testing::AssetRig rig;
    ModuleClassTable classes;
    framework::GameFacade* facade = nullptr;
    std::vector<std::string> barSteps;
};

}  // namespace kestrow::app::testing
