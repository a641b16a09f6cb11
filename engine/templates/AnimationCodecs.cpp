// Animation clips and controllers as templates hold them (the form is in TemplateTypes.h). A clip
// that would sample garbage (keys not finite, unsorted, doubled) is refused with its template.

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::engine::templates {

namespace {

using animation::AnimationClip;
using animation::RuntimeAnimatorController;

// Gives null both for a missing key and for one set to JSON null, so the readers below treat the
// two alike. The result points into j and is good only while j lives unchanged.
const Json* AnimMember(const Json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && !it->is_null() ? &*it : nullptr;
}

// A missing optional string reads as empty. The required flag asks only that the key is there: an
// empty string still passes, so a caller that needs text tests for it, as ReadClip does with a
// bone's path. The get after the type check relies on Fail not returning, and so do the other
// readers here.
std::string AnimString(const Json& j, const char* key, ReadContext& c, bool required = false) {
    const Json* v = AnimMember(j, key);
    if (v == nullptr) {
        if (required) {
            c.Fail(fmt::format("\"{}\" is missing", key));
        }
        return {};
    }
    if (!v->is_string()) {
        c.Fail(fmt::format("\"{}\" must be a string", key));
    }
    return v->get<std::string>();
}

float AnimNumber(const Json& j, const char* key, float fallback, ReadContext& c) {
    const Json* v = AnimMember(j, key);
    if (v == nullptr) {
        return fallback;
    }
    // The test is on the value as a float, not as written: 1e39 is finite as a double but beyond a
    // float's range of about 3.4e38, and is refused.
    if (!v->is_number() || !std::isfinite(v->get<float>())) {
        c.Fail(fmt::format("\"{}\" must be a finite number", key));
    }
    return v->get<float>();
}

bool AnimFlag(const Json& j, const char* key, bool fallback, ReadContext& c) {
    const Json* v = AnimMember(j, key);
    if (v == nullptr) {
        return fallback;
    }
    // Numbers are not taken as flags; 0 and 1 are refused.
    if (!v->is_boolean()) {
        c.Fail(fmt::format("\"{}\" must be true or false", key));
    }
    return v->get<bool>();
}

const Json& AnimList(const Json& j, const char* key, ReadContext& c) {
    static const Json empty = Json::array();
    const Json* v = AnimMember(j, key);
    if (v == nullptr) {
        return empty;
    }
    if (!v->is_array()) {
        c.Fail(fmt::format("\"{}\" must be a list", key));
    }
    return *v;
}

// Keys [[time, v1 … vN], …] into N straight-line curves.
template <std::size_t N>
std::array<AnimationCurve, N> ReadKeys(const Json& keys, ReadContext& c, bool euler) {
    // One column per component. Each row adds one entry to every column, so the N curves end up
    // with the same number of keys at the same times, which WriteKeys and WriteClip count on.
    std::array<std::vector<Keyframe>, N> columns;
    Quaternion previous = Quaternion::identity();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ReadContext::Step step(c, std::to_string(i));
        const Json& key = keys[i];
        // The width includes the time. An Euler row has four numbers, the time and three angles,
        // although N is 4 there and four components come out. Otherwise it is N + 1: four for a
        // position, two for a float curve.
        const std::size_t width = euler ? 4 : N + 1;
        if (!key.is_array() || key.size() != width) {
            c.Fail(fmt::format("a key is a list of {} numbers", width));
        }
        // Room for the widest result, the time and four quaternion components. A larger N needs a
        // larger array.
        float values[5] = {};
        for (std::size_t k = 0; k < width; ++k) {
            if (!key[k].is_number()) {
                c.Fail("a key is a list of numbers");
            }
            values[k] = key[k].get<float>();
        }
        if (euler) {
            Quaternion q = Quaternion::Euler(values[1], values[2], values[3]);
            // q and -q are the same rotation, but the components are interpolated one by one, so
            // neighbours need matching signs. From yaw 0, (0, 0, 0, 1), to yaw 270, (0, 0.71, 0,
            // -0.71), the dot product is -0.71; negated, the key is (0, -0.71, 0, 0.71), a quarter
            // turn back. For the same reason keys at 0 and 360 give no motion: a full turn needs
            // keys in between.
            if (i > 0 && Quaternion::Dot(q, previous) < 0.0f) {
                q = {-q.x, -q.y, -q.z, -q.w};  // the near way round between keys
            }
            // Taken after the flip, so each key is matched to its neighbour as stored, not as
            // first computed. The first key keeps the sign it came with.
            previous = q;
            values[1] = q.x;
            values[2] = q.y;
            values[3] = q.z;
            values[4] = q.w;
        }
        for (std::size_t n = 0; n < N; ++n) {
            columns[n].push_back({values[0], values[n + 1], 0.0f, 0.0f});
        }
    }
    std::array<AnimationCurve, N> curves;
    for (std::size_t n = 0; n < N; ++n) {
        // CheckKeys answers with the reason for refusing, or an empty string when the keys are
        // good. It has to come before PiecewiseLinear, which takes the column by move.
        if (std::string why = AnimationCurve::CheckKeys(columns[n]); !why.empty()) {
            c.Fail(why);
        }
        curves[n] = AnimationCurve::PiecewiseLinear(std::move(columns[n]));
    }
    return curves;
}

// Builds the clip in full before returning it. The length has to be read before the events, whose
// times are checked against it. Missing members take defaults: no name, one second, no loop, empty
// lists.
std::shared_ptr<AnimationClip> ReadClip(const Json& j, ReadContext& c) {
    if (!j.is_object()) {
        c.Fail("expected null or a clip object");
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = AnimString(j, "name", c);
    clip->length = AnimNumber(j, "length", 1.0f, c);
    // Zero is allowed; such a clip can hold events at time 0 only.
    if (!(clip->length >= 0.0f)) {
        c.Fail("\"length\" must be a number of seconds, 0 or more");
    }
    clip->loop = AnimFlag(j, "loop", false, c);
    const Json& bones = AnimList(j, "bones", c);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        ReadContext::Step step(c, fmt::format("bones/{}", i));
        if (!bones[i].is_object()) {
            c.Fail("a bone curve is an object");
        }
        animation::BoneCurve bone;
        bone.path = AnimString(bones[i], "path", c, true);
        if (bone.path.empty()) {
            c.Fail("a bone curve needs a path");
        }
        // An absent or null position leaves hasPosition false, and WriteClip then leaves the
        // member out. A list that is present must have keys, so the flag never stands for a curve
        // without any. Rotation follows the same rule.
        if (const Json* position = AnimMember(bones[i], "position")) {
            ReadContext::Step inner(c, "position");
            if (!position->is_array() || position->empty()) {
                c.Fail("expected a list of keys");
            }
            bone.position = ReadKeys<3>(*position, c, false);
            bone.hasPosition = true;
        }
        if (const Json* rotation = AnimMember(bones[i], "rotation")) {
            ReadContext::Step inner(c, "rotation");
            if (!rotation->is_array() || rotation->empty()) {
                c.Fail("expected a list of keys");
            }
            // Four curves, x, y, z and w, come out of rows that hold three Euler angles.
            bone.rotation = ReadKeys<4>(*rotation, c, true);
            bone.hasRotation = true;
        }
        clip->bones.push_back(std::move(bone));
    }
    const Json& floats = AnimList(j, "floats", c);
    for (std::size_t i = 0; i < floats.size(); ++i) {
        ReadContext::Step step(c, fmt::format("floats/{}", i));
        if (!floats[i].is_object()) {
            c.Fail("a float curve is an object");
        }
        animation::FloatCurve curve;
        curve.name = AnimString(floats[i], "name", c, true);
        ReadContext::Step inner(c, "keys");
        const Json& keys = AnimList(floats[i], "keys", c);
        // ReadKeys returns an array of curves even for N = 1; the single one is taken out of it.
        curve.curve = ReadKeys<1>(keys, c, false)[0];
        clip->floats.push_back(std::move(curve));
    }
    const Json& events = AnimList(j, "events", c);
    for (std::size_t i = 0; i < events.size(); ++i) {
        ReadContext::Step step(c, fmt::format("events/{}", i));
        if (!events[i].is_object()) {
            c.Fail("an event is an object");
        }
        animation::AnimationEvent event;
        event.time = AnimNumber(events[i], "time", 0.0f, c);
        event.functionName = AnimString(events[i], "functionName", c, true);
        event.floatParameter = AnimNumber(events[i], "floatParameter", 0.0f, c);
        // Both ends count as inside: in a clip of 2 s, events at 0 and at 2 are accepted and one
        // at 2.1 is refused.
        if (event.time < 0.0f || event.time > clip->length) {
            c.Fail(fmt::format("an event's \"time\" must lie in the clip, 0 to {} s", clip->length));
        }
        // Compares with the last event kept, which is enough because the earlier ones are already
        // in order. Equal times pass, and such events stay in the order they were written.
        if (!clip->events.empty() && event.time < clip->events.back().time) {
            c.Fail("events must be in time order");
        }
        clip->events.push_back(std::move(event));
    }
    return clip;
}

// The reverse of ReadKeys for plain values: three curves with a key at 0.5 and values 1, 2, 3 give
// the row [0.5, 1, 2, 3]. The caller passes a pointer to count curves lying side by side in
// memory.
Json WriteKeys(const AnimationCurve* curves, std::size_t count) {
    Json keys = Json::array();
    // Key count and times come from the first curve alone, so the others must have a key at each
    // of the same indices.
    const std::size_t n = curves[0].keys().size();
    for (std::size_t i = 0; i < n; ++i) {
        Json key = Json::array({curves[0].keys()[i].time});
        for (std::size_t k = 0; k < count; ++k) {
            key.push_back(curves[k].keys()[i].value);
        }
        keys.push_back(std::move(key));
    }
    return keys;
}

Json WriteClip(const AnimationClip& clip) {
    Json j{{"name", clip.name}, {"length", clip.length}, {"loop", clip.loop}};
    // Empty lists are left out here and below; AnimList reads a missing list as an empty one, so
    // nothing is lost.
    if (!clip.bones.empty()) {
        Json bones = Json::array();
        for (const animation::BoneCurve& bone : clip.bones) {
            Json b{{"path", bone.path}};
            if (bone.hasPosition) {
                b["position"] = WriteKeys(bone.position.data(), 3);
            }
            if (bone.hasRotation) {
                // Written back as Euler degrees, the form content gives.
                Json keys = Json::array();
                const auto& x = bone.rotation[0].keys();
                for (std::size_t i = 0; i < x.size(); ++i) {
                    // The four components are separate curves, so they are joined again at each
                    // key index and normalised before the angles are taken. One rotation has many
                    // Euler triples, so the angles written can differ from those read: a yaw given
                    // as 360 has become the identity, and the full turn is gone.
                    const Vector3 e =
                        Quaternion::Normalize(
                            {bone.rotation[0].keys()[i].value, bone.rotation[1].keys()[i].value,
                             bone.rotation[2].keys()[i].value, bone.rotation[3].keys()[i].value})
                            .eulerAngles();
                    keys.push_back(Json::array({x[i].time, e.x, e.y, e.z}));
                }
                b["rotation"] = std::move(keys);
            }
            bones.push_back(std::move(b));
        }
        j["bones"] = std::move(bones);
    }
    if (!clip.floats.empty()) {
        Json floats = Json::array();
        for (const animation::FloatCurve& f : clip.floats) {
            floats.push_back(Json{{"name", f.name}, {"keys", WriteKeys(&f.curve, 1)}});
        }
        j["floats"] = std::move(floats);
    }
    if (!clip.events.empty()) {
        Json events = Json::array();
        for (const animation::AnimationEvent& e : clip.events) {
            events.push_back(Json{
                {"time", e.time}, {"functionName", e.functionName}, {"floatParameter", e.floatParameter}});
        }
        j["events"] = std::move(events);
    }
    return j;
}

struct ParameterTypeName {
    const char* name;
    animation::AnimatorControllerParameterType type;
};
// ReadParameters searches this table by name, but the controller's Write indexes it with the
// enum's numeric value. The rows must therefore stand in the order of those values, with none left
// out.
constexpr ParameterTypeName kParameterTypes[] = {
    {"Float", animation::AnimatorControllerParameterType::Float},
    {"Int", animation::AnimatorControllerParameterType::Int},
    {"Bool", animation::AnimatorControllerParameterType::Bool},
    {"Trigger", animation::AnimatorControllerParameterType::Trigger},
};
// A name's position is the numeric value of its AvatarIKGoal. ReadChains casts the index to the
// enum and Write casts it back, so reordering the names would change which goal a template means.
constexpr const char* kGoalNames[] = {"LeftFoot", "RightFoot", "LeftHand", "RightHand"};

void ReadParameters(const Json& list, RuntimeAnimatorController& controller, ReadContext& c) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::Step step(c, fmt::format("parameters/{}", i));
        const Json& p = list[i];
        if (!p.is_object()) {
            c.Fail("a parameter is an object");
        }
        animation::AnimatorControllerParameter parameter;
        parameter.name = AnimString(p, "name", c, true);
        const std::string type = AnimString(p, "type", c, true);
        bool known = false;
        // Names must match exactly, including case; "float" is not known.
        for (const ParameterTypeName& t : kParameterTypes) {
            if (type == t.name) {
                parameter.type = t.type;
                known = true;
            }
        }
        if (!known) {
            c.Fail(fmt::format("unknown parameter type \"{}\" (Float, Int, Bool, Trigger)", type));
        }
        // A boolean default sets defaultBool alone and leaves the number fields at their initial
        // values. This is the form Write uses for Bool and Trigger parameters.
        if (const Json* flag = AnimMember(p, "default"); flag != nullptr && flag->is_boolean()) {
            parameter.defaultBool = flag->get<bool>();
        } else {
            // A number fills all three fields whatever the type: 2.7 gives the float 2.7, the int
            // 2, as the cast cuts towards zero, and true. A missing default gives 0, 0 and false.
            const float fallback = AnimNumber(p, "default", 0.0f, c);
            parameter.defaultFloat = fallback;
            parameter.defaultInt = static_cast<int>(fallback);
            parameter.defaultBool = fallback != 0.0f;
        }
        controller.parameters.push_back(std::move(parameter));
    }
}

