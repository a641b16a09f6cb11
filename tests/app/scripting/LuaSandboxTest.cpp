// The sandbox: every facility a downloaded script must not reach is absent, only the built-in
// modules load, load() takes text only, and a start-up run stops at its instruction budget.

#include <gtest/gtest.h>

#include "tests/app/scripting/ScriptTestSupport.h"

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

}  // namespace
}  // namespace kestrow::app::testing
