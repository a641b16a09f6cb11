// Lua screens and list items end to end on the manual clock: a catalogue entry marked as Lua
// registered through the asset loader once its script has arrived, opened, refreshed and closed
// through the navigation stack with its hooks in order, UI events and text variables answered by
// the script, list items loaded, copied and filled, and scripts that fail or run away.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/assets/AssetLoaderSources.h"
#include "app/modules/LuaModule.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/modules/TaskExtends.h"
#include "app/scripting/LuaProxy.h"
#include "app/scripting/LuaScriptProxy.h"
#include "engine/GameObject.h"
#include "framework/registry/GameFacade.h"
#include "framework/ui/StackProxy.h"
#include "scripting/LuaSupport.h"
#include "tests/app/modules/ModuleFixture.h"

namespace kestrow::app {
namespace {

using testing::ModuleFixture;

// The mail screen: a list node, a title node and one Lua row item, named for the script by the
// screen's component (three items, two names: the row is not handed over by name).
constexpr const char* kMailView = R"({"template": 1, "root": {"name": "MailView", "components": [
    {"type": "LuaView", "fields": {}},
    {"type": "LuaUIComponent", "id": 5, "fields": {"luaScriptPath": "LuaScript/UI/Mail",
        "items": [{"ref": 2}, {"ref": 3}, {"ref": 4}], "itemNames": ["list", "title"]}}],
    "children": [{"name": "List", "transform": {"id": 2}}, {"name": "Title", "transform": {"id": 3}},
        {"name": "MailRow", "components": [
            {"type": "LuaUIItem", "id": 4, "fields": {"parentComponent": {"ref": 5}}},
            {"type": "LuaUIComponent", "fields": {"luaScriptPath": "LuaScript/UI/MailRow"}}]}]}})";

constexpr const char* kMailScript = R"(
    title_text = 'Inbox'
    empty_text = ''
    hero = {level = 12}
    function OnInit()
        note('init')
        function OnUpdate() note('update') end
    end
    function OnOpen(data) note('open:' .. tostring(data)) end
    function OnClosed() note('closed') end
    function OnDestroy() note('destroy:' .. tostring(not LuaHelper.IsNull(innerView))) end
    function OnClickRead() note('click') end
)";

constexpr const char* kRowScript = R"(
    function SetContent(index, data) note('row' .. index .. ':' .. tostring(data)); Owner.picked = data end
    function OnClickRow() note('rowclick') end
)";

class LuaModuleTest : public ::testing::Test {
protected:
    LuaModuleTest() {
        RegisterLuaModuleTemplateTypes(fx.harness.engine().templateTypes());
        fx.facade->RegisterProxy<framework::StackProxy>(std::make_shared<framework::StackProxy>());
        fx.facade->RegisterLogicController("UIStack", std::make_shared<framework::StackController>(), -1);
        fx.WriteFile("Preload/ModuleInfo.json", R"({"moduleInfoList": [{"isLUA": true, "eModule": "Mail",
            "path": "Hall/MailView", "type": 0, "indexHall": 0}]})");
        fx.WriteFile("UI/Prefabs/Hall/MailView.json", kMailView);
        fx.WriteFile("LuaScript/UI/MailRow.lua", kRowScript);
    }

    // The catalogue and the script runtime, with the script's log captured and a global `note`.
    void Start(const std::string& mailScript = kMailScript) {
        fx.WriteFile("LuaScript/UI/Mail.lua", mailScript);
        ModuleInfoProxy& catalogue = fx.Start();
        ASSERT_TRUE(fx.Run(catalogue.InitLuaModuleInfo()));
        scripts = std::make_shared<LuaScriptProxy>(std::make_shared<LoaderScriptSource>(fx.rig.loaderPtr()));
        scripts->openBindings = OpenLuaModuleHelpers;
        fx.facade->RegisterProxy<LuaScriptProxy>(scripts);
        for (int i = 0; i < 5 && !scripts->IsReady(); ++i) {
            fx.Frame();
        }
        ASSERT_TRUE(scripts->IsReady());
        scripts->Env()->SetLogger([this](bool isError, std::string_view line) {
            if (isError) {
                errors.emplace_back(line);
            }
        });
        Global("events = ''; function note(s) events = events .. s .. ';' end");
    }
    void Global(const std::string& text) { scripts->Env()->RunChunk(text, "test"); }
    std::string Events() {
        Global("__events = events");
        lua_State* L = scripts->Env()->state();
        lua_getglobal(L, "__events");
        std::string value(scripting::lua::ToView(L, -1));
        lua_pop(L, 1);
        return value;
    }
    std::shared_ptr<LuaMediator> RegisterMail() {
        EXPECT_TRUE(fx.Run(TaskExtends::RegisterModule(fx.facade->context(), 0, "Mail")));
        return std::dynamic_pointer_cast<LuaMediator>(fx.facade->GetControllerHandle("Mail").lock());
    }
    std::string Top() { return fx.facade->GetProxy<framework::StackProxy>()->GetTopModule(); }

    ModuleFixture fx;
    std::shared_ptr<LuaScriptProxy> scripts;
    std::vector<std::string> errors;
};