bool HasState(const animation::AnimatorControllerLayer& layer, const std::string& name) {
    for (const auto& s : layer.states) {
        if (s.name == name) {
            return true;
        }
    }
    return false;
}

// Needs the controller's clips and parameters to be in place already, since states are checked
// against the first and transitions against the second. Within a layer the states come first,
// because both "next" and the transitions refer to them by name.
void ReadLayers(const Json& list, RuntimeAnimatorController& controller, ReadContext& c) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::Step step(c, fmt::format("layers/{}", i));
        const Json& l = list[i];
        if (!l.is_object()) {
            c.Fail("a layer is an object");
        }
        animation::AnimatorControllerLayer layer;
        layer.name = AnimString(l, "name", c);
        layer.defaultWeight = AnimNumber(l, "weight", 1.0f, c);
        layer.ikPass = AnimFlag(l, "ikPass", false, c);
        const Json& states = AnimList(l, "states", c);
        for (std::size_t s = 0; s < states.size(); ++s) {
            ReadContext::Step inner(c, fmt::format("states/{}", s));
            if (!states[s].is_object()) {
                c.Fail("a state is an object");
            }
            animation::AnimatorState state;
            state.name = AnimString(states[s], "name", c, true);
            state.tag = AnimString(states[s], "tag", c);
            state.clip = AnimString(states[s], "clip", c);
            state.speed = AnimNumber(states[s], "speed", 1.0f, c);
            state.next = AnimString(states[s], "next", c);
            state.exitDuration = AnimNumber(states[s], "exitDuration", 0.1f, c);
            // A state may have no clip, and then nothing is looked up. The class name in the call
            // picks this class's own lookup and bypasses any override.
            if (!state.clip.empty() && !controller.RuntimeAnimatorController::ResolveClip(state.clip)) {
                c.Fail(fmt::format("state \"{}\" plays \"{}\", which is not among the clips", state.name,
                                   state.clip));
            }
            layer.states.push_back(std::move(state));
        }
        // A second pass, because a state may go on to one listed after it: with "Jump" first and
        // "Land" second, "Jump" can name "Land" only once both have been read.
        for (const auto& state : layer.states) {
            if (!state.next.empty() && !HasState(layer, state.next)) {
                c.Fail(fmt::format("state \"{}\" goes on to \"{}\", which the layer does not have",
                                   state.name, state.next));
            }
        }
        const Json& transitions = AnimList(l, "transitions", c);
        for (std::size_t t = 0; t < transitions.size(); ++t) {
            ReadContext::Step inner(c, fmt::format("transitions/{}", t));
            if (!transitions[t].is_object()) {
                c.Fail("a transition is an object");
            }
            animation::AnimatorTransition transition;
            transition.from = AnimString(transitions[t], "from", c);
            transition.to = AnimString(transitions[t], "to", c, true);
            transition.parameter = AnimString(transitions[t], "parameter", c, true);
            transition.duration = AnimNumber(transitions[t], "duration", 0.1f, c);
            // "to" must name a state of this same layer; states of other layers do not count.
            // "from" may be left out, and is then stored empty without a lookup.
            if (!HasState(layer, transition.to) ||
                (!transition.from.empty() && !HasState(layer, transition.from))) {
                c.Fail("a transition names a state the layer does not have");
            }
            bool known = false;
            // Parameters belong to the controller, not to the layer, so transitions in several
            // layers can wait for the same one.
            for (const auto& p : controller.parameters) {
                known = known || p.name == transition.parameter;
            }
            if (!known) {
                c.Fail(fmt::format("a transition waits for \"{}\", which is not a parameter",
                                   transition.parameter));
            }
            layer.transitions.push_back(std::move(transition));
        }
        controller.layers.push_back(std::move(layer));
    }
}

