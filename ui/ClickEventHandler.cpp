/*
 * Turns a control's pointer notification into the action its click type selects: a handler call by
 * name, a close, a module shown or a game event sent. The two shorter OnEvent overloads fill in
 * the stored click type, event string and module name, then hand over to the longest one, which
 * does the routing. Parent handling accepts whatever prefix it is given, while the other routes
 * run only for the click prefix. Those routes reach the game through the facade found from the
 * component's context, which may be null.
 */
#include "ui/ClickEventHandler.h"

#include "app/modules/ModuleInfoProxy.h"
#include "app/modules/View.h"
#include "engine/GameObject.h"
#include "framework/registry/GameFacade.h"
#include "scripting/PatchSlot.h"
#include "ui/UIHelper.h"

namespace kestrow::ui {
namespace {

// The click notification, the only one a route other than the parent takes.
const std::string kClickPrefix = "OnClick";

// The view that owns `comp`: the nearest View on it or above it.
app::View* OwningView(engine::Component& comp) {
    return comp.gameObject().GetComponentInParent<app::View>(true);
}

}  // namespace

ClickEventHandler::ClickEventHandler() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ClickEventHandler);
}

void ClickEventHandler::OnEvent(engine::Component& comp, const engine::ui::PointerEventData* eventData) {
    // The three overloads share one C++ name, so the cast selects the member meant here and the
    // string gives each its own patch name.
    KESTROW_PATCHABLE_OVERLOAD(
        ClickEventHandler,
        static_cast<void (ClickEventHandler::*)(engine::Component&, const engine::ui::PointerEventData*)>(
            &ClickEventHandler::OnEvent),
        "OnClickEvent", comp, eventData);
    OnEvent(comp, eventData, kClickPrefix, m_clickType, m_Event, m_showModuleName);
}

void ClickEventHandler::OnEvent(engine::Component& comp, const std::string& prefix,
                                const engine::ui::PointerEventData* eventData) {
    KESTROW_PATCHABLE_OVERLOAD(ClickEventHandler,
                               static_cast<void (ClickEventHandler::*)(engine::Component&, const std::string&,
                                                                       const engine::ui::PointerEventData*)>(
                                   &ClickEventHandler::OnEvent),
                               "OnPrefixEvent", comp, prefix, eventData);
    OnEvent(comp, eventData, prefix, m_clickType, m_Event, m_showModuleName);
}

void ClickEventHandler::OnEvent(engine::Component& comp, const engine::ui::PointerEventData* eventData,
                                const std::string& prefix, EClickType clickType, const std::string& evt,
                                const std::string& moduleName) {
    KESTROW_PATCHABLE_OVERLOAD(
        ClickEventHandler,
        static_cast<void (ClickEventHandler::*)(engine::Component&, const engine::ui::PointerEventData*,
                                                const std::string&, EClickType, const std::string&,
                                                const std::string&)>(&ClickEventHandler::OnEvent),
        "OnEvent", comp, eventData, prefix, clickType, evt, moduleName);
    if (clickType == EClickType::HandleByParent) {
        // The name is the prefix followed by the event string: "OnClick" with "Buy" gives
        // "OnClickBuy". With an empty string the name is the bare prefix, and
        // m_dontContainEventString then decides whether askParent holds.
        const bool askParent = m_dontContainEventString || !evt.empty();
        const std::string name = askParent ? prefix + evt : prefix;
        // A press, release or hold is optional for the screen: it goes only to a parent that
        // has a handler of that name, so a screen without one is not told of a missing handler.
        if (askParent && prefix != kClickPrefix && !UIUtils::HandlesEvent(comp, name)) {
            return;
        }
        UIUtils::DispatchEvent(comp, name, eventData, !askParent, {});
        return;
    }
    // Without this return, a press and its release would each run the action again beside the
    // click.
    if (prefix != kClickPrefix) {
        return;
    }
    // The client whose screen holds the clicked control.
    framework::GameFacade* facade = framework::ContextOf(comp).registryOrNull();
    switch (clickType) {
        case EClickType::CloseParent:
        case EClickType::CloseAndShowModule:
            UIUtils::DispatchEvent(comp, "Close", eventData, false, {});
            return;
        case EClickType::ShowModule: {
            app::View* view = OwningView(comp);
            // The view gets the pointer data before the module is requested, and gets it even when
            // there is no facade.
            UIUtils::SendEventData(view, moduleName, eventData);
            const auto* modules = facade != nullptr ? facade->GetProxy<app::ModuleInfoProxy>() : nullptr;
            if (facade != nullptr && modules != nullptr) {
                // The body is the stored m_Event, not the evt argument; an empty string gives a
                // default-constructed Body.
                facade->ShowModule(modules->GetModuleID(moduleName),
                                   m_Event.empty() ? framework::Body() : framework::Body(m_Event));
            }
            return;
        }
        case EClickType::SendEvent: {
            app::View* view = OwningView(comp);
            UIUtils::SendEventData(view, evt, eventData);
            if (facade == nullptr) {
                return;
            }
            // None is tested first, so the event goes out without a body whatever m_useGeneric
            // says.
            if (m_eventBodyType == FieldType::None) {
                facade->SendEvent(evt);
            } else if (m_useGeneric && m_eventBodyType == FieldType::String) {
                // The generic route sends the value under its own type, std::string here and
                // std::int32_t below, instead of wrapping it in a Body.
                facade->SendEventT<std::string>(evt, m_stringEvent);
            } else if (m_useGeneric && m_eventBodyType == FieldType::Int) {
                facade->SendEventT<std::int32_t>(evt, m_intEvent);
            } else if (!m_useGeneric) {
                // Int picks m_intEvent; any other type still possible here picks m_stringEvent.
                facade->SendEvent(evt, m_eventBodyType == FieldType::Int ? framework::Body(m_intEvent)
                                                                         : framework::Body(m_stringEvent));
            }
            return;
        }
        // Parent handling has already returned above the switch, so this case only completes the
        // list of click types.
        case EClickType::HandleByParent:
            return;
    }
}

}  // namespace kestrow::ui
