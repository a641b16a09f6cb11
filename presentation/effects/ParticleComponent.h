#pragma once
// Starts and stops every particle system below an object (what the effect pools and most callers
// play an effect with), and keeps only the renderers of the current graphics quality.

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/rendering/Lighting.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::presentation {

class ParticleComponent final : public engine::Cloneable<ParticleComponent> {
public:
    std::vector<engine::Handle<engine::effects::ParticleSystem>> particles;

    // The object's component, added (and filled) when it has none.
    static ParticleComponent& Get(engine::GameObject& object);
    static void Play(engine::GameObject* object, bool loop);
    static void Stop(engine::GameObject* object);

    // Starts each listed system on an active object; a looping one already playing runs on, any
    // other starts over with its loop flag set to `loop`.
    void Play(bool loop);
    // Hides the whole object.
    void Stop();
    void PlayAll();
    void StopAll();

protected:
    void Awake() override { Fill(); }
    void RemapReferences(const engine::InstantiateMap& map) override {
        for (auto& system : particles) {
            system = map.Remap(system);
        }
    }

private:
    void Fill();
};

struct ParticleQuality {
    // The renderers visible at one level; nothing: the level changes nothing.
    std::optional<std::vector<engine::Handle<engine::rendering::Renderer>>> renderers;

    void Cull(const std::vector<engine::Handle<engine::rendering::Renderer>>& all,
              const engine::GameObject& own) const;
};

class ParticleQualityComponent final : public engine::Cloneable<ParticleQualityComponent> {
public:
    ParticleQuality highQuality;
    ParticleQuality middleQuality;
    ParticleQuality lowQuality;

    const ParticleQuality& currentQuality() const;
    // Every renderer that was active the first time the component was activated.
    const std::vector<engine::Handle<engine::rendering::Renderer>>& renderers() const { return m_renderers; }
    bool renderersCollected() const { return m_collected; }
    void UpdateQuality();

protected:
    void Awake() override;
    void OnEnable() override { UpdateQuality(); }
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    engine::Handle<engine::rendering::LODGroup> m_lodGroup;
    std::vector<engine::Handle<engine::rendering::Renderer>> m_renderers;
    bool m_collected = false;
};

}  // namespace kestrow::presentation
