#pragma once
// Registers one module: loads its view template through the asset loader, copies it, finds the
// view component of the module's view class, builds the mediator over it and registers it in the
// registry under the module id. It ends once the mediator is ready, or at once when the module
// cannot be made (failure() says why), so the states that wait for it go on.

#include <memory>
#include <string>

#include "app/assets/ResourceManager.h"
#include "app/modules/ModuleClasses.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/templates/TemplateTypes.h"
#include "framework/base/LifetimeToken.h"
#include "framework/registry/MediatorBase.h"
#include "framework/tasks/IRoutine.h"

namespace kestrow::app {

struct ModuleServices;
class LuaView;

class RegisterModuleTask final : public framework::ITask {
public:
    // `context` is the registry's that takes the module; `parentNode` may be empty: the view
    // stays at the scene root.
    RegisterModuleTask(framework::Context context, const ModuleServices& services, int groupId,
                       std::string module, std::string viewPath, const ControllerClass& moduleType,
                       const ViewClass& viewType, engine::Handle<engine::Transform> parentNode);

    bool Step() override;
    framework::YieldValue Current() const override { return {}; }
    void Reset() override {}

    bool finished() const { return m_bFinished; }
    // Why no mediator was made; empty while none failed.
    const std::string& failure() const { return m_failure; }
    // The registered mediator, or null.
    std::shared_ptr<framework::ControllerBase> mediator() const { return m_mediator.lock(); }

private:
    void OnGetResource(const AsyncResourcePtr& ar);
    // A Lua view's mediator comes from its script: loaded, then made and registered.
    void LoadScript(class LuaView& view);
    void OnGetScript(engine::Handle<LuaView> view, const std::string& path, const AsyncResourcePtr& ar);
    void Register(std::shared_ptr<framework::ControllerBase> mediator);
    void Fail(std::string reason);

    framework::Context m_context;
    bool m_bFinished = false;
    bool m_waitingForScript = false;
    std::string m_module;
    int m_groupId;
    std::weak_ptr<framework::ControllerBase> m_mediator;
    engine::Handle<engine::Transform> m_parentNode;
    std::string m_viewPath;
    const ControllerClass& m_moduleType;
    const ViewClass& m_viewType;
    const engine::templates::TemplateTypes* m_templateTypes;
    ResourceManager* m_loader;
    std::string m_failure;
    framework::LifetimeToken m_lifetime;
};

}  // namespace kestrow::app
