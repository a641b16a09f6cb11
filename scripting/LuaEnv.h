#pragma once
// The client's Lua 5.4 runtime, sandboxed: scripts come from downloadable content, so the state
// has no io, no debug library, no os.execute/remove/rename/exit/getenv, no dofile/loadfile, no
// native module loading, no finalizers (__gc), and load() takes text chunks only. `require` finds only the
// built-in modules registered on the runtime. Main thread only.

#include <lua.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

// A patch a script installed in a slot. Owned by the runtime that installed it; the registry's
// table of installed patches only finds it.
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

class ScriptTable;

namespace script_detail {

// One host-to-script call: the runtime kept alive and counted busy, the stack restored, objects
// lent to the call taken back, and the runtime's per-call instruction budget applied.
class ScriptCall {
public:
    // Pushes function `name` of the table; ready() is false when the table is empty or there is
    // no function under the name.
    ScriptCall(const ScriptTable& table, std::string_view name);
    // Pushes a function kept in the registry under `ref`.
    ScriptCall(lua_State* state, int ref);
    ~ScriptCall();
    ScriptCall(const ScriptCall&) = delete;
    ScriptCall& operator=(const ScriptCall&) = delete;

    bool ready() const { return m_ready; }
    lua_State* state() const { return m_state; }
    script::BorrowScope* scope() { return &*m_scope; }
    // Calls the function with the pushed arguments, leaving `resultCount` results; a script error
    // (the budget's stop included) throws ScriptError with the runtime's message.
    void Run(int argumentCount, int resultCount);

private:
    void Begin(lua_State* state);

    std::shared_ptr<LuaEnv> m_keep;
    lua_State* m_state = nullptr;
    int m_base = 0;
    bool m_ready = false;
    std::optional<script::BorrowScope> m_scope;
};

template <class... A>
void PushArguments(ScriptCall& call, const A&... args) {
    static_assert((ScriptValue<std::remove_cvref_t<A>>::kPush && ...), "an argument type cannot cross");
    (ScriptValue<std::remove_cvref_t<A>>::Push(call.state(), args, call.scope()), ...);
}

template <class R>
R ReadResult(ScriptCall& call) {
    using Plain = std::remove_cvref_t<R>;
    static_assert(ScriptValue<Plain>::kRead, "the result type cannot come back from a script");
    std::optional<Plain> value = ScriptValue<Plain>::Read(call.state(), -1);
    if (!value) {
        throw ScriptError(std::string("the script returned ") + stack::TypeName(call.state(), -1) +
                          " where " + patch_detail::DescribeType(typeid(Plain)) + " was expected");
    }
    return std::move(*value);
}

}  // namespace script_detail

class ScriptFunction;
class ScriptTableRef;

// A script table: a fresh table whose reads fall through to the globals, which a script ran in.
// Released by its owner; a table outliving its runtime just reads as empty. Functions taken from
// it (ScriptFunction) read empty once it is released.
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
    // True when the table itself (not the globals behind it) holds a function under the name.
    bool HasOwnFunction(std::string_view name) const;

    // Calls function `name` of the table with the arguments; false when there is none (or the
    // table is empty). A script error throws ScriptError.
    template <class... A>
    bool CallFunction(std::string_view name, const A&... args) const {
        script_detail::ScriptCall call(*this, name);
        if (!call.ready()) {
            return false;
        }
        script_detail::PushArguments(call, args...);
        call.Run(sizeof...(A), 0);
        return true;
    }
    // As CallFunction, and reads the first result as R: nothing when there is no such function;
    // a result that cannot be read as R throws ScriptError.
    template <class R, class... A>
    std::optional<R> CallForResult(std::string_view name, const A&... args) const {
        script_detail::ScriptCall call(*this, name);
        if (!call.ready()) {
            return std::nullopt;
        }
        script_detail::PushArguments(call, args...);
        call.Run(sizeof...(A), 1);
        return script_detail::ReadResult<R>(call);
    }

    // Sets a field of the table itself (a raw write: a script's metatable is not consulted).
    // Objects lent for one call cannot be stored and are stored as nil. False when empty.
    template <class T>
    bool SetField(std::string_view name, const T& value) const {
        static_assert(ScriptValue<std::remove_cvref_t<T>>::kPush, "the value type cannot cross");
        if (!BeginSetField(name)) {
            return false;
        }
        ScriptValue<std::remove_cvref_t<T>>::Push(m_state, value, nullptr);
        FinishSetField();
        return true;
    }
    // Stores another script table (or nil when `value` is empty) under the name.
    bool SetField(std::string_view name, const ScriptTable& value) const;
    bool SetField(std::string_view name, const ScriptTableRef& value) const;
    // Reads a field (through the globals behind the table); nothing when the table is empty, the
    // field is absent or it holds a value that cannot be read as R.
    template <class R>
    std::optional<R> GetField(std::string_view name) const {
        if (!PushField(name)) {
            return std::nullopt;
        }
        std::optional<R> value = ScriptValue<std::remove_cvref_t<R>>::Read(m_state, -1);
        PopField();
        return value;
    }

    // The function under the name, kept for later calls from the host; empty when there is none.
    ScriptFunction GetFunction(std::string_view name) const;
    // The function at `index` of `L` (this table's state or one of its coroutines: a script
    // handing the host a callback); empty for any other value or another runtime's state.
    ScriptFunction KeepFunction(lua_State* L, int index) const;
    // A non-owning view of this table for someone it is lent to; reads empty once the table is
    // released.
    ScriptTableRef Ref() const;
    void Release();

