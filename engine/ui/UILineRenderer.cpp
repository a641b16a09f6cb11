/*
 * Turns a list of points into quads: the setters store their input and mark the vertices dirty,
 * and OnPopulateMesh rebuilds the whole mesh from what they stored. Segments share no vertices, so
 * corners are not joined.
 */
#include "engine/ui/UILineRenderer.h"

#include <array>
#include <cmath>

namespace kestrow::engine::ui {

void UILineRenderer::SetPoints(std::span<const Vector2> points) {
    m_points.assign(points.begin(), points.end());
    SetVerticesDirty();
}

void UILineRenderer::SetLineThickness(float thickness) {
    if (thickness == m_thickness) {
        return;
    }
    m_thickness = thickness;
    SetVerticesDirty();
}

void UILineRenderer::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const Color32 tint(color());
    const float half = m_thickness * 0.5f;
    for (std::size_t i = 1; i < m_points.size(); ++i) {
        const Vector2 a = m_points[i - 1];
        const Vector2 b = m_points[i];
        const Vector2 d = b - a;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        if (length <= 0.0f) {
            continue;  // a repeated point draws nothing
        }
        // The left-hand normal at half thickness: from (0,0) to (10,0) at thickness 2, n is (0,1)
        // and the corners are (0,-1), (0,1), (10,1), (10,-1).
        const Vector2 n{-d.y / length * half, d.x / length * half};
        std::array<UIVertex, 4> quad;
        const std::array<Vector2, 4> corners{a - n, a + n, b + n, b - n};
        for (std::size_t k = 0; k < 4; ++k) {
            quad[k].position = Vector3(corners[k].x, corners[k].y, 0.0f);
            quad[k].color = tint;
        }
        vh.AddUIVertexQuad(quad);
    }
}

}  // namespace kestrow::engine::ui
