// "pb": Protocol Buffers encoding and decoding by full message name ("package.Message"), through
// the descriptors and reflection of the messages linked into the client.
//   pb.encode(name, table) -> bytes            (raises on unknown fields and wrong value types)
//   pb.decode(name, bytes) -> table, or nil and the error text
//   pb.type(name)          -> true when the message is known
// Tables are keyed by field name. Singular fields without presence read as their value (the
// default when unset); fields with presence and sub-messages appear only when set; repeated fields
// are arrays, maps are tables. Enums decode to their number and encode from a number or a name.

#include <lua.hpp>

#include <climits>
#include <memory>
#include <string>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>

#include "scripting/LuaSupport.h"
#include "scripting/ScriptValue.h"

namespace kestrow::scripting {

namespace {

namespace gpb = google::protobuf;
// Applies to reading and writing alike. The top message is depth 0 and each sub-message adds one,
// so depths 0 to 64 pass and 65 raises. It bounds the native recursion, and it is what ends the
// reading of a Lua table that contains itself.
constexpr int kPbMaxDepth = 64;

// Finds just the types compiled and linked into the program, and gives null for any other name.
// The pool owns the descriptor, so callers must not free it.
const gpb::Descriptor* FindType(std::string_view name) {
    return gpb::DescriptorPool::generated_pool()->FindMessageTypeByName(std::string(name));
}

// Turns a type name into an empty message the caller owns. It throws rather than returning null,
// so callers use the result unchecked.
std::unique_ptr<gpb::Message> NewMessage(std::string_view name) {
    const gpb::Descriptor* descriptor = FindType(name);
    if (descriptor == nullptr) {
        throw ScriptError("pb: unknown message type '" + std::string(name) + "'");
    }
    const gpb::Message* prototype = gpb::MessageFactory::generated_factory()->GetPrototype(descriptor);
    if (prototype == nullptr) {
        throw ScriptError("pb: no message class for '" + std::string(name) + "'");
    }
    // The prototype is shared and stays with the factory; New() makes a separate empty message of
    // the same class, which the unique_ptr frees even when a later ScriptError unwinds the caller.
    return std::unique_ptr<gpb::Message>(prototype->New());
}

// Never returns, which is why callers go straight on to use the value after their type test. The
// Lua value must still be at `index`, since its type name goes into the text.
[[noreturn]] void BadValue(lua_State* L, int index, const gpb::FieldDescriptor* field, const char* expected) {
    throw ScriptError("pb: field '" + field->full_name() + "': " + expected + " expected, got " +
                      luaL_typename(L, index));
}

// Reads a whole number within [min, max] or throws. The caller picks limits that fit the C++ type
// of the field, so its cast afterwards loses nothing.
lua_Integer ReadInteger(lua_State* L, int index, const gpb::FieldDescriptor* field, lua_Integer min,
                        lua_Integer max) {
    int isInteger = 0;
    // The type is tested first because lua_tointegerx would also convert the string "12". A float
    // with a whole value passes, so 3.0 reads as 3, while 3.5 leaves isInteger at 0 and raises.
    const lua_Integer value = lua_type(L, index) == LUA_TNUMBER ? lua_tointegerx(L, index, &isInteger) : 0;
    if (!isInteger) {
        BadValue(L, index, field, "integer");
    }
    // For a uint32 field the limits are 0 and 4294967295: -1 and 4294967296 both raise here
    // instead of wrapping round in the cast.
    if (value < min || value > max) {
        throw ScriptError("pb: field '" + field->full_name() + "': " + std::to_string(value) +
                          " is out of range");
    }
    return value;
}

// Declared ahead because ReadTable and ReadValue call each other, once for each level of
// sub-message.
void ReadTable(lua_State* L, int index, gpb::Message& message, int depth);

// Sets (or adds, for repeated fields) one value of a field from the Lua value at `index`.
void ReadValue(lua_State* L, int index, gpb::Message& message, const gpb::FieldDescriptor* field, bool add,
               int depth) {
    const gpb::Reflection* r = message.GetReflection();
    using F = gpb::FieldDescriptor;
    // cpp_type folds the wire variants together: sint32 and sfixed32 arrive as CPPTYPE_INT32, and
    // bytes as CPPTYPE_STRING. In each case `add` picks between appending an element and setting
    // the single value.
    switch (field->cpp_type()) {
        case F::CPPTYPE_INT32: {
            const auto v = static_cast<std::int32_t>(ReadInteger(L, index, field, INT32_MIN, INT32_MAX));
            add ? r->AddInt32(&message, field, v) : r->SetInt32(&message, field, v);
            return;
        }
        case F::CPPTYPE_UINT32: {
            const auto v = static_cast<std::uint32_t>(ReadInteger(L, index, field, 0, UINT32_MAX));
            add ? r->AddUInt32(&message, field, v) : r->SetUInt32(&message, field, v);
            return;
        }
        case F::CPPTYPE_INT64: {
            const auto v =
                static_cast<std::int64_t>(ReadInteger(L, index, field, LUA_MININTEGER, LUA_MAXINTEGER));
            add ? r->AddInt64(&message, field, v) : r->SetInt64(&message, field, v);
            return;
        }
        case F::CPPTYPE_UINT64: {
            // Carried as the bit pattern of a Lua integer.
            const auto v =
                static_cast<std::uint64_t>(ReadInteger(L, index, field, LUA_MININTEGER, LUA_MAXINTEGER));
            // A Lua -1 is stored as 18446744073709551615, and PushValue casts it back to -1.
            // Values above LUA_MAXINTEGER therefore survive a round trip, but scripts see them as
            // negative.
            add ? r->AddUInt64(&message, field, v) : r->SetUInt64(&message, field, v);
            return;
        }
        case F::CPPTYPE_DOUBLE:
        case F::CPPTYPE_FLOAT: {
            // Lua integers are numbers too, so 5 is accepted for a double field; the string "5" is
            // not.
            if (lua_type(L, index) != LUA_TNUMBER) {
                BadValue(L, index, field, "number");
            }
            const double v = lua_tonumber(L, index);
            if (field->cpp_type() == F::CPPTYPE_DOUBLE) {
                add ? r->AddDouble(&message, field, v) : r->SetDouble(&message, field, v);
            } else {
                // Narrowing may lose digits: 0.1 stored in a float field decodes to about
                // 0.100000001, so scripts should not compare such values for equality.
                const auto f = static_cast<float>(v);
                add ? r->AddFloat(&message, field, f) : r->SetFloat(&message, field, f);
            }
            return;
        }
        case F::CPPTYPE_BOOL: {
            // lua_toboolean takes every value but nil and false as true, even 0, so other types
            // are turned away before it is asked.
            if (lua_type(L, index) != LUA_TBOOLEAN) {
                BadValue(L, index, field, "boolean");
            }
            const bool v = lua_toboolean(L, index) != 0;
            add ? r->AddBool(&message, field, v) : r->SetBool(&message, field, v);
            return;
        }
        case F::CPPTYPE_STRING: {
            if (lua_type(L, index) != LUA_TSTRING) {
                BadValue(L, index, field, "string");
            }
            // Copies the bytes with their length, so a bytes field may hold zeros. Numbers are
            // refused above and not converted to text.
            std::string v(lua::ToView(L, index));
            add ? r->AddString(&message, field, std::move(v)) : r->SetString(&message, field, std::move(v));
            return;
        }
        case F::CPPTYPE_ENUM: {
            const gpb::EnumDescriptor* type = field->enum_type();
            int number = 0;
            // A string is looked up among the names of the enum's values, and an unknown name
            // raises. Anything else has to be a whole number.
            if (lua_type(L, index) == LUA_TSTRING) {
                const gpb::EnumValueDescriptor* value =
                    type->FindValueByName(std::string(lua::ToView(L, index)));
                if (value == nullptr) {
                    throw ScriptError("pb: field '" + field->full_name() + "': '" +
                                      std::string(lua::ToView(L, index)) + "' is not a value of " +
                                      type->full_name());
                }
                number = value->number();
            } else {
                number = static_cast<int>(ReadInteger(L, index, field, INT32_MIN, INT32_MAX));
                // An enum declared in a proto2 file is closed, so a number it does not list
                // raises. Enums of other files are open, and an unlisted number is stored as it
                // is.
                if (type->FindValueByNumber(number) == nullptr &&
                    type->file()->syntax() == gpb::FileDescriptor::SYNTAX_PROTO2) {
                    throw ScriptError("pb: field '" + field->full_name() + "': " + std::to_string(number) +
                                      " is not a value of " + type->full_name());
                }
            }
            add ? r->AddEnumValue(&message, field, number) : r->SetEnumValue(&message, field, number);
            return;
        }
        case F::CPPTYPE_MESSAGE: {
            if (lua_type(L, index) != LUA_TTABLE) {
                BadValue(L, index, field, "table");
            }
            // The child belongs to `message` and is filled in place. Asking for it already marks
            // the field as set, so an empty Lua table encodes a sub-message that is present but
            // empty.
            gpb::Message* child = add ? r->AddMessage(&message, field) : r->MutableMessage(&message, field);
            ReadTable(L, index, *child, depth + 1);
            return;
        }
    }
}

// Fills `message` from the table, one field for each key. Nothing is cleared first: single fields
// are overwritten, repeated ones are appended to, and fields the table leaves out keep their
// value. If it throws, the fields read so far stay set.
void ReadTable(lua_State* L, int index, gpb::Message& message, int depth) {
    // The pushes below would shift a relative index such as the -1 passed for nested values, so it
    // is made absolute before anything else.
    index = lua_absindex(L, index);
    if (depth > kPbMaxDepth) {
        throw ScriptError("pb: table nested too deeply (or it contains a cycle)");
    }
    // Room for the key and value of this loop and of the map loop inside it. Every nested level
    // reserves its own, because a C function starts with few free slots.
    if (!lua_checkstack(L, 6)) {
        throw ScriptError("pb: out of stack");
    }
    const gpb::Descriptor* descriptor = message.GetDescriptor();
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        // Checked before the key is read as text, because Lua's own string conversion changes a
        // number in place, and a changed key would derail lua_next.
        if (lua_type(L, -2) != LUA_TSTRING) {
            throw ScriptError("pb: keys of a " + descriptor->full_name() + " table must be field names");
        }
        const std::string name(lua::ToView(L, -2));
        const gpb::FieldDescriptor* field = descriptor->FindFieldByName(name);
        if (field == nullptr) {
            throw ScriptError("pb: " + descriptor->full_name() + " has no field '" + name + "'");
        }
        // The absolute position of the value, which stays right while the loops below push their
        // own keys and elements on top.
        const int value = lua_gettop(L);
        // Map fields also count as repeated, so this test has to come before is_repeated;
        // otherwise a map would be read as an array.
        if (field->is_map()) {
            if (lua_type(L, value) != LUA_TTABLE) {
                BadValue(L, value, field, "table");
            }
            const gpb::Descriptor* entry = field->message_type();
            lua_pushnil(L);
            while (lua_next(L, value) != 0) {
                // Reflection shows a map as a repeated field of small entry messages with a key
                // and a value, so each pair adds one entry. Keys go through the same type checks
                // as values: an int32 key given as "5" raises.
                gpb::Message* item = message.GetReflection()->AddMessage(&message, field);
                ReadValue(L, -2, *item, entry->map_key(), false, depth + 1);
                ReadValue(L, -1, *item, entry->map_value(), false, depth + 1);
                // Drops the value and leaves the key, which lua_next needs to find the next pair.
                lua_pop(L, 1);
            }
        } else if (field->is_repeated()) {
            if (lua_type(L, value) != LUA_TTABLE) {
                BadValue(L, value, field, "array table");
            }
            // Reads elements 1 to length; other keys of the table are not looked at. A nil inside
            // that stretch raises through BadValue, as no field type accepts nil.
            const lua_Integer length = static_cast<lua_Integer>(lua_rawlen(L, value));
            for (lua_Integer i = 1; i <= length; ++i) {
                lua_rawgeti(L, value, i);
                ReadValue(L, -1, message, field, true, depth);
                lua_pop(L, 1);
            }
        } else {
            ReadValue(L, value, message, field, false, depth);
        }
        // Takes off the field's value, so that its key is on top for the next lua_next.
        lua_pop(L, 1);
    }
}

void PushTable(lua_State* L, const gpb::Message& message, int depth);

// Pushes exactly one Lua value. `item` is the index of a repeated element, or -1 for a single
// field. It relies on the stack room PushTable has reserved.
void PushValue(lua_State* L, const gpb::Message& message, const gpb::FieldDescriptor* field, int item,
               int depth) {
    const gpb::Reflection* r = message.GetReflection();
    const bool repeated = item >= 0;
    using F = gpb::FieldDescriptor;
    switch (field->cpp_type()) {
        case F::CPPTYPE_INT32:
            lua_pushinteger(
                L, repeated ? r->GetRepeatedInt32(message, field, item) : r->GetInt32(message, field));
            return;
        case F::CPPTYPE_UINT32:
            lua_pushinteger(
                L, repeated ? r->GetRepeatedUInt32(message, field, item) : r->GetUInt32(message, field));
            return;
        case F::CPPTYPE_INT64:
            lua_pushinteger(
                L, repeated ? r->GetRepeatedInt64(message, field, item) : r->GetInt64(message, field));
            return;
        case F::CPPTYPE_UINT64:
            lua_pushinteger(L, static_cast<lua_Integer>(repeated ? r->GetRepeatedUInt64(message, field, item)
                                                                 : r->GetUInt64(message, field)));
            return;
        case F::CPPTYPE_DOUBLE:
            lua_pushnumber(
                L, repeated ? r->GetRepeatedDouble(message, field, item) : r->GetDouble(message, field));
            return;
        case F::CPPTYPE_FLOAT:
            lua_pushnumber(
                L, repeated ? r->GetRepeatedFloat(message, field, item) : r->GetFloat(message, field));
            return;
        case F::CPPTYPE_BOOL:
            lua_pushboolean(
                L,
                (repeated ? r->GetRepeatedBool(message, field, item) : r->GetBool(message, field)) ? 1 : 0);
            return;
        case F::CPPTYPE_STRING: {
            // Reflection fills `scratch` when the field is not stored as a std::string, and `text`
            // may then refer to it, so it has to live until lua_pushlstring has copied the bytes.
            std::string scratch;
            const std::string& text = repeated ? r->GetRepeatedStringReference(message, field, item, &scratch)
                                               : r->GetStringReference(message, field, &scratch);
            lua_pushlstring(L, text.data(), text.size());
            return;
        }
        case F::CPPTYPE_ENUM:
            lua_pushinteger(L, repeated ? r->GetRepeatedEnumValue(message, field, item)
                                        : r->GetEnumValue(message, field));
            return;
        case F::CPPTYPE_MESSAGE:
            PushTable(L,
                      repeated ? r->GetRepeatedMessage(message, field, item) : r->GetMessage(message, field),
                      depth + 1);
            return;
    }
}

// Leaves one new table on the stack. Fields go in by name, and PushValue comes back here for
// sub-messages with a greater depth.
void PushTable(lua_State* L, const gpb::Message& message, int depth) {
    if (depth > kPbMaxDepth || !lua_checkstack(L, 6)) {
        throw ScriptError("pb: message nested too deeply");
    }
    const gpb::Descriptor* descriptor = message.GetDescriptor();
    const gpb::Reflection* r = message.GetReflection();
    lua_createtable(L, 0, descriptor->field_count());
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const gpb::FieldDescriptor* field = descriptor->field(i);
        // Comes before is_repeated because a map field is both. Entries become key and value pairs
        // of a table, not an array of entries.
        if (field->is_map()) {
            lua_createtable(L, 0, r->FieldSize(message, field));
            for (int k = 0; k < r->FieldSize(message, field); ++k) {
                const gpb::Message& entry = r->GetRepeatedMessage(message, field, k);
                PushValue(L, entry, entry.GetDescriptor()->map_key(), -1, depth + 1);
                PushValue(L, entry, entry.GetDescriptor()->map_value(), -1, depth + 1);
                // Takes the key and the value off the stack, which puts the map's table back on
                // top for the next entry.
                lua_rawset(L, -3);
            }
        } else if (field->is_repeated()) {
            const int size = r->FieldSize(message, field);
            lua_createtable(L, size, 0);
            for (int k = 0; k < size; ++k) {
                PushValue(L, message, field, k, depth);
                // Protobuf counts elements from 0 and Lua from 1, so element 0 lands at [1]. An
                // empty repeated field still yields an empty table.
                lua_rawseti(L, -2, k + 1);
            }
        } else {
            // Skips before anything is pushed, which keeps lua_setfield below matched to one
            // value. An unset `optional int32` is thus absent (nil), while a plain proto3 int32
            // left at 0 appears as 0.
            if (field->has_presence() && !r->HasField(message, field)) {
                continue;
            }
            PushValue(L, message, field, -1, depth);
        }
        lua_setfield(L, -2, field->name().c_str());
    }
}

