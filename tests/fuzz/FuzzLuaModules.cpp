// The scripts' data modules over outside bytes: "rapidjson" decodes the text and encodes what
// it made; "pb" decodes the bytes as a message type and encodes the table back. The first byte
// picks the module and the type; the rest is the input, handed to a script as a string. Bad
// input must end as the module's nil-plus-error answer or a script error, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "net/codec/ProtobufLog.h"
#include "scripting/LuaEnv.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

constexpr const char* kTypes[] = {
    "kestrow.testing.TestMovePacket",
    "kestrow.testing.TestWayPoint",
    "com.vantrell.framework.protocol.msg.RawMessage",
};

constexpr const char* kScript = R"(
    local json = require('rapidjson')
    local pb = require('pb')
    if module == 0 then
        local value = json.decode(input)
        if value ~= nil then json.encode(value) end
    else
        local message = pb.decode(typeName, input)
        if message ~= nil then pb.encode(typeName, message) end
    end
)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool s_ready = (kestrow::fuzz::SilenceLogs(), kestrow::net::RouteProtobufLog(), true);
    (void)s_ready;
    if (size == 0) {
        return 0;
    }
    static const auto s_env = [] {
        auto env = std::make_shared<kestrow::scripting::LuaEnv>();
        env->SetLogger([](bool, std::string_view) {});
        env->RegisterBuiltinModules();
        return env;
    }();
    lua_State* L = s_env->state();
    const int choice = data[0] % 4;
    lua_pushinteger(L, choice == 0 ? 0 : 1);
    lua_setglobal(L, "module");
    lua_pushstring(L, kTypes[choice == 0 ? 0 : choice - 1]);
    lua_setglobal(L, "typeName");
    lua_pushlstring(L, reinterpret_cast<const char*>(data + 1), size - 1);
    lua_setglobal(L, "input");
    try {
        s_env->RunChunk(kScript, "fuzz", 10'000'000);
    } catch (const kestrow::scripting::ScriptError&) {
    }
    lua_gc(L, LUA_GCCOLLECT);
    return 0;
}
