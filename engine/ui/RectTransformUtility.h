#pragma once
// Conversions between screen points and rect transforms. A null camera means a screen-space
// overlay canvas: world x and y are screen pixels.

#include <optional>

#include "engine/Camera.h"
#include "engine/ui/RectTransform.h"

namespace kestrow::engine::ui {

struct RectTransformUtility {
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
    // The point on the rect's plane under the screen point, in world space; empty when the view
    // ray runs parallel to the plane or the plane lies behind the camera.
    static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                     Vector2 screenPoint,
                                                                     const Camera* camera);
    // The same point in the rect's own space.
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                     Vector2 screenPoint,
                                                                     const Camera* camera);
    // Edges included.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera);
};

}  // namespace kestrow::engine::ui
