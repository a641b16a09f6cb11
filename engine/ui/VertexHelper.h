#pragma once
// The vertex buffer a graphic fills when it rebuilds, and the UI vertex. Indices form triangles;
// the triangle stream of a buffer is its vertices three per triangle, in index order. A quad added
// as four corners a, b, c, d becomes the triangles (a, b, c) and (c, d, a), so an image quad added
// lower-left, upper-left, upper-right, lower-right streams as LL, UL, UR, UR, LR, LL.

#include <cstddef>
#include <span>
#include <vector>

#include "engine/Math.h"

namespace kestrow::engine::ui {

struct UIVertex {
    Vector3 position;
    Vector3 normal{0.0f, 0.0f, -1.0f};
    Vector4 tangent{1.0f, 0.0f, 0.0f, -1.0f};
    Color32 color{255, 255, 255, 255};
    Vector2 uv0;
    Vector2 uv1;
    Vector2 uv2;
    Vector2 uv3;

    static UIVertex simpleVert() { return {}; }
};

// What a graphic's rebuild leaves for the renderer: vertices and triangle indices.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
    void Clear() {
        vertices.clear();
        indices.clear();
    }
};

class VertexHelper {
public:
    // Keeps the capacity, so a reused helper does not allocate in a steady frame.
    void Clear() { m_mesh.Clear(); }
    int currentVertCount() const { return static_cast<int>(m_mesh.vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(m_mesh.indices.size()); }

    void PopulateUIVertex(UIVertex& vertex, int i) const {
        vertex = m_mesh.vertices.at(static_cast<std::size_t>(i));
    }
    void SetUIVertex(const UIVertex& vertex, int i) {
        m_mesh.vertices.at(static_cast<std::size_t>(i)) = vertex;
    }

    void AddVert(const Vector3& position, Color32 color, Vector2 uv0);
    void AddVert(const UIVertex& vertex) { m_mesh.vertices.push_back(vertex); }
    void AddTriangle(int a, int b, int c);
    // Four corners, two triangles (0, 1, 2) and (2, 3, 0).
    void AddUIVertexQuad(std::span<const UIVertex, 4> quad);
    void AddUIVertexStream(std::span<const UIVertex> vertices, std::span<const int> indices);
    // Three vertices per triangle.
    void AddUIVertexTriangleStream(std::span<const UIVertex> stream);
    // Clears `stream`, then writes the triangle stream (capacity kept).
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;

    // Axis-aligned quad from min to max, texture coordinates from uvMin to uvMax at the matching
    // corners, added lower-left, upper-left, upper-right, lower-right.
    void AddQuad(Vector2 posMin, Vector2 posMax, Vector2 uvMin, Vector2 uvMax, Color32 color);

    void FillMesh(UIMesh& mesh) const;
    const UIMesh& mesh() const { return m_mesh; }

private:
    UIMesh m_mesh;
};

}  // namespace kestrow::engine::ui
