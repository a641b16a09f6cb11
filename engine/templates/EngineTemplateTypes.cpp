// The engine's components as templates hold them. Clips and materials are written inline (see
// their codecs); controllers and meshes are not fields here: they reach a component through the
// asset loader.

#include <memory>
#include <utility>

#include "engine/Camera.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/rendering/CameraEffects.h"
#include "engine/rendering/CameraShake.h"
#include "engine/rendering/Lighting.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "engine/templates/RecordFields.h"
#include "engine/templates/TemplateTypes.h"
#include "engine/tween/TweenAnimation.h"

namespace kestrow::engine::templates {

// A sheet sprite as {"name", "uv"}: the outline may be left out until a sprite service fills it.
template <>
struct FieldCodec<effects::SheetSprite> : RecordCodec<effects::SheetSprite> {
    // Built on the first call and kept for the life of the program, so every read and write of a
    // sprite shares one table. RecordCodec calls this by name, which is why it must be static and
    // return a reference.
    static const RecordFields<effects::SheetSprite>& Fields() {
        static const auto fields = RecordFields<effects::SheetSprite>("a sheet sprite")
                                       .Field("name", &effects::SheetSprite::name)
                                       .Field("uv", &effects::SheetSprite::uv);
        return fields;
    }
};

// An entry of the sheet: null for an empty one.
template <>
struct FieldCodec<std::shared_ptr<const effects::SheetSprite>> {
    // An empty entry is written as null instead of being left out, so the entries after it keep
    // their places in the sheet when the text is read back.
    static Json Write(const std::shared_ptr<const effects::SheetSprite>& v, WriteContext& w) {
        return v ? FieldCodec<effects::SheetSprite>::Write(*v, w) : Json(nullptr);
    }
    static void Read(const Json& j, std::shared_ptr<const effects::SheetSprite>& v, ReadContext& c) {
        // Cleared before anything is read, so null in the text gives an empty entry even if v held
        // a sprite before.
        v.reset();
        if (j.is_null()) {
            return;
        }
        // The sprite is filled as a local value first because the entry points to a const one,
        // which can't be changed field by field once it is shared.
        effects::SheetSprite sprite;
        FieldCodec<effects::SheetSprite>::Read(j, sprite, c);
        // RecordFields treats each key as optional, so a record such as {"uv": ...} gets this far
        // without an error. Testing for an empty name catches both a missing "name" and one given
        // as "".
        if (sprite.name.empty()) {
            c.Fail("a sheet sprite needs a \"name\"");
        }
        v = std::make_shared<const effects::SheetSprite>(std::move(sprite));
    }
};

// The sprite-sheet module as {"enabled", "sprites"}.
template <>
struct FieldCodec<effects::ParticleTextureSheetAnimation>
    : RecordCodec<effects::ParticleTextureSheetAnimation> {
    static const RecordFields<effects::ParticleTextureSheetAnimation>& Fields() {
        using effects::ParticleTextureSheetAnimation;
        // "sprites" goes through the codec of its own type, and its entries through the nullable
        // sprite codec above; that codec has to be declared before this table uses it.
        static const auto fields = RecordFields<ParticleTextureSheetAnimation>("a sprite sheet")
                                       .Field("enabled", &ParticleTextureSheetAnimation::enabled)
                                       .Field("sprites", &ParticleTextureSheetAnimation::sprites);
        return fields;
    }
};

namespace {

// Adds the rows shared by the renderer types, so a key such as "sortingOrder" means the same in
// each of them. The builder comes in and goes out by value, which lets a caller chain the type's
// own rows after the shared ones. R has to derive from Renderer, since the rows point at
// Renderer's members.
template <class R>
TypeBuilder<R> RendererFields(TypeBuilder<R> type) {
    using rendering::Renderer;
    // Materials sit behind a getter and a setter, so they need a Property with two functions
    // instead of a member pointer. The word "template" before Property is required: the builder's
    // type depends on R, and without it the compiler would take the "<" for a comparison.
    return type.Field("sortingLayerName", &Renderer::sortingLayerName)
        .Field("sortingLayerID", &Renderer::sortingLayerID)
        .Field("sortingOrder", &Renderer::sortingOrder)
        .Field("lightmapIndex", &Renderer::lightmapIndex)
        .Field("lightmapScaleOffset", &Renderer::lightmapScaleOffset)
        .Field("receiveShadows", &Renderer::receiveShadows)
        .Field("shadowCastingMode", &Renderer::shadowCastingMode)
        .template Property<std::vector<std::shared_ptr<rendering::Material>>>(
            "sharedMaterials", [](const R& r) { return r.sharedMaterials(); },
            [](R& r, const std::vector<std::shared_ptr<rendering::Material>>& m) {
                r.SetSharedMaterials(m);
            });
}

// The particle system's main module, field by field.
template <class M>
std::function<M&(effects::ParticleSystem&)> Main(M effects::ParticleSystemMain::*member) {
    // The explicit "-> M&" matters: without it the lambda would return a copy, and a value read
    // from a template would never reach the particle system. Only the member pointer is captured,
    // so the function works for whichever system it is given.
    return [member](effects::ParticleSystem& p) -> M& { return p.main.*member; };
}

}  // namespace

// Fills the table that template reading and writing look types up in, so it has to run before
// either. The strings are part of the file format: the reader finds a component by its registered
// name and a value by its row's key. Renaming a C++ member is harmless as long as its string
// stays, while changing a string makes templates that use the old one fail to load. A component
// whose type is absent from the table can't be written at all.
void RegisterEngineTypes(TemplateTypes& types) {
    using namespace physics;
    types.Add<BoxCollider>("BoxCollider")
        .Field("isTrigger", &BoxCollider::isTrigger)
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    // Each collider names "isTrigger" and "center" for itself; there is no shared helper as there
    // is for renderers, so a new row common to colliders must be added to each type.
    types.Add<SphereCollider>("SphereCollider")
        .Field("isTrigger", &SphereCollider::isTrigger)
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    // Unlike the colliders around it, this type has no "isTrigger" row.
    types.Add<CharacterController>("CharacterController")
        .Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("collisionMask", &CharacterController::collisionMask);
    types.Add<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", &CapsuleCollider::isTrigger)
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    types.Add<MeshCollider>("MeshCollider").Field("isTrigger", &MeshCollider::isTrigger);
    // Mass and the drags are plain members, while the two flags are reached through setters, so
    // reading a template runs SetIsKinematic and SetUseGravity instead of storing a bool directly.
    // Property setters take their value by const reference, hence "const bool&".
    types.Add<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Property<bool>(
            "isKinematic", [](const Rigidbody& r) { return r.isKinematic(); },
            [](Rigidbody& r, const bool& k) { r.SetIsKinematic(k); })
        .Property<bool>(
            "useGravity", [](const Rigidbody& r) { return r.useGravity(); },
            [](Rigidbody& r, const bool& g) { r.SetUseGravity(g); });
    // Every row here is a member pointer, so the joint is filled by plain assignment, one field at
    // a time, with no setter called between them.
    types.Add<CharacterJoint>("CharacterJoint")
        .Field("connectedBody", &CharacterJoint::connectedBody)
        .Field("anchor", &CharacterJoint::anchor)
        .Field("axis", &CharacterJoint::axis)
        .Field("swingAxis", &CharacterJoint::swingAxis)
        .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
        .Field("swing1Limit", &CharacterJoint::swing1Limit)
        .Field("swing2Limit", &CharacterJoint::swing2Limit)
        .Field("enableCollision", &CharacterJoint::enableCollision);

    types.Add<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask);
    // A type with no rows still has to be added, or a template holding it could be neither read
    // nor written. Such a component is written with its type, id and enabled flag, and with
    // "fields" as an empty object.
    types.Add<rendering::GUILayer>("GUILayer");
    types.Add<rendering::FlareLayer>("FlareLayer");
    types.Add<rendering::ContrastEnhance>("ContrastEnhance");
    types.Add<rendering::ColorCorrectionCurves>("ColorCorrectionCurves");
    types.Add<rendering::VignetteAndChromaticAberration>("VignetteAndChromaticAberration")
        .Field("intensity", &rendering::VignetteAndChromaticAberration::intensity)
        .Field("chromaticAberration", &rendering::VignetteAndChromaticAberration::chromaticAberration)
        .Field("blur", &rendering::VignetteAndChromaticAberration::blur);
    // The Min and Max values are separate rows and nothing here compares them, so a template may
    // give one without the other; the one left out keeps the value the component was created with.
    types.Add<rendering::NoiseAndScratches>("NoiseAndScratches")
        .Field("grainIntensityMin", &rendering::NoiseAndScratches::grainIntensityMin)
        .Field("grainIntensityMax", &rendering::NoiseAndScratches::grainIntensityMax)
        .Field("grainSize", &rendering::NoiseAndScratches::grainSize)
        .Field("scratchIntensityMin", &rendering::NoiseAndScratches::scratchIntensityMin)
        .Field("scratchIntensityMax", &rendering::NoiseAndScratches::scratchIntensityMax)
        .Field("scratchFPS", &rendering::NoiseAndScratches::scratchFPS)
        .Field("scratchJitter", &rendering::NoiseAndScratches::scratchJitter);
    // Registered by name alone, so a template records that the component is there and whether it
    // is enabled, but none of its settings.
    types.Add<rendering::CameraShake>("CameraShake");
    types.Add<rendering::Antialiasing>("Antialiasing");
    types.Add<rendering::PostProcessLayer>("PostProcessLayer");
    types.Add<rendering::PostProcessVolume>("PostProcessVolume")
        .Field("profile", &rendering::PostProcessVolume::profile);

