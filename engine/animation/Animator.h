#pragma once
// A headless skeletal animator. A controller names parameters (float, int, bool, trigger), layers
// of states with their clips, transitions between states and hand IK chains; the animator keeps
// the parameter values and each layer's current state and normalised time, which advances with
// the game time at the animator's and the state's speed.
//
// Sampling, once per Update(dt), in this order: transitions are taken (a set trigger is spent);
// times advance; every layer, from 0 up, samples its state's clip (and, while cross-fading, the
// state it leaves) into the bones that the clip animates, blended over the layers below by the
// layer's weight (a bone no layer animates keeps its transform); the clips' float curves drive
// the float parameters of their names (a "leftHandCurve" curve sets "leftHandCurve"); then, for
// each layer whose IK pass is on, every component of the animator's object that is an
// IAnimatorIKReceiver gets OnAnimatorIK(layer) and the hand goals it set are solved on the
// controller's IK chains. Outside the main camera's view the culling mode decides: the whole
// step is skipped, or only the bones (and IK) are left alone.
//
// Clips come from content: a clip whose keys are not finite, not sorted or doubled is refused
// when it is read; one whose curves name a node the model lacks is refused when bound (logged
// once), and the slot then plays its base clip.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::engine {
class Transform;
}

namespace kestrow::engine::animation {

// Keys of one node's local position and rotation along a clip.
struct BoneCurve {
    std::string path;  // from the animated object down, node names joined by "/"
    bool hasPosition = false;
    std::array<AnimationCurve, 3> position;  // x, y, z
    bool hasRotation = false;
    std::array<AnimationCurve, 4> rotation;  // quaternion x, y, z, w: sampled, then normalised

    Vector3 SamplePosition(float time) const;
    Quaternion SampleRotation(float time) const;
};

// A clip curve that drives the float parameter of the same name.
struct FloatCurve {
    std::string name;
    AnimationCurve curve;
};

// A call an animation clip makes at `time` seconds: the component method named `functionName`,
// given `floatParameter` when the method takes one.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    float floatParameter = 0.0f;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<BoneCurve> bones{};
    std::vector<FloatCurve> floats{};
    // In time order; the clip players (legacy and animator) send them to their object's receivers.
    std::vector<AnimationEvent> events{};

    // The value of the float curve called `name` at `time`, or nullopt.
    std::optional<float> SampleFloat(std::string_view curveName, float time) const;
};

// Why a clip from outside input cannot be used (non-finite length or keys, unsorted or doubled
// key times, a bone curve without a path); empty when it can.
std::string CheckAnimationClip(const AnimationClip& clip);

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
    std::string clip;  // the clip's name in the controller's clip list (its slot)
    float speed = 1.0f;
    // A clip that does not loop cross-fades into this state of its layer when it ends (empty:
    // it holds its last pose), over `exitDuration` of the next state's length.
    std::string next{};
    float exitDuration = 0.1f;
};

// Taken when the layer's current state is `from` (empty: any state but `to`) and the bool or
// trigger `parameter` is set (a trigger is spent by it); cross-fades over `duration`, a fraction
// of the length of `to`.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string parameter;
    float duration = 0.1f;
};

struct AnimatorControllerLayer {
    std::string name;
    std::vector<AnimatorState> states;  // the first is the default state
    float defaultWeight = 1.0f;
    bool ikPass = false;
    std::vector<AnimatorTransition> transitions{};  // the first that applies wins
};

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// The three nodes (upper, lower, end; paths as in BoneCurve) a goal's two-bone IK moves.
struct AnimatorIKChain {
    AvatarIKGoal goal = AvatarIKGoal::LeftHand;
    std::array<std::string, 3> bones;
};

// The IK pass's callee: a component on the animator's object that sets the goals for a layer.
class IAnimatorIKReceiver {
public:
    virtual ~IAnimatorIKReceiver() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

enum class AnimatorCullingMode {
    AlwaysAnimate = 0,
    // Outside the main camera's view: time and parameters go on, the bones are not written.
    CullUpdateTransforms = 1,
    // Outside the main camera's view: nothing runs.
    CullCompletely = 2,
};

class RuntimeAnimatorController {
public:
    virtual ~RuntimeAnimatorController() = default;
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    std::vector<AnimatorIKChain> ikChains;
    // Counts the changes of the clips states play (an override set), so animators know to look again.
    std::uint32_t revision = 0;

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

    // A stable 32-bit hash of a name (parameters, states, tags).
    static int StringToHash(std::string_view name);

