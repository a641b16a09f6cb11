/*
 * Runs a data proxy from a Lua table: the registry's calls go to hook functions read out of the
 * table, and the script's calls on "self" come back through bound functions as events, network
 * sends and handler registrations. OnInit has to come first, since it gives the script its "self"
 * and fetches the hooks; OnDestroy lets go of them, the handlers and the table. Errors thrown by
 * hooks and message handlers end as a log line in Report.
 */
#include "app/scripting/LuaProxy.h"

#include <exception>
#include <utility>

#include "app/scripting/LuaHelper.h"
#include "engine/Log.h"
#include "framework/events/EventManager.h"
#include "scripting/LuaSupport.h"
#include "scripting/ScriptValue.h"

namespace kestrow::app {

using namespace kestrow::scripting;

KESTROW_SCRIPT_METHOD(LuaProxy, SendEvent);
KESTROW_SCRIPT_METHOD(LuaProxy, SendEventWithParamInt);
KESTROW_SCRIPT_METHOD(LuaProxy, SendEventWithParamFloat);
KESTROW_SCRIPT_METHOD(LuaProxy, SendEventWithParamDouble);
KESTROW_SCRIPT_METHOD(LuaProxy, SendEventWithParamBool);
KESTROW_SCRIPT_METHOD(LuaProxy, SendEventWithParamString);
KESTROW_SCRIPT_METHOD(LuaProxy, IsReady);

namespace {

// Members whose arguments the generic binding cannot read (a function, a message table).
int BoundRegister(lua_State* L, void* self) {
    auto* proxy = static_cast<LuaProxy*>(self);
    const int id = static_cast<int>(lua::ArgInteger(L, 2, "message id"));
    lua::ArgFunction(L, 3, "handler");
    // The function is kept through the proxy's own table, so an empty result means the table is
    // gone; throwing here stops an empty function from being registered.
    ScriptFunction handler = proxy->table().KeepFunction(L, 3);
    if (!handler) {
        throw ScriptError("LuaProxy.Register: the proxy's table is gone");
    }
    proxy->Register(id, std::move(handler));
    return 0;
}

// self:SendEventWithParam(name, value)
int BoundSendEventWithParam(lua_State* L, void* self) {
    const std::string name(lua::ArgString(L, 2, "event"));
    // ScriptBody runs before the send, so a value it can't convert throws and no event goes out;
    // nil travels as an empty body.
    static_cast<LuaProxy*>(self)->SendEventWithParam(name, ScriptBody(L, 3));
    return 0;
}

int BoundSendNetworkMessage(lua_State* L, void* self) {
    const int id = static_cast<int>(lua::ArgInteger(L, 2, "message id"));
    // The id is checked before the table is read, so a refused send costs no conversion and simply
    // returns nothing to the script.
    if (LuaHelper::MaySend(L, id, "LuaProxy.SendNetworkMessage")) {
        net::MessagePtr message = LuaHelper::ReadScriptMessage(L, 3, id, "LuaProxy.SendNetworkMessage");
        static_cast<LuaProxy*>(self)->SendNetworkMessage(id, *message);
    }
    return 0;
}

int BoundSendRawNetworkMessage(lua_State* L, void* self) {
    const int id = static_cast<int>(lua::ArgInteger(L, 2, "message id"));
    const std::string_view body = lua::ArgString(L, 3, "body");
    if (LuaHelper::MaySend(L, id, "LuaProxy.SendRawNetworkMessage")) {
        static_cast<LuaProxy*>(self)->SendRawNetworkMessage(
            id, std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()));
    }
    return 0;
}

// Initialising this constant runs BindScriptMembers during static initialisation; the comma
// expression only supplies a value.
[[maybe_unused]] const bool kBoundNetworkMembers = (LuaProxy::BindScriptMembers(), true);

// T is deduced from the argument, so the typed senders differ only in the body type they put on
// the bus: 1.5 from the float sender goes out with T as float, from the double sender as double.
// With no event manager the event is dropped.
template <class T>
void SendTyped(const std::string& name, const T& value) {
    if (auto* bus = framework::EventManager::instance()) {
        bus->SendT<T>(framework::DispatchableKeyView(name), value);
    }
}

}  // namespace

