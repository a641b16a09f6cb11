#include "engine/ui/RectParenting.h"

#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace kestrow::engine::ui {

namespace {

void CollectAnchored(Transform& t, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    if (RectTransform* rt = RectTransformOf(t.gameObject())) {
        out.emplace_back(rt, rt->anchoredPosition());
    }
    for (Transform* child : t.children()) {
        CollectAnchored(*child, out);
    }
}

}  // namespace

void SetParentKeepingAnchors(Transform& child, Transform* parent) {
    // Rect sizes follow anchors and size deltas only, so parents placed first or last come to the
    // same; placing top-down still keeps every step well defined.
    std::vector<std::pair<RectTransform*, Vector2>> anchored;
    CollectAnchored(child, anchored);
    child.SetParent(parent, false);
    for (auto& [rt, position] : anchored) {
        rt->SetAnchoredPosition(position);
    }
}

}  // namespace kestrow::engine::ui
