/*
 * Polls the running battle for proof that its scene effects really work and sends one line per
 * kind of effect to the report callback. Each call of Watch searches the scene for components
 * whose visible state has moved off its starting value, such as a scrolled texture or a dissolved
 * beam. A kind is latched in a member flag once told, so its search is skipped from then on; an
 * effect that isn't ready yet is simply looked at again in the next call. Effects that show only
 * as a change over time, such as a restarted animator or a statue turning back, carry what was
 * seen earlier in members from call to call.
 */
#include "shell/run/RunDressing.h"

#include <fmt/format.h>

#include <string>

#include "app/ui/SpriteProxy.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/rendering/Lighting.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/registry/Context.h"
#include "presentation/camera/KeepCameraDistance.h"
#include "presentation/effects/EffectTrigger.h"
#include "presentation/effects/ParticleComponent.h"
#include "presentation/effects/ParticleSpritePool.h"
#include "presentation/scene/SceneEffects.h"
#include "presentation/scene/SceneHelpers.h"
#include "presentation/scene/ShaderTool.h"

namespace kestrow::app {

namespace {

// The sprite a pooled sheet shows, once the atlas service has handed it over.
std::string ShownSheetSprite(const presentation::ParticleSpritePool& pool) {
    const auto* particle = pool.gameObject().GetComponent<engine::effects::ParticleSystem>();
    // An empty result means "nothing to tell yet": no particle system, or one whose sheet
    // animation is switched off.
    if (particle == nullptr || !particle->textureSheetAnimation.enabled) {
        return {};
    }
    // The first sprite stands for the whole sheet. One that exists but has an empty uv rectangle
    // counts as not delivered, so the caller asks again in its next call.
    const auto sprite = particle->textureSheetAnimation.GetSprite(0);
    return sprite != nullptr && !sprite->uv.empty() ? sprite->name : std::string();
}

}  // namespace

// Runs the checks that need nothing but the scene itself. They are independent of one another, and
// one that finds no fitting object leaves its flag unset and is repeated in the next call. Most
// skip a component still at its starting value, because a line told too early would use up the
// single report for that kind.
void RunDressing::WatchEffects(const Report& report) {
    using engine::Object;
    if (!m_qualityTold) {
        for (const auto* quality : Object::FindObjectsOfType<presentation::ParticleQualityComponent>()) {
            // Counting waits until the component has collected its renderers; an earlier count
            // would be latched and reported as final.
            const auto& all = quality->renderers();
            if (!quality->renderersCollected() || all.empty()) {
                continue;
            }
            std::size_t shown = 0;
            // activeSelf asks about the renderer's own object, so one switched on under a
            // switched-off parent still counts as kept. A handle whose renderer is gone isn't
            // counted as shown but stays in the total: 5 active, 2 inactive and 1 gone reads "5 of
            // its 8".
            for (const auto& renderer : all) {
                shown += renderer.Get() != nullptr && renderer->gameObject().activeSelf() ? 1 : 0;
            }
            m_qualityTold = true;
            report(fmt::format("battle: effect {} keeps {} of its {} renderers at the graphics quality",
                               quality->gameObject().name(), shown, all.size()));
            break;
        }
    }
    if (!m_tweenTold || !m_tweenIntervalTold) {
        for (const auto* trigger : Object::FindObjectsOfType<presentation::TweenTrigger>()) {
            const auto* tween = trigger->gameObject().GetComponent<engine::tween::TweenAnimation>();
            // A single restart could be just the first start, so two are needed before the trigger
            // is credited.
            if (tween == nullptr || tween->restarts() < 2) {
                continue;
            }
            // The event line has precedence. A trigger with both an event name and an interval is
            // told for its event first, and can serve for the interval line only once the event
            // line is out. The loop has no break, so two triggers can settle both lines in one
            // pass.
            if (!m_tweenTold && !trigger->eventName.empty()) {
                m_tweenTold = true;
                report(fmt::format("battle: {} tween restarted {} times by its trigger on \"{}\"",
                                   trigger->gameObject().name(), tween->restarts(), trigger->eventName));
            } else if (!m_tweenIntervalTold && trigger->intervalTrigger > 0) {
                m_tweenIntervalTold = true;
                report(fmt::format("battle: {} tween restarted {} times by its trigger every {:.1f} s{}",
                                   trigger->gameObject().name(), tween->restarts(), trigger->intervalTrigger,
                                   trigger->isIntervalSync ? " of the battle clock" : ""));
            }
        }
    }
    if (!m_animatorTold || !m_animatorNamedTold) {
        for (const auto* trigger : Object::FindObjectsOfType<presentation::AnimatorTrigger>()) {
            const auto* animator = trigger->gameObject().GetComponent<engine::animation::Animator>();
            // An animator that isn't initialized has no state worth reading; sampling it would
            // leave a meaningless time for the next comparison.
            if (animator == nullptr || !animator->isInitialized()) {
                continue;
            }
            const engine::animation::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
            const float at = state.normalizedTime;
            const auto last = m_animatorTimes.find(animator);
            // A restarted clip goes back to its start; a named trigger enters its state through the
            // controller, which leaves it again when its clip ends.
            const bool named = !trigger->noneTriggerName;
            const bool inNamed = named && state.IsName(trigger->animatorTriggerName);
            // An entry is a normalized time lower than at the last look: 0.8 then 0.1 counts, 0.1
            // then 0.8 doesn't. A named trigger also counts when its state is current and wasn't
            // before, which includes the first look at an animator. An unnamed one needs an
            // earlier sample, so its first look never counts.
            const bool entered = named ? inNamed && (!m_animatorInNamed[animator] ||
                                                     (last != m_animatorTimes.end() && at < last->second))
                                       : last != m_animatorTimes.end() && at < last->second;
            m_animatorInNamed[animator] = inNamed;
            if (entered) {
                auto& restarts = m_animatorRestarts[animator];
                restarts.push_back(engine::Time::time());
                // The interval is taken between the second and third entries, since the first may
                // be a state already under way when first seen. Entries at 10.0, 14.0 and 19.0 s
                // give 5.0 s.
                if (restarts.size() >= 3 && named && !m_animatorNamedTold) {
                    m_animatorNamedTold = true;
                    report(fmt::format("battle: {} animator's \"{}\" fired by its trigger every {:.1f} s",
                                       trigger->gameObject().name(), trigger->animatorTriggerName,
                                       restarts[2] - restarts[1]));
                } else if (restarts.size() >= 3 && !named && !m_animatorTold) {
                    m_animatorTold = true;
                    report(fmt::format("battle: {} animator restarted by its trigger every {:.1f} s",
                                       trigger->gameObject().name(), restarts[2] - restarts[1]));
                }
            }
            // Stored only after the comparison above, which needs the time from the previous look.
            m_animatorTimes[animator] = at;
        }
    }
    if (!m_keepTold) {
        const engine::Camera* camera = engine::Camera::main();
        for (const auto* keep : Object::FindObjectsOfType<presentation::KeepCameraDistance>()) {
            const float scale = keep->transform().localScale().x;
            // A scale of exactly 1 can't be told from one the component hasn't touched, so it is
            // passed over. Without a main camera there is no distance to report, and the check
            // waits.
            if (camera == nullptr || !keep->gameObject().activeInHierarchy() || scale == 1.0f) {
                continue;
            }
            m_keepTold = true;
            report(fmt::format(
                "battle: {} keeps its size on screen: scale {:.2f} at {:.1f} m", keep->gameObject().name(),
                scale,
                engine::Vector3::Distance(camera->transform().position(), keep->transform().position())));
            break;
        }
    }
    if (!m_scrollTold) {
        for (const auto* scroll : Object::FindObjectsOfType<presentation::AnimationScrollTexture>()) {
            const engine::rendering::Renderer* target = scroll->r.Get();
            if (target == nullptr || !scroll->gameObject().activeInHierarchy()) {
                continue;
            }
            engine::rendering::MaterialPropertyBlock block;
            target->GetPropertyBlock(block);
            // The offset is read from the renderer's property block, not from its material. Of the
            // scale and offset vector, w is the vertical offset; zero looks the same as a texture
            // that hasn't moved.
            const float offset = block.GetVector(presentation::ShaderTool::MainTexST).w;
            if (offset != 0.0f) {
                m_scrollTold = true;
                report(fmt::format("battle: {} scrolls its texture, offset {:.2f}",
                                   scroll->gameObject().name(), offset));
                break;
            }
        }
    }
    if (!m_fitTold) {
        for (const auto* fit : Object::FindObjectsOfType<presentation::MatScaleOffset>()) {
            const engine::rendering::Renderer* target = fit->renderer.Get();
            if (target == nullptr) {
                continue;
            }
            engine::rendering::MaterialPropertyBlock block;
            target->GetPropertyBlock(block);
            const engine::Vector4 so = block.GetVector(fit->scaleOffsetName);
            // A scale in the property block that differs from the component's own shows that the
            // fit was applied. Only x and y decide; a changed offset alone isn't told, though it
            // is printed with the rest.
            if (so.x != fit->scaleOffset.x || so.y != fit->scaleOffset.y) {
                m_fitTold = true;
                report(fmt::format(
                    "battle: {} texture fitted to its sheet's sprite: scale {:.2f} {:.2f}, offset "
                    "{:.2f} {:.2f}",
                    fit->gameObject().name(), so.x, so.y, so.z, so.w));
                break;
            }
        }
    }
    if (!m_matTold) {
        for (const auto* setter : Object::FindObjectsOfType<presentation::MatPropertySetter>()) {
            // Both lists must hold an entry before front() is called on them below. Only the first
            // property of each is reported.
            if (!setter->mat || setter->dirProperties.empty() || setter->posProperties.empty()) {
                continue;
            }
            const auto& dir = setter->dirProperties.front();
            const auto& pos = setter->posProperties.front();
            const engine::Vector4 d = setter->mat->GetVector(dir.propertyName);
            const engine::Vector4 p = setter->mat->GetVector(pos.propertyName);
            // A direction of zero length is taken as not written yet. The position isn't tested,
            // because the origin is a valid place.
            if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f) {
                continue;
            }
            m_matTold = true;
            report(fmt::format(
                "battle: {} material {} takes {} ({:.2f}, {:.2f}, {:.2f}) and {} ({:.1f}, {:.1f}, "
                "{:.1f})",
                setter->gameObject().name(), setter->mat->name, dir.propertyName, d.x, d.y, d.z,
                pos.propertyName, p.x, p.y, p.z));
            break;
        }
    }
}

