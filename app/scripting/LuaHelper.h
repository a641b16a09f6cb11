#pragma once

#include <string_view>
#include <unordered_set>

#include "scripting/LuaEnv.h"

namespace kestrow::app {

// The host operations scripts call, as the global table "LuaHelper". The host itself never calls
// them. Sends are limited to the message ids on the client's allow-list (empty: nothing may be
// sent), so a downloaded script cannot put arbitrary messages on a connection.
class LuaHelper {
public:
    static constexpr std::string_view HALL_PROXY_FILE_PATH = "LuaScript/Proxy/HallProxy";
    static constexpr std::string_view GAMEPLAY_PROXY_FILE_PATH = "LuaScript/Proxy/GameplayProxy";

    // The ids SendMessage and SendCSMessage may send (a client setting).
    static inline std::unordered_set<int> s_sendAllowList;

    // Installs the table on a runtime.
    static void Open(scripting::LuaEnv& env);

    static constexpr bool IsAndroid() { return true; }
    static constexpr bool IsIOS() { return false; }
    static constexpr bool IsEditor() { return false; }

private:
    LuaHelper() = delete;
};

}  // namespace kestrow::app
