#pragma once
// Screens and list items whose behaviour is a Lua script. The host side owns one script table
// per screen (LuaMediator) and per list item (LuaUIItem), calls the script's functions at the
// registry's, the navigation stack's and the lists' moments, and hands the script the named
// components of its object (LuaUIComponent). A function the script does not define is not
// called. A script error in a hook is reported as "Lua module <id>.<function> failed: ..." and
// stops nothing else; a hook that runs past the runtime's call budget is stopped the same way,
// and a screen whose "OnUpdate" ran away is closed and gets no further per-frame calls.
//
// Ownership: the table belongs to the mediator or the item; the component only borrows it
// (ScriptTableRef, empty once the owner released it). Objects the script is given are handles
// or weak references that read as gone once their target is destroyed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/IListItem.h"
#include "app/modules/View.h"
#include "app/text/LT.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "scripting/LuaEnv.h"
#include "scripting/PatchSlot.h"

namespace kestrow::engine::templates {
class TemplateTypes;
}

namespace kestrow::app {

class LuaScriptProxy;
class ResourceManager;

// On a Lua screen's or item's object: the child components handed to its script by name.
class LuaUIComponent final : public engine::Cloneable<LuaUIComponent> {
public:
    LuaUIComponent() = default;

    // Set at run time by the owning mediator or item; not part of the template.
    scripting::ScriptTableRef luaTable;
    std::vector<engine::Handle<engine::Component>> items;
    std::vector<std::string> itemNames;
    std::string luaScriptPath;

    // Puts every live item that has a name into the table under that name (positions beyond the
    // names are skipped).
    void Init() const;
    // The part of the path after its last "/" (the whole path without one; empty for none).
    const std::string& luaScriptName() const;

    void OnDestroy() override;

private:
    mutable std::optional<std::string> m_luaScriptName;
};

// The view of a Lua screen; its LuaUIComponent (added with the view when the template has none)
// names the screen's script. Text templates read the script's values through GetVariable.
class LuaView final : public engine::Cloneable<LuaView, View> {
public:
    LuaView() { KESTROW_PATCHABLE_CONSTRUCTOR(LuaView); }

    void Awake() override;
    KESTROW_BASE_CALL(View, Awake)
    // The component on the same object, looked up when the cache is empty.
    LuaUIComponent* luaBehaviour() const;
    // The text at the dotted path `key` of the screen's table; true when it is not empty.
    bool GetVariable(std::string_view key, std::string& variable) const override;
    KESTROW_BASE_CALL(View, GetVariable)

private:
    mutable engine::Handle<LuaUIComponent> m_luaBehaviour;
};

// A screen driven by its script: "OnInit", "OnOpen"(data), "OnClosed", "OnUpdate" (read after
// "OnInit", so a script may define it there), "IsReady", "OnDestroy", and UI events by name.
// The table holds "self" (this mediator), "innerView" (the view), "proxy" (the registered Lua
// proxy's table, when there is one at OnInit) and the named components.
class LuaMediator final : public framework::StackMediator<LuaView> {
    using Base = framework::StackMediator<LuaView>;

public:
    // Built with MediatorBase::Create<LuaMediator>(view, name, table); `name` names the module in
    // reports until it is registered under its id.
    LuaMediator(LuaView* view, std::string name, scripting::ScriptTable table);
    ~LuaMediator() override;

    // The script table of `text` (chunk `name` + "Module") and a mediator over `view` on it. A
    // script error throws scripting::ScriptError; nothing is made.
    static std::shared_ptr<LuaMediator> CreateModule(LuaScriptProxy& scripts, const std::string& name,
                                                     std::string_view text, LuaView* view);

    void OnInit() override;
    void OnDestroy() override;
    // A UI event: the script's function of that name (called without arguments; false), else a
    // host handler of that name.
    bool Invoke(std::string_view methodName, framework::UIArgs args) override;
    bool HasUIHandler(std::string_view methodName) const override;
    // False without the component or while one of its items is not ready; then "IsReady", or
    // true without it.
    bool IsReady() const override;

    void SetEnableUIStack(bool enable) { enableUIStack = enable; }
    const scripting::ScriptTable& table() const { return m_table; }