LuaProxy::LuaProxy(std::string name, ScriptTable table, EConnection connection)
    : m_name(std::move(name)), m_table(std::move(table)), m_connection(connection) {
    KESTROW_PATCHABLE_CONSTRUCTOR(LuaProxy, m_name, m_connection);
}

LuaProxy::~LuaProxy() = default;

void LuaProxy::OnInit() {
    KESTROW_PATCHABLE(LuaProxy, OnInit);
    Proxy::OnInit();
    // "self" goes in here, not at construction: only a registered proxy has an owner that the
    // script's reference can watch.
    m_table.SetField("self", static_cast<LuaProxy*>(this));
    m_onInit = m_table.GetFunction("OnInit");
    m_onDestroy = m_table.GetFunction("OnDestroy");
    m_onUpdate = m_table.GetFunction("OnUpdate");
    m_isReady = m_table.GetFunction("IsReady");
    CallHook(m_onInit, "OnInit");
}

void LuaProxy::Update() {
    KESTROW_PATCHABLE(LuaProxy, Update);
    CallHook(m_onUpdate, "OnUpdate");
    Proxy::Update();
}

// The script's hook runs first, while the table and the handlers are still whole. Proxy::OnDestroy
// precedes the clearing of m_networkHandlers because the registered callbacks hold raw pointers
// into it, and the table goes last, after the functions taken from it.
void LuaProxy::OnDestroy() {
    KESTROW_PATCHABLE(LuaProxy, OnDestroy);
    CallHook(m_onDestroy, "OnDestroy");
    m_onInit.Release();
    m_onDestroy.Release();
    m_onUpdate.Release();
    m_isReady.Release();
    Proxy::OnDestroy();
    m_networkHandlers.clear();
    m_table.Release();
}

bool LuaProxy::IsReady() const {
    KESTROW_PATCHABLE(LuaProxy, IsReady);
    return AskScriptIsReady(m_isReady, [this](std::string_view error) { Report("IsReady", error); });
}

// The catch lets the caller go on: when the script's "OnDestroy" fails, the releases after it
// still run, and when "OnUpdate" fails, Proxy::Update still follows.
template <class... A>
void LuaProxy::CallHook(const ScriptFunction& hook, std::string_view function, const A&... args) const {
    try {
        hook.Call(args...);
    } catch (const std::exception& e) {
        Report(function, e.what());
    }
}

// A failing "OnUpdate" of "ShopProxy" gives "Lua proxy ShopProxy.OnUpdate failed: " and the error.
// Once the table has no state to find the runtime by, the engine's log takes the line instead.
void LuaProxy::Report(std::string_view function, std::string_view error) const {
    const std::string line =
        "Lua proxy " + m_name + "." + std::string(function) + " failed: " + std::string(error);
    if (lua_State* L = m_table.state()) {
        LuaEnv::From(L).Log(true, line);
    } else {
        engine::LogError(line);
    }
}

void LuaProxy::SendEvent(const std::string& name) {
    KESTROW_PATCHABLE(LuaProxy, SendEvent, name);
    if (auto* bus = framework::EventManager::instance()) {
        bus->Send(framework::DispatchableKeyView(name));
    }
}

void LuaProxy::SendEventWithParam(const std::string& name, const framework::Body& value) {
    KESTROW_PATCHABLE(LuaProxy, SendEventWithParam, name, value);
    if (auto* bus = framework::EventManager::instance()) {
        bus->Send(framework::DispatchableKeyView(name), value);
    }
}

