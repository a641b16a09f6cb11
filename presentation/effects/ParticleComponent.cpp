/*
 * Keeps a list of the particle systems below an object and starts or stops them together, and
 * separately shows or hides renderers by graphics quality. The static calls find or add the
 * component on the given object and pass on to the instance calls, which walk the list and skip
 * handles whose system is gone. The quality half gathers the renderers once, on its first update,
 * then switches their objects against the list of the current level.
 */
#include "presentation/effects/ParticleComponent.h"

#include "framework/registry/GameFacade.h"

#include <algorithm>

#include "presentation/quality/QualityManager.h"

namespace kestrow::presentation {

using engine::effects::ParticleSystem;

// Fill runs here as well as in Awake, so the list is ready for the caller even if Awake has not
// run yet. If it has, the second call returns at once when systems were found.
ParticleComponent& ParticleComponent::Get(engine::GameObject& object) {
    ParticleComponent* component = object.GetComponent<ParticleComponent>();
    if (component == nullptr) {
        component = &object.AddComponent<ParticleComponent>();
        component->Fill();
    }
    return *component;
}

// A list that already has entries is kept as it is, so systems added below the object later are
// not picked up. Inactive children are included, because they may be active by the time of a play.
void ParticleComponent::Fill() {
    if (!particles.empty()) {
        return;
    }
    for (ParticleSystem* system : gameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        particles.emplace_back(system);
    }
}

void ParticleComponent::Play(engine::GameObject* object, bool loop) {
    if (object == nullptr) {
        return;
    }
    // Activation has to come first: the instance Play skips systems whose object is not active in
    // the hierarchy, and Stop leaves the object inactive.
    if (!object->activeSelf()) {
        object->SetActive(true);
    }
    Get(*object).Play(loop);
}

void ParticleComponent::Stop(engine::GameObject* object) {
    if (object != nullptr) {
        Get(*object).Stop();
    }
}

void ParticleComponent::Play(bool loop) {
    for (const auto& handle : particles) {
        ParticleSystem* system = handle.Get();
        if (system == nullptr || !system->gameObject().activeInHierarchy()) {
            continue;
        }
        // This reads the loop flag before the line below overwrites it. With the order swapped,
        // Play(true) on a one-shot system in mid-play would pass for a running loop and not start
        // over.
        if (system->isPlaying() && system->main.loop) {
            continue;
        }
        system->main.loop = loop;
        if (system->isPlaying()) {
            system->Stop(false, engine::effects::ParticleSystemStopBehavior::StopEmittingAndClear);
        }
        system->Play(false);
    }
}

void ParticleComponent::Stop() {
    gameObject().SetActive(false);
}

// Unlike Play, this leaves the loop flags alone and does not clear systems that are already
// playing.
void ParticleComponent::PlayAll() {
    for (const auto& handle : particles) {
        ParticleSystem* system = handle.Get();
        if (system != nullptr && system->gameObject().activeInHierarchy()) {
            system->Play(false);
        }
    }
}

// Unlike Stop, the object stays active and only the systems are told to stop.
void ParticleComponent::StopAll() {
    for (const auto& handle : particles) {
        ParticleSystem* system = handle.Get();
        if (system != nullptr && system->isPlaying()) {
            system->Stop(false);
        }
    }
}

void ParticleQuality::Cull(const std::vector<engine::Handle<engine::rendering::Renderer>>& all,
                           const engine::GameObject& own) const {
    // No list and an empty list differ: without one nothing is touched, while an empty one hides
    // the object of each gathered renderer except the component's own.
    if (!renderers) {
        return;
    }
    for (const auto& handle : all) {
        engine::rendering::Renderer* renderer = handle.Get();
        if (renderer == nullptr) {
            continue;
        }
        const bool belongs = std::any_of(renderers->begin(), renderers->end(),
                                         [&](const auto& kept) { return kept.Get() == renderer; });
        engine::GameObject& object = renderer->gameObject();
        // The component's own object stays: hiding it would hide the whole effect.
        if (&object != &own && object.activeSelf() != belongs) {
            object.SetActive(belongs);
        }
    }
}

const ParticleQuality& ParticleQualityComponent::currentQuality() const {
    // Without a quality manager the low level applies.
    const QualityManager* quality = framework::ContextOf(*this).get<QualityManager>();
    const Quality level = quality != nullptr ? quality->CurrentSetting() : Quality::Low;
    if (level == Quality::High) {
        return highQuality;
    }
    return level == Quality::Middle ? middleQuality : lowQuality;
}

void ParticleQualityComponent::RemapReferences(const engine::InstantiateMap& map) {
    for (ParticleQuality* level : {&highQuality, &middleQuality, &lowQuality}) {
        if (level->renderers) {
            for (auto& renderer : *level->renderers) {
                renderer = map.Remap(renderer);
            }
        }
    }
    // A copy that carries m_collected over as true does not gather again, so its Cull depends on
    // these handles pointing at its own renderers.
    for (auto& renderer : m_renderers) {
        renderer = map.Remap(renderer);
    }
    m_lodGroup = map.Remap(m_lodGroup);
}

void ParticleQualityComponent::Awake() {
    m_lodGroup = gameObject().GetComponent<engine::rendering::LODGroup>();
}

void ParticleQualityComponent::UpdateQuality() {
    // Gathering happens once and before the first Cull. The search skips inactive objects, so
    // repeating it after a Cull would lose the renderers hidden by then, and a higher level could
    // not show them again.
    if (!m_collected) {
        m_collected = true;
        for (engine::rendering::Renderer* renderer :
             gameObject().GetComponentsInChildren<engine::rendering::Renderer>(false)) {
            m_renderers.emplace_back(renderer);
        }
    }
    const QualityManager* quality = framework::ContextOf(*this).get<QualityManager>();
    engine::rendering::LODGroup* lod = m_lodGroup.Get();
    // This goes one way: nothing here enables the group again when the quality rises.
    if (lod != nullptr && lod->enabled() && quality != nullptr && quality->CurrentSetting() == Quality::Low) {
        lod->SetEnabled(false);
    }
    currentQuality().Cull(m_renderers, gameObject());
}

}  // namespace kestrow::presentation
