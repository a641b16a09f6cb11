#include "app/scripting/LuaProxy.h"

#include <exception>
#include <utility>

#include "engine/Log.h"
#include "framework/events/EventManager.h"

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

void LuaProxy::OnDestroy() {
    KESTROW_PATCHABLE(LuaProxy, OnDestroy);
    CallHook(m_onDestroy, "OnDestroy");
    m_onInit.Release();
    m_onDestroy.Release();
    m_onUpdate.Release();
    m_isReady.Release();
    Proxy::OnDestroy();
    m_table.Release();
}

bool LuaProxy::IsReady() const {
    KESTROW_PATCHABLE(LuaProxy, IsReady);
    if (!m_isReady) {
        return true;
    }
    try {
        return m_isReady.CallForResult<bool>().value_or(true);
    } catch (const std::exception& e) {
        Report("IsReady", e.what());
        return true;
    }
}

template <class... A>
void LuaProxy::CallHook(const ScriptFunction& hook, std::string_view function, const A&... args) const {
    try {
        hook.Call(args...);
    } catch (const std::exception& e) {
        Report(function, e.what());
    }
}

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

}  // namespace kestrow::app
