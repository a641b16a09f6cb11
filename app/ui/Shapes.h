#pragma once
// Flat shapes of the virtual screen (y up) and the overlap tests built on them. All are plain
// values; the ellipse test keeps its refinement coefficients, filled once.

#include <string>
#include <vector>

#include "engine/Math.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

struct TCircle;

// An axis-aligned rectangle by its centre and full size.
struct TRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // Not delegating: each constructor runs its own patch only.
    TRect() { KESTROW_PATCHABLE_CONSTRUCTOR_NAMED(TRect, "ctorEmpty"); }
    TRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {
        KESTROW_PATCHABLE_CONSTRUCTOR(TRect, x_, y_, w, h);
    }
    TRect(engine::Vector2 center, engine::Vector2 size)
        : x(center.x), y(center.y), width(size.x), height(size.y) {
        KESTROW_PATCHABLE_CONSTRUCTOR_NAMED(TRect, "ctorCenterSize", center, size);
    }
    explicit TRect(const float (&values)[4])
        : x(values[0]), y(values[1]), width(values[2]), height(values[3]) {
        KESTROW_PATCHABLE_CONSTRUCTOR_NAMED(TRect, "ctorValues", values);
    }

    engine::Vector2 center() const {
        KESTROW_PATCHABLE(TRect, center);
        return {x, y};
    }
    void SetCenter(engine::Vector2 c) {
        KESTROW_PATCHABLE(TRect, SetCenter, c);
        x = c.x, y = c.y;
    }
    engine::Vector2 size() const {
        KESTROW_PATCHABLE(TRect, size);
        return {width, height};
    }
    void SetSize(engine::Vector2 s) {
        KESTROW_PATCHABLE(TRect, SetSize, s);
        width = s.x, height = s.y;
    }
    float left() const {
        KESTROW_PATCHABLE(TRect, left);
        return x - width / 2;
    }
    float right() const {
        KESTROW_PATCHABLE(TRect, right);
        return x + width / 2;
    }
    float top() const {
        KESTROW_PATCHABLE(TRect, top);
        return y + height / 2;
    }
    float bottom() const {
        KESTROW_PATCHABLE(TRect, bottom);
        return y - height / 2;
    }

    // Touching counts.
    bool IsOverLapWith(const TRect& other) const;
    // The border does not count.
    bool IsOverLapWith(engine::Vector2 point) const;
    // Where the segment from the centre to the point leaves the rectangle; an inside point as is.
    engine::Vector2 LimitInside(engine::Vector2 point) const;
    TCircle LimitInside(const TCircle& circle) const;
    TRect LimitInside(const TRect& rect) const;
    // Clamped into [left, right] x [bottom, top].
    engine::Vector2 LimitInside2(engine::Vector2 point) const;
    TCircle LimitInside2(const TCircle& circle) const;
    TRect LimitInside2(const TRect& rect) const;
    engine::Vector2 LerpPoint(engine::Vector2 t) const {
        KESTROW_PATCHABLE(TRect, LerpPoint, t);
        return {left() + t.x * width, bottom() + t.y * height};
    }
    static TRect Lerp(const TRect& a, const TRect& b, float t);
    std::string ToString() const;

private:
    TRect Shrunk(engine::Vector2 by) const;
};
TRect operator*(const TRect& rect, float factor);
TRect operator+(const TRect& a, const TRect& b);

struct TCircle {
    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;

    // Not delegating: each constructor runs its own patch only.
    TCircle() { KESTROW_PATCHABLE_CONSTRUCTOR_NAMED(TCircle, "ctorEmpty"); }
    TCircle(float x_, float y_, float r) : x(x_), y(y_), radius(r) {
        KESTROW_PATCHABLE_CONSTRUCTOR(TCircle, x_, y_, r);
    }
    TCircle(engine::Vector2 center, float r) : x(center.x), y(center.y), radius(r) {
        KESTROW_PATCHABLE_CONSTRUCTOR_NAMED(TCircle, "ctorCenterRadius", center, r);
    }

    engine::Vector2 center() const {
        KESTROW_PATCHABLE(TCircle, center);
        return {x, y};
    }
    void SetCenter(engine::Vector2 c) {
        KESTROW_PATCHABLE(TCircle, SetCenter, c);
        x = c.x, y = c.y;
    }
    TRect boundingRect() const {
        KESTROW_PATCHABLE(TCircle, boundingRect);
        return {x, y, 2 * radius, 2 * radius};
    }
    float surfaceArea() const {
        KESTROW_PATCHABLE(TCircle, surfaceArea);
        return engine::Mathf::PI * radius * radius;
    }
    float perimeter() const {
        KESTROW_PATCHABLE(TCircle, perimeter);
        return 2 * engine::Mathf::PI * radius;
    }

    bool IsOverLapWith(engine::Vector2 point) const;
    bool IsOverLapWith(const TCircle& other) const;
    bool IsOverLapWith(const TRect& rect) const;
    engine::Vector2 LimitInside(engine::Vector2 point) const;
    TCircle LimitInside(const TCircle& target) const;
    static TCircle Lerp(const TCircle& a, const TCircle& b, float t);
    std::string ToString() const;
};
TCircle operator*(const TCircle& circle, float factor);

