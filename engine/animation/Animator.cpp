/*
 * Plays the states of an animator controller on a model's transforms, blending its layers into one
 * pose. A step in Update has a fixed order: transitions read the parameters, the layer clocks move
 * on, Sample blends the clips and writes the bones, the IK pass bends limbs over that pose, and
 * clip events go out last. Rebind builds the parameter, layer and cache tables from the
 * controller, and later calls index into them. Clips are matched to bones and parameters when
 * first sampled; a new controller revision makes that match be looked up again.
 */
#include "engine/animation/Animator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/CallLog.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/NameHash.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/rendering/RenderState.h"

namespace kestrow::engine::animation {

// ---------------------------------------------------------------- clips

Vector3 BoneCurve::SamplePosition(float time) const {
    return {position[0].Evaluate(time), position[1].Evaluate(time), position[2].Evaluate(time)};
}

// Gives a unit quaternion. Curves with equal key counts are handled as one set of keys, timed by
// the first component and turned with Slerp. Otherwise the four components are evaluated one by
// one and the result is normalised, since separate blends do not keep unit length.
Quaternion BoneCurve::SampleRotation(float time) const {
    const auto& xs = rotation[0].keys();
    const std::size_t n = xs.size();
    const bool shared = n > 0 && rotation[1].keys().size() == n && rotation[2].keys().size() == n &&
                        rotation[3].keys().size() == n;
    // A first component without keys also leaves here, so `front` and `back` below have at least
    // one key to read.
    if (!shared) {
        return Quaternion::Normalize({rotation[0].Evaluate(time), rotation[1].Evaluate(time),
                                      rotation[2].Evaluate(time), rotation[3].Evaluate(time)});
    }
    // Keys on shared times turn at an even rate between them (a straight blend of the four
    // numbers would not).
    auto key = [this](std::size_t i) {
        return Quaternion{rotation[0].keys()[i].value, rotation[1].keys()[i].value,
                          rotation[2].keys()[i].value, rotation[3].keys()[i].value};
    };
    // Times before the first key hold its rotation. Past this test `time` is later than key 0,
    // which the search below relies on.
    if (time <= xs.front().time || n == 1) {
        return Quaternion::Normalize(key(0));
    }
    if (time >= xs.back().time) {
        return Quaternion::Normalize(key(n - 1));
    }
    // Finds the key that ends the span around `time`. No bounds check is needed, as the last key
    // is later than `time` here. With keys at 0, 1 and 3 and a time of 2 it stops at i = 2, and s
    // becomes (2 - 1) / (3 - 1) = 0.5.
    std::size_t i = 1;
    while (xs[i].time < time) {
        ++i;
    }
    const float s = (time - xs[i - 1].time) / (xs[i].time - xs[i - 1].time);
    return Quaternion::Slerp(Quaternion::Normalize(key(i - 1)), Quaternion::Normalize(key(i)), s);
}

// An unknown name gives no value rather than 0, so a caller can tell a missing curve from one that
// is at 0. Of two curves with the same name, the first answers.
std::optional<float> AnimationClip::SampleFloat(std::string_view curveName, float time) const {
    for (const FloatCurve& f : floats) {
        if (f.name == curveName) {
            return f.curve.Evaluate(time);
        }
    }
    return std::nullopt;
}

// Returns the first problem found as text, or an empty string when there is none. Bind runs this
// before a clip is sampled and refuses the clip if any text comes back.
std::string CheckAnimationClip(const AnimationClip& clip) {
    // The finite test is needed beside the comparison, because NaN < 0 is false. A length of
    // exactly 0 passes; ClipTime then samples such a clip at time 0.
    if (!std::isfinite(clip.length) || clip.length < 0.0f) {
        return fmt::format("clip \"{}\": the length must be a finite number of seconds, 0 or more",
                           clip.name);
    }
    // Puts the clip's and the curve's name in front of what CheckKeys reports; an empty answer
    // passes through as no problem. `what` may view a temporary string, since it is read during
    // the call and the message holds its own copy.
    auto check = [&](const AnimationCurve& curve, std::string_view what) -> std::string {
        std::string why = AnimationCurve::CheckKeys(curve.keys());
        return why.empty() ? why : fmt::format("clip \"{}\", {}: {}", clip.name, what, why);
    };
    for (const BoneCurve& bone : clip.bones) {
        if (bone.path.empty()) {
            return fmt::format("clip \"{}\": a bone curve needs a path", clip.name);
        }
        for (const AnimationCurve& c : bone.position) {
            if (auto why = check(c, bone.path + " position"); !why.empty()) {
                return why;
            }
        }
        for (const AnimationCurve& c : bone.rotation) {
            if (auto why = check(c, bone.path + " rotation"); !why.empty()) {
                return why;
            }
        }
    }
    for (const FloatCurve& f : clip.floats) {
        if (f.name.empty()) {
            return fmt::format("clip \"{}\": a float curve needs a name", clip.name);
        }
        if (auto why = check(f.curve, f.name); !why.empty()) {
            return why;
        }
    }
    return {};
}

// ---------------------------------------------------------------- controllers

std::shared_ptr<const AnimationClip> RuntimeAnimatorController::ResolveClip(std::string_view clipName) const {
    // States refer to clips by name, so this lookup is where a name becomes a clip, and overriding
    // it swaps clips without touching the layers. Null entries are skipped, and the first match
    // wins.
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

// Starts over on another base. The base's lists are copied, so a later change to them is not seen
// here until this is called again, and earlier overrides are dropped.
void AnimatorOverrideController::SetRuntimeAnimatorController(
    std::shared_ptr<const RuntimeAnimatorController> base) {
    m_base = std::move(base);
    // Raised before the null check, so animators look their bindings up again even when the base
    // is taken away; BindingOf compares this number with the one in its cache.
    ++revision;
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
    ikChains = m_base->ikChains;
    // One pair for each base clip, with no replacement yet. Set changes pairs but adds none, so a
    // clip name that is not in this list cannot be overridden.
    for (const auto& clip : clips) {
        m_overrides.emplace_back(clip, nullptr);
    }
}

std::vector<AnimatorOverrideController::Override> AnimatorOverrideController::GetOverrides() const {
    return m_overrides;
}

// Pairs missing from `overrides` keep the replacement they have, while a pair with a null
// replacement clears it. Names that the base does not have are passed over by Set.
void AnimatorOverrideController::ApplyOverrides(const std::vector<Override>& overrides) {
    for (const auto& [original, replacement] : overrides) {
        if (original) {
            Set(original->name, replacement);
        }
    }
}

// Null means either that the name is unknown or that the clip has no replacement. ResolveClip
// treats both alike and falls back to the base clip.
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
            // Setting the same clip again leaves the revision alone, so the animators' cached
            // bindings stay valid and are not looked up anew.
            if (replacement != clip) {
                replacement = std::move(clip);
                ++revision;
            }
            return;
        }
    }
}

