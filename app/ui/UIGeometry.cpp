/*
 * Computes nearest points, distances, crossings and overlaps for lines, rectangles, circles and
 * ellipses, and keeps nothing between calls but one shared ellipse tool. The nearest-point
 * searches build on one another: the infinite line serves the segment, the segment serves the
 * polyline, and the polyline serves the outline of a rectangle. The polyline searches start from
 * kNoDistance and accept only a strictly smaller distance, so the first of several equal
 * candidates wins. The ellipse tests pass their arguments on to free functions or to the shared
 * tool.
 */
#include "app/ui/UIGeometry.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "scripting/PatchSlot.h"

namespace kestrow::app {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

const EllipseCollisionDetection& EllipseTool() {
    // Built on the first call and reused afterwards, so its setup runs once.
    static const EllipseCollisionDetection tool(10);  // read-only coefficients
    return tool;
}

}  // namespace

// Finds the foot of the perpendicular on the infinite line through both points, so the result may
// lie beyond either end.
void UIGeometry::GetPointToLineDistAndSubpoint(Vector2 point, Vector2 lineStart, Vector2 lineEnd,
                                               Vector2& subPoint, float& dist) {
    KESTROW_PATCHABLE_STATIC(UIGeometry, GetPointToLineDistAndSubpoint, point, lineStart, lineEnd, subPoint,
                             dist);
    const Vector2 d = lineEnd - lineStart;
    // Equal ends give no direction, so the start itself is the nearest point.
    if (d.x == 0.0f && d.y == 0.0f) {
        subPoint = lineStart;
    } else if (std::abs(d.x) <= 0.001f) {
        // A nearly vertical line would make the slope below huge, so it counts as vertical: the
        // foot takes the line's x and the point's y. A horizontal line has its own branch too,
        // since the general case divides by the slope k.
        subPoint = {lineStart.x, point.y};
    } else if (d.y == 0.0f) {
        subPoint = {point.x, lineStart.y};
    } else {
        const float k = d.y / d.x;
        const float c = lineStart.y - lineStart.x * k;
        // Sets y = k * x + c equal to the perpendicular through the point, whose slope is -1 / k.
        // For the line (0,0) to (2,2) and the point (0,2), k = 1, c = 0 and x = (2 + 0 - 0) / 2 =
        // 1, so the foot is (1,1).
        const float x = (point.y + point.x / k - c) / (k + 1 / k);
        subPoint = {x, c + k * x};
    }
    dist = (point - subPoint).magnitude();
}

void UIGeometry::GetPointToSegmentNearestPointAndDist(Vector2 point, Vector2 lineStart, Vector2 lineEnd,
                                                      Vector2& subPoint, float& dist) {
    KESTROW_PATCHABLE_STATIC(UIGeometry, GetPointToSegmentNearestPointAndDist, point, lineStart, lineEnd,
                             subPoint, dist);
    GetPointToLineDistAndSubpoint(point, lineStart, lineEnd, subPoint, dist);
    // A negative product means the point lies behind that end, so the end replaces the foot. For
    // (0,0) to (2,0) and the point (3,1) the first product is 6 and the second is -2, which gives
    // (2,0).
    if (Vector2::Dot(lineEnd - lineStart, point - lineStart) < 0) {
        subPoint = lineStart;
    } else if (Vector2::Dot(lineStart - lineEnd, point - lineEnd) < 0) {
        subPoint = lineEnd;
    }
    // Measured again, because the distance from the line search no longer fits once an end has
    // been taken.
    dist = (point - subPoint).magnitude();
}

void UIGeometry::GetPointToPointLinesNearestPointAndDist(Vector2 point, std::span<const Vector2> points,
                                                         Vector2& subPoint, float& dist) {
    KESTROW_PATCHABLE_STATIC(UIGeometry, GetPointToPointLinesNearestPointAndDist, point, points, subPoint,
                             dist);
    // With fewer than two points there is no segment, and these values are the answer.
    subPoint = {};
    dist = kNoDistance;
    // Written as i + 1 < size because the size is unsigned: size - 1 would wrap to a huge number
    // for an empty span.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        Vector2 p;
        float d = 0;
        GetPointToSegmentNearestPointAndDist(point, points[i], points[i + 1], p, d);
        if (d < dist) {
            dist = d;
            subPoint = p;
        }
    }
}

