/*
 * Play, CrossFade and Stop only change the states and their fades; the nodes move when Sample
 * runs. Update steps each enabled state's weight and time and collects the events it passed, then
 * calls Sample for the pose, switches off the Once states that reached their end, and sends the
 * events last. m_fades and m_boneOf run parallel to m_states, so one index serves all three.
 * Sample rebuilds m_boneOf after AddClip has cleared it.
 */
#include "engine/animation/Animation.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationEvents.h"

namespace kestrow::engine::animation {

// The nodes are the original's: the copy finds its own.

void Animation::AddClip(std::shared_ptr<const AnimationClip> added, std::string name) {
    // A null clip skips the check and still gets a state; its length is 0 and Sample passes over
    // it.
    if (added) {
        if (std::string why = CheckAnimationClip(*added); !why.empty()) {
            LogError(fmt::format("Animation on \"{}\": {}; the clip is refused", gameObject().name(), why));
            return;
        }
    }
    // A replaced clip may have other curves, and the bindings hold one index per curve, so old
    // ones must not be read against it.
    m_boneOf.clear();  // found again at the next sample
    // Only the clip is swapped: the state keeps its time, weight, layer and any running fade.
    if (AnimationState* existing = Find(name)) {
        existing->clip = std::move(added);
        return;
    }
    AnimationState state;
    state.name = std::move(name);
    state.clip = std::move(added);
    // Growing the vector can move the states, so pointers handed out earlier by operator[] must
    // not be kept across adding a clip.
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
        if (&state == played) {
            state.enabled = true;
            state.weight = 1.0f;
            m_fades[i] = {};
        } else if (state.layer == played->layer) {
            // The other states of the layer are also rewound and lose their fades, so a half-done
            // cross-fade cannot bring one back.
            state.enabled = false;
            state.weight = 0.0f;
            state.time = 0.0f;
            m_fades[i] = {};
        }
    }
    played->time = 0.0f;
    return true;
}

bool Animation::Play() {
    if (clip == nullptr) {
        return false;
    }
    // Only the name is compared, so a state already added under it is used whatever its clip. If
    // AddClip refuses the clip, the Play below finds no state and returns false.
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
    // A weight given to a state that is not playing is the weight it comes in at.
    const float target = !faded->enabled && faded->weight > 0.0f ? std::min(faded->weight, 1.0f) : 1.0f;
    if (fadeLength <= 0.0f) {
        // Play sets the weight to 1, so the target has to be put back after it. This branch also
        // keeps a zero length out of the divisions below.
        Play(name);
        faded->weight = target;
        return;
    }
    // A stopped state given weight 0.4 and a fade of 0.2 s gets a target of 0.4 and a rate of 2
    // per second.
    const float rate = target / fadeLength;
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        AnimationState& state = m_states[i];
        if (&state == faded) {
            // A state that is already running keeps its time and weight and moves on from there,
            // so repeating the call does not restart it.
            if (!state.enabled) {
                state.enabled = true;
                state.time = 0.0f;
                state.weight = 0.0f;
            }
            m_fades[i] = {target, rate};
        } else if (state.enabled && state.layer == faded->layer) {
            // The rate is that of a fall from full weight, so a state now at 0.5 is gone after
            // half of fadeLength.
            m_fades[i] = {0.0f, 1.0f / fadeLength};
        }
    }
}

// No transform is touched: the nodes stay in the pose last written.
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

// The state's own mode wins, then the component's, then the clip's loop flag.
WrapMode Animation::EffectiveWrap(const AnimationState& state) const {
    if (state.wrapMode != WrapMode::Default) {
        return state.wrapMode;
    }
    if (wrapMode != WrapMode::Default) {
        return wrapMode;
    }
    return state.clip != nullptr && state.clip->loop ? WrapMode::Loop : WrapMode::Once;
}

float Animation::SampleTime(const AnimationState& state) const {
    const float length = state.length();
    // Keeps a zero length away from the wrapping below. With a length of 3, a time of 5 reads as 2
    // under Loop and as 3 under Once or ClampForever.
    if (length <= 0.0f) {
        return 0.0f;
    }
    switch (EffectiveWrap(state)) {
        case WrapMode::Loop:
            return Mathf::Repeat(state.time, length);
        case WrapMode::PingPong:
            return Mathf::PingPong(state.time, length);
        default:
            return Mathf::Clamp(state.time, 0.0f, length);
    }
}

void Animation::Start() {
    if (playAutomatically) {
        Play();
    }
}

void Animation::Update() {
    Update(Time::deltaTime());
}

