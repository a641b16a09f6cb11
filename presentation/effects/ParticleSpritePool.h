#pragma once
// A particle system's sprite sheet taking entry 0 from the sprite atlas service by name, so the
// atlas is counted while the effect shows it.

#include <string>

#include "app/ui/SpritePoolBase.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/effects/ParticleSystem.h"

namespace kestrow::presentation {

class ParticleSpritePool final : public engine::Cloneable<ParticleSpritePool, app::SpritePoolBase> {
public:
    ParticleSpritePool() = default;

    void DisableComponent() override;
    void GetComponent() override;
    bool IsComponentAvailable(bool checkSprite) override;
    std::string GetComponentSpriteName() override;

    // The system has an enabled sheet whose entry 0 the sprite service lists.
    static bool CanPool(const engine::effects::ParticleSystem* particle);

protected:
    void _OnSetSprite(const engine::ui::SpritePtr& spr) override;

private:
    engine::effects::ParticleTextureSheetAnimation* Module() const;

    engine::Handle<engine::effects::ParticleSystem> m_particle;
};

}  // namespace kestrow::presentation