std::shared_ptr<const AnimationClip> AnimatorOverrideController::ResolveClip(
    std::string_view clipName) const {
    if (auto replacement = Get(clipName)) {
        return replacement;
    }
    // The class name in front calls the base version, which searches `clips`; without it this
    // method would call itself.
    return RuntimeAnimatorController::ResolveClip(clipName);
}

// Matches the state's own name as well as the form with its layer, so a state Run in a layer Base
// answers to both "Run" and "Base.Run".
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

// Bindings are not copied: they point at the original's nodes; the copy binds its own.

void Animator::SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    m_controller = std::move(controller);
    RecordCall(this, "Animator.runtimeAnimatorController={}", m_controller ? m_controller->name : "null");
    Rebind();
}

// Resets play to the controller's defaults. The bindings and the state cache hold indexes into the
// tables cleared here, so all of them go together. m_bones stays: it holds the rest pose taken
// when a bone was first bound, and taking it again now could record an animated pose as rest.
void Animator::Rebind() {
    m_parameters.clear();
    m_missingParameters.clear();
    m_layers.clear();
    m_bindings.clear();
    m_stateCache.clear();
    m_layerStateOffset.clear();
    if (!m_controller) {
        return;
    }
    for (const auto& p : m_controller->parameters) {
        // Every parameter type is held as a float: an Int of 3 becomes 3.0, and a Bool or Trigger
        // becomes 1 or 0. Transitions can then test any of them against 0.
        float value = p.defaultFloat;
        if (p.type == AnimatorControllerParameterType::Int) {
            value = static_cast<float>(p.defaultInt);
        } else if (p.type != AnimatorControllerParameterType::Float) {
            value = p.defaultBool ? 1.0f : 0.0f;
        }
        m_parameters.push_back({StringToHash(p.name), p.type, value, false, value});
    }
    std::size_t states = 0;
    for (const auto& layer : m_controller->layers) {
        Layer l;
        // A layer starts in its first listed state. With no states it gets -1, for which StateOf
        // returns null and Sample skips the layer.
        l.state = layer.states.empty() ? -1 : 0;
        l.weight = layer.defaultWeight;
        m_layers.push_back(l);
        // The caches of all layers lie in one flat list, and this is where the layer's part
        // begins. With layers of 3 and 2 states the offsets are 0 and 3, so state 1 of the second
        // layer uses slot 4 of 5.
        m_layerStateOffset.push_back(static_cast<int>(states));
        states += layer.states.size();
    }
    m_stateCache.assign(states, {});
    if (!m_layers.empty()) {
        m_layers[0].weight = 1.0f;  // the base layer always counts fully
    }
    // Bones go back to their rest pose so the new controller starts from it.
    for (Bone& bone : m_bones) {
        if (Transform* t = bone.transform.Get()) {
            t->SetLocalPositionAndRotation(bone.restPosition, bone.restRotation);
        }
    }
}

void Animator::SetSpeed(float speed) {
    m_speed = speed;
    RecordCall(this, "Animator.speed={}", speed);
}

// The lookup for writers; `what` names the call in the warning. The returned pointer leads into
// m_parameters, so it must not be kept across a Rebind.
Animator::Parameter* Animator::FindParameter(int id, const char* what) {
    for (auto& p : m_parameters) {
        if (p.id == id) {
            return &p;
        }
    }
    // Once per id: a caller that writes it every frame would flood the log.
    if (m_controller &&
        std::find(m_missingParameters.begin(), m_missingParameters.end(), id) == m_missingParameters.end()) {
        m_missingParameters.push_back(id);
        LogWarning(fmt::format("Animator.{} on \"{}\": the controller \"{}\" has no parameter {}", what,
                               gameObject().name(), m_controller->name, id));
    }
    return nullptr;
}

