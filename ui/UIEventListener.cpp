#include "ui/UIEventListener.h"

#include "framework/registry/GameFacade.h"

#include <cmath>

#include "app/modules/View.h"
#include "app/ui/UIGeometry.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/ViewBase.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

using engine::Vector2;

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

// --- UUIEventListener

UUIEventListener::UUIEventListener() {
    KESTROW_PATCHABLE_CONSTRUCTOR(UUIEventListener);
}

void UUIEventListener::OnEnable() {
    app::IUISound* found = gameObject().GetComponent<app::IUISound>();
    if (found == nullptr) {
        found = gameObject().GetComponentInChildren<app::IUISound>(true);
    }
    m_sound = dynamic_cast<engine::Component*>(found);
}

app::IUISound* UUIEventListener::sound() const {
    return dynamic_cast<app::IUISound*>(m_sound.Get());
}

app::UISoundType UUIEventListener::soundType() const {
    KESTROW_PATCHABLE(UUIEventListener, soundType);
    const app::IUISound* found = sound();
    return found != nullptr ? found->soundType() : app::UISoundType::None;
}

void UUIEventListener::SetSoundType(app::UISoundType type) {
    KESTROW_PATCHABLE(UUIEventListener, SetSoundType, type);
    if (app::IUISound* found = sound()) {
        found->SetSoundType(type);
    }
}

void UUIEventListener::PlaySound() {
    KESTROW_PATCHABLE(UUIEventListener, PlaySound);
    if (app::IUISound* found = sound()) {
        found->Play();
    }
}

UUIEventListener& UUIEventListener::Get(engine::GameObject& go) {
    KESTROW_PATCHABLE_STATIC(UUIEventListener, Get, go);
    if (auto* listener = go.GetComponent<UUIEventListener>()) {
        return *listener;
    }
    return go.AddComponent<UUIEventListener>();
}

void UUIEventListener::Fire(VoidDelegate& callback, BaseEventData& data) {
    if (callback.Empty()) {
        return;
    }
    m_eventData = &data;
    callback.Invoke(*this);
}

void UUIEventListener::OnPointerClick(PointerEventData& eventData) {
    KESTROW_PATCHABLE(UUIEventListener, OnPointerClick, eventData);
    Fire(onClick, eventData);
    UIUtils::DispatchTouchEvent(*this, UIEventType::Click);
    if (useClickEventHandler) {
        clickEventHandler.OnEvent(*this, &eventData);
    }
}

void UUIEventListener::OnPointerDown(PointerEventData& eventData) {
    KESTROW_PATCHABLE(UUIEventListener, OnPointerDown, eventData);
    Fire(onDown, eventData);
    UIUtils::DispatchTouchEvent(*this, UIEventType::Press);
}

void UUIEventListener::OnPointerEnter(PointerEventData& eventData) {
    KESTROW_PATCHABLE(UUIEventListener, OnPointerEnter, eventData);
    Fire(onEnter, eventData);
}
void UUIEventListener::OnPointerExit(PointerEventData& eventData) {
    KESTROW_PATCHABLE(UUIEventListener, OnPointerExit, eventData);
    Fire(onExit, eventData);
}
void UUIEventListener::OnPointerUp(PointerEventData& eventData) {
    KESTROW_PATCHABLE(UUIEventListener, OnPointerUp, eventData);
    Fire(onUp, eventData);
}
void UUIEventListener::OnSelect(BaseEventData& eventData) {
    KESTROW_PATCHABLE(UUIEventListener, OnSelect, eventData);
    Fire(onSelect, eventData);
}
void UUIEventListener::OnUpdateSelected(BaseEventData& eventData) {
    KESTROW_PATCHABLE(UUIEventListener, OnUpdateSelected, eventData);
    Fire(onUpdateSelect, eventData);
}
void UUIEventListener::OnDeselect(BaseEventData& eventData) {
    KESTROW_PATCHABLE(UUIEventListener, OnDeselect, eventData);
    Fire(onDeSelect, eventData);
}
void UUIEventListener::OnBeginDrag(PointerEventData& eventData) {
    KESTROW_PATCHABLE(UUIEventListener, OnBeginDrag, eventData);
    Fire(onBeginDrag, eventData);
}
void UUIEventListener::OnDrag(PointerEventData& eventData) {
    KESTROW_PATCHABLE(UUIEventListener, OnDrag, eventData);
    Fire(onDrag, eventData);
    UIUtils::DispatchTouchEvent(*this, UIEventType::Drag);
}
void UUIEventListener::OnEndDrag(PointerEventData& eventData) {
    KESTROW_PATCHABLE(UUIEventListener, OnEndDrag, eventData);
    Fire(onEndDrag, eventData);
}
void UUIEventListener::OnDrop(PointerEventData& eventData) {
    KESTROW_PATCHABLE(UUIEventListener, OnDrop, eventData);
    Fire(onDrop, eventData);
}
void UUIEventListener::OnScroll(PointerEventData& eventData) {
    KESTROW_PATCHABLE(UUIEventListener, OnScroll, eventData);
    Fire(onScroll, eventData);
}
void UUIEventListener::OnMove(engine::ui::AxisEventData& eventData) {
    KESTROW_PATCHABLE(UUIEventListener, OnMove, eventData);
    Fire(onMove, eventData);
}

