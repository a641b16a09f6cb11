// The sandbox: every facility a downloaded script must not reach is absent, only the built-in
// modules load, load() takes text only, a start-up run stops at its instruction budget and a
// script stops at the runtime's memory cap.

#include <gtest/gtest.h>

#include <chrono>

#include "tests/app/scripting/ScriptTestSupport.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::app::testing {
namespace {

class LuaSandboxTest : public ScriptTest {};

TEST_F(LuaSandboxTest, RemovedFacilitiesAreUnreachable) {
    const char* absent[] = {
        "io",
        "debug",
        "package",
        "dofile",
        "loadfile",
        "os.execute",
        "os.remove",
        "os.rename",
        "os.exit",
        "os.getenv",
        "os.tmpname",
        "os.setlocale",
        "require('os').execute",
        "string.dump and load(string.dump(function() end))",
    };
    for (const char* expression : absent) {
        SCOPED_TRACE(expression);
        EXPECT_EQ(Eval(expression), "nil");
    }
    // What stays: clocks and dates, the pure libraries.
    EXPECT_EQ(Eval("type(os.time()) .. type(os.clock()) .. type(os.date)"), "numbernumberfunction");
    EXPECT_EQ(Eval("string.format('%d', math.max(1, 2)) .. #table.concat({'a', 'b'})"), "22");
}

// The clocks scripts keep are the engine's: the wall time, zone and monotonic time a test sets.
TEST_F(LuaSandboxTest, ClocksAndDatesReadTheEnginesClock) {
    kestrow::testing::EngineHarness harness;
    using namespace std::chrono;
    const sys_seconds wall = sys_days(year{2030} / 1 / 2) + hours(3) + minutes(4) + seconds(5);
    harness.clock().SetWallTime(wall);
    harness.clock().SetZoneOffset(minutes(120));
    const std::string now = std::to_string(wall.time_since_epoch().count());

    EXPECT_EQ(Eval("os.time()"), now);
    EXPECT_EQ(Eval("os.date('!%Y-%m-%d %H:%M:%S')"), "2030-01-02 03:04:05");
    EXPECT_EQ(Eval("os.date('%Y-%m-%d %H:%M:%S')"), "2030-01-02 05:04:05");  // two hours east
    EXPECT_EQ(Eval("os.date('*t').hour"), "5");
    EXPECT_EQ(Eval("os.date('%H:%M', 0)"), "02:00");
    // A date table is a time of the same zone, so a round trip gives the time back.
    EXPECT_EQ(Eval("os.time(os.date('*t'))"), now);
    EXPECT_EQ(Eval("os.time({year = 2030, month = 1, day = 2, hour = 5, min = 4, sec = 5})"), now);
    EXPECT_EQ(Eval("os.time({year = 2030, month = 1, day = 1, hour = 29, min = 4, sec = 5})"),
              now);  // normalised
    EXPECT_NE(Eval("os.time({year = 2030, month = 1})").find("field 'day' missing"), std::string::npos);

    Run("startClock = os.clock()");
    harness.clock().Advance(2.5);
    EXPECT_EQ(Eval("os.clock() - startClock"), "2.5");
}

TEST_F(LuaSandboxTest, OnlyBuiltinModulesLoad) {
    for (const char* name : {"io", "debug", "ffi", "socket", "lfs", "./evil"}) {
        SCOPED_TRACE(name);
        const std::string error = Run(std::string("require('") + name + "')");
        EXPECT_NE(error.find("only the built-in modules"), std::string::npos) << error;
    }
    EXPECT_EQ(Eval("type(require('lpeg').match)"), "function");
    EXPECT_EQ(Eval("type(require('rapidjson').decode)"), "function");
    EXPECT_EQ(Eval("type(require('pb').encode)"), "function");
    EXPECT_EQ(Eval("require('pb') == require('pb')"), "true");
}

TEST_F(LuaSandboxTest, LoadAcceptsTextChunksOnly) {
    EXPECT_EQ(Eval("load('return 1 + 1')()"), "2");
    EXPECT_EQ(Eval("load('return x', 'n', 'b', {x = 5})()"), "5");  // the mode argument is ignored
    EXPECT_EQ(Eval("select(2, load('\\27Lua'))"), "attempt to load a binary chunk (mode is 't')");
    // Binary chunks handed in by the host are refused too.
    EXPECT_NE(Run(std::string("\x1bLua", 4)).find("binary"), std::string::npos);
}

TEST_F(LuaSandboxTest, StartupRunStopsAtItsInstructionBudget) {
    const char* loops[] = {
        "while true do end",
        "while true do pcall(function() while true do end end) end",
        "local co = coroutine.wrap(function() while true do end end) co()",
    };
    for (const char* loop : loops) {
        SCOPED_TRACE(loop);
        try {
            env->RunChunk(loop, "chunk", 100000);
            ADD_FAILURE() << "the loop ended";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("instruction budget exceeded"), std::string::npos)
                << e.what();
        }
    }
    // The budget belongs to that run only.
    EXPECT_EQ(Run("local n = 0 for i = 1, 200000 do n = n + i end"), "");
}

