#pragma once
// What the layouts of equal cells share: the number of lines a count of cells needs, and the
// placement pass that hangs every child from the top-left corner at the cell size.

#include <cmath>

#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace kestrow::ui::detail {

// Lines for `count` cells at `perLine` a line; the bias keeps exact quotients exact.
inline int LinesFor(int count, int perLine) {
    return static_cast<int>(std::ceil(static_cast<float>(count) / static_cast<float>(perLine) - 0.001f));
}

// Every child's anchored position, anchors and size become `driver`'s; anchors at the top left.
inline void DriveCellsFromTopLeft(const engine::Object& driver, const engine::Transform& parent,
                                  engine::Vector2 cellSize) {
    using engine::ui::DrivenTransformProperties;
    constexpr DrivenTransformProperties kDriven =
        DrivenTransformProperties::AnchoredPositionX | DrivenTransformProperties::AnchoredPositionY |
        DrivenTransformProperties::AnchorMinX | DrivenTransformProperties::AnchorMinY |
        DrivenTransformProperties::AnchorMaxX | DrivenTransformProperties::AnchorMaxY |
        DrivenTransformProperties::SizeDeltaX | DrivenTransformProperties::SizeDeltaY;
    for (engine::Transform* child : parent.children()) {
        engine::ui::RectTransform* rt = engine::ui::RectTransformOf(child->gameObject());
        if (rt == nullptr) {
            continue;
        }
        rt->SetDriven(&driver, kDriven);
        rt->SetAnchorMin(engine::Vector2::up());
        rt->SetAnchorMax(engine::Vector2::up());
        rt->SetSizeDelta(cellSize);
    }
}

}  // namespace kestrow::ui::detail
