// Shapes, their overlap tests, and the geometry and interpolation operations of the UI library.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "app/ui/Shapes.h"
#include "app/ui/UIGeometry.h"
#include "app/ui/UIRanges.h"
#include "app/ui/UIScreenSpace.h"

namespace kestrow::app {
namespace {

using engine::Vector2;
using engine::Vector3;

// Rectangles are given by centre and size, so this one reaches from -2 to 2 on both axes.
TEST(Shapes, RectangleLimitsAndOverlaps) {
    const TRect r(0, 0, 4, 4);
    // LimitInside pulls the point towards the centre along its own direction: (10, 1) is scaled by
    // 2 / 10 to (2, 0.2). LimitInside2 below clamps each axis separately and keeps y = 1. On the
    // diagonal both end in the corner.
    EXPECT_EQ(r.LimitInside(Vector2{10, 1}), (Vector2{2, 0.2f}));
    EXPECT_EQ(r.LimitInside(Vector2{10, 10}), (Vector2{2, 2}));
    EXPECT_EQ(r.LimitInside(Vector2{1, -1}), (Vector2{1, -1}));
    EXPECT_EQ(r.LimitInside2(Vector2{10, 1}), (Vector2{2, 1}));
    EXPECT_EQ(r.LimitInside2(Vector2{10, 10}), (Vector2{2, 2}));
    // Touching edges overlap; a point on the border is outside.
    EXPECT_TRUE(r.IsOverLapWith(TRect(4, 0, 4, 4)));
    // The half widths add up to 2 + 2 = 4, so centres 4.01 apart leave a gap.
    EXPECT_FALSE(r.IsOverLapWith(TRect(4.01f, 0, 4, 4)));
    EXPECT_FALSE(r.IsOverLapWith(Vector2{2, 0}));
    EXPECT_TRUE(r.IsOverLapWith(Vector2{1.99f, 0}));
    // The sum is the rectangle enclosing both: x from -1 to 5, which gives width 6 and centre 2.
    const TRect both = TRect(0, 0, 2, 2) + TRect(4, 0, 2, 2);
    EXPECT_EQ(both.center(), (Vector2{2, 0}));
    EXPECT_FLOAT_EQ(both.width, 6.0f);
}

TEST(Shapes, CircleAndEllipseBorders) {
    const TCircle c(0, 0, 1);
    EXPECT_FALSE(c.IsOverLapWith(Vector2{1, 0}));
    // The rectangle's nearest corner is (1, 1), about 1.41 from the centre and so outside radius
    // 1, although the bounding boxes touch.
    EXPECT_FALSE(c.IsOverLapWith(TRect(1.5f, 1.5f, 1, 1)));
    EXPECT_TRUE(TCircle(0, 0, 5).IsOverLapWith(TRect(5, 4, 2, 2)));  // the corner (4, 3) exactly
    EXPECT_FALSE(TCircle(0, 0, 4.99f).IsOverLapWith(TRect(5, 4, 2, 2)));
    const TEllipse e(TCircle(0, 0, 5));
    // The circle's radius of 5 turns into full width and height, 10 each.
    EXPECT_FLOAT_EQ(e.width, 10.0f);
    EXPECT_FLOAT_EQ(e.height, 10.0f);
    // The rectangle is the ellipse's bounding box, so its half width is 2 and (2, 0) lies on the
    // border, which counts as outside.
    EXPECT_FALSE(UIGeometry::IsPointInsideEllipse({2, 0}, TRect(0, 0, 4, 2)));
    EXPECT_TRUE(UIGeometry::IsPointInsideEllipse({1.9f, 0}, TRect(0, 0, 4, 2)));
}

TEST(Shapes, LinesCross) {
    const TLine diagonal(Vector2{0, 0}, Vector2{1, 1});
    const TLine vertical(Vector2{2, 0}, Vector2{2, 5});
    // The lines are treated as endless: (2, 2) is beyond the two points that define the diagonal.
    EXPECT_EQ(diagonal.CrossWith(vertical), (Vector2{2, 2}));
    EXPECT_TRUE(std::isnan(vertical.k()));
    const Vector2 parallel = diagonal.CrossWith(TLine(Vector2{0, 1}, Vector2{1, 2}));
    // NaN marks the absence of a crossing. It has to be tested with isnan, as NaN never compares
    // equal, not even to itself.
    EXPECT_TRUE(std::isnan(parallel.x) && std::isnan(parallel.y));
}

TEST(Shapes, EllipseRefinementAgreesWithCirclesAtTheirDistance) {
    const EllipseCollisionDetection tool(10);
    // The two expected coefficients are the cosine of 45 degrees and 2 minus the square root of 2.
    EXPECT_NEAR(tool.innerPolygonCoef()[1], 0.7071068, 1e-7);
    EXPECT_NEAR(tool.outerPolygonCoef()[1], 0.5857864, 1e-7);
    // Circles as ellipses (w = h) at many angles: overlap below the radius sum, never above it.
    for (int step = 0; step < 36; ++step) {
        // Steps of 10 degrees, so 36 of them make a full turn.
        const double angle = step * 3.14159265358979 / 18;
        // The radii are 1 and 2, so contact is at distance 3; the middle values lie only 0.01 to
        // either side of it.
        for (const double d : {2.9, 2.99, 3.01, 3.2}) {
            const double x = d * std::cos(angle), y = d * std::sin(angle);
            // The same pair of circles goes through three overloads, which must all give the same
            // answer.
            EXPECT_EQ(tool.collide(0, 0, 1, 1, x, y, 2, 2), d < 3.0) << angle << " " << d;
            EXPECT_EQ(tool.collide(0, 0, 1, 1, x, y, 2.0), d < 3.0) << angle << " " << d;
            EXPECT_EQ(tool.collide(0, 0, 1, 0, 1, x, y, 0, 2, 1), d < 3.0) << angle << " " << d;
        }
    }
    // An elongated ellipse reaches far along its long axis only.
    EXPECT_TRUE(tool.collide(0, 0, 10, 1, 10.5, 0, 1, 1));
    // Along the short axis the reach is 1 + 1 = 2, less than 2.5, while along the long axis it is
    // 10 + 1 = 11.
    EXPECT_FALSE(tool.collide(0, 0, 10, 1, 0, 2.5, 1, 1));
    // This call takes full sizes where collide takes half sizes: (20, 2) is the ellipse with half
    // axes 10 and 1 from above.
    EXPECT_TRUE(UIGeometry::IsTwoEllipseCollision({0, 0}, {20, 2}, {10.5f, 0}, {2, 2}));
}

TEST(UIGeometry, NearestPointsOnSegmentsLinesAndCircles) {
    Vector2 p;
    float d = 0;
    UIGeometry::GetPointToSegmentNearestPointAndDist({5, 5}, {0, 0}, {10, 0}, p, d);
    EXPECT_EQ(p, (Vector2{5, 0}));
    EXPECT_FLOAT_EQ(d, 5.0f);
    // The foot of the perpendicular would be at x = -3, before the segment, so the start answers,
    // at distance 5 from the sides 3 and 4.
    UIGeometry::GetPointToSegmentNearestPointAndDist({-3, 4}, {0, 0}, {10, 0}, p, d);
    EXPECT_EQ(p, (Vector2{0, 0}));
    EXPECT_FLOAT_EQ(d, 5.0f);
    // The ends differ by only 0.0005 in x, so the line is handled as vertical and the foot is
    // exactly (0, 7).
    UIGeometry::GetPointToLineDistAndSubpoint({3, 7}, {0, 0}, {0.0005f, 10}, p, d);  // within the tolerance
    EXPECT_EQ(p, (Vector2{0, 7}));
    UIGeometry::GetPointToCircleNearestPointAndDist({0, 5}, TCircle(0, 0, 2), p, d);
    EXPECT_EQ(p, (Vector2{0, 2}));
    EXPECT_FLOAT_EQ(d, 3.0f);
    // The point is inside the rectangle, yet the answer lies on a side: the top one at y = 1.
    UIGeometry::GetPointToRectSidesNearestPointAndDist({0, 0.5f}, TRect(0, 0, 4, 2), p, d);
    EXPECT_EQ(p, (Vector2{0, 1}));
}

TEST(UIGeometry, PointAtAHeightOnAHorizontalSegmentIsItsNearerEnd) {
    Vector2 p;
    float d = 0;
    // The whole segment is at the asked height, so x decides: 8 is 2 away from the end at 10 and 8
    // away from the one at 0.
    UIGeometry::GetLinePointWithY({0, 3}, {10, 3}, {8, 3}, p, d);
    EXPECT_EQ(p, (Vector2{10, 3}));
    EXPECT_FLOAT_EQ(d, 2.0f);
    UIGeometry::GetLinePointWithY({0, 0}, {10, 10}, {0, 4}, p, d);
    EXPECT_EQ(p, (Vector2{4, 4}));
    UIGeometry::GetLinePointWithY({0, 0}, {10, 10}, {0, 11}, p, d);
    // Height 11 is above the segment's range of 0 to 10, and the distance then holds the marker
    // value, which can be compared exactly.
    EXPECT_EQ(d, UIGeometry::kNoDistance);
    // No segment spans the height: the nearer polyline end answers.
    const std::vector<Vector2> line = {{0, 0}, {1, 5}};
    UIGeometry::GetPointToPointLinesAndDistWithSameY({1, 9}, line, -1, 6, p, d);
    // The distance 4 is measured from (1, 9) to the end (1, 5), but the returned point stays at
    // height 9.
    EXPECT_EQ(p, (Vector2{1, 9}));
    EXPECT_FLOAT_EQ(d, 4.0f);
}

TEST(UIGeometry, ProjectionsFollowTheirExtendMode) {
    float t = 0;
    const Vector3 s{0, 0, 0}, e{10, 0, 0};
    // The position along the segment is reported even where the mode yields no point: x = 15 on a
    // length of 10 gives t = 1.5.
    EXPECT_EQ(UIGeometry::GetNearstPointInLine(s, e, {15, 3, 0}, t, 5), Vector3::zero());
    EXPECT_FLOAT_EQ(t, 1.5f);
    // The point projects to x = -5, before the start. Mode 0 returns that projection, while mode
    // -1 on the next line holds it at the start.
    EXPECT_EQ(UIGeometry::GetNearstPointInLine(s, e, {-5, 3, 0}, t, 0), (Vector3{-5, 0, 0}));
    EXPECT_EQ(UIGeometry::GetNearstPointInLine(s, e, {-5, 3, 0}, t, -1), s);
    EXPECT_EQ(UIGeometry::GetNearstPointInLine(s, e, {15, 3, 0}, t, 1), (Vector3{15, 0, 0}));
    // Start and end coincide, so there is no direction to project on; the start is returned with t
    // = 0.
    EXPECT_EQ(UIGeometry::GetNearstPointInLine(s, s, {15, 3, 0}, t, 2), s);
    EXPECT_EQ(t, 0.0f);
}

TEST(UIGeometry, SegmentCrossings) {
    Vector3 r;
    EXPECT_TRUE(UIGeometry::TwoLineCrossPoint({0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, r));
    EXPECT_EQ(r, (Vector3{1, 0, 0}));
    // Two segments on one line that overlap from x = 1 to x = 4 count as crossing, and the point
    // given is where the overlap begins.
    EXPECT_TRUE(UIGeometry::TwoLineCrossPoint({0, 0, 0}, {4, 0, 0}, {1, 0, 0}, {6, 0, 0}, r));
    EXPECT_EQ(r, (Vector3{1, 0, 0}));
    // Both segments lie in the plane x = 0, so a solution using only x and y would not be enough.
    EXPECT_TRUE(UIGeometry::TwoLineCrossPoint({0, 0, 0}, {0, 2, 0}, {0, 1, -1}, {0, 1, 1}, r));
    EXPECT_EQ(r, (Vector3{0, 1, 0}));
    EXPECT_FALSE(UIGeometry::TwoLineCrossPoint({0, 0, 0}, {1, 0, 0}, {3, -1, 0}, {3, 1, 0}, r));
    // A miss also overwrites the result, so the previous crossing does not linger in r.
    EXPECT_EQ(r, Vector3::zero());
}

TEST(UIGeometry, InterpolationAndOverlapLengths) {
    const std::vector<float> up = {0, 10}, down = {10, 0}, values = {0, 100};
    EXPECT_FLOAT_EQ(UIRanges::LerpArray(5, up, values), 50.0f);
    // Keys beyond either end take the end's value; nothing is extrapolated.
    EXPECT_FLOAT_EQ(UIRanges::LerpArray(20, up, values), 100.0f);
    EXPECT_FLOAT_EQ(UIRanges::LerpArray(-1, up, values), 0.0f);
    EXPECT_FLOAT_EQ(UIRanges::LerpArray(5, down, values), 50.0f);
    const std::vector<float> bumpy = {0, 10, 5}, three = {0, 1, 2};
    // Key 20 makes the search read past 10 and meet the falling 5, which breaks the order. Key 5
    // is settled between 0 and 10 before that.
    EXPECT_THROW(UIRanges::LerpArray(20, bumpy, three), std::invalid_argument);
    EXPECT_FLOAT_EQ(UIRanges::LerpArray(5, bumpy, three), 0.5f);  // read only as far as the key
    // Two keys against three values are refused, whatever the key.
    EXPECT_THROW(UIRanges::LerpArray(7, up, three), std::invalid_argument);
    EXPECT_FLOAT_EQ(UIGeometry::GetTwoLineOverLapLength(0, 5, 3, 10), 2.0f);
    EXPECT_FLOAT_EQ(UIGeometry::GetTwoLineOverLapLength(0, 5, 6, 10), 0.0f);
    // A plain halfway step would give 50. The result equals a halfway step from 90, which is 10
    // short of the target.
    EXPECT_FLOAT_EQ(UIRanges::LerpLimit(0, 100, 0.5f, 10), 95.0f);
    // The two corners may come in any order; here the first is the lower right one.
    const TRect rect = UIGeometry::GetRect({4, 0}, {0, 2});
    EXPECT_EQ(rect.center(), (Vector2{2, 1}));
    EXPECT_EQ(rect.size(), (Vector2{4, 2}));
}

TEST(UIGeometry, PlanesAndMirrors) {
    EXPECT_EQ(UIScreenSpace::GetSymmetricPoint({1, 2, 3}, {0, 0, 1}, {0, 0, 0}), (Vector3{1, 2, -3}));
    // A zero normal defines no plane, and the answer is the zero vector.
    EXPECT_EQ(UIScreenSpace::GetSymmetricPoint({1, 2, 3}, Vector3::zero(), {0, 0, 0}), Vector3::zero());
    EXPECT_EQ(UIScreenSpace::Get_Plane_Line_Point({0, 0, -1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 0.5f}),
              (Vector3{0, 0, 0.5f}));
    // A line along x runs parallel to the plane z = 0.5 and never meets it, so the zero vector
    // comes back. A caller cannot tell it from a real hit at the origin.
    EXPECT_EQ(UIScreenSpace::Get_Plane_Line_Point({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 0.5f}),
              Vector3::zero());
}

}  // namespace
}  // namespace kestrow::app
