#pragma once
// Components that drive the animation controller on their own object by named triggers: the
// plain trigger front, a trigger on enabling and at an interval gated by other objects being
// active, and a developer component that fires a trigger when its flag is ticked.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/animation/Animator.h"

namespace kestrow::ui {

class UIAnimator : public engine::Cloneable<UIAnimator> {
public:
    UIAnimator();

    // Without a controller nothing happens, the remembered trigger included.
    void Trigger(std::string_view triggerName);
    void Play();
    void Stop();
    void StopAllLayers();
    // The last trigger fired, emptied when the component is disabled.
    const std::string& lastTrigger() const;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    engine::Handle<engine::animation::Animator> m_animator;
    std::string m_lastTrigger;
};

class UIAnimatorTrigger : public engine::Cloneable<UIAnimatorTrigger> {
public:
    UIAnimatorTrigger();

    bool useReset = true;
    bool onEnableTrigger = true;
    bool useInterval = false;
    float triggerInterval = 1.0f;
    // All must exist and be active (themselves) for a trigger to happen.
    std::vector<engine::Handle<engine::GameObject>> conditionObjs;

    // The gated trigger: restarts the current clip (useReset) or fires "Play".
    void Trigger();
    void Trigger(std::string_view triggerName);
    void Play();
    void Stop();
    // Replays the clip playing on layer 0 from its start, or shows its end.
    void ResetAnimator();
    void ResetAnimatorEnd();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void PlayCurrentClipAt(float normalizedTime);

    engine::Handle<engine::animation::Animator> m_animator;
    float m_interval{0.0f};
};

class UIAnimatorTest : public engine::Cloneable<UIAnimatorTest> {
public:
    UIAnimatorTest();

    std::string triggerName;
    bool activeTrigger = false;

    void Trigger();

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::animation::Animator> m_animator;
};

}  // namespace kestrow::ui