TEST_F(LuaModuleTest, AScreenRunsItsHooksInOrderThroughTheStack) {
    Start();
    auto mail = RegisterMail();
    ASSERT_NE(mail, nullptr);
    LuaView* view = mail->innerView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->gameObject().activeSelf());  // every module starts closed
    EXPECT_TRUE(mail->IsReady());                   // its row item has loaded its script

    // Opened by a script through the stack, then refreshed once per frame.
    Global("LuaHelper.ShowModule('Mail', 'hello')");
    EXPECT_EQ(Top(), "Mail");
    EXPECT_TRUE(view->gameObject().activeSelf());
    EXPECT_TRUE(view->IsDirty());
    fx.Frame();
    EXPECT_FALSE(view->IsDirty());

    // UI events: the script's function (false), or the host's handler of that name.
    EXPECT_FALSE(view->OnEvent("OnClickRead", {}));
    EXPECT_FALSE(view->OnEvent("OnClickNothing", {}));
    EXPECT_FALSE(view->OnEvent("print", {}));  // a global of the runtime is no handler

    std::string text = "stale";
    EXPECT_TRUE(view->GetVariable("title_text", text));
    EXPECT_EQ(text, "Inbox");
    EXPECT_TRUE(view->GetVariable("hero.level", text));
    EXPECT_EQ(text, "12");
    for (const char* none : {"empty_text", "hero.name", "title_text.x", "missing"}) {
        text = "stale";
        EXPECT_FALSE(view->GetVariable(none, text)) << none;
        EXPECT_EQ(text, "") << none;
    }

    mail->Close();
    EXPECT_EQ(Top(), "");
    EXPECT_FALSE(view->gameObject().activeSelf());
    fx.Frame();  // closed: no refresh
    fx.facade->UnRegisterLogicController("Mail");
    EXPECT_EQ(Events(), "init;open:hello;update;click;closed;destroy:true;");
    EXPECT_FALSE(mail->table());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Three items and two names: the row is not handed over by name.
TEST_F(LuaModuleTest, TheScriptSeesItsNamedComponentsTheViewAndTheProxy) {
    Start();
    auto proxy = scripts->CreateProxy("Hall", "shared = 'from the hall proxy'");
    fx.facade->RegisterProxy<LuaProxy>(proxy);
    auto mail = RegisterMail();
    ASSERT_NE(mail, nullptr);
    Global(
        "function look(t) return tostring(t.list ~= nil) .. ',' .. tostring(t.title ~= nil) .. ',' .. "
        "tostring(rawget(t, 'MailRow')) .. ',' .. tostring(t.innerView ~= nil) .. ',' .. t.proxy.shared end");
    lua_State* L = scripts->Env()->state();
    lua_getglobal(L, "look");
    mail->table().Push();
    ASSERT_EQ(lua_pcall(L, 1, 1, 0), LUA_OK) << lua_tostring(L, -1);
    EXPECT_STREQ(lua_tostring(L, -1), "true,true,nil,true,from the hall proxy");
    lua_pop(L, 1);
}

TEST_F(LuaModuleTest, ListItemsLoadOnceAndCopiesCarryTheirScript) {
    Start();
    auto mail = RegisterMail();
    ASSERT_NE(mail, nullptr);
    auto* row =
        mail->innerView()->gameObject().transform().Find("MailRow")->gameObject().GetComponent<LuaUIItem>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->IsReady());
    EXPECT_FALSE(row->gameObject().activeSelf());  // the loaded item is the list's template
    EXPECT_FALSE(row->copiedScript.empty());

    // A copy made by the screen's script builds its table at once and is filled through it.
    lua_State* L = scripts->Env()->state();
    Global(
        "function copyRow(list, templ) local c = LuaHelper.AddChild(list, templ); c:SetContent(1, 'first'); "
        "return c end");
    engine::GameObject& list = mail->innerView()->gameObject().transform().Find("List")->gameObject();
    lua_getglobal(L, "copyRow");
    PushComponent(L, &list.transform());
    PushComponent(L, row);
    ASSERT_EQ(lua_pcall(L, 2, 0, 0), LUA_OK) << lua_tostring(L, -1);
    ASSERT_EQ(list.transform().childCount(), 1);
    auto* copy = list.transform().GetChild(0).gameObject().GetComponent<LuaUIItem>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->IsReady());
    EXPECT_NE(&copy->table(), &row->table());
    // The host's list filling reaches the same script function.
    copy->SetContent(2, framework::Body(std::string("second")));
    EXPECT_EQ(Events(), "init;row1:first;row2:second;");
    EXPECT_EQ(mail->table().GetField<std::string>("picked"), "second");  // "Owner" is the screen's table
}

