// The script-driven data proxy: its hooks at the registry's moments, "self" with the event sends,
// errors and runaway hooks reported without stopping the frame, and the table released with it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scripting/LuaProxy.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "tests/app/scripting/ScriptTestSupport.h"

namespace kestrow::app::testing {
namespace {

class LuaProxyTest : public ScriptTest {
protected:
    LuaProxyTest() { framework::GameFacade::CreateInstance(); }
    ~LuaProxyTest() override { framework::GameFacade::DestroyInstance(); }

    std::shared_ptr<LuaProxy> Register(const std::string& text,
                                       net::EConnection connection = net::EConnection::Gateway) {
        auto proxy = std::make_shared<LuaProxy>("HallProxy", env->CreateTable(text, "HallProxy"), connection);
        framework::GameFacade::instance()->RegisterProxy<LuaProxy>(proxy);
        return proxy;
    }
    std::string Log() { return Eval("log"); }
    void Frame() { framework::GameFacade::instance()->Update(); }
};

TEST_F(LuaProxyTest, HooksRunAtTheRegistrysMoments) {
    Run("log = ''; function note(s) log = log .. s end");
    auto proxy = Register(R"(
        function OnInit() note('init;') end
        function OnUpdate() note('update;') end
        function OnDestroy() note('destroy(' .. tostring(self ~= nil) .. ');') end
        function IsReady() return ready == true end
    )",
                          net::EConnection::Gameplay);
    EXPECT_EQ(proxy->connection(), net::EConnection::Gameplay);
    EXPECT_EQ(Log(), "init;");
    EXPECT_FALSE(proxy->IsReady());
    Frame();
    Frame();
    EXPECT_EQ(Log(), "init;update;update;");
    Run("ready = true");
    EXPECT_TRUE(proxy->IsReady());

    ScriptFunction kept = proxy->table().GetFunction("OnUpdate");
    framework::GameFacade::instance()->UnRegisterProxy<LuaProxy>();
    // "OnDestroy" ran while the table still held "self"; the table is released afterwards.
    EXPECT_EQ(Log(), "init;update;update;destroy(true);");
    EXPECT_FALSE(proxy->table());
    EXPECT_FALSE(kept);
}

TEST_F(LuaProxyTest, UndefinedHooksAreNotCalled) {
    Run("log = ''; function note(s) log = log .. s end");
    // "OnUpdate" made only inside "OnInit" is read too late: no per-frame calls.
    auto proxy = Register("function OnInit() function OnUpdate() note('late;') end end");
    Frame();
    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(proxy->IsReady());  // no "IsReady": ready
    EXPECT_TRUE(errors.empty());
}

TEST_F(LuaProxyTest, SelfSendsEventsOfEachType) {
    std::vector<std::string> seen;
    auto* bus = framework::EventManager::instance();
    bus->Register("Lua.Plain", framework::Callback<>([&] { seen.push_back("plain"); }));
    bus->RegisterT<int>("Lua.Int",
                        framework::Callback<const int&>([&](int v) { seen.push_back(std::to_string(v)); }));
    bus->RegisterT<bool>("Lua.Bool",
                         framework::Callback<const bool&>([&](bool v) { seen.push_back(v ? "yes" : "no"); }));
    bus->RegisterT<std::string>("Lua.Text", framework::Callback<const std::string&>(
                                                [&](const std::string& v) { seen.push_back(v); }));
    bus->RegisterT<double>("Lua.Double", framework::Callback<const double&>(
                                             [&](double v) { seen.push_back(std::to_string(v)); }));
    Register(R"(
        function OnInit()
            self:SendEvent('Lua.Plain')
            self:SendEventWithParamInt('Lua.Int', 7)
            self:SendEventWithParamBool('Lua.Bool', true)
            self:SendEventWithParamString('Lua.Text', 'hi')
            self:SendEventWithParamDouble('Lua.Double', 0.5)
            self:SendEventWithParamInt('Lua.Double', 1) -- the bus refuses a body of another type
            self:SendEvent('Lua.Plain')                 -- not reached
        end
    )");
    EXPECT_EQ(seen, (std::vector<std::string>{"plain", "7", "yes", "hi", "0.500000"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("HallProxy.OnInit failed: Event 'Lua.Double' carries bodies of type"),
              std::string::npos)
        << errors[0];
}

TEST_F(LuaProxyTest, FailingAndRunawayHooksAreReportedAndTheFrameGoesOn) {
    env->SetCallBudget(100'000);
    Run("log = ''; function note(s) log = log .. s end");
    auto proxy = Register(R"(
        function OnUpdate() frames = (frames or 0) + 1; if frames == 1 then error('bad frame') end
            if frames == 2 then while true do end end
            note('ok;') end
        function IsReady() error('no answer') end
    )");
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(Log(), "ok;");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Lua proxy HallProxy.OnUpdate failed"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("bad frame"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("instruction budget exceeded"), std::string::npos) << errors[1];
    EXPECT_TRUE(proxy->IsReady());
    EXPECT_NE(errors.back().find("HallProxy.IsReady"), std::string::npos);
}

// The script's "self" outlives the proxy: it reads as gone, never a freed object.
TEST_F(LuaProxyTest, SelfKeptByTheScriptReadsGoneOnceTheProxyIsDestroyed) {
    auto proxy = Register("function OnInit() _G.held = self end");
    EXPECT_EQ(Eval("LuaHelper.IsNull(held)"), "false");
    framework::GameFacade::instance()->UnRegisterProxy<LuaProxy>();
    proxy.reset();
    EXPECT_EQ(Eval("LuaHelper.IsNull(held)"), "true");
    EXPECT_NE(Run("held:SendEvent('x')"), "");
}

}  // namespace
}  // namespace kestrow::app::testing