// The lookup for readers logs nothing; the getters answer 0 or false for an unknown id.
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

// The value is stored the same way for each type, and the type decides just how the call is
// logged. An unknown id changes nothing and is not recorded as a call.
void Animator::Set(int id, float value, const char* what, std::string_view label) {
    if (Parameter* p = FindParameter(id, what)) {
        p->value = value;
        if (p->type == AnimatorControllerParameterType::Trigger) {
            RecordCall(this, "Animator.{}({})", what, label);
        } else if (p->type == AnimatorControllerParameterType::Bool) {
            RecordCall(this, "Animator.{}({}, {})", what, label, value != 0.0f);
        } else {
            RecordCall(this, "Animator.{}({}, {})", what, label, value);
        }
    }
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (Parameter* p = FindParameter(StringToHash(name), "SetFloat")) {
        // The damping speed is not kept between calls: each call starts from rest.
        float velocity = 0.0f;
        // Starts from the stored value, so repeated calls close in on `value` step by step.
        // Infinity leaves the speed without a cap.
        p->value = Mathf::SmoothDamp(p->value, value, velocity, dampTime, Mathf::Infinity, deltaTime);
        RecordCall(this, "Animator.SetFloat({}, {}, {}, {})", name, value, dampTime, deltaTime);
    }
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? m_layers[static_cast<std::size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount()) {
        // Kept as given, even outside 0 to 1; Sample clamps it when blending.
        m_layers[static_cast<std::size_t>(layer)].weight = weight;
        RecordCall(this, "Animator.SetLayerWeight({}, {})", layer, weight);
    }
}

// Null when there is no controller, the layer is out of range or the layer has no state. The
// pointer leads into the controller's own list, so it is valid as long as that list is not
// changed.
const AnimatorState* Animator::StateOf(int layer) const {
    if (!m_controller || layer < 0 || layer >= layerCount()) {
        return nullptr;
    }
    const int state = m_layers[static_cast<std::size_t>(layer)].state;
    const auto& states = m_controller->layers[static_cast<std::size_t>(layer)].states;
    return state >= 0 && state < static_cast<int>(states.size()) ? &states[static_cast<std::size_t>(state)]
                                                                 : nullptr;
}

// A state whose clip is not found counts as 0 seconds long. Fades given as a share of it then
// become cuts, and such a state is over as soon as it starts. Needs a controller to be set.
float Animator::LengthOf(const AnimatorState& state) const {
    auto clip = m_controller->ResolveClip(state.clip);
    return clip ? clip->length : 0.0f;
}

std::shared_ptr<const AnimationClip> Animator::GetCurrentClip(int layer) const {
    const AnimatorState* state = StateOf(layer);
    return state != nullptr ? m_controller->ResolveClip(state->clip) : nullptr;
}

namespace {
AnimatorStateInfo InfoOf(const AnimatorControllerLayer& layerDef, const AnimatorState& state,
                         const AnimationClip* clip, float time) {
    AnimatorStateInfo info;
    info.shortNameHash = Animator::StringToHash(state.name);
    info.fullPathHash = NameHash({layerDef.name, ".", state.name});
    info.tagHash = Animator::StringToHash(state.tag);
    info.length = clip != nullptr ? clip->length : 0.0f;
    info.loop = clip != nullptr && clip->loop;
    info.speed = state.speed;
    // Not wrapped for loops: 3 seconds into a clip of 2 seconds gives 1.5, so the whole part
    // counts finished rounds. A length of 0 gives 0 instead of a division by zero.
    info.normalizedTime = info.length > 0.0f ? time / info.length : 0.0f;
    return info;
}
}  // namespace

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const AnimatorState* state = StateOf(layer);
    if (state == nullptr) {
        return {};
    }
    const auto& layerDef = m_controller->layers[static_cast<std::size_t>(layer)];
    auto clip = m_controller->ResolveClip(state->clip);
    return InfoOf(layerDef, *state, clip.get(), m_layers[static_cast<std::size_t>(layer)].time);
}

AnimatorStateInfo Animator::GetPreviousAnimatorStateInfo(int layer) const {
    // Outside a fade fromState is -1, so this test also keeps it from being used as an index
    // below.
    if (!IsInTransition(layer)) {
        return {};
    }
    const Layer& l = m_layers[static_cast<std::size_t>(layer)];
    const auto& layerDef = m_controller->layers[static_cast<std::size_t>(layer)];
    const AnimatorState& state = layerDef.states[static_cast<std::size_t>(l.fromState)];
    auto clip = m_controller->ResolveClip(state.clip);
    return InfoOf(layerDef, state, clip.get(), l.fromTime);
}

bool Animator::IsInTransition(int layer) const {
    if (!m_controller || layer < 0 || layer >= layerCount()) {
        return false;
    }
    const Layer& l = m_layers[static_cast<std::size_t>(layer)];
    return l.fromState >= 0 && l.fadeLength > 0.0f;
}

