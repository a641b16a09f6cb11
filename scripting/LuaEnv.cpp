/*
 * Runs Lua scripts inside the host with a reduced library, a memory cap and an instruction budget.
 * Host code enters through chunks, script tables, kept functions or patches, and each entry is
 * counted between EnterCall and LeaveCall. While that count is above zero, closing the state and
 * dropping replaced patches are put off until the outermost call leaves. Handles hold registry
 * references plus lifetime watches, so they turn false once the state is closed instead of
 * touching it. Script errors end at a protected call and become a ScriptError, a log line or a nil
 * field.
 */
#include "scripting/LuaEnv.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "scripting/LuaPatterns.h"
#include "scripting/LuaSupport.h"
#include "scripting/ScriptObject.h"

extern "C" int luaopen_lpeg(lua_State* L);

namespace kestrow::scripting {

int OpenJsonModule(lua_State* L);
int OpenPbModule(lua_State* L);

namespace {

constexpr const char* kModulesKey = "kestrow.modules";
// Instructions between two runs of the count hook. A smaller step stops a script closer to its
// budget but interrupts it more often.
constexpr int kBudgetStep = 1000;

// The os functions a script keeps: clocks and dates only.
constexpr const char* kOsKept[] = {"clock", "date", "difftime", "time"};

// Joins the arguments with tabs into one line for Log. luaL_tolstring pushes each text on top,
// where luaL_addvalue expects it, and honours __tostring; without arguments an empty line is
// logged.
int Print(lua_State* L) {
    const int n = lua_gettop(L);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) {
            luaL_addchar(&buffer, '\t');
        }
        luaL_tolstring(L, i, nullptr);
        luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    LuaEnv::From(L).Log(false, lua::ToView(L, -1));
    return 0;
}

// load() restricted to text: the mode argument is always "t".
int LoadText(lua_State* L) {
    // Padding to four slots first makes sure slot 3 exists to be replaced. load(s) reaches the
    // library as s, nil, "t"; with four arguments the fourth is passed on even when it is nil,
    // because the library tells a nil env from none.
    const int n = lua_gettop(L);
    lua_settop(L, std::max(n, 4));
    lua_pushliteral(L, "t");
    lua_replace(L, 3);
    if (n < 4) {
        lua_settop(L, 3);  // an absent env argument stays absent
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// Looks in Lua's table of loaded modules first, then among the registered openers. The standard
// libraries were entered in the first table when they were opened, so requiring one by name
// returns it without an opener.
int Require(lua_State* L) {
    const char* name = luaL_checkstring(L, 1);
    lua_settop(L, 1);
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);  // 2
    if (lua_getfield(L, 2, name) != LUA_TNIL) {
        return 1;
    }
    // Drops the nil so that the openers' table lands in slot 3, the index used below.
    lua_pop(L, 1);
    lua_getfield(L, LUA_REGISTRYINDEX, kModulesKey);  // 3
    if (lua_getfield(L, 3, name) != LUA_TFUNCTION) {
        return luaL_error(L, "module '%s' not found: only the built-in modules can be loaded", name);
    }
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    // An opener that returns nothing is recorded as true; with nil stored, the next require would
    // run it again.
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushboolean(L, 1);
    }
    lua_pushvalue(L, -1);
    lua_setfield(L, 2, name);
    return 1;
}

// setmetatable (upvalue: the library's) that refuses finalizers: Lua runs __gc with hooks off,
// so no budget could stop one that loops, at a collection or when the state closes.
int SetMetatable(lua_State* L) {
    // Lua marks an object for finalization when its metatable is set, so a __gc added to the
    // metatable afterwards has no effect and this one look is enough. The raw read matches how Lua
    // itself finds the field. Other argument types go on to the library, which raises its own
    // error.
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        if (lua_rawget(L, 2) != LUA_TNIL) {
            return luaL_error(L, "setmetatable: scripts may not set finalizers (__gc)");
        }
        lua_pop(L, 1);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// The metatables of the built-in modules' values are locked (getmetatable gives a text,
// setmetatable refuses), so no script can add a finalizer to them either.
void LockMetatable(lua_State* L, const char* name) {
    if (luaL_getmetatable(L, name) == LUA_TTABLE) {
        lua_pushliteral(L, "locked");
        lua_setfield(L, -2, "__metatable");
    }
    lua_pop(L, 1);
}

int OpenLockedLpeg(lua_State* L) {
    // The pattern metatable exists only once the library has been opened, so the lock has to
    // follow.
    const int results = luaopen_lpeg(L);
    LockMetatable(L, "lpeg-pattern");
    return results;
}

// Leaves the function in slot 3 and passes that index on; InstallPatch takes its own registry
// reference to it.
int PatchInstallBody(lua_State* L) {
    const std::string_view className = lua::ArgString(L, 1, "class");
    const std::string_view member = lua::ArgString(L, 2, "member");
    lua::ArgFunction(L, 3, "function");
    LuaEnv::From(L).InstallPatch(className, member, 3);
    return 0;
}

int PatchRemoveBody(lua_State* L) {
    const std::string_view className = lua::ArgString(L, 1, "class");
    const std::string_view member = lua::ArgString(L, 2, "member");
    lua_pushboolean(L, LuaEnv::From(L).RemovePatch(className, member) ? 1 : 0);
    return 1;
}

// The os clocks a script keeps read the engine's clock, so scripts see the time tests set.
std::int64_t WallSeconds() {
    const auto now = engine::CurrentClock()->WallNow();
    // Rounds down, so half a second before 1970 gives -1, where a plain duration_cast would give
    // 0.
    return std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
}

std::int64_t ZoneOffsetAt(std::int64_t utcSeconds) {
    return engine::CurrentClock()
        ->ZoneOffset(std::chrono::sys_seconds{std::chrono::seconds{utcSeconds}})
        .count();
}

int OsClock(lua_State* L) {
    lua_pushnumber(L, static_cast<lua_Number>(engine::CurrentClock()->Now()));
    return 1;
}

// os.date (upvalue: the library's): local formats are rendered as UTC formats of the time
// moved by the engine's zone offset.
int OsDate(lua_State* L) {
    std::size_t length = 0;
    const char* format = luaL_optlstring(L, 1, "%c", &length);
    lua_Integer time = lua_isnoneornil(L, 2) ? WallSeconds() : luaL_checkinteger(L, 2);
    const bool utc = length > 0 && format[0] == '!';
    // The overflow test runs only for local formats, and the builtin also stores the moved time.
    // With an offset of 3600, "%H" at time 0 becomes "!%H" at 3600 and prints 01.
    if (!utc && __builtin_add_overflow(time, ZoneOffsetAt(time), &time)) {
        return luaL_error(L, "time out-of-bounds");
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    if (utc) {
        lua_pushvalue(L, 1);
    } else {
        lua_pushliteral(L, "!");
        // Pushed with its length, so a format holding zero bytes is not cut short.
        lua_pushlstring(L, format, length);
        lua_concat(L, 2);
    }
    lua_pushinteger(L, time);
    lua_call(L, 2, 1);
    return 1;
}

lua_Integer DateField(lua_State* L, int table, const char* name) {
    lua_getfield(L, table, name);
    const lua_Integer value = lua_tointeger(L, -1);
    lua_pop(L, 1);
    return value;
}

// os.time (upvalue: the library's): now from the engine's wall clock; a date table is
// normalised by the library, then read as a time of the engine's zone.
int OsTime(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        lua_pushinteger(L, WallSeconds());
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    lua_call(L, 1, 0);  // checks the fields and normalises them in place
    using namespace std::chrono;
    const auto y = static_cast<int>(DateField(L, 1, "year"));
    const auto m = static_cast<unsigned>(DateField(L, 1, "month"));
    const auto d = static_cast<unsigned>(DateField(L, 1, "day"));
    const std::int64_t days = sys_days(year{y} / month{m} / day{d}).time_since_epoch().count();
    // Reads the fields as if they were UTC, then takes the zone offset away. Say the offset is
    // 3600 before instant 10000 and 7200 from it on, and the fields read 12000: the first lookup
    // gives 7200 and the guess 4800, the second lookup at 4800 gives 3600, and the result is 8400.
    const std::int64_t asUtc =
        days * 86400 + DateField(L, 1, "hour") * 3600 + DateField(L, 1, "min") * 60 + DateField(L, 1, "sec");
    // The offset at the instant itself: twice, so a time beside a zone change lands on its side.
    lua_pushinteger(L, asUtc - ZoneOffsetAt(asUtc - ZoneOffsetAt(asUtc)));
    return 1;
}

// coroutine.wrap on top of the budget-watching coroutine.create (upvalues: create, resume,
// close), so wrapped coroutines are counted as well.
constexpr std::string_view kWrapSource = R"(
local create, resume, close = ...
return function(f)
    local co = create(f)
    local function pass(ok, ...)
        if not ok then
            close(co)
            error((...), 0)
        end
        return ...
    end
    return function(...)
        return pass(resume(co, ...))
    end
end
)";

// Gives the chunk name of the function at index, without Lua's leading '=' or '@' mark: "@hud.lua"
// becomes "hud.lua". Patches show it in their log lines.
std::string ChunkOf(lua_State* L, int index) {
    lua_Debug ar;
    // lua_getinfo with '>' pops the function it describes, so it gets a copy and the caller's slot
    // stays.
    lua_pushvalue(L, index);
    if (lua_getinfo(L, ">S", &ar) == 0 || ar.source == nullptr) {
        return "?";
    }
    std::string source = ar.source;
    if (!source.empty() && (source.front() == '=' || source.front() == '@')) {
        source.erase(0, 1);
    }
    return source;
}

// The buffer loader does not skip a byte order mark as Lua's file loader does; left in place, it
// would be a syntax error at the first character.
std::string_view WithoutBom(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) {
        text.remove_prefix(kBom.size());
    }
    return text;
}

// An error outside any protected call: nothing can go on in the state.
int Panic(lua_State* L) {
    // Once this returns, Lua aborts the process, so the message has to be logged here.
    engine::LogError(std::string("Lua: unprotected error: ") + std::string(lua::ToView(L, -1)));
    return 0;
}

// Keeps the runtime alive and counted as busy while the host is inside a script.
class CallScope {
public:
    explicit CallScope(LuaEnv& env) : m_env(env), m_keep(env.weak_from_this().lock()) { env.EnterCall(); }
    // LeaveCall may close the state. m_keep is released after this body has run, so the runtime
    // still exists while that happens, even if the script dropped the last other owner.
    ~CallScope() { m_env.LeaveCall(); }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    LuaEnv& m_env;
    std::shared_ptr<LuaEnv> m_keep;
};

}  // namespace

