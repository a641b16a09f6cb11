/*
 * Declares a set of static geometry helpers that hold no state. The searches write a point and a
 * distance into the caller's variables and overwrite what was there, so nothing has to be
 * initialised first. Those that can come up empty report kNoDistance, which has to be tested
 * before the distance or the point is used.
 */
#pragma once
// Nearest points, distances, crossings and ellipse collisions on the virtual screen
// (out results through references).

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "app/ui/Shapes.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "scripting/PatchSlot.h"

namespace kestrow::engine {
class Camera;
namespace ui {
class Graphic;
class RawImage;
class RectTransform;
}  // namespace ui
}  // namespace kestrow::engine

namespace kestrow::app {

class UIGeometry {
public:
    // The largest float, so a search can start from it and any smaller distance replaces it. It is
    // also the sign for nothing found, to be compared for equality.
    static constexpr float kNoDistance = std::numeric_limits<float>::max();
    // Treats the line as infinite; use the segment version to stay between the ends.
    static void GetPointToLineDistAndSubpoint(engine::Vector2 point, engine::Vector2 lineStart,
                                              engine::Vector2 lineEnd, engine::Vector2& subPoint,
                                              float& dist);
    static void GetPointToSegmentNearestPointAndDist(engine::Vector2 point, engine::Vector2 lineStart,
                                                     engine::Vector2 lineEnd, engine::Vector2& subPoint,
                                                     float& dist);
    // Gives the same result as GetPointToSegmentNearestPointAndDist, so the y of the result may
    // differ from the point's. GetLinePointWithY is the one that keeps the y.
    static void GetPointToSegmentNearestPointAndDistWithSameY(engine::Vector2 point,
                                                              engine::Vector2 lineStart,
                                                              engine::Vector2 lineEnd,
                                                              engine::Vector2& subPoint, float& dist) {
        KESTROW_PATCHABLE_STATIC(UIGeometry, GetPointToSegmentNearestPointAndDistWithSameY, point, lineStart,
                                 lineEnd, subPoint, dist);
        GetPointToSegmentNearestPointAndDist(point, lineStart, lineEnd, subPoint, dist);
    }
    // Neighbouring points form the segments. The line is not closed unless the caller repeats the
    // first point at the end.
    static void GetPointToPointLinesNearestPointAndDist(engine::Vector2 point,
                                                        std::span<const engine::Vector2> rectSubPoint,
                                                        engine::Vector2& subPoint, float& dist);
    // Measures to the outline, so a point inside the rectangle gets a positive distance.
    static void GetPointToRectSidesNearestPointAndDist(engine::Vector2 point, const TRect& rect,
                                                       engine::Vector2& subPoint, float& dist);
    // Finds where the segment crosses the point's height, and reports kNoDistance if it does not
    // reach it.
    static void GetLinePointWithY(engine::Vector2 lineStart, engine::Vector2 lineEnd, engine::Vector2 point,
                                  engine::Vector2& outSubPoint, float& outDist);
    // yMin and yMax matter only in the fallback, when no segment reaches the point's height.
    static void GetPointToPointLinesAndDistWithSameY(engine::Vector2 point,
                                                     std::span<const engine::Vector2> allPoints, float yMin,
                                                     float yMax, engine::Vector2& subPoint, float& dist);
    // dist is negative for a point inside the circle, and outPoint is then the point itself.
    static void GetPointToCircleNearestPointAndDist(engine::Vector2 point, const TCircle& circle,
                                                    engine::Vector2& outPoint, float& dist);
    // Projects on the infinite line; equal ends give line1.
    static engine::Vector3 GetPosToLineProjectPos(const engine::Vector3& pos, const engine::Vector3& line1,
                                                  const engine::Vector3& line2);
    // factor is the unclamped position along the line, 0 at start and 1 at end. needExtend takes
    // -1 to 2 and says which ends the result may pass.
    static engine::Vector3 GetNearstPointInLine(const engine::Vector3& start, const engine::Vector3& end,
                                                const engine::Vector3& targetPoint, float& factor,
                                                int needExtend);
    // result is meaningful only when true is returned; otherwise it is zero.
    static bool TwoLineCrossPoint(const engine::Vector3& start0, const engine::Vector3& end0,
                                  const engine::Vector3& start1, const engine::Vector3& end1,
                                  engine::Vector3& result);
    static bool IsPointInsideEllipse(engine::Vector2 p1, const TRect& rect1);
    static bool IsTwoEllipseCollisionSimple(const TRect& rect1, const TRect& rect2);
    // s1 and s2 are full sizes, the same values the rectangle overload passes from its two
    // rectangles.
    static bool IsTwoEllipseCollisionSimple(engine::Vector2 p1, engine::Vector2 s1, engine::Vector2 p2,
                                            engine::Vector2 s2);
    static bool IsTwoEllipseCollision(engine::Vector2 p1, engine::Vector2 s1, engine::Vector2 p2,
                                      engine::Vector2 s2);
    // Gives 0 both for ranges that only touch and for ranges apart.
    static float GetTwoLineOverLapLength(float aMin, float aMax, float bMin, float bMax);
    // The corners may come in any order.
    static TRect GetRect(engine::Vector2 from, engine::Vector2 to);
    // u and v uniform in [0, 1].
    static engine::Vector2 RandomCirclePoint(const TCircle& circle, float u, float v);
};

}  // namespace kestrow::app
