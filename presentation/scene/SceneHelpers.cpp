/*
 * Gives map scenes and effect templates small self-contained behaviours, driven mostly by the
 * engine's frame callbacks. Only the lightmap packer waits for an explicit call, and the ocean
 * choice is made once at start. The components do not call one another; what they share lies in
 * the engine, as shader globals and the engine's lightmap list. Handles are resolved again at each
 * use, and an empty one skips its step, so a destroyed target ends an effect quietly.
 */
#include "presentation/scene/SceneHelpers.h"

#include "framework/registry/GameFacade.h"

#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/RenderState.h"
#include "presentation/effects/ParticleComponent.h"
#include "presentation/quality/QualityManager.h"

namespace kestrow::presentation {

using engine::rendering::Renderer;

// Splits the renderers into particle ones, which all go into `renderers`, and the first other one,
// which becomes `meshRenderer`; further non-particle renderers are not kept. Two particle
// renderers and two meshes thus give a list of two and the first mesh. A static object keeps lists
// that are already filled unless `force` is set.
void DistanceCull::GatherRenderers(bool force) {
    if (isStatic && !force && (!renderers.empty() || meshRenderer)) {
        return;
    }
    renderers.clear();
    meshRenderer = nullptr;
    std::vector<engine::Handle<Renderer>> found;
    if (const auto* quality = gameObject().GetComponent<ParticleQualityComponent>()) {
        // A quality component decides alone: when its current level holds no list, nothing is
        // gathered, and the children are not searched instead.
        if (const auto& level = quality->currentQuality().renderers) {
            found = *level;
        }
    } else {
        for (Renderer* renderer : gameObject().GetComponentsInChildren<Renderer>(true)) {
            found.emplace_back(renderer);
        }
    }
    for (const auto& handle : found) {
        Renderer* renderer = handle.Get();
        if (renderer == nullptr) {
            continue;
        }
        if (renderer->gameObject().GetComponent<engine::effects::ParticleSystem>() != nullptr) {
            renderers.push_back(handle);
        } else if (!meshRenderer) {
            meshRenderer = handle;
        }
    }
}

// Without a main camera the last culling state stays. The limits are exclusive and independent:
// with 20 and 80, a distance of 50 hides the particles but keeps the mesh, and exactly 20 still
// shows both.
void DistanceCull::Update() {
    const engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return;
    }
    currentDistance = engine::Vector3::Distance(camera->transform().position(), transform().position());
    SetCulled(currentDistance > cullDistance);
    SetMeshCulled(currentDistance > meshCullDistance);
}

void DistanceCull::SetCulled(bool culled) {
    // Renderers are touched only when the limit is crossed, so an enabled flag set elsewhere in
    // between is not overwritten every frame.
    if (culled == m_culled) {
        return;
    }
    m_culled = culled;
    for (const auto& handle : renderers) {
        if (Renderer* renderer = handle.Get()) {
            renderer->SetEnabled(!culled);
        }
    }
}

void DistanceCull::SetMeshCulled(bool culled) {
    if (culled == m_meshCulled) {
        return;
    }
    m_meshCulled = culled;
    if (Renderer* renderer = meshRenderer.Get()) {
        renderer->SetEnabled(!culled);
    }
}

void DistanceCull::RemapReferences(const engine::InstantiateMap& map) {
    for (auto& renderer : renderers) {
        renderer = map.Remap(renderer);
    }
    meshRenderer = map.Remap(meshRenderer);
}

void LightmapHolder::UpdateLightmap() {
    if ((dest.empty() && dir.empty() && shadowMask.empty()) || !renderers || !scales) {
        return;
    }
    // The whole lightmap list is replaced by one entry, which is why packed renderers below get
    // index 0.
    gameObject().engine().rendering().lightmaps = {{dest, dir, shadowMask}};
    constexpr float kQuadrant = 0.5f;
    for (const LightmapRenderers& entry : *renderers) {
        Renderer* renderer = entry.renderer.Get();
        if (renderer == nullptr) {
            continue;
        }
        // `index` serves both as position in `scales` and as quadrant number. An index without a
        // scale is passed on unchanged, and that renderer keeps its present scale and offset.
        if (entry.index >= 0 && entry.index < static_cast<int>(scales->size())) {
            const float scale = (*scales)[static_cast<std::size_t>(entry.index)];
            // The scale shrinks the tiling and the offset together, then the quadrant is added:
            // column `index % 2`, row `index / 2`. Index 3 with scale 0.5 turns (1, 1, 0, 0) into
            // (0.5, 0.5, 0.5, 0.5), and index 2 gives (0.5, 0.5, 0, 0.5).
            engine::Vector4 so = entry.scaleOffset * scale;
            so.z += static_cast<float>(entry.index % 2) * kQuadrant;
            so.w += static_cast<float>(entry.index / 2) * kQuadrant;
            renderer->lightmapIndex = 0;
            renderer->lightmapScaleOffset = so;
        } else {
            renderer->lightmapIndex = entry.index;
        }
    }
}

void LightmapHolder::RemapReferences(const engine::InstantiateMap& map) {
    if (renderers) {
        for (auto& entry : *renderers) {
            entry.renderer = map.Remap(entry.renderer);
        }
    }
}

// The radius travels in the w component of the position. The values are shader globals, so with
// several active instances the last one updated wins.
void FakeGlobalPointLight::Update() {
    const engine::Vector3 at = transform().position();
    engine::rendering::Shader::SetGlobalVector("_Global_FakePointLightPosition",
                                               engine::Vector4(at.x, at.y, at.z, Radias));
    engine::rendering::Shader::SetGlobalColor("_Global_FakePointLightColor", Color);
    engine::rendering::Shader::SetGlobalFloat("_Global_FakePointLightStrength", Strength);
}

