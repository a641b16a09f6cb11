/*
 * Holds 2D geometry for rectangles, circles, ellipses and lines: overlap tests, pulling a point or
 * shape back inside another, interpolation and text. Rectangles and ellipses are kept as centre
 * and full size, circles as centre and radius. Limiting a shape inside a rectangle is reduced to
 * limiting its centre inside a shrunken rectangle. Ellipses are tested in two ways: a short one by
 * focus distances in floats, and EllipseCollisionDetection, which turns a pair into an ellipse
 * against a circle, folds it into one quadrant and narrows down the arc there. Whether bare
 * contact counts as overlap differs from test to test.
 */
#include "app/ui/Shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace kestrow::app {

using engine::Vector2;

namespace {

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    // Does not clamp t; the shape versions do that before they call it.
    return a + (b - a) * t;
}

std::string VectorText(Vector2 v) {
    return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
}

// The focus rule: strictly inside when the focus distances sum below twice the major semi-axis.
bool InsideByFoci(Vector2 p, Vector2 centre, float semiX, float semiY) {
    // With semi-axes 5 and 3 the foci lie 4 from the centre: (0, 2) sums to about 8.94, below 10,
    // and is inside, while (0, 3) sums to exactly 10 and is not. Equal semi-axes take the second
    // branch with c = 0, which is a plain circle test.
    if (semiX > semiY) {
        const float c = std::sqrt(semiX * semiX - semiY * semiY);
        return (p - Vector2{centre.x - c, centre.y}).magnitude() +
                   (p - Vector2{centre.x + c, centre.y}).magnitude() <
               2 * semiX;
    }
    const float c = std::sqrt(semiY * semiY - semiX * semiX);
    return (p - Vector2{centre.x, centre.y - c}).magnitude() +
               (p - Vector2{centre.x, centre.y + c}).magnitude() <
           2 * semiY;
}

}  // namespace

// --- TRect

bool TRect::IsOverLapWith(const TRect& o) const {
    // The cast picks one overload for the macro, and each overload has its own name string, so
    // keep those strings distinct.
    KESTROW_PATCHABLE_OVERLOAD(TRect, static_cast<bool (TRect::*)(const TRect&) const>(&TRect::IsOverLapWith),
                               "IsOverLapWith", o);
    // Touching edges count as overlap here, unlike the point test below, which leaves the border
    // out.
    return std::abs(o.y - y) <= (height + o.height) / 2 && std::abs(o.x - x) <= (width + o.width) / 2;
}

bool TRect::IsOverLapWith(Vector2 p) const {
    KESTROW_PATCHABLE_OVERLOAD(TRect, static_cast<bool (TRect::*)(Vector2) const>(&TRect::IsOverLapWith),
                               "IsOverLapWithPoint", p);
    return std::abs(p.x - x) < width / 2 && std::abs(p.y - y) < height / 2;
}

Vector2 TRect::LimitInside(Vector2 point) const {
    KESTROW_PATCHABLE_OVERLOAD(TRect, static_cast<Vector2 (TRect::*)(Vector2) const>(&TRect::LimitInside),
                               "LimitInside", point);
    // Slides the point along the line to the centre until it meets the border, so its direction
    // from the centre is kept. For a 4 by 2 rectangle at the origin, (4, 1) becomes (2, 0.5). For
    // (4, 4) the right edge is met at y = 2, out of range, so the point stays and the top edge
    // then gives (1, 1).
    const TLine line(center(), point);
    if (point.x < left()) {
        const Vector2 cross = line.CrossWith(TLine({left(), top()}, {left(), bottom()}));
        if (cross.y >= bottom() && cross.y <= top()) {
            point = {left(), cross.y};
        }
    } else if (point.x > right()) {
        const Vector2 cross = line.CrossWith(TLine({right(), top()}, {right(), bottom()}));
        if (cross.y >= bottom() && cross.y <= top()) {
            point = {right(), cross.y};
        }
    }
    // Tests the point as the horizontal step left it; one already moved onto a side edge lies
    // within the height and passes through unchanged.
    if (point.y < bottom()) {
        const Vector2 cross = line.CrossWith(TLine({left(), bottom()}, {right(), bottom()}));
        if (cross.x >= left() && cross.x <= right()) {
            point = {cross.x, bottom()};
        }
    } else if (point.y > top()) {
        const Vector2 cross = line.CrossWith(TLine({left(), top()}, {right(), top()}));
        if (cross.x >= left() && cross.x <= right()) {
            point = {cross.x, top()};
        }
    }
    return point;
}

