#include "app/modules/ScriptStartup.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/assets/AssetLoaderSources.h"
#include "app/modules/LuaModule.h"
#include "app/modules/TaskExtends.h"
#include "app/scripting/LuaHelper.h"
#include "app/scripting/LuaProxy.h"
#include "app/scripting/LuaScriptProxy.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Routine.h"
#include "framework/ui/StackProxy.h"

namespace kestrow::app {

ScriptStartup::ScriptStartup(std::shared_ptr<ResourceManager> loader,
                             const engine::templates::TemplateTypes& types, std::string show)
    : m_loader(std::move(loader)), m_types(types), m_show(std::move(show)) {}

framework::TaskPtr ScriptStartup::Run() {
    return framework::MakeRoutine([](ScriptStartup* self) -> framework::Routine {
        auto* facade = framework::GameFacade::instance();
        auto scripts = std::make_shared<LuaScriptProxy>(std::make_shared<LoaderScriptSource>(self->m_loader));
        scripts->openBindings = OpenLuaModuleHelpers;
        facade->RegisterProxy<LuaScriptProxy>(scripts);
        while (!scripts->IsReady()) {
            co_yield nullptr;
        }
        engine::LogInfo("Start-up: hot-patch set run");

        if (facade->GetProxy<framework::StackProxy>() == nullptr) {
            facade->RegisterProxy<framework::StackProxy>(std::make_shared<framework::StackProxy>());
            facade->RegisterLogicController(std::string(Modules::UIStack),
                                            std::make_shared<framework::StackController>(), -1);
        }
        ModuleServices services;
        services.loader = self->m_loader.get();
        services.templateTypes = &self->m_types;
        services.classes = &self->m_classes;
        facade->RegisterProxy<ModuleInfoProxy>(std::make_shared<ModuleInfoProxy>(std::move(services)));
        ModuleInfoProxy* catalogue = ModuleInfoProxy::instance();
        // Tasks are named before they are yielded: no temporaries live across a suspension.
        framework::TaskPtr step = catalogue->InitLuaModuleInfo();
        co_yield step;
        engine::LogInfo(
            fmt::format("Start-up: module catalogue ready ({} modules)", catalogue->ModuleCount()));

        auto hallText = std::make_shared<std::optional<std::string>>();
        ResourceCallback keepText([hallText](const AsyncResourcePtr& ar) {
            if (auto text = ar ? ar->text() : std::nullopt) {
                *hallText = std::string(*text);
            }
        });
        step = TaskExtends::WaitForLoadResource(*self->m_loader, std::string(LuaHelper::HALL_PROXY_FILE_PATH),
                                                std::move(keepText));
        co_yield step;
        if (*hallText) {
            try {
                facade->RegisterProxy<LuaProxy>(scripts->CreateProxy("Hall", **hallText));
                engine::LogInfo("Start-up: Lua proxy HallProxy registered");
            } catch (const std::exception& e) {
                engine::LogError(fmt::format("Start-up: the hall proxy script failed: {}", e.what()));
            }
        } else {
            engine::LogWarning("Start-up: no hall proxy script");
        }

        // One by one, as the hall loading does, but without its bar: no loading screen exists yet.
        std::vector<std::string> hall;
        if (const auto& orders = catalogue->createOrderInfo()) {
            hall = (*orders)[0];
        }
        for (const std::string& id : hall) {
            if (!id.empty()) {
                step = TaskExtends::RegisterModule(0, id);
                co_yield step;
                if (facade->GetController(id) != nullptr) {
                    engine::LogInfo(fmt::format("Start-up: module {} registered", id));
                }
            }
        }
        if (!self->m_show.empty() && facade->GetController(self->m_show) != nullptr) {
            facade->ShowModule(self->m_show);
        }
    }(this));
}

}  // namespace kestrow::app
