#pragma once
// The named easing curves of tweens. Each maps the normalised progress t in [0, 1] to an eased
// fraction that is 0 at t = 0 and 1 at t = 1 (Back and Elastic overshoot in between).

namespace kestrow::engine::tween {

enum class Ease {
    Unset,  // the manager's default ease
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Evaluates a named curve. Unset evaluates as OutQuad; t is not clamped.
float Evaluate(Ease ease, float t);
// "OutQuad", ... ("Unset" for Unset).
const char* EaseName(Ease ease);

}  // namespace kestrow::engine::tween