// --- UITouchListener

UITouchListener::UITouchListener() {
    KESTROW_PATCHABLE_CONSTRUCTOR(UITouchListener);
}

void UITouchListener::Awake() {
    m_panelTouchPosDict.reserve(4);
    m_down = framework::Callback<UUIEventListener&>::Bind<&UITouchListener::HandleDown>(this);
    m_drag = framework::Callback<UUIEventListener&>::Bind<&UITouchListener::HandleDrag>(this);
    m_up = framework::Callback<UUIEventListener&>::Bind<&UITouchListener::HandleUp>(this);
    m_scroll = framework::Callback<UUIEventListener&>::Bind<&UITouchListener::HandleScroll>(this);
    onDrag.Add(m_drag);
    onUp.Add(m_up);
    onDown.Add(m_down);
    onScroll.Add(m_scroll);
}

void UITouchListener::OnDestroy() {
    onDrag.Remove(m_drag);
    onUp.Remove(m_up);
    onDown.Remove(m_down);
    onScroll.Remove(m_scroll);
}

float UITouchListener::GetRectScale(const app::TRect& rect, const app::TRect& rawRect) {
    KESTROW_PATCHABLE_STATIC(UITouchListener, GetRectScale, rect, rawRect);
    return rect.width / rect.height > rawRect.width / rawRect.height ? rect.width / rawRect.width
                                                                     : rect.height / rawRect.height;
}

const Vector2* UITouchListener::Find(int id) const {
    for (const auto& [pointer, position] : m_panelTouchPosDict) {
        if (pointer == id) {
            return &position;
        }
    }
    return nullptr;
}

void UITouchListener::HandleDown(UUIEventListener& listener) {
    const PointerEventData* data = listener.pointerEventData();
    if (data == nullptr) {
        return;
    }
    bool stored = false;
    for (auto& [pointer, position] : m_panelTouchPosDict) {
        if (pointer == data->pointerId) {
            position = data->position;
            stored = true;
        }
    }
    if (!stored) {
        m_panelTouchPosDict.emplace_back(data->pointerId, data->position);
    }
    if (m_panelTouchPosDict.size() == 2) {
        m_rawScaleFinger[0] = m_panelTouchPosDict[0].first;
        m_rawScaleFinger[1] = m_panelTouchPosDict[1].first;
        m_rawRect = app::UIGeometry::GetRect(m_panelTouchPosDict[0].second, m_panelTouchPosDict[1].second);
    }
}