// Returns the moment in (from, to] at which the event is passed, on the state's unwrapped time, or
// -1. The open start keeps an event on the border of two steps from being sent twice; an event at
// 0 is let through when the step starts at 0. A state that stands still or runs backwards passes
// none.
float PassesEvent(float at, float from, float to, float length, bool repeats) {
    constexpr float kNot = -1.0f;
    if (!(to > from)) {
        return kNot;
    }
    if (at == 0.0f && from == 0.0f) {
        return 0.0f;
    }
    if (!repeats || !(length > 0.0f)) {
        return from < at && at <= to ? at : kNot;
    }
    // Finds the first repeat after `from`. For an event at 0.25 in a 1 s clip and a step from 2.1
    // to 2.4, the floor of 1.85 is 1, plus 1 is 2, which gives 2.25.
    const float next = at + (std::floor((from - at) / length) + 1.0f) * length;
    return next <= to ? next : kNot;
}

void Animation::SendEvents(std::vector<std::pair<float, AnimationEvent>>& due) {
    if (due.empty()) {
        return;
    }
    // In the order they were passed; one state's at the same moment in their clip's order.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A receiver may play, stop or destroy: the list is taken after the step, not during it.
    const std::vector<IAnimationEventReceiver*> receivers =
        gameObject().GetComponents<IAnimationEventReceiver>();
    for (const auto& passed : due) {
        const AnimationEvent& event = passed.second;
        bool heard = false;
        for (IAnimationEventReceiver* receiver : receivers) {
            // The call stands left of the ||, so each receiver gets the event even after another
            // has taken it.
            heard = receiver->OnAnimationEvent(event) || heard;
        }
        if (!heard && std::find(m_unheard.begin(), m_unheard.end(), event.functionName) == m_unheard.end()) {
            m_unheard.push_back(event.functionName);
            LogWarning(fmt::format("Animation on \"{}\": no component takes the event \"{}\"",
                                   gameObject().name(), event.functionName));
        }
    }
}

void Animation::Update(float deltaTime) {
    const float dt = deltaTime;
    std::vector<std::pair<float, AnimationEvent>> due;
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        AnimationState& state = m_states[i];
        if (!state.enabled) {
            continue;
        }
        const float before = state.time;
        Fade& fade = m_fades[i];
        if (fade.rate > 0.0f) {
            const float step = fade.rate * dt;
            // min and max stop exactly on the target, which is why the equality test below works.
            // At rate 2 and a step of 0.1 s, a weight of 0.3 going to 0.4 would reach 0.5 and is
            // held at 0.4.
            state.weight = state.weight < fade.target ? std::min(fade.target, state.weight + step)
                                                      : std::max(fade.target, state.weight - step);
            if (state.weight == fade.target) {
                fade = {};
                if (state.weight <= 0.0f) {
                    // A state faded out to nothing leaves before its time moves, so it adds
                    // neither pose nor events in this step.
                    state.enabled = false;
                    state.time = 0.0f;
                    continue;
                }
            }
        }
        state.time += dt * state.speed;
        // A state without a clip has length 0, so it does not count as ended and stays enabled
        // until something stops it.
        const float length = state.length();
        // Once stops at the end, once its last pose is written; the forever modes keep running
        // past it (ping-pong and loop read the time modulo the length, clamp-forever holds the
        // last pose).
        if (EffectiveWrap(state) == WrapMode::Once && length > 0.0f && state.time >= length) {
            state.time = length;
            fade.ending = true;
        }
        if (state.clip) {
            // Only Loop brings event times round again; in the other modes an event is passed at
            // its own time alone.
            const bool repeats = EffectiveWrap(state) == WrapMode::Loop;
            for (const AnimationEvent& event : state.clip->events) {
                // Seconds into this step, to order the passed events of every state.
                const float at = PassesEvent(event.time, before, state.time, length, repeats);
                if (at >= 0.0f) {
                    // Divided by the speed to get real seconds: at speed 2, from 1.0 to an event
                    // at 1.5 is 0.25 s. The event is copied, so it stays valid if a receiver
                    // replaces the clip.
                    due.emplace_back((at - before) / std::max(state.speed, 1e-6f), event);
                }
            }
        }
    }
    Sample();
    // Must follow Sample, which skips disabled states: switched off earlier, a Once clip would not
    // show its last pose.
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        if (m_fades[i].ending) {
            m_states[i].enabled = false;
            m_states[i].time = 0.0f;
            m_states[i].weight = 0.0f;
            m_fades[i] = {};
        }
    }
    // Sent when no loop over the states is running any more, since a receiver may start or add
    // clips.
    SendEvents(due);
}

