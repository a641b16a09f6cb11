/*
 * Runs small scene effects frame by frame: underwater image and wet lens, water fog, anti-aliasing
 * in the hall, electric arcs stretched between two points, beam dissolves and stone turns. Beams
 * and stone turns share one pattern: a public call starts a Transition through Begin, which takes
 * the sound's length when one plays, and Update keeps calling Step until the time is spent and the
 * final value is set. BeamController drives many beams with one common length.
 * UnderWater_PostEffect publishes itself in the registry so that other code can find it.
 */
#include "presentation/scene/SceneEffects.h"

#include "framework/registry/GameFacade.h"

#include <array>
#include <optional>
#include <string_view>
#include <typeindex>
#include <utility>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/rendering/RenderTexture.h"
#include "framework/base/RegistryBase.h"
#include "presentation/quality/QualityManager.h"
#include "presentation/scene/ShaderTool.h"

namespace kestrow::presentation {

namespace {

// The service is a handle to the component, not the component itself. In casts the untyped result
// back to this exact type, so the key, the cast and the object stored in Awake must keep the same
// type.
const std::type_index kUnderWaterKey = typeid(engine::Handle<UnderWater_PostEffect>);

}  // namespace

UnderWater_PostEffect* UnderWater_PostEffect::In(const framework::RegistryBase& registry) {
    const auto* slot =
        static_cast<const engine::Handle<UnderWater_PostEffect>*>(registry.FindService(kUnderWaterKey));
    return slot != nullptr ? slot->Get() : nullptr;
}

void UnderWater_PostEffect::Awake() {
    CurrentIntensity = 0.0f;
    if (framework::GameFacade* registry = framework::ContextOf(*this).registryOrNull()) {
        registry->SetService(kUnderWaterKey, std::make_shared<engine::Handle<UnderWater_PostEffect>>(this));
    }
}

void UnderWater_PostEffect::WetLensFx() {
    // A call during a running fade is ignored, so the intensity is not pushed back to 1.
    if (!GetOutOfWater) {
        GetOutOfWater = true;
        CurrentIntensity = 1.0f;
    }
}

void UnderWater_PostEffect::Update() {
    // CallWetLens is a one-shot request: it is cleared here, and the fade takes its first step in
    // this same update.
    if (CallWetLens) {
        CallWetLens = false;
        WetLensFx();
    }
    if (!GetOutOfWater) {
        return;
    }
    // Falls linearly, so a full fade lasts 1 / kWetLensFadePerSecond seconds; the clamp below
    // keeps a long frame from leaving it negative.
    CurrentIntensity -= kWetLensFadePerSecond * engine::Time::deltaTime();
    if (CurrentIntensity <= 0.0f) {
        CurrentIntensity = 0.0f;
        GetOutOfWater = false;
    }
}

void UnderWater_PostEffect::OnRenderImage(const engine::rendering::RenderTexture& source,
                                          engine::rendering::RenderTexture& destination) {
    if (!effect) {
        // Pass the image on: an effect without its material must not blank the screen.
        engine::rendering::Graphics::Blit(source, destination, nullptr);
        return;
    }
    effect->SetFloat("_Bypass", IsUnderwater ? 0.0f : 1.0f);
    effect->SetFloat("_WetLensIntensity", CurrentIntensity);
    engine::rendering::Graphics::Blit(source, destination, effect.get());
}

void WaterFog::OnEnable() {
    waterFogObj = gameObject().GetComponent<engine::rendering::MeshRenderer>();
    if (!waterFogObj) {
        engine::LogError(kNoMesh);
    }
    if (engine::Camera* camera = engine::Camera::main()) {
        // Only the depth bit is added, so other texture modes already set on the main camera stay.
        if ((camera->depthTextureMode & engine::Camera::kDepthTexture) == 0) {
            camera->depthTextureMode |= engine::Camera::kDepthTexture;
        }
    }
    if (engine::rendering::MeshRenderer* renderer = waterFogObj.Get()) {
        renderer->SetSharedMaterial(FogMaterial);
    }
}

void WaterFog::Update() {
    engine::rendering::MeshRenderer* renderer = waterFogObj.Get();
    if (renderer == nullptr || !renderer->sharedMaterial()) {
        return;
    }
    const engine::Vector3 at = transform().position();
    const engine::Vector3 scale = transform().lossyScale();
    constexpr float kSixth = 1.0f / 6.0f;
    // The fourth component is half the mean scale times scaleFactor: a scale of (2, 4, 6) sums to
    // 12, and 12 / 6 gives 2.
    renderer->material()->SetVector(
        "FogParam", engine::Vector4(at.x, at.y, at.z, (scale.x + scale.y + scale.z) * kSixth * scaleFactor));
}

void FXAAController::Update() {
    // The lookup happens once even if it finds nothing, so an Antialiasing added after the first
    // update is not noticed.
    if (!m_looked) {
        m_looked = true;
        m_fxaa = gameObject().GetComponent<engine::rendering::Antialiasing>();
    }
    engine::rendering::Antialiasing* fxaa = m_fxaa.Get();
    if (fxaa == nullptr) {
        return;
    }
    const QualityManager* quality = framework::ContextOf(*this).get<QualityManager>();
    const bool inHall = quality != nullptr && quality->isInHall();
    if (fxaa->enabled() != inHall) {
        fxaa->SetEnabled(inHall);
    }
}

void ElectricParticleScale::Awake() {
    m_lengths.clear();
    for (const auto& handle : scaleNodes) {
        const engine::effects::ParticleSystemRenderer* node = handle.Get();
        if (node == nullptr) {
            // A missing node still takes a slot, because Show pairs scaleNodes and m_lengths by
            // index.
            m_lengths.push_back(0.0f);
        } else if (node->renderMode == engine::effects::ParticleSystemRenderMode::Stretch) {
            m_lengths.push_back(node->lengthScale);
        } else {
            m_lengths.push_back(node->transform().localScale().z);
        }
    }
}

// Scaling starts from the lengths recorded in Awake, not the current ones, so repeated calls do
// not compound. With originalLength 5 and points 10 apart the factor is 2, and a recorded length
// of 1.5 becomes 3.
void ElectricParticleScale::Show(const engine::Vector3& begin, const engine::Vector3& end) {
    transform().SetPosition(begin);
    transform().LookAt(end);
    if (engine::Transform* start = startNode.Get()) {
        start->SetPosition(begin);
    }
    if (engine::Transform* finish = endNode.Get()) {
        finish->SetPosition(end);
    }
    if (originalLength <= 0.0f) {
        return;
    }
    const float factor = engine::Vector3::Distance(begin, end) / originalLength;
    // Checks both sizes, so nodes appended after Awake are skipped rather than read past
    // m_lengths.
    for (std::size_t i = 0; i < scaleNodes.size() && i < m_lengths.size(); ++i) {
        engine::effects::ParticleSystemRenderer* node = scaleNodes[i].Get();
        if (node == nullptr) {
            continue;
        }
        if (node->renderMode == engine::effects::ParticleSystemRenderMode::Stretch) {
            node->lengthScale = m_lengths[i] * factor;
        } else {
            engine::Vector3 scale = node->transform().localScale();
            scale.z = m_lengths[i] * factor;
            node->transform().SetLocalScale(scale);
        }
    }
}

void ElectricParticleScale::RemapReferences(const engine::InstantiateMap& map) {
    for (auto& node : scaleNodes) {
        node = map.Remap(node);
    }
    startNode = map.Remap(startNode);
    endNode = map.Remap(endNode);
}

// With length 2 and remaining 0.5 the fraction is 0.25, so a rising value is 0.75 and a falling
// one 0.25. A length of zero counts as finished: 1 rising, 0 falling.
float Transition::Value(bool rising) const {
    const float fraction = length > 0.0f ? remaining / length : 0.0f;
    return rising ? 1.0f - fraction : fraction;
}

namespace {

// Plays the clip once on the source and gives its length; nothing unless both are set.
std::optional<float> PlayOnce(const engine::Handle<engine::audio::AudioSource>& source,
                              const std::shared_ptr<const engine::audio::AudioClip>& clip) {
    engine::audio::AudioSource* playing = source.Get();
    if (playing == nullptr || !clip) {
        return std::nullopt;
    }
    playing->PlayOneShot(clip);
    return clip->length;
}

}  // namespace

void Beam::Start() {
    if (engine::rendering::Renderer* renderer = SourceRenderer.Get()) {
        EffectMaterials = renderer->materials();
    }
}

void Beam::BeamOut(bool destroy) {
    Begin(true, destroy);
}

void Beam::BeamIn() {
    Begin(false, false);
}

// A sound that plays overwrites EffectLength, and the new value stays for later runs. Calling this
// during a transition restarts it at full length, and the direct Step shows the starting amount
// without waiting for Update.
void Beam::Begin(bool out, bool destroy) {
    if (const auto length = PlayOnce(EffectSource, EffectSound)) {
        EffectLength = *length;
    }
    m_out = out;
    m_destroy = destroy;
    m_transition = {true, EffectLength, EffectLength};
    Step();
}

void Beam::Update() {
    if (m_transition.running) {
        Step();
    }
}

void Beam::Step() {
    // The amount is set before time is taken off, so the first step shows the exact start. With
    // length 1 and frames of 0.5 s, beaming out gives 0, then 0.5, then the end value below.
    if (m_transition.remaining > 0.0f) {
        SetAmount(m_transition.Value(m_out));
        m_transition.remaining -= engine::Time::deltaTime();
        return;
    }
    m_transition.running = false;
    SetAmount(m_out ? kGone : 0.0f);
    if (m_out && m_destroy) {
        engine::Object::Destroy(&gameObject());
    }
}

void Beam::SetAmount(float amount) {
    for (const auto& material : EffectMaterials) {
        material->SetFloat(kAmount, amount);
    }
}

void Beam::RemapReferences(const engine::InstantiateMap& map) {
    EffectSource = map.Remap(EffectSource);
    SourceRenderer = map.Remap(SourceRenderer);
}

void BeamController::Start() {
    if (BeamObjects.empty()) {
        for (Beam* beam : gameObject().GetComponentsInChildren<Beam>(true)) {
            BeamObjects.emplace_back(beam);
        }
    }
}

// Unlike Beam::Begin, this leaves EffectLength alone, so the controller's own length applies again
// once no sound plays.
float BeamController::Length() {
    if (PlaySound) {
        if (const auto length = PlayOnce(EffectSource, EffectSound)) {
            return *length;
        }
    }
    return EffectLength;
}

void BeamController::BeamOut(bool destroy) {
    // Taken once before the loop, so one sound covers the whole group. Each beam's EffectLength is
    // replaced, but a beam with its own sound still takes that sound's length in Begin.
    const float length = Length();
    for (const auto& handle : BeamObjects) {
        if (Beam* beam = handle.Get()) {
            beam->EffectLength = length;
            beam->BeamOut(destroy);
        }
    }
}

void BeamController::BeamIn() {
    const float length = Length();
    for (const auto& handle : BeamObjects) {
        if (Beam* beam = handle.Get()) {
            beam->EffectLength = length;
            beam->BeamIn();
        }
    }
}

bool BeamController::OnAnimationEvent(const engine::animation::AnimationEvent& event) {
    static constexpr std::array<std::pair<std::string_view, void (*)(BeamController&)>, 2> kCalls{{
        {"BeamOut", [](BeamController& c) { c.BeamOut(false); }},
        {"BeamIn", [](BeamController& c) { c.BeamIn(); }},
    }};
    for (const auto& [name, call] : kCalls) {
        if (event.functionName == name) {
            call(*this);
            return true;
        }
    }
    return false;
}

void BeamController::RemapReferences(const engine::InstantiateMap& map) {
    for (auto& beam : BeamObjects) {
        beam = map.Remap(beam);
    }
    EffectSource = map.Remap(EffectSource);
}

void Stone::TurnToStone(float length) {
    EffectLength = length;
    TurnToStone();
}

void Stone::TurnToStone() {
    if (IsStone) {
        return;
    }
    // Set at the start of the turn, so further calls are refused while it hardens; the clips also
    // freeze before the first step.
    IsStone = true;
    SetClipSpeed(0.0f);
    m_toFlesh = false;
    Begin();
}

void Stone::StoneToFlesh(float length) {
    EffectLength = length;
    StoneToFlesh();
}

void Stone::StoneToFlesh() {
    if (!IsStone) {
        return;
    }
    // IsStone stays true until the last step, so TurnToStone is refused on the way back, while
    // another StoneToFlesh starts the turn again.
    m_toFlesh = true;
    Begin();
}

bool Stone::OnAnimationEvent(const engine::animation::AnimationEvent& event) {
    static constexpr std::array<std::pair<std::string_view, void (*)(Stone&, float)>, 2> kCalls{{
        {"TurnToStone",
         [](Stone& s, float length) { length > 0.0f ? s.TurnToStone(length) : s.TurnToStone(); }},
        {"StoneToFlesh",
         [](Stone& s, float length) { length > 0.0f ? s.StoneToFlesh(length) : s.StoneToFlesh(); }},
    }};
    // A positive parameter is the turn's length; none keeps the one set.
    for (const auto& [name, call] : kCalls) {
        if (event.functionName == name) {
            call(*this, event.floatParameter);
            return true;
        }
    }
    return false;
}

void Stone::Begin() {
    if (const auto length = PlayOnce(StoneSource, StoneSound)) {
        EffectLength = *length;
    }
    m_transition = {true, EffectLength, EffectLength};
    Step();
}

void Stone::Update() {
    if (m_transition.running) {
        Step();
    }
}

void Stone::Step() {
    if (m_transition.remaining > 0.0f) {
        // The amount is 1 for flesh and 0 for stone: with a quarter of the time left, turning to
        // stone gives 0.25 and returning gives 0.75.
        SetAmount(m_transition.Value(m_toFlesh));
        m_transition.remaining -= engine::Time::deltaTime();
        return;
    }
    m_transition.running = false;
    SetAmount(m_toFlesh ? 1.0f : 0.0f);
    if (m_toFlesh) {
        SetClipSpeed(1.0f);
        IsStone = false;
    }
}

void Stone::SetAmount(float amount) {
    engine::rendering::Renderer* renderer = SourceRenderer.Get();
    if (renderer == nullptr) {
        return;
    }
    ShaderTool::GetPropertyBlock(*renderer).SetFloat(ShaderTool::DiffuseAmount, amount);
    ShaderTool::SetPropertyBlock(*renderer);
}

void Stone::SetClipSpeed(float speed) {
    if (engine::animation::Animation* animation = SourceAnimation.Get()) {
        for (engine::animation::AnimationState& state : animation->states()) {
            state.speed = speed;
        }
    }
}

void Stone::RemapReferences(const engine::InstantiateMap& map) {
    StoneSource = map.Remap(StoneSource);
    SourceRenderer = map.Remap(SourceRenderer);
    SourceAnimation = map.Remap(SourceAnimation);
}

engine::AnimationCurve OutlineEffectControler::DefaultOutlineCurve() {
    // Starts at 3 and eases to 0.5 at time 1; zero slopes at both keys make it flat at the ends,
    // passing 1.75 halfway.
    return engine::AnimationCurve{{0.0f, 3.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 0.0f}};
}

}  // namespace kestrow::presentation