TRect TRect::Shrunk(Vector2 by) const {
    // Stops at zero because a negative size would put left() beyond right(), and std::clamp in
    // LimitInside2 needs its bounds in order.
    return {x, y, std::max(0.0f, width - by.x), std::max(0.0f, height - by.y)};
}

TCircle TRect::LimitInside(const TCircle& circle) const {
    KESTROW_PATCHABLE_OVERLOAD(TRect,
                               static_cast<TCircle (TRect::*)(const TCircle&) const>(&TRect::LimitInside),
                               "LimitInsideCircle", circle);
    // The whole circle fits when its centre stays one radius from each edge: a width of 10 and a
    // radius of 2 leave the centre a span of 6.
    return {Shrunk({2 * circle.radius, 2 * circle.radius}).LimitInside(circle.center()), circle.radius};
}

TRect TRect::LimitInside(const TRect& rect) const {
    KESTROW_PATCHABLE_OVERLOAD(TRect, static_cast<TRect (TRect::*)(const TRect&) const>(&TRect::LimitInside),
                               "LimitInsideRect", rect);
    return {Shrunk(rect.size()).LimitInside(rect.center()), rect.size()};
}

Vector2 TRect::LimitInside2(Vector2 p) const {
    KESTROW_PATCHABLE_OVERLOAD(TRect, static_cast<Vector2 (TRect::*)(Vector2) const>(&TRect::LimitInside2),
                               "LimitInside2", p);
    // Clamps each axis by itself, so only the coordinate that is out of range moves: in a 4 by 2
    // rectangle at the origin (4, 0.5) becomes (2, 0.5), where LimitInside gives (2, 0.25).
    return {std::clamp(p.x, left(), right()), std::clamp(p.y, bottom(), top())};
}

TCircle TRect::LimitInside2(const TCircle& circle) const {
    KESTROW_PATCHABLE_OVERLOAD(TRect,
                               static_cast<TCircle (TRect::*)(const TCircle&) const>(&TRect::LimitInside2),
                               "LimitInside2Circle", circle);
    // On an axis too short for the circle the shrunken span is zero, which puts the centre on the
    // rectangle's own.
    return {Shrunk({2 * circle.radius, 2 * circle.radius}).LimitInside2(circle.center()), circle.radius};
}

TRect TRect::LimitInside2(const TRect& rect) const {
    KESTROW_PATCHABLE_OVERLOAD(TRect, static_cast<TRect (TRect::*)(const TRect&) const>(&TRect::LimitInside2),
                               "LimitInside2Rect", rect);
    return {Shrunk(rect.size()).LimitInside2(rect.center()), rect.size()};
}

TRect TRect::Lerp(const TRect& a, const TRect& b, float t) {
    KESTROW_PATCHABLE_STATIC(TRect, Lerp, a, b, t);
    t = Clamp01(t);
    // The app:: prefix is needed, since a plain Lerp would find this member function and hide the
    // float helper.
    return {app::Lerp(a.x, b.x, t), app::Lerp(a.y, b.y, t), app::Lerp(a.width, b.width, t),
            app::Lerp(a.height, b.height, t)};
}

std::string TRect::ToString() const {
    KESTROW_PATCHABLE(TRect, ToString);
    return "Pos:" + VectorText(center()) + " Size:" + VectorText(size());
}

TRect operator*(const TRect& rect, float factor) {
    // Scales about the centre, so the position stays.
    return {rect.x, rect.y, rect.width * factor, rect.height * factor};
}

TRect operator+(const TRect& a, const TRect& b) {
    // The centre is the mean of both centres, and each extent is the larger of the two cross
    // spans: widths of 2 at x 0 and x 10 give 8 and 12, so the result is 12 wide at x 5.
    return {(a.x + b.x) / 2, (a.y + b.y) / 2,
            std::max(std::abs(a.right() - b.left()), std::abs(b.right() - a.left())),
            std::max(std::abs(a.bottom() - b.top()), std::abs(b.bottom() - a.top()))};
}

