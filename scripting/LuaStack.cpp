/*
 * Forwards each stack operation to the Lua C API, converting between the header's fixed-width C++
 * types and Lua's own number types.
 */
#include "scripting/LuaStack.h"

#include <lua.hpp>

namespace kestrow::scripting::stack {

Kind TypeOf(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNONE:
            return Kind::None;
        case LUA_TNIL:
            return Kind::Nil;
        case LUA_TBOOLEAN:
            return Kind::Boolean;
        case LUA_TNUMBER:
            return Kind::Number;
        case LUA_TSTRING:
            return Kind::String;
        case LUA_TTABLE:
            return Kind::Table;
        // Functions, userdata and threads all land here.
        default:
            return Kind::Other;
    }
}

const char* TypeName(lua_State* L, int index) {
    return luaL_typename(L, index);
}

int Top(lua_State* L) {
    return lua_gettop(L);
}

void PushNil(lua_State* L) {
    lua_pushnil(L);
}
void PushBoolean(lua_State* L, bool value) {
    lua_pushboolean(L, value ? 1 : 0);
}
void PushInteger(lua_State* L, std::int64_t value) {
    lua_pushinteger(L, static_cast<lua_Integer>(value));
}
void PushNumber(lua_State* L, double value) {
    lua_pushnumber(L, static_cast<lua_Number>(value));
}
void PushString(lua_State* L, std::string_view value) {
    // The explicit length keeps embedded zero bytes, and the view needs no terminator.
    lua_pushlstring(L, value.data(), value.size());
}

bool ToBoolean(lua_State* L, int index) {
    // Only nil, false and an absent value read as false; 0 and "" are true in Lua.
    return lua_toboolean(L, index) != 0;
}

std::optional<std::int64_t> ToInteger(lua_State* L, int index) {
    int isInteger = 0;
    // The flag separates a real 0 from a failed conversion, which also returns 0: 3.0 gives 3, 3.5
    // gives nothing.
    const lua_Integer value = lua_tointegerx(L, index, &isInteger);
    if (!isInteger) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

double ToNumber(lua_State* L, int index) {
    // A value that does not convert also yields 0, so check TypeOf first where that matters.
    return static_cast<double>(lua_tonumber(L, index));
}

std::string_view ToString(lua_State* L, int index) {
    std::size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    // Null means neither string nor number.
    return text != nullptr ? std::string_view(text, size) : std::string_view();
}

}  // namespace kestrow::scripting::stack
