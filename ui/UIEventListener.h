#pragma once
// Pointer input of the screens: a listener that forwards every UI event of its object to an
// optional callback, a touch listener that turns them into drags, pinches and wheel zooms, and
// the routing of named UI events to the nearest handler with the two report channels.

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/UISound.h"
#include "app/ui/Shapes.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/EventData.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/events/HandlerList.h"
#include "framework/registry/ViewBase.h"
#include "framework/util/Singleton.h"
#include "scripting/PatchSlot.h"
#include "ui/ClickEventHandler.h"

namespace kestrow::ui {

using engine::ui::BaseEventData;
using engine::ui::PointerEventData;

enum class UIEventType : std::int32_t { None = 0, Click = 1, Drag = 2, Press = 3 };

class UUIEventListener : public engine::Cloneable<UUIEventListener>,
                         public engine::ui::IPointerClickHandler,
                         public engine::ui::IPointerDownHandler,
                         public engine::ui::IPointerEnterHandler,
                         public engine::ui::IPointerExitHandler,
                         public engine::ui::IPointerUpHandler,
                         public engine::ui::ISelectHandler,
                         public engine::ui::IUpdateSelectedHandler,
                         public engine::ui::IDeselectHandler,
                         public engine::ui::IBeginDragHandler,
                         public engine::ui::IDragHandler,
                         public engine::ui::IEndDragHandler,
                         public engine::ui::IDropHandler,
                         public engine::ui::IScrollHandler,
                         public engine::ui::IMoveHandler {
public:
    using VoidDelegate = framework::HandlerList<UUIEventListener&>;

    UUIEventListener();

    // The listener on `go`, added when missing.
    static UUIEventListener& Get(engine::GameObject& go);

    VoidDelegate onClick, onDown, onEnter, onExit, onUp, onSelect, onUpdateSelect, onDeSelect, onBeginDrag,
        onDrag, onEndDrag, onDrop, onScroll, onMove;
    bool useClickEventHandler = false;
    // The configured click route, filled in the template.
    ClickEventHandler clickEventHandler;
    // The attacher's tag; never read here.
    std::any parameter;

    // The data of the last event that had a callback.
    const BaseEventData* eventData() const {
        KESTROW_PATCHABLE(UUIEventListener, eventData);
        return m_eventData;
    }
    const PointerEventData* pointerEventData() const {
        KESTROW_PATCHABLE(UUIEventListener, pointerEventData);
        return dynamic_cast<const PointerEventData*>(static_cast<const BaseEventData*>(m_eventData));
    }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDrop(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void OnMove(engine::ui::AxisEventData& eventData) override;

    // The UI sound on the object or below it, found when enabled; the listener plays none itself.
    app::UISoundType soundType() const;
    void SetSoundType(app::UISoundType type);
    void PlaySound();

protected:
    void Fire(VoidDelegate& callback, BaseEventData& data);
    void OnEnable() override;

private:
    // Event data lives for the event's dispatch only; read by callbacks during it.
    const BaseEventData* m_eventData{nullptr};
    app::IUISound* sound() const;

    // Read through a handle: the sound component may go before the listener.
    engine::Handle<engine::Component> m_sound;
};

class UITouchListener : public engine::Cloneable<UITouchListener, UUIEventListener> {
public:
    UITouchListener();

    // One-finger drag by the pointer's delta in pixels.
    std::function<void(engine::Vector2)> onFingerDrag;
    // Zoom factor of this step (pinch or wheel); 1 is no change.
    std::function<void(float)> onFingerScroll;
    // When the last pointer lifts: 2 if a drag happened since the last time, else 0.
    std::function<void(float)> onAllFingersUp;

    static float GetRectScale(const app::TRect& rect, const app::TRect& rawRect);
    bool isDragging() const {
        KESTROW_PATCHABLE(UITouchListener, isDragging);
        return m_isDragging;
    }
    std::size_t pointersDown() const {
        KESTROW_PATCHABLE(UITouchListener, pointersDown);
        return m_panelTouchPosDict.size();
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleDown(UUIEventListener& listener);
    void HandleDrag(UUIEventListener& listener);
    void HandleUp(UUIEventListener& listener);
    void HandleScroll(UUIEventListener& listener);
    const engine::Vector2* Find(int id) const;

    // Few pointers are ever down: a small flat map in press order keeps steady frames free of
    // allocation.
    std::vector<std::pair<int, engine::Vector2>> m_panelTouchPosDict;
    app::TRect m_rawRect;
    std::array<int, 2> m_rawScaleFinger{0, 0};
    bool m_isDragging{false};
    framework::Callback<UUIEventListener&> m_down, m_drag, m_up, m_scroll;
};

// The two report channels of the UI, services of the registry.
class UIUtils : public framework::Singleton<UIUtils> {
public:
    using HandledChannel =
        framework::HandlerList<const std::string&, const std::string&, std::int32_t, std::int32_t>;
    using TouchChannel = framework::HandlerList<engine::Component&, UIEventType>;

    // The channels of `registry`, made on first use.
    static UIUtils* Channels(framework::RegistryBase& registry);

    HandledChannel OnEventHandled;
    TouchChannel uiTouchHandler;

    static void DispatchTouchEvent(engine::Component& sender, UIEventType type);
    // The nearest UI event handler on `sender` or above it, and the component it is.
    static framework::IEventHandler* FindEventHandler(engine::Component& sender,
                                                      engine::Component** component);
    // Whether the nearest handler above `sender` runs a handler for `eventId`.
    static bool HandlesEvent(engine::Component& sender, std::string_view eventId);
    static void DispatchEvent(engine::Component& sender, std::string_view eventId,
                              const PointerEventData* data, bool triggerTutorialOnly, framework::UIArgs args);
    static void SendEventData(engine::Component* parent, std::string_view target,
                              const PointerEventData* data);
    // The first T on the parents of `target`, from its parent up.
    template <class T>
    static T* GetComponentInParent(const engine::GameObject& target) {
        for (engine::Transform* t = target.transform().parent(); t != nullptr; t = t->parent()) {
            if (T* c = t->gameObject().GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }
    static void SetParentAndAlign(engine::GameObject& child, engine::GameObject* parent);
    static void SetLayerRecursively(engine::GameObject& go, int layer);
    static void ResetRectTrasform(engine::GameObject& go);

private:
    static UIUtils* ChannelsOf(const engine::Component& component);
};

}  // namespace kestrow::ui