// GetProxy by name (the proxy as its own class), ShowModule and the sends without and with an
// object body.
TEST_F(LuaModuleTest, ScriptsReachTheRegistryThroughTheFacade) {
    Start(R"(
        function OnInit()
            self:RegisterEventParameter('Picked', function(v) note('picked:' .. tostring(v)) end)
            self:RegisterEvent('Ping', function() note('ping') end)
        end)");
    fx.facade->RegisterProxy<LuaProxy>(scripts->CreateProxy("Hall", ""));
    auto mail = RegisterMail();
    ASSERT_NE(mail, nullptr);
    Global(R"(
        local hall = GameFacade.GetProxy('LuaProxy')
        hall:SendEventWithParam('Picked', 'x')
        hall:SendEvent('Ping')
        GameFacade.SendEvent('Picked', 7)
        GameFacade.SendEvent('Ping')
        note(tostring(GameFacade.GetProxy('ModuleInfoProxy') ~= nil) .. ',' ..
             tostring(GameFacade.GetProxy('NoSuchProxy')))
        GameFacade.ShowModule('Mail', 'hi'))");
    EXPECT_EQ(Events(), "picked:x;ping;picked:7;ping;true,nil;");
    EXPECT_EQ(Top(), "Mail");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LuaModuleTest, AListItemsClickReachesItsOwnScript) {
    Start();
    auto mail = RegisterMail();
    ASSERT_NE(mail, nullptr);
    auto* row =
        mail->innerView()->gameObject().transform().Find("MailRow")->gameObject().GetComponent<LuaUIItem>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->OnEvent("OnClickRow", {}));
    EXPECT_FALSE(row->OnEvent("OnClickRead", {}));  // the screen's function, not the item's
    EXPECT_FALSE(row->OnEvent("print", {}));        // a global of the runtime is no handler
    EXPECT_EQ(Events(), "init;rowclick;");
}

TEST_F(LuaModuleTest, AScreenWaitsForItsItemsAndItsScript) {
    Start("function IsReady() return ready == true end");
    auto task = TaskExtends::RegisterModule(fx.facade->context(), 0, "Mail");
    EXPECT_FALSE(fx.Run(task, 6));  // the script says not ready
    auto mail = std::dynamic_pointer_cast<LuaMediator>(fx.facade->GetControllerHandle("Mail").lock());
    ASSERT_NE(mail, nullptr);
    EXPECT_FALSE(mail->IsReady());
    mail->table().SetField("ready", true);
    EXPECT_TRUE(mail->IsReady());
    EXPECT_TRUE(fx.Run(task, 3));
}

TEST_F(LuaModuleTest, AScreenWithoutItsScriptIsNotRegistered) {
    ModuleInfoProxy& catalogue = fx.Start();
    ASSERT_TRUE(fx.Run(catalogue.InitLuaModuleInfo()));
    scripts = std::make_shared<LuaScriptProxy>(std::make_shared<LoaderScriptSource>(fx.rig.loaderPtr()));
    fx.facade->RegisterProxy<LuaScriptProxy>(scripts);
    EXPECT_TRUE(
        fx.Run(TaskExtends::RegisterModule(fx.facade->context(), 0, "Mail")));  // ends instead of waiting
    EXPECT_EQ(fx.facade->GetController("Mail"), nullptr);
}

TEST_F(LuaModuleTest, FailingHooksAreReportedAndARunawayScreenIsClosed) {
    Start(R"(
        function OnOpen() error('no inbox') end
        function OnClickRead() error('cannot read') end
        function OnUpdate() note('update'); if spin then while true do end end end
    )");
    auto mail = RegisterMail();
    ASSERT_NE(mail, nullptr);
    scripts->Env()->SetCallBudget(100'000);
    LuaView* view = mail->innerView();
    Global("LuaHelper.ShowModule('Mail')");
    EXPECT_TRUE(view->gameObject().activeSelf());  // the host side opened anyway
    EXPECT_FALSE(view->OnEvent("OnClickRead", {}));
    fx.Frame();
    Global("spin = true");
    fx.Frame();
    fx.Frame();
    EXPECT_EQ(Events(), "update;update;");
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_EQ(Top(), "");
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("Lua module Mail.OnOpen failed"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no inbox"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Lua module Mail.OnClickRead failed"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("Lua module Mail.OnUpdate failed"), std::string::npos) << errors[2];
    EXPECT_NE(errors[2].find("instruction budget exceeded"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("the screen is closed"), std::string::npos) << errors[3];
}

TEST(LuaUIComponentTest, ScriptNameIsTheLastPathSegment) {
    const std::pair<const char*, const char*> cases[] = {
        {"LuaScript/UI/Mail", "Mail"}, {"Mail", "Mail"}, {"", ""}, {"LuaScript/", ""}};
    for (const auto& [path, name] : cases) {
        LuaUIComponent component;
        component.luaScriptPath = path;
        EXPECT_EQ(component.luaScriptName(), name) << path;
    }
}

}  // namespace
}  // namespace kestrow::app