// An axis-aligned ellipse by its centre and full extents.
struct TEllipse {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // Not delegating: each constructor runs its own patch only.
    TEllipse() { KESTROW_PATCHABLE_CONSTRUCTOR_NAMED(TEllipse, "ctorEmpty"); }
    TEllipse(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {
        KESTROW_PATCHABLE_CONSTRUCTOR(TEllipse, x_, y_, w, h);
    }
    TEllipse(engine::Vector2 center, engine::Vector2 size)
        : x(center.x), y(center.y), width(size.x), height(size.y) {
        KESTROW_PATCHABLE_CONSTRUCTOR_NAMED(TEllipse, "ctorCenterSize", center, size);
    }
    explicit TEllipse(const TRect& bounds)
        : x(bounds.x), y(bounds.y), width(bounds.width), height(bounds.height) {
        KESTROW_PATCHABLE_CONSTRUCTOR_NAMED(TEllipse, "ctorBounds", bounds);
    }
    explicit TEllipse(const TCircle& c) : x(c.x), y(c.y), width(2 * c.radius), height(2 * c.radius) {
        KESTROW_PATCHABLE_CONSTRUCTOR_NAMED(TEllipse, "ctorCircle", c);
    }

    engine::Vector2 center() const {
        KESTROW_PATCHABLE(TEllipse, center);
        return {x, y};
    }
    void SetCenter(engine::Vector2 c) {
        KESTROW_PATCHABLE(TEllipse, SetCenter, c);
        x = c.x, y = c.y;
    }
    engine::Vector2 size() const {
        KESTROW_PATCHABLE(TEllipse, size);
        return {width, height};
    }
    void SetSize(engine::Vector2 s) {
        KESTROW_PATCHABLE(TEllipse, SetSize, s);
        width = s.x, height = s.y;
    }
    float left() const {
        KESTROW_PATCHABLE(TEllipse, left);
        return x - width / 2;
    }
    float right() const {
        KESTROW_PATCHABLE(TEllipse, right);
        return x + width / 2;
    }
    float top() const {
        KESTROW_PATCHABLE(TEllipse, top);
        return y + height / 2;
    }
    float bottom() const {
        KESTROW_PATCHABLE(TEllipse, bottom);
        return y - height / 2;
    }
    TRect boundingRect() const {
        KESTROW_PATCHABLE(TEllipse, boundingRect);
        return {x, y, width, height};
    }
    bool IsHorizontal() const {
        KESTROW_PATCHABLE(TEllipse, IsHorizontal);
        return width > height;
    }
    float a() const;
    float b() const;
    float xRadius() const {
        KESTROW_PATCHABLE(TEllipse, xRadius);
        return width / 2;
    }
    float yRadius() const {
        KESTROW_PATCHABLE(TEllipse, yRadius);
        return height / 2;
    }
    float c() const;
    float e() const {
        KESTROW_PATCHABLE(TEllipse, e);
        return c() / a();
    }
    engine::Vector2 f1() const;
    engine::Vector2 f2() const;
    float surfaceArea() const {
        KESTROW_PATCHABLE(TEllipse, surfaceArea);
        return engine::Mathf::PI * a() * b();
    }
    float perimeter() const {
        KESTROW_PATCHABLE(TEllipse, perimeter);
        return 2 * engine::Mathf::PI * b() + 4 * (a() - b());
    }
    float perimeter2() const;

    bool IsOverLapWith(const TEllipse& other) const;
    bool IsOverLapWith(const TCircle& circle) const;
    bool IsOverLapWith(engine::Vector2 point) const;
    static TEllipse Lerp(const TEllipse& a, const TEllipse& b, float t);
    std::string ToString() const;
};
TEllipse operator*(const TEllipse& ellipse, float factor);

// a·x + b·y + c = 0, normalised: b is 1, or b is 0 and a is 1 (vertical).
struct TLine {
    float a = 0.0f;
    float b = 1.0f;
    float c = 0.0f;

    TLine(float a_, float b_, float c_);
    TLine(engine::Vector2 p1, engine::Vector2 p2);

    // Not a number for a vertical line.
    float k() const;
    bool IsParallel(const TLine& line) const;
    // (NaN, NaN) for parallel lines.
    engine::Vector2 CrossWith(const TLine& line) const;
    std::string ToString() const;
};

// Whether a point lies strictly inside the ellipse inscribed in `rect` (sum of focus distances).
bool IsPointInsideEllipse(engine::Vector2 p, const TRect& rect);
// Approximate overlap of two axis-aligned ellipses by centres and full sizes.
bool IsTwoEllipseCollisionSimple(engine::Vector2 p1, engine::Vector2 s1, engine::Vector2 p2,
                                 engine::Vector2 s2);

// Exact overlap of ellipses and circles by refining polygons around the quarter arc.
class EllipseCollisionDetection {
public:
    explicit EllipseCollisionDetection(int maxIterations);

    // Two axis-aligned ellipses: centres and semi-axes.
    bool collide(double x0, double y0, double w0, double h0, double x1, double y1, double w1,
                 double h1) const;
    // An axis-aligned ellipse (semi-axes w, h) and a circle.
    bool collide(double x0, double y0, double w, double h, double x1, double y1, double r) const;
    // Two rotated ellipses: centre, first semi-axis vector and the ratio of the second to it.
    bool collide(double x0, double y0, double wx0, double wy0, double hw0, double x1, double y1, double wx1,
                 double wy1, double hw1) const;

    const std::vector<double>& innerPolygonCoef() const {
        KESTROW_PATCHABLE(EllipseCollisionDetection, innerPolygonCoef);
        return m_inner;
    }
    const std::vector<double>& outerPolygonCoef() const {
        KESTROW_PATCHABLE(EllipseCollisionDetection, outerPolygonCoef);
        return m_outer;
    }
    int maxIterations() const {
        KESTROW_PATCHABLE(EllipseCollisionDetection, maxIterations);
        return m_maxIterations;
    }

private:
    bool QuarterTest(double x, double y, double W, double H, double rr) const;
    bool iterate(double x, double y, double c0x, double c0y, double c2x, double c2y, double rr) const;

    std::vector<double> m_inner;
    std::vector<double> m_outer;
    int m_maxIterations;
};

}  // namespace kestrow::app
