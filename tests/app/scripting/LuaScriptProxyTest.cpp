// The script proxy: the hot-patch set at start-up, script tables, re-initialisation and the
// LuaHelper operations that reach the rest of the client.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "Common.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "app/scripting/LuaProxy.h"
#include "app/scripting/LuaScriptProxy.h"
#include "framework/base/Errors.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/connection/ConnectionManager.h"
#include "net/manager/NetworkManager.h"
#include "protocol/MessageNamespace.h"
#include "tests/app/scripting/ScriptTestSupport.h"
#include "tests/net/support/FakeConnection.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::app::testing {
namespace {

// An asset loader that completes when the test says so.
class FakeAssets final : public IScriptAssetSource {
public:
    // Never calls done itself: the request is noted and the callback parked until Complete, so a
    // test can look at the proxy while a load is open and choose the order of completions.
    void Load(std::string_view path, bool loadAll, Done done) override {
        loads.push_back({std::string(path), loadAll});
        pending.push_back(std::move(done));
    }
    void Unload(std::string_view path) override { unloads.emplace_back(path); }

    // Runs the callback parked at index and passes result on as it is, null included; an index
    // past the end throws. The used entry stays in pending, so later indices do not shift: the
    // load of a second OnInit is at 1, and the newest is at size() - 1.
    void Complete(const ScriptLoadResult* result, std::size_t index = 0) {
        // Moved out before the call, because the callback may start another Load, whose push_back
        // could reallocate pending while the callback runs.
        auto done = std::move(pending.at(index));
        done(result);
    }

    struct Request {
        std::string path;
        bool loadAll;
    };
    std::vector<Request> loads;
    std::vector<Done> pending;
    std::vector<std::string> unloads;
};

ScriptLoadResult Bundle(std::vector<ScriptAsset> assets) {
    ScriptLoadResult result;
    // The first asset is copied before the next line moves the vector away. An empty bundle gives
    // no single asset.
    result.asset = assets.empty() ? std::nullopt : std::optional<ScriptAsset>(assets.front());
    result.allAssets = std::move(assets);
    return result;
}

// The proxy is driven by hand, not through the registry. Each test starts with an open runtime and
// one open load at index 0, the one for the hot-patch set.
class LuaScriptProxyTest : public ::testing::Test {
protected:
    LuaScriptProxyTest()
        : assets(std::make_shared<FakeAssets>()), proxy(std::make_shared<LuaScriptProxy>(assets)) {
        proxy->OnInit();
        // The logger belongs to the runtime and OnInit makes a new runtime, so a test that calls
        // OnInit again has to repeat this to see its errors.
        Capture();
    }
    // Also runs after tests that have closed the proxy themselves, so OnDestroy has to accept
    // having nothing to close.
    ~LuaScriptProxyTest() override { proxy->OnDestroy(); }

    void Capture() {
        proxy->Env()->SetLogger([this](bool isError, std::string_view line) {
            if (isError) {
                errors.emplace_back(line);
            }
        });
    }
    // A global of the runtime as text.
    std::string Global(const char* name) {
        lua_State* L = proxy->Env()->state();
        lua_getglobal(L, name);
        // luaL_tolstring pushes the text and leaves the value below it, hence the two pops. The
        // text is copied first, as its pointer need not stay valid once it is off the stack. An
        // unset global reads as "nil".
        std::string value = luaL_tolstring(L, -1, nullptr);
        lua_pop(L, 2);
        return value;
    }

