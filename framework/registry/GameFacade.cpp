/*
 * Runs one client's registry: it installs managers, updates them and the proxies each frame, and
 * registers, shows and removes controllers. Registered proxies and controllers receive a context
 * pointing back here, and an extension on the engine leads scene components to the same registry.
 * Init has to run before events or tasks are sent, since both are forwarded to managers it
 * installs. Destroy notifies the held objects, and the destructor frees what remains, managers
 * last. Callbacks may change the tables, so walks that call out hold a shared pointer or a copied
 * key meanwhile.
 */
#include "framework/registry/GameFacade.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "framework/pool/ListPool.h"
#include "framework/registry/MediatorBase.h"
#include "framework/registry/ViewBase.h"

namespace kestrow::framework {

// The constructing thread becomes the one IsInMainThread compares against. Managers are left to
// Init, because a virtual OnInit called from here would not reach a derived class.
GameFacade::GameFacade() : m_mainThread(std::this_thread::get_id()) {
    if (engine::Engine* current = engine::Engine::TryCurrent()) {
        SetEngine(current);
    }
}

void GameFacade::SetEngine(engine::Engine* engine) {
    if (m_engine != nullptr) {
        // Another registry may have claimed this engine since, so the link is cleared only while
        // it still points here.
        if (auto* link = m_engine->FindExtension<RegistryLink>(); link != nullptr && link->registry == this) {
            link->registry = nullptr;
        }
    }
    m_engine = engine;
    m_engineTime = EngineFrameTime(engine);
    if (m_engine != nullptr) {
        m_engine->Extension<RegistryLink>().registry = this;
    }
}

Context ContextOf(engine::Engine& engine) {
    auto* link = engine.FindExtension<RegistryLink>();
    // The link stays on the engine after its registry detaches, so a null registry is a normal
    // state and gives an empty context.
    return link != nullptr && link->registry != nullptr ? link->registry->context() : Context();
}

Context ContextOf(const engine::Component& component) {
    return ContextOf(component.gameObject().engine());
}

GameFacade::~GameFacade() {
    // Unlinks first, so ContextOf stops handing out a registry that is being torn down.
    SetEngine(nullptr);
    // A registry left to the exit handlers may still hold its owners: free controllers, then
    // proxies, then managers, each table emptied through a local first, so whatever a destructor
    // looks up is either still alive or already gone from its table, never freed in it.
    m_proxyList.clear();
    auto controllers = std::move(m_controllerDict);
    m_controllerDict.Clear();
    controllers.Clear();
    auto proxies = std::move(m_proxyDict);
    m_proxyDict.Clear();
    proxies.Clear();
    auto managers = std::move(m_managerDict);
    m_managerDict.Clear();
    managers.Clear();
    // Expired after the tables are emptied: a controller's destructor needs a valid context to
    // find this registry and abort its tasks.
    m_lifetime.Expire();
}

void GameFacade::CreateInstance(const ManagerInstaller& first) {
    if (Current() != nullptr) {
        return;
    }
    // Made current before Init, so managers and hooks that call instance() during set-up already
    // find it.
    SetCurrent(std::make_unique<GameFacade>());
    instance()->Init(first);
}

void GameFacade::DestroyInstance() {
    GameFacade* current = instance();
    // A current registry that the process slot does not own belongs to someone else and is left
    // running.
    if (current == nullptr || current != OwnedCurrent()) {
        return;
    }
    // Runs while the registry is still current, so OnDestroy hooks can reach it through
    // instance().
    current->Destroy();
    // Cleared before the registry is freed, so nothing freed with it reaches back into it.
    std::unique_ptr<RegistryBase> old = TakeCurrent();
    old.reset();
}

void GameFacade::Init(const ManagerInstaller& first) {
    // The installer goes first because Update and Destroy walk managers in slot order, which puts
    // its managers ahead of the two added below.
    if (first) {
        first(*this);
    }
    RegisterManager<TaskManager>(std::make_shared<TaskManager>());
    auto bus = std::make_shared<EventManager>();
    // Initialised before it is registered, so nobody can find a bus that is not ready.
    bus->OnInit();
    RegisterManager<EventManager>(std::move(bus));
    OnInit();
}

AbstractManager* GameFacade::FindManager(std::type_index type) const {
    auto* entry = m_managerDict.Find(type);
    return entry != nullptr ? entry->get() : nullptr;
}

std::shared_ptr<AbstractManager> GameFacade::FindSharedManager(std::type_index type) const {
    auto* entry = m_managerDict.Find(type);
    return entry != nullptr ? *entry : nullptr;
}

// The manager must not be null, as it is dereferenced below. One it replaces gets Destroy while
// still registered; the new one gets OnAdded once it can be found.
void GameFacade::AddManager(std::type_index type, std::shared_ptr<AbstractManager> manager) {
    if (auto* old = m_managerDict.Find(type); old != nullptr && *old) {
        if (*old == manager) {
            return;
        }
        // Holds the old manager through its own Destroy, which may remove it from the table.
        auto keep = *old;
        keep->Destroy();
    }
    AbstractManager& added = *manager;
    m_managerDict.Set(type, std::move(manager));
    added.OnAdded(*this);
}

// Hands ownership to the caller without calling Destroy; the result is empty when nothing is
// registered under the type.
std::shared_ptr<AbstractManager> GameFacade::RemoveManager(std::type_index type) {
    std::shared_ptr<AbstractManager> removed;
    m_managerDict.Remove(type, &removed);
    return removed;
}

void* GameFacade::FindService(std::type_index type) const {
    auto* entry = m_serviceDict.Find(type);
    return entry != nullptr ? entry->get() : nullptr;
}

void* GameFacade::SetService(std::type_index type, std::shared_ptr<void> service) {
    // Read before the move below empties the pointer.
    void* stored = service.get();
    std::shared_ptr<void> old;
    m_serviceDict.Remove(type, &old);
    m_serviceDict.Set(type, std::move(service));
    old.reset();  // freed once the new one is findable
    return stored;
}

std::shared_ptr<void> GameFacade::TakeService(std::type_index type) {
    std::shared_ptr<void> removed;
    m_serviceDict.Remove(type, &removed);
    return removed;
}

void GameFacade::Update() {
    // The snapshot shares ownership, so a proxy unregistered during the walk stays alive until the
    // walk is over.
    if (m_proxyChanged) {
        m_proxyList.clear();
        for (auto& [type, entry] : m_proxyDict) {
            m_proxyList.push_back(entry.proxy);
        }
        m_proxyChanged = false;
    }
    // Indexed: a registration during the walk rebuilds the snapshot only next frame.
    for (std::size_t i = 0; i < m_proxyList.size(); ++i) {
        m_proxyList[i]->Update();
    }
    for (auto it = m_managerDict.begin(); it != m_managerDict.end(); ++it) {
        // The local copy keeps the manager alive if its OnUpdate removes it from the table.
        if (std::shared_ptr<AbstractManager> manager = it->second) {
            manager->OnUpdate();
        }
    }
    OnUpdate();
}

void GameFacade::Destroy() {
    // Everything is notified before anything is freed, so an OnDestroy can still use other
    // registered objects. Managers are told last and stay in their table, where the controllers'
    // destructors look up the task manager.
    for (auto it = m_controllerDict.begin(); it != m_controllerDict.end(); ++it) {
        if (std::shared_ptr<ControllerBase> controller = it->second) {
            controller->OnDestroy();
        }
    }
    for (auto it = m_proxyDict.begin(); it != m_proxyDict.end(); ++it) {
        if (std::shared_ptr<ProxyBase> proxy = it->second.proxy) {
            proxy->OnDestroy();
        }
    }
    for (auto it = m_managerDict.begin(); it != m_managerDict.end(); ++it) {
        if (std::shared_ptr<AbstractManager> manager = it->second) {
            manager->Destroy();
        }
    }
    // Emptied through locals: what is freed may still look the registry up.
    auto controllers = std::move(m_controllerDict);
    m_controllerDict.Clear();
    auto proxies = std::move(m_proxyDict);
    m_proxyDict.Clear();
    controllers.Clear();
    proxies.Clear();
    OnDestroy();
}

// --- proxies ---

void GameFacade::UnRegisterProxy(std::type_index key) {
    if (auto* entry = m_proxyDict.Find(key)) {
        // Keeps the proxy alive through OnDestroy and the task release; it remains findable until
        // the entry is removed below.
        std::shared_ptr<ProxyBase> proxy = entry->proxy;
        if (proxy) {
            proxy->OnDestroy();
            ReleaseTasksOf(TaskOwner(proxy.get()));
        }
        m_proxyDict.Remove(key);
    }
    m_proxyChanged = true;
}

ProxyBase* GameFacade::GetProxy(std::string_view typeName) const {
    // The table is keyed by type, so a name needs a linear scan; types sharing a short name
    // resolve by slot order.
    for (const auto& [type, entry] : m_proxyDict) {
        if (entry.shortName == typeName) {
            return entry.proxy.get();
        }
    }
    return nullptr;
}

// --- controllers ---

ControllerBase* GameFacade::RegisterLogicController(const std::string& id,
                                                    std::shared_ptr<ControllerBase> controller, int groupId) {
    // A null controller changes nothing: one already registered under the id stays.
    if (!controller) {
        return nullptr;
    }
    if (m_controllerDict.Contains(id)) {
        UnRegisterLogicController(id);
    }
    ControllerBase* stored = controller.get();
    stored->SetContext(context());
    m_controllerDict.Set(id, controller);
    stored->SetID(id);
    stored->SetGroupID(groupId);
    // Context, table entry, id and group are all in place by now, so OnInit may use them or look
    // the controller up.
    if (!stored->ManualInit()) {
        stored->OnInit();
    }
    return stored;
}

void GameFacade::UnRegisterLogicController(const std::string& id) {
    auto* entry = m_controllerDict.Find(id);
    if (entry == nullptr) {
        return;
    }
    std::shared_ptr<ControllerBase> controller = *entry;  // alive until it is fully dropped
    if (controller) {
        controller->OnDestroy();
        // Comes after OnDestroy, so tasks started there are aborted too.
        ReleaseTasksOf(TaskOwner(controller.get()));
    }
    m_controllerDict.Remove(id);
}

void GameFacade::UnRegisterLogicControllerByGroup(int groupId) {
    // A copy of the ids: an OnDestroy may unregister other controllers.
    auto ids = ListPool<std::string>::Get();
    for (const auto& [id, controller] : m_controllerDict) {
        ids->push_back(id);
    }
    for (const std::string& id : *ids) {
        // Looked up again for each id, since an earlier OnDestroy may have removed or replaced it.
        // If a and b share the group and a's OnDestroy unregisters b, the lookup of b gives
        // nullptr and it is skipped.
        auto* entry = m_controllerDict.Find(id);
        if (entry != nullptr && *entry && (*entry)->GroupID() == groupId) {
            UnRegisterLogicController(id);
        }
    }
    ListPool<std::string>::Release(std::move(ids));
}

ControllerBase* GameFacade::GetController(const std::string& id) const {
    auto* entry = m_controllerDict.Find(id);
    return entry != nullptr ? entry->get() : nullptr;
}

std::weak_ptr<ControllerBase> GameFacade::GetControllerHandle(const std::string& id) const {
    auto* entry = m_controllerDict.Find(id);
    return entry != nullptr ? std::weak_ptr<ControllerBase>(*entry) : std::weak_ptr<ControllerBase>();
}

MediatorBase* GameFacade::GetMediator(const std::string& id) const {
    // Gives nullptr both for an unknown id and for a controller that is not a mediator, so callers
    // need one check.
    return dynamic_cast<MediatorBase*>(GetController(id));
}

// Keeps no record of who was initialised: a second call runs OnInit again on the same controllers.
void GameFacade::InitAll() {
    for (auto it = m_controllerDict.begin(); it != m_controllerDict.end(); ++it) {
        if (std::shared_ptr<ControllerBase> controller = it->second; controller && controller->ManualInit()) {
            controller->OnInit();
        }
    }
}

void GameFacade::InvalidateAll() {
    for (auto it = m_controllerDict.begin(); it != m_controllerDict.end(); ++it) {
        std::shared_ptr<ControllerBase> controller = it->second;
        if (!controller) {
            continue;
        }
        // Only mediators can be skipped as inactive; other controllers are invalidated regardless.
        if (auto* mediator = dynamic_cast<MediatorBase*>(controller.get());
            mediator && !mediator->IsActive()) {
            continue;
        }
        controller->Invalidate();
    }
}

void GameFacade::ShowModule(const std::string& moduleId, const Body& data) {
    if (MediatorBase* mediator = GetMediator(moduleId)) {
        // Holds the mediator while it opens, in case that unregisters its own module.
        auto keep = mediator->shared_from_this();
        mediator->Open(data);
    }
}

void GameFacade::HideModule(const std::string& moduleId) {
    if (MediatorBase* mediator = GetMediator(moduleId)) {
        auto keep = mediator->shared_from_this();
        mediator->Close();
    }
}

std::string GameFacade::GetModuleFromView(const ViewBase& view) const {
    // Compared by game object rather than by view, so another view on the same object finds the
    // module too.
    const engine::GameObject* object = &view.gameObject();
    for (const auto& [id, controller] : m_controllerDict) {
        auto* mediator = dynamic_cast<MediatorBase*>(controller.get());
        if (mediator != nullptr && mediator->viewComponent() != nullptr &&
            &mediator->viewComponent()->gameObject() == object) {
            return id;
        }
    }
    return "";
}

void GameFacade::SetParent(const std::string& child, const std::string& parent) {
    MediatorBase* childMediator = GetMediator(child);
    MediatorBase* parentMediator = GetMediator(parent);
    // Both ids must name mediators that have a view; otherwise the hierarchy is left as it is.
    if (childMediator == nullptr || parentMediator == nullptr || childMediator->viewComponent() == nullptr ||
        parentMediator->viewComponent() == nullptr) {
        return;
    }
    childMediator->viewComponent()->transform().SetParent(&parentMediator->viewComponent()->transform(),
                                                          false);
}

// --- events ---

void GameFacade::SendEvent(std::string_view eventName) {
    // Without an event manager, before Init or after its removal, the event is dropped silently.
    if (auto* bus = GetManager<EventManager>()) {
        bus->Send(eventName);
    }
}

void GameFacade::SendEvent(std::string_view eventName, const Body& param) {
    if (auto* bus = GetManager<EventManager>()) {
        bus->Send(eventName, param);
    }
}

void GameFacade::SendEvent(Dispatchable& evt) {
    if (auto* bus = GetManager<EventManager>()) {
        // The body is built from the event's address, not a copy, so the caller must keep the
        // event alive while handlers read it.
        bus->Send(evt.KeyView(), Body(&evt));
    }
}

// --- tasks ---

void GameFacade::StartTask(TaskPtr task) {
    if (auto* tasks = GetManager<TaskManager>()) {
        tasks->AddTask(std::move(task));
    }
}

// The owner serves as an identity: pass the same address here and to RemoveAllTasks. TaskOwner
// supplies the base-class address, which can differ from a derived pointer under multiple
// inheritance.
void GameFacade::StartTask(const void* owner, const AbortableTaskPtr& task) {
    if (auto* tasks = GetManager<TaskManager>()) {
        tasks->AddTask(owner, task);
    }
}

void GameFacade::RemoveAllTasks(const void* owner) {
    // Controllers' destructors also arrive here, possibly when the task manager is already gone;
    // then there is nothing to abort.
    if (auto* tasks = GetManager<TaskManager>()) {
        tasks->AbortTaskByOwner(owner);
    }
}

void GameFacade::ReleaseTasksOf(const void* owner) {
    RemoveAllTasks(owner);
}

}  // namespace kestrow::framework
