#pragma once

#include <type_traits>

#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <vector>

#include "engine/Engine.h"
#include "framework/base/AbstractManager.h"
#include "framework/base/Body.h"
#include "framework/base/Errors.h"
#include "framework/base/LifetimeToken.h"
#include "framework/base/RegistryBase.h"
#include "framework/base/ShortTypeName.h"
#include "framework/collections/OrderedSlotMap.h"
#include "framework/events/Dispatchable.h"
#include "framework/events/EventManager.h"
#include "framework/registry/Context.h"
#include "framework/registry/ControllerBase.h"
#include "framework/registry/FrameTime.h"
#include "framework/registry/ProxyBase.h"
#include "framework/tasks/TaskManager.h"
#include "framework/util/Singleton.h"
#include "framework/util/SingletonBehaviour.h"

namespace kestrow::framework {

class ViewBase;
class MediatorBase;

// The registry of one client: managers and proxies by the type they were registered under,
// controllers by module id. Each map walks in slot order (a new key takes the most recently freed
// slot). Everything it registers gets its context (`context()`). Main thread only.
class GameFacade : public RegistryBase {
public:
    // Registers managers that must come before the registry's own (the network layer's connection
    // manager: net::InstallNetworking()).
    using ManagerInstaller = std::function<void(GameFacade&)>;

    GameFacade();
    ~GameFacade() override;

    // A registry owned by the process slot, for a bare test without a client; `first` registers
    // its managers ahead of the task and event managers. Does nothing while a registry is current.
    static void CreateInstance(const ManagerInstaller& first = {});
    // The current registry: for the shell, scripts and patch slots only.
    static GameFacade* instance() noexcept { return static_cast<GameFacade*>(Current()); }
    // Takes down the registry CreateInstance made.
    static void DestroyInstance();

    // The context every object this registry holds is given.
    Context context() noexcept { return Context(*this, m_lifetime.Watch()); }
    // The engine of this registry's client (the engine current when it was made, unless set).
    engine::Engine* engine() const noexcept { return m_engine; }
    void SetEngine(engine::Engine* engine);
    // The frame times its objects read: its engine's, unless a fixture that steps the registry by
    // hand set its own (none: the engine's again).
    const IFrameTime& frameTime() const noexcept { return m_frameTime ? *m_frameTime : m_engineTime; }
    void SetFrameTime(std::shared_ptr<const IFrameTime> frameTime) { m_frameTime = std::move(frameTime); }

    void Init(const ManagerInstaller& first = {});
    void Destroy();
    void Update();
    bool IsInMainThread() const { return std::this_thread::get_id() == m_mainThread; }

    // --- managers ---
    template <class T>
    void RegisterManager(std::shared_ptr<T> manager) {
        AddManager(typeid(T), std::move(manager));
    }
    template <class T>
    T* GetManager() const {
        auto* entry = m_managerDict.Find(std::type_index(typeid(T)));
        return entry != nullptr ? dynamic_cast<T*>(entry->get()) : nullptr;
    }
    AbstractManager* FindManager(std::type_index type) const override;
    std::shared_ptr<AbstractManager> FindSharedManager(std::type_index type) const override;
    // Registering the manager already under `type` again changes nothing.
    void AddManager(std::type_index type, std::shared_ptr<AbstractManager> manager) override;
    std::shared_ptr<AbstractManager> RemoveManager(std::type_index type) override;
    void* FindService(std::type_index type) const override;
    void* SetService(std::type_index type, std::shared_ptr<void> service) override;
    std::shared_ptr<void> TakeService(std::type_index type) override;
    // For callers that keep the manager: reads empty once the registry has dropped it.
    template <class T>
    std::weak_ptr<T> GetManagerHandle() const {
        auto* entry = m_managerDict.Find(std::type_index(typeid(T)));
        return entry != nullptr ? std::weak_ptr<T>(std::dynamic_pointer_cast<T>(*entry)) : std::weak_ptr<T>();
    }

