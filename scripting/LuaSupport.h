#pragma once
// Small helpers for C functions that scripts call. Lua reports errors with longjmp, which must
// never cross a C++ frame that still owns something: a bound function does its C++ work inside
// Guarded, which turns a thrown exception into a Lua error only after those frames are gone.

#include <lua.hpp>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "scripting/ScriptError.h"

namespace kestrow::scripting::lua {

inline int RaiseAfter(lua_State* L, int (*body)(lua_State*)) {
    try {
        return body(L);
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    } catch (...) {
        lua_pushliteral(L, "host error");
    }
    return lua_error(L);
}

// The lua_CFunction for a body that reports misuse by throwing.
template <int (*Body)(lua_State*)>
int Guarded(lua_State* L) {
    return RaiseAfter(L, Body);
}

inline std::string_view ToView(lua_State* L, int index) {
    std::size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    return text != nullptr ? std::string_view(text, size) : std::string_view();
}

// Argument readers that throw instead of raising (they never convert a value's own slot).
inline std::string_view ArgString(lua_State* L, int index, const char* what) {
    if (lua_type(L, index) != LUA_TSTRING) {
        throw ScriptError(std::string("bad argument '") + what + "': string expected, got " +
                          luaL_typename(L, index));
    }
    return ToView(L, index);
}

inline lua_Integer ArgInteger(lua_State* L, int index, const char* what) {
    int isInteger = 0;
    const lua_Integer value = lua_type(L, index) == LUA_TNUMBER ? lua_tointegerx(L, index, &isInteger) : 0;
    if (!isInteger) {
        throw ScriptError(std::string("bad argument '") + what + "': integer expected, got " +
                          luaL_typename(L, index));
    }
    return value;
}

inline lua_Number ArgNumber(lua_State* L, int index, const char* what) {
    if (lua_type(L, index) != LUA_TNUMBER) {
        throw ScriptError(std::string("bad argument '") + what + "': number expected, got " +
                          luaL_typename(L, index));
    }
    return lua_tonumber(L, index);
}

inline void ArgFunction(lua_State* L, int index, const char* what) {
    if (lua_type(L, index) != LUA_TFUNCTION) {
        throw ScriptError(std::string("bad argument '") + what + "': function expected, got " +
                          luaL_typename(L, index));
    }
}

// Message handler for lua_pcall: the error text with a traceback.
inline int Traceback(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (message == nullptr) {
        message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    luaL_traceback(L, L, message, 1);
    return 1;
}

// Keeps the stack height of a host call: whatever the call leaves is dropped on exit.
class StackGuard {
public:
    explicit StackGuard(lua_State* L) : m_state(L), m_top(lua_gettop(L)) {}
    ~StackGuard() { lua_settop(m_state, m_top); }
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;
    int top() const { return m_top; }

private:
    lua_State* m_state;
    int m_top;
};

}  // namespace kestrow::scripting::lua
