#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace kestrow::engine::animation {

void Animation::AddClip(std::shared_ptr<const AnimationClip> added, std::string name) {
    if (AnimationState* existing = Find(name)) {
        existing->clip = std::move(added);
        return;
    }
    AnimationState state;
    state.name = std::move(name);
    state.clip = std::move(added);
    m_states.push_back(std::move(state));
    m_fades.emplace_back();
}

AnimationState* Animation::operator[](std::string_view name) {
    return Find(name);
}

AnimationState* Animation::Find(std::string_view name) {
    for (AnimationState& state : m_states) {
        if (state.name == name) {
            return &state;
        }
    }
    return nullptr;
}

bool Animation::Play(std::string_view name) {
    AnimationState* played = Find(name);
    if (played == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        AnimationState& state = m_states[i];
        const bool chosen = &state == played;
        state.enabled = chosen;
        state.weight = chosen ? 1.0f : 0.0f;
        m_fades[i] = {};
    }
    played->time = 0.0f;
    return true;
}

bool Animation::Play() {
    if (clip == nullptr) {
        return false;
    }
    if (Find(clip->name) == nullptr) {
        AddClip(clip, clip->name);  // the default clip is one of the clips
    }
    return Play(clip->name);
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* faded = Find(name);
    if (faded == nullptr) {
        return;
    }
    if (fadeLength <= 0.0f) {
        Play(name);
        return;
    }
    const float rate = 1.0f / fadeLength;
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        AnimationState& state = m_states[i];
        if (&state == faded) {
            if (!state.enabled) {
                state.enabled = true;
                state.time = 0.0f;
                state.weight = 0.0f;
            }
            m_fades[i] = {1.0f, rate};
        } else if (state.enabled) {
            m_fades[i] = {0.0f, rate};
        }
    }
}

void Animation::Stop() {
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        m_states[i].enabled = false;
        m_states[i].time = 0.0f;
        m_states[i].weight = 0.0f;
        m_fades[i] = {};
    }
}

bool Animation::isPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(), [](const AnimationState& s) { return s.enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
    return std::any_of(m_states.begin(), m_states.end(),
                       [name](const AnimationState& s) { return s.enabled && s.name == name; });
}

WrapMode Animation::EffectiveWrap(const AnimationState& state) const {
    if (state.wrapMode != WrapMode::Default) {
        return state.wrapMode;
    }
    if (wrapMode != WrapMode::Default) {
        return wrapMode;
    }
    return state.clip != nullptr && state.clip->loop ? WrapMode::Loop : WrapMode::Once;
}

void Animation::Start() {
    if (playAutomatically) {
        Play();
    }
}

void Animation::Update() {
    const float dt = Time::deltaTime();
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        AnimationState& state = m_states[i];
        if (!state.enabled) {
            continue;
        }
        Fade& fade = m_fades[i];
        if (fade.rate > 0.0f) {
            const float step = fade.rate * dt;
            state.weight = state.weight < fade.target ? std::min(fade.target, state.weight + step)
                                                      : std::max(fade.target, state.weight - step);
            if (state.weight == fade.target) {
                fade = {};
                if (state.weight <= 0.0f) {
                    state.enabled = false;
                    state.time = 0.0f;
                    continue;
                }
            }
        }
        state.time += dt * state.speed;
        const float length = state.length();
        // Once stops at the end; the forever modes keep running past it (ping-pong and loop
        // read the time modulo the length).
        if (EffectiveWrap(state) == WrapMode::Once && length > 0.0f && state.time >= length) {
            state.enabled = false;
            state.time = 0.0f;
            state.weight = 0.0f;
            fade = {};
        }
    }
}

}  // namespace kestrow::engine::animation