private:
    friend class LuaEnv;
    ScriptTable(framework::LifetimeWatch alive, lua_State* state, int ref);

    bool BeginSetField(std::string_view name) const;
    void FinishSetField() const;
    bool PushField(std::string_view name) const;
    void PopField() const;

    framework::LifetimeWatch m_alive;
    lua_State* m_state = nullptr;
    int m_ref = LUA_NOREF;
    // Watched by the functions taken from the table; ends when the table is released. On the heap
    // so that it moves with the table.
    std::unique_ptr<framework::LifetimeToken> m_lifetime;
};

namespace script_detail {

// A registry reference that lives with a script table: usable while both the runtime and the
// table are alive.
struct TableBoundRef {
    framework::LifetimeWatch runtime;
    framework::LifetimeWatch table;
    lua_State* state = nullptr;
    int ref = LUA_NOREF;

    bool Live() const { return state != nullptr && ref != LUA_NOREF && runtime && table; }
};

}  // namespace script_detail

// A script table as seen by someone it is lent to (a component of the table's screen): it never
// owns the table and reads empty once the owner released it or the runtime closed.
class ScriptTableRef {
public:
    ScriptTableRef() = default;

    explicit operator bool() const;
    // Pushes the table; false (nothing pushed) when it reads empty.
    bool Push() const;
    lua_State* state() const { return *this ? m_bound.state : nullptr; }

    // A raw write of a field, as ScriptTable::SetField. False when the table reads empty.
    template <class T>
    bool SetField(std::string_view name, const T& value) const {
        static_assert(ScriptValue<std::remove_cvref_t<T>>::kPush, "the value type cannot cross");
        return SetFieldWith(
            name, [&](lua_State* L) { ScriptValue<std::remove_cvref_t<T>>::Push(L, value, nullptr); });
    }
    // The same with the value `push(state)` pushes (exactly one).
    template <class Push>
    bool SetFieldWith(std::string_view name, Push&& push) const {
        if (!this->Push()) {
            return false;
        }
        lua_State* L = m_bound.state;
        lua_checkstack(L, 3);
        lua_pushlstring(L, name.data(), name.size());
        push(L);
        lua_rawset(L, -3);
        lua_pop(L, 1);
        return true;
    }
    // The value at a dotted path ("hero.name") as text: a string, or a number in Lua's own
    // notation; nothing for any other value, a missing step or an empty table. Reads go through
    // the globals behind the table and never raise.
    std::optional<std::string> TextAt(std::string_view path) const;

private:
    friend class ScriptTable;
    explicit ScriptTableRef(script_detail::TableBoundRef bound) : m_bound(std::move(bound)) {}

    script_detail::TableBoundRef m_bound;
};

// A script function the host keeps to call later (a click handler, a hook). It belongs to a
// script table: once that table is released or the runtime closed it reads empty and every call
// is refused (returns false / nothing), never touching a freed state.
class ScriptFunction {
public:
    ScriptFunction() = default;
    ScriptFunction(ScriptFunction&& other) noexcept;
    ScriptFunction& operator=(ScriptFunction&& other) noexcept;
    ScriptFunction(const ScriptFunction&) = delete;
    ScriptFunction& operator=(const ScriptFunction&) = delete;
    ~ScriptFunction();

    explicit operator bool() const;

    // Calls the function; false when it reads empty. A script error throws ScriptError.
    template <class... A>
    bool Call(const A&... args) const {
        if (!*this) {
            return false;
        }
        script_detail::ScriptCall call(m_bound.state, m_bound.ref);
        script_detail::PushArguments(call, args...);
        call.Run(sizeof...(A), 0);
        return true;
    }
    template <class R, class... A>
    std::optional<R> CallForResult(const A&... args) const {
        if (!*this) {
            return std::nullopt;
        }
        script_detail::ScriptCall call(m_bound.state, m_bound.ref);
        script_detail::PushArguments(call, args...);
        call.Run(sizeof...(A), 1);
        return script_detail::ReadResult<R>(call);
    }