// A script that allocates without end fails in its protected call with "not enough memory", its
// garbage goes back, and the runtime runs the next script as before.
TEST(LuaMemoryCapTest, AScriptPastTheCapFailsAndTheNextOneRuns) {
    constexpr std::size_t kCap = std::size_t{8} << 20;
    auto capped = std::make_shared<LuaEnv>(kCap);
    const char* hogs[] = {
        "local t = {} for i = 1, 1e9 do t[i] = i end",
        "local s = 'x' while true do s = s .. s end",
        "local t = {} for i = 1, 1e9 do t[i] = {i} end",
        // In a coroutine the failure surfaces through resume's protected call.
        ("local co = coroutine.create(function() local t = {} for i = 1, 1e9 do t[i] = i end end) "
         "local ok, e = coroutine.resume(co) error(e, 0)"),
    };
    for (const char* hog : hogs) {
        SCOPED_TRACE(hog);
        try {
            capped->RunChunk(hog, "chunk");
            ADD_FAILURE() << "the script ended";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("not enough memory"), std::string::npos) << e.what();
        }
        EXPECT_LE(capped->memoryInUse(), kCap);
        capped->RunChunk("collectgarbage() ok = #string.rep('a', 1000)", "next");
        lua_getglobal(capped->state(), "ok");
        EXPECT_EQ(lua_tointeger(capped->state(), -1), 1000);
        lua_pop(capped->state(), 1);
        EXPECT_LT(capped->memoryInUse(), kCap / 4);
    }
    // A script's own pcall sees the failure as a value and goes on.
    capped->RunChunk(
        "local ok, e = pcall(function() local t = {} for i = 1, 1e9 do t[i] = i end end) "
        "caught = (not ok) and e",
        "chunk");
    lua_getglobal(capped->state(), "caught");
    EXPECT_EQ(lua::ToView(capped->state(), -1), "not enough memory");
    lua_pop(capped->state(), 1);
}

TEST_F(LuaSandboxTest, BudgetCoversCoroutinesMadeBeforeTheRun) {
    // Made outside any budgeted run (as a script table or a patch call would), resumed in one.
    ASSERT_EQ(Run("spin = coroutine.create(function() while true do end end)\n"
                  "wrapped = coroutine.wrap(function() while true do end end)"),
              "");
    const char* runs[] = {
        "local ok, e = coroutine.resume(spin) error(e)",
        "wrapped()",
    };
    for (const char* run : runs) {
        SCOPED_TRACE(run);
        try {
            env->RunChunk(run, "chunk", 100000);
            ADD_FAILURE() << "the run ended";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find("instruction budget exceeded"), std::string::npos)
                << e.what();
        }
    }
    // A coroutine stopped by an exhausted budget runs normally afterwards.
    EXPECT_EQ(Run("local co = coroutine.create(function() for i = 1, 5000 do end return 7 end)\n"
                  "local ok, v = coroutine.resume(co) assert(ok and v == 7)"),
              "");
}

TEST_F(LuaSandboxTest, WrappedCoroutinesKeepTheirBehaviour) {
    EXPECT_EQ(Eval("(function() local g = coroutine.wrap(function(a) local b = coroutine.yield(a + 1) "
                   "return b * 2, 'done' end) local x = g(1) local y, z = g(5) return x .. y .. z end)()"),
              "210done");
    EXPECT_EQ(Eval("select(2, pcall(coroutine.wrap(function() error('inner', 0) end)))"), "inner");
    EXPECT_EQ(Eval("select(2, pcall(coroutine.wrap(function() error({code = 3}) end))).code"), "3");
    EXPECT_NE(Run("coroutine.wrap(42)"), "");
}

TEST_F(LuaSandboxTest, PrintGoesToTheLog) {
    EXPECT_EQ(Run("print('a', 1, nil)"), "");
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0], "a\t1\tnil");
}