    using namespace rendering;
    // MeshRenderer adds nothing to the shared rows, so the returned builder is dropped. The rows
    // were already added to the registered type by the calls themselves.
    RendererFields(types.Add<MeshRenderer>("MeshRenderer"));
    // The shared helper returns a builder for SkinnedMeshRenderer, not for Renderer, which is what
    // allows a row for a member of the derived class to follow it.
    RendererFields(types.Add<SkinnedMeshRenderer>("SkinnedMeshRenderer"))
        .Field("quality", &SkinnedMeshRenderer::quality);
    types.Add<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("cullingMask", &Light::cullingMask)
        .Field("shadows", &Light::shadows);
    types.Add<Projector>("Projector").Field("material", &Projector::material);
    // "positions" is handed to SetPositions as one whole list, so a template gives all the points
    // of the line together and can't change a single one.
    RendererFields(types.Add<LineRenderer>("LineRenderer"))
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Property<std::vector<Vector3>>(
            "positions", [](const LineRenderer& l) { return l.positions(); },
            [](LineRenderer& l, const std::vector<Vector3>& p) { l.SetPositions(p); });
    // The widths are members of TrailRenderer itself, separate from the line's members of the same
    // names, so both types list them.
    RendererFields(types.Add<TrailRenderer>("TrailRenderer"))
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting)
        .Field("autodestruct", &TrailRenderer::autodestruct);

    using effects::ParticleSystem;
    using effects::ParticleSystemMain;
    // The main module's values are flattened: "duration" or "startSize" stands directly in the
    // component's "fields", not under a "main" object. Main() turns each module member into an
    // accessor on the particle system, as a plain member pointer can't reach through p.main. The
    // sprite sheet is the exception and stays a nested record, for example
    // "textureSheetAnimation": {"enabled": true}, read by its codec above.
    types.Add<ParticleSystem>("ParticleSystem")
        .Field("duration", Main(&ParticleSystemMain::duration))
        .Field("loop", Main(&ParticleSystemMain::loop))
        .Field("startDelay", Main(&ParticleSystemMain::startDelay))
        .Field("startLifetime", Main(&ParticleSystemMain::startLifetime))
        .Field("startSpeed", Main(&ParticleSystemMain::startSpeed))
        .Field("startSize", Main(&ParticleSystemMain::startSize))
        .Field("startColor", Main(&ParticleSystemMain::startColor))
        .Field("simulationSpeed", Main(&ParticleSystemMain::simulationSpeed))
        .Field("playOnAwake", Main(&ParticleSystemMain::playOnAwake))
        .Field("maxParticles", Main(&ParticleSystemMain::maxParticles))
        .Field("useUnscaledTime", Main(&ParticleSystemMain::useUnscaledTime))
        .Field("textureSheetAnimation", &ParticleSystem::textureSheetAnimation);
    // Drawing settings belong to this separate component, so a template lists it beside the
    // ParticleSystem, with its own id and enabled flag.
    RendererFields(types.Add<effects::ParticleSystemRenderer>("ParticleSystemRenderer"));

    using audio::AudioSource;
    types.Add<AudioSource>("AudioSource")
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("priority", &AudioSource::priority)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("clip", &AudioSource::clip);
    types.Add<audio::AudioListener>("AudioListener");

    using animation::Animation;
    using ClipList = std::vector<std::shared_ptr<const animation::AnimationClip>>;
    // "clip" is the single clip member, while "clips" stands for the whole set of states. They are
    // independent rows: setting one here does not fill in the other.
    types.Add<Animation>("Animation")
        .Field("clip", &Animation::clip)
        .Field("wrapMode", &Animation::wrapMode)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Property<ClipList>(
            "clips",
            [](const Animation& a) {
                // Only the clip of each state is collected, in the order of states(), so other
                // settings of a state are not part of the template.
                ClipList clips;
                for (const auto& state : a.states()) {
                    clips.push_back(state.clip);
                }
                return clips;
            },
            [](Animation& a, const ClipList& clips) {
                // Clips are added to those the component already has; nothing is removed first.
                // Each state takes the name of its clip.
                for (const auto& clip : clips) {
                    // An entry can be null, and the call below reads clip->name, so empty entries
                    // are skipped.
                    if (clip) {
                        a.AddClip(clip, clip->name);
                    }
                }
            });

    // A tween of the template, restarted by its owner (an effect trigger, a screen).
    types.Add<tween::TweenAnimation>("TweenAnimation");

    using animation::Animator;
    // The controller and the speed go through the animator's own setters, so it is told of each
    // change; the culling mode is simply stored.
    types.Add<Animator>("Animator")
        .Field("cullingMode", &Animator::cullingMode)
        .Property<std::shared_ptr<animation::RuntimeAnimatorController>>(
            "controller", [](const Animator& a) { return a.runtimeAnimatorController(); },
            [](Animator& a, const std::shared_ptr<animation::RuntimeAnimatorController>& c) {
                a.SetRuntimeAnimatorController(c);
            })
        .Property<float>(
            "speed", [](const Animator& a) { return a.speed(); },
            [](Animator& a, const float& s) { a.SetSpeed(s); });
}

}  // namespace kestrow::engine::templates
