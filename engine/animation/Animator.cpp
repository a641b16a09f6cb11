#include "engine/animation/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/CallLog.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/NameHash.h"
#include "engine/Time.h"

namespace kestrow::engine::animation {

// ---------------------------------------------------------------- controllers

std::shared_ptr<const AnimationClip> RuntimeAnimatorController::ResolveClip(std::string_view clipName) const {
    for (const auto& clip : clips) {
        if (clip && clip->name == clipName) {
            return clip;
        }
    }
    return nullptr;
}

AnimatorOverrideController::AnimatorOverrideController(
    std::shared_ptr<const RuntimeAnimatorController> base) {
    SetRuntimeAnimatorController(std::move(base));
}

void AnimatorOverrideController::SetRuntimeAnimatorController(
    std::shared_ptr<const RuntimeAnimatorController> base) {
    m_base = std::move(base);
    m_overrides.clear();
    parameters.clear();
    layers.clear();
    clips.clear();
    if (!m_base) {
        return;
    }
    name = m_base->name;
    parameters = m_base->parameters;
    layers = m_base->layers;
    clips = m_base->animationClips();
    for (const auto& clip : clips) {
        m_overrides.emplace_back(clip, nullptr);
    }
}

std::vector<AnimatorOverrideController::Override> AnimatorOverrideController::GetOverrides() const {
    return m_overrides;
}

void AnimatorOverrideController::ApplyOverrides(const std::vector<Override>& overrides) {
    for (const auto& [original, replacement] : overrides) {
        if (original) {
            Set(original->name, replacement);
        }
    }
}

std::shared_ptr<const AnimationClip> AnimatorOverrideController::Get(std::string_view clipName) const {
    for (const auto& [original, replacement] : m_overrides) {
        if (original && original->name == clipName) {
            return replacement;
        }
    }
    return nullptr;
}

void AnimatorOverrideController::Set(std::string_view clipName, std::shared_ptr<const AnimationClip> clip) {
    for (auto& [original, replacement] : m_overrides) {
        if (original && original->name == clipName) {
            replacement = std::move(clip);
            return;
        }
    }
}

std::shared_ptr<const AnimationClip> AnimatorOverrideController::ResolveClip(
    std::string_view clipName) const {
    if (auto replacement = Get(clipName)) {
        return replacement;
    }
    return RuntimeAnimatorController::ResolveClip(clipName);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int hash = Animator::StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return Animator::StringToHash(tag) == tagHash;
}

// ---------------------------------------------------------------- animator

int Animator::StringToHash(std::string_view name) {
    return NameHash(name);
}

Animator::Animator(const Animator& other)
    : Cloneable<Animator>(other),
      alwaysAnimate(other.alwaysAnimate),
      m_controller(other.m_controller),
      m_parameters(other.m_parameters),
      m_layers(other.m_layers),
      m_speed(other.m_speed) {}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    m_controller = std::move(controller);
    RecordCall(this, "Animator.runtimeAnimatorController={}", m_controller ? m_controller->name : "null");
    Rebind();
}

void Animator::Rebind() {
    m_parameters.clear();
    m_layers.clear();
    if (!m_controller) {
        return;
    }
    for (const auto& p : m_controller->parameters) {
        float value = p.defaultFloat;
        if (p.type == AnimatorControllerParameterType::Int) {
            value = static_cast<float>(p.defaultInt);
        } else if (p.type != AnimatorControllerParameterType::Float) {
            value = p.defaultBool ? 1.0f : 0.0f;
        }
        m_parameters.push_back({StringToHash(p.name), p.type, value});
    }
    for (const auto& layer : m_controller->layers) {
        m_layers.push_back({layer.states.empty() ? -1 : 0, 0.0f, layer.defaultWeight});
    }
    if (!m_layers.empty()) {
        m_layers[0].weight = 1.0f;  // the base layer always counts fully
    }
}

void Animator::SetSpeed(float speed) {
    m_speed = speed;
    RecordCall(this, "Animator.speed={}", speed);
}

Animator::Parameter* Animator::FindParameter(int id, const char* what) {
    for (auto& p : m_parameters) {
        if (p.id == id) {
            return &p;
        }
    }
    if (m_controller) {
        LogWarning(fmt::format("Animator.{} on \"{}\": the controller has no such parameter", what,
                               gameObject().name()));
    }
    return nullptr;
}

const Animator::Parameter* Animator::FindParameter(int id) const {
    for (const auto& p : m_parameters) {
        if (p.id == id) {
            return &p;
        }
    }
    return nullptr;
}

float Animator::GetFloat(int id) const {
    const Parameter* p = FindParameter(id);
    return p != nullptr ? p->value : 0.0f;
}
int Animator::GetInteger(int id) const {
    const Parameter* p = FindParameter(id);
    return p != nullptr ? static_cast<int>(p->value) : 0;
}
bool Animator::GetBool(int id) const {
    const Parameter* p = FindParameter(id);
    return p != nullptr && p->value != 0.0f;
}