    void Release();

private:
    friend class ScriptTable;
    explicit ScriptFunction(script_detail::TableBoundRef bound) : m_bound(std::move(bound)) {}

    script_detail::TableBoundRef m_bound;
};

class LuaEnv : public std::enable_shared_from_this<LuaEnv> {
public:
    using ModuleOpener = lua_CFunction;
    // Log lines of the runtime (errors of scripts, print); engine log by default.
    using Logger = std::function<void(bool isError, std::string_view line)>;

    // Always held by a shared pointer (std::make_shared): a call into a script keeps its runtime
    // alive until it returns, even when the script's own work drops the owner's reference.
    // The state may hold at most `memoryCap` bytes (0: no cap); an allocation past it fails, so
    // the script's protected call ends with "not enough memory" and the runtime goes on.
    explicit LuaEnv(std::size_t memoryCap = kDefaultMemoryCap);
    static constexpr std::size_t kDefaultMemoryCap = std::size_t{128} << 20;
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
    // the main thread and in every coroutine it resumes, whenever that coroutine was made. The
    // string library's pattern functions count their matcher's steps as instructions too;
    // finalizers are refused (Lua runs them with the hook off).
    // Errors throw ScriptError with the runtime's message.
    void RunChunk(std::string_view text, const std::string& chunkName, std::int64_t instructionBudget = 0);
    // A script table made from text: fresh table, "__index" to the globals, the script run in it.
    ScriptTable CreateTable(std::string_view text, const std::string& chunkName);

    // The patch facility behind HotPatch.Install / Remove. The function is at `index`. Patches
    // go to the live registry (none lives: ScriptError); once this runtime installs in a later
    // registry, the patches it had in an earlier one are dropped.
    void InstallPatch(std::string_view className, std::string_view member, int index);
    bool RemovePatch(std::string_view className, std::string_view member);
    // The patches this runtime holds in a live registry.
    std::size_t installedPatchCount() const;

    // VM instructions each host-to-script call through a script table or function may run
    // (a setting; 0: no limit). A call past it fails with "instruction budget exceeded".
    void SetCallBudget(std::int64_t instructions) { m_callBudget = instructions; }
    static constexpr std::string_view kBudgetExceeded = "instruction budget exceeded";
    // True for the error of a call the budget stopped.
    static bool IsBudgetStop(std::string_view error) { return error.find(kBudgetExceeded) != error.npos; }
    std::int64_t callBudget() const { return m_callBudget; }
    // lua_pcall of the function and arguments on top of the main state, under the call budget:
    // every host-to-script call goes through it (a nested one gets what its outer run has left).
    int ProtectedCall(int argumentCount, int resultCount, int handler);
    // Work done inside a C function (a pattern match), counted as that many instructions against
    // the budget of the run under way; false once it is spent (the caller raises the stop).
    bool ChargeBudget(std::int64_t instructions);
    // Bytes the state holds now.
    std::size_t memoryInUse() const { return m_memoryInUse; }

    // Nesting of host calls into scripts (a close waits until it is back to 0).
    void EnterCall() { ++m_callDepth; }
    void LeaveCall();

private:
    friend class ScriptTable;
    friend class BudgetScope;

    void OpenSandbox();
    void ClearPatches();
    InstalledPatches* LiveTable() const { return m_tableAlive ? m_table : nullptr; }
    void FinishClose();
    void Release(std::unique_ptr<PatchBinding> binding);

    lua_State* m_state = nullptr;
    framework::LifetimeToken m_lifetime;  // watched by script tables; ends when the state closes
    Logger m_logger;
    std::shared_ptr<IScriptAssetSource> m_assets;
    std::vector<std::unique_ptr<PatchBinding>> m_patches;
    // The table of the registry m_patches are in; watched, since the registry may go first.
    InstalledPatches* m_table = nullptr;
    framework::LifetimeWatch m_tableAlive;
    std::vector<std::unique_ptr<PatchBinding>> m_retired;  // freed when no call is under way
    int m_callDepth = 0;
    bool m_closePending = false;
    std::int64_t m_budgetLeft = 0;
    bool m_budgetOn = false;
    std::int64_t m_callBudget = 0;

    std::size_t m_memoryCap = 0;
    std::size_t m_memoryInUse = 0;

    static void* Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize);
    static void BudgetHook(lua_State* L, lua_Debug* ar);
    // coroutine.create that puts the budget hook on the new thread.
    static int CreateCoroutine(lua_State* L);
};

}  // namespace kestrow::scripting
