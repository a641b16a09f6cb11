/*
 * Connects the presentation components and managers to the engine, the content tables and the
 * resource manager. The codecs and the type registration describe how components are read from
 * templates, and the table loading gathers failures as text instead of stopping. StartQuality
 * settles a graphics level from rules, device limit and stored choice. StartAudioAndParticles
 * creates the two managers in the given registry and hands each a loader that asks the resource
 * manager for an asset and answers through a callback, with nullptr standing for failure.
 */
#include "presentation/PresentationServices.h"

#include <array>
#include <optional>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/assets/ResourceManager.h"
#include "config/table/TableManager.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioClipAsset.h"
#include "engine/templates/RecordFields.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/templates/TemplateTypes.h"
#include "framework/base/RegistryBase.h"
#include "presentation/PresentationTables.h"
#include "presentation/audio/PlayerAudios.h"
#include "presentation/audio/UIPlaySound.h"
#include "presentation/camera/CameraEffectManager.h"
#include "presentation/camera/KeepCameraDistance.h"
#include "presentation/effects/EffectTrigger.h"
#include "presentation/effects/ParticleComponent.h"
#include "presentation/effects/ParticleSpritePool.h"
#include "presentation/effects/ParticlesManager.h"
#include "presentation/quality/QualityManager.h"
#include "presentation/quality/QualitySwitchers.h"
#include "presentation/scene/LineRendererStandIn.h"
#include "presentation/scene/SceneEffects.h"
#include "presentation/scene/SceneHelpers.h"
#include "presentation/scene/ShaderTool.h"

namespace kestrow::engine::templates {

// A light setting of a quality level as {"intensity", "lightColor", "indirectMultiplier",
// "environment", "player", "water", "shadow"}; null for a level with none.
template <>
struct FieldCodec<presentation::LightConfig> : RecordCodec<presentation::LightConfig> {
    static const RecordFields<presentation::LightConfig>& Fields() {
        using presentation::LightConfig;
        // Built on the first call and shared by all later ones. Each string is the key in the JSON
        // and is independent of the member beside it: renaming the member leaves existing data
        // readable, while changing the string changes the data format.
        static const auto fields = RecordFields<LightConfig>("a light setting")
                                       .Field("intensity", &LightConfig::intensity)
                                       .Field("lightColor", &LightConfig::lightColor)
                                       .Field("indirectMultiplier", &LightConfig::indirectMultiplier)
                                       .Field("environment", &LightConfig::environment)
                                       .Field("player", &LightConfig::player)
                                       .Field("water", &LightConfig::water)
                                       .Field("shadow", &LightConfig::shadow);
        return fields;
    }
};

// Adds the "no setting" case around the plain codec above, so that one keeps dealing with complete
// records only and null is handled in this one place.
template <>
struct FieldCodec<std::optional<presentation::LightConfig>> {
    static Json Write(const std::optional<presentation::LightConfig>& v, WriteContext& w) {
        return v ? FieldCodec<presentation::LightConfig>::Write(*v, w) : Json(nullptr);
    }
    static void Read(const Json& j, std::optional<presentation::LightConfig>& v, ReadContext& c) {
        // Cleared first, so that a null in the data really leaves the level without a setting even
        // when v held one before the read.
        v.reset();
        if (!j.is_null()) {
            // emplace creates a default LightConfig inside the optional and returns a reference to
            // it, so the record is filled in place without a copy.
            FieldCodec<presentation::LightConfig>::Read(j, v.emplace(), c);
        }
    }
};

// The renderers one quality level keeps, as an array of references; null for a level that
// changes nothing.
template <>
struct FieldCodec<presentation::ParticleQuality> {
    using List = std::vector<Handle<rendering::Renderer>>;
    static Json Write(const presentation::ParticleQuality& v, WriteContext& w) {
        // An empty list and no list are different: a level with an empty list is written by the
        // list codec, and only a level without a list becomes null. Turning an empty list into
        // null would change "keeps no renderers" into "changes nothing".
        return v.renderers ? FieldCodec<List>::Write(*v.renderers, w) : Json(nullptr);
    }
    static void Read(const Json& j, presentation::ParticleQuality& v, ReadContext& c) {
        // As with the light setting, an earlier list must go before null is looked at, or a level
        // meant to change nothing would keep it.
        v.renderers.reset();
        if (!j.is_null()) {
            FieldCodec<List>::Read(j, v.renderers.emplace(), c);
        }
    }
};

// A direction a material takes, from one node towards another: {"propertyName", "start", "end"}.
template <>
struct FieldCodec<presentation::MatPropertySetter::DirProperty>
    : RecordCodec<presentation::MatPropertySetter::DirProperty> {
    static const RecordFields<presentation::MatPropertySetter::DirProperty>& Fields() {
        using P = presentation::MatPropertySetter::DirProperty;
        // start and end are stored as fields of the record; the direction itself is not written,
        // so nothing here depends on where the two nodes stand at load time.
        static const auto fields = RecordFields<P>("a direction property")
                                       .Field("propertyName", &P::propertyName)
                                       .Field("start", &P::start)
                                       .Field("end", &P::end);
        return fields;
    }
};

// A node's position a material takes: {"propertyName", "pos"}.
template <>
struct FieldCodec<presentation::MatPropertySetter::PosProperty>
    : RecordCodec<presentation::MatPropertySetter::PosProperty> {
    static const RecordFields<presentation::MatPropertySetter::PosProperty>& Fields() {
        using P = presentation::MatPropertySetter::PosProperty;
        static const auto fields = RecordFields<P>("a position property")
                                       .Field("propertyName", &P::propertyName)
                                       .Field("pos", &P::pos);
        return fields;
    }
};

}  // namespace kestrow::engine::templates

