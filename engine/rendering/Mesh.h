#pragma once
// A mesh as data (positions, texture coordinates, colours, triangle indices) and the component
// that gives one to its object's renderer. Nothing is drawn headless; what was set reads back.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace kestrow::engine::rendering {

class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color32> colors;
    std::vector<int> triangles;

    // Keeps the capacity, so a mesh refilled every frame does not allocate.
    void Clear() {
        vertices.clear();
        uv.clear();
        colors.clear();
        triangles.clear();
    }
};

class MeshFilter final : public Cloneable<MeshFilter> {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace kestrow::engine::rendering