    // Declared first so that it is built before the proxy and destroyed after it.
    kestrow::testing::RegistryScope registry;  // serves the bus and the network
    std::shared_ptr<FakeAssets> assets;
    std::shared_ptr<LuaScriptProxy> proxy;
    std::vector<std::string> errors;
};

// Each script records where its own errors point to, so the chunk name shows.
const char* kRecord =
    "order = (order or '') .. '%s'; local ok, e = pcall(function() error('x') end); where = e";

// Script("b") adds b to the global order and leaves the position of its own error in where. The
// buffer suits short tags; snprintf would cut a long one off.
std::string Script(const char* tag) {
    char text[256];
    std::snprintf(text, sizeof text, kRecord, tag);
    return text;
}

TEST_F(LuaScriptProxyTest, RunsTheSetInBundleOrderUnderChunk) {
    ASSERT_EQ(assets->loads.size(), 1u);
    EXPECT_EQ(assets->loads[0].path, "LuaScript/Preload/Hotfix/Hotfix");
    EXPECT_TRUE(assets->loads[0].loadAll);
    EXPECT_FALSE(proxy->IsReady());

    // The names are out of alphabetical order on purpose: a sorted run would give "abc" instead of
    // "bac".
    const auto set = Bundle({{"b", Script("b")}, {"a", Script("a")}, {"c", Script("c")}});
    assets->Complete(&set);
    EXPECT_TRUE(proxy->IsReady());
    EXPECT_EQ(Global("order"), "bac");
    // Lua puts the chunk's name in front of the message, so this shows that the scripts run as
    // "chunk" and not under their asset names.
    EXPECT_EQ(Global("where"), "[string \"chunk\"]:1: x");
    EXPECT_EQ(assets->unloads, std::vector<std::string>{"LuaScript/Preload/Hotfix/Hotfix"});
}

TEST_F(LuaScriptProxyTest, FailingScriptStopsTheSetButTheProxyBecomesReady) {
    const char* failures[] = {"error('bad patch')", "this is not lua", "while true do end"};
    for (const char* failure : failures) {
        SCOPED_TRACE(failure);
        // Applies when the set runs, at the completion below; it keeps the endless loop of the
        // third case short.
        proxy->startupInstructionBudget = 100000;
        // Each round gets a fresh runtime, so order starts unset again, and a new load at the end
        // of pending.
        proxy->OnInit();
        Capture();
        errors.clear();
        const auto set = Bundle({{"1", Script("1")}, {"2", failure}, {"3", Script("3")}});
        // The newest load belongs to this round's runtime; the earlier ones were asked for by
        // runtimes already closed.
        assets->Complete(&set, assets->pending.size() - 1);
        EXPECT_TRUE(proxy->IsReady());
        // The first script keeps its effect and the third never starts, which would have given
        // "13".
        EXPECT_EQ(Global("order"), "1");
        EXPECT_EQ(assets->unloads.back(), "LuaScript/Preload/Hotfix/Hotfix");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("chunk"), std::string::npos) << errors[0];
    }
}

TEST_F(LuaScriptProxyTest, MissingSetOrNonTextAssetsAreNotErrors) {
    // A result with neither an asset nor a list means there is no set, and the proxy still becomes
    // ready.
    ScriptLoadResult nothing;
    assets->Complete(&nothing);
    EXPECT_TRUE(proxy->IsReady());

    proxy->OnInit();
    // An asset without text is skipped, and the scripts after it still run.
    const auto set = Bundle({{"binary", std::nullopt}, {"text", Script("t")}});
    assets->Complete(&set, 1);
    EXPECT_EQ(Global("order"), "t");

    proxy->OnInit();
    // A null result ends the wait in the same way as an empty one.
    assets->Complete(nullptr, 2);
    EXPECT_TRUE(proxy->IsReady());
}

TEST_F(LuaScriptProxyTest, ScriptTablesSeeGlobalsAndKeepTheirOwn) {
    ASSERT_NO_THROW(proxy->Env()->RunChunk("shared = 'from globals'", "setup"));
    // The script counts its own runs: if the two tables shared their variables, the second would
    // find 1 and make 2.
    const std::string text = "counter = (counter or 0) + 1 function OnInit() seen = shared end";
    ScriptTable first = proxy->CreateTable("HallProxy", text);
    ScriptTable second = proxy->CreateTable("HallProxy", text);
    EXPECT_TRUE(first.HasFunction("OnInit"));
    EXPECT_TRUE(first.CallFunction("OnInit"));
    // A missing function gives false and raises nothing, so a host can call optional hooks without
    // asking first.
    EXPECT_FALSE(first.CallFunction("OnDestroy"));

    lua_State* L = proxy->Env()->state();
    first.Push();
    lua_getfield(L, -1, "seen");
    EXPECT_STREQ(lua_tostring(L, -1), "from globals");
    // The value of seen now lies on top, so the table is one further down, at -2.
    lua_getfield(L, -2, "counter");
    EXPECT_EQ(lua_tointeger(L, -1), 1);
    second.Push();
    lua_getfield(L, -1, "counter");
    EXPECT_EQ(lua_tointeger(L, -1), 1);  // not shared with the first table
    // Drops everything the checks above pushed, so that Global starts from an empty stack.
    lua_settop(L, 0);
    EXPECT_EQ(Global("OnInit"), "nil");  // nor leaked into the globals

    try {
        proxy->CreateTable("BrokenModule", "error('no')");
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("BrokenModule"), std::string::npos) << e.what();
    }
}

