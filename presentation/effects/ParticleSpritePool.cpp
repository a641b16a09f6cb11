/*
 * Connects the sprite pooling base class to entry 0 of a particle system's texture sheet. The
 * overrides find the system, report the sprite it shows, put in a new one as a sheet entry, or
 * clear it and switch the sheet off. They reach the sheet through Module(), which gives null when
 * there is no system, so GetComponent has to find the system before the others have an effect.
 */
#include "presentation/effects/ParticleSpritePool.h"

#include <memory>

#include "app/ui/SpriteProxy.h"
#include "engine/GameObject.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::presentation {

using engine::effects::ParticleTextureSheetAnimation;
using engine::effects::SheetSprite;

// The pointer leads into the particle system itself, so it is fetched anew for each use and not
// stored.
ParticleTextureSheetAnimation* ParticleSpritePool::Module() const {
    engine::effects::ParticleSystem* particle = m_particle.Get();
    return particle != nullptr ? &particle->textureSheetAnimation : nullptr;
}

void ParticleSpritePool::GetComponent() {
    if (!m_particle) {
        m_particle = gameObject().GetComponent<engine::effects::ParticleSystem>();
    }
}

void ParticleSpritePool::DisableComponent() {
    if (ParticleTextureSheetAnimation* module = Module()) {
        // The count is checked because the sheet may have no entry 0 to clear.
        if (module->spriteCount() > 0) {
            module->SetSprite(0, nullptr);
        }
        module->enabled = false;
    }
}

bool ParticleSpritePool::IsComponentAvailable(bool checkSprite) {
    // Without the sprite check the answer is yes even when no particle system was found.
    if (!checkSprite) {
        return true;
    }
    const ParticleTextureSheetAnimation* module = Module();
    return module != nullptr && module->GetSprite(0) != nullptr;
}

std::string ParticleSpritePool::GetComponentSpriteName() {
    const ParticleTextureSheetAnimation* module = Module();
    const auto sprite = module != nullptr ? module->GetSprite(0) : nullptr;
    return sprite ? sprite->name : std::string();
}

void ParticleSpritePool::_OnSetSprite(const engine::ui::SpritePtr& spr) {
    ParticleTextureSheetAnimation* module = Module();
    if (module == nullptr) {
        return;
    }
    std::shared_ptr<const SheetSprite> sheet;
    // A null sprite leaves the sheet entry null, which empties entry 0 and disables the module
    // below. Otherwise the UV rectangle becomes four corners in order around it: (0.25, 0.5, 0.5,
    // 1) gives (0.25, 0.5), (0.5, 0.5), (0.5, 1), (0.25, 1).
    if (spr) {
        const engine::Vector4 uv = spr->outerUV();
        sheet = std::make_shared<const SheetSprite>(
            SheetSprite{spr->name, {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}}});
    }
    if (module->spriteCount() == 0) {
        module->sprites.resize(1);
    }
    module->SetSprite(0, sheet);
    // A sprite that arrives while this component is inactive is stored, but the sheet stays off.
    module->enabled = isActiveAndEnabled() && sheet != nullptr;
}

bool ParticleSpritePool::CanPool(const engine::effects::ParticleSystem* particle) {
    // A sheet switched off by DisableComponent fails here, before its sprite is looked at.
    if (particle == nullptr || !particle->textureSheetAnimation.enabled) {
        return false;
    }
    const auto sprite = particle->textureSheetAnimation.GetSprite(0);
    // The sprite pool answers no without a sprite service.
    return sprite != nullptr && app::SpritePoolBase::CanPool(
                                    framework::ContextOf(*particle).get<app::SpriteProxy>(), sprite->name);
}

}  // namespace kestrow::presentation
