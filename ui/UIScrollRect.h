#pragma once

#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/ui/ScrollRect.h"
#include "framework/events/HandlerList.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

// A scroll view that reports its clicks, presses, releases and drags to its view by name:
// "<prefix><Event>" ("OnClick", "OnDown", "OnUp", "OnDrag" with the drag's delta). An empty
// Event routes nothing.
class ScrollRect final : public engine::Cloneable<ScrollRect, engine::ui::ScrollRect>,
                         public engine::ui::IPointerClickHandler,
                         public engine::ui::IPointerDownHandler,
                         public engine::ui::IPointerUpHandler {
public:
    using Notification = framework::HandlerList<>;
    using DragNotification = framework::HandlerList<engine::Vector2>;

    ScrollRect();

    const std::string& Event() const;
    void SetEvent(std::string name);
    Notification& onDown();
    Notification& onUp();
    Notification& onClick();
    DragNotification& onDrag();

    void OnEvent(std::string_view prefix);
    void OnEvent(std::string_view prefix, engine::Vector2 data);

    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    KESTROW_BASE_CALL(engine::ui::ScrollRect, OnDrag)

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Raise(const Notification& list, engine::ui::PointerEventData& eventData);

    std::string m_Event;
    Notification m_onDown, m_onUp, m_onClick;
    DragNotification m_onDrag;
    framework::Callback<> m_routeClick, m_routeDown, m_routeUp;
    framework::Callback<engine::Vector2> m_routeDrag;
    // The pointer event being raised; empty outside a raise so no stale event is ever routed.
    const engine::ui::PointerEventData* m_currentData{nullptr};
};

}  // namespace kestrow::ui
