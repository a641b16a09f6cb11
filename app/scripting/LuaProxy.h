#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Proxy.h"
#include "framework/base/Body.h"
#include "scripting/LuaEnv.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

// A data proxy whose behaviour is a script: it owns the script table and calls the script's
// "OnInit", "OnUpdate", "OnDestroy" and "IsReady" at the registry's moments; a function the
// script does not define is not called. A script error inside a hook is logged with the proxy's
// name and the function's and does not stop the frame; a runaway hook is stopped by the
// runtime's per-call instruction budget. The script reaches the proxy as "self".
class LuaProxy : public Proxy {
public:
    // `name` names the proxy in reports (its script path). The connection is fixed here: the
    // creator chooses it from the game state current at construction.
    LuaProxy(std::string name, scripting::ScriptTable table, EConnection connection);
    ~LuaProxy() override;

    // Proxy.OnInit; puts "self" into the table, reads the four hooks, then calls "OnInit" (a hook
    // the script defines only inside its "OnInit" is not seen).
    void OnInit() override;
    KESTROW_BASE_CALL(Proxy, OnInit)
    // "OnUpdate", then the base update.
    void Update() override;
    KESTROW_BASE_CALL(Proxy, Update)
    // "OnDestroy"; forgets the hooks; Proxy.OnDestroy; releases the table.
    void OnDestroy() override;
    KESTROW_BASE_CALL(Proxy, OnDestroy)
    // The script's "IsReady", or true when it has none (or it failed).
    bool IsReady() const;

    EConnection connection() const {
        KESTROW_PATCHABLE(LuaProxy, connection);
        return m_connection;
    }
    const std::string& name() const {
        KESTROW_PATCHABLE(LuaProxy, name);
        return m_name;
    }
    const scripting::ScriptTable& table() const {
        KESTROW_PATCHABLE(LuaProxy, table);
        return m_table;
    }

    // --- what the script calls on "self" ---
    void SendEvent(const std::string& name);
    // An object body: reaches handlers registered for any body.
    void SendEventWithParam(const std::string& name, const framework::Body& value);
    void SendEventWithParamInt(const std::string& name, int value);
    void SendEventWithParamFloat(const std::string& name, float value);
    void SendEventWithParamDouble(const std::string& name, double value);
    void SendEventWithParamBool(const std::string& name, bool value);
    void SendEventWithParamString(const std::string& name, std::string value);
    // self:Register(id, function(id, body) ... end): a network handler on the proxy's connection,
    // removed with the proxy. The body arrives as a message table, as its bytes for an id without
    // a message class, or as nil for a status-only reply.
    void Register(int id, scripting::ScriptFunction handler);
    // self:SendNetworkMessage(id, table) / self:SendRawNetworkMessage(id, bytes): sends on the
    // proxy's connection, only ids on LuaHelper's send allow-list.
    void SendNetworkMessage(int id, const google::protobuf::Message& message);
    void SendRawNetworkMessage(int id, std::span<const std::uint8_t> body);

    // The script-callable members of the class (registered once).
    static void BindScriptMembers();

private:
    template <class... A>
    void CallHook(const scripting::ScriptFunction& hook, std::string_view function, const A&... args) const;
    void Report(std::string_view function, std::string_view error) const;

    std::string m_name;
    scripting::ScriptTable m_table;
    scripting::ScriptFunction m_onInit;
    scripting::ScriptFunction m_onDestroy;
    scripting::ScriptFunction m_onUpdate;
    scripting::ScriptFunction m_isReady;
    EConnection m_connection;
    // The script's network handlers; owned here so the registered callbacks can check them.
    std::vector<std::unique_ptr<scripting::ScriptFunction>> m_networkHandlers;
};

}  // namespace kestrow::app