// Depends on nothing read earlier: the bone paths are only required to be non-empty strings and
// are not compared with the bones of the clips.
void ReadChains(const Json& list, RuntimeAnimatorController& controller, ReadContext& c) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        ReadContext::Step step(c, fmt::format("ikChains/{}", i));
        const Json& chain = list[i];
        if (!chain.is_object()) {
            c.Fail("an IK chain is an object");
        }
        animation::AnimatorIKChain made;
        const std::string goal = AnimString(chain, "goal", c, true);
        bool known = false;
        for (std::size_t g = 0; g < std::size(kGoalNames); ++g) {
            if (goal == kGoalNames[g]) {
                made.goal = static_cast<animation::AvatarIKGoal>(g);
                known = true;
            }
        }
        if (!known) {
            c.Fail(fmt::format("unknown IK goal \"{}\"", goal));
        }
        const Json& bones = AnimList(chain, "bones", c);
        // The count is fixed because the loop below fills three slots by index. The order matters
        // too: upper, lower, end. A missing list has size 0 and is refused here as well.
        if (bones.size() != 3) {
            c.Fail("an IK chain names three bones: upper, lower, end");
        }
        for (std::size_t b = 0; b < 3; ++b) {
            if (!bones[b].is_string() || bones[b].get<std::string>().empty()) {
                c.Fail("a bone of an IK chain is a path");
            }
            made.bones[b] = bones[b].get<std::string>();
        }
        controller.ikChains.push_back(std::move(made));
    }
}

}  // namespace