TEST_F(LuaScriptProxyTest, SecondInitClosesTheFirstRuntime) {
    // A weak pointer, so that the test itself does not keep the first runtime alive.
    std::weak_ptr<LuaEnv> first = proxy->Env()->weak_from_this();
    ScriptTable table = proxy->CreateTable("HallProxy", "function OnInit() end");
    proxy->OnInit();
    EXPECT_TRUE(first.expired());
    EXPECT_FALSE(table);
    // A handle that outlived its runtime answers false; it must not touch the closed state.
    EXPECT_FALSE(table.CallFunction("OnInit"));
    ASSERT_NE(proxy->Env(), nullptr);

    // The first load's completion arrives late and is ignored; the second one runs.
    const auto late = Bundle({{"late", "late = true"}});
    // Index 0 is the load of the fixture's OnInit. Its scripts must neither run in the new runtime
    // nor make the proxy ready.
    assets->Complete(&late, 0);
    EXPECT_FALSE(proxy->IsReady());
    const auto set = Bundle({{"now", "now = true"}});
    assets->Complete(&set, 1);
    EXPECT_EQ(Global("late"), "nil");
    EXPECT_EQ(Global("now"), "true");

    proxy->OnDestroy();
    EXPECT_EQ(proxy->Env(), nullptr);
    proxy->OnDestroy();  // nothing left to close
}

TEST_F(LuaScriptProxyTest, AHotPatchScriptReplacesAProxyMethod) {
    const auto set =
        Bundle({{"p", "HotPatch.Install('LuaScriptProxy', 'IsReady', function(self) return false end)"}});
    assets->Complete(&set);
    // The load has completed, so without the patch this would be true; false can only come from
    // the script.
    EXPECT_FALSE(proxy->IsReady());
    ASSERT_NO_THROW(proxy->Env()->RunChunk("HotPatch.Remove('LuaScriptProxy', 'IsReady')", "x"));
    EXPECT_TRUE(proxy->IsReady());
}

TEST_F(LuaScriptProxyTest, OnInitPatchCanStillReachTheBaseBehaviour) {
    ASSERT_NO_THROW(
        proxy->Env()->RunChunk("HotPatch.Install('LuaScriptProxy', 'OnDestroy', function(self) "
                               "self:BaseOnDestroy(); patched = true end)",
                               "x"));
    proxy->OnDestroy();  // the patch ran instead of the close
    // The global is still readable because BaseOnDestroy does not close the runtime; that is done
    // by the proxy's own OnDestroy, which the patch replaced.
    EXPECT_EQ(Global("patched"), "true");
}

TEST_F(LuaScriptProxyTest, CreateProxyNamesItsChunkAndTakesTheStatesConnection) {
    auto plain = proxy->CreateProxy("Gameplay", "function IsReady() return false end");
    EXPECT_EQ(plain->connection(), net::EConnection::Gameplay);  // no state: gameplay
    EXPECT_TRUE(plain->table().HasOwnFunction("IsReady"));
    // Asked when a proxy is made, so it applies to the Hall proxy below and leaves the Gameplay
    // one as it was.
    proxy->connectionForState = [] { return net::EConnection::Gateway; };
    EXPECT_EQ(proxy->CreateProxy("Hall", "")->connection(), net::EConnection::Gateway);
    try {
        proxy->CreateProxy("Hall", "error('broken')");
        ADD_FAILURE() << "a failing script made a proxy";
    } catch (const ScriptError& e) {
        // The state name "Hall" becomes the chunk name "HallProxy", so the error leads to the
        // proxy's script. The error leaves CreateProxy, and no half-made proxy is returned.
        EXPECT_NE(std::string(e.what()).find("[string \"HallProxy\"]:1: broken"), std::string::npos)
            << e.what();
    }
}

