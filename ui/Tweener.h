#pragma once
// A float eased from a start value to an end value over a duration, stepped by its owner once per
// frame; and the small component that plays the game's slider from an old value to a new one.

#include <functional>
#include <vector>

#include "app/ui/TweenerMethod.h"
#include "engine/Component.h"
#include "engine/tween/Tween.h"

namespace kestrow::ui {

class SimpleSlider;

class Tweener {
public:
    using Method = app::TweenerMethod;
    enum class Style : std::int32_t { Once = 0, Loop = 1, PingPong = 2 };

    // A method that names no curve is logged and eases as Linear.
    Tweener(Method method, Style style);

    Method method() const;
    Style style() const;
    bool isGoBack() const;

    float duration = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
    float time = 0.0f;
    // Set when a Once run ends; updates do nothing while it is set.
    bool m_isStopped = false;
    // Called at each end of a run, in order; a callback may add more.
    std::vector<std::function<void()>> onFinished;

    // A tween in its backward half runs this one from `to` to `from`.
    void Begin(float fromValue, float toValue, float durationValue);
    // Back to time 0 in the first direction.
    void Reset();
    void ActiveUpdate(float dt);
    float GetCurrentValue() const;
    static float GetCurrentValue(Method method, float time, float from, float to, float duration);

private:
    void RunOnceLogic();
    void RunLoopLogic();
    void RunPingpangLogic();
    void ExcuteOnFinishedEvent();

    Method m_method;
    Style m_style;
    bool m_isGoBack = false;
};

// Plays the slider on the same object towards each new value in turn, each from its own old value.
class TweenSlider : public engine::Cloneable<TweenSlider> {
public:
    TweenSlider();

    float duration = 0.2f;

    void SetSlider(float oldValue, float newValue);

protected:
    void Awake() override;

private:
    void SetValue(float value);

    engine::Handle<SimpleSlider> m_slider;
    engine::tween::Sequence m_sequence;
    float m_oldValue{0.0f};
    float m_newValue{0.0f};
};

}  // namespace kestrow::ui
