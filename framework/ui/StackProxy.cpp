/*
 * Keeps the list of open modules in order and announces pushes and pops as Open and Close events,
 * with StackController feeding it from requests on the event bus. A push closes the covered
 * module, records the new one, then opens it. A pop closes modules from the top down and reopens
 * the one left on top with its stored data and context. That context comes back through the
 * callback carried by the Close event, which writes it to whichever item is on top when it runs.
 */
#include "framework/ui/StackProxy.h"

#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::framework {

// Its event sender is its registry's bus, given with its context.
StackProxy::StackProxy() = default;

void StackProxy::Send(const char* name, const StackEvent& body) {
    if (IEventSender* sender = eventSender()) {
        sender->Send(name, body.AsBody());
    }
}

void StackProxy::SetModuleContext(const StackContextPtr& context) {
    if (!m_uiStack.empty()) {
        m_uiStack.back().context = context;
    }
}

void StackProxy::PushModule(const std::string& moduleId, const Body& data, bool isBottomModule,
                            bool isBackToBottom) {
    // Pushing the module that is already on top adds no item. It is opened again with the new
    // data, while the stored data, flags and context stay as they were.
    if (!m_uiStack.empty() && m_uiStack.back().moduleId == moduleId) {
        Send(UIStackEvents::Open,
             StackEvent(moduleId, std::nullopt, data, nullptr, isBottomModule, isBackToBottom));
        return;
    }
    if (!m_uiStack.empty()) {
        const StackItem& top = m_uiStack.back();
        // The covered screen hands its state into its own item, still the top one meanwhile.
        std::weak_ptr<ProxyBase> weak = weak_from_this();
        Send(UIStackEvents::Close, StackEvent(top.moduleId, top.data, [weak](const StackContextPtr& context) {
                 if (auto self = weak.lock()) {
                     static_cast<StackProxy*>(self.get())->SetModuleContext(context);
                 }
             }));
    }
    // Runs after the Close above, so the callback can still find the covered item. With [A, B] on
    // the stack, pushing C as bottom leaves [C] and opens it with an empty previous module.
    if (isBottomModule) {
        m_uiStack.clear();
    }
    std::string last = GetTopModule();
    m_uiStack.push_back(StackItem{moduleId, isBottomModule, isBackToBottom, data, nullptr});
    Send(UIStackEvents::Open,
         StackEvent(moduleId, std::move(last), data, nullptr, isBottomModule, isBackToBottom));
}

void StackProxy::PopModule(const std::string& moduleId, bool isBackToBottom) {
    if (m_uiStack.empty() || (!isBackToBottom && m_uiStack.back().moduleId != moduleId)) {
        return;
    }
    // A bottom item ends the loop and stays. From bottom A, then B, then C, popping C closes only
    // C and reopens B; with isBackToBottom it closes C and B and reopens A.
    while (!m_uiStack.empty() && !m_uiStack.back().isBottom) {
        StackItem popped = std::move(m_uiStack.back());
        m_uiStack.pop_back();
        Send(UIStackEvents::Close,
             StackEvent(popped.moduleId, std::nullopt, popped.data, nullptr, false, false));
        if (m_uiStack.empty() || (!isBackToBottom && popped.moduleId == moduleId)) {
            break;
        }
    }
    if (!m_uiStack.empty()) {
        // A copy, because a handler of Open may push or pop and so invalidate references into the
        // vector.
        const StackItem top = m_uiStack.back();
        Send(UIStackEvents::Open,
             StackEvent(top.moduleId, moduleId, top.data, top.context, top.isBottom, false));
    }
}

void StackProxy::PopModule() {
    if (!m_uiStack.empty()) {
        // Copied because PopModule takes the id by reference and still uses it after this item has
        // left the stack.
        const StackItem top = m_uiStack.back();
        PopModule(top.moduleId, top.isBackToBottom);
    }
}

void StackController::OnInit() {
    IEventObserver* observer = eventObserver();
    observer->Register(UIStackEvents::Push, Callback<const Body&>::Bind<&StackController::OnPush>(this));
    observer->Register(UIStackEvents::Pop, Callback<const Body&>::Bind<&StackController::OnPop>(this));
    observer->Register(UIStackEvents::Pop, Callback<>::Bind<&StackController::OnPopTop>(this));
}

void StackController::OnPush(const Body& body) {
    const StackEvent* e = StackEvent::From(body);
    if (StackProxy* stack = GetProxy<StackProxy>(); e != nullptr && stack != nullptr) {
        stack->PushModule(e->moduleId, e->data, e->isBottomModule, e->isBackToBottom);
    }
}

void StackController::OnPop(const Body& body) {
    const StackEvent* e = StackEvent::From(body);
    if (StackProxy* stack = GetProxy<StackProxy>(); e != nullptr && stack != nullptr) {
        stack->PopModule(e->moduleId, e->isBackToBottom);
    }
}

void StackController::OnPopTop() {
    if (StackProxy* stack = GetProxy<StackProxy>()) {
        stack->PopModule();
    }
}

}  // namespace kestrow::framework