void UITouchListener::HandleDrag(UUIEventListener& listener) {
    const PointerEventData* data = listener.pointerEventData();
    if (data == nullptr) {
        return;
    }
    const Vector2 previous = data->position - data->delta;
    bool stored = false;
    for (auto& [pointer, position] : m_panelTouchPosDict) {
        if (pointer == data->pointerId) {
            position = data->position;
            stored = true;
        }
    }
    if (!stored) {
        m_panelTouchPosDict.emplace_back(data->pointerId, data->position);
    }
    m_isDragging = true;
    const int id = data->pointerId;
    const bool inPair = id == m_rawScaleFinger[0] || id == m_rawScaleFinger[1];
    if (m_panelTouchPosDict.size() > 1 && inPair) {
        const Vector2* a = Find(m_rawScaleFinger[0]);
        const Vector2* b = Find(m_rawScaleFinger[1]);
        if (a != nullptr && b != nullptr) {
            const Vector2 other = id == m_rawScaleFinger[0] ? *b : *a;
            const app::TRect before = app::UIGeometry::GetRect(previous, other);
            const app::TRect after = app::UIGeometry::GetRect(data->position, other);
            if (onFingerScroll) {
                // A pinch on one line spans no area in one axis: that step has no factor.
                const bool flat = before.width == 0.0f || before.height == 0.0f || after.width == 0.0f ||
                                  after.height == 0.0f || m_rawRect.width == 0.0f || m_rawRect.height == 0.0f;
                const float factor =
                    flat ? 1.0f : GetRectScale(after, m_rawRect) / GetRectScale(before, m_rawRect);
                onFingerScroll(std::isfinite(factor) ? factor : 1.0f);
            }
            return;
        }
    }
    if (onFingerDrag) {
        onFingerDrag(data->delta);
    }
}

void UITouchListener::HandleUp(UUIEventListener& listener) {
    const PointerEventData* data = listener.pointerEventData();
    if (data == nullptr) {
        return;
    }
    std::erase_if(m_panelTouchPosDict,
                  [id = data->pointerId](const auto& entry) { return entry.first == id; });
    if (m_panelTouchPosDict.empty()) {
        const bool dragged = m_isDragging;
        m_isDragging = false;
        if (onAllFingersUp) {
            onAllFingersUp(dragged ? 2.0f : 0.0f);
        }
    }
}

void UITouchListener::HandleScroll(UUIEventListener& listener) {
    const PointerEventData* data = listener.pointerEventData();
    if (data != nullptr && onFingerScroll) {
        onFingerScroll(data->scrollDelta.y * 0.1f + 1.0f);
    }
}

// --- UIUtils

UIUtils* UIUtils::Channels(framework::RegistryBase& registry) {
    KESTROW_PATCHABLE_STATIC(UIUtils, Channels, registry);
    if (auto* channels = static_cast<UIUtils*>(registry.FindService(typeid(UIUtils)))) {
        return channels;
    }
    return static_cast<UIUtils*>(registry.SetService(typeid(UIUtils), std::make_shared<UIUtils>()));
}

// The channels of the client whose screen holds `component`, while someone listens there.
UIUtils* UIUtils::ChannelsOf(const engine::Component& component) {
    return framework::ContextOf(component).get<UIUtils>();
}

void UIUtils::DispatchTouchEvent(engine::Component& sender, UIEventType type) {
    KESTROW_PATCHABLE_STATIC(UIUtils, DispatchTouchEvent, sender, type);
    if (UIUtils* channels = ChannelsOf(sender)) {
        channels->uiTouchHandler.Invoke(sender, type);
    }
}

framework::IEventHandler* UIUtils::FindEventHandler(engine::Component& sender,
                                                    engine::Component** component) {
    KESTROW_PATCHABLE_STATIC(UIUtils, FindEventHandler, sender, component);
    for (engine::Transform* t = &sender.transform(); t != nullptr; t = t->parent()) {
        const engine::GameObject& go = t->gameObject();
        for (std::size_t i = 0; i < go.componentCount(); ++i) {
            engine::Component& c = go.GetComponentAt(i);
            if (auto* handler = dynamic_cast<framework::IEventHandler*>(&c)) {
                if (component != nullptr) {
                    *component = &c;
                }
                return handler;
            }
        }
    }
    return nullptr;
}

bool UIUtils::HandlesEvent(engine::Component& sender, std::string_view eventId) {
    KESTROW_PATCHABLE_STATIC(UIUtils, HandlesEvent, sender, eventId);
    framework::IEventHandler* handler = eventId.empty() ? nullptr : FindEventHandler(sender, nullptr);
    return handler != nullptr && handler->HandlesEvent(eventId);
}

