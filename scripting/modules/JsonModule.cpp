// "rapidjson": the JSON reader and writer scripts load by that name, on nlohmann-json.
//   json.decode(text)          -> value, or nil and the error text
//   json.encode(value [, opts]) -> text (opts.pretty for indented output)
//   json.null                  -> the value JSON null decodes to
//   json.object([t]), json.array([t]) -> t marked so that it encodes as an object / array
// Decoded objects and arrays carry those marks too, so an empty one encodes back as it came.

#include <lua.hpp>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "scripting/LuaSupport.h"

namespace kestrow::scripting {

namespace {

using Json = nlohmann::json;

// Registry names of the two mark metatables. A table's shape is told by comparing its metatable
// with these by identity.
constexpr const char* kJsonObjectMeta = "rapidjson.object";
constexpr const char* kArrayMeta = "rapidjson.array";
// Both directions start at depth 0 and refuse a depth above this, so 201 nested empty arrays pass,
// while a value inside the innermost one fails.
constexpr int kJsonMaxDepth = 200;

enum class Shape { Object, Array, Unmarked };

Shape ShapeOf(lua_State* L, int index) {
    if (!lua_getmetatable(L, index)) {
        // A metatable other than the two marks also ends as Unmarked.
        return Shape::Unmarked;
    }
    luaL_getmetatable(L, kJsonObjectMeta);
    // The table's own metatable is at -2 here, and at -3 once the second mark is pushed.
    const bool object = lua_rawequal(L, -1, -2);
    luaL_getmetatable(L, kArrayMeta);
    const bool array = lua_rawequal(L, -1, -3);
    lua_pop(L, 3);
    return object ? Shape::Object : array ? Shape::Array : Shape::Unmarked;
}

// The length n when the table's keys are exactly 1..n (n may be 0), else -1.
lua_Integer SequenceLength(lua_State* L, int index) {
    lua_Integer count = 0;
    lua_Integer max = 0;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        lua_pop(L, 1);
        int isInteger = 0;
        // The type test comes first because lua_tointegerx would also convert a string key such as
        // "1", which must not count as a position.
        const lua_Integer key = lua_type(L, -1) == LUA_TNUMBER ? lua_tointegerx(L, -1, &isInteger) : 0;
        if (!isInteger || key < 1) {
            // An early exit has to drop the key that lua_next would otherwise have consumed.
            lua_pop(L, 1);
            return -1;
        }
        ++count;
        max = std::max(max, key);
    }
    // Keys are distinct and at least 1, so count equals max only without gaps: keys 1, 2, 4 give
    // count 3 and max 4, hence -1; an empty table gives 0.
    return count == max ? count : -1;
}

Json ToJson(lua_State* L, int index, int depth) {
    // Recursive calls pass -1, which would point elsewhere after the first push below.
    index = lua_absindex(L, index);
    if (depth > kJsonMaxDepth) {
        throw ScriptError("rapidjson.encode: value nested too deeply (or it contains a cycle)");
    }
    // Each object level keeps a key and a value on the stack while its child is converted, so deep
    // input outgrows the 20 slots Lua grants a C function.
    if (!lua_checkstack(L, 4)) {
        throw ScriptError("rapidjson.encode: out of stack");
    }
    switch (lua_type(L, index)) {
        case LUA_TNIL:
            return nullptr;
        case LUA_TBOOLEAN:
            return lua_toboolean(L, index) != 0;
        case LUA_TNUMBER: {
            // Kept apart from floats so that 3 is written as 3 and 3.0 as 3.0, and 64-bit integers
            // lose no digits.
            if (lua_isinteger(L, index)) {
                return static_cast<std::int64_t>(lua_tointeger(L, index));
            }
            const double value = lua_tonumber(L, index);
            // JSON has no form for NaN or infinity, and the library's dump would silently write
            // null.
            if (!std::isfinite(value)) {
                throw ScriptError("rapidjson.encode: numbers must be finite");
            }
            return value;
        }
        case LUA_TSTRING:
            return std::string(lua::ToView(L, index));
        case LUA_TLIGHTUSERDATA:
            // The null pointer is json.null; other light userdata falls through to the error at
            // the end.
            if (lua_touserdata(L, index) == nullptr) {
                return nullptr;
            }
            break;
        case LUA_TTABLE: {
            const Shape shape = ShapeOf(L, index);
            const lua_Integer length = SequenceLength(L, index);
            // An unmarked empty table becomes an object, and so does one with gaps: keys 1 and 3
            // give length -1 and the members "1" and "3". A marked array with such keys is refused
            // instead.
            const bool asArray = shape == Shape::Array || (shape == Shape::Unmarked && length > 0);
            if (asArray) {
                if (length < 0) {
                    throw ScriptError("rapidjson.encode: an array table has keys other than 1..n");
                }
                Json array = Json::array();
                for (lua_Integer i = 1; i <= length; ++i) {
                    lua_rawgeti(L, index, i);
                    array.push_back(ToJson(L, -1, depth + 1));
                    lua_pop(L, 1);
                }
                return array;
            }
            Json object = Json::object();
            lua_pushnil(L);
            while (lua_next(L, index) != 0) {
                std::string key;
                if (lua_type(L, -2) == LUA_TSTRING) {
                    key = lua::ToView(L, -2);
                } else if (lua_type(L, -2) == LUA_TNUMBER) {
                    // Formatted from the number, since lua_tolstring would turn the key on the
                    // stack into a string and confuse the next lua_next. Key 3 becomes "3" and 1.5
                    // becomes "1.5".
                    key = lua_isinteger(L, -2) ? std::to_string(lua_tointeger(L, -2))
                                               : Json(lua_tonumber(L, -2)).dump();
                } else {
                    throw ScriptError(std::string("rapidjson.encode: object keys must be strings, not ") +
                                      luaL_typename(L, -2));
                }
                // Keys 1 and "1" in one table name the same member; the one visited last stays.
                object[key] = ToJson(L, -1, depth + 1);
                lua_pop(L, 1);
            }
            return object;
        }
        default:
            break;
    }
    throw ScriptError(std::string("rapidjson.encode: cannot encode a ") + luaL_typename(L, index));
}

// Leaves exactly one value on the stack on return, which the rawseti and rawset calls below rely
// on for their table offsets.
void PushJson(lua_State* L, const Json& value, int depth) {
    if (depth > kJsonMaxDepth) {
        throw ScriptError("rapidjson.decode: document nested too deeply");
    }
    if (!lua_checkstack(L, 4)) {
        throw ScriptError("rapidjson.decode: out of stack");
    }
    switch (value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            // A nil would delete the table entry; with this value [1,null,3] keeps three elements.
            lua_pushlightuserdata(L, nullptr);
            return;
        case Json::value_t::boolean:
            lua_pushboolean(L, value.get<bool>() ? 1 : 0);
            return;
        case Json::value_t::number_integer:
            lua_pushinteger(L, value.get<std::int64_t>());
            return;
        case Json::value_t::number_unsigned: {
            const auto u = value.get<std::uint64_t>();
            // The parser stores non-negative integers as unsigned. Up to 9223372036854775807 they
            // stay Lua integers; 18446744073709551615 becomes the float 1.8446744073709552e19.
            if (u > static_cast<std::uint64_t>(LUA_MAXINTEGER)) {
                lua_pushnumber(L, static_cast<lua_Number>(u));
            } else {
                lua_pushinteger(L, static_cast<lua_Integer>(u));
            }
            return;
        }
        case Json::value_t::number_float:
            lua_pushnumber(L, value.get<double>());
            return;
        case Json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            lua_pushlstring(L, text.data(), text.size());
            return;
        }
        case Json::value_t::binary:
            lua_pushlightuserdata(L, nullptr);
            return;
        case Json::value_t::array: {
            lua_createtable(L, static_cast<int>(value.size()), 0);
            lua_Integer i = 1;
            for (const auto& item : value) {
                PushJson(L, item, depth + 1);
                lua_rawseti(L, -2, i++);
            }
            luaL_setmetatable(L, kArrayMeta);
            return;
        }
        case Json::value_t::object: {
            lua_createtable(L, 0, static_cast<int>(value.size()));
            for (const auto& [key, item] : value.items()) {
                lua_pushlstring(L, key.data(), key.size());
                PushJson(L, item, depth + 1);
                lua_rawset(L, -3);
            }
            luaL_setmetatable(L, kJsonObjectMeta);
            return;
        }
    }
}