// --- TCircle

bool TCircle::IsOverLapWith(Vector2 p) const {
    KESTROW_PATCHABLE_OVERLOAD(TCircle,
                               static_cast<bool (TCircle::*)(Vector2) const>(&TCircle::IsOverLapWith),
                               "IsOverLapWithPoint", p);
    // Compares squares to spare the root; a point on the rim is outside.
    return (p - center()).sqrMagnitude() < radius * radius;
}

bool TCircle::IsOverLapWith(const TCircle& o) const {
    KESTROW_PATCHABLE_OVERLOAD(TCircle,
                               static_cast<bool (TCircle::*)(const TCircle&) const>(&TCircle::IsOverLapWith),
                               "IsOverLapWith", o);
    const float sum = radius + o.radius;
    return (o.center() - center()).sqrMagnitude() < sum * sum;
}

bool TCircle::IsOverLapWith(const TRect& rect) const {
    KESTROW_PATCHABLE_OVERLOAD(TCircle,
                               static_cast<bool (TCircle::*)(const TRect&) const>(&TCircle::IsOverLapWith),
                               "IsOverLapWithRect", rect);
    const float dx = std::abs(x - rect.x);
    const float dy = std::abs(y - rect.y);
    const float hw = rect.width / 2;
    const float hh = rect.height / 2;
    // Beyond the grown half extents on either axis the two cannot meet.
    if (dx > hw + radius || dy > hh + radius) {
        return false;
    }
    // Here the centre faces an edge directly, so the check above already settles it.
    if (dx <= hw || dy <= hh) {
        return true;
    }
    // Only the corner regions are left, where the distance to the corner decides. With half
    // extents 2 and 1 and radius 1, offsets of 2.8 and 1.8 give 0.64 + 0.64 = 1.28, above 1, so
    // there is no overlap although the bounding boxes meet.
    return (dx - hw) * (dx - hw) + (dy - hh) * (dy - hh) <= radius * radius;
}

Vector2 TCircle::LimitInside(Vector2 point) const {
    KESTROW_PATCHABLE_OVERLOAD(TCircle,
                               static_cast<Vector2 (TCircle::*)(Vector2) const>(&TCircle::LimitInside),
                               "LimitInside", point);
    if (IsOverLapWith(point)) {
        return point;
    }
    return center() + (point - center()).normalized() * radius;
}

TCircle TCircle::LimitInside(const TCircle& target) const {
    KESTROW_PATCHABLE_OVERLOAD(TCircle,
                               static_cast<TCircle (TCircle::*)(const TCircle&) const>(&TCircle::LimitInside),
                               "LimitInsideCircle", target);
    const Vector2 to = target.center() - center();
    // The target's centre may go at most radius - target.radius from this centre: with radii 5 and
    // 2, a target 4 away is drawn in to 3. Expects a target no larger than this circle, as the
    // limit would otherwise be negative.
    return {center() + to.normalized() * std::min(to.magnitude(), radius - target.radius), target.radius};
}

TCircle TCircle::Lerp(const TCircle& a, const TCircle& b, float t) {
    KESTROW_PATCHABLE_STATIC(TCircle, Lerp, a, b, t);
    t = Clamp01(t);
    return {app::Lerp(a.x, b.x, t), app::Lerp(a.y, b.y, t), app::Lerp(a.radius, b.radius, t)};
}

std::string TCircle::ToString() const {
    KESTROW_PATCHABLE(TCircle, ToString);
    return "Pos:" + VectorText(center()) + fmt::format(" Radius:{}", radius);
}

TCircle operator*(const TCircle& circle, float factor) {
    return {circle.x, circle.y, circle.radius * factor};
}

// --- TEllipse

float TEllipse::a() const {
    KESTROW_PATCHABLE(TEllipse, a);
    // The larger semi-axis whatever the orientation, so c() never takes the root of a negative
    // number.
    return std::max(width, height) / 2;
}

float TEllipse::b() const {
    KESTROW_PATCHABLE(TEllipse, b);
    return std::min(width, height) / 2;
}

float TEllipse::c() const {
    KESTROW_PATCHABLE(TEllipse, c);
    return std::sqrt(a() * a() - b() * b());
}

