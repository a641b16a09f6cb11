// Script tables as the host drives them: fields set and read, functions called with arguments
// and their results read, functions kept as host callbacks that go empty with their table or
// runtime, and the per-call instruction budget.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/app/scripting/ScriptTestSupport.h"

namespace kestrow::app::testing {
namespace {

constexpr const char* kScript = R"(
count = 0
function Add(a, b) return a + b end
function Describe() return name .. ":" .. tostring(level) .. ":" .. tostring(enabled) end
function Bump(by) count = count + by end
function Fail() error("broken on purpose") end
function Loop() while true do end end
)";

class ScriptTableTest : public ScriptTest {
protected:
    ScriptTable table = env->CreateTable(kScript, "Sample");
};

TEST_F(ScriptTableTest, HostSetsFieldsTheScriptReads) {
    ASSERT_TRUE(table.SetField("name", std::string("hero")));
    ASSERT_TRUE(table.SetField("level", 7));
    ASSERT_TRUE(table.SetField("enabled", true));
    EXPECT_EQ(table.CallForResult<std::string>("Describe"), "hero:7:true");
    EXPECT_EQ(table.GetField<int>("level"), 7);
    // Absent, or not readable as asked: nothing.
    EXPECT_EQ(table.GetField<int>("missing"), std::nullopt);
    EXPECT_EQ(table.GetField<int>("name"), std::nullopt);
    // The field is the table's own: the globals behind it are untouched.
    EXPECT_EQ(Eval("level"), "nil");

    // Another table goes in as itself; the script reaches its fields.
    ScriptTable inner = env->CreateTable("tag = 'inner'", "Inner");
    ScriptTable outer = env->CreateTable("function Tag() return innerView.tag end", "Outer");
    ASSERT_TRUE(outer.SetField("innerView", inner));
    EXPECT_EQ(outer.CallForResult<std::string>("Tag"), "inner");
}

TEST_F(ScriptTableTest, WritesIgnoreAScriptsMetatable) {
    ScriptTable strict = env->CreateTable(
        "setmetatable(_ENV, {__index = _G, __newindex = function() error('read-only') end})", "Strict");
    EXPECT_TRUE(strict.SetField("self", 5));
    EXPECT_EQ(strict.GetField<int>("self"), 5);
}

TEST_F(ScriptTableTest, CallsPassArgumentsAndReadResults) {
    EXPECT_EQ(table.CallForResult<int>("Add", 2, 3), 5);
    EXPECT_EQ(table.CallForResult<double>("Add", 0.5, 0.25), 0.75);
    EXPECT_TRUE(table.CallFunction("Bump", 4));
    EXPECT_EQ(table.GetField<int>("count"), 4);

    // A function the script does not define is not called.
    EXPECT_FALSE(table.CallFunction("OnUpdate", 1));
    EXPECT_EQ(table.CallForResult<int>("OnUpdate"), std::nullopt);

    struct Failure {
        const char* name;
        const char* expected;
    };
    const Failure failures[] = {
        {"Fail", "broken on purpose"},
        {"Bump", "attempt to perform arithmetic"},  // no argument: nil + number
        {"Describe", "attempt to concatenate"},     // name not set yet
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        try {
            table.CallFunction(failure.name);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(failure.expected), std::string::npos) << e.what();
        }
    }
    // A result of the wrong type is refused, not converted.
    table.SetField("name", std::string("x"));
    EXPECT_THROW(table.CallForResult<int>("Describe"), ScriptError);
    EXPECT_EQ(lua_gettop(env->state()), 0);  // every call left the stack as it found it
}

TEST_F(ScriptTableTest, KeptFunctionReadsEmptyOnceItsTableIsReleased) {
    ScriptFunction add = table.GetFunction("Add");
    ScriptFunction bump = table.GetFunction("Bump");
    ASSERT_TRUE(add);
    EXPECT_FALSE(table.GetFunction("OnUpdate"));
    EXPECT_FALSE(table.GetFunction("count"));  // not a function

    // A moved table keeps its functions alive.
    ScriptTable moved = std::move(table);
    EXPECT_EQ(add.CallForResult<int>(20, 22), 42);
    EXPECT_TRUE(bump.Call(1));
    EXPECT_EQ(moved.GetField<int>("count"), 1);

    moved.Release();
    EXPECT_FALSE(add);
    EXPECT_EQ(add.CallForResult<int>(1, 2), std::nullopt);
    EXPECT_FALSE(bump.Call(1));
}

TEST_F(ScriptTableTest, KeptFunctionReadsEmptyOnceTheRuntimeIsClosed) {
    ScriptFunction add = table.GetFunction("Add");
    env->Close();
    EXPECT_FALSE(add);
    EXPECT_FALSE(add.Call(1, 2));
    EXPECT_FALSE(table.CallFunction("Add", 1, 2));
    EXPECT_FALSE(table.SetField("x", 1));
    add.Release();  // never touches the closed state
}

// A script hands the host a callback from inside a coroutine; it is kept past the coroutine.
TEST_F(ScriptTableTest, CallbackHandedOverFromACoroutineIsKept) {
    static ScriptFunction* s_kept = nullptr;
    static const ScriptTable* s_owner = nullptr;
    ScriptFunction kept;
    s_kept = &kept;
    s_owner = &table;
    lua_register(env->state(), "Keep", [](lua_State* L) {
        *s_kept = s_owner->KeepFunction(L, 1);
        return 0;
    });
    ASSERT_EQ(Run("coroutine.wrap(function() local n = 1; Keep(function(x) return x + n end) end)()"), "");
    EXPECT_EQ(kept.CallForResult<int>(41), 42);
    // Anything but a function, or a function of another runtime, is not kept.
    auto other = std::make_shared<LuaEnv>();
    lua_pushcfunction(other->state(), [](lua_State*) { return 0; });
    EXPECT_FALSE(table.KeepFunction(other->state(), -1));
    ASSERT_EQ(Run("Keep(5)"), "");
    EXPECT_FALSE(kept);
}

// Closing from inside a call waits for the call to return; the function then reads empty.
TEST_F(ScriptTableTest, RuntimeClosedDuringAKeptFunctionsCall) {
    lua_register(env->state(), "CloseRuntime", [](lua_State* L) {
        LuaEnv::From(L).Close();
        return 0;
    });
    ScriptTable closer = env->CreateTable("function Go(n) CloseRuntime() return n * 2 end", "Closer");
    ScriptFunction go = closer.GetFunction("Go");
    EXPECT_EQ(go.CallForResult<int>(21), 42);
    EXPECT_TRUE(env->closed());
    EXPECT_FALSE(go);
    EXPECT_FALSE(closer);
}

TEST_F(ScriptTableTest, RunawayCallStopsAtTheCallBudget) {
    env->SetCallBudget(200'000);
    try {
        table.CallFunction("Loop");
        ADD_FAILURE() << "the loop was not stopped";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("instruction budget exceeded"), std::string::npos) << e.what();
    }
    // The next call starts with a fresh budget and the runtime works on.
    EXPECT_EQ(table.CallForResult<int>("Add", 1, 1), 2);
    ScriptFunction loop = table.GetFunction("Loop");
    EXPECT_THROW(loop.Call(), ScriptError);
    EXPECT_EQ(Eval("1 + 1"), "2");
}

}  // namespace
}  // namespace kestrow::app::testing
