/*
 * Builds one coroutine task that brings up the scripted hall in two stages, waiting on each step
 * it yields. The first loads the hall script's text and turns it into a registered proxy; the
 * second walks the catalogue's list of hall modules and registers them in order. A failed first
 * stage is logged and does not stop the second, but without the script runtime or the catalogue
 * neither begins.
 */
#include "app/modules/ScriptStartup.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/modules/ModuleInfoProxy.h"
#include "app/modules/TaskExtends.h"
#include "app/scripting/LuaHelper.h"
#include "app/scripting/LuaProxy.h"
#include "app/scripting/LuaScriptProxy.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Routine.h"

namespace kestrow::app {

framework::TaskPtr StartScriptedHall(ResourceManager& loader) {
    // The loader comes in as a parameter, not a capture: the coroutine frame copies its
    // parameters, while captures would die with this temporary lambda.
    return framework::MakeRoutine([](ResourceManager* loader) -> framework::Routine {
        auto* facade = framework::GameFacade::instance();
        auto* scripts = facade != nullptr ? facade->GetProxy<LuaScriptProxy>() : nullptr;
        ModuleInfoProxy* catalogue = ModuleInfoProxy::instance();
        if (scripts == nullptr || catalogue == nullptr) {
            engine::LogError("Start-up: scripted hall content needs the script runtime and the catalogue");
            co_return;
        }
        // Shared by the callback and the routine. It stays unset when the load gives no text,
        // which keeps a missing script apart from an empty one.
        auto hallText = std::make_shared<std::optional<std::string>>();
        ResourceCallback keepText([hallText](const AsyncResourcePtr& ar) {
            if (auto text = ar ? ar->text() : std::nullopt) {
                *hallText = std::string(*text);
            }
        });
        // Tasks are named before they are yielded: no temporary lives across a suspension.
        framework::TaskPtr step = TaskExtends::WaitForLoadResource(
            *loader, std::string(LuaHelper::HALL_PROXY_FILE_PATH), std::move(keepText));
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

        // One by one, as the hall loading does, but without its bar steps.
        std::vector<std::string> hall;
        if (const auto& orders = catalogue->createOrderInfo()) {
            // Copied, so the loop holds no reference into the catalogue while it is suspended.
            hall = (*orders)[0];
        }
        for (const std::string& id : hall) {
            if (id.empty()) {
                continue;
            }
            step = TaskExtends::RegisterModule(0, id);
            co_yield step;
            // The yielded task hands back no result here, so a controller under the id is the sign
            // of success.
            if (facade->GetController(id) != nullptr) {
                engine::LogInfo(fmt::format("Start-up: module {} registered", id));
            }
        }
    }(&loader));
}

}  // namespace kestrow::app
