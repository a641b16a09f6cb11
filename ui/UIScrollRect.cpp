/*
 * Turns pointer input on a scroll view into handler-list notifications and, through them, into
 * named UI events. Each pointer override keeps the event data in m_currentData while it invokes
 * its list. Awake puts a route into each list, and that route calls OnEvent, which joins the
 * prefix to m_Event and dispatches the result through UIUtils. Other code can add its own handlers
 * to the same lists, and these run even when m_Event is empty.
 */
#include "ui/UIScrollRect.h"

#include <any>

#include "scripting/PatchSlot.h"
#include "ui/UIEventListener.h"

namespace kestrow::ui {
namespace {

// OnEvent compares its prefix with the literal "OnClick", so a change to this text has to be made
// there as well. The prefixes are also the first part of the names that handlers are found by.
constexpr std::string_view kClick = "OnClick";
constexpr std::string_view kDown = "OnDown";
constexpr std::string_view kUp = "OnUp";
constexpr std::string_view kDrag = "OnDrag";

}  // namespace

ScrollRect::ScrollRect() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ScrollRect);
}

const std::string& ScrollRect::Event() const {
    KESTROW_PATCHABLE(ScrollRect, Event);
    return m_Event;
}

void ScrollRect::SetEvent(std::string name) {
    KESTROW_PATCHABLE(ScrollRect, SetEvent, name);
    m_Event = std::move(name);
}

ScrollRect::Notification& ScrollRect::onDown() {
    KESTROW_PATCHABLE(ScrollRect, onDown);
    return m_onDown;
}

ScrollRect::Notification& ScrollRect::onUp() {
    KESTROW_PATCHABLE(ScrollRect, onUp);
    return m_onUp;
}

ScrollRect::Notification& ScrollRect::onClick() {
    KESTROW_PATCHABLE(ScrollRect, onClick);
    return m_onClick;
}

ScrollRect::DragNotification& ScrollRect::onDrag() {
    KESTROW_PATCHABLE(ScrollRect, onDrag);
    return m_onDrag;
}

void ScrollRect::Awake() {
    engine::ui::ScrollRect::Awake();
    // The routes are kept as members because OnDestroy needs the same callbacks to take them out
    // of the lists. The numbers 1 to 4 tell apart the routes of this one object.
    m_routeClick = framework::Callback<>::WithIdentity(this, 1, [this] { OnEvent(kClick); });
    m_routeDown = framework::Callback<>::WithIdentity(this, 2, [this] { OnEvent(kDown); });
    m_routeUp = framework::Callback<>::WithIdentity(this, 3, [this] { OnEvent(kUp); });
    m_routeDrag = framework::Callback<engine::Vector2>::WithIdentity(
        this, 4, [this](engine::Vector2 delta) { OnEvent(kDrag, delta); });
    m_onClick.Add(m_routeClick);
    m_onDown.Add(m_routeDown);
    m_onUp.Add(m_routeUp);
    m_onDrag.Add(m_routeDrag);
}

void ScrollRect::OnDestroy() {
    // The routes capture this, so they leave the lists before the object goes.
    m_onClick.Remove(m_routeClick);
    m_onDown.Remove(m_routeDown);
    m_onUp.Remove(m_routeUp);
    m_onDrag.Remove(m_routeDrag);
    engine::ui::ScrollRect::OnDestroy();
}

void ScrollRect::OnEvent(std::string_view prefix) {
    KESTROW_PATCHABLE_OVERLOAD(ScrollRect,
                               static_cast<void (ScrollRect::*)(std::string_view)>(&ScrollRect::OnEvent),
                               "OnEvent", prefix);
    if (m_Event.empty()) {
        return;
    }
    // With m_Event "Shop", a click is dispatched as "OnClickShop" and a press as "OnDownShop".
    const std::string name = std::string(prefix) + m_Event;
    // Only the click is owed to the screen; a press or release goes to a handler that takes it.
    if (prefix != "OnClick" && !UIUtils::HandlesEvent(*this, name)) {
        return;
    }
    UIUtils::DispatchEvent(*this, name, m_currentData, false, {});
}

void ScrollRect::OnEvent(std::string_view prefix, engine::Vector2 data) {
    KESTROW_PATCHABLE_OVERLOAD(
        ScrollRect,
        static_cast<void (ScrollRect::*)(std::string_view, engine::Vector2)>(&ScrollRect::OnEvent),
        "OnEventWithDelta", prefix, data);
    if (m_Event.empty()) {
        return;
    }
    const std::string name = std::string(prefix) + m_Event;
    if (!UIUtils::HandlesEvent(*this, name)) {
        return;
    }
    // The argument list points at this local, so it is valid only until DispatchEvent returns.
    const framework::Body delta = data;
    UIUtils::DispatchEvent(*this, name, m_currentData, false, framework::UIArgs(&delta, 1));
}

void ScrollRect::Raise(const Notification& list, engine::ui::PointerEventData& eventData) {
    // The notifications carry no arguments, so this member is how OnEvent gets the pointer data.
    // Calling OnEvent outside a raise dispatches a null pointer instead.
    m_currentData = &eventData;
    list.Invoke();
    m_currentData = nullptr;
}

void ScrollRect::OnPointerClick(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(ScrollRect, OnPointerClick, eventData);
    Raise(m_onClick, eventData);
}

void ScrollRect::OnPointerDown(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(ScrollRect, OnPointerDown, eventData);
    Raise(m_onDown, eventData);
}

void ScrollRect::OnPointerUp(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(ScrollRect, OnPointerUp, eventData);
    Raise(m_onUp, eventData);
}

void ScrollRect::OnDrag(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(ScrollRect, OnDrag, eventData);
    m_currentData = &eventData;
    // The base class handles the drag first, so handlers of onDrag run after the scroll view has
    // processed the same movement. This override does not use Raise because its list takes the
    // delta as an argument.
    engine::ui::ScrollRect::OnDrag(eventData);
    m_onDrag.Invoke(eventData.delta);
    m_currentData = nullptr;
}

}  // namespace kestrow::ui
