#pragma once
// Headless legacy clip animation: named clips, each with a state (layer, speed, wrap mode, time,
// weight), played by name or cross-faded. Time advances with the game time at the state's speed,
// and each step samples the enabled states into the nodes their clips animate (paths from this
// object): layers from 0 up, each state blended over what lies below by its weight, a node no
// state animates left as it is. Playing or cross-fading a clip stops or fades out only the states
// of its own layer, so a shake on layer 1 plays over the rest pose on layer 0. A clip finds its
// nodes when it first plays; one naming a node that is not there then is refused (logged once).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/animation/Animator.h"

namespace kestrow::engine::animation {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct AnimationState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.0f;
    WrapMode wrapMode = WrapMode::Default;  // Default: the component's
    float time = 0.0f;
    float weight = 0.0f;
    int layer = 0;
    bool enabled = false;
    float length() const { return clip ? clip->length : 0.0f; }
};

class Animation final : public Cloneable<Animation> {
public:
    Animation() = default;

    std::shared_ptr<const AnimationClip> clip;  // the default clip
    WrapMode wrapMode = WrapMode::Default;
    bool playAutomatically = true;

    // A clip whose curves cannot be used (CheckAnimationClip) is refused with a logged line.
    void AddClip(std::shared_ptr<const AnimationClip> added, std::string name);
    // The state of the clip called `name`, or nullptr.
    AnimationState* operator[](std::string_view name);
    std::vector<AnimationState>& states() { return m_states; }
    const std::vector<AnimationState>& states() const { return m_states; }
    int GetClipCount() const { return static_cast<int>(m_states.size()); }

    // Plays the named clip from its start at full weight, stopping the others of its layer;
    // false when there is none.
    bool Play(std::string_view name);
    // The default clip.
    bool Play();
    // Fades the named clip in and the others of its layer out over `fadeLength` seconds; it
    // comes in at full weight, or at the weight given to it while it was not playing.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // One step of `deltaTime` seconds: fades, times, wrap modes, then the pose (what the
    // component's own Update does with the frame time).
    void Update(float deltaTime);
    // Writes the enabled states' pose at their present times.
    void Sample();

protected:
    void Start() override;
    void Update() override;

private:
    struct Fade {
        float target = 0.0f;
        float rate = 0.0f;    // weight per second; 0: none
        bool ending = false;  // a Once clip at its end: stops after this step's pose
    };
    // A node's pose when first found is what the clips blend over.
    struct Bone {
        Handle<Transform> transform;
        Vector3 restPosition;
        Quaternion restRotation;
        Vector3 position;
        Quaternion rotation;
        bool touched = false;
    };
    WrapMode EffectiveWrap(const AnimationState& state) const;
    AnimationState* Find(std::string_view name);
    float SampleTime(const AnimationState& state) const;
    int BoneIndex(std::string_view path);

    std::vector<AnimationState> m_states;
    std::vector<Fade> m_fades;  // parallel to m_states
    std::vector<Bone> m_bones;  // the nodes the clips animate, found once
    // Per state: its curves' nodes, found when the state first plays.
    struct Binding {
        bool bound = false;
        std::vector<int> bones;  // per bone curve: index in m_bones, or -1
    };
    void Bind(std::size_t state);
    std::vector<Binding> m_boneOf;
    // The events the step passed, to the object's receivers.
    void SendEvents(std::vector<std::pair<float, AnimationEvent>>& due);
    std::vector<std::string> m_unheard;  // event names no receiver took, told once
};

}  // namespace kestrow::engine::animation
