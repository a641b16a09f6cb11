#pragma once
// Renderers of the headless engine: enabled state, sorting, shared materials and their per-renderer
// copies, property blocks and lightmap placement; line and trail renderers keep their points.
// Nothing is drawn; what was set reads back, and the call journal keeps the order.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/rendering/Material.h"

namespace kestrow::engine::rendering {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
// Bones that move one vertex of a skinned mesh (Auto: the quality settings').
enum class SkinQuality { Auto = 0, Bone1 = 1, Bone2 = 2, Bone4 = 4 };

class Renderer : public Component {
public:
    ~Renderer() override;

    std::string sortingLayerName = "Default";
    int sortingLayerID = 0;
    int sortingOrder = 0;
    int lightmapIndex = -1;
    Vector4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    bool receiveShadows = true;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    // Enabled on an active object (the headless renderer sees everything it draws).
    bool isVisible() const { return isActiveAndEnabled(); }

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_shared; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of its first material, made on first use and then kept; later
    // changes to the shared material no longer reach it.
    std::shared_ptr<Material> material();
    std::vector<std::shared_ptr<Material>> materials();
    bool hasMaterialCopy() const { return m_copied; }

    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = m_block; }
    bool HasPropertyBlock() const { return !m_block.isEmpty(); }

protected:
    Renderer() = default;

private:
    std::vector<std::shared_ptr<Material>> m_shared;
    MaterialPropertyBlock m_block;
    bool m_copied = false;
};

class MeshRenderer final : public Cloneable<MeshRenderer, Renderer> {};
class SkinnedMeshRenderer final : public Cloneable<SkinnedMeshRenderer, Renderer> {
public:
    SkinQuality quality = SkinQuality::Auto;
};

class LineRenderer final : public Cloneable<LineRenderer, Renderer> {
public:
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(m_positions.size()); }
    void SetPositionCount(int count);
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions);
    const std::vector<Vector3>& positions() const { return m_positions; }

private:
    std::vector<Vector3> m_positions;
};

// Leaves a point behind every time its object has moved `minVertexDistance` while emitting; points
// older than `time` seconds of game time fall away.
class TrailRenderer final : public Cloneable<TrailRenderer, Renderer> {
public:
    float time = 5.0f;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool autodestruct = false;

    void Clear();
    int positionCount() const { return static_cast<int>(m_points.size()); }
    Vector3 GetPosition(int index) const { return m_points.at(static_cast<std::size_t>(index)).position; }

protected:
    void LateUpdate() override;

private:
    struct Point {
        Vector3 position;
        double born;
    };
    std::vector<Point> m_points;
};

}  // namespace kestrow::engine::rendering
