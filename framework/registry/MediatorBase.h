#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/Handle.h"
#include "framework/base/Body.h"
#include "framework/base/Errors.h"
#include "framework/base/ShortTypeName.h"
#include "framework/registry/ControllerBase.h"
#include "framework/registry/ViewBase.h"

namespace kestrow::framework {

// A controller that owns a view: it opens and closes the view and answers the view's UI
// events through the handlers it registered by name.
class MediatorBase : public ControllerBase {
public:
    using UIHandler = std::function<void(UIArgs)>;

    // Mediators are built with Create<M>, the only place that knows the concrete type while
    // the base is constructed. Throws NullReferenceError "View is Null :" plus that type's full
    // name without a view, and InvalidOperationError when built outside Create.
    explicit MediatorBase(ViewBase* view);
    ~MediatorBase() override;

    // Builds a mediator of type M (M's constructor takes the view first).
    template <class M, class View, class... Args>
    static std::shared_ptr<M> Create(View* view, Args&&... args) {
        static_assert(std::is_base_of_v<MediatorBase, M>, "Create builds mediators");
        const BuildScope scope(FullTypeName(typeid(M)));
        return std::make_shared<M>(view, std::forward<Args>(args)...);
    }

    // Empty once the view is destroyed, with the mediator or with its scene object.
    ViewBase* viewComponent() const noexcept { return m_view.Get(); }
    // The view is enabled and its object active in the hierarchy.
    bool IsActive() const;

    bool ManualInit() const override { return false; }
    void OnDestroy() override;

    virtual void Open(const Body& data);
    void Open() { Open(Body()); }
    virtual void Close();
    // Runs the UI handler registered under the name. An unknown name is refused and logged. A
    // mediator whose handlers live elsewhere (in a script) answers by name itself.
    virtual bool Invoke(std::string_view methodName, UIArgs args);
    // Whether Invoke(methodName) would run a handler.
    virtual bool HasUIHandler(std::string_view methodName) const;
    virtual bool IsReady() const;

protected:
    virtual void OnOpen(const Body& data) {}
    virtual void OnClosed() {}

    // The typed mediators look proxies up in the registry; the base has no way to.
    template <class T>
    T* GetProxy() const {
        throw NotImplementedError();
    }

    // The names a view template may call; nothing else is reachable by name.
    void RegisterUIHandler(std::string name, UIHandler handler);
    template <auto Method, class M>
    void RegisterUIHandler(std::string name, M* self) {
        RegisterUIHandler(std::move(name), [self](UIArgs args) { (self->*Method)(args); });
    }

private:
    friend class ViewBase;
    void DetachView(ViewBase* view);

    // The type Create is building on this thread, until its MediatorBase constructor takes it.
    class BuildScope {
    public:
        explicit BuildScope(std::string typeName)
            : m_typeName(std::move(typeName)), m_previous(std::exchange(s_buildingType, &m_typeName)) {}
        ~BuildScope() { s_buildingType = m_previous; }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        std::string m_typeName;
        const std::string* m_previous;
    };
    static inline thread_local const std::string* s_buildingType = nullptr;

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    engine::Handle<ViewBase> m_view;
    std::unordered_map<std::string, UIHandler, NameHash, std::equal_to<>> m_uiHandlers;
};

}  // namespace kestrow::framework