// Serves every allocation of the state and keeps m_memoryInUse equal to the bytes it holds. A new
// size of zero frees; anything else goes to realloc, which also covers a fresh block.
void* LuaEnv::Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& env = *static_cast<LuaEnv*>(ud);
    // Without a block the old size is a type tag, not a size.
    const std::size_t held = block != nullptr ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        env.m_memoryInUse -= held;
        return nullptr;
    }
    // Only growth may fail: the runtime relies on shrinking always succeeding.
    if (newSize > held && env.m_memoryCap != 0 && env.m_memoryInUse - held + newSize > env.m_memoryCap) {
        // Example: with a cap of 1000 and 900 in use, growing a block from 100 to 250 would make
        // 1050 and is refused. Lua then collects garbage and tries once more before it raises a
        // memory error. A cap of 0 means no limit.
        return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    // The count moves only on success, because a failed realloc leaves the old block in place and
    // still held.
    if (grown != nullptr) {
        env.m_memoryInUse = env.m_memoryInUse - held + newSize;
    }
    return grown;
}

LuaEnv::LuaEnv(std::size_t memoryCap) : m_memoryCap(memoryCap) {
    // Lua allocates through this object from here on, so the cap and the byte count must already
    // be set.
    m_state = lua_newstate(&LuaEnv::Allocate, this);
    if (m_state == nullptr) {
        throw ScriptError("cannot create the Lua runtime");
    }
    lua_atpanic(m_state, &Panic);
    *static_cast<LuaEnv**>(lua_getextraspace(m_state)) = this;
    // The destructor does not run for an object whose constructor throws, so the state is closed
    // here before the error goes on.
    try {
        OpenSandbox();
    } catch (...) {
        lua_close(std::exchange(m_state, nullptr));
        throw;
    }
}