void UIGeometry::GetPointToRectSidesNearestPointAndDist(Vector2 point, const TRect& rect, Vector2& subPoint,
                                                        float& dist) {
    KESTROW_PATCHABLE_STATIC(UIGeometry, GetPointToRectSidesNearestPointAndDist, point, rect, subPoint, dist);
    // The first corner is repeated at the end to close the outline; without it the left side would
    // not be searched. A point inside the rectangle gets its distance to the nearest side, not 0.
    const std::array<Vector2, 5> corners = {
        Vector2{rect.left(), rect.top()}, Vector2{rect.right(), rect.top()},
        Vector2{rect.right(), rect.bottom()}, Vector2{rect.left(), rect.bottom()},
        Vector2{rect.left(), rect.top()}};
    GetPointToPointLinesNearestPointAndDist(point, corners, subPoint, dist);
}

void UIGeometry::GetLinePointWithY(Vector2 lineStart, Vector2 lineEnd, Vector2 point, Vector2& outSubPoint,
                                   float& outDist) {
    KESTROW_PATCHABLE_STATIC(UIGeometry, GetLinePointWithY, lineStart, lineEnd, point, outSubPoint, outDist);
    const float low = std::min(lineStart.y, lineEnd.y);
    const float high = std::max(lineStart.y, lineEnd.y);
    // Both ends count as hits. Outside them kNoDistance tells the caller that the segment does not
    // reach the point's height.
    if (point.y < low || point.y > high) {
        outSubPoint = {};
        outDist = kNoDistance;
        return;
    }
    if (lineStart.y == lineEnd.y) {
        // A horizontal segment on the point's line has no single x: its nearer end answers.
        outSubPoint =
            (point - lineStart).sqrMagnitude() <= (point - lineEnd).sqrMagnitude() ? lineStart : lineEnd;
    } else {
        // The heights differ here, so the divisor is not 0, and the range test above keeps t
        // within 0 to 1. For (0,0) to (4,2) and a point at y = 1, t is 0.5 and the crossing is
        // (2,1).
        const float t = (point.y - lineStart.y) / (lineEnd.y - lineStart.y);
        outSubPoint = {lineStart.x + (lineEnd.x - lineStart.x) * t, point.y};
    }
    // Both points share the same y, so this is the horizontal offset between them.
    outDist = (point - outSubPoint).magnitude();
}

void UIGeometry::GetPointToPointLinesAndDistWithSameY(Vector2 point, std::span<const Vector2> allPoints,
                                                      float yMin, float yMax, Vector2& subPoint,
                                                      float& dist) {
    KESTROW_PATCHABLE_STATIC(UIGeometry, GetPointToPointLinesAndDistWithSameY, point, allPoints, yMin, yMax,
                             subPoint, dist);
    subPoint = {};
    dist = kNoDistance;
    for (std::size_t i = 0; i + 1 < allPoints.size(); ++i) {
        Vector2 p;
        float d = 0;
        GetLinePointWithY(allPoints[i], allPoints[i + 1], point, p, d);
        if (d < dist) {
            dist = d;
            subPoint = p;
        }
    }
    // Either a segment crossed the point's height or there are no points at all. A single point
    // goes on and serves as both first and last.
    if (dist != kNoDistance || allPoints.empty()) {
        return;
    }
    const Vector2 first = allPoints.front();
    const Vector2 last = allPoints.back();
    const float toFirst = (point - first).magnitude();
    const float toLast = (point - last).magnitude();
    // The fallback measures to the nearer end itself, with a tie going to the first. The point
    // returned takes that end's x but the asking point's y, kept at or above yMin for the last end
    // and at or below yMax for the first: with yMin = 30, a point at y = 20 and a last end at x =
    // 10 give (10,30).
    if (toLast < toFirst) {
        dist = toLast;
        subPoint = {last.x, std::max(point.y, yMin)};
    } else {
        dist = toFirst;
        subPoint = {first.x, std::min(point.y, yMax)};
    }
}

