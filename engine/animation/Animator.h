#pragma once
// A headless skeletal-animation stand-in. A controller names parameters (float, int, bool,
// trigger) and layers of states with their clips; the animator keeps the parameter values, each
// layer's current state and its normalised time, which advances with the game time at the
// animator's and the state's speed. No pose is computed and no transition graph runs: tests assert
// what was asked (through the values and the engine's call journal).

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace kestrow::engine::animation {

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
};

// A call an animation clip makes at `time` seconds: the component method named `functionName`.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
};

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct AnimatorState {
    std::string name;
    std::string tag;
    std::string clip;  // the clip's name in the controller's clip list
    float speed = 1.0f;
};

struct AnimatorControllerLayer {
    std::string name;
    std::vector<AnimatorState> states;  // the first is the default state
    float defaultWeight = 1.0f;
};

class RuntimeAnimatorController {
public:
    virtual ~RuntimeAnimatorController() = default;
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    std::vector<std::shared_ptr<const AnimationClip>> clips;

    // The clip a state plays: the controller's own, or the override an override controller has.
    virtual std::shared_ptr<const AnimationClip> ResolveClip(std::string_view clipName) const;
    const std::vector<std::shared_ptr<const AnimationClip>>& animationClips() const { return clips; }
};

// A controller that plays a base controller's states with some clips replaced.
class AnimatorOverrideController final : public RuntimeAnimatorController {
public:
    using Override = std::pair<std::shared_ptr<const AnimationClip>, std::shared_ptr<const AnimationClip>>;

    AnimatorOverrideController() = default;
    explicit AnimatorOverrideController(std::shared_ptr<const RuntimeAnimatorController> base);

    const std::shared_ptr<const RuntimeAnimatorController>& runtimeAnimatorController() const {
        return m_base;
    }
    // Takes the base's parameters, layers and clips; every override is cleared.
    void SetRuntimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> base);
    int overridesCount() const { return static_cast<int>(m_overrides.size()); }
    // One pair (base clip, override or null) per clip of the base, in the base's order.
    std::vector<Override> GetOverrides() const;
    // Pairs whose base clip is not in the base controller are ignored.
    void ApplyOverrides(const std::vector<Override>& overrides);
    // The override of the base clip named `name` (null when none); Set replaces it.
    std::shared_ptr<const AnimationClip> Get(std::string_view name) const;
    void Set(std::string_view name, std::shared_ptr<const AnimationClip> clip);

    std::shared_ptr<const AnimationClip> ResolveClip(std::string_view clipName) const override;

private:
    std::shared_ptr<const RuntimeAnimatorController> m_base;
    std::vector<Override> m_overrides;
};

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;  // hash of "Layer.State"
    int tagHash = 0;
    float normalizedTime = 0.0f;  // whole loops plus the fraction of the current one
    float length = 0.0f;          // seconds of the state's clip
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view name) const;
    bool IsTag(std::string_view tag) const;
};

class Animator final : public Cloneable<Animator> {
public:
    Animator() = default;
    Animator(const Animator& other);

    // A stable 32-bit hash of a name (parameters, states, tags).
    static int StringToHash(std::string_view name);

    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const {
        return m_controller;
    }
    // Resets parameters to their defaults and every layer to its default state at time 0.
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);
    bool isInitialized() const { return m_controller != nullptr && gameObject().activeInHierarchy(); }
    float speed() const { return m_speed; }
    void SetSpeed(float speed);
    // Animates even when the object is not seen (kept only as a setting here).
    bool alwaysAnimate = false;

    // Parameters by name or by StringToHash id; the journal shows what the caller gave.
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetFloat(std::string_view name, float value) { Set(StringToHash(name), value, "SetFloat", name); }
    void SetFloat(int id, float value) { Set(id, value, "SetFloat", std::to_string(id)); }
    // Moves towards value as a critically damped spring with `dampTime` over `deltaTime`.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    void SetInteger(std::string_view name, int value) {
        Set(StringToHash(name), static_cast<float>(value), "SetInteger", name);
    }
    void SetInteger(int id, int value) {
        Set(id, static_cast<float>(value), "SetInteger", std::to_string(id));
    }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    void SetBool(std::string_view name, bool value) {
        Set(StringToHash(name), value ? 1.0f : 0.0f, "SetBool", name);
    }
    void SetBool(int id, bool value) { Set(id, value ? 1.0f : 0.0f, "SetBool", std::to_string(id)); }
    // A trigger stays set until ResetTrigger (no transition graph consumes it here).
    void SetTrigger(std::string_view name) { Set(StringToHash(name), 1.0f, "SetTrigger", name); }
    void SetTrigger(int id) { Set(id, 1.0f, "SetTrigger", std::to_string(id)); }
    void ResetTrigger(std::string_view name) { Set(StringToHash(name), 0.0f, "ResetTrigger", name); }
    void ResetTrigger(int id) { Set(id, 0.0f, "ResetTrigger", std::to_string(id)); }
    bool IsTriggerSet(std::string_view name) const { return GetBool(name); }

    int layerCount() const { return static_cast<int>(m_layers.size()); }
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The clip of the layer's current state, or null.
    std::shared_ptr<const AnimationClip> GetCurrentClip(int layer) const;

    // Enters the state at once. layer -1: the first layer that has the state. normalizedTime
    // NaN keeps the time when the state is already current, else starts it at 0.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = kKeepTime);
    // Blends into the state over a fraction of its length (recorded; the state becomes current at once).
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    void CrossFadeInFixedTime(std::string_view stateName, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    // Parameters back to their defaults, layers back to their default states.
    void Rebind();
    // Seconds into layer 0's current state; setting moves every layer.
    float playbackTime() const;
    void SetPlaybackTime(float seconds);

    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

protected:
    void Update() override;

private:
    struct Parameter {
        int id;
        AnimatorControllerParameterType type;
        float value;
    };
    struct Layer {
        int state = -1;  // index in the controller's layer states
        float time = 0.0f;
        float weight = 1.0f;
    };

    Parameter* FindParameter(int id, const char* what);
    void Set(int id, float value, const char* what, std::string_view label);
    const Parameter* FindParameter(int id) const;
    const AnimatorState* StateOf(int layer) const;
    float LengthOf(const AnimatorState& state) const;
    // The layer that entered the state, or -1.
    int Enter(int stateHash, int layer, float normalizedTime, std::string_view call, std::string_view label);

    std::shared_ptr<RuntimeAnimatorController> m_controller;
    std::vector<Parameter> m_parameters;
    std::vector<Layer> m_layers;
    float m_speed = 1.0f;
};

}  // namespace kestrow::engine::animation
