#pragma once
// What the kit's joystick look reads of a joystick: whether it is held and its value, a direction
// whose length is the push (0..1). The battle's joystick implements it.

#include "engine/Math.h"

namespace kestrow::ui {

class IJoystickState {
public:
    virtual ~IJoystickState() = default;
    virtual bool isDown() const = 0;
    virtual engine::Vector2 value() const = 0;
};

}  // namespace kestrow::ui