void Animator::Set(int id, float value, const char* what, std::string_view label) {
    if (Parameter* p = FindParameter(id, what)) {
        p->value = value;
        if (p->type == AnimatorControllerParameterType::Trigger) {
            RecordCall(this, "Animator.{}({})", what, label);
        } else {
            RecordCall(this, "Animator.{}({}, {})", what, label,
                       p->type == AnimatorControllerParameterType::Bool ? (value != 0.0f ? "true" : "false")
                                                                        : fmt::format("{}", value));
        }
    }
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (Parameter* p = FindParameter(StringToHash(name), "SetFloat")) {
        // The damping speed is not kept between calls: each call starts from rest.
        float velocity = 0.0f;
        p->value = Mathf::SmoothDamp(p->value, value, velocity, dampTime, Mathf::Infinity, deltaTime);
        RecordCall(this, "Animator.SetFloat({}, {}, {}, {})", name, value, dampTime, deltaTime);
    }
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? m_layers[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount()) {
        m_layers[static_cast<std::size_t>(layer)].weight = weight;
        RecordCall(this, "Animator.SetLayerWeight({}, {})", layer, weight);
    }
}

const AnimatorState* Animator::StateOf(int layer) const {
    if (!m_controller || layer < 0 || layer >= layerCount()) {
        return nullptr;
    }
    const int state = m_layers[static_cast<std::size_t>(layer)].state;
    const auto& states = m_controller->layers[static_cast<std::size_t>(layer)].states;
    return state >= 0 && state < static_cast<int>(states.size()) ? &states[static_cast<std::size_t>(state)]
                                                                 : nullptr;
}

float Animator::LengthOf(const AnimatorState& state) const {
    auto clip = m_controller->ResolveClip(state.clip);
    return clip ? clip->length : 0.0f;
}

std::shared_ptr<const AnimationClip> Animator::GetCurrentClip(int layer) const {
    const AnimatorState* state = StateOf(layer);
    return state != nullptr ? m_controller->ResolveClip(state->clip) : nullptr;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    const AnimatorState* state = StateOf(layer);
    if (state == nullptr) {
        return info;
    }
    const auto& layerDef = m_controller->layers[static_cast<std::size_t>(layer)];
    auto clip = m_controller->ResolveClip(state->clip);
    info.shortNameHash = StringToHash(state->name);
    info.fullPathHash = StringToHash(layerDef.name + "." + state->name);
    info.tagHash = StringToHash(state->tag);
    info.length = clip ? clip->length : 0.0f;
    info.loop = clip && clip->loop;
    info.speed = state->speed;
    const float time = m_layers[static_cast<std::size_t>(layer)].time;
    info.normalizedTime = info.length > 0.0f ? time / info.length : 0.0f;
    return info;
}

int Animator::Enter(int stateHash, int layer, float normalizedTime, std::string_view call,
                    std::string_view label) {
    if (!m_controller) {
        return -1;
    }
    const int first = layer < 0 ? 0 : layer;
    const int last = layer < 0 ? layerCount() - 1 : std::min(layer, layerCount() - 1);
    for (int l = first; l <= last; ++l) {
        const auto& states = m_controller->layers[static_cast<std::size_t>(l)].states;
        for (std::size_t s = 0; s < states.size(); ++s) {
            if (StringToHash(states[s].name) != stateHash) {
                continue;
            }
            Layer& current = m_layers[static_cast<std::size_t>(l)];
            const bool same = current.state == static_cast<int>(s);
            current.state = static_cast<int>(s);
            if (normalizedTime != kKeepTime) {
                current.time = normalizedTime * LengthOf(states[s]);
            } else if (!same) {
                current.time = 0.0f;
            }
            RecordCall(this, "Animator.{} -> layer {}", call, l);
            return l;
        }
    }
    LogWarning(fmt::format("Animator on \"{}\": no state {} ({})", gameObject().name(), label, call));
    return -1;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Enter(StringToHash(stateName), layer, normalizedTime, fmt::format("Play({})", stateName), stateName);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    const std::string label = std::to_string(stateNameHash);
    Enter(stateNameHash, layer, normalizedTime, fmt::format("Play({})", label), label);
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    Enter(StringToHash(stateName), layer, normalizedTimeOffset,
          fmt::format("CrossFade({}, {})", stateName, normalizedTransitionDuration), stateName);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    const int entered =
        Enter(StringToHash(stateName), layer, kKeepTime,
              fmt::format("CrossFadeInFixedTime({}, {})", stateName, fixedTransitionDuration), stateName);
    if (entered >= 0) {
        m_layers[static_cast<std::size_t>(entered)].time = fixedTimeOffset;
    }
}

float Animator::playbackTime() const {
    return m_layers.empty() ? 0.0f : m_layers.front().time;
}

void Animator::SetPlaybackTime(float seconds) {
    for (auto& l : m_layers) {
        l.time = seconds;
    }
    RecordCall(this, "Animator.playbackTime={}", seconds);
}

void Animator::Update() {
    if (!m_controller) {
        return;
    }
    const float dt = Time::deltaTime() * m_speed;
    for (int l = 0; l < layerCount(); ++l) {
        if (const AnimatorState* state = StateOf(l)) {
            m_layers[static_cast<std::size_t>(l)].time += dt * state->speed;
        }
    }
}

}  // namespace kestrow::engine::animation
