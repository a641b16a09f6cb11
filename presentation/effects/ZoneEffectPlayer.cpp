/*
 * Serves zone effects through the ParticlesManager of its context, looked up afresh on each call;
 * without a manager a call returns and its callback never runs.
 */
#include "presentation/effects/ZoneEffectPlayer.h"

#include "framework/registry/GameFacade.h"
#include "presentation/effects/ParticlesManager.h"

namespace kestrow::presentation {

void ZoneEffectPlayer::NewZoneEffect(const Delivered& delivered) {
    auto* particles = m_context.get<ParticlesManager>();
    if (particles == nullptr || !delivered) {
        return;
    }
    // The receiver owns this fresh copy; it is not a pooled object that goes back by itself.
    particles->GetParticles(kZoneEffectId, [delivered](engine::GameObject* object) {
        if (object != nullptr) {
            delivered(*object);
        }
    });
}

void ZoneEffectPlayer::PlayOn(int effectId, engine::Transform& parent, const engine::Vector3& forward,
                              float keepTime, const Delivered& onPlayed) {
    auto* particles = m_context.get<ParticlesManager>();
    if (particles == nullptr) {
        return;
    }
    // The callback is captured by copy, since a play can wait for its template after this call
    // returns.
    particles->PlayParticlesInPool(
        effectId, &parent, forward, engine::Vector3::zero(), keepTime,
        [onPlayed](engine::GameObject* object) {
            if (object != nullptr && onPlayed) {
                onPlayed(*object);
            }
        },
        true);
}

}  // namespace kestrow::presentation
