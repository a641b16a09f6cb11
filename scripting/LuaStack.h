#pragma once
// The few stack operations the marshalling templates need, as plain functions, so that the
// headers patchable classes include (PatchSlot.h and what it includes) never include Lua.

#include <cstdint>
#include <optional>
#include <string_view>

struct lua_State;

namespace kestrow::scripting::stack {

enum class Kind : unsigned char { None, Nil, Boolean, Number, String, Table, Other };

Kind TypeOf(lua_State* L, int index);
// Lua's name of the value's type ("number", "nil", ...).
const char* TypeName(lua_State* L, int index);
int Top(lua_State* L);

void PushNil(lua_State* L);
void PushBoolean(lua_State* L, bool value);
void PushInteger(lua_State* L, std::int64_t value);
void PushNumber(lua_State* L, double value);
void PushString(lua_State* L, std::string_view value);

bool ToBoolean(lua_State* L, int index);
// An integer, or a float with an exact integer value; nothing for any other value.
std::optional<std::int64_t> ToInteger(lua_State* L, int index);
double ToNumber(lua_State* L, int index);
// The bytes of a string value (or of a number converted in place), valid while the value stays on
// the stack.
std::string_view ToString(lua_State* L, int index);

}  // namespace kestrow::scripting::stack