// Sets the state and the fade together, keeping the rule that a fadeLength above 0 goes with a
// valid fromState; Update and Sample index by fromState on that ground. The new state's clock is
// left to the caller, who must set it after this call.
void Animator::EnterState(int layer, int state, float fadeLength) {
    Layer& l = m_layers[static_cast<std::size_t>(layer)];
    // Entering the current state again, or with no fade length, is a cut and ends a running fade.
    // A fade begun during another starts from the state that was being faded to; the older one
    // drops out, as a layer blends at most two states.
    if (fadeLength > 0.0f && l.state >= 0 && l.state != state) {
        l.fromState = l.state;
        l.fromTime = l.time;
        l.fade = 0.0f;
        l.fadeLength = fadeLength;
    } else {
        l.fromState = -1;
        l.fadeLength = 0.0f;
    }
    l.state = state;
}

// The common path of Play and the cross fades. A negative layer searches the layers in order and
// the first one with the state is used. Returns the layer entered, or -1 if none was. `fixedFade`
// tells whether `fade` is in seconds or a share of the entered clip's length.
int Animator::Enter(int stateHash, int layer, float normalizedTime, float fade, bool fixedFade,
                    const char* call, std::string_view label, float shownFade) {
    if (!m_controller) {
        return -1;
    }
    const int first = layer < 0 ? 0 : layer;
    // A layer past the end makes `last` smaller than `first`, so the loop does not run and the
    // call ends in the warning.
    const int last = layer < 0 ? layerCount() - 1 : std::min(layer, layerCount() - 1);
    for (int l = first; l <= last; ++l) {
        const auto& states = m_controller->layers[static_cast<std::size_t>(l)].states;
        for (std::size_t s = 0; s < states.size(); ++s) {
            if (StringToHash(states[s].name) != stateHash) {
                continue;
            }
            Layer& current = m_layers[static_cast<std::size_t>(l)];
            // Taken before EnterState, which overwrites the current state.
            const bool same = current.state == static_cast<int>(s);
            const float length = LengthOf(states[s]);
            // A relative fade is measured on the clip being entered: 0.25 of a 2 second clip fades
            // for 0.5 seconds.
            EnterState(l, static_cast<int>(s), fixedFade ? fade : fade * length);
            // The clock changes after EnterState has copied the old one to fromTime; the other
            // order would lose the outgoing state's place. With kKeepTime a state that is already
            // playing runs on, and a new one starts at 0.
            if (normalizedTime != kKeepTime) {
                current.time = normalizedTime * length;
            } else if (!same) {
                current.time = 0.0f;
            }
            // NaN marks a call without a fade to show; it has to be tested with isnan, as NaN
            // equals nothing, itself included.
            if (std::isnan(shownFade)) {
                RecordCall(this, "Animator.{}({}) -> layer {}", call, label, l);
            } else {
                RecordCall(this, "Animator.{}({}, {}) -> layer {}", call, label, shownFade, l);
            }
            return l;
        }
    }
    LogWarning(fmt::format("Animator on \"{}\": no state {} ({})", gameObject().name(), label, call));
    return -1;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Enter(StringToHash(stateName), layer, normalizedTime, 0.0f, true, "Play", stateName);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    // Formatted into a fixed buffer: playing by id is a per-frame path.
    char label[16];
    // `size` is the full length of the text even if it was cut to fit the buffer, hence the min
    // below. The longest 32-bit value, -2147483648, takes 11 characters.
    const auto end = fmt::format_to_n(label, sizeof label, "{}", stateNameHash);
    Enter(stateNameHash, layer, normalizedTime, 0.0f, true, "Play",
          std::string_view(label, std::min(end.size, sizeof label)));
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    // A negative duration fades as 0, while the log shows the number the caller passed.
    Enter(StringToHash(stateName), layer, normalizedTimeOffset, std::max(0.0f, normalizedTransitionDuration),
          false, "CrossFade", stateName, normalizedTransitionDuration);
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    const int entered =
        Enter(StringToHash(stateName), layer, kKeepTime, std::max(0.0f, fixedTransitionDuration), true,
              "CrossFadeInFixedTime", stateName, fixedTransitionDuration);
    // The offset is in seconds, but Enter takes a share of the clip's length. So Enter is told to
    // keep the time, and the clock is set here, provided that a state was entered.
    if (entered >= 0) {
        m_layers[static_cast<std::size_t>(entered)].time = fixedTimeOffset;
    }
}

float Animator::playbackTime() const {
    return m_layers.empty() ? 0.0f : m_layers.front().time;
}

// Moves the clocks without sampling, so the pose follows at the next Update. Events in the stretch
// jumped over are not sent, since the next step starts from the new time. The outgoing side of a
// running fade keeps its own clock.
void Animator::SetPlaybackTime(float seconds) {
    for (auto& l : m_layers) {
        l.time = seconds;
    }
    RecordCall(this, "Animator.playbackTime={}", seconds);
}

// ---------------------------------------------------------------- IK goals

namespace {
std::size_t GoalIndex(AvatarIKGoal goal) {
    // Keeps the index within 0 to 3. A negative value turns into a very large one when cast, so it
    // also lands on 3.
    return std::min<std::size_t>(static_cast<std::size_t>(goal), 3);
}
}  // namespace

