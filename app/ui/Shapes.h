#pragma once
// Flat shapes of the virtual screen (y up) and the overlap tests built on them. All are plain
// values; the ellipse test keeps its refinement coefficients, filled once.

#include <string>
#include <vector>

#include "engine/Math.h"

namespace kestrow::app {

struct TCircle;

// An axis-aligned rectangle by its centre and full size.
struct TRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    TRect() = default;
    TRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    TRect(engine::Vector2 center, engine::Vector2 size) : TRect(center.x, center.y, size.x, size.y) {}
    explicit TRect(const float (&values)[4]) : TRect(values[0], values[1], values[2], values[3]) {}

    engine::Vector2 center() const { return {x, y}; }
    void SetCenter(engine::Vector2 c) { x = c.x, y = c.y; }
    engine::Vector2 size() const { return {width, height}; }
    void SetSize(engine::Vector2 s) { width = s.x, height = s.y; }
    float left() const { return x - width / 2; }
    float right() const { return x + width / 2; }
    float top() const { return y + height / 2; }
    float bottom() const { return y - height / 2; }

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

    TCircle() = default;
    TCircle(float x_, float y_, float r) : x(x_), y(y_), radius(r) {}
    TCircle(engine::Vector2 center, float r) : TCircle(center.x, center.y, r) {}

    engine::Vector2 center() const { return {x, y}; }
    void SetCenter(engine::Vector2 c) { x = c.x, y = c.y; }
    TRect boundingRect() const { return {x, y, 2 * radius, 2 * radius}; }
    float surfaceArea() const { return engine::Mathf::PI * radius * radius; }
    float perimeter() const { return 2 * engine::Mathf::PI * radius; }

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

    TEllipse() = default;
    TEllipse(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    TEllipse(engine::Vector2 center, engine::Vector2 size) : TEllipse(center.x, center.y, size.x, size.y) {}
    explicit TEllipse(const TRect& bounds) : TEllipse(bounds.x, bounds.y, bounds.width, bounds.height) {}
    explicit TEllipse(const TCircle& c) : TEllipse(c.x, c.y, 2 * c.radius, 2 * c.radius) {}

    engine::Vector2 center() const { return {x, y}; }
    void SetCenter(engine::Vector2 c) { x = c.x, y = c.y; }
    engine::Vector2 size() const { return {width, height}; }
    void SetSize(engine::Vector2 s) { width = s.x, height = s.y; }
    float left() const { return x - width / 2; }
    float right() const { return x + width / 2; }
    float top() const { return y + height / 2; }
    float bottom() const { return y - height / 2; }
    TRect boundingRect() const { return {x, y, width, height}; }
    bool IsHorizontal() const { return width > height; }
    float a() const;
    float b() const;
    float xRadius() const { return width / 2; }
    float yRadius() const { return height / 2; }
    float c() const;
    float e() const { return c() / a(); }
    engine::Vector2 f1() const;
    engine::Vector2 f2() const;
    float surfaceArea() const { return engine::Mathf::PI * a() * b(); }
    float perimeter() const { return 2 * engine::Mathf::PI * b() + 4 * (a() - b()); }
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

    const std::vector<double>& innerPolygonCoef() const { return m_inner; }
    const std::vector<double>& outerPolygonCoef() const { return m_outer; }
    int maxIterations() const { return m_maxIterations; }

private:
    bool QuarterTest(double x, double y, double W, double H, double rr) const;
    bool iterate(double x, double y, double c0x, double c0y, double c2x, double c2y, double rr) const;

    std::vector<double> m_inner;
    std::vector<double> m_outer;
    int m_maxIterations;
};

}  // namespace kestrow::app