LuaEnv::~LuaEnv() {
    Close();
    if (m_state != nullptr) {
        // Only reachable when a call is still counted; nothing can use the state any more.
        FinishClose();
    }
}

LuaEnv& LuaEnv::From(lua_State* L) {
    // Lua copies the main thread's extra space into each new thread, so this finds the runtime
    // from inside a coroutine as well.
    return **static_cast<LuaEnv**>(lua_getextraspace(L));
}

// Opens the chosen libraries, then swaps single functions for guarded ones. The io, package and
// debug libraries are not opened, which is why require is supplied here. Most replacements keep
// the library's function as an upvalue, so the original must be read from its table before the new
// one is stored.
void LuaEnv::OpenSandbox() {
    lua_State* L = m_state;
    const luaL_Reg libraries[] = {{LUA_GNAME, luaopen_base},        {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},
                                  {LUA_UTF8LIBNAME, luaopen_utf8},  {LUA_COLIBNAME, luaopen_coroutine},
                                  {LUA_OSLIBNAME, luaopen_os}};
    for (const auto& library : libraries) {
        luaL_requiref(L, library.name, library.func, 1);
        lua_pop(L, 1);
    }

    OpenBudgetedLibraryFunctions(L);

    lua_pushglobaltable(L);
    for (const char* removed : {"dofile", "loadfile"}) {
        lua_pushnil(L);
        lua_setfield(L, -2, removed);
    }
    lua_getfield(L, -1, "load");
    lua_pushcclosure(L, &LoadText, 1);
    lua_setfield(L, -2, "load");
    lua_pushcfunction(L, &Print);
    lua_setfield(L, -2, "print");
    lua_pushcfunction(L, &Require);
    lua_setfield(L, -2, "require");
    lua_getfield(L, -1, "setmetatable");
    lua_pushcclosure(L, &SetMetatable, 1);
    lua_setfield(L, -2, "setmetatable");

    // os: rebuilt in place (the global and the loaded copy are the same table).
    lua_getfield(L, -1, LUA_OSLIBNAME);
    // Stack from here: globals, os, kept copy. The wanted functions are copied out, os is emptied,
    // and the copies go back. Emptying the same table matters because both the global and the
    // loaded entry refer to it.
    lua_newtable(L);
    for (const char* kept : kOsKept) {
        lua_getfield(L, -2, kept);
        lua_setfield(L, -2, kept);
    }
    lua_pushnil(L);
    while (lua_next(L, -3) != 0) {
        lua_pop(L, 1);
        lua_pushvalue(L, -1);
        // Setting an existing field to nil is allowed while lua_next walks a table; adding a field
        // is not. The key is duplicated because lua_next needs the first copy to go on.
        lua_pushnil(L);
        lua_rawset(L, -5);
    }
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, -5);
    }
    lua_pop(L, 1);
    lua_pushcfunction(L, &OsClock);
    lua_setfield(L, -2, "clock");
    // These two wrap the library's versions just put back, while clock is replaced outright and
    // difftime stays as it was.
    for (const auto& [name, function] : {std::pair{"date", &OsDate}, std::pair{"time", &OsTime}}) {
        lua_getfield(L, -1, name);
        lua_pushcclosure(L, function, 1);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);

    // coroutine: every new thread carries the budget hook (it does nothing while no budget is on),
    // so a coroutine made before a budgeted run cannot loop past the budget when resumed in it.
    lua_getfield(L, -1, LUA_COLIBNAME);
    lua_getfield(L, -1, "create");
    lua_pushcclosure(L, &CreateCoroutine, 1);
    lua_pushvalue(L, -1);
    lua_setfield(L, -3, "create");
    // The wrap source runs once with create, resume and close as arguments and returns the new
    // wrap. It holds them as locals, so a script that later overwrites coroutine.resume does not
    // change wrap. On failure it closes the coroutine, then raises the same error value with no
    // position added.
    if (luaL_loadbufferx(L, kWrapSource.data(), kWrapSource.size(), "=coroutine", "t") != LUA_OK) {
        throw ScriptError(std::string(lua::ToView(L, -1)));
    }
    // Puts the compiled chunk below the create closure left on the stack, making that closure its
    // first argument.
    lua_insert(L, -2);
    lua_getfield(L, -3, "resume");
    lua_getfield(L, -4, "close");
    lua_call(L, 3, 1);
    lua_setfield(L, -2, "wrap");
    lua_pop(L, 1);

    lua_newtable(L);
    lua_pushcfunction(L, &lua::Guarded<PatchInstallBody>);
    lua_setfield(L, -2, "Install");
    lua_pushcfunction(L, &lua::Guarded<PatchRemoveBody>);
    lua_setfield(L, -2, "Remove");
    lua_setfield(L, -2, "HotPatch");
    lua_pop(L, 1);

    // Must exist before RegisterModule is called, which stores its openers in this table.
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, kModulesKey);
    script::OpenObjects(L);
}

