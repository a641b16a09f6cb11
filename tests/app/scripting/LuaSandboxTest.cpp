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

TEST_F(LuaSandboxTest, PrintGoesToTheLog) {
    EXPECT_EQ(Run("print('a', 1, nil)"), "");
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0], "a\t1\tnil");
}

}  // namespace
}  // namespace kestrow::app::testing
