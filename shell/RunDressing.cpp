/*
 * Watches a running battle for five visual effects and reports each one once, when it has been
 * seen to work: a particle sheet, caustics, a stone change, a dissolve and a trail. Watch is
 * written to be called repeatedly: each call looks at the scene as it stands, and member flags
 * carry over what earlier calls saw. The sheet, caustics and trail are settled by a single
 * sighting. The stone and dissolve checks must first see the effect happen and then see it undone.
 */
#include "shell/RunDressing.h"

#include <fmt/format.h>

#include <string>

#include "app/ui/SpriteProxy.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/rendering/Lighting.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "framework/registry/Context.h"
#include "presentation/effects/ParticleSpritePool.h"
#include "presentation/scene/SceneEffects.h"
#include "presentation/scene/SceneHelpers.h"

namespace kestrow::app {

namespace {

// The sprite a pooled sheet shows, once the atlas service has handed it over.
std::string ShownSheetSprite(const presentation::ParticleSpritePool& pool) {
    // An empty result means "not yet": no particle system, sheet animation switched off, or a
    // first sprite that is absent or has no uv data. The caller then goes on to the next pool and
    // tries again on the next call.
    const auto* particle = pool.gameObject().GetComponent<engine::effects::ParticleSystem>();
    if (particle == nullptr || !particle->textureSheetAnimation.enabled) {
        return {};
    }
    const auto sprite = particle->textureSheetAnimation.GetSprite(0);
    return sprite != nullptr && !sprite->uv.empty() ? sprite->name : std::string();
}

}  // namespace

void RunDressing::Watch(const framework::Context& client, const engine::GameObject& driver,
                        const Report& report) {
    // Set only on a report, so the scene search is repeated until a sheet shows its sprite and is
    // skipped from then on.
    if (!m_sheet) {
        const auto* sprites = client.get<SpriteProxy>();
        for (const auto* pool : engine::Object::FindObjectsOfType<presentation::ParticleSpritePool>()) {
            const std::string name = ShownSheetSprite(*pool);
            if (!name.empty() && sprites != nullptr) {
                m_sheet = true;
                const bool poolable = presentation::ParticleSpritePool::CanPool(
                    pool->gameObject().GetComponent<engine::effects::ParticleSystem>());
                const auto* cull = pool->gameObject().GetComponent<presentation::DistanceCull>();
                // The ending is the first that applies: no cull component adds nothing, then
                // culled by distance wins over mesh culled, and "in sight" is left when neither
                // holds.
                report(fmt::format("battle: particle sheet {} shows {} from the atlas ({} held{}{})",
                                   pool->gameObject().name(), name, sprites->SpriteReferenceCount(name),
                                   poolable ? ", poolable" : "",
                                   cull == nullptr      ? ""
                                   : cull->culled()     ? ", culled by distance"
                                   : cull->meshCulled() ? ", mesh culled"
                                                        : ", in sight"));
                break;
            }
        }
    }
    if (!m_caustics) {
        for (const auto* caustics : engine::Object::FindObjectsOfType<presentation::causticsProjector>()) {
            const auto* projector = caustics->gameObject().GetComponent<engine::rendering::Projector>();
            const std::string image = projector != nullptr && projector->material
                                          ? projector->material->GetTexture("_Caustic")
                                          : "";
            // The second image shows the cycle turning, not only its first frame.
            if (!image.empty() && image != caustics->images.front()) {
                m_caustics = true;
                report(fmt::format("battle: caustics {} cycle to {}", caustics->gameObject().name(), image));
                break;
            }
        }
    }
    // Two flags because the change spans several calls: m_stone remembers that stone was seen,
    // m_stoneTold that the return was reported.
    if (!m_stoneTold) {
        m_stones.Any(driver, [&](const presentation::Stone& stone) {
            m_stone = m_stone || stone.IsStone;
            // For one stone seen over three calls: IsStone true sets m_stone; IsStone false with
            // the clip still running reports nothing; IsStone false with the clip ended reports.
            if (m_stone && !stone.IsStone && !stone.isRunning()) {
                m_stoneTold = true;
                report(fmt::format("battle: {} turned to stone and back by its clip",
                                   stone.gameObject().name()));
            }
            return true;
        });
    }
    if (!m_goneTold) {
        const presentation::Beam* beam = nullptr;
        std::size_t beams = 0;
        // Keeps the first beam as the one to follow and counts them all for the report; the
        // callback answers false so that no beam counts as a match.
        m_beams.Any(driver, [&](const presentation::Beam& each) {
            beam = beam != nullptr ? beam : &each;
            ++beams;
            return false;
        });
        const float amount = beam != nullptr && !beam->EffectMaterials.empty()
                                 ? beam->EffectMaterials.front()->GetFloat(presentation::Beam::kAmount)
                                 : 0.0f;
        // Stays set once the amount has reached kGone, because by the time the beam is back the
        // amount no longer shows that it was ever gone.
        m_gone = m_gone || amount >= presentation::Beam::kGone;
        // The exact comparison with zero waits for the full return: an amount of 0.01, or a clip
        // still running at 0, is not reported yet.
        if (m_gone && amount == 0.0f && !beam->isRunning()) {
            m_goneTold = true;
            // The report names the parent object when there is one, and the beam's own object
            // otherwise.
            const engine::Transform* parent = beam->transform().parent();
            report(fmt::format("battle: {} dissolved out and in by its clip, {} fields",
                               parent != nullptr ? parent->gameObject().name() : beam->gameObject().name(),
                               beams));
        }
    }
    if (!m_trail) {
        for (const auto* trail : engine::Object::FindObjectsOfType<presentation::MoveableLineRenderer>()) {
            const engine::rendering::LineRenderer* line = trail->line();
            // A line needs two points to have any length, so both the trail's own count and the
            // positions handed to the renderer must reach two; a trail with one point is passed
            // over.
            if (line != nullptr && trail->pointsCount() >= 2 && line->positions().size() >= 2) {
                m_trail = true;
                report(fmt::format("battle: trail {} drawn with {} points", trail->gameObject().name(),
                                   trail->pointsCount()));
                break;
            }
        }
    }
}

}  // namespace kestrow::app
