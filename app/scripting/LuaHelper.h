#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "framework/base/Body.h"
#include "net/pool/MessagePtr.h"
#include "scripting/LuaEnv.h"

namespace kestrow::app {

// The answer of a script's "IsReady": true when there is none, and when it fails (the error goes
// to `report`), so a broken script never holds a loading state.
bool AskScriptIsReady(const scripting::ScriptFunction& isReady,
                      const std::function<void(std::string_view)>& report);

// Calls `f` with the body's value when it is one that crosses into scripts, else with nothing
// (the script sees nil).
template <class F>
void WithBodyValue(const framework::Body& data, F&& f) {
    if (const auto* s = std::any_cast<std::string>(&data)) {
        f(*s);
    } else if (const auto* i = std::any_cast<int>(&data)) {
        f(*i);
    } else if (const auto* d = std::any_cast<double>(&data)) {
        f(*d);
    } else if (const auto* fl = std::any_cast<float>(&data)) {
        f(*fl);
    } else if (const auto* b = std::any_cast<bool>(&data)) {
        f(*b);
    } else {
        f();
    }
}

// A script value as a body: strings, integers, numbers, booleans; nil as no body (throws
// ScriptError for anything else).
framework::Body ScriptBody(lua_State* L, int index);

// A script function handed to a host operation that answers later (a load): called once at most
// (or each time, when made `repeatable`, as a list's bind is), never after its runtime closed; an
// error is logged as `what`.
class LaterCallback {
public:
    // The function at `index` of `L`.
    LaterCallback(lua_State* L, int index, std::string what, bool repeatable = false);
    ~LaterCallback();
    LaterCallback(const LaterCallback&) = delete;
    LaterCallback& operator=(const LaterCallback&) = delete;

    // `push` pushes the arguments and returns their count.
    void Call(const std::function<int(lua_State*)>& push);

private:
    std::weak_ptr<scripting::LuaEnv> m_env;
    int m_ref;
    std::string m_what;
    bool m_repeatable = false;
};

// The host operations scripts call, as the global table "LuaHelper", and the registry's, as the
// global table "GameFacade": GetProxy(name) (the registered proxy of that type name, or nil),
// ShowModule(id [, data]) and SendEvent(name [, value]) (no body, or an object body). The host itself never
// calls them. Sends are limited to the message ids on the client's allow-list (empty: nothing may be sent),
// so a downloaded script cannot put arbitrary messages on a connection.
class LuaHelper {
public:
    static constexpr std::string_view HALL_PROXY_FILE_PATH = "LuaScript/Proxy/HallProxy";
    static constexpr std::string_view GAMEPLAY_PROXY_FILE_PATH = "LuaScript/Proxy/GameplayProxy";

    // The ids SendMessage and SendCSMessage may send: a client setting of the live registry, so it
    // goes with it (empty while none lives or none was set). Setting it needs a registry
    // (InvalidOperationError). Main thread only.
    static std::unordered_set<int> SendAllowList();
    static void SetSendAllowList(std::unordered_set<int> ids);

    // Installs the table on a runtime.
    static void Open(scripting::LuaEnv& env);

    // True when scripts may send `id`; otherwise the refusal of `operation` is logged on the
    // runtime of `L`. Every send a script makes goes through here.
    static bool MaySend(lua_State* L, int id, std::string_view operation);
    // The message object of a table a script hands over for `id` (throws ScriptError).
    static net::MessagePtr ReadScriptMessage(lua_State* L, int index, int id, std::string_view operation);

    static constexpr bool IsAndroid() { return true; }
    static constexpr bool IsIOS() { return false; }
    static constexpr bool IsEditor() { return false; }

private:
    LuaHelper() = delete;
};

}  // namespace kestrow::app