// Zero strength alone switches the light off; position and colour keep their last values until an
// instance updates again.
void FakeGlobalPointLight::OnDisable() {
    engine::rendering::Shader::SetGlobalFloat("_Global_FakePointLightStrength", 0.0f);
}

void OceanSurportDetect::Start() {
    // A missing quality manager does not count as low, so only the graphics type can then select
    // the low ocean. A later quality change does not swap the oceans.
    const QualityManager* quality = framework::ContextOf(*this).get<QualityManager>();
    const bool low = engine::Device::info().graphicsDeviceType == kWeakGraphics ||
                     (quality != nullptr && quality->CurrentSetting() != Quality::High);
    if (engine::GameObject* ocean = m_lowQualityOcean.Get()) {
        ocean->SetActive(low);
    }
    if (engine::GameObject* ocean = m_highQualityOcean.Get()) {
        ocean->SetActive(!low);
    }
}

void OceanSurportDetect::RemapReferences(const engine::InstantiateMap& map) {
    m_lowQualityOcean = map.Remap(m_lowQualityOcean);
    m_highQualityOcean = map.Remap(m_highQualityOcean);
}

void causticsProjector::Update() {
    engine::rendering::Projector* projector = p.Get();
    if (projector == nullptr) {
        // The frame that looks up the projector does nothing else; while none is found, the lookup
        // repeats each frame.
        p = gameObject().GetComponent<engine::rendering::Projector>();
        return;
    }
    engine::rendering::Material* material = projector->material.get();
    if (material == nullptr) {
        return;
    }
    curTime += engine::Time::deltaTime();
    // At most one image changes per frame, and the overshoot is dropped: with a delay of 0.1 and
    // frames of 0.04, the third frame (0.12) switches and counting restarts at 0.
    if (curTime >= Delay && !images.empty()) {
        curTime = 0.0f;
        // Brings a start index set by content into the list before it is used; 5 with three images
        // becomes 2.
        curImage = curImage % static_cast<int>(images.size());
        material->SetTexture("_Caustic", images[static_cast<std::size_t>(curImage)]);
        curImage = (curImage + 1) % static_cast<int>(images.size());
    }
    material->SetFloat("_HeightCut", HeightCut);
    material->SetFloat("_UnderwaterCut", UnderWaterCut);
    material->SetFloat("_CausticsScale", CausticsSize);
    material->SetFloat("_CausticIntensity", CausticIntensity);
}

// Keeps the newest point at index 0 by shifting the live ones back. `m_points` is storage that
// only grows, while `m_pointsCount` says how many of its entries are live.
void MoveableLineRenderer::AddPoint(const engine::Vector3& at, float now) {
    if (m_pointsCount == static_cast<int>(m_points.size())) {
        m_points.resize(m_points.size() + kGrowPoints);
    }
    for (int i = m_pointsCount; i > 0; --i) {
        m_points[static_cast<std::size_t>(i)] = m_points[static_cast<std::size_t>(i - 1)];
    }
    m_points[0] = {at, now};
    ++m_pointsCount;
}

void MoveableLineRenderer::Update() {
    const float now = engine::Time::time();
    if (!m_started) {
        m_started = true;
        if (const engine::GameObject* prefab = LineRendererPrefab.Get()) {
            engine::GameObject& copy = engine::Object::Instantiate(*prefab, &transform());
            copy.SetActive(true);
            m_lineRenderer = copy.GetComponent<engine::rendering::LineRenderer>();
        }
        m_points.resize(kInitialPoints);
    }
    // Creation times fall towards the end of the list, so expired points can be trimmed from the
    // tail until the first one young enough.
    while (m_pointsCount > 0 &&
           now - m_points[static_cast<std::size_t>(m_pointsCount - 1)].timeCreated >= LifeTime) {
        --m_pointsCount;
    }
    const engine::Vector3 at = transform().position();
    // An empty trail is seeded with two points, giving the distance test below an index 1 to read.
    if (m_pointsCount == 0) {
        AddPoint(at, now);
        AddPoint(at, now);
    }
    if ((at - m_points[1].position).sqrMagnitude() > MinVertexDistance * MinVertexDistance) {
        AddPoint(at, now);
    }
    const float t = now * Speed;
    m_positions.resize(static_cast<std::size_t>(m_pointsCount));
    for (int i = 0; i < m_pointsCount; ++i) {
        // `p` refers to the stored point, so the jitter adds up over the frames. `old` lets all
        // three axes sample the noise from the same position; without it, y would already see the
        // moved x. A sample of 0.75 with `Height` 1 shifts an axis by 0.25.
        engine::Vector3& p = m_points[static_cast<std::size_t>(i)].position;
        const engine::Vector3 old = p;
        p.x += (engine::Mathf::PerlinNoise(t + old.y * Scale, t + old.z * Scale) - 0.5f) * Height;
        p.y += (engine::Mathf::PerlinNoise(t + old.x * Scale, t + old.z * Scale) - 0.5f) * Height - Gravity;
        p.z += (engine::Mathf::PerlinNoise(t + old.x * Scale, t + old.y * Scale) - 0.5f) * Height;
        m_positions[static_cast<std::size_t>(i)] = p;
    }
    if (engine::rendering::LineRenderer* line = m_lineRenderer.Get()) {
        line->SetPositions(m_positions);
    }
}

}  // namespace kestrow::presentation