// Stores the opener without running it; the first require of the name does that. The same name
// registered again replaces the opener, but a module already loaded stays as it is. After closing,
// the call does nothing.
void LuaEnv::RegisterModule(std::string name, ModuleOpener opener) {
    if (m_state == nullptr) {
        return;
    }
    lua_getfield(m_state, LUA_REGISTRYINDEX, kModulesKey);
    lua_pushcfunction(m_state, opener);
    lua_setfield(m_state, -2, name.c_str());
    lua_pop(m_state, 1);
}

void LuaEnv::RegisterBuiltinModules() {
    RegisterModule("rapidjson", &OpenJsonModule);
    RegisterModule("lpeg", &OpenLockedLpeg);
    RegisterModule("pb", &OpenPbModule);
}

// A logger that has been set takes every line; otherwise the engine log gets it, split by
// severity.
void LuaEnv::Log(bool isError, std::string_view line) const {
    try {
        if (m_logger) {
            m_logger(isError, line);
        } else if (isError) {
            engine::LogError(line);
        } else {
            engine::LogInfo(line);
        }
    } catch (...) {
        // A log line is never worth an error inside the runtime.
    }
}

// Runs after every kBudgetStep instructions of the thread it is set on. Hooks belong to single
// threads, so changing the step here affects the running thread and no other.
void LuaEnv::BudgetHook(lua_State* L, lua_Debug*) {
    LuaEnv& env = From(L);
    if (!env.m_budgetOn) {
        // A coroutine left failing every instruction by an earlier exhausted budget goes back
        // to the cheap step.
        lua_sethook(L, &BudgetHook, LUA_MASKCOUNT, kBudgetStep);
        return;
    }
    // Charged in whole steps: a budget of 2500 goes to 1500, 500 and -500, so the script stops at
    // the third hook, after about 3000 instructions. A balance of exactly 0 still passes.
    env.m_budgetLeft -= kBudgetStep;
    if (env.m_budgetLeft < 0) {
        // From now on every instruction fails, so a pcall in a loop cannot swallow the stop.
        lua_sethook(L, &BudgetHook, LUA_MASKCOUNT, 1);
        luaL_error(L, "%s", kBudgetExceeded.data());
    }
}

// Lets native work be counted as if it were instructions. False means the budget is used up;
// nothing is raised here, but the balance stays below zero, so the next hook in the script raises
// the error.
bool LuaEnv::ChargeBudget(std::int64_t instructions) {
    if (!m_budgetOn) {
        return true;
    }
    m_budgetLeft -= instructions;
    return m_budgetLeft >= 0;
}

int LuaEnv::CreateCoroutine(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    // A new thread inherits the hook of the thread that made it, which may be none or one with a
    // step of 1, so the normal one is set explicitly.
    if (lua_State* thread = lua_tothread(L, -1)) {
        lua_sethook(thread, &BudgetHook, LUA_MASKCOUNT, kBudgetStep);
    }
    return 1;
}

// A budget for one run into the main state. A nested run never gets more than its outer run has
// left, and what it uses counts against the outer run.
class BudgetScope {
public:
    BudgetScope(LuaEnv& env, std::int64_t budget)
        : m_env(env), m_on(budget > 0), m_outerOn(env.m_budgetOn), m_outerLeft(env.m_budgetLeft) {
        // A budget of zero or less changes nothing: without an outer run the code is unlimited,
        // and within one it keeps drawing on the outer balance.
        if (!m_on) {
            return;
        }
        // Example: with 3000 left outside, a nested run asking for 10000 starts with 3000. If it
        // uses 1000, the destructor puts the outer balance back as 2000.
        m_start = m_outerOn ? std::min(m_outerLeft, budget) : budget;
        env.m_budgetOn = true;
        env.m_budgetLeft = m_start;
        lua_sethook(env.m_state, &LuaEnv::BudgetHook, LUA_MASKCOUNT, kBudgetStep);
    }
    ~BudgetScope() {
        if (!m_on) {
            return;
        }
        const std::int64_t used = m_start - m_env.m_budgetLeft;
        m_env.m_budgetOn = m_outerOn;
        m_env.m_budgetLeft = m_outerLeft - used;
        if (m_outerOn) {
            // Set again even though the outer run had the hook, since an exhausted inner run
            // leaves the step at 1.
            lua_sethook(m_env.m_state, &LuaEnv::BudgetHook, LUA_MASKCOUNT, kBudgetStep);
        } else {
            lua_sethook(m_env.m_state, nullptr, 0, 0);
        }
    }
    BudgetScope(const BudgetScope&) = delete;
    BudgetScope& operator=(const BudgetScope&) = delete;

private:
    LuaEnv& m_env;
    bool m_on;
    bool m_outerOn;
    std::int64_t m_outerLeft;
    std::int64_t m_start = 0;
};

