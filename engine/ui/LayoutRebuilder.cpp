#include "engine/ui/LayoutRebuilder.h"

#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Layout.h"

namespace kestrow::engine::ui {

namespace {

template <class T>
bool HasEnabled(const GameObject& go) {
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
        Component& c = go.GetComponentAt(i);
        if (dynamic_cast<T*>(&c) != nullptr && c.isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

template <class T, class Fn>
void ForEachEnabled(const GameObject& go, Fn&& fn) {
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
        Component& c = go.GetComponentAt(i);
        if (auto* typed = dynamic_cast<T*>(&c); typed != nullptr && c.isActiveAndEnabled()) {
            fn(*typed);
        }
    }
}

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

// `order` is breadth-first: every parent comes before its children.
void RunAxis(const std::vector<RectTransform*>& order, bool vertical) {
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        ForEachEnabled<ILayoutElement>((*it)->gameObject(), [&](ILayoutElement& e) {
            vertical ? e.CalculateLayoutInputVertical() : e.CalculateLayoutInputHorizontal();
        });
    }
    for (RectTransform* rt : order) {
        const GameObject& go = rt->gameObject();
        ForEachEnabled<ILayoutSelfController>(go, [&](ILayoutSelfController& c) {
            vertical ? c.SetLayoutVertical() : c.SetLayoutHorizontal();
        });
        ForEachEnabled<ILayoutController>(go, [&](ILayoutController& c) {
            if (dynamic_cast<ILayoutSelfController*>(&c) == nullptr) {
                vertical ? c.SetLayoutVertical() : c.SetLayoutHorizontal();
            }
        });
    }
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    if (!rect.gameObject().activeInHierarchy()) {
        return;
    }
    RectTransform* root = &rect;
    for (RectTransform* parent = rect.parentRect(); parent != nullptr; parent = parent->parentRect()) {
        if (!HasEnabled<ILayoutGroup>(parent->gameObject())) {
            break;
        }
        root = parent;
    }
    if (root == &rect && !HasEnabled<ILayoutController>(rect.gameObject())) {
        return;
    }
    auto& registry = CanvasUpdateRegistry::Current();
    if (registry.layoutRebuilder().m_current == root) {
        return;  // the pass running now covers it
    }
    registry.QueueLayoutRebuild(*root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    Rebuild(rect);
}

void LayoutRebuilder::Rebuild(RectTransform& root) {
    LayoutRebuilder& self = CanvasUpdateRegistry::Current().layoutRebuilder();
    const RectTransform* outer = self.m_current;
    self.m_current = &root;
    Collect(root, self.m_order);
    RunAxis(self.m_order, false);
    Collect(root, self.m_order);
    RunAxis(self.m_order, true);
    self.m_current = outer;
}

// ---------------------------------------------------------------- sizes

namespace {
template <class Get>
float LayoutProperty(const RectTransform& rect, Get&& get) {
    int priority = -2147483647;
    float value = 0.0f;
    bool found = false;
    ForEachEnabled<ILayoutElement>(rect.gameObject(), [&](ILayoutElement& e) {
        if (auto* ignorer = dynamic_cast<ILayoutIgnorer*>(&e);
            ignorer != nullptr && ignorer->ignoreLayout()) {
            return;
        }
        const float v = get(e);
        if (v < 0.0f) {
            return;
        }
        const int p = e.layoutPriority();
        if (!found || p > priority) {
            priority = p;
            value = v;
            found = true;
        } else if (p == priority && v > value) {
            value = v;
        }
    });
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
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](ILayoutElement& e) { return e.flexibleWidth(); })
                     : LayoutProperty(rect, [](ILayoutElement& e) { return e.flexibleHeight(); });
}

}  // namespace kestrow::engine::ui