// The table is read into a message in full before anything is serialized, so a wrong field raises
// and no partial bytes reach the script.
int PbEncode(lua_State* L) {
    const std::string_view name = lua::ArgString(L, 1, "name");
    if (lua_type(L, 2) != LUA_TTABLE) {
        throw ScriptError(std::string("bad argument 'table': table expected, got ") + luaL_typename(L, 2));
    }
    auto message = NewMessage(name);
    ReadTable(L, 2, *message, 0);
    std::string bytes;
    if (!message->SerializeToString(&bytes)) {
        throw ScriptError("pb.encode: cannot encode " + std::string(name));
    }
    lua_pushlstring(L, bytes.data(), bytes.size());
    return 1;
}

// A script has two kinds of failure to handle: an unknown type name raises, while bytes that do
// not parse return nil and a text. Empty bytes are a valid encoding of a message with nothing set.
int PbDecode(lua_State* L) {
    const std::string_view name = lua::ArgString(L, 1, "name");
    const std::string_view bytes = lua::ArgString(L, 2, "bytes");
    auto message = NewMessage(name);
    // ParseFromArray takes an int length, so the size is tested first and the cast is reached only
    // when it fits.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX) ||
        !message->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        lua_pushnil(L);
        lua_pushfstring(L, "pb.decode: the bytes are not a valid %s",
                        message->GetDescriptor()->full_name().c_str());
        return 2;
    }
    PushTable(L, *message, 0);
    return 1;
}

int Type(lua_State* L) {
    lua_pushboolean(L, FindType(lua::ArgString(L, 1, "name")) != nullptr ? 1 : 0);
    return 1;
}

}  // namespace

namespace script {

// For C++ code that holds a message already: leaves its table on top of the stack, and throws
// ScriptError when it is nested too deeply.
void PushMessage(lua_State* L, const gpb::Message& message) {
    PushTable(L, message, 0);
}

// Writes over the given message without clearing it, so a caller that wants just the table's
// content passes an empty one. Throws ScriptError as pb.encode does.
void ReadMessage(lua_State* L, int index, gpb::Message& message) {
    ReadTable(L, index, message, 0);
}

}  // namespace script

// Leaves the library table on the stack as its one result. The functions above report errors by
// throwing ScriptError, so each is registered through lua::Guarded and not directly.
int OpenPbModule(lua_State* L) {
    const luaL_Reg functions[] = {{"encode", &lua::Guarded<PbEncode>},
                                  {"decode", &lua::Guarded<PbDecode>},
                                  {"type", &lua::Guarded<Type>},
                                  {nullptr, nullptr}};
    luaL_newlib(L, functions);
    return 1;
}

}  // namespace kestrow::scripting