// Common path for calls from the host into the main state, with m_callBudget as the limit. The
// function and its arguments must already be on the stack; handler is the stack index of the
// message handler, or 0 for none. The status comes back unread, and on failure the error value is
// on top of the stack.
int LuaEnv::ProtectedCall(int argumentCount, int resultCount, int handler) {
    BudgetScope budget(*this, m_callBudget);
    return lua_pcall(m_state, argumentCount, resultCount, handler);
}

void LuaEnv::RunChunk(std::string_view text, const std::string& chunkName, std::int64_t instructionBudget) {
    if (m_state == nullptr) {
        throw ScriptError("the Lua runtime is closed");
    }
    // Declared before the stack guard and therefore destroyed after it: the guard needs an open
    // state, and leaving the call may close it.
    CallScope busy(*this);
    lua_State* L = m_state;
    lua::StackGuard guard(L);
    text = WithoutBom(text);
    lua_pushcfunction(L, &lua::Traceback);
    if (luaL_loadbufferx(L, text.data(), text.size(), chunkName.c_str(), "t") != LUA_OK) {
        throw ScriptError(std::string(lua::ToView(L, -1)));
    }
    int status = LUA_OK;
    {
        BudgetScope budget(*this, instructionBudget);
        // The handler index is absolute, the slot just above the starting top, where the traceback
        // function was pushed.
        status = lua_pcall(L, 0, 0, guard.top() + 1);
    }
    if (status != LUA_OK) {
        // The text is copied into the exception before unwinding restores the stack, after which
        // Lua may collect the string.
        throw ScriptError(std::string(lua::ToView(L, -1)));
    }
}

// Runs the chunk with a fresh table as its environment and returns a handle to that table.
// Functions and variables the chunk defines as globals land in the table, while names it lacks are
// looked up in the real globals. Two chunks can therefore define the same name without clashing.
ScriptTable LuaEnv::CreateTable(std::string_view text, const std::string& chunkName) {
    if (m_state == nullptr) {
        throw ScriptError("the Lua runtime is closed");
    }
    CallScope busy(*this);
    lua_State* L = m_state;
    lua::StackGuard guard(L);
    text = WithoutBom(text);
    lua_pushcfunction(L, &lua::Traceback);  // top + 1
    lua_newtable(L);                        // top + 2: the script table
    lua_newtable(L);
    // The globals serve as __index only, so reads fall through to them and writes stay in the
    // script's own table.
    lua_pushglobaltable(L);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    if (luaL_loadbufferx(L, text.data(), text.size(), chunkName.c_str(), "t") != LUA_OK) {
        throw ScriptError(std::string(lua::ToView(L, -1)));
    }
    lua_pushvalue(L, guard.top() + 2);
    // The first upvalue of a loaded chunk is _ENV. When there is no such upvalue, the call pops
    // nothing, so the table copy must be removed by hand.
    if (lua_setupvalue(L, -2, 1) == nullptr) {
        lua_pop(L, 1);
    }
    // The chunk's first run is a host-to-script call like any later one.
    if (ProtectedCall(0, 0, guard.top() + 1) != LUA_OK) {
        throw ScriptError(std::string(lua::ToView(L, -1)));
    }
    lua_pushvalue(L, guard.top() + 2);
    // The registry reference keeps the table from being collected until the returned handle
    // releases it.
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
    return ScriptTable(m_lifetime.Watch(), L, ref);
}

// Puts a script function into a patch slot. The binding is owned by m_patches, while the table of
// installed patches holds a plain pointer to it, so ownership and table entry must change in the
// right order.
void LuaEnv::InstallPatch(std::string_view className, std::string_view member, int index) {
    PatchSlot& slot = PatchRegistry::Get(className, member);
    if (!slot.refusal().empty()) {
        throw ScriptError("cannot patch " + slot.name() + ": " + slot.refusal());
    }
    InstalledPatches& table = InstalledPatches::OfCurrent();
    if (LiveTable() != &table) {
        ClearPatches();  // an earlier registry's patches are not this one's
        m_table = &table;
        m_tableAlive = table.Watch();
    }
    lua_State* L = m_state;
    std::string chunk = ChunkOf(L, index);
    lua_pushvalue(L, index);
    const int function = luaL_ref(L, LUA_REGISTRYINDEX);
    auto binding = std::make_unique<PatchBinding>(*this, slot, function, std::move(chunk));
    // One patch per slot and runtime: it takes the place of an earlier one (installed, or
    // displaced by another runtime's), which is released once the table no longer names it.
    PatchBinding* installed = binding.get();
    auto it = std::find_if(m_patches.begin(), m_patches.end(),
                           [&](const auto& owned) { return &owned->slot() == &slot; });
    std::unique_ptr<PatchBinding> earlier;
    if (it != m_patches.end()) {
        earlier = std::exchange(*it, std::move(binding));
    } else {
        m_patches.push_back(std::move(binding));
    }
    table.Set(slot, installed);
    if (earlier) {
        Release(std::move(earlier));
    }
}