void UIGeometry::GetPointToCircleNearestPointAndDist(Vector2 point, const TCircle& circle, Vector2& outPoint,
                                                     float& dist) {
    KESTROW_PATCHABLE_STATIC(UIGeometry, GetPointToCircleNearestPointAndDist, point, circle, outPoint, dist);
    const Vector2 to = point - circle.center();
    const float distance = to.magnitude();
    // Signed: negative inside the circle and 0 on its edge. A point 3 from the centre of a circle
    // of radius 5 gives -2.
    dist = distance - circle.radius;
    // The smaller length is used, so a point inside the circle comes back as itself and one
    // outside is pulled to the edge.
    outPoint = circle.center() + to.normalized() * std::min(circle.radius, distance);
}

Vector3 UIGeometry::GetPosToLineProjectPos(const Vector3& pos, const Vector3& line1, const Vector3& line2) {
    KESTROW_PATCHABLE_STATIC(UIGeometry, GetPosToLineProjectPos, pos, line1, line2);
    const Vector3 d = line2 - line1;
    const float dd = Vector3::Dot(d, d);
    // Equal ends have no direction to project on and would divide by zero.
    if (dd == 0.0f) {
        return line1;
    }
    // Not limited to the stretch between line1 and line2: the projection may fall beyond them.
    return line1 + d * (Vector3::Dot(pos - line1, d) / dd);
}

Vector3 UIGeometry::GetNearstPointInLine(const Vector3& start, const Vector3& end, const Vector3& targetPoint,
                                         float& factor, int needExtend) {
    KESTROW_PATCHABLE_STATIC(UIGeometry, GetNearstPointInLine, start, end, targetPoint, factor, needExtend);
    const Vector3 d = end - start;
    const float dd = d.sqrMagnitude();
    if (dd == 0.0f) {
        factor = 0;
        return start;
    }
    // The position along the line, 0 at start and 1 at end. For (0,0,0) to (4,0,0) and the target
    // (6,1,0) it is 24 / 16 = 1.5, which is past the end.
    const float t = (Vector3::Dot(targetPoint, d) - Vector3::Dot(start, d)) / dd;
    factor = t;
    const Vector3 projection = start + d * t;
    if (t >= 0 && t <= 1) {
        return projection;
    }
    const bool before = t < 0;
    // Tells which ends may be overrun: -1 neither, 0 the start, 1 the end, 2 both. With t = 1.5
    // from above, 0 gives the end (4,0,0) and 1 gives the projection (6,0,0). Other values give a
    // zero vector, though factor is still set.
    switch (needExtend) {
        case -1:
            return before ? start : end;
        case 0:
            return before ? projection : end;
        case 1:
            return before ? start : projection;
        case 2:
            return projection;
        default:
            return {};
    }
}

bool UIGeometry::TwoLineCrossPoint(const Vector3& start0, const Vector3& end0, const Vector3& start1,
                                   const Vector3& end1, Vector3& result) {
    KESTROW_PATCHABLE_STATIC(UIGeometry, TwoLineCrossPoint, start0, end0, start1, end1, result);
    // Cleared first, so a false return leaves zero in result.
    result = {};
    const Vector3 d0 = end0 - start0;
    const Vector3 d1 = end1 - start1;
    if (d0.sqrMagnitude() == 0.0f || d1.sqrMagnitude() == 0.0f) {
        return false;
    }
    const float L0 = d0.magnitude();
    const float L1 = d1.magnitude();
    // For a point on the segment's own line, being no farther than the length from both ends means
    // lying between them.
    auto within = [](const Vector3& p, const Vector3& a, const Vector3& b, float length) {
        return (p - a).magnitude() <= length && (p - b).magnitude() <= length;
    };
    // Directions less than about 2.6 degrees apart count as parallel, and an end of the second
    // segment that falls within the first is the answer. If neither end does, the general solution
    // below is still tried.
    if (std::abs(Vector3::Dot(d0 / L0, d1 / L1)) > 0.999f) {
        if (within(start1, start0, end0, L0)) {
            result = start1;
            return true;
        }
        if (within(end1, start0, end0, L0)) {
            result = end1;
            return true;
        }
    }
    const Vector3 o = start1 - start0;
    // Solves start0 + d0 * s = start1 + d1 * t for s by determinants, using x and y. A determinant
    // of 0 means the lines look parallel in that plane, so x with z and then y with z are tried;
    // if all three are 0, the lines are parallel in space.
    float det = d0.x * d1.y - d0.y * d1.x;
    float num = o.x * d1.y - o.y * d1.x;
    if (det == 0.0f) {
        det = d0.x * d1.z - d1.x * d0.z;
        num = o.x * d1.z - o.z * d1.x;
    }
    if (det == 0.0f) {
        det = d0.y * d1.z - d0.z * d1.y;
        num = o.y * d1.z - o.z * d1.y;
    }
    if (det == 0.0f) {
        return false;
    }
    const float s = num / det;
    if (s < 0 || s > 1) {
        return false;
    }
    const Vector3 a = start0 + d0 * s;
    // The range of s bounds the point to the first segment; this does the same for the second.
    if (within(a, start1, end1, L1)) {
        result = a;
        return true;
    }
    return false;
}