void LuaProxy::SendEventWithParamInt(const std::string& name, int value) {
    KESTROW_PATCHABLE(LuaProxy, SendEventWithParamInt, name, value);
    SendTyped(name, value);
}

void LuaProxy::SendEventWithParamFloat(const std::string& name, float value) {
    KESTROW_PATCHABLE(LuaProxy, SendEventWithParamFloat, name, value);
    SendTyped(name, value);
}

void LuaProxy::SendEventWithParamDouble(const std::string& name, double value) {
    KESTROW_PATCHABLE(LuaProxy, SendEventWithParamDouble, name, value);
    SendTyped(name, value);
}

void LuaProxy::SendEventWithParamBool(const std::string& name, bool value) {
    KESTROW_PATCHABLE(LuaProxy, SendEventWithParamBool, name, value);
    SendTyped(name, value);
}

void LuaProxy::SendEventWithParamString(const std::string& name, std::string value) {
    KESTROW_PATCHABLE(LuaProxy, SendEventWithParamString, name, value);
    SendTyped(name, value);
}

void LuaProxy::BindScriptMembers() {
    KESTROW_PATCHABLE_STATIC(LuaProxy, BindScriptMembers);
    ScriptClass& cls = ScriptClass::Of<LuaProxy>("LuaProxy");
    cls.AddMethod("Register", &BoundRegister);
    cls.AddMethod("SendEventWithParam", &BoundSendEventWithParam);
    cls.AddMethod("SendNetworkMessage", &BoundSendNetworkMessage);
    cls.AddMethod("SendRawNetworkMessage", &BoundSendRawNetworkMessage);
}

// Each function sits behind a unique_ptr so that its address stays fixed when the vector grows, as
// the callback keeps that bare address. Registering an id twice stores two functions until
// OnDestroy.
void LuaProxy::Register(int id, ScriptFunction handler) {
    KESTROW_PATCHABLE(LuaProxy, Register, id, handler);
    auto& kept = m_networkHandlers.emplace_back(std::make_unique<ScriptFunction>(std::move(handler)));
    std::weak_ptr<framework::ProxyBase> weak = weak_from_this();
    const ScriptFunction* function = kept.get();
    RegisterNetworkHandler(
        m_connection, id,
        MsgHandler([this, weak, function, id](net::NetMsgRouter&, net::NetworkMessage& msg) {
            // Both "this" and "function" belong to the proxy, so neither may be touched once it is
            // gone. The callback holds a weak reference because a shared one would keep the proxy
            // alive for as long as the callback exists.
            if (weak.expired()) {
                return;
            }
            try {
                // A missing body and a pointer to an empty message both fall through to the raw
                // bytes, and without those to a call with the type alone, where the script sees
                // nil.
                if (const net::MessagePtr* body = msg.Body(); body != nullptr && *body) {
                    function->Call(msg.msgType, **body);
                } else if (const auto* raw = msg.RawBody()) {
                    function->Call(msg.msgType, std::span<const std::uint8_t>(*raw));
                } else {
                    function->Call(msg.msgType);
                }
            } catch (const std::exception& e) {
                Report("handler of message " + std::to_string(id), e.what());
            }
        }));
}

// The allow-list is checked in BoundSendNetworkMessage, not here, so any further script binding
// onto this method has to ask MaySend first.
void LuaProxy::SendNetworkMessage(int id, const google::protobuf::Message& message) {
    KESTROW_PATCHABLE(LuaProxy, SendNetworkMessage, id, message);
    Proxy::SendNetworkMessage(m_connection, id, net::MessageObject(message));
}

void LuaProxy::SendRawNetworkMessage(int id, std::span<const std::uint8_t> body) {
    KESTROW_PATCHABLE(LuaProxy, SendRawNetworkMessage, id, body);
    if (auto* network = GetNetworkManager()) {
        network->SendMsg(m_connection, id, net::MessageObject(body), true);
    }
}

}  // namespace kestrow::app