// Removes the patch only if the table's entry is a binding of this runtime. An empty slot, a table
// that is gone or an entry set by another runtime gives false and changes nothing.
bool LuaEnv::RemovePatch(std::string_view className, std::string_view member) {
    PatchSlot& slot = PatchRegistry::Get(className, member);
    InstalledPatches* table = LiveTable();
    PatchBinding* installed = table != nullptr ? table->Find(slot.index()) : nullptr;
    auto it = std::find_if(m_patches.begin(), m_patches.end(),
                           [&](const auto& owned) { return owned.get() == installed; });
    if (installed == nullptr || it == m_patches.end()) {
        return false;
    }
    // The entry is cleared before the binding is released, so the table never points at a freed
    // binding.
    table->Set(slot, nullptr);
    Release(std::move(*it));
    m_patches.erase(it);
    return true;
}

std::size_t LuaEnv::installedPatchCount() const {
    return LiveTable() != nullptr ? m_patches.size() : 0;
}

// Outside any call the function reference is dropped and the binding dies on return. During a call
// both are kept in m_retired until the outermost call leaves.
void LuaEnv::Release(std::unique_ptr<PatchBinding> binding) {
    if (m_callDepth == 0 && m_state != nullptr) {
        luaL_unref(m_state, LUA_REGISTRYINDEX, binding->function());
        return;
    }
    m_retired.push_back(std::move(binding));  // it may be running right now
}

void LuaEnv::ClearPatches() {
    InstalledPatches* table = LiveTable();
    for (auto& binding : m_patches) {
        // Clears a slot only while it still names this binding; one taken over by another runtime
        // keeps that runtime's patch.
        if (table != nullptr && table->Find(binding->slot().index()) == binding.get()) {
            table->Set(binding->slot(), nullptr);
        }
        Release(std::move(binding));
    }
    m_patches.clear();
    m_table = nullptr;
    m_tableAlive.Reset();
}

// May be called from inside a script and more than once. Patches come out at once, but the state
// itself stays open until the call depth reaches zero.
void LuaEnv::Close() {
    if (m_state == nullptr) {
        return;
    }
    ClearPatches();
    if (m_callDepth > 0) {
        m_closePending = true;
        return;
    }
    FinishClose();
}

// Retired bindings need no luaL_unref, as the whole registry goes with the state. The lifetime
// expires first, so handles already read as dead when lua_close runs. Lua frees its blocks through
// Allocate, so this object has to outlive that last call.
void LuaEnv::FinishClose() {
    m_retired.clear();
    m_lifetime.Expire();
    lua_State* L = std::exchange(m_state, nullptr);
    m_closePending = false;
    lua_close(L);
}

void LuaEnv::LeaveCall() {
    // Nested calls only lower the count. The outermost one either finishes a pending close or
    // drops the references of retired patches; after a close there is no state left to drop them
    // from.
    if (--m_callDepth > 0) {
        return;
    }
    if (m_closePending) {
        FinishClose();
        return;
    }
    for (auto& binding : m_retired) {
        luaL_unref(m_state, LUA_REGISTRYINDEX, binding->function());
    }
    m_retired.clear();
}

// --- patch calls ---

namespace patch_detail {

// Prepares one run of a patch. Above m_base lie the traceback function, then the patch function,
// with room for the arguments to follow; Run relies on the handler being at m_base + 1.
PatchCall::PatchCall(PatchBinding& binding)
    : m_binding(binding), m_keep(binding.env().weak_from_this().lock()), m_state(binding.env().state()) {
    binding.env().EnterCall();
    lua_checkstack(m_state, 64);
    m_base = lua_gettop(m_state);
    lua_pushcfunction(m_state, &lua::Traceback);
    lua_rawgeti(m_state, LUA_REGISTRYINDEX, binding.function());
    m_scope.emplace(m_state);
}

PatchCall::~PatchCall() {
    m_scope.reset();
    lua_settop(m_state, m_base);
    // Has to come last: it may close the state or free a retired binding, the one just run
    // included. The stack is restored before that, and m_keep holds the runtime until after this
    // body.
    m_binding.env().LeaveCall();
}

// False means the patch raised an error, which is logged here with slot and chunk name and not
// thrown, so the caller can go on with the host body.
bool PatchCall::Run(int argumentCount, int resultCount) {
    if (m_binding.env().ProtectedCall(argumentCount, resultCount, m_base + 1) == LUA_OK) {
        return true;
    }
    const PatchSlot& slot = m_binding.slot();
    m_binding.env().Log(true, "hot patch " + slot.name() + " (" + m_binding.chunk() +
                                  ") failed, the host body runs: " + std::string(lua::ToView(m_state, -1)));
    return false;
}

// Reads the type of the value on top of the stack, so it must be called before the result is
// popped.
void PatchCall::ReportWrongResult(const std::type_info& expected, std::string_view detail) {
    const PatchSlot& slot = m_binding.slot();
    std::string line = "hot patch " + slot.name() + " (" + m_binding.chunk() + ") returned " +
                       luaL_typename(m_state, -1) + " where " + DescribeType(expected) +
                       " was expected, the host body runs";
    if (!detail.empty()) {
        line += ": ";
        line += detail;
    }
    m_binding.env().Log(true, line);
}

}  // namespace patch_detail

// --- script tables ---

ScriptTable::ScriptTable(framework::LifetimeWatch alive, lua_State* state, int ref)
    : m_alive(std::move(alive)),
      m_state(state),
      m_ref(ref),
      m_lifetime(std::make_unique<framework::LifetimeToken>()) {}

