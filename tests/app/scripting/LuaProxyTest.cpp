// The script-driven data proxy: its hooks at the registry's moments, "self" with the event sends,
// errors and runaway hooks reported without stopping the frame, and the table released with it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "app/events/EventNames.h"
#include "app/scripting/LuaProxy.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "net/connection/ConnectionManager.h"
#include "net/manager/NetworkManager.h"
#include "protocol/MessageNamespace.h"
#include "tests/app/scripting/ScriptTestSupport.h"
#include "tests/net/support/FakeConnection.h"

namespace kestrow::app::testing {
namespace {

// Drives a script table through a proxy held by the facade and checks what its hooks do to the
// script, the event bus and the network. Register already runs OnInit, so globals, bus listeners,
// connections and the send allow-list have to be in place before it. After that a test steps
// frames with Frame, and reads back script globals with Eval or Log, or the reported lines from
// errors. The facade is created and destroyed with each fixture.
class LuaProxyTest : public ScriptTest {
protected:
    LuaProxyTest() { framework::GameFacade::CreateInstance(); }
    // This body runs before the base fixture is torn down, so the registry goes while env still
    // exists.
    ~LuaProxyTest() override { framework::GameFacade::DestroyInstance(); }

    std::shared_ptr<LuaProxy> Register(const std::string& text,
                                       net::EConnection connection = net::EConnection::Gateway) {
        auto proxy = std::make_shared<LuaProxy>("HallProxy", env->CreateTable(text, "HallProxy"), connection);
        // OnInit runs inside this call, before the caller has the proxy in hand.
        framework::GameFacade::instance()->RegisterProxy<LuaProxy>(proxy);
        // The caller holds its own reference, so a test can still inspect the proxy after
        // unregistering it.
        return proxy;
    }
    std::string Log() { return Eval("log"); }
    void Frame() { framework::GameFacade::instance()->Update(); }
};

TEST_F(LuaProxyTest, HooksRunAtTheRegistrysMoments) {
    // Both have to be globals for the hooks and Log to reach them, and log has to start as text:
    // joining to nil would raise an error inside note.
    Run("log = ''; function note(s) log = log .. s end");
    auto proxy = Register(R"(
        function OnInit() note('init;') end
        function OnUpdate() note('update;') end
        function OnDestroy() note('destroy(' .. tostring(self ~= nil) .. ');') end
        function IsReady() return ready == true end
    )",
                          net::EConnection::Gameplay);
    // Gameplay is not the default of Register, so this shows that the argument was taken.
    EXPECT_EQ(proxy->connection(), net::EConnection::Gameplay);
    EXPECT_EQ(Log(), "init;");
    // The global ready is still nil here, and nil == true gives false, so the hook itself answers
    // no.
    EXPECT_FALSE(proxy->IsReady());
    Frame();
    Frame();
    EXPECT_EQ(Log(), "init;update;update;");
    Run("ready = true");
    EXPECT_TRUE(proxy->IsReady());

