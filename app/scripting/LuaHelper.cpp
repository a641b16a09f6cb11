#include "app/scripting/LuaHelper.h"

#include <span>
#include <string>

#include <google/protobuf/message.h>

#include "framework/events/EventManager.h"
#include "net/manager/NetworkManager.h"
#include "net/registry/MessageRegistry.h"
#include "scripting/LuaSupport.h"
#include "scripting/ScriptObject.h"
#include "scripting/ScriptValue.h"

namespace kestrow::app {

using namespace kestrow::scripting;

namespace {

int PushBool(lua_State* L, bool value) {
    lua_pushboolean(L, value ? 1 : 0);
    return 1;
}
int LuaIsAndroid(lua_State* L) {
    return PushBool(L, LuaHelper::IsAndroid());
}
int LuaIsIOS(lua_State* L) {
    return PushBool(L, LuaHelper::IsIOS());
}
int LuaIsEditor(lua_State* L) {
    return PushBool(L, LuaHelper::IsEditor());
}
int PrintType(lua_State*) {
    return 0;
}

// True for nothing, and for an object whose target is destroyed (or was lent and given back).
int IsNull(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        return PushBool(L, true);
    }
    if (const ObjectRef* ref = script::ToRef(L, 1)) {
        return PushBool(L, ref->Resolve() == nullptr);
    }
    return PushBool(L, lua_type(L, 1) == LUA_TLIGHTUSERDATA && lua_touserdata(L, 1) == nullptr);
}

net::EConnection ArgConnection(lua_State* L) {
    const lua_Integer kind = lua::ArgInteger(L, 1, "connection");
    if (kind < 0 || kind >= static_cast<lua_Integer>(net::EConnection::Count)) {
        throw ScriptError("LuaHelper: unknown connection kind " + std::to_string(kind));
    }
    return static_cast<net::EConnection>(kind);
}

// The id, when the allow-list holds it; otherwise the refusal is logged and -1 returned.
bool Allowed(lua_State* L, int id, const char* operation) {
    if (LuaHelper::s_sendAllowList.count(id) != 0) {
        return true;
    }
    LuaEnv::From(L).Log(true, std::string("LuaHelper.") + operation + ": message id " + std::to_string(id) +
                                  " is not on the client's send allow-list; nothing was sent");
    return false;
}

int SendMessage(lua_State* L) {
    const net::EConnection kind = ArgConnection(L);
    const int id = static_cast<int>(lua::ArgInteger(L, 2, "message id"));
    const std::string_view body = lua::ArgString(L, 3, "body");
    auto* network = net::NetworkManager::instance();
    int requestId = -1;
    if (Allowed(L, id, "SendMessage") && network != nullptr) {
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()),
                                                  body.size());
        requestId = network->SendMsg(kind, id, net::MessageObject(bytes), true);
    }
    lua_pushinteger(L, requestId);
    return 1;
}

int SendCSMessage(lua_State* L) {
    const net::EConnection kind = ArgConnection(L);
    const int id = static_cast<int>(lua::ArgInteger(L, 2, "message id"));
    if (lua_type(L, 3) != LUA_TTABLE) {
        throw ScriptError(std::string("bad argument 'message': table expected, got ") + luaL_typename(L, 3));
    }
    auto* network = net::NetworkManager::instance();
    int requestId = -1;
    if (Allowed(L, id, "SendCSMessage") && network != nullptr) {
        net::MessagePtr message = net::MessageRegistry::Default().GetMessageInstance(id);
        if (!message) {
            throw ScriptError("LuaHelper.SendCSMessage: message id " + std::to_string(id) +
                              " has no message class");
        }
        script::ReadMessage(L, 3, *message);
        requestId = network->SendMsg(kind, id, net::MessageObject(*message), false);
    }
    lua_pushinteger(L, requestId);
    return 1;
}

