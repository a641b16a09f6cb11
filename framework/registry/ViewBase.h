#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"
#include "framework/registry/ControllerBase.h"

namespace kestrow::framework {

class MediatorBase;

using UIArgs = std::span<const Body>;

class IView {
public:
    virtual ~IView() = default;
};

class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    virtual bool OnEvent(std::string_view sender, UIArgs args) = 0;
    // Whether OnEvent(sender) would run a handler; the optional notifications of a control (press,
    // release, hold, drag) are sent only when it would. A handler that cannot tell takes them all.
    virtual bool HandlesEvent(std::string_view /*sender*/) { return true; }
};

enum class InvalidateOnOpenMode : std::int32_t { None = 0, OnOpen = 1, OnOpenImmediate = 2 };

// The view of one module: a component on the root of a screen template, owned by exactly
// one mediator. It redraws lazily, at most once per frame while open.
class ViewBase : public engine::Component, public IView, public IEventHandler, public IIsReady {
public:
    ~ViewBase() override;

    // A control's UI event, forwarded to the owning mediator's handler of that name.
    bool OnEvent(std::string_view sender, UIArgs args) final;
    bool HandlesEvent(std::string_view sender) final;
    bool IsReady() const override { return true; }

    void Invalidate() noexcept { m_isDirty = true; }
    void InvalidateNow();
    bool IsDirty() const noexcept { return m_isDirty; }

    virtual void Open();
    virtual void Close();

    const std::string& Name() const noexcept { return m_viewName; }
    // Renames the scene object too.
    void SetName(std::string name);

    MediatorBase* owner() const noexcept { return m_owner; }
    // The owning mediator's context; without one, the context of the client whose engine holds
    // the view.
    Context context() const;

    InvalidateOnOpenMode invalidateOnOpenMode = InvalidateOnOpenMode::None;
    // Run once per frame after OnUpdate.
    Callback<> onUpdate;

protected:
    ViewBase() = default;

    virtual void OnUpdate() {}
    virtual void Refresh() {}

private:
    friend class MediatorBase;

    void Update() final;

    bool m_isDirty = false;
    std::string m_viewName;
    // Set by the owning mediator and cleared by it when it goes first.
    MediatorBase* m_owner = nullptr;
};

}  // namespace kestrow::framework
