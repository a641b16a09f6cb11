#pragma once
// One input record a touch control pushes for the local player: an input type and the value that
// type carries. The value is a typed variant: a handler reads it through `Value<T>()`, which
// answers none for a value of another type, so a record with the wrong payload is refused, never
// misread.

#include <cstdint>
#include <string_view>
#include <variant>

#include "engine/Math.h"

namespace kestrow::battle {

enum class EInputType : std::int32_t {
    JoystickChanged = 0,
    JoystickModeChanged = 1,
    MeleeAttack = 2,
    FireButtonPress = 3,
    FireButtonRelease = 4,
    SkillButtonRelease = 5,
    Jump = 6,
    ExitKeepGun = 7,
    Reload = 8,
    SwitchWeapon = 9,
    AimChanged = 10,
    AimRotate = 11,
    EnterAimMode = 12,
    ExitAimMode = 13,
    AimLock = 14,
    AimLockCancel = 15,
    NormalLockSpeedLerp = 16,
    CancelHoldSkill = 17,
    CancelSniper = 18,
    CancelActiveSkill = 19,
    SkillButtonPress = 20,
    RecoveryResource = 21,
    CancelRecoveryResource = 22,
    RushPress = 23,
    RushRelease = 24,
    EnterAim = 25,
    CancelAim = 26,
    Save = 27,
    SquatPress = 28,
    Execute = 29,
    PickWeapon = 30,
    Roll = 31,
    AutoFireChange = 32,
    AimEnemy = 33
};

std::string_view InputTypeName(EInputType type);

// The body of skill inputs.
struct SlotUseInputParam {
    std::int32_t slotID = 0;
    std::int32_t skillID = 0;
    bool operator==(const SlotUseInputParam&) const = default;
};

// The joystick's value (inside the unit circle).
struct TJoystickValue {
    engine::Vector2 moveValue;
    bool operator==(const TJoystickValue&) const = default;
};

struct TRollValue {
    engine::Vector2 rollDirection;
    bool operator==(const TRollValue&) const = default;
};

// None; a flag (release all, an enemy locked); a player, gun or drop id; a turn in degrees
// (horizontal, vertical); or one of the records above.
using InputValue = std::variant<std::monostate, bool, std::int32_t, engine::Vector2, SlotUseInputParam,
                                TJoystickValue, TRollValue>;

struct InputState {
    InputState() = default;
    InputState(EInputType type, InputValue v = {}) : inputType(type), value(v) {}  // NOLINT

    EInputType inputType = EInputType::JoystickChanged;
    InputValue value;

    bool hasValue() const { return !std::holds_alternative<std::monostate>(value); }
    // The value as T; none when the record carries no T.
    template <class T>
    const T* Value() const {
        return std::get_if<T>(&value);
    }
};

}  // namespace kestrow::battle