int JsonDecode(lua_State* L) {
    const std::string_view text = lua::ArgString(L, 1, "text");
    // The false turns parse exceptions off; bad text comes back as a discarded value and reaches
    // the script as nil plus a message. The text "null" is told apart from that because it decodes
    // to json.null. Too deep nesting throws from PushJson instead.
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        lua_pushnil(L);
        lua_pushliteral(L, "rapidjson.decode: the text is not valid JSON");
        return 2;
    }
    PushJson(L, document, 0);
    return 1;
}

int JsonEncode(lua_State* L) {
    bool pretty = false;
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_getfield(L, 2, "pretty");
        pretty = lua_toboolean(L, -1) != 0;
        lua_pop(L, 1);
    }
    // Options are read before this drops them. It also turns a missing argument into nil, so
    // encode() returns "null".
    lua_settop(L, 1);
    const std::string text =
        ToJson(L, 1, 0).dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

// Marks the caller's own table in place and returns it, replacing a metatable it already had. Keys
// are not checked here: a table with named keys marked as an array fails only in encode.
int Mark(lua_State* L, const char* meta) {
    if (lua_isnoneornil(L, 1)) {
        // Clears a nil argument so that the new table lands at index 1, where the lines below
        // expect it.
        lua_settop(L, 0);
        lua_newtable(L);
    } else if (lua_type(L, 1) != LUA_TTABLE) {
        throw ScriptError("rapidjson: a table expected");
    }
    lua_settop(L, 1);
    luaL_setmetatable(L, meta);
    return 1;
}

int MarkObject(lua_State* L) {
    return Mark(L, kJsonObjectMeta);
}
int MarkArray(lua_State* L) {
    return Mark(L, kArrayMeta);
}

}  // namespace

int OpenJsonModule(lua_State* L) {
    // Locked: a script that could reach them could add a finalizer to every decoded table.
    for (const char* meta : {kJsonObjectMeta, kArrayMeta}) {
        // Must exist before the first decode or mark, as luaL_setmetatable looks them up by name.
        // Opening the module again on the same state finds the existing tables and sets the same
        // field.
        luaL_newmetatable(L, meta);
        lua_pushliteral(L, "locked");
        lua_setfield(L, -2, "__metatable");
        lua_pop(L, 1);
    }
    const luaL_Reg functions[] = {{"decode", &lua::Guarded<JsonDecode>},
                                  {"encode", &lua::Guarded<JsonEncode>},
                                  {"object", &lua::Guarded<MarkObject>},
                                  {"array", &lua::Guarded<MarkArray>},
                                  {nullptr, nullptr}};
    luaL_newlib(L, functions);
    // Light userdata compares by address, so a decoded null equals json.null in a script.
    lua_pushlightuserdata(L, nullptr);
    lua_setfield(L, -2, "null");
    return 1;
}

}  // namespace kestrow::scripting