Json FieldCodec<std::shared_ptr<const animation::AnimationClip>>::Write(
    const std::shared_ptr<const animation::AnimationClip>& v, WriteContext&) {
    // A null pointer is written as JSON null, which Read turns back into a null pointer.
    return v ? WriteClip(*v) : Json(nullptr);
}

void FieldCodec<std::shared_ptr<const animation::AnimationClip>>::Read(
    const Json& j, std::shared_ptr<const animation::AnimationClip>& v, ReadContext& c) {
    // Cleared first, so a failed read does not leave the field holding its earlier clip.
    v = nullptr;
    if (!j.is_null()) {
        v = ReadClip(j, c);
    }
}

// Writes the whole controller, with its clips in full rather than by name. Unlike WriteClip, it
// writes every list even when empty. Read does not depend on the order of the members, since it
// looks each one up by key.
Json FieldCodec<std::shared_ptr<animation::RuntimeAnimatorController>>::Write(
    const std::shared_ptr<animation::RuntimeAnimatorController>& v, WriteContext&) {
    if (!v) {
        return nullptr;
    }
    Json parameters = Json::array();
    for (const auto& p : v->parameters) {
        Json out{{"name", p.name}, {"type", kParameterTypes[static_cast<int>(p.type)].name}};
        // Only the default that belongs to the type is written; the other two fields are not kept.
        // An Int of 3 goes out as 3 and comes back with float 3, int 3 and bool true.
        if (p.type == animation::AnimatorControllerParameterType::Float) {
            out["default"] = p.defaultFloat;
        } else if (p.type == animation::AnimatorControllerParameterType::Int) {
            out["default"] = p.defaultInt;
        } else {
            out["default"] = p.defaultBool;
        }
        parameters.push_back(std::move(out));
    }
    Json layers = Json::array();
    for (const auto& l : v->layers) {
        Json states = Json::array();
        for (const auto& s : l.states) {
            states.push_back(Json{{"name", s.name},
                                  {"tag", s.tag},
                                  {"clip", s.clip},
                                  {"speed", s.speed},
                                  {"next", s.next},
                                  {"exitDuration", s.exitDuration}});
        }
        Json transitions = Json::array();
        for (const auto& t : l.transitions) {
            transitions.push_back(
                Json{{"from", t.from}, {"to", t.to}, {"parameter", t.parameter}, {"duration", t.duration}});
        }
        layers.push_back(Json{{"name", l.name},
                              {"weight", l.defaultWeight},
                              {"ikPass", l.ikPass},
                              {"states", std::move(states)},
                              {"transitions", std::move(transitions)}});
    }
    Json chains = Json::array();
    for (const auto& chain : v->ikChains) {
        // Indexed by the goal's numeric value, the counterpart of the cast in ReadChains.
        chains.push_back(Json{{"goal", kGoalNames[static_cast<int>(chain.goal)]},
                              {"bones", Json::array({chain.bones[0], chain.bones[1], chain.bones[2]})}});
    }
    Json clips = Json::array();
    for (const auto& clip : v->clips) {
        clips.push_back(clip ? WriteClip(*clip) : Json(nullptr));
    }
    return Json{{"name", v->name},
                {"parameters", std::move(parameters)},
                {"layers", std::move(layers)},
                {"ikChains", std::move(chains)},
                {"clips", std::move(clips)}};
}

