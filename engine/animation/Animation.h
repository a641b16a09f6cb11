#pragma once
// Headless legacy clip animation: named clips, each with a state (speed, wrap mode, time,
// weight), played by name or cross-faded. Time advances with the game time at the state's
// speed; no pose is computed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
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
    bool enabled = false;
    float length() const { return clip ? clip->length : 0.0f; }
};

class Animation final : public Cloneable<Animation> {
public:
    std::shared_ptr<const AnimationClip> clip;  // the default clip
    WrapMode wrapMode = WrapMode::Default;
    bool playAutomatically = true;

    void AddClip(std::shared_ptr<const AnimationClip> added, std::string name);
    // The state of the clip called `name`, or nullptr.
    AnimationState* operator[](std::string_view name);
    std::vector<AnimationState>& states() { return m_states; }
    const std::vector<AnimationState>& states() const { return m_states; }
    int GetClipCount() const { return static_cast<int>(m_states.size()); }

    // Plays the named clip from its start, stopping the others; false when there is none.
    bool Play(std::string_view name);
    // The default clip.
    bool Play();
    // Fades the named clip in and the others out over `fadeLength` seconds.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Stop();
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

protected:
    void Start() override;
    void Update() override;

private:
    struct Fade {
        float target = 0.0f;
        float rate = 0.0f;  // weight per second; 0: none
    };
    WrapMode EffectiveWrap(const AnimationState& state) const;
    AnimationState* Find(std::string_view name);

    std::vector<AnimationState> m_states;
    std::vector<Fade> m_fades;  // parallel to m_states
};

}  // namespace kestrow::engine::animation
