/*
 * Collects vertices and triangle indices in one growing mesh, then hands them out as a flat stream
 * or a copied mesh. Quads and streams read the vertex count before adding anything and offset
 * their indices by it, so shapes added in turn share the buffer. Indices are absolute positions
 * there, and their vertices must be present before the stream is read.
 */
#include "engine/ui/VertexHelper.h"

#include <stdexcept>

namespace kestrow::engine::ui {

void VertexHelper::AddVert(const Vector3& position, Color32 color, Vector2 uv0) {
    UIVertex v;
    v.position = position;
    v.color = color;
    v.uv0 = uv0;
    m_mesh.vertices.push_back(v);
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    m_mesh.indices.push_back(a);
    m_mesh.indices.push_back(b);
    m_mesh.indices.push_back(c);
}

void VertexHelper::AddUIVertexQuad(std::span<const UIVertex, 4> quad) {
    const int start = currentVertCount();
    for (const UIVertex& v : quad) {
        m_mesh.vertices.push_back(v);
    }
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexStream(std::span<const UIVertex> vertices, std::span<const int> indices) {
    const int start = currentVertCount();
    m_mesh.vertices.insert(m_mesh.vertices.end(), vertices.begin(), vertices.end());
    // Incoming indices count from the first vertex added here: with 4 vertices already held, index
    // 2 is stored as 6.
    for (int i : indices) {
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) {
            throw std::out_of_range("VertexHelper: index outside the added vertices");
        }
        m_mesh.indices.push_back(start + i);
    }
}

void VertexHelper::AddUIVertexTriangleStream(std::span<const UIVertex> stream) {
    const int start = currentVertCount();
    // Rounds down to whole triangles: 7 vertices give 7 / 3 * 3 = 6, and the last is left out.
    const int count = static_cast<int>(stream.size() / 3 * 3);
    for (int i = 0; i < count; ++i) {
        m_mesh.vertices.push_back(stream[static_cast<std::size_t>(i)]);
        m_mesh.indices.push_back(start + i);
    }
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    // A vertex shared by two triangles is written for each, so a quad's 4 vertices come out as 6.
    for (int i : m_mesh.indices) {
        stream.push_back(m_mesh.vertices[static_cast<std::size_t>(i)]);
    }
}

void VertexHelper::AddQuad(Vector2 posMin, Vector2 posMax, Vector2 uvMin, Vector2 uvMax, Color32 color) {
    const int start = currentVertCount();
    AddVert({posMin.x, posMin.y, 0.0f}, color, {uvMin.x, uvMin.y});
    AddVert({posMin.x, posMax.y, 0.0f}, color, {uvMin.x, uvMax.y});
    AddVert({posMax.x, posMax.y, 0.0f}, color, {uvMax.x, uvMax.y});
    AddVert({posMax.x, posMin.y, 0.0f}, color, {uvMax.x, uvMin.y});
    AddTriangle(start, start + 1, start + 2);
    AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::FillMesh(UIMesh& mesh) const {
    // Replaces what the target held and leaves this buffer as it was.
    mesh.vertices.assign(m_mesh.vertices.begin(), m_mesh.vertices.end());
    mesh.indices.assign(m_mesh.indices.begin(), m_mesh.indices.end());
}

}  // namespace kestrow::engine::ui
