/*
 * Builds one module in stages driven by load callbacks, while Step only tells the waiter whether
 * to go on waiting. OnGetResource turns the loaded template into a closed view; an ordinary view
 * gets its mediator from the module's class at once, a Lua view only after LoadScript and
 * OnGetScript have fetched its script. Both ways lead to Register, and the failures handled on the
 * way go to Fail, which also lets Step finish. The callbacks hold a lifetime watch, so the task
 * can be destroyed while a load is running.
 */
#include "app/modules/RegisterModuleTask.h"

#include <exception>

#include <fmt/format.h>

#include "app/modules/LuaModule.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/scripting/LuaScriptProxy.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/RectParenting.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::app {

// The two class references are kept, not copied, so the classes must outlive the task. The
// services object is read only during construction.
RegisterModuleTask::RegisterModuleTask(framework::Context context, const ModuleServices& services,
                                       int groupId, std::string module, std::string viewPath,
                                       const ControllerClass& moduleType, const ViewClass& viewType,
                                       engine::Handle<engine::Transform> parentNode)
    : m_context(std::move(context)),
      m_module(std::move(module)),
      m_groupId(groupId),
      m_parentNode(parentNode),
      m_viewPath(std::move(viewPath)),
      m_moduleType(moduleType),
      m_viewType(viewType),
      m_templateTypes(services.templateTypes),
      m_loader(services.loader) {
    if (services.loader == nullptr || m_templateTypes == nullptr) {
        Fail("no asset loader");
        return;
    }
    services.loader->GetResourceByPathAsync(m_viewPath,
                                            [this, watch = m_lifetime.Watch()](const AsyncResourcePtr& ar) {
                                                if (!watch.Expired()) {
                                                    OnGetResource(ar);
                                                }
                                            });
}

bool RegisterModuleTask::Step() {
    // m_bFinished is set as soon as the template request is answered, so a Lua module needs the
    // second flag to keep the waiter until its script is in.
    if (!m_bFinished || m_waitingForScript) {
        return true;
    }
    if (!m_failure.empty()) {
        return false;
    }
    auto mediator = m_mediator.lock();
    if (!mediator) {
        return false;  // unregistered meanwhile: nothing left to wait for
    }
    auto* typed = dynamic_cast<framework::MediatorBase*>(mediator.get());
    // A controller that is not a MediatorBase has no readiness to wait for, so the task ends once
    // it is registered.
    return typed != nullptr && !typed->IsReady();
}

void RegisterModuleTask::Fail(std::string reason) {
    m_bFinished = true;
    m_failure = std::move(reason);
    engine::LogError(fmt::format("Modules: {} not registered: {}", m_module, m_failure));
}

void RegisterModuleTask::OnGetResource(const AsyncResourcePtr& ar) {
    m_bFinished = true;
    if (!ar || !ar->loadedAsset) {
        Fail(fmt::format("Resource is Null !![{}][{}]", m_module, m_viewPath));
        return;
    }
    engine::GameObject* templ = nullptr;
    try {
        templ = &engine::templates::ReadTemplateAsset(*ar->loadedAsset, m_viewPath, *m_templateTypes);
    } catch (const engine::templates::TemplateError& e) {
        Fail(fmt::format("template {} unreadable: {}", m_viewPath, e.what()));
        return;
    }
    engine::GameObject& copy = engine::Object::Instantiate(*templ);
    // Copied before the template is destroyed, because the view is given this name below.
    const std::string name = templ->name();
    engine::Object::Destroy(templ);  // read for this copy only
    framework::ViewBase* view = m_viewType.find(copy);
    if (view == nullptr) {
        engine::Object::Destroy(&copy);
        Fail(fmt::format("template {} has no view of class {}", m_viewPath, m_viewType.name));
        return;
    }
    view->SetName(name);
    engine::Object::DontDestroyOnLoad(&copy);
    if (engine::Transform* parent = m_parentNode.Get()) {
        engine::ui::SetParentKeepingAnchors(copy.transform(), parent);
        // Set after parenting, so that the view ends up with a local scale of one under its new
        // parent.
        copy.transform().SetLocalScale(engine::Vector3::one());
    }
    // Every module starts closed.
    view->Close();
    // The class's make is not asked for a Lua view; the mediator comes from the script, and this
    // stage ends without one.
    if (auto* luaView = dynamic_cast<LuaView*>(view)) {
        LoadScript(*luaView);
        return;
    }
    auto mediator = m_moduleType.make(view);
    if (!mediator) {
        // The copy is already in the scene and kept across scene loads, so it has to be removed
        // here when no mediator takes it over.
        engine::Object::Destroy(&copy);
        Fail(fmt::format("{} does not drive a view of class {}", m_moduleType.name, m_viewType.name));
        return;
    }
    Register(std::move(mediator));
}

void RegisterModuleTask::Register(std::shared_ptr<framework::ControllerBase> mediator) {
    auto* facade = m_context.registryOrNull();
    if (facade == nullptr) {
        Fail("no registry");
        return;
    }
    facade->RegisterLogicController(m_module, mediator, m_groupId);
    // Only a weak pointer is kept, so the task does not hold an unregistered mediator alive, and
    // Step can notice that it has gone.
    m_mediator = mediator;
}

void RegisterModuleTask::LoadScript(LuaView& view) {
    const LuaUIComponent* component = view.luaBehaviour();
    const std::string path = component != nullptr ? component->luaScriptPath : std::string();
    if (path.empty()) {
        engine::Object::Destroy(&view.gameObject());
        Fail(fmt::format("the Lua view of {} names no script", m_viewPath));
        return;
    }
    // Set before the request, so that a callback run inside the call can still clear it. The view
    // is captured as a handle because it may be destroyed before the script arrives.
    m_waitingForScript = true;
    m_loader->GetResourceByPathAsync(
        path, [this, watch = m_lifetime.Watch(), handle = engine::Handle<LuaView>(&view),
               path](const AsyncResourcePtr& ar) {
            if (!watch.Expired()) {
                OnGetScript(handle, path, ar);
            }
        });
}

void RegisterModuleTask::OnGetScript(engine::Handle<LuaView> handle, const std::string& path,
                                     const AsyncResourcePtr& ar) {
    // Cleared before anything can fail, so that each way out of here lets Step end.
    m_waitingForScript = false;
    LuaView* view = handle.Get();
    if (view == nullptr) {
        Fail(fmt::format("the view of {} was destroyed before its script {} arrived", m_module, path));
        return;
    }
    const auto text = ar ? ar->text() : std::nullopt;
    auto* scripts = m_context.proxy<LuaScriptProxy>();
    // An empty failure means that both the text and the script runtime are there, which the
    // dereferences below rely on. A missing text is reported ahead of a missing runtime.
    std::string failure = !text                ? fmt::format("script {} could not be loaded", path)
                          : scripts == nullptr ? std::string("no script runtime")
                                               : std::string();
    std::shared_ptr<LuaMediator> mediator;
    if (failure.empty()) {
        try {
            mediator = LuaMediator::CreateModule(*scripts, path, *text, view);
        } catch (const std::exception& e) {
            failure = fmt::format("script {} failed: {}", path, e.what());
        }
    }
    if (!mediator) {
        engine::Object::Destroy(&view->gameObject());
        Fail(std::move(failure));
        return;
    }
    Register(std::move(mediator));
}

}  // namespace kestrow::app