    // --- what the script calls on "self" (handlers removed with the module) ---
    void RegisterEvent(const std::string& name, scripting::ScriptFunction handler);
    // An object body: the handler gets its value when it crosses (text, number, boolean), else nil.
    void RegisterEventParameter(const std::string& name, scripting::ScriptFunction handler);
    void RegisterEventParameterInt(const std::string& name, scripting::ScriptFunction handler);
    void RegisterEventParameterFloat(const std::string& name, scripting::ScriptFunction handler);
    void RegisterEventParameterDouble(const std::string& name, scripting::ScriptFunction handler);
    void RegisterEventParameterBool(const std::string& name, scripting::ScriptFunction handler);
    void RegisterEventParameterString(const std::string& name, scripting::ScriptFunction handler);

    static void BindScriptMembers();

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;

private:
    template <class T>
    void RegisterTyped(const std::string& name, scripting::ScriptFunction handler);
    const scripting::ScriptFunction& Keep(scripting::ScriptFunction handler);
    void RunOnUpdate();
    // Calls `hook` and reports a failure; true when the hook ran out of its budget.
    template <class... A>
    bool CallHook(const scripting::ScriptFunction& hook, std::string_view function, const A&... args) const;
    void Report(std::string_view function, std::string_view error) const;
    std::string ReportName() const;

    std::string m_name;
    scripting::ScriptTable m_table;
    scripting::ScriptFunction m_onDestroy;
    scripting::ScriptFunction m_onOpen;
    scripting::ScriptFunction m_onClosed;
    scripting::ScriptFunction m_onUpdate;
    scripting::ScriptFunction m_onInit;
    scripting::ScriptFunction m_isReadyFunc;
    std::vector<std::unique_ptr<scripting::ScriptFunction>> m_eventHandlers;
};

// A list item driven by its own script ("IsReady", "SetContent"(index, data)). The first item
// loads its script through the asset loader and then hides itself as the template the list
// copies; a copy carries the script's bytes and builds its own table when it wakes or is first
// filled, whichever comes first (a copy of the hidden template stays inactive until shown). Its table holds
// the named components and "Owner", the table of the screen (or item) that owns it.
class LuaUIItem final : public engine::Cloneable<LuaUIItem>,
                        public IListItem,
                        public framework::IIsReady,
                        public framework::IEventHandler {
public:
    LuaUIItem() = default;

    // The script as UTF-8 bytes: saved with the item, so a copy needs no load.
    std::vector<std::uint8_t> copiedScript;
    engine::Handle<LuaUIComponent> parentComponent;

    void Awake() override;
    void OnDestroy() override;

    // Builds the item's table from the bytes (chunk name: the object's name). A script error is
    // reported; the item then holds the bytes and no table.
    void Init(std::vector<std::uint8_t> bytes);
    bool IsReady() const override;
    void SetContent(int index, const framework::Body& data) override;
    // A UI event of a control inside the item ("OnClick…"): the item script's own function of that
    // name runs without arguments and the event is answered (true); otherwise it is not (false),
    // so the screen around the item may answer it.
    bool OnEvent(std::string_view sender, framework::UIArgs args) override;
    bool HandlesEvent(std::string_view sender) override;

    LuaUIComponent* luaUIComponent() const { return m_luaUIComponent.Get(); }
    const scripting::ScriptTable& table() const { return m_luaTable; }

    static void BindScriptMembers();

private:
    void Report(std::string_view function, std::string_view error) const;
    // A copy that was never active has not built its table yet: it does at its first use.
    void InitFromCopy();

    engine::Handle<LuaUIComponent> m_luaUIComponent;
    bool m_initDone = false;
    scripting::ScriptTable m_luaTable;
    scripting::ScriptFunction m_isReadyFunc;
    scripting::ScriptFunction m_setContentFunc;
    framework::LifetimeToken m_lifetime;
};

// The Lua classes of the module catalogue (a Lua entry's view and mediator) and their template
// types.
void RegisterLuaModuleTemplateTypes(engine::templates::TemplateTypes& types);

// Adds the operations that reach screens and scene objects to the runtime's "LuaHelper" table:
// ShowModule(name [, data]), AddChild(parent, template) / AddChild(parent, path, callback,
// active) and SetText(component, text). Called by the script proxy whenever it opens a runtime.
void OpenLuaModuleHelpers(scripting::LuaEnv& env, const framework::Context& context);

// Pushes a component as the most specific class scripts know (a Lua item, view, component), as
// an engine handle; nil for none.
void PushComponent(lua_State* L, engine::Component* component);

}  // namespace kestrow::app
