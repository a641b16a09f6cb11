#pragma once
// Tests of spheres and boxes against the six planes of a view frustum (normals pointing inwards).

#include <array>

#include "engine/Math.h"

namespace kestrow::engine {

using FrustumPlanes = std::array<Plane, 6>;

struct GeometryUtility {
    // False when the sphere lies wholly behind one of the planes.
    static bool TestPlanesSphere(const FrustumPlanes& planes, const Vector3& center, float radius) {
        for (const Plane& plane : planes) {
            if (plane.GetDistanceToPoint(center) < -radius) {
                return false;
            }
        }
        return true;
    }
    // False when the axis-aligned box (centre, half extents) lies wholly behind one of the planes.
    static bool TestPlanesAABB(const FrustumPlanes& planes, const Vector3& center, const Vector3& extents) {
        for (const Plane& plane : planes) {
            const float reach = std::abs(plane.normal.x) * extents.x + std::abs(plane.normal.y) * extents.y +
                                std::abs(plane.normal.z) * extents.z;
            if (plane.GetDistanceToPoint(center) < -reach) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace kestrow::engine
