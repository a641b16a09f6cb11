/*
 * Gives Lua scripts two global tables, LuaHelper and GameFacade, through which they send network
 * messages and events, fetch proxies, show modules and load assets. LuaHelper::Open installs both
 * tables in an environment. Both send functions pass through MaySend, which reads an allow-list
 * stored as a service of the current registry, so no id goes out before SetSendAllowList has named
 * it. LaterCallback keeps a script function in the Lua registry for a call that may come after the
 * C function has returned, and holds the environment weakly so that it can be closed in the
 * meantime.
 */
#include "app/scripting/LuaHelper.h"

#include <exception>
#include <span>
#include <string>
#include <utility>

#include <google/protobuf/message.h>

#include "framework/base/Errors.h"
#include "framework/base/RegistryBase.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "net/manager/NetworkManager.h"
#include "net/registry/MessageRegistry.h"
#include "scripting/LuaSupport.h"
#include "scripting/ScriptObject.h"
#include "scripting/ScriptValue.h"

namespace kestrow::app {

using namespace kestrow::scripting;

namespace {

// Returns the number of pushed results, as a Lua C function must, so callers can return it
// directly.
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
// Ignores its arguments and returns no values; a script may call it without effect.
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
    // Besides nil and dead objects, only a light userdata holding a null pointer counts as null.
    // Plain values such as false, 0 or "" do not.
    return PushBool(L, lua_type(L, 1) == LUA_TLIGHTUSERDATA && lua_touserdata(L, 1) == nullptr);
}

net::EConnection ArgConnection(lua_State* L) {
    const lua_Integer kind = lua::ArgInteger(L, 1, "connection");
    // The range is checked on the wide Lua integer before the cast, so a large value cannot wrap
    // into a valid kind. Count itself is already out of range.
    if (kind < 0 || kind >= static_cast<lua_Integer>(net::EConnection::Count)) {
        throw ScriptError("LuaHelper: unknown connection kind " + std::to_string(kind));
    }
    return static_cast<net::EConnection>(kind);
}

// Sends a body the script has already serialized. The script gets the request id, or -1 when the
// id is not allowed or there is no network manager.
int SendMessage(lua_State* L) {
    const net::EConnection kind = ArgConnection(L);
    const int id = static_cast<int>(lua::ArgInteger(L, 2, "message id"));
    const std::string_view body = lua::ArgString(L, 3, "body");
    auto* network = net::NetworkManager::instance();
    int requestId = -1;
    // MaySend is asked first, so a refused id is logged even when there is no network manager. The
    // body carries its length, so zero bytes inside it are kept.
    if (LuaHelper::MaySend(L, id, "LuaHelper.SendMessage") && network != nullptr) {
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()),
                                                  body.size());
        requestId = network->SendMsg(kind, id, net::MessageObject(bytes), true);
    }
    lua_pushinteger(L, requestId);
    return 1;
}

// Like SendMessage, but builds the body from a Lua table by way of the message class registered
// for the id.
int SendCSMessage(lua_State* L) {
    const net::EConnection kind = ArgConnection(L);
    const int id = static_cast<int>(lua::ArgInteger(L, 2, "message id"));
    // Checked ahead of MaySend, so a wrong argument raises an error even for an id that would be
    // refused.
    if (lua_type(L, 3) != LUA_TTABLE) {
        throw ScriptError(std::string("bad argument 'message': table expected, got ") + luaL_typename(L, 3));
    }
    auto* network = net::NetworkManager::instance();
    int requestId = -1;
    if (LuaHelper::MaySend(L, id, "LuaHelper.SendCSMessage") && network != nullptr) {
        // The local pointer owns the message and keeps it alive until SendMsg has returned.
        net::MessagePtr message = LuaHelper::ReadScriptMessage(L, 3, id, "LuaHelper.SendCSMessage");
        requestId = network->SendMsg(kind, id, net::MessageObject(*message), false);
    }
    lua_pushinteger(L, requestId);
    return 1;
}

// The script picks the C++ type by the function it calls, for example SendEventTInt for
// std::int32_t. The value is read before the bus is looked up, so a bad one raises an error even
// when there is no bus; a good one is then dropped silently.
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

