/*
 * Copies vectors and rotations component by component between engine types and protobuf messages,
 * supplies the text matching and number parsing that the ToEnum templates call, and fills the
 * device description. The pointer readers go through the CopyNet functions, so one null check
 * decides what a missing message does. The message builders fill objects drawn from
 * RecycleObjectPool, which the caller does not own. For the device description, one overload
 * gathers a DeviceFacts from the engine and the other alone writes the fields.
 */
#include "app/util/Utility.h"

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "framework/text/Format.h"

#include <charconv>

#include "framework/pool/RecycleObjectPool.h"
#include "framework/text/Trim.h"

namespace kestrow::app {

void Utility::CopyNetVector3(engine::Vector3& vec, const message::Vector3Msg* msg) {
    if (msg != nullptr) {
        vec = engine::Vector3(msg->x(), msg->y(), msg->z());
    }
}

void Utility::CopyNetVector2(engine::Vector2& vec, const message::Vector2Msg* msg) {
    if (msg != nullptr) {
        vec = engine::Vector2(msg->x(), msg->y());
    }
}

void Utility::CopyNetRot(engine::Quaternion& rot, const message::QuaternionMsg* msg) {
    if (msg != nullptr) {
        rot = engine::Quaternion(msg->x(), msg->y(), msg->z(), msg->w());
    }
}

engine::Vector3 Utility::ToVec3(const message::Vector3Msg* msg) {
    engine::Vector3 vec;
    CopyNetVector3(vec, msg);
    return vec;
}

engine::Vector2 Utility::ToVec2(const message::Vector2Msg* msg) {
    engine::Vector2 vec;
    CopyNetVector2(vec, msg);
    return vec;
}

engine::Quaternion Utility::ToRotation(const message::QuaternionMsg* rot) {
    // The four zeros are spelled out because CopyNetRot leaves its target alone for null, so the
    // caller then gets exactly this value.
    engine::Quaternion q(0.0f, 0.0f, 0.0f, 0.0f);
    CopyNetRot(q, rot);
    return q;
}

message::Vector3Msg& Utility::ToMessageVector3(const engine::Vector3& vec) {
    // Every component is assigned below, so the result does not depend on what the pooled object
    // held before.
    auto& msg = framework::RecycleObjectPool<message::Vector3Msg>::Get();
    msg.set_x(vec.x);
    msg.set_y(vec.y);
    msg.set_z(vec.z);
    return msg;
}

message::Vector2Msg& Utility::ToMessageVector2(const engine::Vector2& vec) {
    auto& msg = framework::RecycleObjectPool<message::Vector2Msg>::Get();
    msg.set_x(vec.x);
    msg.set_y(vec.y);
    return msg;
}

message::QuaternionMsg& Utility::ToMessageRotation(const engine::Quaternion& rot) {
    auto& msg = framework::RecycleObjectPool<message::QuaternionMsg>::Get();
    msg.set_x(rot.x);
    msg.set_y(rot.y);
    msg.set_z(rot.z);
    msg.set_w(rot.w);
    return msg;
}

std::string_view Utility::Trimmed(std::string_view name) {
    return framework::TrimWhiteSpace(name);
}

bool Utility::NamesMatch(std::string_view candidate, std::string_view name, bool ignoreCase) {
    // Equal lengths let the loop below use one index for both texts.
    if (candidate.size() != name.size()) {
        return false;
    }
    if (!ignoreCase) {
        return candidate == name;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Folds only A to Z, so any other byte, such as those of an accented UTF-8 letter, must
        // match exactly.
        auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
        if (lower(candidate[i]) != lower(name[i])) {
            return false;
        }
    }
    return true;
}

bool Utility::ReadNumber(std::string_view text, std::int64_t& number) {
    if (text.empty() ||
        !(text.front() == '+' || text.front() == '-' || (text.front() >= '0' && text.front() <= '9'))) {
        return false;
    }
    // std::from_chars takes a leading minus but no plus, so one plus is removed here: "+5" is
    // parsed as 5, while "+-5" and "++5" are turned away by the next test.
    std::string_view digits = text.front() == '+' ? text.substr(1) : text;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The leftover test comes before the range test: 99999999999999999999x stops at the x and is
    // treated as a name, while the same digits alone throw. For "12ab" the answer is false
    // although number already holds 12, so number counts only after true.
    if (digits.empty() || digits.front() == '+' || (text.front() == '+' && digits.front() == '-') ||
        end != digits.data() + digits.size()) {
        return false;  // not a plain number: looked up as a name
    }
    if (error == std::errc::result_out_of_range) {
        throw std::overflow_error("Value was either too large or too small for the enum's type.");
    }
    return error == std::errc();
}

void Utility::WriteDeviceInfo(message::DeviceInfo& info, engine::Engine& engine) {
    const auto& clock = engine.clock();
    // The zone offset is asked for at this instant, as an offset from UTC can change during the
    // year.
    const auto now = std::chrono::floor<std::chrono::seconds>(clock->WallNow());
    WriteDeviceInfo(info, DeviceFacts{engine.device(), engine.screen(), engine.application().platform,
                                      clock->ZoneOffset(now)});
}

void Utility::WriteDeviceInfo(message::DeviceInfo& info, const DeviceFacts& facts) {
    const engine::DeviceInfo& device = facts.device;
    info.set_category(engine::TextOf(engine::kRuntimePlatformNames, facts.platform, ""));
    info.set_device_unique_identifier(device.deviceUniqueIdentifier);
    // An offset of 19800 seconds (+5:30) is written as 5, and -12600 seconds (-3:30) as -3.
    info.set_system_time_zone(
        static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::hours>(facts.zoneOffset).count()));
    info.set_system_language(device.systemLanguage);
    info.set_device_name(device.deviceName);
    info.set_device_model(device.deviceModel);
    info.set_operating_system(device.operatingSystem);
    info.set_processor_type(device.processorType);
    info.set_processor_frequency(device.processorFrequency);
    info.set_processor_count(device.processorCount);
    info.set_system_memory_size(device.systemMemorySize);
    info.set_graphics_memory_size(device.graphicsMemorySize);
    info.set_graphics_device_name(device.graphicsDeviceName);
    info.set_graphics_device_vendor(device.graphicsDeviceVendor);
    info.set_graphics_device_type(device.graphicsDeviceType);
    info.set_graphics_device_version(device.graphicsDeviceVersion);
    info.set_graphics_shader_level(device.graphicsShaderLevel);
    info.set_screen_resolution(framework::Format("{0} x {1} @ {2}Hz", facts.screen.width, facts.screen.height,
                                                 facts.screen.refreshRate));
    info.set_screen_dpi(facts.screen.dpi);
}

}  // namespace kestrow::app
