#pragma once
// The scripted content's start-up, until the shell's prepare and hall-loading states run these
// steps themselves: the script proxy with its hot-patch set, the navigation stack, the module
// catalogue, the hall's Lua proxy and the hall order's modules (Lua screens among them). Each step
// is logged as "Start-up: ..."; a missing piece is reported and the rest goes on.

#include <functional>
#include <memory>
#include <string>

#include "app/assets/ResourceManager.h"
#include "app/modules/ModuleClasses.h"
#include "app/modules/ModuleInfoProxy.h"
#include "framework/tasks/IRoutine.h"

namespace kestrow::app {

class ScriptStartup {
public:
    // Outlives the task it runs (the catalogue keeps its class table); `show` names a module to
    // open once the hall order is registered (empty: open nothing).
    ScriptStartup(std::shared_ptr<ResourceManager> loader, const engine::templates::TemplateTypes& types,
                  std::string show);

    // The start-up as one task for the registry's scheduler.
    framework::TaskPtr Run();

    const ModuleClassTable& classes() const { return m_classes; }

private:
    std::shared_ptr<ResourceManager> m_loader;
    const engine::templates::TemplateTypes& m_types;
    ModuleClassTable m_classes;
    std::string m_show;
};

}  // namespace kestrow::app