// GameFacade.GetProxy(name): the proxy as its own class, held weakly like every registry object.
int FacadeGetProxy(lua_State* L) {
    const std::string_view name = lua::ArgString(L, 1, "proxy");
    auto* facade = framework::GameFacade::instance();
    framework::ProxyBase* proxy = facade != nullptr ? facade->GetProxy(name) : nullptr;
    if (proxy == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    // Dereferencing yields the dynamic type, so the class is looked up for the concrete proxy, not
    // for ProxyBase. If none is found, one is obtained under the name the script asked for.
    const std::type_index type(typeid(*proxy));
    const ScriptClass* cls = ScriptClass::Find(type);
    if (cls == nullptr) {
        cls = &ScriptClass::Of(type, name);
    }
    // The binding's methods cast the target to the class they were bound on: the whole object.
    script::PushRef(L, ObjectRef{ObjectRef::Kind::Shared, cls, dynamic_cast<void*>(proxy), nullptr,
                                 std::weak_ptr<const void>(proxy->weak_from_this())});
    return 1;
}

int FacadeShowModule(lua_State* L) {
    const std::string id(lua::ArgString(L, 1, "module id"));
    // Converted before the facade is looked up, so unsupported data raises an error even without a
    // facade. FacadeSendEvent checks in the opposite order and returns quietly in that case.
    const framework::Body data = ScriptBody(L, 2);
    if (auto* facade = framework::GameFacade::instance()) {
        facade->ShowModule(id, data);
    }
    return 0;
}

// SendEvent(name): no body; SendEvent(name, value): an object body, for handlers of any body.
int FacadeSendEvent(lua_State* L) {
    const std::string name(lua::ArgString(L, 1, "event"));
    auto* facade = framework::GameFacade::instance();
    if (facade == nullptr) {
        return 0;
    }
    // An explicit nil counts as no argument, so it selects the overload without a body.
    if (lua_isnoneornil(L, 2)) {
        facade->SendEvent(name);
    } else {
        facade->SendEvent(name, ScriptBody(L, 2));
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
    // The load may complete after this function has returned and its stack slots are gone, so the
    // function is kept by reference. Shared ownership lets the copyable load handler carry it.
    auto callback = std::make_shared<LaterCallback>(L, 2, "LuaHelper.GetByteAsset callback for " + path);
    env.assetSource()->Load(path, false, [callback](const ScriptLoadResult* result) {
        // The inner function may capture the raw result pointer because Call runs it before
        // returning.
        callback->Call([result](lua_State* S) {
            if (result != nullptr && result->asset && result->asset->text) {
                lua_pushlstring(S, result->asset->text->data(), result->asset->text->size());
            } else {
                lua_pushnil(S);
            }
            return 1;
        });
    });
    return 0;
}

}  // namespace

// Converts one Lua value to an event body, keeping Lua's number subtypes apart: 3 becomes an int,
// 3.0 a double and "3" stays a string. Integers are expected to fit an int. Missing and nil both
// give an empty body; tables, functions and userdata raise an error.
framework::Body ScriptBody(lua_State* L, int index) {
    switch (lua_type(L, index)) {
        case LUA_TNONE:
        case LUA_TNIL:
            return {};
        case LUA_TSTRING:
            return std::string(lua::ToView(L, index));
        case LUA_TBOOLEAN:
            return lua_toboolean(L, index) != 0;
        case LUA_TNUMBER:
            if (lua_isinteger(L, index)) {
                return static_cast<int>(lua_tointeger(L, index));
            }
            return static_cast<double>(lua_tonumber(L, index));
        default:
            throw ScriptError(std::string("bad data: string, number or boolean expected, got ") +
                              luaL_typename(L, index));
    }
}

// Only a script that returns false holds the caller back. No function, no boolean result or a
// thrown exception all count as ready, so a broken script cannot block the caller for good; the
// exception's text goes to the report function.
bool AskScriptIsReady(const ScriptFunction& isReady, const std::function<void(std::string_view)>& report) {
    if (!isReady) {
        return true;
    }
    try {
        return isReady.CallForResult<bool>().value_or(true);
    } catch (const std::exception& e) {
        report(e.what());
        return true;
    }
}

// luaL_ref pops the value it stores, so a copy is pushed first and the caller's stack stays as it
// was. The reference also keeps the function from being garbage collected.
LaterCallback::LaterCallback(lua_State* L, int index, std::string what, bool repeatable)
    : m_env(LuaEnv::From(L).weak_from_this()), m_what(std::move(what)), m_repeatable(repeatable) {
    lua_pushvalue(L, index);
    m_ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

LaterCallback::~LaterCallback() {
    auto alive = m_env.lock();
    // A one-shot callback that has run has already given its reference back and left LUA_NOREF
    // here. A closed runtime must not be touched, so its reference is simply forgotten.
    if (alive && !alive->closed() && m_ref != LUA_NOREF) {
        luaL_unref(alive->state(), LUA_REGISTRYINDEX, m_ref);
    }
}

// Runs the stored function with the arguments that `push` puts on the stack; `push` must return
// exactly how many it pushed. Does nothing once the runtime is gone or closed, or after a one-shot
// callback has been used.
void LaterCallback::Call(const std::function<int(lua_State*)>& push) {
    auto alive = m_env.lock();
    if (!alive || alive->closed() || m_ref == LUA_NOREF) {
        return;
    }
    lua_State* S = alive->state();
    // The reference is taken out before the script runs, so if the callback leads back into Call
    // on the same object, the check above stops a second run.
    const int ref = m_repeatable ? m_ref : std::exchange(m_ref, LUA_NOREF);
    // No stack guard: the callback may close the runtime, which then happens in LeaveCall, so
    // nothing may touch the state after it.
    alive->EnterCall();
    const int top = lua_gettop(S);
    // The handler sits at top + 1, the function at top + 2 and the arguments above. With top 4 and
    // one argument these are slots 5, 6 and 7, and ProtectedCall gets 5 as the handler index.
    lua_pushcfunction(S, &lua::Traceback);
    lua_rawgeti(S, LUA_REGISTRYINDEX, ref);
    // The function is already on the stack, which keeps it alive, so its registry slot can be
    // freed before the call.
    if (!m_repeatable) {
        luaL_unref(S, LUA_REGISTRYINDEX, ref);
    }
    const int count = push(S);
    // A script error is logged and goes no further, so the code that completed the load does not
    // see it.
    if (alive->ProtectedCall(count, 0, top + 1) != LUA_OK) {
        alive->Log(true, m_what + " failed: " + std::string(lua::ToView(S, -1)));
    }
    // Drops the handler and any error message. It has to come before LeaveCall, which may close
    // the state.
    lua_settop(S, top);
    alive->LeaveCall();
}

namespace {

// The registry keeps the allow-list under this type.
struct SendAllowListSetting {
    std::unordered_set<int> ids;
};

// The cast from an untyped service relies on SetSendAllowList storing this very type under this
// key. The pointer is borrowed from the registry, so it is used at once and not kept.
const SendAllowListSetting* FindSendAllowList() {
    const framework::RegistryBase* registry = framework::RegistryBase::Current();
    return registry != nullptr
               ? static_cast<const SendAllowListSetting*>(registry->FindService(typeid(SendAllowListSetting)))
               : nullptr;
}

}  // namespace

// Returns a copy. An empty set can mean no registry, no list or an empty list; MaySend refuses
// every id in all three cases.
std::unordered_set<int> LuaHelper::SendAllowList() {
    const SendAllowListSetting* setting = FindSendAllowList();
    return setting != nullptr ? setting->ids : std::unordered_set<int>{};
}

// Replaces the whole list instead of adding to it. The list belongs to the registry current at
// this moment, so one must exist; reading without a registry is tolerated, setting is not.
void LuaHelper::SetSendAllowList(std::unordered_set<int> ids) {
    framework::RegistryBase* registry = framework::RegistryBase::Current();
    if (registry == nullptr) {
        throw framework::InvalidOperationError("the send allow-list needs a registry");
    }
    registry->SetService(typeid(SendAllowListSetting),
                         std::make_shared<SendAllowListSetting>(SendAllowListSetting{std::move(ids)}));
}

// Refuses by default: an id passes only if a list is set and contains it. A refusal is logged with
// the operation's name and returned as false, not raised as a script error.
bool LuaHelper::MaySend(lua_State* L, int id, std::string_view operation) {
    const SendAllowListSetting* setting = FindSendAllowList();
    if (setting != nullptr && setting->ids.count(id) != 0) {
        return true;
    }
    LuaEnv::From(L).Log(true, std::string(operation) + ": message id " + std::to_string(id) +
                                  " is not on the client's send allow-list; nothing was sent");
    return false;
}

// Never returns null: a value that is not a table or an id without a message class throws, so
// callers can dereference the result directly.
net::MessagePtr LuaHelper::ReadScriptMessage(lua_State* L, int index, int id, std::string_view operation) {
    if (lua_type(L, index) != LUA_TTABLE) {
        throw ScriptError(std::string("bad argument 'message': table expected, got ") +
                          luaL_typename(L, index));
    }
    net::MessagePtr message = net::MessageRegistry::Default().GetMessageInstance(id);
    if (!message) {
        throw ScriptError(std::string(operation) + ": message id " + std::to_string(id) +
                          " has no message class");
    }
    script::ReadMessage(L, index, *message);
    return message;
}

// Functions that throw ScriptError are registered through lua::Guarded; a new one that can throw
// needs the same wrapper.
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
    // luaL_newlib sizes the table from the array's type, so `functions` must stay a real array,
    // not a pointer, and end with the null entry.
    luaL_newlib(L, functions);
    lua_pushlstring(L, HALL_PROXY_FILE_PATH.data(), HALL_PROXY_FILE_PATH.size());
    // Index -2 is the table under the pushed string. Setting the field pops the string, so the
    // table is on top again for the next one, and lua_setglobal finally pops the table too.
    lua_setfield(L, -2, "HALL_PROXY_FILE_PATH");
    lua_pushlstring(L, GAMEPLAY_PROXY_FILE_PATH.data(), GAMEPLAY_PROXY_FILE_PATH.size());
    lua_setfield(L, -2, "GAMEPLAY_PROXY_FILE_PATH");
    lua_setglobal(L, "LuaHelper");

    const luaL_Reg facade[] = {{"GetProxy", &lua::Guarded<FacadeGetProxy>},
                               {"ShowModule", &lua::Guarded<FacadeShowModule>},
                               {"SendEvent", &lua::Guarded<FacadeSendEvent>},
                               {nullptr, nullptr}};
    luaL_newlib(L, facade);
    lua_setglobal(L, "GameFacade");
}

}  // namespace kestrow::app
