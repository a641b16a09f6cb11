#pragma once
// The receiving end of a clip's events: a component on the object of the legacy clip player that
// plays the clip answers the events it knows by their function name. An event no component of the
// object takes is reported once per player and name.
#include "engine/animation/Animator.h"

namespace kestrow::engine::animation {

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    // True when the event's function is one of this component's.
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

// When a clip of `length` seconds, moving from `from` to `to` seconds of play, passes the event
// time `at` (after `from` and up to `to`, a time of 0 counting at the clip's start; a clip that
// `repeats` passes `at` again each `length`): the first such time of play, or a negative number.
float PassesEvent(float at, float from, float to, float length, bool repeats);

}  // namespace kestrow::engine::animation