    // --- proxies ---
    template <class T>
    void RegisterProxy(std::shared_ptr<T> proxy) {
        if (!proxy) {
            return;
        }
        const std::type_index key(typeid(T));
        if (m_proxyDict.Contains(key)) {
            UnRegisterProxy<T>();
        }
        std::shared_ptr<ProxyBase> stored = proxy;
        stored->SetContext(context());
        m_proxyDict.Set(key, ProxyEntry{stored, ShortTypeName(FullTypeName(typeid(T)))});
        m_proxyChanged = true;
        stored->OnInit();  // already findable
    }
    template <class T>
    void UnRegisterProxy() {
        UnRegisterProxy(std::type_index(typeid(T)));
    }
    template <class T>
    T* GetProxy() const {
        auto* entry = m_proxyDict.Find(std::type_index(typeid(T)));
        return entry != nullptr ? dynamic_cast<T*>(entry->proxy.get()) : nullptr;
    }
    // For callers that keep the proxy: reads empty once it is unregistered or replaced.
    template <class T>
    std::weak_ptr<T> GetProxyHandle() const {
        auto* entry = m_proxyDict.Find(std::type_index(typeid(T)));
        return entry != nullptr ? std::weak_ptr<T>(std::dynamic_pointer_cast<T>(entry->proxy))
                                : std::weak_ptr<T>();
    }
    // The first proxy whose registered type's short name is typeName (for scripts).
    ProxyBase* GetProxy(std::string_view typeName) const;

    // --- controllers ---
    ControllerBase* RegisterLogicController(const std::string& id, std::shared_ptr<ControllerBase> controller,
                                            int groupId);
    void UnRegisterLogicController(const std::string& id);
    void UnRegisterLogicControllerByGroup(int groupId);
    ControllerBase* GetController(const std::string& id) const;
    // For callers that keep the controller: reads empty once it is unregistered or replaced.
    std::weak_ptr<ControllerBase> GetControllerHandle(const std::string& id) const;
    void InitAll();
    void InvalidateAll();
    void ShowModule(const std::string& moduleId, const Body& data = Body());
    void ShowModuleWithoutStack(const std::string& moduleId, const Body& data = Body()) {
        ShowModule(moduleId, data);
    }
    void HideModule(const std::string& moduleId);
    std::string GetModuleFromView(const ViewBase& view) const;
    void SetParent(const std::string& child, const std::string& parent);

    // --- events (forwarded to the bus) ---
    void SendEvent(std::string_view eventName);
    void SendEvent(std::string_view eventName, const Body& param);
    // The event object is its own body, under its own key.
    void SendEvent(Dispatchable& evt);
    // The table's typed names: a send of another form than the event's row does not compile.
    void SendEvent(EventId<NoBody> id) { SendEvent(id.name); }
    template <class E>
    void SendEvent(EventId<E>) = delete;  // the event carries a body
    void SendEvent(EventId<Body> id, const Body& param) { SendEvent(id.name, param); }
    template <class E>
    void SendEvent(EventId<E>, const Body&) = delete;  // the event has no body, or a typed one
    template <class T, class E>
    void SendEventT(EventId<E> id, const T& param) {
        static_assert(std::is_same_v<T, E>, "the event's row carries another body type");
        SendEventT<T>(DispatchableKeyView(id), param);
    }
    template <class T, class E>
    void SendEventT(EventKey<E> key, const T& param) {
        static_assert(std::is_same_v<T, E>, "the event's row carries another body type");
        SendEventT<T>(DispatchableKeyView(key), param);
    }
    template <class T>
    void SendEventT(DispatchableKeyView evt, const T& param) {
        if (auto* bus = GetManager<EventManager>()) {
            bus->SendT<T>(evt, param);
        }
    }

    // --- tasks (forwarded to the task manager) ---
    void StartTask(TaskPtr task);
    void StartTask(const void* owner, const AbortableTaskPtr& task);
    void StartTask(const ProxyBase* owner, const AbortableTaskPtr& task) {
        StartTask(TaskOwner(owner), task);
    }
    void StartTask(const ControllerBase* owner, const AbortableTaskPtr& task) {
        StartTask(TaskOwner(owner), task);
    }
    void RemoveAllTasks(const void* owner);
    void RemoveAllTasks(const ProxyBase* owner) { RemoveAllTasks(TaskOwner(owner)); }
    void RemoveAllTasks(const ControllerBase* owner) { RemoveAllTasks(TaskOwner(owner)); }