bool UIGeometry::IsPointInsideEllipse(Vector2 p1, const TRect& rect1) {
    KESTROW_PATCHABLE_STATIC(UIGeometry, IsPointInsideEllipse, p1, rect1);
    // The qualifier selects the free function. Without it the name would find this member and call
    // itself without end.
    return app::IsPointInsideEllipse(p1, rect1);
}

bool UIGeometry::IsTwoEllipseCollisionSimple(const TRect& rect1, const TRect& rect2) {
    // The name is overloaded, so the cast picks one signature, and each overload has its own text
    // name.
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIGeometry,
        static_cast<bool (*)(const TRect&, const TRect&)>(&UIGeometry::IsTwoEllipseCollisionSimple),
        "IsTwoEllipseCollisionSimple", rect1, rect2);
    return app::IsTwoEllipseCollisionSimple(rect1.center(), rect1.size(), rect2.center(), rect2.size());
}

bool UIGeometry::IsTwoEllipseCollisionSimple(Vector2 p1, Vector2 s1, Vector2 p2, Vector2 s2) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIGeometry,
        static_cast<bool (*)(Vector2, Vector2, Vector2, Vector2)>(&UIGeometry::IsTwoEllipseCollisionSimple),
        "IsTwoEllipseCollisionSimpleBySize", p1, s1, p2, s2);
    return app::IsTwoEllipseCollisionSimple(p1, s1, p2, s2);
}

bool UIGeometry::IsTwoEllipseCollision(Vector2 p1, Vector2 s1, Vector2 p2, Vector2 s2) {
    KESTROW_PATCHABLE_STATIC(UIGeometry, IsTwoEllipseCollision, p1, s1, p2, s2);
    // The sizes are full widths and heights, and are halved for the tool.
    return EllipseTool().collide(p1.x, p1.y, s1.x / 2, s1.y / 2, p2.x, p2.y, s2.x / 2, s2.y / 2);
}

float UIGeometry::GetTwoLineOverLapLength(float aMin, float aMax, float bMin, float bMax) {
    KESTROW_PATCHABLE_STATIC(UIGeometry, GetTwoLineOverLapLength, aMin, aMax, bMin, bMax);
    // Expects each minimum not to exceed its maximum. Touching ranges pass on and also give 0,
    // while 0 to 5 and 3 to 8 give 5 - 3 = 2.
    if (aMax < bMin || aMin > bMax) {
        return 0;
    }
    return std::min(aMax, bMax) - std::max(aMin, bMin);
}

TRect UIGeometry::GetRect(Vector2 from, Vector2 to) {
    KESTROW_PATCHABLE_STATIC(UIGeometry, GetRect, from, to);
    // The absolute differences make the order of the corners irrelevant: (4,1) and (0,3) give the
    // centre (2,2) and the size 4 x 2.
    return {(from + to) / 2, {std::abs(from.x - to.x), std::abs(from.y - to.y)}};
}

Vector2 UIGeometry::RandomCirclePoint(const TCircle& circle, float u, float v) {
    KESTROW_PATCHABLE_STATIC(UIGeometry, RandomCirclePoint, circle, u, v);
    const float angle = 2 * engine::Mathf::PI * u;
    // The area within r grows with r squared, so the root spreads points evenly over the disc; a
    // plain radius * v would crowd them at the centre. With v = 0.25 the point lies at half the
    // radius, which encloses a quarter of the area.
    const float r = circle.radius * std::sqrt(v);
    return circle.center() + Vector2{r * std::sin(angle), r * std::cos(angle)};
}

}  // namespace kestrow::app