namespace kestrow::presentation {

namespace {

// Loads the table type T from the table folder, with T::kName serving both as the file name and as
// the label of a failure. A table that throws while it is loaded adds one line and returns
// normally, so the caller can go on with the next one.
template <class T>
void LoadTable(std::vector<std::string>& failures) {
    const auto asset = engine::ContentAssets::ReadBytes(std::string(config::TableManager::TABLE_FOLDER_PATH) +
                                                        std::string(T::kName));
    try {
        config::TableManager::LoadOneTable<T>(asset);
    } catch (const std::exception& e) {
        // The table's name comes first, because the exception's own text need not say which table
        // it was about.
        failures.push_back(fmt::format("{}: {}", T::kName, e.what()));
    }
}

// Indexed by the numeric value of Quality, so the order here has to follow the enumerators. A new
// level needs its name at the matching place, or it is shown as "Unknown".
constexpr std::array<std::string_view, 3> kQualityNames = {"Low", "Middle", "High"};

}  // namespace

std::string_view QualityName(Quality level) {
    const auto index = static_cast<std::size_t>(level);
    // Values outside 0 to 2 give "Unknown" instead of reading past the array. The views point at
    // string literals, so callers may keep them for as long as they like.
    return index < kQualityNames.size() ? kQualityNames[index] : "Unknown";
}

namespace {

// The template fields every effect trigger has.
template <class T>
engine::templates::TypeBuilder<T> TriggerFields(engine::templates::TypeBuilder<T> type) {
    // Takes the builder of one trigger type and returns it with the ten shared fields added, so a
    // caller can chain that type's own fields after them. A field put here appears in all three
    // trigger registrations below; one that belongs to a single trigger should be chained there.
    return type.Field("eventName", &T::eventName)
        .Field("entityID", &T::entityID)
        .Field("onEnableTrigger", &T::onEnableTrigger)
        .Field("eventDelayTrigger", &T::eventDelayTrigger)
        .Field("getCompsAlways", &T::getCompsAlways)
        .Field("waitForFrames", &T::waitForFrames)
        .Field("waitForSeconds", &T::waitForSeconds)
        .Field("intervalTrigger", &T::intervalTrigger)
        .Field("isIntervalSync", &T::isIntervalSync)
        .Field("intervalSyncOffset", &T::intervalSyncOffset);
}

}  // namespace

// Each Add names a component type and returns a builder on which its template fields are chained.
// The type names and field names are data keys like those of the codecs above, so they must agree
// with the templates letter for letter, odd spellings and capitals included. The codec
// specialisations have to stay ahead of this function, since C++ requires a specialisation to be
// declared before the first use that would instantiate the general template.
void RegisterPresentationTemplateTypes(engine::templates::TemplateTypes& types) {
    // The last three fields are given as functions returning a reference to the member rather than
    // as member pointers. The field type is therefore spelled out in the template argument, and
    // the reference lets the field be reached in place in the component.
    types.Add<UIPlaySound>("UIPlaySound")
        .Field("playOnEnable", &UIPlaySound::playOnEnable)
        .Field<int>("audioID", [](UIPlaySound& s) -> int& { return s.m_audioID; })
        .Field<int>("disableAudioID", [](UIPlaySound& s) -> int& { return s.m_disableAudioID; })
        .Field<app::UISoundType>("soundType",
                                 [](UIPlaySound& s) -> app::UISoundType& { return s.m_soundType; });
    // The shared trigger fields go in first; onEnableStopParticle then continues on the builder
    // that TriggerFields returned.
    TriggerFields(types.Add<ParticleTrigger>("ParticleTrigger"))
        .Field("onEnableStopParticle", &ParticleTrigger::onEnableStopParticle);
    // Has no fields beyond the shared ones, so the returned builder is simply dropped.
    TriggerFields(types.Add<TweenTrigger>("TweenTrigger"));
    TriggerFields(types.Add<AnimatorTrigger>("AnimatorTrigger"))
        .Field("noneTriggerName", &AnimatorTrigger::noneTriggerName)
        .Field("animatorTriggerName", &AnimatorTrigger::animatorTriggerName);
    types.Add<DistanceCull>("DistanceCull")
        .Field("cullDistance", &DistanceCull::cullDistance)
        .Field("meshCullDistance", &DistanceCull::meshCullDistance)
        .Field("isStatic", &DistanceCull::isStatic);
    types.Add<TempSetQuality>("TempSetQuality").Field("showFakeShadow", &TempSetQuality::showFakeShadow);
    // Types registered without fields, such as this one and the next, still need their entry: it
    // makes the name known, though no field of theirs is described to the template reader.
    types.Add<AudioListenerMove>("AudioListenerMove");
    types.Add<AvatarFireEffect>("AvatarFireEffect");
    types.Add<KeepCameraDistance>("KeepCameraDistance")
        .Field("baseDistance", &KeepCameraDistance::baseDistance)
        .Field("rate", &KeepCameraDistance::rate);
    types.Add<CameraEffectManager>("CameraEffectManager");
    types.Add<RendererPropertySetter>("RendererPropertySetter")
        .Field("target", &RendererPropertySetter::target);
    types.Add<WeaponAudios>("WeaponAudios");
    types.Add<LineRendererStandIn>("LineRendererStandIn").Field("color", &LineRendererStandIn::color);

    types.Add<UnderWater_PostEffect>("UnderWater_PostEffect")
        .Field("effect", &UnderWater_PostEffect::effect)
        .Field("IsUnderwater", &UnderWater_PostEffect::IsUnderwater)
        .Field("CallWetLens", &UnderWater_PostEffect::CallWetLens);
    types.Add<WaterFog>("WaterFog")
        .Field("FogMaterial", &WaterFog::FogMaterial)
        .Field("scaleFactor", &WaterFog::scaleFactor);
    types.Add<FXAAController>("FXAAController");
    types.Add<ElectricParticleScale>("ElectricParticleScale")
        .Field("originalLength", &ElectricParticleScale::originalLength)
        .Field("scaleNodes", &ElectricParticleScale::scaleNodes)
        .Field("startNode", &ElectricParticleScale::startNode)
        .Field("endNode", &ElectricParticleScale::endNode);
    types.Add<Beam>("Beam")
        .Field("EffectSource", &Beam::EffectSource)
        .Field("EffectSound", &Beam::EffectSound)
        .Field("SourceRenderer", &Beam::SourceRenderer)
        .Field("EffectLength", &Beam::EffectLength);
    types.Add<BeamController>("BeamController")
        .Field("BeamObjects", &BeamController::BeamObjects)
        .Field("EffectSource", &BeamController::EffectSource)
        .Field("EffectSound", &BeamController::EffectSound)
        .Field("PlaySound", &BeamController::PlaySound)
        .Field("EffectLength", &BeamController::EffectLength);
    types.Add<Stone>("Stone")
        .Field("StoneSource", &Stone::StoneSource)
        .Field("StoneSound", &Stone::StoneSound)
        .Field("SourceRenderer", &Stone::SourceRenderer)
        .Field("SourceAnimation", &Stone::SourceAnimation)
        .Field("EffectLength", &Stone::EffectLength);
    // The two property lists hold the DirProperty and PosProperty records whose codecs are at the
    // top; a new member of either record needs its key added there, not here.
    types.Add<MatPropertySetter>("MatPropertySetter")
        .Field("mat", &MatPropertySetter::mat)
        .Field("dirProperties", &MatPropertySetter::dirProperties)
        .Field("posProperties", &MatPropertySetter::posProperties);
    types.Add<MatScaleOffset>("MatScaleOffset")
        .Field("renderer", &MatScaleOffset::renderer)
        .Field("particle", &MatScaleOffset::particle)
        .Field("updateEveryFrame", &MatScaleOffset::updateEveryFrame)
        .Field("updateSpriteBound", &MatScaleOffset::updateSpriteBound)
        .Field("scaleOffset", &MatScaleOffset::scaleOffset)
        .Field("scaleOffsetName", &MatScaleOffset::scaleOffsetName);
    types.Add<AnimationScrollTexture>("AnimationScrollTexture")
        .Field("Speed", &AnimationScrollTexture::Speed)
        .Field("r", &AnimationScrollTexture::r);
    types.Add<ParticleQualityComponent>("ParticleQualityComponent")
        .Field("highQuality", &ParticleQualityComponent::highQuality)
        .Field("middleQuality", &ParticleQualityComponent::middleQuality)
        .Field("lowQuality", &ParticleQualityComponent::lowQuality);
    types.Add<CustomSceneLighting>("CustomSceneLighting")
        .Field("m_allMaterials", &CustomSceneLighting::m_allMaterials)
        .Field("m_sceneMainLight", &CustomSceneLighting::m_sceneMainLight);
    types.Add<ReflectionProbeHelper>("ReflectionProbeHelper")
        .Field("RenderProbe", &ReflectionProbeHelper::RenderProbe)
        .Field("RayLength", &ReflectionProbeHelper::RayLength)
        .Field("RenderDelay", &ReflectionProbeHelper::RenderDelay);
    types.Add<OutlineEffectControler>("OutlineEffectControler");
    types.Add<causticsProjector>("causticsProjector")
        .Field("images", &causticsProjector::images)
        .Field("Delay", &causticsProjector::Delay)
        .Field("CausticIntensity", &causticsProjector::CausticIntensity)
        .Field("HeightCut", &causticsProjector::HeightCut)
        .Field("UnderWaterCut", &causticsProjector::UnderWaterCut)
        .Field("CausticsSize", &causticsProjector::CausticsSize);
    types.Add<MoveableLineRenderer>("MoveableLineRenderer")
        .Field("LineRendererPrefab", &MoveableLineRenderer::LineRendererPrefab)
        .Field("MinVertexDistance", &MoveableLineRenderer::MinVertexDistance)
        .Field("LifeTime", &MoveableLineRenderer::LifeTime)
        .Field("Scale", &MoveableLineRenderer::Scale)
        .Field("Speed", &MoveableLineRenderer::Speed)
        .Field("Height", &MoveableLineRenderer::Height)
        .Field("Gravity", &MoveableLineRenderer::Gravity);
    // The sheet's sprite comes from the atlas service: by the sheet's own entry 0, or by id.
    types.Add<ParticleSpritePool>("ParticleSpritePool")
        .Field("spriteGUID", &ParticleSpritePool::m_spriteGUID);

    // The map's quality switchers and light helpers.
    types.Add<QualitySwitcher>("QualitySwitcher")
        .Field("enableLow", &QualitySwitcher::enableLow)
        .Field("enableVeryLow", &QualitySwitcher::enableVeryLow)
        .Field("targets", &QualitySwitcher::targets)
        .Field("highQuality", &QualitySwitcher::highQuality)
        .Field("middleQuality", &QualitySwitcher::middleQuality)
        .Field("lowQuality", &QualitySwitcher::lowQuality);
    types.Add<PostProcessQualitySwitcher>("PostProcessQualitySwitcher")
        .Field("enableLow", &PostProcessQualitySwitcher::enableLow)
        .Field("enableVeryLow", &PostProcessQualitySwitcher::enableVeryLow)
        .Field("highProfile", &PostProcessQualitySwitcher::highProfile)
        .Field("middleProfile", &PostProcessQualitySwitcher::middleProfile)
        .Field("lowProfile", &PostProcessQualitySwitcher::lowProfile);
    types.Add<LightConfigQualitySwitcher>("LightConfigQualitySwitcher")
        .Field("enableLow", &LightConfigQualitySwitcher::enableLow)
        .Field("enableVeryLow", &LightConfigQualitySwitcher::enableVeryLow)
        .Field("highQuality", &LightConfigQualitySwitcher::highQuality)
        .Field("middleQuality", &LightConfigQualitySwitcher::middleQuality)
        .Field("lowQuality", &LightConfigQualitySwitcher::lowQuality);
    types.Add<LightConfigRuntime>("LightConfigRuntime")
        .Field("indirectMultiplier", &LightConfigRuntime::indirectMultiplier);
    types.Add<FakeGlobalPointLight>("FakeGlobalPointLight")
        .Field("Radias", &FakeGlobalPointLight::Radias)
        .Field("Color", &FakeGlobalPointLight::Color)
        .Field("Strength", &FakeGlobalPointLight::Strength);
    types.Add<OceanSurportDetect>("OceanSurportDetect")
        .Field("m_lowQualityOcean", &OceanSurportDetect::m_lowQualityOcean)
        .Field("m_highQualityOcean", &OceanSurportDetect::m_highQualityOcean);
}

// Returns the failures in load order; an empty result means that no table threw. The loads do not
// depend on each other's success: if the first and the fourth fail, the result has two lines and
// the other three tables are still loaded. A new presentation table needs its own line here to be
// loaded with the rest.
std::vector<std::string> LoadPresentationTables() {
    std::vector<std::string> failures;
    LoadTable<TableAudio>(failures);
    LoadTable<TableRoleAudio>(failures);
    LoadTable<TableGunAudio>(failures);
    LoadTable<TableEffectCfg>(failures);
    LoadTable<TableDeviceQuality>(failures);
    return failures;
}

// The result is inverted compared with most optionals: a string is the reason for failure and
// nullopt means success. Both failures return before the manager is created, so unusable rules
// leave the registry untouched by this call.
std::optional<std::string> StartQuality(framework::RegistryBase& registry,
                                        std::optional<std::string_view> rulesText,
                                        std::optional<Quality> storedChoice,
                                        const std::function<void(std::string_view)>& report) {
    // Absent text gets its own message with the expected path, since there is nothing for Parse to
    // report on.
    if (!rulesText) {
        return fmt::format("the quality rules {} are missing", QualityConfig::kPath);
    }
    std::string error;
    std::optional<QualityConfig> rules = QualityConfig::Parse(*rulesText, &error);
    if (!rules) {
        return error;
    }
    QualityManager& quality = QualityManager::CreateIn(registry);
    // Must come before MaxSettings is read below, because the device limit is the outcome of this
    // check. The rules are moved into the manager and must not be used here afterwards.
    quality.CheckQuality(std::move(*rules));
    // The stored choice can lower the level but never lift it above the device limit. With a limit
    // of Middle, a stored High gives Middle, a stored Low gives Low, and no stored choice gives
    // Middle. This relies on the enumerators rising from Low to High.
    const Quality level = std::min(quality.MaxSettings(), storedChoice.value_or(quality.MaxSettings()));
    quality.SetQuality(level, true, false);
    // Reporting is optional, and calling an empty std::function would throw. The level is read
    // back from the manager, so the line shows what is in force after SetQuality, for example
    // "graphics quality: Low (device limit Middle, low memory)".
    if (report) {
        report(fmt::format("graphics quality: {} (device limit {}{})", QualityName(quality.CurrentSetting()),
                           QualityName(quality.MaxSettings()), quality.isLowMemory() ? ", low memory" : ""));
    }
    return std::nullopt;
}

void StartAudioAndParticles(framework::RegistryBase& registry,
                            const std::shared_ptr<app::ResourceManager>& resources) {
    // The loaders below are kept by the managers, so they hold only a weak reference: a shared one
    // would keep the resource manager alive for as long as the managers hold their loaders. If
    // resources is null, the weak reference is empty and each request is answered with nullptr.
    const std::weak_ptr<app::ResourceManager> weak = resources;
    AudioManager& audio = AudioManager::CreateIn(registry);
    audio.SetClipLoader([weak](const std::string& path, std::function<void(AudioClipPtr)> done) {
        // Locked anew for each request; the strong reference lasts only until this call returns
        // and is not passed on to the callback.
        const auto loader = weak.lock();
        if (!loader) {
            // A request made after the resource manager has gone is still answered, so the asker
            // is not left waiting for a clip that cannot come.
            done(nullptr);
            return;
        }
        // path and done are captured by value, because the callback may run after this function
        // has returned and references to its parameters would then dangle.
        loader->GetResourceByPathAsync(path, [path, done](const app::AsyncResourcePtr& ar) {
            // Both the request object and its asset are tested before the asset is dereferenced;
            // if either is missing, the answer is nullptr.
            done(ar && ar->loadedAsset ? engine::audio::ReadAudioClip(*ar->loadedAsset, path) : nullptr);
        });
    });
    ParticlesManager& particles = ParticlesManager::CreateIn(registry);
    // Follows the clip loader's pattern, but the asset is turned into a template object, which
    // needs the engine's type table and can fail on its content as well as on a missing file.
    particles.SetTemplateLoader(
        [weak](const std::string& path, std::function<void(engine::Handle<engine::GameObject>)> done) {
            const auto loader = weak.lock();
            if (!loader) {
                done(nullptr);
                return;
            }
            loader->GetResourceByPathAsync(path, [path, done](const app::AsyncResourcePtr& ar) {
                // A missing asset is answered without a log line here; only a template that was
                // loaded but could not be read is logged below.
                if (!ar || !ar->loadedAsset) {
                    done(nullptr);
                    return;
                }
                try {
                    // ReadTemplateAsset returns a reference, and the handle is made from that
                    // object's address, so no copy of the template is made here. The type table is
                    // taken from the engine that is current when the asset arrives, not when the
                    // loader was installed.
                    done(&engine::templates::ReadTemplateAsset(*ar->loadedAsset, path,
                                                               engine::Engine::Current().templateTypes()));
                } catch (const std::exception& e) {
                    // The path is added because the exception's text need not name the template.
                    // The error ends as a log line and a null answer instead of travelling on into
                    // the resource manager that runs this callback.
                    engine::LogError(fmt::format("effect template {}: {}", path, e.what()));
                    done(nullptr);
                }
            });
        });
    // Comes after the template loader is set, so that any effect requested from Init onwards finds
    // a loader in place.
    particles.Init();
}

}  // namespace kestrow::presentation
