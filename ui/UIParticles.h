#pragma once
// Particle effects inside UI elements: `UIParticleItem` shows a pooled effect chosen by its id,
// stretched to its element and drawn on the element's layer; `ParticleEffectAdaptar` staggers the
// start delays of the particle triggers under it.

#include <functional>
#include <vector>

#include "engine/Handle.h"
#include "presentation/effects/EffectTrigger.h"
#include "scripting/PatchSlot.h"
#include "ui/UIComponents.h"

namespace kestrow::ui {

class UIParticleItem final : public engine::Cloneable<UIParticleItem>, public IUIParticleItem {
public:
    UIParticleItem() { KESTROW_PATCHABLE_CONSTRUCTOR(UIParticleItem); }

    // The effect configuration id; ids above 0 are shown.
    int m_particleID = -1;
    std::function<void()> onLoadFinished;

    engine::GameObject* particle() const {
        KESTROW_PATCHABLE(UIParticleItem, particle);
        return m_particle.Get();
    }
    // Hands the effect back to the particle manager once; nothing when there is none.
    void Release();
    bool effectLoaded() const override;
    void OnEffectLoaded(std::function<void()> loaded) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Play();
    void OnArrived(engine::GameObject* effect);

    engine::Handle<engine::GameObject> m_particle;
    std::vector<std::function<void()>> m_waiting;
    bool m_started{false};
    bool m_isInited{false};
};

class ParticleEffectAdaptar final : public engine::Cloneable<ParticleEffectAdaptar> {
public:
    ParticleEffectAdaptar() { KESTROW_PATCHABLE_CONSTRUCTOR(ParticleEffectAdaptar); }

    float delay = 0.1f;
    float interval = 0.1f;

    // Trigger i waits delay + interval x i seconds.
    void SetWaitTime();

protected:
    void OnEnable() override;

private:
    std::vector<engine::Handle<presentation::ParticleTrigger>> m_triggers;
};

}  // namespace kestrow::ui