// The entry point: runs the checks of WatchEffects, then those that need the client's sprite
// service or the driver object, or that follow an effect through its whole course. Safe to repeat,
// as a told kind is skipped.
void RunDressing::Watch(const framework::Context& client, const engine::GameObject& driver,
                        const Report& report) {
    WatchEffects(report);
    if (!m_sheet) {
        const auto* sprites = client.get<SpriteProxy>();
        for (const auto* pool : engine::Object::FindObjectsOfType<presentation::ParticleSpritePool>()) {
            const std::string name = ShownSheetSprite(*pool);
            // Without the sprite service the reference count couldn't be given, so the sheet stays
            // untold until both are there.
            if (!name.empty() && sprites != nullptr) {
                m_sheet = true;
                const bool poolable = presentation::ParticleSpritePool::CanPool(
                    pool->gameObject().GetComponent<engine::effects::ParticleSystem>());
                const auto* cull = pool->gameObject().GetComponent<presentation::DistanceCull>();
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
    if (!m_stoneTold) {
        m_stones.Any(driver, [&](const presentation::Stone& stone) {
            // Remembers that stone was seen, because the way back shows only in a later call:
            // IsStone true, then false with the clip running, then false with it stopped is told
            // at the third step. A statue that hasn't turned yet reads the same as one that is
            // back, and only this flag tells them apart.
            m_stone = m_stone || stone.IsStone;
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
        // Keeps the first beam as the one to measure and returns false so that the rest are
        // counted too.
        m_beams.Any(driver, [&](const presentation::Beam& each) {
            beam = beam != nullptr ? beam : &each;
            ++beams;
            return false;
        });
        const float amount = beam != nullptr && !beam->EffectMaterials.empty()
                                 ? beam->EffectMaterials.front()->GetFloat(presentation::Beam::kAmount)
                                 : 0.0f;
        // An amount of 0 fits a field that came back as well as one that hasn't dissolved yet, so
        // having reached kGone is kept across calls.
        m_gone = m_gone || amount >= presentation::Beam::kGone;
        if (m_gone && amount == 0.0f && !beam->isRunning()) {
            m_goneTold = true;
            const engine::Transform* parent = beam->transform().parent();
            report(fmt::format("battle: {} dissolved out and in by its clip, {} fields",
                               parent != nullptr ? parent->gameObject().name() : beam->gameObject().name(),
                               beams));
        }
    }
    if (!m_trail) {
        for (const auto* trail : engine::Object::FindObjectsOfType<presentation::MoveableLineRenderer>()) {
            const engine::rendering::LineRenderer* line = trail->line();
            // A line needs two points to show. Both the trail's own count and the positions handed
            // to the line renderer are checked, so points gathered but not yet drawn don't pass.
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