Vector2 TEllipse::f1() const {
    KESTROW_PATCHABLE(TEllipse, f1);
    return IsHorizontal() ? Vector2{x - c(), y} : Vector2{x, y - c()};
}

Vector2 TEllipse::f2() const {
    KESTROW_PATCHABLE(TEllipse, f2);
    return IsHorizontal() ? Vector2{x + c(), y} : Vector2{x, y + c()};
}

float TEllipse::perimeter2() const {
    KESTROW_PATCHABLE(TEllipse, perimeter2);
    // An approximation from the root mean square of the semi-axes; it is exact for a circle, where
    // it gives 2 * PI * r.
    return 2 * engine::Mathf::PI * std::sqrt((a() * a() + b() * b()) / 2);
}

bool TEllipse::IsOverLapWith(const TEllipse& o) const {
    KESTROW_PATCHABLE_OVERLOAD(
        TEllipse, static_cast<bool (TEllipse::*)(const TEllipse&) const>(&TEllipse::IsOverLapWith),
        "IsOverLapWith", o);
    return IsTwoEllipseCollisionSimple(center(), size(), o.center(), o.size());
}

bool TEllipse::IsOverLapWith(const TCircle& circle) const {
    KESTROW_PATCHABLE_OVERLOAD(
        TEllipse, static_cast<bool (TEllipse::*)(const TCircle&) const>(&TEllipse::IsOverLapWith),
        "IsOverLapWithCircle", circle);
    // The circle goes in as an ellipse with equal axes and so shares the approximate test,
    // including its minimum size of 1.
    return IsOverLapWith(TEllipse(circle.boundingRect()));
}

bool TEllipse::IsOverLapWith(Vector2 point) const {
    KESTROW_PATCHABLE_OVERLOAD(TEllipse,
                               static_cast<bool (TEllipse::*)(Vector2) const>(&TEllipse::IsOverLapWith),
                               "IsOverLapWithPoint", point);
    return IsPointInsideEllipse(point, boundingRect());
}

TEllipse TEllipse::Lerp(const TEllipse& a, const TEllipse& b, float t) {
    KESTROW_PATCHABLE_STATIC(TEllipse, Lerp, a, b, t);
    // TRect::Lerp clamps t, so it is not clamped here.
    const TRect r = TRect::Lerp(a.boundingRect(), b.boundingRect(), t);
    return TEllipse(r);
}

std::string TEllipse::ToString() const {
    KESTROW_PATCHABLE(TEllipse, ToString);
    return boundingRect().ToString();
}

TEllipse operator*(const TEllipse& ellipse, float factor) {
    return {ellipse.x, ellipse.y, ellipse.width * factor, ellipse.height * factor};
}

// --- TLine

TLine::TLine(float a_, float b_, float c_) {
    // Scales the equation so that b is 1, or a is 1 and b is 0 for a vertical line; k(),
    // IsParallel and CrossWith rely on b being exactly 0 there. 2x + 4y + 8 = 0 is kept as 0.5x +
    // y + 2 = 0. a_ and b_ must not both be zero.
    if (b_ == 0.0f) {
        a = 1.0f, b = 0.0f, c = c_ / a_;
    } else {
        a = a_ / b_, b = 1.0f, c = c_ / b_;
    }
    KESTROW_PATCHABLE_CONSTRUCTOR(TLine, a_, b_, c_);
}

TLine::TLine(Vector2 p1, Vector2 p2) {
    // Through (0, 1) and (2, 5) the slope is 2, giving -2x + y - 1 = 0. Two points with the same
    // x, equal points included, give the vertical line through them.
    if (p1.x != p2.x) {
        const float m = (p1.y - p2.y) / (p1.x - p2.x);
        a = -m, b = 1.0f, c = p1.x * m - p1.y;
    } else {
        a = 1.0f, b = 0.0f, c = -p1.x;
    }
    KESTROW_PATCHABLE_CONSTRUCTOR_NAMED(TLine, "ctorThroughPoints", p1, p2);
}

float TLine::k() const {
    KESTROW_PATCHABLE(TLine, k);
    return b == 0.0f ? std::numeric_limits<float>::quiet_NaN() : -a / b;
}

