/*
 * Routes a screen's opening and closing through the navigation stack. While the stack is in use,
 * Open and Close only send Push and Pop requests; the base class opens or closes the screen when
 * an Open or Close event with this module's id arrives. A ShowWithoutStack event switches the
 * screen to direct opening until its next Close. OnInit registers the three handlers, so it has to
 * run before stack events can reach the screen.
 */
#pragma once

#include <string>

#include "framework/registry/UIMediator.h"
#include "framework/ui/StackEvent.h"

namespace kestrow::framework {

// A screen that opens and closes through the navigation stack: it asks by events and acts
// on the stack's open and close events that name its own module id.
template <class T>
class StackMediator : public UIMediator<T> {
    using Base = UIMediator<T>;

public:
    // Built with MediatorBase::Create<M>.
    explicit StackMediator(T* view) : Base(view) {}

    bool enableUIStack = true;
    bool IsBottomModule() const noexcept { return m_isBottomModule; }
    bool IsBackToBottom() const noexcept { return false; }

    void OnInit() override {
        if (!enableUIStack) {
            return;
        }
        IEventObserver* observer = this->eventObserver();
        observer->Register(UIStackEvents::Open,
                           Callback<const Body&>::template Bind<&StackMediator::OnShowModule>(this));
        observer->Register(UIStackEvents::Close,
                           Callback<const Body&>::template Bind<&StackMediator::OnModuleClose>(this));
        observer->Register(UIStackEvents::ShowWithoutStack,
                           Callback<const Body&>::template Bind<&StackMediator::OnDisableStack>(this));
    }

    using Base::Open;
    void Open(const Body& data) override {
        m_data = data;
        if (!enableUIStack) {
            Base::Open(data);
            return;
        }
        SendStackEvent(UIStackEvents::Push, StackEvent(this->ID(), data, IsBottomModule(), IsBackToBottom()));
    }

    void Close() override {
        if (enableUIStack) {
            SendStackEvent(UIStackEvents::Pop, StackEvent(this->ID(), m_data, false, IsBackToBottom()));
        } else {
            Base::Close();
        }
        // Reset only after the branch above has read the flag and sent m_data; bypassing the stack
        // thus lasts for one opening.
        enableUIStack = true;
        m_data = Body();
    }

    // The state to save while the screen is covered; none in the base.
    virtual StackContextPtr GetContext() { return nullptr; }
    virtual void SetContext(const StackContextPtr& context) {}

protected:
    void SetIsBottomModule(bool bottom) noexcept { m_isBottomModule = bottom; }

    Body m_data;

private:
    void SendStackEvent(const char* name, const StackEvent& body) {
        // Without a sender the request is dropped, and the screen stays as it is.
        if (IEventSender* sender = this->eventSender()) {
            sender->Send(name, body.AsBody());
        }
    }

    void OnShowModule(const Body& body) {
        const StackEvent* e = StackEvent::From(body);
        if (e == nullptr || e->moduleId != this->ID()) {
            return;
        }
        const StackContextPtr context = e->context;  // the body may go with the handlers it reaches
        // Calls the base directly, since this class's own Open would send another Push instead of
        // opening the screen.
        Base::Open(e->data);
        if (context) {
            SetContext(context);
        }
    }

    void OnModuleClose(const Body& body) {
        const StackEvent* e = StackEvent::From(body);
        if (e == nullptr || e->moduleId != this->ID()) {
            return;
        }
        // The context is collected before the base closes the screen, so GetContext can still read
        // the state of the open screen.
        if (e->SetContextFunc) {
            e->SetContextFunc(GetContext());
        }
        Base::Close();
    }

    // Changes only the flag; the next Open then goes straight to the base.
    void OnDisableStack(const Body& body) {
        const StackEvent* e = StackEvent::From(body);
        if (e != nullptr && e->moduleId == this->ID()) {
            enableUIStack = false;
        }
    }

    bool m_isBottomModule = false;
};

}  // namespace kestrow::framework