// The pattern functions count their work against the budget; they must still answer as Lua's own
// string library does, which a plain state of the same Lua still has.
TEST_F(LuaSandboxTest, PatternFunctionsAnswerAsLuasOwn) {
    const char* kJoin =
        "local function join(...) local t = {} for i = 1, select('#', ...) do t[#t + 1] = "
        "tostring((select(i, ...))) end return table.concat(t, ',') end "
        "local function each(s, p, init) local t = {} for a, b in string.gmatch(s, p, init) do "
        "t[#t + 1] = tostring(a) .. ':' .. tostring(b) end return table.concat(t, '|') end "
        "local ok, r = pcall(function() return join(%s) end) "
        "__result = ok and r or ('error: ' .. tostring(r))";
    const auto evaluate = [&](lua_State* L, const std::string& expression) {
        char text[2048];
        std::snprintf(text, sizeof text, kJoin, expression.c_str());
        if (luaL_loadstring(L, text) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
            std::string error(lua::ToView(L, -1));
            lua_pop(L, 1);
            return "load: " + error;
        }
        lua_getglobal(L, "__result");
        std::string value(lua::ToView(L, -1));
        lua_pop(L, 1);
        return value;
    };
    lua_State* stock = luaL_newstate();
    luaL_openlibs(stock);
    const char* expressions[] = {
        // find: plain, specials, start positions, anchors
        "('hello world'):find('o w')",
        "('a.b.c'):find('.', 1, true)",
        "('a.b.c'):find('.', 3)",
        "('abc'):find('b', -1)",
        "('abc'):find('b', -10)",
        "('abc'):find('', 10)",
        "('abc'):find('', 4)",
        "('aXb'):find('^a')",
        "('aXb'):find('^X')",
        "('a\\0b'):find('\\0')",
        "('a\\0b'):find('%z')",
        // classes, sets, quantifiers
        "('  key = value  '):match('^%s*(%w+)%s*=%s*(%w+)%s*$')",
        "('x = 12.5e3;'):match('[%d%.e]+')",
        "('abc-def'):match('[^%-]+$')",
        "('[tag]'):match('[]]')",
        "('a]b'):match('[%]]')",
        "('Hello'):match('%u%l+')",
        "('<a><b>'):match('<(.-)>')",
        "('<a><b>'):match('<(.*)>')",
        "('color colour'):gsub('colou?r', 'c')",
        "('f(a(b)c)d'):match('%b()')",
        "('THE (quick) fox'):find('%f[%a]%a+%f[%A]', 5)",
        "('hello'):match('()ll()')",
        "('abcabc'):match('(abc)%1')",
        "('x'):match('(x')",
        "('x'):match('x)')",
        "('x'):match('%')",
        "('x'):match('[x')",
        "('x'):match('%1')",
        "('x'):match('%f')",
        "('x'):match('%b')",
        // gsub: strings with captures, functions, tables, counts, anchors
        "('hello world'):gsub('o', '0')",
        "('hello world'):gsub('(%w+)', '<%1>')",
        "('abc'):gsub('', '-')",
        "('abc'):gsub('%w', '%0%0')",
        "('abc'):gsub('b', '%%')",
        "('abc'):gsub('b', '%2')",
        "('abc'):gsub('b', '%x')",
        "('a b c'):gsub('%w', {a = 'A', b = false})",
        "('a b c'):gsub('%w', function(c) if c ~= 'b' then return c:upper() end end)",
        "('a b c'):gsub('%w', function() return {} end)",
        "('aaa'):gsub('a', 'b', 2)",
        "('aaa'):gsub('^a', 'b')",
        "('hello'):gsub('()l', '%1')",
        "('abc'):gsub('b', 5)",
        // gmatch: captures, positions, empty matches, a start
        "each('k=v, x=y', '(%w+)=(%w+)')",
        "each('abc', '()(.)')",
        "each('abc', '')",
        "each('one two three', '%a+', 5)",
        "each('a,,b', '([^,]*)')",
        // rep and move as before
        "('ab'):rep(3, ',')",
        "('ab'):rep(0)",
        "(''):rep(5)",
        "table.concat(table.move({1, 2, 3}, 1, 3, 2), ',')",
        "table.concat(table.move({1, 2, 3}, 2, 1, 1), ',')",
    };
    for (const char* expression : expressions) {
        SCOPED_TRACE(expression);
        const std::string expected = evaluate(stock, expression);
        EXPECT_EQ(evaluate(env->state(), expression), expected);
    }
    lua_close(stock);
}

}  // namespace
}  // namespace kestrow::app::testing
