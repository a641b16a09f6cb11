#pragma once
// Conversions between the engine's vectors and rotations and their wire forms, enum parsing
// with a default, a swap, and the device description of a login.

#include <chrono>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <google/protobuf/generated_enum_reflection.h>

#include "DeviceInfo.pb.h"
#include "Math.pb.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/EnumText.h"
#include "engine/Math.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::engine {
class Engine;
}

namespace kestrow::app {

// What the device description is made of, as the engine reports it.
struct DeviceFacts {
    engine::DeviceInfo device;
    engine::ScreenInfo screen;
    engine::RuntimePlatform platform = engine::RuntimePlatform::LinuxPlayer;
    std::chrono::seconds zoneOffset{0};  // the device's current offset from UTC
};

class Utility {
public:
    // The device description of a login request from the facts of the client's engine (its clock
    // gives the zone offset) ...
    static void WriteDeviceInfo(message::DeviceInfo& info, engine::Engine& engine);
    // ... or from the facts given. Every field is assigned; the zone is whole hours, truncated
    // toward zero.
    static void WriteDeviceInfo(message::DeviceInfo& info, const DeviceFacts& facts);

    // A missing message (nullptr) leaves the target unchanged.
    static void CopyNetVector3(engine::Vector3& vec, const message::Vector3Msg* msg);
    static void CopyNetVector2(engine::Vector2& vec, const message::Vector2Msg* msg);
    static void CopyNetRot(engine::Quaternion& rot, const message::QuaternionMsg* msg);

    // A missing message gives all zeros: for a rotation (0, 0, 0, 0), not the identity, so
    // callers can tell it apart.
    static engine::Vector3 ToVec3(const message::Vector3Msg* msg);
    static engine::Vector2 ToVec2(const message::Vector2Msg* msg);
    static engine::Quaternion ToRotation(const message::QuaternionMsg* rot);
    static engine::Vector3 ToVec3(const message::Vector3Msg& msg) { return ToVec3(&msg); }
    static engine::Vector2 ToVec2(const message::Vector2Msg& msg) { return ToVec2(&msg); }
    static engine::Quaternion ToRotation(const message::QuaternionMsg& rot) { return ToRotation(&rot); }

    // Wire forms taken from the frame arena: valid until the arena is rewound at the start of
    // the next frame. Copy them into the packet sent this frame (*packet.mutable_pos() = ...);
    // never hand them to a set_allocated_ accessor, and keep no reference.
    static message::Vector3Msg& ToMessageVector3(const engine::Vector3& vec);
    static message::Vector2Msg& ToMessageVector2(const engine::Vector2& vec);
    static message::QuaternionMsg& ToMessageRotation(const engine::Quaternion& rot);

    // The value of the protobuf enum T named `name` (ignoring ASCII case when asked), or the
    // value a decimal number gives; `defaultValue` for an empty or unknown name. A number out of
    // the enum's 32-bit range throws std::overflow_error.
    template <class T>
    requires google::protobuf::is_proto_enum<T>::value static T ToEnum(std::string_view name, T defaultValue,
                                                                       bool ignoreCase) {
        const auto* values = google::protobuf::GetEnumDescriptor<T>();
        const std::string_view trimmed = Trimmed(name);
        std::int64_t number = 0;
        if (ReadNumber(trimmed, number)) {
            return static_cast<T>(Narrow<std::int32_t>(number));
        }
        for (int i = 0; i < values->value_count(); ++i) {
            if (NamesMatch(values->value(i)->name(), trimmed, ignoreCase)) {
                return static_cast<T>(values->value(i)->number());
            }
        }
        return defaultValue;
    }

    // The same for an enum of our own, named by its table of texts.
    template <class T, std::size_t N>
    requires std::is_enum_v<T>
    static T ToEnum(std::string_view name, T defaultValue, bool ignoreCase,
                    const engine::EnumText<T> (&names)[N]) {
        const std::string_view trimmed = Trimmed(name);
        std::int64_t number = 0;
        if (ReadNumber(trimmed, number)) {
            return static_cast<T>(Narrow<std::underlying_type_t<T>>(number));
        }
        for (const engine::EnumText<T>& row : names) {
            if (NamesMatch(row.text, trimmed, ignoreCase)) {
                return row.value;
            }
        }
        return defaultValue;
    }

    template <class T>
    static void Swap(T& a, T& b) {
        using std::swap;
        swap(a, b);
    }

private:
    static std::string_view Trimmed(std::string_view name);
    static bool NamesMatch(std::string_view candidate, std::string_view name, bool ignoreCase);
    // True when `text` is a decimal number ([+-]digits); out of the 64-bit range throws.
    static bool ReadNumber(std::string_view text, std::int64_t& number);

    template <class I>
    static I Narrow(std::int64_t number) {
        if (number < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
            (number > 0 && static_cast<std::uint64_t>(number) >
                               static_cast<std::uint64_t>(std::numeric_limits<I>::max()))) {
            throw std::overflow_error("Value was either too large or too small for the enum's type.");
        }
        return static_cast<I>(number);
    }
};

}  // namespace kestrow::app
