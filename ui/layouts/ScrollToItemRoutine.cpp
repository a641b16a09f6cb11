/*
 * Waits two steps, then scrolls a view so that a chosen entry meets its start edge. Start stores
 * the handles and callbacks and sets the countdown, Step spends it, and Stop cancels it and drops
 * the callbacks. The state is in m_waits: -1 is idle, a positive value is the steps left.
 */
#include "ui/layouts/ScrollToItemRoutine.h"

#include <algorithm>
#include <utility>

#include "scripting/PatchSlot.h"
#include "ui/layouts/ScrollPosition.h"

namespace kestrow::ui {

ScrollToItemRoutine::ScrollToItemRoutine() {
    KESTROW_PATCHABLE_CONSTRUCTOR(ScrollToItemRoutine);
}

void ScrollToItemRoutine::Start(engine::Handle<engine::ui::ScrollRect> scroll,
                                engine::Handle<engine::ui::RectTransform> list, bool horizontal,
                                OffsetFunc offset, std::function<void()> done) {
    KESTROW_PATCHABLE(ScrollToItemRoutine, Start, scroll, list, horizontal, offset, done);
    m_scroll = std::move(scroll);
    m_list = std::move(list);
    m_horizontal = horizontal;
    m_offset = std::move(offset);
    m_done = std::move(done);
    m_waits = 2;
}

bool ScrollToItemRoutine::running() const {
    KESTROW_PATCHABLE(ScrollToItemRoutine, running);
    return m_waits >= 0;
}

void ScrollToItemRoutine::Stop() {
    KESTROW_PATCHABLE(ScrollToItemRoutine, Stop);
    m_waits = -1;
    m_offset = nullptr;
    m_done = nullptr;
}

float ScrollToItemRoutine::PositionFor(float offset, float listLength, float viewLength) {
    KESTROW_PATCHABLE_STATIC(ScrollToItemRoutine, PositionFor, offset, listLength, viewLength);
    const float range = listLength - viewLength;
    // The negated test also sends a NaN range to the start. With offset 300, list 1000 and view
    // 400 the result is 300 / 600 = 0.5; offset 900 clamps to 1.
    if (!(range > 0.0f)) {
        return 0.0f;
    }
    return std::clamp(offset / range, 0.0f, 1.0f);
}

void ScrollToItemRoutine::Step() {
    KESTROW_PATCHABLE(ScrollToItemRoutine, Step);
    if (m_waits < 0 || --m_waits > 0) {
        return;
    }
    // The routine is idle and its callbacks moved out before `done` runs, so `done` may call Start
    // without its new request being wiped.
    m_waits = -1;
    engine::ui::ScrollRect* scroll = m_scroll.Get();
    const engine::ui::RectTransform* list = m_list.Get();
    auto done = std::move(m_done);
    auto offset = std::move(m_offset);
    // A missing view or list ends the request without calling `done`.
    if (scroll == nullptr || list == nullptr) {
        return;
    }
    const engine::ui::RectTransform& view = scroll->viewRect();
    const float listLength = m_horizontal ? list->rect().width : list->rect().height;
    const float viewLength = m_horizontal ? view.rect().width : view.rect().height;
    SetScrollFromStart(*scroll, m_horizontal, PositionFor(offset ? offset() : 0.0f, listLength, viewLength));
    if (done) {
        done();
    }
}

}  // namespace kestrow::ui