// Every call the host makes into a table of the proxy's runtime is under the call budget.
TEST_F(LuaScriptProxyTest, ARunawayCallIntoAScriptIsStopped) {
    // Making the table only defines the function; the loop starts with the call below.
    ScriptTable table = proxy->CreateTable("Spin", "function Spin() while true do end end");
    try {
        table.CallFunction("Spin");
        ADD_FAILURE() << "the endless loop returned";
    } catch (const ScriptError& e) {
        EXPECT_TRUE(LuaEnv::IsBudgetStop(e.what())) << e.what();
    }
}

// Runaway scripts on the proxy's own budgets, wherever the host enters the runtime: each is stopped
// with the budget's error (its instruction count standing for the time), or, for a finalizer,
// refused before it can exist, since Lua runs finalizers with the budget's hook off.
TEST_F(LuaScriptProxyTest, RunawayScriptsAreStoppedWhereverTheyRun) {
    // Runs body as a table chunk and turns both outcomes into text: "finished" or the message of
    // the error.
    const auto inTable = [&](const char* body) {
        try {
            ScriptTable table = proxy->CreateTable("Runaway", body);
            return std::string("finished");
        } catch (const ScriptError& e) {
            return std::string(e.what());
        }
    };
    // Installs body in place of IsReady and calls it from the host. A stopped patch throws nothing
    // here, so its message is taken from the log.
    const auto patchBody = [&](const char* body) {
        errors.clear();
        proxy->Env()->RunChunk(
            std::string("HotPatch.Install('LuaScriptProxy', 'IsReady', function(self) ") + body + " end)",
            "x");
        const bool ready = proxy->IsReady();  // the host body answers once the patch is stopped
        // Removed again so that later cases meet the proxy's own IsReady.
        proxy->Env()->RunChunk("HotPatch.Remove('LuaScriptProxy', 'IsReady')", "x");
        return (ready ? "host body, " : "patched, ") + (errors.empty() ? std::string() : errors.back());
    };
    struct Case {
        const char* what;
        std::function<std::string()> run;
        // Searched for inside the text from run, so a message may carry a position or a name
        // around it.
        const char* want;
    };
    // The cases share one runtime and run in this order, so a case that changes globals has to
    // undo it. Two of the C loops differ only in their work: repeating an empty text 2^60 times
    // yields nothing and finishes, while moving 2^60 elements has to be stopped.
    const Case cases[] = {
        {"a patch body that loops", [&] { return patchBody("while true do end"); },
         "instruction budget exceeded"},
        {"a patch body that swallows the stop",
         [&] { return patchBody("while true do pcall(function() while true do end end) end"); },
         "instruction budget exceeded"},
        {"a table chunk that loops", [&] { return inTable("while true do end"); },
         "instruction budget exceeded"},
        {"a backtracking find in a table chunk",
         [&] { return inTable("string.find(string.rep('a', 60), string.rep('a*', 20) .. 'b')"); },
         "instruction budget exceeded"},
        {"backtracking gsub in a loop that swallows the stop",
         [&] {
             // There is no b in the text, so each search backtracks through 5000 letters in vain.
             // The pcall catches the stop, so it has to be raised again until it leaves the loop.
             return inTable("for i = 1, 1e9 do pcall(string.gsub, string.rep('a', 5000), '.-.-.-b', '') end");
         },
         "instruction budget exceeded"},
        {"a C loop over an empty text", [&] { return inTable("x = #string.rep('', 1 << 60)"); }, "finished"},
        {"a C loop over a huge range", [&] { return inTable("table.move({}, 1, 1 << 60, 2)"); },
         "instruction budget exceeded"},
        {"a callback handed to the host that loops",
         [&] {
             // The last line of errors is this case's result, so lines from earlier cases must not
             // remain.
             errors.clear();
             proxy->Env()->RunChunk("LuaHelper.GetByteAsset('Any/Path', function() while true do end end)",
                                    "x");
             ScriptLoadResult nothing;
             // The callback is called even when the load brings no asset, and its loop is then
             // stopped and reported.
             assets->Complete(&nothing, assets->pending.size() - 1);
             return errors.empty() ? std::string("no error") : errors.back();
         },
         "instruction budget exceeded"},
        {"a globals metatable whose __index loops, read by the host",
         [&] {
             proxy->Env()->RunChunk("setmetatable(_G, {__index = function() while true do end end})", "x");
             ScriptTable table = proxy->CreateTable("Reader", "");
             // The table is empty, so a lookup that honoured metatables would go on to the globals
             // and into the endless __index. It has to come back with "not found".
             const bool found = table.HasFunction("OnInit");
             // Left in place, the looping __index would catch the lookups of unset globals in the
             // later cases.
             proxy->Env()->RunChunk("setmetatable(_G, nil)", "x");
             return std::string(found ? "found" : "finished");
         },
         "finished"},
        {"a finalizer that loops, collected now",
         [&] {
             // The refusal comes from setmetatable, so the collection after it is never reached.
             return inTable("setmetatable({}, {__gc = function() while true do end end}) collectgarbage()");
         },
         "scripts may not set finalizers"},
        {"a finalizer added to a built-in module's values",
         [&] {
             // getmetatable hands out a string here instead of the real metatable, so there is
             // nothing a script could add __gc to.
             return inTable("getmetatable(require('lpeg').P(1)).__gc = function() while true do end end");
         },
         "attempt to index a string value"},
        {"a finalizer added to the JSON module's tables",
         [&] { return inTable("getmetatable(require('rapidjson').array()).__gc = function() end"); },
         "attempt to index a string value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string got = c.run();
        EXPECT_NE(got.find(c.want), std::string::npos) << got;
    }
    // A finalizer left for the state's close: refused the same way, so closing the runtime at the
    // exit cannot hang.
    EXPECT_NE(inTable("keep = setmetatable({}, {__gc = function() while true do end end})")
                  .find("scripts may not set finalizers"),
              std::string::npos);
    // The close has to return; a finalizer that got through would loop here, with no budget to
    // stop it.
    proxy->OnDestroy();
    EXPECT_EQ(proxy->Env(), nullptr);
}

TEST_F(LuaScriptProxyTest, SendsAreLimitedToTheAllowList) {
    errors.clear();
    // Nothing is allowed in a new registry. A refused send returns -1 and lets the script go on,
    // so both results are joined and each send leaves one error line.
    EXPECT_NO_THROW(proxy->Env()->RunChunk(
        "sent = LuaHelper.SendMessage(1, 1234, 'abc') .. ',' .. LuaHelper.SendCSMessage(1, 1234, {})", "x"));
    EXPECT_EQ(Global("sent"), "-1,-1");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("allow-list"), std::string::npos);

    std::string bad;
    try {
        // Unlike an id that is not allowed, an unknown connection kind is an error that ends the
        // script.
        proxy->Env()->RunChunk("LuaHelper.SendMessage(9, 1, '')", "x");
    } catch (const ScriptError& e) {
        bad = e.what();
    }
    EXPECT_NE(bad.find("unknown connection kind 9"), std::string::npos) << bad;
}

