/*
 * Shows a pooled particle effect inside a UI element and spreads the start delays of a group of
 * triggers. Play gives back the effect held, then asks the particle manager for a new one;
 * OnArrived fits it to the element and tells those waiting for it. The effect goes back through
 * Release, either from a task started on disable or directly on destroy. The trigger part works on
 * its own: enabling collects the triggers, and SetWaitTime then writes their delays.
 */
#include "ui/UIParticles.h"

#include <utility>

#include "app/util/SceneObjectHelper.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Routine.h"
#include "presentation/PresentationTables.h"
#include "presentation/effects/ParticlesManager.h"

namespace kestrow::ui {
namespace {

// Two frames after a disable, whatever effect is current then goes back.
framework::Routine ReleaseLater(engine::Handle<UIParticleItem> item) {
    co_yield nullptr;
    co_yield nullptr;
    if (UIParticleItem* live = item.Get()) {
        live->Release();
    }
}

}  // namespace

void UIParticleItem::Awake() {
    if (m_particleID >= 0) {
        presentation::ParticlesManager* particles =
            framework::ContextOf(*this).get<presentation::ParticlesManager>();
        // An id without a configuration row becomes -1, so the later Play asks for nothing. This
        // happens even when there is no particle manager.
        if (!presentation::TableEffectCfg::Get(m_particleID)) {
            m_particleID = -1;
        } else if (particles != nullptr) {
            particles->PreloadParticle(m_particleID);
        }
    }
}

void UIParticleItem::Start() {
    // OnEnable does nothing until this flag is set, so the first showing comes from here alone and
    // later ones from OnEnable.
    m_started = true;
    Play();
}

void UIParticleItem::OnEnable() {
    if (m_started) {
        Play();
    }
}

void UIParticleItem::Play() {
    // Gives back the effect of an earlier play first, because m_particle can hold only one.
    Release();
    presentation::ParticlesManager* particles =
        framework::ContextOf(*this).get<presentation::ParticlesManager>();
    if (m_particleID > 0 && particles != nullptr) {
        const auto row = presentation::TableEffectCfg::Get(m_particleID);
        const engine::Vector3 offset =
            row ? engine::Vector3(row->offsetVector3.x, row->offsetVector3.y, row->offsetVector3.z)
                : engine::Vector3();
        // The effect may arrive after this item is destroyed, so the callback holds a handle and
        // looks the item up again.
        const engine::Handle<UIParticleItem> self(this);
        particles->PlayParticlesInPool(
            m_particleID, &transform(), engine::Vector3(), offset, -1.0f,
            [self](engine::GameObject* effect) {
                if (UIParticleItem* item = self.Get()) {
                    item->OnArrived(effect);
                }
            },
            false);
    }
    m_isInited = true;
}

void UIParticleItem::OnArrived(engine::GameObject* effect) {
    if (effect == nullptr) {
        return;
    }
    m_particle = engine::Handle<engine::GameObject>(effect);
    app::SceneObjectHelper::ChangeLayer(effect, gameObject().layer());
    effect->transform().SetLocalScale(engine::Vector3(1, 1, 1));
    if (auto* rect = effect->GetComponent<engine::ui::RectTransform>()) {
        // Anchors at the parent's corners with a zero size delta make the effect's rectangle
        // exactly as large as its parent's.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
    }
    if (onLoadFinished) {
        onLoadFinished();
    }
    // The list is emptied before the calls, so each waiting callback runs once. One that registers
    // another callback gets it called at once, since m_particle is already set.
    for (const auto& loaded : std::exchange(m_waiting, {})) {
        loaded();
    }
}

bool UIParticleItem::effectLoaded() const {
    KESTROW_PATCHABLE(UIParticleItem, effectLoaded);
    return static_cast<bool>(m_particle);
}

void UIParticleItem::OnEffectLoaded(std::function<void()> loaded) {
    KESTROW_PATCHABLE(UIParticleItem, OnEffectLoaded, loaded);
    if (!loaded) {
        return;
    }
    if (m_particle) {
        loaded();
    } else {
        m_waiting.push_back(std::move(loaded));
    }
}

void UIParticleItem::OnDisable() {
    if (framework::GameFacade* facade = framework::ContextOf(*this).registryOrNull()) {
        // The task runs on the facade, not on the disabled item. If the item is gone by then, its
        // handle is empty and OnDestroy has already released the effect.
        facade->StartTask(framework::MakeRoutine(ReleaseLater(engine::Handle<UIParticleItem>(this))));
    }
}

void UIParticleItem::OnDestroy() {
    Release();
}

void UIParticleItem::Release() {
    KESTROW_PATCHABLE(UIParticleItem, Release);
    engine::GameObject* effect = m_particle.Get();
    if (effect == nullptr) {
        return;
    }
    // Cleared before the hand-over, so a second Release finds nothing to give back.
    m_particle = {};
    if (presentation::ParticlesManager* particles =
            framework::ContextOf(*this).get<presentation::ParticlesManager>()) {
        particles->ReleaseParticle(m_particleID, effect);
    }
}

void ParticleEffectAdaptar::OnEnable() {
    m_triggers.clear();
    for (auto* trigger : gameObject().GetComponentsInChildren<presentation::ParticleTrigger>(false)) {
        m_triggers.emplace_back(trigger);
    }
}

void ParticleEffectAdaptar::SetWaitTime() {
    KESTROW_PATCHABLE(ParticleEffectAdaptar, SetWaitTime);
    for (std::size_t i = 0; i < m_triggers.size(); ++i) {
        if (presentation::ParticleTrigger* trigger = m_triggers[i].Get()) {
            // The index counts destroyed triggers too, so the others keep their places: with delay
            // 0.1 and interval 0.1, the third trigger waits 0.3 seconds even if the second is
            // gone.
            trigger->waitForSeconds = delay + interval * static_cast<float>(i);
        }
    }
}

}  // namespace kestrow::ui
