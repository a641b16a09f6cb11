#pragma once
// A UI line graphic: a polyline through its points (in the rect's local space), drawn as one quad
// per segment of `lineThickness` units, centred on the segment.

#include <span>
#include <vector>

#include "engine/ui/Graphic.h"

namespace kestrow::engine::ui {

class UILineRenderer : public Cloneable<UILineRenderer, MaskableGraphic> {
public:
    UILineRenderer() = default;

    const std::vector<Vector2>& points() const { return m_points; }
    // Copies the points (capacity kept) and rebuilds.
    void SetPoints(std::span<const Vector2> points);
    float lineThickness() const { return m_thickness; }
    void SetLineThickness(float thickness);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::vector<Vector2> m_points;
    float m_thickness = 2.0f;
};

}  // namespace kestrow::engine::ui
