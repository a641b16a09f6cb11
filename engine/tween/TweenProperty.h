#pragma once
// What a tween writes: one property of a target object, read and written as up to four floats
// (or as text). Each property is a constant row with two plain functions, so stepping a tween
// costs no allocation; the UI layer defines its rows (anchored position, colour, alpha) the same
// way next to its components.

#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"

namespace kestrow::engine::tween {

struct TweenProperty {
    const char* name;
    // The target is the object the tween was made for; the functions cast it to its own type.
    Vector4 (*get)(Object& target);
    void (*set)(Object& target, const Vector4& value);
    // Values are rotations (x, y, z, w), interpolated by spherical interpolation.
    bool isRotation = false;
};

struct TextProperty {
    const char* name;
    std::string (*get)(Object& target);
    void (*set)(Object& target, std::string_view text);
};

// The transform's own rows.
namespace properties {
extern const TweenProperty kPosition;
extern const TweenProperty kLocalPosition;
extern const TweenProperty kRotation;       // world rotation as a quaternion
extern const TweenProperty kLocalRotation;  // local rotation as a quaternion
extern const TweenProperty kEulerAngles;
extern const TweenProperty kLocalEulerAngles;
extern const TweenProperty kLocalScale;
}  // namespace properties

}  // namespace kestrow::engine::tween
