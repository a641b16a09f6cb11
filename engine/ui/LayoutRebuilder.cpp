/*
 * Turns a change in one rect into a layout pass over the topmost rect it can affect, and resolves
 * the sizes that layout components read from one another. Marking climbs to a root and queues it
 * with the canvas registry, while a rebuild gathers the active rects under that root and runs the
 * horizontal axis to completion before the vertical one, so height calculations can rely on widths
 * already set. The registry's rebuilder holds the working list and the current root, which keeps
 * marks that resolve to that root from queueing it again.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Layout.h"

namespace kestrow::engine::ui {

namespace {

template <class Roles>
bool AnyEnabled(const Roles& roles) {
    for (const auto& r : roles) {
        if (r.component->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// The list doubles as the work queue, so the loop indexes it because push_back may reallocate. A
// child that is inactive or has no RectTransform is left out along with everything below it.
void Collect(RectTransform& root, std::vector<RectTransform*>& order) {
    order.clear();
    order.push_back(&root);
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (Transform* child : order[i]->transform().children()) {
            if (!child->gameObject().activeInHierarchy()) {
                continue;
            }
            if (RectTransform* rt = RectTransformOf(child->gameObject())) {
                order.push_back(rt);
            }
        }
    }
}

// `order` is breadth-first: every parent comes before its children. Index loops over the roles:
// a layout callback may add components to its object, which refreshes the lists.
void RunAxis(const std::vector<RectTransform*>& order, bool vertical) {
    // Children go first, so a parent that sums their sizes reads fresh values.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const RectTransform& rt = **it;
        for (std::size_t i = 0; i < rt.parts().layoutElements.size(); ++i) {
            const auto& e = rt.parts().layoutElements[i];
            if (e.component->isActiveAndEnabled()) {
                vertical ? e.element->CalculateLayoutInputVertical()
                         : e.element->CalculateLayoutInputHorizontal();
            }
        }
    }
    // Parents go first here, since a child divides up the size its parent has just given it.
    for (RectTransform* rt : order) {
        // A rect settles its own size before its controllers arrange children inside it.
        for (auto list : {&UiParts::selfControllers, &UiParts::controllers}) {
            for (std::size_t i = 0; i < (rt->parts().*list).size(); ++i) {
                const auto& c = (rt->parts().*list)[i];
                if (c.component->isActiveAndEnabled()) {
                    vertical ? c.role->SetLayoutVertical() : c.role->SetLayoutHorizontal();
                }
            }
        }
    }
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    if (!rect.gameObject().activeInHierarchy()) {
        return;
    }
    RectTransform* root = &rect;
    // The climb stops at the first parent without an enabled group: with groups on A and B in A >
    // B > C, marking C yields A, but if B has none the root stays C.
    for (RectTransform* parent = rect.parentRect(); parent != nullptr; parent = parent->parentRect()) {
        if (!AnyEnabled(parent->parts().groups)) {
            break;
        }
        root = parent;
    }
    if (root == &rect && !AnyEnabled(rect.parts().selfControllers) && !AnyEnabled(rect.parts().controllers)) {
        return;
    }
    auto& registry = CanvasUpdateRegistry::Current();
    if (registry.layoutRebuilder().m_current == root) {
        return;  // the pass running now covers it
    }
    registry.QueueLayoutRebuild(*root);
}

// Starts at this rect without climbing, so layouts above it are not rerun.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    Rebuild(rect);
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
    LayoutRebuilder& self = CanvasUpdateRegistry::Current().layoutRebuilder();
    const RectTransform* outer = self.m_current;
    self.m_current = &root;
    Collect(root, self.m_order);
    RunAxis(self.m_order, false);
    // Horizontal callbacks may have changed which rects are active, so the vertical axis walks a
    // fresh list.
    Collect(root, self.m_order);
    RunAxis(self.m_order, true);
    self.m_current = outer;
}

// ---------------------------------------------------------------- sizes

namespace {
// The highest priority wins and ties take the larger value. Negative means unset and falls
// through: 50 at priority 1 beats 80 at priority 0, but -1 at priority 1 leaves 80. With no usable
// entry the result is 0.
template <class Get>
float LayoutProperty(const RectTransform& rect, Get&& get) {
    int priority = -2147483647;
    float value = 0.0f;
    bool found = false;
    for (const auto& entry : rect.parts().layoutElements) {
        if (!entry.component->isActiveAndEnabled() ||
            (entry.ignorer != nullptr && entry.ignorer->ignoreLayout())) {
            continue;
        }
        const float v = get(*entry.element);
        if (v < 0.0f) {
            continue;
        }
        const int p = entry.element->layoutPriority();
        if (!found || p > priority) {
            priority = p;
            value = v;
            found = true;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
    return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](ILayoutElement& e) { return e.minWidth(); })
                     : LayoutProperty(rect, [](ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred = axis == 0
                                ? LayoutProperty(rect, [](ILayoutElement& e) { return e.preferredWidth(); })
                                : LayoutProperty(rect, [](ILayoutElement& e) { return e.preferredHeight(); });
    // Preferred never drops below the minimum: min 60 with preferred 40 gives 60.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](ILayoutElement& e) { return e.flexibleWidth(); })
                     : LayoutProperty(rect, [](ILayoutElement& e) { return e.flexibleHeight(); });
}

}  // namespace kestrow::engine::ui
