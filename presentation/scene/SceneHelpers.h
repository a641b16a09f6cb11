#pragma once
// Small components of map scenes and effect templates: distance culling of effects, the
// lightmap packer, a faked global point light, the ocean by quality, animated caustics and a
// jittering trail line.

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/rendering/Lighting.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::presentation {

// Hides an effect's particle renderers beyond `cullDistance` and its mesh beyond
// `meshCullDistance` from the main camera.
class DistanceCull final : public engine::Cloneable<DistanceCull> {
public:
    float cullDistance = 20.0f;
    float meshCullDistance = 80.0f;
    bool isStatic = false;
    std::vector<engine::Handle<engine::rendering::Renderer>> renderers;
    engine::Handle<engine::rendering::Renderer> meshRenderer;
    float currentDistance = 0.0f;

    void GatherRenderers(bool force);
    bool culled() const { return m_culled; }
    bool meshCulled() const { return m_meshCulled; }

protected:
    void Awake() override { GatherRenderers(false); }
    void Update() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    void SetCulled(bool culled);
    void SetMeshCulled(bool culled);

    bool m_culled = false;
    bool m_meshCulled = false;
};

// Packs up to four baked lightmaps into the quadrants of one.
class LightmapHolder final : public engine::Cloneable<LightmapHolder> {
public:
    struct LightmapRenderers {
        int index = 0;
        engine::Vector4 scaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
        engine::Handle<engine::rendering::Renderer> renderer;
    };
    std::string dest, shadowMask, dir;  // texture names; empty: none
    std::optional<std::vector<LightmapRenderers>> renderers;
    std::optional<std::vector<float>> scales;

    void UpdateLightmap();

protected:
    void RemapReferences(const engine::InstantiateMap& map) override;
};

class FakeGlobalPointLight final : public engine::Cloneable<FakeGlobalPointLight> {
public:
    float Radias = 0.5f;
    engine::Color Color = engine::Color::white();
    float Strength = 1.0f;

protected:
    void Update() override;
    void OnDisable() override;
};

// Shows the low-quality ocean on weak graphics or below High, else the high-quality one.
class OceanSurportDetect final : public engine::Cloneable<OceanSurportDetect> {
public:
    static constexpr std::string_view kWeakGraphics = "OpenGLES2";
    engine::Handle<engine::GameObject> m_lowQualityOcean;
    engine::Handle<engine::GameObject> m_highQualityOcean;

protected:
    void Start() override;
    void RemapReferences(const engine::InstantiateMap& map) override;
};

// Cycles the caustics texture of its projector.
class causticsProjector final : public engine::Cloneable<causticsProjector> {
public:
    std::vector<std::string> images;
    float Delay = 0.0f;
    int curImage = 0;
    float curTime = 0.0f;
    float CausticIntensity = 0.0f;
    float HeightCut = 0.0f;
    float UnderWaterCut = 0.0f;
    float CausticsSize = 0.33f;

protected:
    void Update() override;

private:
    engine::Handle<engine::rendering::Projector> p;
};

// A trail line that follows its object, its points jittered by noise.
class MoveableLineRenderer final : public engine::Cloneable<MoveableLineRenderer> {
public:
    static constexpr int kInitialPoints = 100;
    static constexpr int kGrowPoints = 50;

    engine::Handle<engine::GameObject> LineRendererPrefab;
    float MinVertexDistance = 1.0f;
    float LifeTime = 0.3f;
    float Scale = 1.0f;
    float Speed = 1.0f;
    float Height = 1.0f;
    float Gravity = 0.0f;

    int pointsCount() const { return m_pointsCount; }
    engine::rendering::LineRenderer* line() const { return m_lineRenderer.Get(); }

protected:
    void Update() override;

private:
    struct Point {
        engine::Vector3 position;
        float timeCreated = 0.0f;
    };
    void AddPoint(const engine::Vector3& at, float now);

    engine::Handle<engine::rendering::LineRenderer> m_lineRenderer;
    std::vector<Point> m_points;
    std::vector<engine::Vector3> m_positions;
    int m_pointsCount = 0;
    bool m_started = false;
};

}  // namespace kestrow::presentation