// The source is left without state or reference, so its destructor has nothing to release. The
// lifetime token moves along, which keeps references handed out earlier valid for the new owner.
ScriptTable::ScriptTable(ScriptTable&& other) noexcept
    : m_alive(std::move(other.m_alive)),
      m_state(std::exchange(other.m_state, nullptr)),
      m_ref(std::exchange(other.m_ref, LUA_NOREF)),
      m_lifetime(std::move(other.m_lifetime)) {}

ScriptTable& ScriptTable::operator=(ScriptTable&& other) noexcept {
    if (this != &other) {
        // The table held so far gives up its registry slot first; overwriting m_ref would leave
        // that slot taken until the state closes.
        Release();
        m_alive = std::move(other.m_alive);
        m_state = std::exchange(other.m_state, nullptr);
        m_ref = std::exchange(other.m_ref, LUA_NOREF);
        m_lifetime = std::move(other.m_lifetime);
    }
    return *this;
}

ScriptTable::~ScriptTable() {
    Release();
}

ScriptTable::operator bool() const {
    return m_state != nullptr && m_ref != LUA_NOREF && m_alive;
}

lua_State* ScriptTable::state() const {
    return *this ? m_state : nullptr;
}

bool ScriptTable::Push() const {
    if (!*this) {
        return false;
    }
    lua_rawgeti(m_state, LUA_REGISTRYINDEX, m_ref);
    return true;
}

namespace {

int GetField(lua_State* L) {
    // Expects the table in slot 1 and the key on top; the value replaces the key.
    lua_gettable(L, 1);
    return 1;
}

// table[name] on top of the stack, read under protection: scripts may give the globals a
// metatable that raises on unknown names. Pushes nil when the read failed.
void PushProtectedField(lua_State* L, int table, std::string_view name) {
    // A relative index such as -1 would point at something else after the pushes below, so it is
    // made absolute first.
    table = lua_absindex(L, table);
    lua_pushcfunction(L, &GetField);
    lua_pushvalue(L, table);
    lua_pushlstring(L, name.data(), name.size());
    // A metatable's __index is script code like any other call.
    if (LuaEnv::From(L).ProtectedCall(2, 1, 0) != LUA_OK) {
        // The error value is swapped for nil, so exactly one value is pushed either way. A failed
        // read thus looks the same to callers as a missing field.
        lua_pop(L, 1);
        lua_pushnil(L);
    }
}

}  // namespace

// Follows __index, so for a table made by CreateTable a global function such as print counts as
// present. HasOwnFunction reads raw and answers false for it.
bool ScriptTable::HasFunction(std::string_view name) const {
    if (!*this) {
        return false;
    }
    lua::StackGuard guard(m_state);
    Push();
    PushProtectedField(m_state, -1, name);
    return lua_type(m_state, -1) == LUA_TFUNCTION;
}

bool ScriptTable::HasOwnFunction(std::string_view name) const {
    if (!*this) {
        return false;
    }
    lua::StackGuard guard(m_state);
    Push();
    lua_pushlstring(m_state, name.data(), name.size());
    return lua_rawget(m_state, -2) == LUA_TFUNCTION;
}

// On true, leaves the table and the key on the stack. The caller then pushes exactly one value and
// calls FinishSetField; on false nothing was pushed and FinishSetField must not be called.
bool ScriptTable::BeginSetField(std::string_view name) const {
    if (!*this) {
        return false;
    }
    lua_checkstack(m_state, 4);
    Push();
    lua_pushlstring(m_state, name.data(), name.size());
    return true;
}

void ScriptTable::FinishSetField() const {
    // With the value on top and the key below it, the table is at -3. The raw write bypasses any
    // __newindex.
    lua_rawset(m_state, -3);
    lua_pop(m_state, 1);
}

bool ScriptTable::SetField(std::string_view name, const ScriptTable& value) const {
    return SetField(name, value.Ref());
}

bool ScriptTable::SetField(std::string_view name, const ScriptTableRef& value) const {
    if (!BeginSetField(name)) {
        return false;
    }
    // A dead table or one from another state is written as nil, which removes the field; the
    // result is still true, since the write took place.
    if (value.state() != m_state || !value.Push()) {
        lua_pushnil(m_state);
    }
    FinishSetField();
    return true;
}

ScriptTableRef ScriptTable::Ref() const {
    if (!*this) {
        return {};
    }
    // The reference borrows the registry slot and does not own it. Lua hands released slot numbers
    // out again, so it also watches this table's own lifetime; otherwise an old number could push
    // an unrelated value.
    return ScriptTableRef({m_alive, m_lifetime->Watch(), m_state, m_ref});
}

ScriptTableRef::operator bool() const {
    return m_bound.Live();
}

bool ScriptTableRef::Push() const {
    if (!*this) {
        return false;
    }
    lua_rawgeti(m_bound.state, LUA_REGISTRYINDEX, m_bound.ref);
    return true;
}