// The allow-list is a setting of the registry: none can be set without one, and a new registry
// starts with nothing allowed.
TEST(LuaHelperSendAllowList, GoesWithItsRegistry) {
    EXPECT_THROW(LuaHelper::SetSendAllowList({1}), framework::InvalidOperationError);
    {
        kestrow::testing::RegistryScope registry;
        LuaHelper::SetSendAllowList({1, 2});
        EXPECT_EQ(LuaHelper::SendAllowList(), (std::unordered_set<int>{1, 2}));
    }
    // Reading without a registry gives an empty list, whereas setting one throws.
    EXPECT_TRUE(LuaHelper::SendAllowList().empty());
    kestrow::testing::RegistryScope next;
    EXPECT_TRUE(LuaHelper::SendAllowList().empty());
}

// Notes what each send hands the codec: the id, the raw flag and the body bytes.
class RecordingSerializer final : public net::ProtobufMsgSerializer {
public:
    struct Sent {
        int msgType;
        bool isRaw;
        std::string body;
    };
    // Static because the network is given only the type and makes the serializers itself, so a
    // test has no instance to ask. It outlives a test and has to be cleared before use.
    static inline std::vector<Sent> s_sent;

    bool Encode(net::NetOutMessage& message, int msgType, const net::MessageObject& msg, std::uint32_t flags,
                int requestID, bool isRaw) override {
        std::string body;
        // A body is either raw bytes or a protobuf message. The bytes are copied by length, since
        // they may contain zeros.
        if (const auto* bytes = msg.Bytes()) {
            body.assign(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        } else if (const auto* proto = msg.Message()) {
            body = proto->SerializeAsString();
        }
        s_sent.push_back({msgType, isRaw, std::move(body)});
        // Goes on to the real codec, so the recording does not change what is sent.
        return ProtobufMsgSerializer::Encode(message, msgType, msg, flags, requestID, isRaw);
    }
};

TEST_F(LuaScriptProxyTest, AllowedSendsGoOutAsTheScriptGaveThem) {
    auto network = net::NetworkManager::CreateInstance();
    network->Connections()
        .RegisterCommonConnection<kestrow::testing::FakeConnection>(net::Config::HAS_HEAD |
                                                                    net::Config::MULTIPLE_SENDS)
        .RegisterCommonMsgSerializer<RecordingSerializer>();
    network->Connect(net::EConnection::Gateway, "127.0.0.1", 9000);
    // Cleared after Connect, so that only the script's two sends are counted.
    RecordingSerializer::s_sent.clear();
    constexpr int kChangeName = protocol::ids::ChangeNameRequest;
    LuaHelper::SetSendAllowList({kChangeName});

    // The first two arguments of both calls: the connection kind and the message id.
    const std::string target =
        std::to_string(static_cast<int>(net::EConnection::Gateway)) + ", " + std::to_string(kChangeName);
    EXPECT_NO_THROW(proxy->Env()->RunChunk("raw = LuaHelper.SendMessage(" + target +
                                               ", 'a\\0\\255b')\n"
                                               "cs = LuaHelper.SendCSMessage(" +
                                               target + ", {userId = 7, name = 'K'})",
                                           "x"));
    EXPECT_TRUE(errors.empty());
    EXPECT_NE(Global("raw"), "-1");
    EXPECT_NE(Global("cs"), "-1");

    const auto sent = RecordingSerializer::s_sent;
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].msgType, kChangeName);
    EXPECT_TRUE(sent[0].isRaw);
    // The length is given because the second byte is zero, which would end a C string after "a".
    // The literal is split because the b would otherwise be read as part of the hex escape.
    EXPECT_EQ(sent[0].body, std::string("a\0\xFF"
                                        "b",
                                        4));  // the bytes, unchanged
    EXPECT_EQ(sent[1].msgType, kChangeName);
    EXPECT_FALSE(sent[1].isRaw);
    // The table is compared field by field after parsing, so the test does not depend on the
    // encoded bytes.
    message::ChangeNameRequest request;
    ASSERT_TRUE(request.ParseFromString(sent[1].body));
    EXPECT_EQ(request.userid(), 7);
    EXPECT_EQ(request.name(), "K");
}