    // Taken while the table is alive, to show below that a function handle reads as empty once the
    // table is released, even though the handle itself still exists.
    ScriptFunction kept = proxy->table().GetFunction("OnUpdate");
    framework::GameFacade::instance()->UnRegisterProxy<LuaProxy>();
    // "OnDestroy" ran while the table still held "self"; the table is released afterwards.
    EXPECT_EQ(Log(), "init;update;update;destroy(true);");
    // The test's own pointer keeps the proxy alive here, so it is the unregistering, not the
    // proxy's destructor, that released the table.
    EXPECT_FALSE(proxy->table());
    EXPECT_FALSE(kept);
}

TEST_F(LuaProxyTest, UndefinedHooksAreNotCalled) {
    Run("log = ''; function note(s) log = log .. s end");
    // "OnUpdate" made only inside "OnInit" is read too late: no per-frame calls.
    auto proxy = Register("function OnInit() function OnUpdate() note('late;') end end");
    // If the hook were looked up again at each frame, this one would write "late;" to the log.
    Frame();
    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(proxy->IsReady());  // no "IsReady": ready
    EXPECT_TRUE(errors.empty());
}

TEST_F(LuaProxyTest, SelfSendsEventsOfEachType) {
    std::vector<std::string> seen;
    auto* bus = framework::EventManager::instance();
    // The listeners come before the proxy because every send happens in OnInit, during Register.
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
    // std::to_string writes six decimals, so 0.5 arrives as 0.500000. "plain" appears once: the
    // refused send raised an error that ended OnInit before the second plain send.
    EXPECT_EQ(seen, (std::vector<std::string>{"plain", "7", "yes", "hi", "0.500000"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("HallProxy.OnInit failed: Event 'Lua.Double' carries bodies of type"),
              std::string::npos)
        << errors[0];
}

// A script's sends meet the client's event table like the code's: another form than the row's, or a
// name without a row, is refused with its line and reaches nobody.
TEST_F(LuaProxyTest, AScriptsSendsAreHeldAgainstTheEventTable) {
    auto* bus = framework::EventManager::instance();
    // With the table in use a refused send no longer ends the script: all four sends below are
    // tried in the same OnInit.
    bus->UseTable(event::EventKindTable());
    std::vector<std::string> seen;
    bus->RegisterT<std::int32_t>(event::names::HallPlayer::LEVEL_UP,
                                 framework::Callback<const std::int32_t&>([&](const std::int32_t& level) {
                                     seen.push_back(std::to_string(level));
                                 }));
    Register(R"(
        function OnInit()
            self:SendEventWithParamInt('Event.HallPlayer.LevelUp', 5)
            self:SendEvent('Event.HallPlayer.LevelUp')
            self:SendEventWithParamString('Event.HallPlayer.LevelUp', 'six')
            self:SendEvent('Event.Script.Own')
        end
    )");
    // Only the first send has the row's form, an integer body, so 5 arrives and the other three
    // count as refusals.
    EXPECT_EQ(seen, (std::vector<std::string>{"5"}));
    EXPECT_EQ(bus->refusals(), 3u);
    // Refusals are handed out one per call, oldest first, so the three checks follow the order of
    // the sends in the script.
    EXPECT_EQ(bus->TakeRefusal(),
              "event 'Event.HallPlayer.LevelUp' refused: its row carries a typed body of std::int32_t, the "
              "caller is "
              "a send without a body");
    // The full spelling of the string type depends on the standard library, so the comparison
    // stops after std::.
    EXPECT_NE(bus->TakeRefusal().find("the caller is a send with a typed body of std::"), std::string::npos);
    EXPECT_EQ(bus->TakeRefusal(),
              "event 'Event.Script.Own' refused: the event table has no row for it (a send without a body)");
}

TEST_F(LuaProxyTest, FailingAndRunawayHooksAreReportedAndTheFrameGoesOn) {
    // Small enough that the endless loop in the second frame ends quickly, while the ordinary hook
    // stays far below it.
    env->SetCallBudget(100'000);
    Run("log = ''; function note(s) log = log .. s end");
    auto proxy = Register(R"(
        function OnUpdate() frames = (frames or 0) + 1; if frames == 1 then error('bad frame') end
            if frames == 2 then while true do end end
            note('ok;') end
        function IsReady() error('no answer') end
    )");
    // The count lives in the proxy's table and rises before anything fails, so the frames differ:
    // the first raises "bad frame", the second loops until it is stopped, and the third reaches
    // note.
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(Log(), "ok;");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Lua proxy HallProxy.OnUpdate failed"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("bad frame"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("instruction budget exceeded"), std::string::npos) << errors[1];
    // A failing IsReady counts as ready, like a missing one, and its error is still reported.
    EXPECT_TRUE(proxy->IsReady());
    EXPECT_NE(errors.back().find("HallProxy.IsReady"), std::string::npos);
}

// The script's "self" outlives the proxy: it reads as gone, never a freed object.
TEST_F(LuaProxyTest, SelfKeptByTheScriptReadsGoneOnceTheProxyIsDestroyed) {
    // A plain assignment would land in the proxy's own table; _G puts it where Eval can read it
    // after that table is gone.
    auto proxy = Register("function OnInit() _G.held = self end");
    EXPECT_EQ(Eval("LuaHelper.IsNull(held)"), "false");
    framework::GameFacade::instance()->UnRegisterProxy<LuaProxy>();
    // The test's reference has to go too, or the proxy would still be alive after unregistering.
    proxy.reset();
    EXPECT_EQ(Eval("LuaHelper.IsNull(held)"), "true");
    // Run returns the error text, empty on success, so a call through the dead self ends as a
    // script error.
    EXPECT_NE(Run("held:SendEvent('x')"), "");
}

// Handlers and sends of "self" use the proxy's own connection; sends pass the allow-list; the
// handlers go with the proxy.
TEST_F(LuaProxyTest, NetworkHandlersAndSendsUseTheProxysConnection) {
    using kestrow::testing::FakeConnection;
    auto network = net::NetworkManager::CreateInstance();
    network->Connections()
        .RegisterCommonConnection<FakeConnection>(net::Config::HAS_HEAD | net::Config::MULTIPLE_SENDS)
        .RegisterCommonMsgSerializer<net::ProtobufMsgSerializer>();
    std::shared_ptr<FakeConnection> connections[2];
    // Both connections are opened, with index 0 for Gateway and 1 for Gameplay, so a send or a
    // handler on the wrong one would show.
    for (auto [i, kind] :
         {std::pair{0, net::EConnection::Gateway}, std::pair{1, net::EConnection::Gameplay}}) {
        network->Connections().RegisterConnection<FakeConnection>(net::Kind(kind),
                                                                  net::NetworkFactory::kKeepConfigure);
        network->Connect(kind, "127.0.0.1", 9000);
        // The cast holds because this kind was registered with FakeConnection just above.
        connections[i] =
            std::static_pointer_cast<FakeConnection>(network->Connections().FindConnection(net::Kind(kind)));
    }
    constexpr int kId = protocol::ids::ChangeNameRequest;
    // Set before Register since OnInit already sends. Only kId is listed, which leaves kId + 1 to
    // be refused.
    LuaHelper::SetSendAllowList({kId});
    const std::string id = std::to_string(kId);
    // The handler keeps got in the proxy's table but counts calls in _G, because the count is read
    // after the table has been released.
    auto proxy = Register(
        "got = ''\n"
        "function OnInit()\n"
        "  self:Register(" +
            id +
            ", function(msgId, body)\n"
            "    got = got .. msgId .. ':' .. body.name .. ';'; _G.calls = (_G.calls or 0) + 1 end)\n"
            "  self:SendNetworkMessage(" +
            id +
            ", {userId = 7, name = 'K'})\n"
            "  self:SendRawNetworkMessage(" +
            id +
            ", '')\n"
            "  self:SendRawNetworkMessage(" +
            id +
            " + 1, '')  -- not allowed: refused\n"
            "end",
        net::EConnection::Gameplay);
    EXPECT_TRUE(connections[0]->SentMessages().empty());
    const auto sent = connections[1]->SentMessages();
    // Three sends were tried; the one with the unlisted id never reached the connection.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].msgType, kId);
    EXPECT_EQ(sent[1].msgType, kId);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("LuaProxy.SendRawNetworkMessage: message id " + std::to_string(kId + 1) +
                             " is not on the client's send allow-list"),
              std::string::npos)
        << errors[0];

    // Hands a message straight to the manager as if it had arrived on the given connection, so no
    // traffic through the fake is needed.
    auto deliver = [&](net::EConnection kind, const char* name) {
        auto body = std::make_shared<message::ChangeNameRequest>();
        body->set_name(name);
        net::NetworkMessage msg;
        msg.msgType = kId;
        msg.message = net::MessagePtr(body);
        network->HandleMsg(kind, msg);
    };
    deliver(net::EConnection::Gateway, "other");
    deliver(net::EConnection::Gameplay, "mine");
    // "other" came in on Gateway and is absent, since the handler was registered on the proxy's
    // Gameplay connection.
    EXPECT_EQ(proxy->table().GetField<std::string>("got"), id + ":mine;");
    framework::GameFacade::instance()->UnRegisterProxy<LuaProxy>();
    deliver(net::EConnection::Gameplay, "late");
    // The "late" message found no handler; with one left behind the count would be 2.
    EXPECT_EQ(Eval("calls"), "1");

    // The network was created by this test and not by the fixture, so the test ends it as well.
    net::NetworkManager::DestroyInstance();
    net::ConnectionManager::DestroyInstance();
}

}  // namespace
}  // namespace kestrow::app::testing