// Walks a dotted path: "hud.title" reads hud, which must be a table, then title in it. Only a
// string or number at the end gives text; a missing step, a failed read or another type gives
// nullopt.
std::optional<std::string> ScriptTableRef::TextAt(std::string_view path) const {
    if (!*this) {
        return std::nullopt;
    }
    lua_State* L = m_bound.state;
    lua::StackGuard guard(L);
    Push();
    while (true) {
        // Each level leaves its table on the stack until the guard clears it, so space is asked
        // for on every turn.
        lua_checkstack(L, 4);
        const std::size_t dot = path.find('.');
        PushProtectedField(L, -1, path.substr(0, dot));
        if (dot == std::string_view::npos) {
            break;
        }
        if (lua_type(L, -1) != LUA_TTABLE) {
            return std::nullopt;
        }
        path.remove_prefix(dot + 1);
    }
    const int type = lua_type(L, -1);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) {
        return std::nullopt;
    }
    // A copy converts a number without touching the table's own value.
    lua_pushvalue(L, -1);
    std::string text(lua::ToView(L, -1));
    return text;
}

// Leaves just the value on the stack, with the table removed from below it. True says that
// something was pushed, possibly nil, and each true must be matched by one PopField.
bool ScriptTable::PushField(std::string_view name) const {
    if (!*this) {
        return false;
    }
    Push();
    PushProtectedField(m_state, -1, name);
    lua_remove(m_state, -2);
    return true;
}

void ScriptTable::PopField() const {
    lua_pop(m_state, 1);
}

ScriptFunction ScriptTable::GetFunction(std::string_view name) const {
    if (!PushField(name)) {
        return {};
    }
    ScriptFunction function = KeepFunction(m_state, -1);
    PopField();
    return function;
}

ScriptFunction ScriptTable::KeepFunction(lua_State* L, int index) const {
    // L may be a coroutine, so the owning runtimes are compared rather than the state pointers.
    // Anything but a function gives an empty ScriptFunction.
    if (!*this || L == nullptr || &LuaEnv::From(L) != &LuaEnv::From(m_state) ||
        lua_type(L, index) != LUA_TFUNCTION) {
        return {};
    }
    // luaL_ref pops what it stores, so a copy is pushed to leave the caller's stack unchanged.
    lua_pushvalue(L, index);
    const int ref = luaL_ref(L, LUA_REGISTRYINDEX);  // one registry for the state and its threads
    return ScriptFunction({m_alive, m_lifetime->Watch(), m_state, ref});
}

// The registry slot is freed only while the runtime lives. Resetting m_lifetime then ends the
// references and functions that watch this table. A second call finds nothing to do.
void ScriptTable::Release() {
    if (m_state != nullptr && m_ref != LUA_NOREF && m_alive) {
        luaL_unref(m_state, LUA_REGISTRYINDEX, m_ref);
    }
    m_alive.Reset();
    m_state = nullptr;
    m_ref = LUA_NOREF;
    m_lifetime.reset();
}

// --- script functions ---

ScriptFunction::ScriptFunction(ScriptFunction&& other) noexcept : m_bound(std::exchange(other.m_bound, {})) {}

ScriptFunction& ScriptFunction::operator=(ScriptFunction&& other) noexcept {
    if (this != &other) {
        Release();
        m_bound = std::exchange(other.m_bound, {});
    }
    return *this;
}

ScriptFunction::~ScriptFunction() {
    Release();
}

ScriptFunction::operator bool() const {
    return m_bound.Live();
}

void ScriptFunction::Release() {
    // The reference is the function's own even once its table is gone; only a closed runtime
    // took it away already.
    if (m_bound.state != nullptr && m_bound.ref != LUA_NOREF && m_bound.runtime) {
        luaL_unref(m_bound.state, LUA_REGISTRYINDEX, m_bound.ref);
    }
    m_bound = {};
}

// --- host-to-script calls ---

namespace script_detail {

// Counts the call and holds the runtime before anything else, because even looking up the function
// can run script code through a metatable.
void ScriptCall::Begin(lua_State* state) {
    LuaEnv& env = LuaEnv::From(state);
    m_keep = env.weak_from_this().lock();
    m_state = state;
    env.EnterCall();
    lua_checkstack(m_state, 64);
    m_base = lua_gettop(m_state);
    lua_pushcfunction(m_state, &lua::Traceback);
}

ScriptCall::ScriptCall(const ScriptTable& table, std::string_view name) {
    // With a dead table the call is never begun: m_ready is not set and the destructor returns
    // early.
    if (!table) {
        return;
    }
    Begin(table.state());
    table.Push();
    PushProtectedField(m_state, -1, name);
    // Removing the table puts the function directly above the handler, the layout Run needs. A
    // missing function is not an error here; m_ready simply becomes false.
    lua_remove(m_state, -2);
    m_ready = lua_type(m_state, -1) == LUA_TFUNCTION;
    m_scope.emplace(m_state);
}

ScriptCall::ScriptCall(lua_State* state, int ref) {
    Begin(state);
    lua_rawgeti(m_state, LUA_REGISTRYINDEX, ref);
    m_ready = lua_type(m_state, -1) == LUA_TFUNCTION;
    m_scope.emplace(m_state);
}

ScriptCall::~ScriptCall() {
    if (m_state == nullptr) {
        return;
    }
    m_scope.reset();
    // The stack is restored while the state is sure to be open; LeaveCall on the next line may
    // close it.
    lua_settop(m_state, m_base);
    LuaEnv::From(m_state).LeaveCall();
}

// Unlike a failing patch, a failing script call throws. The message is copied into the ScriptError
// before the destructor cuts the stack back.
void ScriptCall::Run(int argumentCount, int resultCount) {
    if (LuaEnv::From(m_state).ProtectedCall(argumentCount, resultCount, m_base + 1) != LUA_OK) {
        throw ScriptError(std::string(lua::ToView(m_state, -1)));
    }
}

}  // namespace script_detail

}  // namespace kestrow::scripting