TEST_F(LuaScriptProxyTest, HelperConstantsAndTypedEvents) {
    std::vector<std::string> received;
    auto* bus = framework::EventManager::instance();
    bus->RegisterT<int>(
        framework::DispatchableKey("Script.Int"),
        framework::Callback<const int&>([&](const int& v) { received.push_back(std::to_string(v)); }));
    bus->RegisterT<std::string>(
        framework::DispatchableKey("Script.Text"),
        framework::Callback<const std::string&>([&](const std::string& v) { received.push_back(v); }));
    EXPECT_NO_THROW(proxy->Env()->RunChunk(R"(
        LuaHelper.SendEventTInt('Script.Int', 42)
        LuaHelper.SendEventTString('Script.Text', 'hi')
        LuaHelper.SendEventTFloat('Script.Other', 1.5)   -- nobody listens
        platform = tostring(LuaHelper.IsAndroid()) .. tostring(LuaHelper.IsIOS()) .. tostring(LuaHelper.IsEditor())
    )",
                                           "x"));
    // The event without a listener adds nothing here and raises no error.
    EXPECT_EQ(received, (std::vector<std::string>{"42", "hi"}));
    EXPECT_EQ(Global("platform"), "truefalsefalse");
    // A text that is not a number cannot be an integer body; the error leaves the script through
    // RunChunk.
    EXPECT_THROW(proxy->Env()->RunChunk("LuaHelper.SendEventTInt('Script.Int', 'x')", "x"), ScriptError);
}