bool TLine::IsParallel(const TLine& line) const {
    KESTROW_PATCHABLE(TLine, IsParallel, line);
    // Vertical lines are settled first because their k() is NaN, which never equals itself.
    if (b == 0.0f || line.b == 0.0f) {
        return b == 0.0f && line.b == 0.0f;
    }
    // An exact float comparison, with no tolerance.
    return k() == line.k();
}

Vector2 TLine::CrossWith(const TLine& line) const {
    KESTROW_PATCHABLE(TLine, CrossWith, line);
    if (IsParallel(line)) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // Comparisons with NaN are false, so the range checks in TRect::LimitInside reject this
        // result and leave the point as it was.
        return {nan, nan};
    }
    // Cramer's rule; d is not zero once parallel lines are ruled out. -2x + y - 1 = 0 and x - 3 =
    // 0 give d = -1 and the crossing (3, 7).
    const float d = line.b * a - line.a * b;
    return {(line.c * b - line.b * c) / d, (line.a * c - line.c * a) / d};
}

std::string TLine::ToString() const {
    KESTROW_PATCHABLE(TLine, ToString);
    return fmt::format("EQ: {}x + {}y + {} = 0", a, b, c);
}

// --- tests

bool IsPointInsideEllipse(Vector2 p, const TRect& rect) {
    return InsideByFoci(p, rect.center(), rect.width / 2, rect.height / 2);
}

bool IsTwoEllipseCollisionSimple(Vector2 p1, Vector2 s1, Vector2 p2, Vector2 s2) {
    // A minimum size of 1 keeps the division for k away from zero.
    s1 = {std::max(s1.x, 1.0f), std::max(s1.y, 1.0f)};
    s2 = {std::max(s2.x, 1.0f), std::max(s2.y, 1.0f)};
    // Stretching y by k turns the second ellipse into a circle of radius r. The first is then
    // grown by r, and the second's centre is tested against it. Sizes (4, 2) and (2, 1) give k =
    // 2, r = 1 and semi-axes 3 and 3, so centres 1.4 apart in y become 2.8 apart and overlap.
    // Growing the semi-axes only approximates the true contact region unless the stretched first
    // ellipse is a circle.
    const float k = (s2.x / 2) / (s2.y / 2);
    const float r = s2.x / 2;
    const float A = s1.x / 2 + r;
    const float B = (s1.y / 2) * k + r;
    return InsideByFoci({p2.x, p2.y * k}, {p1.x, p1.y * k}, A, B);
}

EllipseCollisionDetection::EllipseCollisionDetection(int maxIterations) : m_maxIterations(maxIterations) {
    const double halfPi = std::acos(0.0);
    for (int t = 0; t <= maxIterations; ++t) {
        // Factors that iterate applies to the sum of two arc ends. The inner one lifts the chord's
        // midpoint onto the arc, and the outer one gives the point where the tangents at both ends
        // meet. For t = 1 they are about 0.7071 and 0.5858. iterate starts at t = 1, so entry 0
        // only keeps the indices aligned.
        m_inner.push_back(0.5 / std::cos(4 * halfPi / std::pow(2.0, t + 2)));
        const double c = std::cos(2 * halfPi / std::pow(2.0, t + 2));
        m_outer.push_back(0.5 / (c * c));
    }
    KESTROW_PATCHABLE_CONSTRUCTOR(EllipseCollisionDetection, maxIterations);
}

bool EllipseCollisionDetection::QuarterTest(double x, double y, double W, double H, double rr) const {
    // Expects x and y not negative, W and H as semi-axes and rr as the squared radius. Accepts at
    // once when the circle reaches an end of the quarter arc, (0, H) or (W, 0), or its centre lies
    // on or below the chord between them.
    if (x * x + (H - y) * (H - y) <= rr || (W - x) * (W - x) + y * y <= rr || x * H + y * W <= W * H) {
        return true;
    }
    const double chord = x * H + y * W - W * H;
    const double along = x * W - y * H;
    // The circle also hits when it reaches the chord itself: the first part compares the squared
    // distance to the chord's line, and the other two keep the foot of the perpendicular between
    // the chord's ends.
    if (chord * chord <= rr * (W * W + H * H) && -H * H <= along && along <= W * W) {
        return true;
    }
    const double r = std::sqrt(rr);
    // Only a circle that reaches the box from the origin to (W, H) can still touch the arc, so the
    // costlier iteration is kept for those.
    if ((x - W) * (x - W) + (y - H) * (y - H) <= rr || (x <= W && y - r <= H) || (y <= H && x - r <= W)) {
        return iterate(x, y, W, 0, 0, H, rr);
    }
    return false;
}