template <class T>
int SendEventT(lua_State* L) {
    const std::string name(lua::ArgString(L, 1, "event"));
    std::optional<T> value = ScriptValue<T>::Read(L, 2);
    if (!value) {
        throw ScriptError("LuaHelper: bad event value, got " + std::string(luaL_typename(L, 2)));
    }
    if (auto* bus = framework::EventManager::instance()) {
        bus->SendT<T>(framework::DispatchableKeyView(name), *value);
    }
    return 0;
}

// Calls the script's callback with the bytes of the text asset (nil when there is none), at once
// or when the load completes; a runtime closed in between is never called.
int GetByteAsset(lua_State* L) {
    const std::string path(lua::ArgString(L, 1, "path"));
    lua::ArgFunction(L, 2, "callback");
    LuaEnv& env = LuaEnv::From(L);
    if (!env.assetSource()) {
        throw ScriptError("LuaHelper.GetByteAsset: no asset loader");
    }
    lua_pushvalue(L, 2);
    const int callback = luaL_ref(L, LUA_REGISTRYINDEX);
    std::weak_ptr<LuaEnv> weak = env.weak_from_this();
    env.assetSource()->Load(path, false, [weak, callback, path](const ScriptLoadResult* result) {
        auto alive = weak.lock();
        if (!alive || alive->closed()) {
            return;
        }
        lua_State* S = alive->state();
        // No stack guard: the callback may close the runtime, which then happens in LeaveCall, so
        // nothing may touch the state after it.
        alive->EnterCall();
        const int top = lua_gettop(S);
        lua_pushcfunction(S, &lua::Traceback);
        lua_rawgeti(S, LUA_REGISTRYINDEX, callback);
        luaL_unref(S, LUA_REGISTRYINDEX, callback);
        if (result != nullptr && result->asset && result->asset->text) {
            lua_pushlstring(S, result->asset->text->data(), result->asset->text->size());
        } else {
            lua_pushnil(S);
        }
        if (lua_pcall(S, 1, 0, top + 1) != LUA_OK) {
            alive->Log(true, "LuaHelper.GetByteAsset callback for " + path +
                                 " failed: " + std::string(lua::ToView(S, -1)));
        }
        lua_settop(S, top);
        alive->LeaveCall();
    });
    return 0;
}

}  // namespace

void LuaHelper::Open(LuaEnv& env) {
    lua_State* L = env.state();
    const luaL_Reg functions[] = {{"IsAndroid", &LuaIsAndroid},
                                  {"IsIOS", &LuaIsIOS},
                                  {"IsEditor", &LuaIsEditor},
                                  {"PrintType", &PrintType},
                                  {"IsNull", &IsNull},
                                  {"GetByteAsset", &lua::Guarded<GetByteAsset>},
                                  {"SendMessage", &lua::Guarded<SendMessage>},
                                  {"SendCSMessage", &lua::Guarded<SendCSMessage>},
                                  {"SendEventTFloat", &lua::Guarded<SendEventT<float>>},
                                  {"SendEventTDouble", &lua::Guarded<SendEventT<double>>},
                                  {"SendEventTInt", &lua::Guarded<SendEventT<std::int32_t>>},
                                  {"SendEventTString", &lua::Guarded<SendEventT<std::string>>},
                                  {"SendEventTBool", &lua::Guarded<SendEventT<bool>>},
                                  {nullptr, nullptr}};
    luaL_newlib(L, functions);
    lua_pushlstring(L, HALL_PROXY_FILE_PATH.data(), HALL_PROXY_FILE_PATH.size());
    lua_setfield(L, -2, "HALL_PROXY_FILE_PATH");
    lua_pushlstring(L, GAMEPLAY_PROXY_FILE_PATH.data(), GAMEPLAY_PROXY_FILE_PATH.size());
    lua_setfield(L, -2, "GAMEPLAY_PROXY_FILE_PATH");
    lua_setglobal(L, "LuaHelper");
}

}  // namespace kestrow::app