TEST_F(LuaScriptProxyTest, GetByteAssetCallsBackWithTheText) {
    ASSERT_NO_THROW(
        proxy->Env()->RunChunk("LuaHelper.GetByteAsset('Data/Thing', function(b) got = b end)", "x"));
    // The fixture's own load is first in the list, so the script's request is the last.
    ASSERT_EQ(assets->loads.back().path, "Data/Thing");
    ScriptLoadResult result;
    // A single asset goes in asset, with allAssets left empty; the callback receives its text.
    result.asset = ScriptAsset{"Thing", std::string("payload")};
    assets->Complete(&result, assets->pending.size() - 1);
    EXPECT_EQ(Global("got"), "payload");
}

TEST_F(LuaScriptProxyTest, GetByteAssetCallbackMayCloseTheRuntime) {
    auto* bus = framework::EventManager::instance();
    // The listener runs while the script's callback is still executing, so OnDestroy is called
    // from inside the runtime it closes.
    bus->RegisterT<int>(framework::DispatchableKey("Script.Quit"),
                        framework::Callback<const int&>([&](const int&) { proxy->OnDestroy(); }));
    ASSERT_NO_THROW(proxy->Env()->RunChunk(
        "LuaHelper.GetByteAsset('Data/Thing', function(b) LuaHelper.SendEventTInt('Script.Quit', 1) end)",
        "x"));
    LuaEnv* env = proxy->Env();
    // Weak, so that the test can see when the last owner lets go without being one itself.
    std::weak_ptr<LuaEnv> watch = env->weak_from_this();
    ScriptLoadResult result;
    result.asset = ScriptAsset{"Thing", std::string("payload")};
    assets->Complete(&result, assets->pending.size() - 1);  // closes the runtime from inside the callback
    // The runtime may be kept until the callback has returned, but no longer than Complete.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(proxy->Env(), nullptr);
}

TEST_F(LuaScriptProxyTest, ConstructorPatchRunsOnceForItsOwnConstructorOnly) {
    // Installed through the fixture's proxy, which already exists, so made counts only the objects
    // built below.
    ASSERT_NO_THROW(proxy->Env()->RunChunk(
        "made = 0 HotPatch.Install('LuaScriptProxy', 'ctor', function() made = made + 1 end)", "x"));
    { LuaScriptProxy byDefault; }
    EXPECT_EQ(Global("made"), "1");
    { LuaScriptProxy withAssets(assets); }
    // Still 1: the constructor that takes an asset source does not run this patch.
    EXPECT_EQ(Global("made"), "1");
}

TEST(ContentScriptAssetSourceTest, RegisteredProxyRunsTheContentSetAtTheNextStep) {
    kestrow::testing::EngineHarness harness;
    // Written before the registration, because OnInit asks for the set at once. The path is the
    // set's path with .txt added.
    harness.WriteContent("LuaScript/Preload/Hotfix/Hotfix.txt", "fromContent = 1");
    kestrow::testing::RegistryScope registry;
    auto* facade = &registry.registry();
    // Made without an asset source, so this proxy loads from the content just written and not from
    // a fake.
    facade->RegisterProxy<LuaScriptProxy>(std::make_shared<LuaScriptProxy>());
    auto* proxy = facade->GetProxy<LuaScriptProxy>();
    ASSERT_NE(proxy, nullptr);
    EXPECT_FALSE(proxy->IsReady());  // never inside the registration
    // The completion is delivered by this step, and the set runs within it.
    facade->Update();
    EXPECT_TRUE(proxy->IsReady());
    lua_State* L = proxy->Env()->state();
    lua_getglobal(L, "fromContent");
    EXPECT_EQ(lua_tointeger(L, -1), 1);
    lua_pop(L, 1);
}

}  // namespace
}  // namespace kestrow::app::testing