    // The identity under which tasks of a proxy or controller are owned, whatever the
    // class derived from it.
    static const void* TaskOwner(const ProxyBase* owner) noexcept { return owner; }
    static const void* TaskOwner(const ControllerBase* owner) noexcept { return owner; }

protected:
    virtual void OnDestroy() {}
    virtual void OnInit() {}
    virtual void OnUpdate() {}

private:
    struct ProxyEntry {
        std::shared_ptr<ProxyBase> proxy;
        std::string shortName;
    };
    struct TypeIndexHash {
        std::size_t operator()(const std::type_index& t) const noexcept { return t.hash_code(); }
    };

    void UnRegisterProxy(std::type_index key);
    MediatorBase* GetMediator(const std::string& id) const;
    void ReleaseTasksOf(const void* owner);

    // Declared first, so freed last: controllers, proxies and managers may read a singleton as
    // they go.
    OrderedSlotMap<std::type_index, std::shared_ptr<void>, TypeIndexHash> m_serviceDict;
    OrderedSlotMap<std::string, std::shared_ptr<ControllerBase>> m_controllerDict;
    OrderedSlotMap<std::type_index, ProxyEntry, TypeIndexHash> m_proxyDict;
    OrderedSlotMap<std::type_index, std::shared_ptr<AbstractManager>, TypeIndexHash> m_managerDict;
    std::vector<std::shared_ptr<ProxyBase>> m_proxyList;
    bool m_proxyChanged = false;
    std::thread::id m_mainThread;
    engine::Engine* m_engine = nullptr;
    EngineFrameTime m_engineTime;
    std::shared_ptr<const IFrameTime> m_frameTime;
    // Ends once everything the registry held is gone: contexts kept past it read empty.
    LifetimeToken m_lifetime;
};

// The engine's link back to the registry of its client, for ContextOf.
class RegistryLink final : public engine::EngineExtension {
public:
    GameFacade* registry = nullptr;
};

// --- Context's typed members ---

inline GameFacade& Context::registry() const {
    if (!valid()) {
        throw InvalidOperationError("The object is not registered");
    }
    return *m_registry;
}

inline EventManager* Context::events() const {
    return valid() ? m_registry->GetManager<EventManager>() : nullptr;
}

inline TaskManager* Context::tasks() const {
    return valid() ? m_registry->GetManager<TaskManager>() : nullptr;
}

inline engine::Engine* Context::engine() const {
    return valid() ? m_registry->engine() : nullptr;
}

inline const IFrameTime& Context::frameTime() const {
    static const EngineFrameTime kNone;
    return valid() ? m_registry->frameTime() : kNone;
}

template <class T>
T* Context::proxy() const {
    return valid() ? m_registry->GetProxy<T>() : nullptr;
}

template <class T>
std::weak_ptr<T> Context::proxyHandle() const {
    return valid() ? m_registry->GetProxyHandle<T>() : std::weak_ptr<T>();
}

template <class T>
std::weak_ptr<T> Context::managerHandle() const {
    return valid() ? m_registry->GetManagerHandle<T>() : std::weak_ptr<T>();
}

template <class T>
std::shared_ptr<T> Context::sharedManager() const {
    return m_registry != nullptr ? std::static_pointer_cast<T>(m_registry->FindSharedManager(typeid(T)))
                                 : nullptr;
}

template <class T>
T* Context::get() const {
    if (!valid()) {
        return nullptr;
    }
    if constexpr (std::is_base_of_v<ProxyBase, T>) {
        return m_registry->GetProxy<T>();
    } else if constexpr (std::is_base_of_v<AbstractManager, T>) {
        return static_cast<T*>(m_registry->FindManager(typeid(T)));
    } else if constexpr (requires(const RegistryBase& registry) { T::In(registry); }) {
        return T::In(*m_registry);
    } else {
        static_assert(std::is_base_of_v<Singleton<T>, T>,
                      "Context::get finds proxies, managers, singletons and singleton components");
        return static_cast<T*>(m_registry->FindService(typeid(T)));
    }
}

}  // namespace kestrow::framework
