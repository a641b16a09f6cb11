/*
 * Steps a float along an easing curve and plays queued slider motions. The owner of a Tweener
 * calls Begin, then ActiveUpdate with each frame's time step, and reads GetCurrentValue; the style
 * decides what happens when the time reaches the duration. TweenSlider leaves the stepping to the
 * engine's tween sequence and only writes the values it receives to the slider.
 */
#include "ui/Tweener.h"

#include <fmt/format.h>

#include <utility>

#include "app/ui/TweenMethodLibrary.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "scripting/PatchSlot.h"
#include "ui/Controls.h"

namespace kestrow::ui {

namespace {

// Checked once, at construction, so the later evaluations can use m_method without testing it
// again.
Tweener::Method KnownOrLinear(Tweener::Method method) {
    if (app::TweenMethodLibrary::IsKnown(method)) {
        return method;
    }
    engine::LogWarning(
        fmt::format("Tweener: no curve numbered {}, easing linearly", static_cast<int>(method)));
    return Tweener::Method::Linear;
}

}  // namespace

// --- Tweener

Tweener::Tweener(Method method, Style style) : m_method(KnownOrLinear(method)), m_style(style) {
    KESTROW_PATCHABLE_CONSTRUCTOR(Tweener, method, style);
}

Tweener::Method Tweener::method() const {
    KESTROW_PATCHABLE(Tweener, method);
    return m_method;
}

Tweener::Style Tweener::style() const {
    KESTROW_PATCHABLE(Tweener, style);
    return m_style;
}

bool Tweener::isGoBack() const {
    KESTROW_PATCHABLE(Tweener, isGoBack);
    return m_isGoBack;
}

void Tweener::Begin(float fromValue, float toValue, float durationValue) {
    KESTROW_PATCHABLE(Tweener, Begin, fromValue, toValue, durationValue);
    from = fromValue;
    to = toValue;
    duration = durationValue;
    m_isStopped = false;
    time = 0.0f;
    if (std::exchange(m_isGoBack, false)) {
        std::swap(from, to);
    }
}

void Tweener::Reset() {
    KESTROW_PATCHABLE(Tweener, Reset);
    time = 0.0f;
    // In the backward half `from` and `to` are swapped, so swapping them once more restores the
    // first direction. m_isStopped is left alone: a finished Once run needs Begin to run again.
    if (std::exchange(m_isGoBack, false)) {
        std::swap(from, to);
    }
}

void Tweener::ActiveUpdate(float dt) {
    KESTROW_PATCHABLE(Tweener, ActiveUpdate, dt);
    if (m_isStopped) {
        return;
    }
    time += dt;
    switch (m_style) {
        case Style::PingPong:
            RunPingpangLogic();
            break;
        case Style::Loop:
            RunLoopLogic();
            break;
        case Style::Once:
            RunOnceLogic();
            break;
    }
}

float Tweener::GetCurrentValue() const {
    KESTROW_PATCHABLE_OVERLOAD(Tweener, static_cast<float (Tweener::*)() const>(&Tweener::GetCurrentValue),
                               "GetCurrentValue");
    return GetCurrentValue(m_method, time, from, to, duration);
}

float Tweener::GetCurrentValue(Method method, float timeValue, float fromValue, float toValue,
                               float durationValue) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        Tweener, static_cast<float (*)(Method, float, float, float, float)>(&Tweener::GetCurrentValue),
        "GetCurrentValueAt", method, timeValue, fromValue, toValue, durationValue);
    // The curve takes the change, not the end value: from 2 to 5 passes 2 and 3.
    return app::TweenMethodLibrary::Evaluate(method, timeValue, fromValue, toValue - fromValue,
                                             durationValue);
}

void Tweener::RunOnceLogic() {
    if (time >= duration) {
        // Set before the callbacks run, so a callback may call Begin to start a new run without
        // having it stopped again here.
        m_isStopped = true;
        ExcuteOnFinishedEvent();
    }
}

void Tweener::RunLoopLogic() {
    if (time >= duration) {
        // The overshoot is carried into the next round to keep the pace even: with a duration of
        // 1, a time of 1.25 goes on from 0.25.
        time -= duration;
        ExcuteOnFinishedEvent();
    }
}

void Tweener::RunPingpangLogic() {
    if (time >= duration) {
        time -= duration;
        // The way back is an ordinary run with its ends exchanged. From 0 to 10 in 1 second, a
        // time of 1.25 becomes 0.25 from 10 to 0, so a linear curve gives 7.5. Callbacks already
        // see the new direction.
        std::swap(from, to);
        m_isGoBack = !m_isGoBack;
        ExcuteOnFinishedEvent();
    }
}

void Tweener::ExcuteOnFinishedEvent() {
    // By index: a callback may add callbacks, which run in the same round.
    for (std::size_t i = 0; i < onFinished.size(); ++i) {
        // Copied before the call, because a callback that adds another may make the vector move
        // its elements while this one is running.
        if (auto callback = onFinished[i]) {
            callback();
        }
    }
}

// --- TweenSlider

TweenSlider::TweenSlider() {
    KESTROW_PATCHABLE_CONSTRUCTOR(TweenSlider);
}

void TweenSlider::Awake() {
    m_slider = engine::Handle<SimpleSlider>(gameObject().GetComponent<SimpleSlider>());
    m_sequence = engine::tween::NewSequence();
}

void TweenSlider::SetSlider(float oldValue, float newValue) {
    KESTROW_PATCHABLE(TweenSlider, SetSlider, oldValue, newValue);
    m_oldValue = oldValue;
    m_newValue = newValue;
    // The sequence may still be playing after this component is destroyed, so the setter goes
    // through a handle. The duration is read now; changing it later affects only steps added after
    // that.
    const engine::Handle<TweenSlider> self(this);
    // Every step starts from the old value given with it, whatever the slider shows.
    m_sequence.Append(engine::tween::To([oldValue] { return oldValue; },
                                        [self](float value) {
                                            if (TweenSlider* live = self.Get()) {
                                                live->SetValue(value);
                                            }
                                        },
                                        newValue, duration));
}

void TweenSlider::SetValue(float value) {
    if (SimpleSlider* slider = m_slider.Get()) {
        slider->Set(value);
    }
}

}  // namespace kestrow::ui
