#pragma once
// The typed marshalling layer: which host types cross into scripts (as arguments) and back (as
// results), and how. Numbers, booleans, enums (their integer value), strings, byte strings,
// protocol messages (as tables keyed by field name), engine handles and registry objects. A type
// without an entry here cannot cross; a patch whose signature uses one is refused at install.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Handle.h"
#include "engine/Object.h"
#include "scripting/LuaStack.h"
#include "scripting/ScriptObject.h"

namespace google::protobuf {
class Message;
}

namespace kestrow::framework {
class ProxyBase;
class ControllerBase;
}  // namespace kestrow::framework

namespace kestrow::scripting {

namespace script {
// Message <-> table conversions of the "pb" module. ReadMessage throws ScriptError.
void PushMessage(lua_State* L, const google::protobuf::Message& message);
void ReadMessage(lua_State* L, int index, google::protobuf::Message& message);
}  // namespace script

// Primary template: cannot cross.
template <class T>
struct ScriptValue {
    static constexpr bool kPush = false;
    static constexpr bool kRead = false;
};

template <>
struct ScriptValue<bool> {
    static constexpr bool kPush = true;
    static constexpr bool kRead = true;
    static void Push(lua_State* L, bool v, script::BorrowScope*) { stack::PushBoolean(L, v); }
    static std::optional<bool> Read(lua_State* L, int i) {
        if (stack::TypeOf(L, i) != stack::Kind::Boolean) {
            return std::nullopt;
        }
        return stack::ToBoolean(L, i);
    }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct ScriptValue<T> {
    static constexpr bool kPush = true;
    static constexpr bool kRead = true;
    static void Push(lua_State* L, T v, script::BorrowScope*) {
        stack::PushInteger(L, static_cast<std::int64_t>(v));
    }
    // An integer, or a float with an exact integer value, inside T's range.
    static std::optional<T> Read(lua_State* L, int i) {
        if (stack::TypeOf(L, i) != stack::Kind::Number) {
            return std::nullopt;
        }
        const std::optional<std::int64_t> integer = stack::ToInteger(L, i);
        if (!integer) {
            return std::nullopt;
        }
        const std::int64_t v = *integer;
        if constexpr (std::is_unsigned_v<T> && sizeof(T) == sizeof(std::int64_t)) {
            return static_cast<T>(v);  // 64-bit unsigned travels as its bit pattern
        } else if constexpr (std::is_signed_v<T>) {
            if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                v > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
                return std::nullopt;
            }
        } else {
            if (v < 0 || static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max()) {
                return std::nullopt;
            }
        }
        return static_cast<T>(v);
    }
};

template <class T>
requires std::is_floating_point_v<T>
struct ScriptValue<T> {
    static constexpr bool kPush = true;
    static constexpr bool kRead = true;
    static void Push(lua_State* L, T v, script::BorrowScope*) {
        stack::PushNumber(L, static_cast<double>(v));
    }
    static std::optional<T> Read(lua_State* L, int i) {
        if (stack::TypeOf(L, i) != stack::Kind::Number) {
            return std::nullopt;
        }
        return static_cast<T>(stack::ToNumber(L, i));
    }
};

template <class T>
requires std::is_enum_v<T>
struct ScriptValue<T> {
    using Under = std::underlying_type_t<T>;
    static constexpr bool kPush = true;
    static constexpr bool kRead = true;
    static void Push(lua_State* L, T v, script::BorrowScope* s) {
        ScriptValue<Under>::Push(L, static_cast<Under>(v), s);
    }
    static std::optional<T> Read(lua_State* L, int i) {
        auto v = ScriptValue<Under>::Read(L, i);
        return v ? std::optional<T>(static_cast<T>(*v)) : std::nullopt;
    }
};

template <>
struct ScriptValue<std::string> {
    static constexpr bool kPush = true;
    static constexpr bool kRead = true;
    static void Push(lua_State* L, const std::string& v, script::BorrowScope*) { stack::PushString(L, v); }
    static std::optional<std::string> Read(lua_State* L, int i) {
        if (stack::TypeOf(L, i) != stack::Kind::String) {
            return std::nullopt;
        }
        return std::string(stack::ToString(L, i));
    }
};

// Views go in only: a result cannot point into script memory.
template <>
struct ScriptValue<std::string_view> {
    static constexpr bool kPush = true;
    static constexpr bool kRead = false;
    static void Push(lua_State* L, std::string_view v, script::BorrowScope*) { stack::PushString(L, v); }
};

template <>
struct ScriptValue<std::vector<std::uint8_t>> {
    static constexpr bool kPush = true;
    static constexpr bool kRead = true;
    static void Push(lua_State* L, const std::vector<std::uint8_t>& v, script::BorrowScope*) {
        stack::PushString(L, std::string_view(reinterpret_cast<const char*>(v.data()), v.size()));
    }
    static std::optional<std::vector<std::uint8_t>> Read(lua_State* L, int i) {
        if (stack::TypeOf(L, i) != stack::Kind::String) {
            return std::nullopt;
        }
        const std::string_view text = stack::ToString(L, i);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        return std::vector<std::uint8_t>(bytes, bytes + text.size());
    }
};

template <>
struct ScriptValue<std::span<const std::uint8_t>> {
    static constexpr bool kPush = true;
    static constexpr bool kRead = false;
    static void Push(lua_State* L, std::span<const std::uint8_t> v, script::BorrowScope*) {
        stack::PushString(L, std::string_view(reinterpret_cast<const char*>(v.data()), v.size()));
    }
};

// Protocol messages cross as tables; a result table is encoded into a fresh message.
template <class T>
requires std::is_base_of_v<google::protobuf::Message, T>
struct ScriptValue<T> {
    static constexpr bool kPush = true;
    static constexpr bool kRead = std::is_default_constructible_v<T>;
    static void Push(lua_State* L, const T& v, script::BorrowScope*) { script::PushMessage(L, v); }
    static std::optional<T> Read(lua_State* L, int i) {
        if (stack::TypeOf(L, i) != stack::Kind::Table) {
            return std::nullopt;
        }
        T message;
        script::ReadMessage(L, i, message);
        return message;
    }
};

// Engine objects by handle; a result that is not a live T reads as an empty handle.
template <class T>
requires std::is_base_of_v<engine::Object, T>
struct ScriptValue<engine::Handle<T>> {
    static constexpr bool kPush = true;
    static constexpr bool kRead = true;
    static void Push(lua_State* L, const engine::Handle<T>& v, script::BorrowScope* s) {
        script::PushObject(L, v.Get(), script::ClassOf<T>(), s);
    }
    static std::optional<engine::Handle<T>> Read(lua_State* L, int i) {
        if (stack::TypeOf(L, i) == stack::Kind::Nil) {
            return engine::Handle<T>();
        }
        const ObjectRef* ref = script::ToRef(L, i);
        if (ref == nullptr || ref->kind != ObjectRef::Kind::Engine) {
            return std::nullopt;
        }
        auto handle = engine::MakeHandleFromBlock<engine::Object>(ref->block);
        return engine::HandleCast<T>(handle);
    }
};

// Registry objects (proxies, controllers) by weak reference. As a result: the live object of that
// type, or nullptr.
template <class T>
requires(std::is_base_of_v<framework::ProxyBase, T> ||
         std::is_base_of_v<framework::ControllerBase, T>) struct ScriptValue<T*> {
    static constexpr bool kPush = true;
    static constexpr bool kRead = false;
    static void Push(lua_State* L, T* v, script::BorrowScope* s) {
        script::PushObject(L, v, script::ClassOf<std::remove_const_t<T>>(), s);
    }
};

template <class T>
requires(std::is_base_of_v<framework::ProxyBase, T> ||
         std::is_base_of_v<framework::ControllerBase, T>) struct ScriptValue<std::shared_ptr<T>> {
    static constexpr bool kPush = true;
    static constexpr bool kRead = false;
    static void Push(lua_State* L, const std::shared_ptr<T>& v, script::BorrowScope* s) {
        script::PushObject(L, v.get(), script::ClassOf<std::remove_const_t<T>>(), s);
    }
};

// What a parameter of type P crosses as.
template <class P>
using ScriptParam = std::remove_cvref_t<P>;

// A parameter crosses when it is taken by value or by const reference.
template <class P>
inline constexpr bool kParamCrosses =
    (!std::is_reference_v<P> ||
     std::is_const_v<std::remove_reference_t<P>>)&&ScriptValue<ScriptParam<P>>::kPush;

template <class R>
inline constexpr bool kResultCrosses = std::is_void_v<R> || ScriptValue<std::remove_cvref_t<R>>::kRead;

}  // namespace kestrow::scripting
