#pragma once
// Scroll positions measured from the view's start along one axis: 0 at the left or top, 1 at the
// right or bottom. The engine measures its vertical position from the bottom, so the vertical
// axis is turned over here, once for every pager and list.

#include "engine/ui/ScrollRect.h"

namespace kestrow::ui {

inline float ScrollFromStart(const engine::ui::ScrollRect& scroll, bool horizontal) {
    return horizontal ? scroll.horizontalNormalizedPosition() : 1.0f - scroll.verticalNormalizedPosition();
}

inline void SetScrollFromStart(engine::ui::ScrollRect& scroll, bool horizontal, float position) {
    if (horizontal) {
        scroll.SetHorizontalNormalizedPosition(position);
    } else {
        scroll.SetVerticalNormalizedPosition(1.0f - position);
    }
}

}  // namespace kestrow::ui
