#pragma once

#include <string>

#include "framework/events/CommonEventObserver.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"

namespace kestrow::framework {

// Sent with the module id as a string body when a module's view really opens or closes.
struct ModuleEvent {
    static constexpr const char* Open = "Vantrell.Base.Event.Module.Open";
    static constexpr const char* Close = "Vantrell.Base.Event.Module.Close";
};

// The typed mediator every screen and HUD module derives from.
template <class T>
class UIMediator : public MediatorBase {
public:
    // Built with MediatorBase::Create<M>.
    explicit UIMediator(T* view) : MediatorBase(view) {
        // Bound to the bus of the registry that registers it (until then, one made and initialised
        // by hand follows the current registry's).
        SetEventObserver(std::make_unique<CommonEventObserver>());
    }

    // False: the module ignores every Invalidate.
    virtual bool InvalidateWhenInvalidateAll() const { return true; }

    void Invalidate() override {
        if (InvalidateWhenInvalidateAll()) {
            if (T* view = innerView()) {
                view->Invalidate();
            }
        }
    }

    using MediatorBase::Open;
    void Open(const Body& data) override {
        const bool wasActive = IsActive();
        MediatorBase::Open(data);
        if (!wasActive && viewComponent() != nullptr) {
            SendModuleEvent(ModuleEvent::Open);
        }
    }

    void Close() override {
        const bool wasActive = IsActive();
        MediatorBase::Close();
        if (wasActive) {
            SendModuleEvent(ModuleEvent::Close);
        }
    }

    T* innerView() const { return dynamic_cast<T*>(viewComponent()); }

protected:
    template <class P>
    P* GetProxy() const {
        return context().template proxy<P>();
    }

private:
    void SendModuleEvent(const char* name) {
        if (IEventSender* sender = eventSender()) {
            sender->SendT<std::string>(name, ID());
        }
    }
};

}  // namespace kestrow::framework
