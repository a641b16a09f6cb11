#pragma once
// Moving a UI tree under a new parent while keeping what its rect transforms say: anchors, pivots,
// sizes and anchored positions. A plain SetParent keeps local positions, which a template measured
// against the rectangle it was read in (none, at size 0), so every corner-anchored control of a copy
// would stay near its parent's centre.

namespace kestrow::engine {
class Transform;
}

namespace kestrow::engine::ui {

// Reparents `child` (worldPositionStays false) and places it and every UI object below it again from
// their anchored positions in the new parent's rectangle.
void SetParentKeepingAnchors(Transform& child, Transform* parent);

}  // namespace kestrow::engine::ui