    const std::shared_ptr<RuntimeAnimatorController>& runtimeAnimatorController() const {
        return m_controller;
    }
    // Resets parameters to their defaults and every layer to its default state at time 0.
    void SetRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller);
    bool isInitialized() const { return m_controller != nullptr && gameObject().activeInHierarchy(); }
    // The playback speed of every layer.
    float speed() const { return m_speed; }
    void SetSpeed(float speed);
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
    // Whether the object lies outside the main camera's view (no camera: never culled).
    bool IsCulled() const;

    // One step of `deltaTime` seconds (before the animator's speed): what the component's own
    // Update does each frame with the frame time; callers step it by hand (0 samples the pose
    // at the present times).
    void Update(float deltaTime);

    // Hand and foot goals, in world space, read by the IK pass after each OnAnimatorIK.
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;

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
    // The state the layer is cross-fading from, while it is (else an empty info).
    AnimatorStateInfo GetPreviousAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // The clip of the layer's current state, or null.
    std::shared_ptr<const AnimationClip> GetCurrentClip(int layer) const;

    // Enters the state at once. layer -1: the first layer that has the state. normalizedTime
    // NaN keeps the time when the state is already current, else starts it at 0.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = kKeepTime);
    // Blends into the state over a fraction of its length: the state becomes current at once and
    // the one left fades out under it.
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
        bool curveDriven = false;  // a bound clip has a float curve of this name
        float defaultValue = 0.0f;
    };
    struct Layer {
        int state = -1;  // index in the controller's layer states
        float time = 0.0f;
        float weight = 1.0f;
        int fromState = -1;  // while cross-fading: the state left
        float fromTime = 0.0f;
        float fade = 0.0f;        // seconds into the cross-fade
        float fadeLength = 0.0f;  // 0: none
    };
    // A clip's curves tied to this model's nodes and parameters.
    struct Binding {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<int> bones;   // per bone curve: index in m_bones
        std::vector<int> floats;  // per float curve: index in m_parameters, or -1
        bool refused = false;
    };
    struct Bone {
        Handle<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 position;  // this sample's blend
        Quaternion rotation;
        bool touched = false;
    };
    struct IKGoal {
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        Vector3 position;
        Quaternion rotation = Quaternion::identity();
    };

    void Sample(bool writeBones);
    void SampleClip(const Binding& binding, float time, float weight);
    // The binding of a layer's state's present clip (cached per state until the controller's
    // revision changes), or null when the state plays nothing usable.
    const Binding* BindingOf(int layer, int state);
    const Binding* Bind(const std::shared_ptr<const AnimationClip>& clip);
    static std::size_t StateCount(const RuntimeAnimatorController& controller);
    int BoneIndex(std::string_view path);
    void TakeTransitions();
    // Hands the clip events passed in a step to the receivers on this object, in passing order.
    void SendEvents(std::vector<std::pair<float, AnimationEvent>>& due);
    void EnterState(int layer, int state, float fadeLength);
    void RunIKPass(int layer);
    void SolveChain(const AnimatorIKChain& chain);

    Parameter* FindParameter(int id, const char* what);
    void Set(int id, float value, const char* what, std::string_view label);
    const Parameter* FindParameter(int id) const;
    const AnimatorState* StateOf(int layer) const;
    float LengthOf(const AnimatorState& state) const;
    // The layer that entered the state, or -1.
    // `shownFade` goes into the journal (NaN: none).
    int Enter(int stateHash, int layer, float normalizedTime, float fade, bool fixedFade, const char* call,
              std::string_view label, float shownFade = std::numeric_limits<float>::quiet_NaN());

    std::shared_ptr<RuntimeAnimatorController> m_controller;
    std::vector<Parameter> m_parameters;
    std::vector<Layer> m_layers;
    std::vector<Binding> m_bindings;
    std::vector<Bone> m_bones;
    struct StateCache {
        int binding = -1;  // -1: nothing usable
        std::uint32_t revision = 0;
        bool valid = false;
    };
    std::vector<StateCache> m_stateCache;  // per state of every layer
    std::vector<int> m_layerStateOffset;   // where a layer's states start in m_stateCache
    mutable Handle<Component> m_camera;    // the main camera culling was last judged against
    mutable std::uint64_t m_cameraSearch = ~std::uint64_t{0};  // camera changes at a search that found none
    std::vector<int> m_missingParameters;                      // ids already reported
    std::array<IKGoal, 4> m_ik{};
    float m_speed = 1.0f;
};

}  // namespace kestrow::engine::animation