bool EllipseCollisionDetection::collide(double x0, double y0, double w0, double h0, double x1, double y1,
                                        double w1, double h1) const {
    KESTROW_PATCHABLE_OVERLOAD(EllipseCollisionDetection,
                               static_cast<bool (EllipseCollisionDetection::*)(
                                   double, double, double, double, double, double, double, double) const>(
                                   &EllipseCollisionDetection::collide),
                               "collide", x0, y0, w0, h0, x1, y1, w1, h1);
    // Scaling x by h1 and y by w1 makes ellipse 1 a circle of radius w1 * h1, and the absolute
    // values fold its centre into the first quadrant. Semi-axes (2, 1) and (3, 1) with centres 4
    // apart in x give x = 4, W = 2, H = 3 and r = 3; the gap of 2 to (W, 0) is within r, so they
    // collide.
    const double x = std::abs(x1 - x0) * h1;
    const double y = std::abs(y1 - y0) * w1;
    const double r = w1 * h1;
    return QuarterTest(x, y, w0 * h1, h0 * w1, r * r);
}

bool EllipseCollisionDetection::collide(double x0, double y0, double w, double h, double x1, double y1,
                                        double r) const {
    KESTROW_PATCHABLE_OVERLOAD(
        EllipseCollisionDetection,
        static_cast<bool (EllipseCollisionDetection::*)(double, double, double, double, double, double,
                                                        double) const>(&EllipseCollisionDetection::collide),
        "collideCircle", x0, y0, w, h, x1, y1, r);
    return QuarterTest(std::abs(x1 - x0), std::abs(y1 - y0), w, h, r * r);
}

// Maps both into the frame where ellipse 1 is the unit circle, turns ellipse 0 onto its own axes
// and tests it against that circle with the axis-aligned form.
bool EllipseCollisionDetection::collide(double x0, double y0, double wx0, double wy0, double hw0, double x1,
                                        double y1, double wx1, double wy1, double hw1) const {
    KESTROW_PATCHABLE_OVERLOAD(
        EllipseCollisionDetection,
        static_cast<bool (EllipseCollisionDetection::*)(double, double, double, double, double, double,
                                                        double, double, double, double) const>(
            &EllipseCollisionDetection::collide),
        "collideRotated", x0, y0, wx0, wy0, hw0, x1, y1, wx1, wy1, hw1);
    // Ellipse 1 = c1 + M1 u, M1 columns (wx1, wy1) and hw1 (-wy1, wx1).
    const double m00 = wx1, m10 = wy1, m01 = -hw1 * wy1, m11 = hw1 * wx1;
    const double det = m00 * m11 - m01 * m10;
    // The determinant is hw1 times the squared length of (wx1, wy1), so a flat ellipse 1 has no
    // inverse and is reported as not colliding.
    if (det == 0.0) {
        return false;
    }
    const double i00 = m11 / det, i01 = -m01 / det, i10 = -m10 / det, i11 = m00 / det;
    const double dx = x0 - x1, dy = y0 - y1;
    const double cx = i00 * dx + i01 * dy, cy = i10 * dx + i11 * dy;
    // A = M1^-1 M0.
    const double n00 = wx0, n10 = wy0, n01 = -hw0 * wy0, n11 = hw0 * wx0;
    const double a00 = i00 * n00 + i01 * n10, a01 = i00 * n01 + i01 * n11;
    const double a10 = i10 * n00 + i11 * n10, a11 = i10 * n01 + i11 * n11;
    // Principal axes of A A^T.
    const double p = a00 * a00 + a01 * a01, q = a00 * a10 + a01 * a11, s = a10 * a10 + a11 * a11;
    const double mean = (p + s) / 2, spread = std::sqrt(((p - s) / 2) * ((p - s) / 2) + q * q);
    // The roots of the eigenvalues are the semi-axes, larger first; the max with 0 absorbs a
    // slightly negative value from rounding.
    const double l1 = std::sqrt(std::max(0.0, mean + spread)), l2 = std::sqrt(std::max(0.0, mean - spread));
    const double angle = 0.5 * std::atan2(2 * q, p - s);
    const double ca = std::cos(angle), sa = std::sin(angle);
    // Turns the centre by -angle, onto the axes of ellipse 0. The offset runs from ellipse 1 to
    // ellipse 0, but its sign does not matter because collide takes absolute values.
    const double rx = ca * cx + sa * cy, ry = -sa * cx + ca * cy;
    return collide(0.0, 0.0, l1, l2, rx, ry, 1.0);
}