void UIUtils::DispatchEvent(engine::Component& sender, std::string_view eventId, const PointerEventData* data,
                            bool triggerTutorialOnly, framework::UIArgs args) {
    KESTROW_PATCHABLE_STATIC(UIUtils, DispatchEvent, sender, eventId, data, triggerTutorialOnly, args);
    if (eventId.empty()) {
        return;
    }
    engine::Component* handlerComponent = nullptr;
    framework::IEventHandler* handler = FindEventHandler(sender, &handlerComponent);
    if (handler == nullptr) {
        return;
    }
    std::string target = sender.gameObject().name();
    // Found before the handler runs: a handler may destroy its own screen, and then neither the
    // sender nor the handler's object may be read again unless someone listens.
    UIUtils* channels = ChannelsOf(*handlerComponent);
    const engine::Handle<engine::Component> handlerAlive(handlerComponent);
    if (!triggerTutorialOnly && handler->OnEvent(eventId, args)) {
        target = std::string(eventId);
    }
    // A handler that closed its own screen is gone: there is nobody left to report the click for.
    if (!handlerAlive) {
        return;
    }
    if (StartsWith(eventId, "OnToggle")) {
        const bool* on = args.empty() ? nullptr : std::any_cast<bool>(&args[0]);
        if (on == nullptr || !*on) {
            return;
        }
    } else if (!StartsWith(eventId, "OnClick")) {
        return;
    }
    if (channels == nullptr || channels->OnEventHandled.Empty()) {
        return;
    }
    SendEventData(handlerComponent, target, data);
}

void UIUtils::SendEventData(engine::Component* parent, std::string_view target,
                            const PointerEventData* data) {
    KESTROW_PATCHABLE_STATIC(UIUtils, SendEventData, parent, target, data);
    UIUtils* channels = parent != nullptr ? ChannelsOf(*parent) : nullptr;
    if (parent == nullptr || channels == nullptr || channels->OnEventHandled.Empty()) {
        return;
    }
    std::string handlerName = parent->gameObject().name();
    std::string reported(target);
    if (dynamic_cast<app::EventHandleItem*>(parent) != nullptr &&
        (StartsWith(target, "OnClick") || StartsWith(target, "OnToggle"))) {
        const app::View* view = parent->gameObject().GetComponentInParent<app::View>(true);
        if (view == nullptr) {
            view = GetComponentInParent<app::View>(parent->gameObject());
        }
        if (view != nullptr && &view->gameObject() != &parent->gameObject()) {
            reported = parent->gameObject().name();
            handlerName = view->gameObject().name();
        }
    }
    const Vector2 at = data != nullptr ? data->position : Vector2{};
    channels->OnEventHandled.Invoke(handlerName, reported, static_cast<std::int32_t>(std::trunc(at.x)),
                                    static_cast<std::int32_t>(std::trunc(at.y)));
}

void UIUtils::SetParentAndAlign(engine::GameObject& child, engine::GameObject* parent) {
    KESTROW_PATCHABLE_STATIC(UIUtils, SetParentAndAlign, child, parent);
    if (parent == nullptr) {
        return;
    }
    engine::Transform& t = child.transform();
    const engine::Vector3 position = t.localPosition();
    const engine::Quaternion rotation = t.localRotation();
    const engine::Vector3 scale = t.localScale();
    t.SetParent(&parent->transform(), false);
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    t.SetLocalScale(scale);
    SetLayerRecursively(child, parent->layer());
}

void UIUtils::SetLayerRecursively(engine::GameObject& go, int layer) {
    KESTROW_PATCHABLE_STATIC(UIUtils, SetLayerRecursively, go, layer);
    go.SetLayer(layer);
    for (engine::Transform* child : go.transform().children()) {
        SetLayerRecursively(child->gameObject(), layer);
    }
}

void UIUtils::ResetRectTrasform(engine::GameObject& go) {
    KESTROW_PATCHABLE_STATIC(UIUtils, ResetRectTrasform, go);
    if (auto* rect = engine::ui::RectTransformOf(go)) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
    }
}

}  // namespace kestrow::ui
