#pragma once
// Layout rebuilds. Marking a rect queues the topmost of the unbroken chain of layout groups above
// it (or the rect itself when it has a layout controller); the canvas update rebuilds the queue.

#include <vector>

#include "engine/ui/RectTransform.h"

namespace kestrow::engine::ui {

class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform& rect);
    // Rebuilds the layout rooted at `rect` now.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    // The canvas update's step for one queued root.
    static void Rebuild(RectTransform& root);

    // Scratch of one registry.
    std::vector<RectTransform*> m_order;
    const RectTransform* m_current = nullptr;
};

}  // namespace kestrow::engine::ui
