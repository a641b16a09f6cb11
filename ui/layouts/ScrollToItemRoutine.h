#pragma once
// Brings an entry of a scrolling list to the view's start after two frame ends, when the list's
// layout has been rebuilt. The list owns it and steps it at each frame end.

#include <functional>

#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace kestrow::ui {

class ScrollToItemRoutine {
public:
    using OffsetFunc = std::function<float()>;

    ScrollToItemRoutine();

    // `offset` is read when the scroll happens: the entry's distance from the content's start
    // along the scroll axis. A new start replaces a routine still waiting.
    void Start(engine::Handle<engine::ui::ScrollRect> scroll, engine::Handle<engine::ui::RectTransform> list,
               bool horizontal, OffsetFunc offset, std::function<void()> done);
    bool running() const;
    void Stop();
    void Step();

    // offset / (list length - view length) clamped to 0..1; the start when the list is no longer
    // than the view.
    static float PositionFor(float offset, float listLength, float viewLength);

private:
    engine::Handle<engine::ui::ScrollRect> m_scroll;
    engine::Handle<engine::ui::RectTransform> m_list;
    bool m_horizontal = false;
    OffsetFunc m_offset;
    std::function<void()> m_done;
    int m_waits = -1;
};

}  // namespace kestrow::ui