// Goals are only stored here and act when SolveChain next runs. Rebind does not clear them, so a
// weight stays in force until it is set again.
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    m_ik[GoalIndex(goal)].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    m_ik[GoalIndex(goal)].rotationWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKPosition(AvatarIKGoal goal, const Vector3& position) {
    m_ik[GoalIndex(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) {
    m_ik[GoalIndex(goal)].rotation = rotation;
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return m_ik[GoalIndex(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return m_ik[GoalIndex(goal)].rotationWeight;
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    return m_ik[GoalIndex(goal)].position;
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    return m_ik[GoalIndex(goal)].rotation;
}

// ---------------------------------------------------------------- stepping and sampling

bool Animator::IsCulled() const {
    // Kept between frames: finding the main camera walks the scene, so a search that found none
    // is not made again until a camera comes or goes.
    auto* camera = static_cast<Camera*>(m_camera.Get());
    if (camera == nullptr || !camera->isActiveAndEnabled()) {
        const std::uint64_t changes = Engine::Current().rendering().cameraChanges;
        camera = changes != m_cameraSearch ? Camera::main() : nullptr;
        m_camera = Handle<Component>(camera);
        // After a failed search this holds the change count, which blocks another search until the
        // count moves. After a hit it holds the largest value, so that a camera that is later lost
        // is searched for again at once.
        m_cameraSearch = camera == nullptr ? changes : ~std::uint64_t{0};
    }
    if (camera == nullptr) {
        // With no camera to judge by, the model counts as visible.
        return false;
    }
    const Vector3 v = camera->WorldToViewportPoint(transform().position());
    // A body around the root point (1 m in view at 10 m) so a model at the edge still animates.
    const float margin = v.z > 0.0f ? 1.0f / std::max(v.z, 1.0f) : 0.0f;
    // Out of view means behind the camera, past the far plane or outside the viewport by more than
    // the margin. At 10 m the margin is 0.1, so x = 1.08 is still in view; at 1 m or nearer it
    // stays at 1.
    return !(v.z > 0.0f && v.z <= camera->farClipPlane && v.x >= -margin && v.x <= 1.0f + margin &&
             v.y >= -margin && v.y <= 1.0f + margin);
}

void Animator::Update() {
    Update(Time::deltaTime());
}

void Animator::Update(float deltaTime) {
    if (!m_controller) {
        return;
    }
    // Compares counts only. A swapped clip does not show here; the revision catches that in
    // BindingOf.
    if (m_layers.size() != m_controller->layers.size() || m_stateCache.size() != StateCount(*m_controller)) {
        Rebind();  // the controller was changed under the animator
    }
    if (m_layers.empty()) {
        return;
    }
    // CullCompletely stops the clocks as well. Any other culling mode goes on with transitions,
    // curves and events and leaves out just the writing of bones and the IK pass.
    const bool culled = cullingMode != AnimatorCullingMode::AlwaysAnimate && IsCulled();
    if (culled && cullingMode == AnimatorCullingMode::CullCompletely) {
        return;
    }
    // Runs before the clocks move, so a state entered now already plays this step's time.
    TakeTransitions();
    const float dt = deltaTime * m_speed;
    // The events the layers' clips pass in this step, with how far into the step each is.
    std::vector<std::pair<float, AnimationEvent>> due;
    for (int l = 0; l < layerCount(); ++l) {
        Layer& layer = m_layers[static_cast<std::size_t>(l)];
        const AnimatorState* state = StateOf(l);
        if (state == nullptr) {
            continue;
        }
        const float from = layer.time;
        layer.time += dt * state->speed;
        // Events are looked for when the clock moved forward, so a pause or backward play sends
        // none.
        if (const auto clip = m_controller->ResolveClip(state->clip); clip && layer.time > from) {
            for (const AnimationEvent& event : clip->events) {
                const float at = PassesEvent(event.time, from, layer.time, clip->length, clip->loop);
                if (at >= 0.0f) {
                    // Stored as a distance from the step's start so that events of different
                    // layers can be put in order. In a looping clip of 1 second, a step from 0.9
                    // to 1.2 passes an event at 0.1 when the play time is 1.1, which is 0.2 into
                    // the step.
                    due.emplace_back(at - from, event);
                }
            }
        }
        if (layer.fadeLength > 0.0f) {
            const auto& from = m_controller->layers[static_cast<std::size_t>(l)]
                                   .states[static_cast<std::size_t>(layer.fromState)];
            layer.fromTime += dt * from.speed;
            // The fade runs on the animator's speed but not on the state's, and fabs lets it
            // finish when the animator plays backwards.
            layer.fade += std::fabs(dt);
            if (layer.fade >= layer.fadeLength) {
                layer.fromState = -1;
                layer.fadeLength = 0.0f;
            }
        }
    }
    // Called even when culled, because float curves feed parameters that transitions read in the
    // next step.
    Sample(!culled);
    SendEvents(due);
}

void Animator::SendEvents(std::vector<std::pair<float, AnimationEvent>>& due) {
    if (due.empty()) {
        return;
    }
    // A stable sort keeps events with equal offsets in layer order, and within a layer in the
    // clip's order.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A receiver may play, stop or destroy: the list is taken after the step, not during it. An
    // event no component takes is the model's to ignore (a hall model has no sound player).
    const std::vector<IAnimationEventReceiver*> receivers =
        gameObject().GetComponents<IAnimationEventReceiver>();
    for (const auto& passed : due) {
        for (IAnimationEventReceiver* receiver : receivers) {
            // The answer is not used: every receiver is offered the event, even after one has
            // taken it.
            receiver->OnAnimationEvent(passed.second);
        }
    }
}

// Moves each layer by at most one state a step. Transitions are tried in list order, and the first
// that applies wins. The current state's `next` is considered when none was taken.
void Animator::TakeTransitions() {
    for (int l = 0; l < layerCount(); ++l) {
        const auto& layerDef = m_controller->layers[static_cast<std::size_t>(l)];
        Layer& layer = m_layers[static_cast<std::size_t>(l)];
        const AnimatorState* current = StateOf(l);
        bool taken = false;
        for (const AnimatorTransition& t : layerDef.transitions) {
            // An empty `from` applies to any state except the target itself; without that
            // exception a Bool left on would restart the target every step.
            if (current == nullptr || (!t.from.empty() && t.from != current->name) ||
                (t.from.empty() && t.to == current->name)) {
                continue;
            }
            Parameter* p = nullptr;
            const int id = StringToHash(t.parameter);
            for (Parameter& q : m_parameters) {
                if (q.id == id) {
                    p = &q;
                }
            }
            // Any value other than 0 fires, so an Int or Float parameter works as a switch too.
            if (p == nullptr || p->value == 0.0f) {
                continue;
            }
            for (std::size_t s = 0; s < layerDef.states.size(); ++s) {
                if (layerDef.states[s].name == t.to) {
                    // Cleared after the target state was found, so a trigger whose target does not
                    // exist stays set. Layers share the parameters: once one layer spends a
                    // trigger, the layers after it no longer see it.
                    if (p->type == AnimatorControllerParameterType::Trigger) {
                        p->value = 0.0f;  // spent
                    }
                    EnterState(l, static_cast<int>(s), t.duration * LengthOf(layerDef.states[s]));
                    layer.time = 0.0f;
                    taken = true;
                    break;
                }
            }
            if (taken) {
                break;
            }
        }
        if (taken || current == nullptr || current->next.empty()) {
            continue;
        }
        const float length = LengthOf(*current);
        auto clip = m_controller->ResolveClip(current->clip);
        // A looping clip does not end by itself, so it leaves through transitions alone. Others
        // leave once the clock has reached the clip's length.
        if ((clip && clip->loop) || layer.time < length) {
            continue;
        }
        for (std::size_t s = 0; s < layerDef.states.size(); ++s) {
            if (layerDef.states[s].name == current->next) {
                EnterState(l, static_cast<int>(s), current->exitDuration * LengthOf(layerDef.states[s]));
                layer.time = 0.0f;
                break;
            }
        }
    }
}

// Gives the model's node at `path` a slot in m_bones, or returns -1 if there is no such node.
// Clips that move the same node share a slot, which is how layers blend on it. Slots are added but
// not removed, so indexes stay good.
int Animator::BoneIndex(std::string_view path) {
    Transform* t = transform().Find(path);
    if (t == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        if (m_bones[i].transform.Get() == t) {
            return static_cast<int>(i);
        }
    }
    Bone bone;
    bone.transform = Handle<Transform>(t);
    // The pose at the first binding becomes the rest pose, so the bone must not have been moved by
    // an animation before this.
    bone.restPosition = t->localPosition();
    bone.restRotation = t->localRotation();
    m_bones.push_back(bone);
    return static_cast<int>(m_bones.size()) - 1;
}

// Matches a clip to bone and parameter indexes once and keeps the result, including a refusal, so
// the error is not logged every frame. The returned pointer lasts until the next Bind or Rebind,
// as either can move or clear the list.
const Animator::Binding* Animator::Bind(const std::shared_ptr<const AnimationClip>& clip) {
    for (const Binding& b : m_bindings) {
        if (b.clip == clip) {
            return &b;
        }
    }
    Binding binding;
    binding.clip = clip;
    if (std::string why = CheckAnimationClip(*clip); !why.empty()) {
        LogError(fmt::format("Animator on \"{}\": {}; the clip is refused", gameObject().name(), why));
        binding.refused = true;
    }
    for (const BoneCurve& bone : clip->bones) {
        if (binding.refused) {
            break;
        }
        const int index = BoneIndex(bone.path);
        if (index < 0) {
            LogError(
                fmt::format("Animator on \"{}\": clip \"{}\" names \"{}\", which the model does not have; "
                            "the clip is refused",
                            gameObject().name(), clip->name, bone.path));
            binding.refused = true;
        }
        // A refused clip leaves this list short or holding -1, so its binding must not reach
        // SampleClip; BindingOf filters it out.
        binding.bones.push_back(index);
    }
    for (const FloatCurve& f : clip->floats) {
        int index = -1;
        const int id = StringToHash(f.name);
        for (std::size_t i = 0; i < m_parameters.size(); ++i) {
            if (m_parameters[i].id == id && m_parameters[i].type == AnimatorControllerParameterType::Float) {
                index = static_cast<int>(i);
                m_parameters[i].curveDriven = true;
            }
        }
        // -1 is stored for a curve without a matching Float parameter, to keep this list in step
        // with the clip's curves.
        binding.floats.push_back(index);
    }
    m_bindings.push_back(std::move(binding));
    return &m_bindings.back();
}

std::size_t Animator::StateCount(const RuntimeAnimatorController& controller) {
    std::size_t count = 0;
    for (const auto& layer : controller.layers) {
        count += layer.states.size();
    }
    return count;
}

// Finds the binding for a state through a cache, so clip names are resolved again only when the
// controller's revision has changed. Null means there is nothing to play.
const Animator::Binding* Animator::BindingOf(int layer, int state) {
    StateCache& cache =
        m_stateCache[static_cast<std::size_t>(m_layerStateOffset[static_cast<std::size_t>(layer)] + state)];
    if (!cache.valid || cache.revision != m_controller->revision) {
        const AnimatorState& def =
            m_controller->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
        // Marked valid before the lookup, so a missing or refused clip is remembered as -1 and not
        // tried each frame.
        cache.valid = true;
        cache.revision = m_controller->revision;
        cache.binding = -1;
        std::shared_ptr<const AnimationClip> clip = m_controller->ResolveClip(def.clip);
        const Binding* bound = clip ? Bind(clip) : nullptr;
        // Without an override the base lookup finds the same refused clip, and Bind hands back its
        // stored refusal, so the state ends up with no binding.
        if (bound != nullptr && bound->refused) {
            // A refused override: the slot plays its base clip.
            clip = m_controller->RuntimeAnimatorController::ResolveClip(def.clip);
            bound = clip ? Bind(clip) : nullptr;
        }
        if (bound != nullptr && !bound->refused) {
            // Kept as an index, since m_bindings may move its elements when it grows.
            cache.binding = static_cast<int>(bound - m_bindings.data());
        }
    }
    return cache.binding >= 0 ? &m_bindings[static_cast<std::size_t>(cache.binding)] : nullptr;
}

namespace {
float ClipTime(const AnimationClip& clip, float time) {
    if (clip.length <= 0.0f) {
        return 0.0f;
    }
    // With a length of 2 seconds, a time of 2.5 becomes 0.5 in a looping clip and 2 in one that
    // plays once.
    return clip.loop ? Mathf::Repeat(time, clip.length) : Mathf::Clamp(time, 0.0f, clip.length);
}
}  // namespace

// Blends one clip over what earlier clips left in the bones and parameters, so the order of calls
// decides what lies on top. Works on the stored pose; Sample writes the transforms afterwards.
void Animator::SampleClip(const Binding& binding, float time, float weight) {
    const AnimationClip& clip = *binding.clip;
    const float t = ClipTime(clip, time);
    for (std::size_t i = 0; i < clip.bones.size(); ++i) {
        Bone& bone = m_bones[static_cast<std::size_t>(binding.bones[i])];
        const BoneCurve& curve = clip.bones[i];
        // A full weight replaces what lies below without blending (the common case).
        if (curve.hasPosition) {
            const Vector3 sampled = curve.SamplePosition(t);
            bone.position = weight >= 1.0f ? sampled : Vector3::Lerp(bone.position, sampled, weight);
            bone.touched = true;
        }
        if (curve.hasRotation) {
            const Quaternion sampled = curve.SampleRotation(t);
            bone.rotation = weight >= 1.0f ? sampled : Quaternion::Slerp(bone.rotation, sampled, weight);
            bone.touched = true;
        }
    }
    for (std::size_t i = 0; i < clip.floats.size(); ++i) {
        if (const int p = binding.floats[i]; p >= 0) {
            float& value = m_parameters[static_cast<std::size_t>(p)].value;
            value = Mathf::Lerp(value, clip.floats[i].curve.Evaluate(t), weight);
        }
    }
}

void Animator::Sample(bool writeBones) {
    for (Bone& bone : m_bones) {
        bone.position = bone.restPosition;
        bone.rotation = bone.restRotation;
        bone.touched = false;
    }
    // Curves blend onto the default each time and not onto the last result, which would pile up. A
    // value that SetFloat wrote to such a parameter is therefore replaced here.
    for (Parameter& p : m_parameters) {
        if (p.curveDriven) {
            p.value = p.defaultValue;
        }
    }
    for (int l = 0; l < layerCount(); ++l) {
        Layer& layer = m_layers[static_cast<std::size_t>(l)];
        const float weight = Mathf::Clamp01(layer.weight);
        if (layer.state < 0 || weight <= 0.0f) {
            continue;
        }
        if (layer.fadeLength > 0.0f) {
            if (const Binding* from = BindingOf(l, layer.fromState)) {
                // `from` is used up before the next BindingOf call, which may bind a clip and move
                // the list it points into.
                SampleClip(*from, layer.fromTime, weight);
            }
        }
        if (const Binding* to = BindingOf(l, layer.state)) {
            // The outgoing clip is laid down at the layer's weight and the new one is blended over
            // it. On a layer of weight 1, 0.1 seconds into a fade of 0.4, the blend is 0.25: a
            // quarter new pose over three quarters old.
            const float blend =
                layer.fadeLength > 0.0f ? Mathf::Clamp01(layer.fade / layer.fadeLength) : 1.0f;
            SampleClip(*to, layer.time, weight * blend);
        }
    }
    if (!writeBones) {
        return;
    }
    for (Bone& bone : m_bones) {
        // Bones no clip touched in this pass are not written, so nodes moved by other code stay
        // put. The handle gives null once the node is gone.
        if (Transform* t = bone.transform.Get(); t != nullptr && bone.touched) {
            t->SetLocalPositionAndRotation(bone.position, bone.rotation);
        }
    }
    // Must follow the writing of the bones, because the solver reads the limbs' world positions
    // from the transforms.
    for (int l = 0; l < layerCount(); ++l) {
        if (m_controller->layers[static_cast<std::size_t>(l)].ikPass) {
            RunIKPass(l);
        }
    }
}

// Receivers go first so that the goals they set are used in the same pass. The chains are solved
// once for each layer with an IK pass.
void Animator::RunIKPass(int layer) {
    gameObject().ForEachComponent([layer](Component& c) {
        if (auto* receiver = dynamic_cast<IAnimatorIKReceiver*>(&c)) {
            receiver->OnAnimatorIK(layer);
        }
    });
    for (const AnimatorIKChain& chain : m_controller->ikChains) {
        SolveChain(chain);
    }
}

void Animator::SolveChain(const AnimatorIKChain& chain) {
    const IKGoal& goal = m_ik[GoalIndex(chain.goal)];
    if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) {
        return;
    }
    auto finite = [](float a, float b, float c, float d) {
        return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
    };
    if (!finite(goal.position.x, goal.position.y, goal.position.z, 0.0f) ||
        !finite(goal.rotation.x, goal.rotation.y, goal.rotation.z, goal.rotation.w)) {
        return;  // a broken goal leaves the pose as sampled
    }
    Transform* upper = transform().Find(chain.bones[0]);
    Transform* lower = transform().Find(chain.bones[1]);
    Transform* end = transform().Find(chain.bones[2]);
    if (upper == nullptr || lower == nullptr || end == nullptr) {
        return;
    }
    if (goal.positionWeight > 0.0f) {
        const Vector3 a = upper->position();
        const Vector3 b = lower->position();
        const Vector3 c = end->position();
        // The weight moves the target, not the finished bend: 0.5 aims halfway between the sampled
        // end and the goal.
        const Vector3 target = Vector3::Lerp(c, goal.position, goal.positionWeight);
        const float upperLength = (b - a).magnitude();
        const float lowerLength = (c - b).magnitude();
        const Vector3 toTarget = target - a;
        // Limits the distance to what the two bones can span, with a small gap so that the
        // triangle does not go flat. Bones of 0.3 and 0.4 reach from 0.1001 to 0.6999.
        const float reach = Mathf::Clamp(toTarget.magnitude(), std::fabs(upperLength - lowerLength) + 1e-4f,
                                         upperLength + lowerLength - 1e-4f);
        if (upperLength > 0.0f && lowerLength > 0.0f && toTarget.sqrMagnitude() > 0.0f) {
            // The bend keeps the plane the arm bends in now.
            Vector3 bendNormal = Vector3::Cross(b - a, c - b);
            // A nearly straight limb has no plane to read, so one is made from the direction to
            // the target and the up axis.
            if (bendNormal.sqrMagnitude() < 1e-10f) {
                bendNormal = Vector3::Cross(toTarget, Vector3::up());
            }
            // The law of cosines gives the angle between the upper bone and the line to the
            // target. Bones of 0.3 and 0.4 at a reach of 0.5 give (0.09 + 0.25 - 0.16) / 0.3 =
            // 0.6, about 53 degrees. The clamp keeps rounding from handing acos a value outside
            // its range.
            const float cosUpper =
                Mathf::Clamp((upperLength * upperLength + reach * reach - lowerLength * lowerLength) /
                                 (2.0f * upperLength * reach),
                             -1.0f, 1.0f);
            const Vector3 dir = toTarget.normalized();
            const Vector3 bendDir = Vector3::Cross(bendNormal, dir).normalized();
            const float angle = std::acos(cosUpper);
            const Vector3 elbow = a + (dir * std::cos(angle) + bendDir * std::sin(angle)) * upperLength;
            upper->SetRotation(Quaternion::FromToRotation(b - a, elbow - a) * upper->rotation());
            // Turning the upper bone carries the nodes parented under it, so both positions are
            // read again before the lower bone is aimed.
            const Vector3 cNow = end->position();
            const Vector3 bNow = lower->position();
            lower->SetRotation(Quaternion::FromToRotation(cNow - bNow, a + dir * reach - bNow) *
                               lower->rotation());
        }
    }
    // Comes after the position part, since turning the lower bone also turns an end bone parented
    // under it and would undo this rotation.
    if (goal.rotationWeight > 0.0f) {
        end->SetRotation(Quaternion::Slerp(end->rotation(), goal.rotation, goal.rotationWeight));
    }
}

}  // namespace kestrow::engine::animation