// Fills a new controller step by step and hands it to v only at the end. When a check fails
// midway, v stays null and no half-read controller gets out.
void FieldCodec<std::shared_ptr<animation::RuntimeAnimatorController>>::Read(
    const Json& j, std::shared_ptr<animation::RuntimeAnimatorController>& v, ReadContext& c) {
    v = nullptr;
    if (j.is_null()) {
        return;
    }
    if (!j.is_object()) {
        c.Fail("expected null or a controller object");
    }
    auto controller = std::make_shared<RuntimeAnimatorController>();
    controller->name = AnimString(j, "name", c);
    const Json& clips = AnimList(j, "clips", c);
    for (std::size_t i = 0; i < clips.size(); ++i) {
        ReadContext::Step step(c, fmt::format("clips/{}", i));
        auto clip = ReadClip(clips[i], c);
        // States refer to clips by name, so a name must lead to one clip. The test runs before the
        // new clip is added; afterwards the clip would find itself.
        if (controller->RuntimeAnimatorController::ResolveClip(clip->name)) {
            c.Fail(fmt::format("two clips are called \"{}\"", clip->name));
        }
        controller->clips.push_back(std::move(clip));
    }
    // This order is required: ReadLayers refuses a state whose clip, or a transition whose
    // parameter, is not yet in the controller. Clips and parameters must both be complete before
    // it runs.
    ReadParameters(AnimList(j, "parameters", c), *controller, c);
    ReadLayers(AnimList(j, "layers", c), *controller, c);
    ReadChains(AnimList(j, "ikChains", c), *controller, c);
    v = std::move(controller);
}

}  // namespace kestrow::engine::templates
