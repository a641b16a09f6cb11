/*
 * Connects the drag area's pointer events to the battle's touch pad and recognises double taps.
 * Drag events are passed on to the pad, while the view remembers which pointers it started so that
 * it can end exactly those when it closes or is destroyed. Clicks run a small state held in
 * m_clickTimes, 0 for idle and 1 for waiting on a second tap; OnUpdate ends the wait, and each
 * change is announced as a DOUBLE_CLICK_AIM event.
 */
#include "battle/hud/TouchPadModule.h"

#include <algorithm>

#include "app/events/EventNames.h"
#include "battle/hud/TouchPad.h"
#include "config/constants/CommonConfig.h"
#include "engine/Time.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "ui/UIHelper.h"

namespace kestrow::battle {

void TouchPadView::Awake() {
    using Handler = framework::Callback<ui::UUIEventListener&>;
    // The callbacks are kept in members because OnDestroy has to hand the same ones to Remove.
    m_down = Handler::Bind<&TouchPadView::OnDragAreaDown>(this);
    m_up = Handler::Bind<&TouchPadView::OnDragAreaUp>(this);
    m_click = Handler::Bind<&TouchPadView::OnDragAreaClick>(this);
    m_beginDrag = Handler::Bind<&TouchPadView::OnDragAreaBeginDrag>(this);
    m_drag = Handler::Bind<&TouchPadView::OnDragAreaDrag>(this);
    m_endDrag = Handler::Bind<&TouchPadView::OnDragAreaEndDrag>(this);
    if (ui::UUIEventListener* area = dragColliderEventTrigger.Get()) {
        area->onDown.Add(m_down);
        area->onUp.Add(m_up);
        area->onClick.Add(m_click);
        area->onBeginDrag.Add(m_beginDrag);
        area->onDrag.Add(m_drag);
        area->onEndDrag.Add(m_endDrag);
    }
}

void TouchPadView::OnDestroy() {
    EndOwnDrags();
    if (ui::UUIEventListener* area = dragColliderEventTrigger.Get()) {
        area->onDown.Remove(m_down);
        area->onUp.Remove(m_up);
        area->onClick.Remove(m_click);
        area->onBeginDrag.Remove(m_beginDrag);
        area->onDrag.Remove(m_drag);
        area->onEndDrag.Remove(m_endDrag);
    }
    View::OnDestroy();
}

TouchPad* TouchPadView::pad() const {
    // Looked up at each use and not stored, since the pad can be absent; callers test for null.
    return context().get<TouchPad>();
}

void TouchPadView::OnDragAreaDown(ui::UUIEventListener& listener) {
    KESTROW_PATCHABLE(TouchPadView, OnDragAreaDown, listener);
}

void TouchPadView::OnDragAreaUp(ui::UUIEventListener& listener) {
    KESTROW_PATCHABLE(TouchPadView, OnDragAreaUp, listener);
}

void TouchPadView::OnDragAreaBeginDrag(ui::UUIEventListener& listener) {
    KESTROW_PATCHABLE(TouchPadView, OnDragAreaBeginDrag, listener);
    const engine::ui::PointerEventData* data = listener.pointerEventData();
    if (data == nullptr) {
        return;
    }
    // Recorded once per pointer, and also when there is no pad at the moment.
    if (std::find(m_ownDrags.begin(), m_ownDrags.end(), data->pointerId) == m_ownDrags.end()) {
        m_ownDrags.push_back(data->pointerId);
    }
    if (TouchPad* touch = pad()) {
        touch->OnBeginDrag(data);
    }
}

void TouchPadView::OnDragAreaDrag(ui::UUIEventListener& listener) {
    KESTROW_PATCHABLE(TouchPadView, OnDragAreaDrag, listener);
    if (TouchPad* touch = pad()) {
        touch->OnDrag(listener.pointerEventData());
    }
}

void TouchPadView::OnDragAreaEndDrag(ui::UUIEventListener& listener) {
    KESTROW_PATCHABLE(TouchPadView, OnDragAreaEndDrag, listener);
    const engine::ui::PointerEventData* data = listener.pointerEventData();
    if (data == nullptr) {
        return;
    }
    std::erase(m_ownDrags, data->pointerId);
    if (TouchPad* touch = pad()) {
        touch->OnEndDrag(data);
    }
}

// Ends only the pointers that began here, because buttons feed the same pad and resetting it would
// lose their fingers too. Close and OnDestroy both call this; after the first call the list is
// empty and the second does nothing.
void TouchPadView::EndOwnDrags() {
    KESTROW_PATCHABLE(TouchPadView, EndOwnDrags);
    TouchPad* touch = pad();
    for (const int id : m_ownDrags) {
        if (touch != nullptr) {
            engine::ui::PointerEventData lost(nullptr);
            // The pointer id is all that TouchPad::OnEndDrag reads, so the rest of the event can
            // stay unset.
            lost.pointerId = id;
            touch->OnEndDrag(&lost);
        }
    }
    m_ownDrags.clear();
}

void TouchPadView::Close() {
    KESTROW_PATCHABLE(TouchPadView, Close);
    EndOwnDrags();
    GameplayView::Close();
}

void TouchPadView::OnDragAreaClick(ui::UUIEventListener& listener) {
    KESTROW_PATCHABLE(TouchPadView, OnDragAreaClick, listener);
    const float now = engine::Time::time();
    const engine::Vector2 pos = ui::UIHelper::GetListenerVirtualPos(listener);
    const float interval = config::CommonConfig::doubleClickInterval();
    // Distances are compared squared, which saves a root: taps 60 and 70 units apart on the two
    // axes give 8500, under 10000, and pair up; 80 and 70 give 11300 and do not. A tap too late or
    // too far away becomes a new first tap.
    if (m_clickTimes == 1 && now - m_lastClickTime < interval &&
        (pos - m_lastClickPoint).sqrMagnitude() < DOUBLE_CLICK_DIST_LIMIT * DOUBLE_CLICK_DIST_LIMIT) {
        // Back to idle, so a quick third tap starts a new pair and does not toggle the sight
        // again.
        m_clickTimes = 0;
        if (TouchPad* touch = pad()) {
            touch->OnDoubleClick(listener.pointerEventData());
        }
        SendDoubleClickAim(2);
    } else {
        SendDoubleClickAim(1);
        m_clickTimes = 1;
    }
    m_lastClickPoint = pos;
    m_lastClickTime = now;
}

void TouchPadView::OnUpdate() {
    // The test mirrors the one for the second tap: a gap of exactly the interval is too long in
    // both.
    if (m_clickTimes == 1 &&
        engine::Time::time() - m_lastClickTime >= config::CommonConfig::doubleClickInterval()) {
        m_clickTimes = 0;
        SendDoubleClickAim(0);
    }
}

void TouchPadView::SendDoubleClickAim(int value) {
    if (framework::EventManager* bus = context().events()) {
        bus->SendT<int>(app::event::names::BattleTutorialEvent::DOUBLE_CLICK_AIM, value);
    }
}

}  // namespace kestrow::battle
