/*
 * Maps screen points onto a rect by casting a ray at its plane. The steps build on each other: the
 * world hit is turned into the rect's own space, and the containment test compares that local
 * point with the rect. A failed hit travels up as an empty optional and ends as "not contained".
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace kestrow::engine::ui {

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
    if (camera == nullptr) {
        return {world.x, world.y};
    }
    const Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const Camera* camera) {
    // Without a camera the ray starts at an arbitrary depth of -100 and runs straight ahead, so x
    // and y pass through unchanged for any unrotated rect.
    const Ray ray = camera != nullptr ? camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f})
                                      : Ray({screenPoint.x, screenPoint.y, -100.0f}, Vector3::forward());
    const Transform& t = rect.transform();
    const Vector3 normal = t.rotation() * Vector3::back();
    const float denominator = Vector3::Dot(ray.direction, normal);
    // Guards the division below against a plane seen edge-on.
    if (std::fabs(denominator) < 1e-6f) {
        return std::nullopt;
    }
    const float distance = Vector3::Dot(t.position() - ray.origin, normal) / denominator;
    // Behind the start counts as a miss only for a real camera; an overlay rect at z -150 lies
    // behind the ray's start and is still hit.
    if (distance < 0.0f && camera != nullptr) {
        return std::nullopt;
    }
    return ray.GetPoint(distance);
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                                Vector2 screenPoint,
                                                                                const Camera* camera) {
    const auto world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
    if (!world) {
        return std::nullopt;
    }
    const Vector3 local = rect.transform().InverseTransformPoint(*world);
    return Vector2(local.x, local.y);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    // A rectangle scaled to nothing (a control hidden by scale) covers no point: undoing a zero
    // scale would map every point onto its pivot.
    const Vector3 scale = rect.transform().lossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) {
        return false;
    }
    const auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
    if (!local) {
        return false;
    }
    const Rect r = rect.rect();
    // Local space already accounts for rotation and scale, so a plain range test is enough.
    return local->x >= r.xMin() && local->x <= r.xMax() && local->y >= r.yMin() && local->y <= r.yMax();
}

}  // namespace kestrow::engine::ui