bool EllipseCollisionDetection::iterate(double x, double y, double c0x, double c0y, double c2x, double c2y,
                                        double rr) const {
    for (int t = 1; t <= m_maxIterations; ++t) {
        // Each pass splits the arc from c0 to c2 at its midpoint c1, then decides or keeps one
        // half.
        const double c1x = (c0x + c2x) * m_inner[static_cast<std::size_t>(t)];
        const double c1y = (c0y + c2y) * m_inner[static_cast<std::size_t>(t)];
        const double tx = x - c1x, ty = y - c1y;
        if (tx * tx + ty * ty <= rr) {
            return true;
        }
        double t2x = c2x - c1x, t2y = c2y - c1y;
        double cross = ty * t2x - tx * t2y;
        double len2 = t2x * t2x + t2y * t2y;
        double dot = tx * t2x + ty * t2y;
        // Hit when the centre projects onto the chord from c1 to c2 and lies on its inner side or
        // within the radius of it. The chord to c0 below runs the other way round, so its inner
        // side has the opposite sign.
        if (dot >= 0 && dot <= len2 && (cross >= 0 || len2 * rr >= cross * cross)) {
            return true;
        }
        t2x = c0x - c1x, t2y = c0y - c1y;
        cross = ty * t2x - tx * t2y;
        len2 = t2x * t2x + t2y * t2y;
        dot = tx * t2x + ty * t2y;
        if (dot >= 0 && dot <= len2 && (cross <= 0 || len2 * rr >= cross * cross)) {
            return true;
        }
        // c3 is where the tangents at c0 and c1 meet, and c4, its mirror image through c1, is the
        // same for c1 and c2. A circle covering one of these corners can only be settled on that
        // half, which becomes the next arc.
        const double c3x = (c0x + c1x) * m_outer[static_cast<std::size_t>(t)];
        const double c3y = (c0y + c1y) * m_outer[static_cast<std::size_t>(t)];
        if ((c3x - x) * (c3x - x) + (c3y - y) * (c3y - y) < rr) {
            c2x = c1x, c2y = c1y;
            continue;
        }
        const double c4x = c1x - c3x + c1x, c4y = c1y - c3y + c1y;
        if ((c4x - x) * (c4x - x) + (c4y - y) * (c4y - y) < rr) {
            c0x = c1x, c0y = c1y;
            continue;
        }
        t2x = c3x - c1x, t2y = c3y - c1y;
        const double q = ty * t2x - tx * t2y;
        len2 = t2x * t2x + t2y * t2y;
        // The arc lies wholly on one side of the tangent at c1, so a circle beyond that line by at
        // least its radius cannot cross it.
        if (q > 0 && len2 * rr <= q * q) {
            return false;
        }
        const double g = tx * t2x + ty * t2y;
        if (g > 0) {
            // The centre lies towards c0. That half is kept if the centre projects onto the
            // tangent piece between c1 and c3, or faces the piece from c3 to c0; otherwise the
            // nearest outer point is the corner c3, already known to be out of reach.
            if (len2 >= std::abs(g) || (x - c3x) * (c0x - c3x) + (y - c3y) * (c0y - c3y) >= 0) {
                c2x = c1x, c2y = c1y;
                continue;
            }
            return false;
        }
        if (len2 >= -g || (x - c4x) * (c2x - c4x) + (y - c4y) * (c2y - c4y) >= 0) {
            c0x = c1x, c0y = c1y;
            continue;
        }
        return false;
    }
    // A pair still undecided after the last pass counts as apart, so m_maxIterations sets how fine
    // a near contact is resolved.
    return false;
}

}  // namespace kestrow::app
