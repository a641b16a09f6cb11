#pragma once
// The client's Lua 5.4 runtime, sandboxed: scripts come from downloadable content, so the state
// has no io, no debug library, no os.execute/remove/rename/exit/getenv, no dofile/loadfile, no
// native module loading, and load() takes text chunks only. `require` finds only the built-in
// modules registered on the runtime. Main thread only.

#include <lua.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base/LifetimeToken.h"
#include "scripting/PatchSlot.h"
#include "scripting/ScriptAssets.h"
#include "scripting/ScriptError.h"

namespace kestrow::scripting {

class LuaEnv;

// A patch a script installed in a slot. Owned by the runtime that installed it.
class PatchBinding {
public:
    PatchBinding(LuaEnv& env, PatchSlot& slot, int function, std::string chunk)
        : m_env(&env), m_slot(&slot), m_function(function), m_chunk(std::move(chunk)) {}

    LuaEnv& env() const { return *m_env; }
    PatchSlot& slot() const { return *m_slot; }
    int function() const { return m_function; }
    // Where the patch function was defined ("chunk").
    const std::string& chunk() const { return m_chunk; }

private:
    LuaEnv* m_env;
    PatchSlot* m_slot;
    int m_function;
    std::string m_chunk;
};

// A script table: a fresh table whose reads fall through to the globals, which a script ran in.
// Released by its owner; a table outliving its runtime just reads as empty.
class ScriptTable {
public:
    ScriptTable() = default;
    ScriptTable(ScriptTable&& other) noexcept;
    ScriptTable& operator=(ScriptTable&& other) noexcept;
    ScriptTable(const ScriptTable&) = delete;
    ScriptTable& operator=(const ScriptTable&) = delete;
    ~ScriptTable();

    explicit operator bool() const;
    // Pushes the table; false (nothing pushed) when it is empty or its runtime is gone.
    bool Push() const;
    lua_State* state() const;
    // True when the table (or the globals behind it) holds a function under the name.
    bool HasFunction(std::string_view name) const;
    // Calls a function of the table with no arguments; false when there is none. A script error
    // throws ScriptError.
    bool CallFunction(std::string_view name) const;
    void Release();

private:
    friend class LuaEnv;
    struct Core;
    ScriptTable(framework::LifetimeWatch alive, lua_State* state, int ref);

    framework::LifetimeWatch m_alive;
    lua_State* m_state = nullptr;
    int m_ref = LUA_NOREF;
};

class LuaEnv : public std::enable_shared_from_this<LuaEnv> {
public:
    using ModuleOpener = lua_CFunction;
    // Log lines of the runtime (errors of scripts, print); engine log by default.
    using Logger = std::function<void(bool isError, std::string_view line)>;

    // Always held by a shared pointer (std::make_shared): a call into a script keeps its runtime
    // alive until it returns, even when the script's own work drops the owner's reference.
    LuaEnv();
    ~LuaEnv();
    LuaEnv(const LuaEnv&) = delete;
    LuaEnv& operator=(const LuaEnv&) = delete;

    // The runtime that a state belongs to (for bound functions).
    static LuaEnv& From(lua_State* L);

    lua_State* state() const { return m_state; }
    bool closed() const { return m_state == nullptr; }
    // Clears the patches this runtime installed and closes the state; while a host call into a
    // script is under way the close waits for it to return.
    void Close();

    void SetLogger(Logger logger) { m_logger = std::move(logger); }
    // The asset loader that LuaHelper.GetByteAsset reads through.
    void SetAssetSource(std::shared_ptr<IScriptAssetSource> source) { m_assets = std::move(source); }
    const std::shared_ptr<IScriptAssetSource>& assetSource() const { return m_assets; }
    void Log(bool isError, std::string_view line) const;

    // Makes a module loadable by `require(name)`.
    void RegisterModule(std::string name, ModuleOpener opener);
    // The built-in modules: "rapidjson", "lpeg", "pb" (in that order). There is no "ffi".
    void RegisterBuiltinModules();

    // Runs text (never a binary chunk) in the global environment under the chunk name. With a
    // budget > 0 the run fails once it has executed about that many VM instructions, counted in
    // the main thread and in every coroutine it resumes, whenever that coroutine was made. Time
    // spent inside one C function (a string.find on a pathological pattern) is not counted.
    // Errors throw ScriptError with the runtime's message.
    void RunChunk(std::string_view text, const std::string& chunkName, std::int64_t instructionBudget = 0);
    // A script table made from text: fresh table, "__index" to the globals, the script run in it.
    ScriptTable CreateTable(std::string_view text, const std::string& chunkName);

    // The patch facility behind HotPatch.Install / Remove. The function is at `index`.
    void InstallPatch(std::string_view className, std::string_view member, int index);
    bool RemovePatch(std::string_view className, std::string_view member);
    std::size_t installedPatchCount() const;

    // Nesting of host calls into scripts (a close waits until it is back to 0).
    void EnterCall() { ++m_callDepth; }
    void LeaveCall();

private:
    friend class ScriptTable;

    void OpenSandbox();
    void ClearPatches();
    void FinishClose();
    void Release(std::unique_ptr<PatchBinding> binding);

    lua_State* m_state = nullptr;
    framework::LifetimeToken m_lifetime;  // watched by script tables; ends when the state closes
    Logger m_logger;
    std::shared_ptr<IScriptAssetSource> m_assets;
    std::vector<std::unique_ptr<PatchBinding>> m_patches;
    std::vector<std::unique_ptr<PatchBinding>> m_retired;  // freed when no call is under way
    int m_callDepth = 0;
    bool m_closePending = false;
    std::int64_t m_budgetLeft = 0;
    bool m_budgetOn = false;

    static void BudgetHook(lua_State* L, lua_Debug* ar);
    // coroutine.create that puts the budget hook on the new thread.
    static int CreateCoroutine(lua_State* L);
};

}  // namespace kestrow::scripting