void Animation::Bind(std::size_t s) {
    Binding& binding = m_boneOf[s];
    // Set before the search, so a clip that fails is not tried and logged again at each sample;
    // AddClip clears the bindings and so allows another try.
    binding.bound = true;
    const AnimationClip& bound = *m_states[s].clip;
    for (const BoneCurve& curve : bound.bones) {
        const int index = BoneIndex(curve.path);
        if (index < 0) {
            LogError(
                fmt::format("Animation on \"{}\": clip \"{}\" names \"{}\", which is not there; "
                            "the clip is refused",
                            gameObject().name(), bound.name, curve.path));
            // Also overwrites the indices already found: with the second of three curves missing,
            // the result is three times -1. The list keeps one entry per curve, as Sample expects.
            binding.bones.assign(bound.bones.size(), -1);  // none of it plays
            return;
        }
        binding.bones.push_back(index);
    }
}

int Animation::BoneIndex(std::string_view path) {
    Transform* t = transform().Find(path);
    if (t == nullptr) {
        return -1;
    }
    // Curves that reach the same transform share one Bone, which is what lets several clips blend
    // on it.
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        if (m_bones[i].transform.Get() == t) {
            return static_cast<int>(i);
        }
    }
    // The rest pose is the node's local pose at this moment, and it is not read again later.
    m_bones.push_back(
        {Handle<Transform>(t), t->localPosition(), t->localRotation(), {}, Quaternion::identity(), false});
    return static_cast<int>(m_bones.size()) - 1;
}

void Animation::Sample() {
    if (m_boneOf.size() != m_states.size()) {
        m_boneOf.assign(m_states.size(), {});
    }
    // A clip's nodes are found when it first plays, not before: a gun put away on the body has
    // its holder elsewhere until it is taken out.
    for (std::size_t s = 0; s < m_states.size(); ++s) {
        if (m_states[s].enabled && m_states[s].clip && !m_boneOf[s].bound) {
            Bind(s);
        }
    }
    // Each sample starts from the rest pose, so blends do not pile up from one frame to the next.
    for (Bone& bone : m_bones) {
        bone.position = bone.restPosition;
        bone.rotation = bone.restRotation;
        bone.touched = false;
    }
    // Lower layers first: each state lies over what is below it by its weight.
    bool more = !m_states.empty();
    // The layers are visited in rising order without sorting, by looking for the next higher one
    // after each pass: 0, 5 and 2 are taken as 0, 2, 5. Within a layer the order of m_states
    // decides.
    int layer = std::numeric_limits<int>::max();
    for (const AnimationState& state : m_states) {
        layer = std::min(layer, state.layer);
    }
    while (more) {
        for (std::size_t s = 0; s < m_states.size(); ++s) {
            const AnimationState& state = m_states[s];
            if (!state.enabled || state.layer != layer || !state.clip) {
                continue;
            }
            const float weight = Mathf::Clamp01(state.weight);
            const float t = SampleTime(state);
            const auto& curves = state.clip->bones;
            for (std::size_t c = 0; c < curves.size(); ++c) {
                const int index = m_boneOf[s].bones[c];
                if (index < 0) {
                    continue;
                }
                Bone& bone = m_bones[static_cast<std::size_t>(index)];
                bone.touched = true;
                if (curves[c].hasPosition) {
                    // Blends over what the states before left here: with x at 4 from below, a
                    // curve value of 8 at weight 0.25 gives 5.
                    bone.position = Vector3::Lerp(bone.position, curves[c].SamplePosition(t), weight);
                }
                if (curves[c].hasRotation) {
                    bone.rotation = Quaternion::Slerp(bone.rotation, curves[c].SampleRotation(t), weight);
                }
            }
        }
        // The next layer up, if any.
        more = false;
        int next = std::numeric_limits<int>::max();
        for (const AnimationState& state : m_states) {
            // The <= matters for a state on the highest possible int layer, which equals the
            // starting value of `next` and would be missed with <.
            if (state.layer > layer && state.layer <= next) {
                next = state.layer;
                more = true;
            }
        }
        layer = next;
    }
    for (Bone& bone : m_bones) {
        // The handle may give null for a node that no longer exists, and a node no enabled state
        // touched is left to whatever else moves it.
        if (Transform* t = bone.transform.Get(); t != nullptr && bone.touched) {
            t->SetLocalPositionAndRotation(bone.position, bone.rotation);
        }
    }
}

}  // namespace kestrow::engine::animation
