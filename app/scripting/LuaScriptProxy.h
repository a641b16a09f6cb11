#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/base/Proxy.h"
#include "scripting/LuaEnv.h"
#include "scripting/PatchSlot.h"
#include "scripting/ScriptAssets.h"

namespace kestrow::app {

class LuaProxy;

// Owns the client's one Lua runtime: opens it with the built-in modules, runs the hot-patch set
// once at start-up, and turns script text into script tables for Lua-backed proxies, screens and
// list items. A hot-patch script that fails is logged with its chunk name and stops the set;
// the proxy becomes ready whatever the set did.
class LuaScriptProxy : public Proxy {
public:
    static constexpr std::string_view HOTFIX_PATH = "LuaScript/Preload/Hotfix/Hotfix";
    static constexpr const char* kHotfixChunkName = "chunk";
    // VM instructions each start-up script may run (a setting; roughly a second of work).
    std::int64_t startupInstructionBudget = 50'000'000;
    // VM instructions each host-to-script call (a hook, a handler, a click) may run on the
    // runtimes this proxy opens (a setting; about a tenth of a second of work).
    std::int64_t callInstructionBudget = 10'000'000;
    // Bytes the runtimes this proxy opens may hold (a setting; 0: no cap).
    std::size_t scriptMemoryCap = scripting::LuaEnv::kDefaultMemoryCap;

    // Reads the hot-patch set from the content folder.
    LuaScriptProxy();
    explicit LuaScriptProxy(std::shared_ptr<scripting::IScriptAssetSource> assets);
    ~LuaScriptProxy() override;

    // Closes a runtime left from an earlier call, opens a new one and starts loading the set.
    void OnInit() override;
    // Closes the runtime; errors while closing are ignored.
    void OnDestroy() override;
    bool IsReady() const;

    // The runtime, or nullptr outside OnInit..OnDestroy. Valid for the caller's call only.
    scripting::LuaEnv* Env() const;

    // Runs a text asset in the global environment under the chunk name "chunk"; anything else is
    // ignored. A script error throws scripting::ScriptError.
    void RunScriptFromAsset(const scripting::ScriptAsset* asset);
    // A script table: the script run in a fresh table whose reads fall through to the globals.
    // A script error throws scripting::ScriptError; no table is made.
    scripting::ScriptTable CreateTableByByte(const std::string& name, std::span<const std::uint8_t> bytes);
    scripting::ScriptTable CreateTable(const std::string& name, std::string_view text);
    // A Lua-backed proxy on the table of `text` (chunk `name` + "Proxy"), on the connection the
    // current game state gives (ConnectionForState). A script error throws scripting::ScriptError.
    std::shared_ptr<LuaProxy> CreateProxy(const std::string& name, std::string_view text);

    // The connection of a proxy made now: gateway in the hall states, gameplay otherwise. Set by
    // the composition root, which knows the states; gameplay while unset.
    std::function<EConnection()> connectionForState;
    // Runs on every runtime the proxy opens, after the built-in tables (the screen helpers of
    // higher layers), given the proxy's context. Set before registration.
    std::function<void(scripting::LuaEnv&, const framework::Context&)> openBindings;

    // Base-call companions for patches that replace OnInit / OnDestroy.
    KESTROW_BASE_CALL(Proxy, OnInit)
    KESTROW_BASE_CALL(Proxy, OnDestroy)

private:
    void OnHotfixLoaded(const scripting::ScriptLoadResult* result);

    std::shared_ptr<scripting::IScriptAssetSource> m_assets;
    std::shared_ptr<scripting::LuaEnv> m_env;
    bool m_isReady = false;
    std::uint64_t m_loadGeneration = 0;  // a completion of an earlier OnInit is ignored
};

}  // namespace kestrow::app
