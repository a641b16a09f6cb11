/*
 * Runs screens and list items from Lua script tables and gives scripts a few native calls in
 * return. A LuaMediator receives a finished table, lends it to the view's LuaUIComponent, looks up
 * its hooks in OnInit and then forwards lifecycle calls, events and UI input to the script. A
 * LuaUIItem builds its own table from script bytes, loaded by path or carried in copiedScript, and
 * serves its list the same way. Exceptions from hooks are caught where the hook is called and
 * become log lines. Teardown runs the other way round: the script's last hook first, then the kept
 * functions, then the table.
 */
#include "app/modules/LuaModule.h"

#include <exception>
#include <utility>

#include "app/modules/ModuleInfoProxy.h"
#include "app/scripting/LuaHelper.h"
#include "app/scripting/LuaProxy.h"
#include "app/scripting/LuaScriptProxy.h"
#include "app/text/EscapeRichText.h"
#include "app/util/SceneObjectHelper.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/templates/TemplateTypes.h"
#include "engine/ui/Text.h"
#include "framework/registry/GameFacade.h"
#include "scripting/LuaSupport.h"
#include "scripting/ScriptObject.h"
#include "scripting/ScriptValue.h"

namespace kestrow::app {

using namespace kestrow::scripting;

KESTROW_SCRIPT_METHOD(LuaMediator, SetEnableUIStack);
KESTROW_SCRIPT_METHOD(LuaMediator, Close);

namespace {

// The node of an engine object a script hands over (a component's or a scene object's).
engine::Transform* ArgTransform(lua_State* L, int index) {
    // A handle whose target is destroyed reads as null and falls through, so a dead component, a
    // dead scene object and a value of another type all end in the same error below.
    if (auto component = ScriptValue<engine::Handle<engine::Component>>::Read(L, index)) {
        if (engine::Component* c = component->Get()) {
            return &c->transform();
        }
    }
    if (auto object = ScriptValue<engine::Handle<engine::GameObject>>::Read(L, index)) {
        if (engine::GameObject* o = object->Get()) {
            return &o->transform();
        }
    }
    throw ScriptError("bad argument 'parent': a live scene object or component expected");
}

// The state comes from the caller's table. With a null state there is no runtime to log through,
// and the line goes to the engine log instead.
void ReportScriptFailure(lua_State* L, const std::string& line) {
    if (L != nullptr) {
        LuaEnv::From(L).Log(true, line);
    } else {
        engine::LogError(line);
    }
}

// self:RegisterEvent...(name, function(value) ... end)
template <void (LuaMediator::*Method)(const std::string&, ScriptFunction)>
int BoundRegisterEvent(lua_State* L, void* self) {
    // The cast from void* is unchecked, so this function may only be bound on the LuaMediator
    // class, as BindScriptMembers does.
    auto* mediator = static_cast<LuaMediator*>(self);
    // Lua's colon call puts the mediator itself at position 1, so the script's own arguments start
    // at 2.
    const std::string name(lua::ArgString(L, 2, "event"));
    lua::ArgFunction(L, 3, "handler");
    // The stack slot is gone once this call returns; KeepFunction yields a function object that
    // can be stored and called when the event arrives.
    ScriptFunction handler = mediator->table().KeepFunction(L, 3);
    if (!handler) {
        throw ScriptError("LuaMediator: the module's table is gone");
    }
    (mediator->*Method)(name, std::move(handler));
    return 0;
}

// item:SetContent(index, data)
int BoundSetContent(lua_State* L, void* self) {
    const int index = static_cast<int>(lua::ArgInteger(L, 2, "index"));
    static_cast<LuaUIItem*>(self)->SetContent(index, ScriptBody(L, 3));
    return 0;
}

// The registry of the runtime that opened these helpers, the closures' one upvalue: the runtime
// is a proxy of that registry, so the registry outlives every call.
framework::GameFacade* OpeningRegistry(lua_State* L) {
    // Null when the context had no registry at opening, so callers check it. Index 1 must match
    // the single upvalue pushed in OpenLuaModuleHelpers.
    return static_cast<framework::GameFacade*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// Translates the script's module name into the catalogue's id and shows that screen. A name that
// cannot be resolved is logged rather than thrown, so the calling script carries on.
int ShowModule(lua_State* L) {
    const std::string name(lua::ArgString(L, 1, "module"));
    framework::Body data = ScriptBody(L, 2);
    auto* facade = OpeningRegistry(L);
    auto* catalogue = facade != nullptr ? facade->GetProxy<ModuleInfoProxy>() : nullptr;
    const std::string id = catalogue != nullptr ? catalogue->GetModuleID(name) : std::string();
    // A missing registry, a missing catalogue and an unknown name all leave the id empty and share
    // one report.
    if (id.empty() || facade == nullptr) {
        LuaEnv::From(L).Log(true, "LuaHelper.ShowModule: no module named '" + name + "'");
        return 0;
    }
    facade->ShowModule(id, data);
    return 0;
}

// AddChild(parent, template) -> the copy; AddChild(parent, path, callback, active): the copy of
// the template at `path`, handed to the callback once loaded (nil when it could not be made).
int AddChild(lua_State* L) {
    engine::Transform* parent = ArgTransform(L, 1);
    // lua_type is exact here: a number is not taken for a path, as lua_isstring would do, and ends
    // in the template error instead.
    if (lua_type(L, 2) != LUA_TSTRING) {
        auto templ = ScriptValue<engine::Handle<engine::Component>>::Read(L, 2);
        if (!templ || templ->Get() == nullptr) {
            throw ScriptError("bad argument 'template': a live component or a template path expected");
        }
        PushComponent(L, &SceneObjectHelper::AddChild(parent, *templ->Get()));
        return 1;
    }
    const std::string path(lua::ArgString(L, 2, "path"));
    // Shared so that the completion lambda and its copies refer to one callback. It stays null
    // when the script passes none, and the finished copy is then reported to nobody.
    std::shared_ptr<LaterCallback> callback;
    if (!lua_isnoneornil(L, 3)) {
        lua::ArgFunction(L, 3, "callback");
        callback = std::make_shared<LaterCallback>(L, 3, "LuaHelper.AddChild callback for " + path);
    }
    // An omitted argument reads as false, so AddChild(parent, path, callback) asks for an inactive
    // copy.
    const bool active = lua_toboolean(L, 4) != 0;
    auto* facade = OpeningRegistry(L);
    auto* catalogue = facade != nullptr ? facade->GetProxy<ModuleInfoProxy>() : nullptr;
    ResourceManager* loader = catalogue != nullptr ? catalogue->services().loader : nullptr;
    if (loader == nullptr) {
        throw ScriptError("LuaHelper.AddChild: no asset loader");
    }
    // The parent travels as a handle because it may be destroyed while the template is still
    // loading.
    SceneObjectHelper::AddChildAsync<engine::Transform>(
        *loader, engine::Handle<engine::Transform>(parent), path,
        framework::Callback<engine::Transform*>([callback](engine::Transform* copy) {
            if (callback) {
                // Pushes onto the state supplied at call time, not onto L: the call that started
                // the load has long returned by then.
                callback->Call([copy](lua_State* S) {
                    PushComponent(S, copy);
                    return 1;
                });
            }
        }),
        active);
    return 0;
}

// SetText(component, text): the text shown by the component's object, as written (a script's text
// is never read as markup).
int SetText(lua_State* L) {
    const auto target = ScriptValue<engine::Handle<engine::Component>>::Read(L, 1);
    if (!target || target->Get() == nullptr) {
        throw ScriptError("bad argument 'component': a live component expected");
    }
    // The text is searched on the component's object, so a script may pass a sibling component of
    // the Text rather than the Text itself.
    auto* text = target->Get()->gameObject().GetComponent<engine::ui::Text>();
    if (text == nullptr) {
        throw ScriptError("LuaHelper.SetText: " + target->Get()->gameObject().name() + " shows no text");
    }
    text->SetText(EscapeRichText(lua::ArgString(L, 2, "text")));
    return 0;
}

}  // namespace

// Narrows the component by a chain of casts whose order decides the result. A Transform is first
// swapped for a scripted component on its object, and an item wins over a view: for an object
// carrying both, the script receives the LuaUIItem. With neither, the Transform goes on down the
// chain as itself.
void PushComponent(lua_State* L, engine::Component* component) {
    if (auto* transform = dynamic_cast<engine::Transform*>(component)) {
        // A node stands for its scene object: its most specific scripted component, else itself.
        engine::GameObject& object = transform->gameObject();
        if (auto* item = object.GetComponent<LuaUIItem>()) {
            component = item;
        } else if (auto* view = object.GetComponent<LuaView>()) {
            component = view;
        }
    }
    // dynamic_cast on a null pointer gives null, so a null component passes every test here and
    // reaches the final PushObject, which pushes nil.
    if (auto* item = dynamic_cast<LuaUIItem*>(component)) {
        script::PushObject(L, item, script::ClassOf<LuaUIItem>(), nullptr);
    } else if (auto* view = dynamic_cast<LuaView*>(component)) {
        script::PushObject(L, view, script::ClassOf<LuaView>(), nullptr);
    } else if (auto* lua = dynamic_cast<LuaUIComponent*>(component)) {
        script::PushObject(L, lua, script::ClassOf<LuaUIComponent>(), nullptr);
    } else if (const ScriptClass* named =
                   component != nullptr ? ScriptClass::Find(typeid(*component)) : nullptr;
               named != nullptr && named->TakeObject(component) != nullptr) {
        // A component class of a higher layer that scripts may call (the kit's list layout).
        engine::Handle<engine::Component> handle(component);
        // The reference carries the handle's block beside the raw object pointer, so it is tied to
        // the engine object's lifetime and not to this local handle.
        script::PushRef(
            L, ObjectRef{ObjectRef::Kind::Engine, named, named->TakeObject(component), handle.Block(), {}});
    } else {
        script::PushObject(L, component, script::ClassOf<engine::Component>(), nullptr);
    }
}

// --- LuaUIComponent ---

void LuaUIComponent::Init() const {
    // Items and names pair up by position, and the shorter list sets the limit: three items with
    // two names fill two fields. If a name occurs twice, the later item replaces the earlier one.
    const std::size_t count = std::min(items.size(), itemNames.size());
    for (std::size_t i = 0; i < count; ++i) {
        // A destroyed or unset item writes nothing, so its field in the table stays as it was.
        if (engine::Component* item = items[i].Get()) {
            luaTable.SetFieldWith(itemNames[i], [item](lua_State* L) { PushComponent(L, item); });
        }
    }
}

// Computed on the first call and cached, so luaScriptPath has to be final by then. For
// "ui/list/Row" the last slash is at 7 and the name is "Row"; a path ending in a slash gives an
// empty name.
const std::string& LuaUIComponent::luaScriptName() const {
    if (!m_luaScriptName) {
        const std::size_t slash = luaScriptPath.rfind('/');
        m_luaScriptName = slash == std::string::npos ? luaScriptPath : luaScriptPath.substr(slash + 1);
    }
    return *m_luaScriptName;
}

// Clearing alone would keep the vector's storage allocated. luaTable needs no release here because
// it is only borrowed.
void LuaUIComponent::OnDestroy() {
    items.clear();
    items.shrink_to_fit();
}

// --- LuaView ---

void LuaView::Awake() {
    KESTROW_PATCHABLE(LuaView, Awake);
    View::Awake();
    // The mediator lends its table to this component and reports not ready without it, so a view
    // whose template lacks one still has to get it.
    if (gameObject().GetComponent<LuaUIComponent>() == nullptr) {
        gameObject().AddComponent<LuaUIComponent>();
    }
}

// The cached handle also reads as null after its component is destroyed, which triggers a new
// lookup. The result can still be null, so callers check it.
LuaUIComponent* LuaView::luaBehaviour() const {
    KESTROW_PATCHABLE(LuaView, luaBehaviour);
    if (m_luaBehaviour.Get() == nullptr) {
        m_luaBehaviour = engine::Handle<LuaUIComponent>(gameObject().GetComponent<LuaUIComponent>());
    }
    return m_luaBehaviour.Get();
}

// The output is cleared first, so a false return leaves no stale text behind. An empty string in
// the script counts as no value, the same as a missing key.
bool LuaView::GetVariable(std::string_view key, std::string& variable) const {
    KESTROW_PATCHABLE(LuaView, GetVariable, key, variable);
    variable.clear();
    const LuaUIComponent* component = luaBehaviour();
    if (component == nullptr || !component->luaTable) {
        return false;
    }
    variable = component->luaTable.TextAt(key).value_or(std::string());
    return !variable.empty();
}

// --- LuaMediator ---

LuaMediator::LuaMediator(LuaView* view, std::string name, ScriptTable table)
    : Base(view), m_name(std::move(name)), m_table(std::move(table)) {
    m_table.SetField("innerView", engine::Handle<LuaView>(view));
    // Requires a non-null view. Lending the table already at construction lets GetVariable, and
    // items that name this component as their parent, reach it before OnInit.
    if (LuaUIComponent* component = view->luaBehaviour()) {
        component->luaTable = m_table.Ref();
    }
}

// The view's per-frame callback captures a raw this. Clearing it here covers a mediator that is
// destroyed without having gone through OnDestroy.
LuaMediator::~LuaMediator() {
    if (LuaView* view = innerView()) {
        view->onUpdate = nullptr;
    }
}

std::shared_ptr<LuaMediator> LuaMediator::CreateModule(LuaScriptProxy& scripts, const std::string& name,
                                                       std::string_view text, LuaView* view) {
    // The script runs before any mediator exists, so an exception leaves nothing to undo. A module
    // named "Shop" gets the chunk name "ShopModule".
    ScriptTable table = scripts.CreateTable(name + "Module", text);
    return framework::MediatorBase::Create<LuaMediator>(view, name, std::move(table));
}

void LuaMediator::OnInit() {
    Base::OnInit();
    // "self" goes in here: only a registered mediator can be lent as a weak reference.
    m_table.SetField("self", static_cast<LuaMediator*>(this));
    if (auto* proxy = context().proxy<LuaProxy>()) {
        m_table.SetField("proxy", proxy->table());
    }
    // These are looked up before the script's OnInit runs, so a function it defines or replaces in
    // there is not picked up, with OnUpdate below as the exception.
    m_onInit = m_table.GetFunction("OnInit");
    m_onDestroy = m_table.GetFunction("OnDestroy");
    m_onOpen = m_table.GetFunction("OnOpen");
    m_onClosed = m_table.GetFunction("OnClosed");
    m_isReadyFunc = m_table.GetFunction("IsReady");
    LuaView* view = innerView();
    if (view != nullptr) {
        if (LuaUIComponent* component = view->luaBehaviour()) {
            // Must precede the OnInit hook, which may already use the named components as fields
            // of its table.
            component->Init();
        }
    }
    CallHook(m_onInit, "OnInit");
    m_onUpdate = m_table.GetFunction("OnUpdate");
    // The view gets a per-frame callback only when the script defines OnUpdate. It holds a raw
    // this, so OnDestroy and the destructor both reset it.
    if (m_onUpdate && view != nullptr) {
        view->onUpdate = framework::Callback<>([this] { RunOnUpdate(); });
    }
}

// CallHook returns true only for a budget stop. An ordinary script error is reported and the hook
// runs again next frame, so it can repeat its report each frame. The hook is dropped before Close,
// so a frame that still arrives finds nothing to run.
void LuaMediator::RunOnUpdate() {
    if (CallHook(m_onUpdate, "OnUpdate")) {
        // A runaway frame would run away again next frame: the screen goes.
        m_onUpdate.Release();
        Report("OnUpdate", "stopped; the screen is closed");
        Close();
    }
}

void LuaMediator::OnOpen(const framework::Body& data) {
    // The value is a parameter pack, so one lambda serves whatever WithBodyValue passes for the
    // body.
    WithBodyValue(data, [this](const auto&... value) { CallHook(m_onOpen, "OnOpen", value...); });
    if (LuaView* view = innerView()) {
        // Comes after the hook so that a refresh of the view sees the values the script has just
        // set.
        view->Invalidate();
    }
}

void LuaMediator::OnClosed() {
    CallHook(m_onClosed, "OnClosed");
}

bool LuaMediator::IsReady() const {
    LuaView* view = innerView();
    const LuaUIComponent* component = view != nullptr ? view->luaBehaviour() : nullptr;
    if (component == nullptr) {
        return false;
    }
    for (const auto& item : component->items) {
        // Items that are destroyed or do not implement IIsReady give null here and do not hold the
        // screen back.
        const auto* ready = dynamic_cast<const framework::IIsReady*>(item.Get());
        if (ready != nullptr && !ready->IsReady()) {
            return false;
        }
    }
    return AskScriptIsReady(m_isReadyFunc, [this](std::string_view error) { Report("IsReady", error); });
}

bool LuaMediator::Invoke(std::string_view methodName, framework::UIArgs args) {
    // Only the script's own functions answer UI events, never a global of the runtime.
    if (!m_table.HasOwnFunction(methodName)) {
        return MediatorBase::Invoke(methodName, args);
    }
    try {
        // Looked up by name at each event and not cached, so functions the script adds or replaces
        // after OnInit answer too.
        m_table.CallFunction(methodName);
    } catch (const std::exception& e) {
        Report(methodName, e.what());
    }
    return false;
}

// Must accept the same names as Invoke: first the script's own functions, then the host handlers.
bool LuaMediator::HasUIHandler(std::string_view methodName) const {
    return m_table.HasOwnFunction(methodName) || MediatorBase::HasUIHandler(methodName);
}

// The order matters. The script's OnDestroy runs while its table, functions and view are still
// usable; then the hooks are released and per-frame calls stop before the base class tears down.
void LuaMediator::OnDestroy() {
    CallHook(m_onDestroy, "OnDestroy");
    m_onInit.Release();
    m_onDestroy.Release();
    m_onOpen.Release();
    m_onClosed.Release();
    m_onUpdate.Release();
    m_isReadyFunc.Release();
    if (LuaView* view = innerView()) {
        view->onUpdate = nullptr;
    }
    Base::OnDestroy();
    // Registered callbacks hold raw pointers to these functions, so they are freed only after
    // Base::OnDestroy has run.
    m_eventHandlers.clear();
    m_table.Release();
}

// Each function sits in its own heap allocation because callers hold its address. Stored directly
// in the vector, a later registration could reallocate the storage and leave earlier callbacks
// pointing at freed memory.
const ScriptFunction& LuaMediator::Keep(ScriptFunction handler) {
    return *m_eventHandlers.emplace_back(std::make_unique<ScriptFunction>(std::move(handler)));
}

// The callback takes no body, so the handler runs without arguments. Registering a name twice
// keeps both functions, since nothing is looked up or replaced in the kept list.
void LuaMediator::RegisterEvent(const std::string& name, ScriptFunction handler) {
    const ScriptFunction* function = &Keep(std::move(handler));
    if (auto* observer = eventObserver()) {
        observer->Register(framework::DispatchableKey(name), framework::Callback<>([this, function, name] {
                               CallHook(*function, "handler of " + name);
                           }));
    }
}

void LuaMediator::RegisterEventParameter(const std::string& name, ScriptFunction handler) {
    const ScriptFunction* function = &Keep(std::move(handler));
    if (auto* observer = eventObserver()) {
        observer->Register(
            framework::DispatchableKey(name),
            framework::Callback<const framework::Body&>([this, function, name](const framework::Body& body) {
                WithBodyValue(
                    body, [&](const auto&... value) { CallHook(*function, "handler of " + name, value...); });
            }));
    }
}

// Common body of the typed variants below. RegisterT hands the callback a T directly, so the value
// goes to the script without the WithBodyValue step that RegisterEventParameter needs.
template <class T>
void LuaMediator::RegisterTyped(const std::string& name, ScriptFunction handler) {
    const ScriptFunction* function = &Keep(std::move(handler));
    if (auto* observer = eventObserver()) {
        observer->RegisterT<T>(framework::DispatchableKey(name),
                               framework::Callback<const T&>([this, function, name](const T& value) {
                                   CallHook(*function, "handler of " + name, value);
                               }));
    }
}

void LuaMediator::RegisterEventParameterInt(const std::string& name, ScriptFunction handler) {
    RegisterTyped<int>(name, std::move(handler));
}
void LuaMediator::RegisterEventParameterFloat(const std::string& name, ScriptFunction handler) {
    RegisterTyped<float>(name, std::move(handler));
}
void LuaMediator::RegisterEventParameterDouble(const std::string& name, ScriptFunction handler) {
    RegisterTyped<double>(name, std::move(handler));
}
void LuaMediator::RegisterEventParameterBool(const std::string& name, ScriptFunction handler) {
    RegisterTyped<bool>(name, std::move(handler));
}
void LuaMediator::RegisterEventParameterString(const std::string& name, ScriptFunction handler) {
    RegisterTyped<std::string>(name, std::move(handler));
}

// Keeps script exceptions from reaching the host code that fired the hook. False covers both
// success and an ordinary error; callers other than RunOnUpdate ignore the result.
template <class... A>
bool LuaMediator::CallHook(const ScriptFunction& hook, std::string_view function, const A&... args) const {
    try {
        hook.Call(args...);
    } catch (const std::exception& e) {
        Report(function, e.what());
        // A budget stop is recognised from the message text alone, so the text must arrive here
        // unaltered.
        return LuaEnv::IsBudgetStop(e.what());
    }
    return false;
}

std::string LuaMediator::ReportName() const {
    return ID().empty() ? m_name : ID();
}

void LuaMediator::Report(std::string_view function, std::string_view error) const {
    ReportScriptFailure(m_table.state(), "Lua module " + ReportName() + "." + std::string(function) +
                                             " failed: " + std::string(error));
}

// The view and component classes are registered without methods of their own, so that scripts can
// hold them. This runs for each runtime OpenLuaModuleHelpers sets up, so whatever is added here
// must bear being repeated.
void LuaMediator::BindScriptMembers() {
    ScriptClass::Of<LuaView>("LuaView");
    ScriptClass::Of<LuaUIComponent>("LuaUIComponent");
    ScriptClass& cls = ScriptClass::Of<LuaMediator>("LuaMediator");
    cls.AddMethod("RegisterEvent", &BoundRegisterEvent<&LuaMediator::RegisterEvent>);
    cls.AddMethod("RegisterEventParameter", &BoundRegisterEvent<&LuaMediator::RegisterEventParameter>);
    cls.AddMethod("RegisterEventParameterInt", &BoundRegisterEvent<&LuaMediator::RegisterEventParameterInt>);
    cls.AddMethod("RegisterEventParameterFloat",
                  &BoundRegisterEvent<&LuaMediator::RegisterEventParameterFloat>);
    cls.AddMethod("RegisterEventParameterDouble",
                  &BoundRegisterEvent<&LuaMediator::RegisterEventParameterDouble>);
    cls.AddMethod("RegisterEventParameterBool",
                  &BoundRegisterEvent<&LuaMediator::RegisterEventParameterBool>);
    cls.AddMethod("RegisterEventParameterString",
                  &BoundRegisterEvent<&LuaMediator::RegisterEventParameterString>);
}

// --- LuaUIItem ---

void LuaUIItem::InitFromCopy() {
    // Does nothing once Init has run, even if it failed, so a broken script is not run again at
    // every use.
    if (!m_initDone && !copiedScript.empty()) {
        // SetContent or an event may come before Awake, so the component is looked up here as
        // well.
        m_luaUIComponent = engine::Handle<LuaUIComponent>(gameObject().GetComponent<LuaUIComponent>());
        Init(copiedScript);
    }
}

// Takes one of two routes. An item that already carries bytes builds its table at once, or skips
// that if an earlier use did it; one without bytes loads the script from its component's path and
// then becomes the template.
void LuaUIItem::Awake() {
    m_luaUIComponent = engine::Handle<LuaUIComponent>(gameObject().GetComponent<LuaUIComponent>());
    if (!copiedScript.empty()) {
        InitFromCopy();
        return;
    }
    const LuaUIComponent* component = m_luaUIComponent.Get();
    // Made from a list's template, so nobody hands it the catalogue.
    auto* catalogue = framework::ContextOf(*this).get<ModuleInfoProxy>();
    ResourceManager* loader = catalogue != nullptr ? catalogue->services().loader : nullptr;
    if (component == nullptr || component->luaScriptPath.empty() || loader == nullptr) {
        Report("Init", component == nullptr ? "no LuaUIComponent" : "no script path or no asset loader");
        return;
    }
    const std::string path = component->luaScriptPath;
    // The load can outlast the item, so the callback holds a handle and checks it instead of
    // capturing this.
    loader->GetResourceByPathAsync(
        path, ResourceCallback([self = engine::Handle<LuaUIItem>(this), path](const AsyncResourcePtr& ar) {
            LuaUIItem* item = self.Get();
            if (item == nullptr) {
                return;
            }
            // A failed load and a resource without text both end up as nullopt and are reported
            // alike.
            const auto text = ar ? ar->text() : std::nullopt;
            if (!text) {
                item->Report("Init", "script " + path + " could not be loaded");
                return;
            }
            // Init stores these bytes in copiedScript, which is what lets later copies skip the
            // load.
            item->Init(std::vector<std::uint8_t>(text->begin(), text->end()));
            // The loaded item is the template its list copies.
            item->gameObject().SetActive(false);
        }));
}

// The bytes and the done flag are set before anything can fail, so every early return below still
// counts as the one attempt. A previous table is released first.
void LuaUIItem::Init(std::vector<std::uint8_t> bytes) {
    copiedScript = std::move(bytes);
    m_initDone = true;
    m_luaTable.Release();
    auto* scripts = framework::ContextOf(*this).proxy<LuaScriptProxy>();
    if (scripts == nullptr) {
        Report("Init", "no script runtime");
        return;
    }
    try {
        m_luaTable = scripts->CreateTableByByte(gameObject().name(), copiedScript);
    } catch (const std::exception& e) {
        Report("Init", e.what());
        return;
    }
    // The table is lent before the component's Init, because that writes the named items through
    // it.
    if (LuaUIComponent* component = m_luaUIComponent.Get()) {
        component->luaTable = m_luaTable.Ref();
        component->Init();
    }
    // Owner is set only if the parent's table exists at this moment; it is not filled in later.
    if (const LuaUIComponent* parent = parentComponent.Get(); parent != nullptr && parent->luaTable) {
        m_luaTable.SetField("Owner", parent->luaTable);
    }
    m_isReadyFunc = m_luaTable.GetFunction("IsReady");
    m_setContentFunc = m_luaTable.GetFunction("SetContent");
}

bool LuaUIItem::IsReady() const {
    // No bytes means the script has not arrived yet, or its load failed.
    if (copiedScript.empty()) {
        return false;
    }
    return AskScriptIsReady(m_isReadyFunc, [this](std::string_view error) { Report("IsReady", error); });
}

void LuaUIItem::SetContent(int index, const framework::Body& data) {
    // A list may fill a copy that was never active, so the table is built here if need be. Without
    // a SetContent function the data is dropped silently.
    InitFromCopy();
    if (!m_setContentFunc) {
        return;
    }
    WithBodyValue(data, [&](const auto&... value) {
        try {
            m_setContentFunc.Call(index, value...);
        } catch (const std::exception& e) {
            Report("SetContent", e.what());
        }
    });
}

bool LuaUIItem::OnEvent(std::string_view sender, framework::UIArgs /*args*/) {
    InitFromCopy();
    // Only the item script's own functions answer, never a global of the runtime.
    if (!m_luaTable.HasOwnFunction(sender)) {
        return false;
    }
    try {
        m_luaTable.CallFunction(sender);
    } catch (const std::exception& e) {
        Report(sender, e.what());
    }
    // The event counts as answered even when the script function threw, so the surrounding screen
    // does not handle it a second time.
    return true;
}

// Not a pure query: on a copy's first use it builds the table, which runs the item's script.
bool LuaUIItem::HandlesEvent(std::string_view sender) {
    InitFromCopy();
    return m_luaTable.HasOwnFunction(sender);
}

// The done flag stays set, so a call arriving after this does not build the table again.
void LuaUIItem::OnDestroy() {
    m_isReadyFunc.Release();
    m_setContentFunc.Release();
    m_luaTable.Release();
}

void LuaUIItem::Report(std::string_view function, std::string_view error) const {
    ReportScriptFailure(m_luaTable.state(), "Lua item " + gameObject().name() + "." + std::string(function) +
                                                " failed: " + std::string(error));
}

void LuaUIItem::BindScriptMembers() {
    ScriptClass::Of<LuaUIItem>("LuaUIItem").AddMethod("SetContent", &BoundSetContent);
}

// --- registration ---

void RegisterLuaModuleTemplateTypes(engine::templates::TemplateTypes& types) {
    // The strings are the keys by which templates name these types and fields, so renaming one
    // breaks the templates that use it.
    types.Add<LuaView>("LuaView");
    types.Add<LuaUIComponent>("LuaUIComponent")
        .Field("items", &LuaUIComponent::items)
        .Field("itemNames", &LuaUIComponent::itemNames)
        .Field("luaScriptPath", &LuaUIComponent::luaScriptPath);
    types.Add<LuaUIItem>("LuaUIItem")
        .Field("parentComponent", &LuaUIItem::parentComponent)
        .Field("copiedScript", &LuaUIItem::copiedScript);
}

void OpenLuaModuleHelpers(LuaEnv& env, const framework::Context& context) {
    LuaMediator::BindScriptMembers();
    LuaUIItem::BindScriptMembers();
    lua_State* L = env.state();
    // Restores the stack height on every way out, including the throw below, since lua_getglobal
    // leaves a value behind in either case.
    lua::StackGuard guard(L);
    if (lua_getglobal(L, "LuaHelper") != LUA_TTABLE) {
        throw ScriptError("the LuaHelper table is not open");
    }
    // The registry pointer may be null and is stored as it is; ShowModule and AddChild check it
    // when called.
    lua_pushlightuserdata(L, context.registryOrNull());
    // The functions above report bad arguments by throwing C++ exceptions, so they are registered
    // through lua::Guarded and not directly. The closure takes the pointer off the stack, which
    // leaves the LuaHelper table at -2 for the setfield.
    lua_pushcclosure(L, &lua::Guarded<ShowModule>, 1);
    lua_setfield(L, -2, "ShowModule");
    lua_pushlightuserdata(L, context.registryOrNull());
    lua_pushcclosure(L, &lua::Guarded<AddChild>, 1);
    lua_setfield(L, -2, "AddChild");
    // SetText works only on the component it is given, so it needs no registry upvalue.
    lua_pushcfunction(L, &lua::Guarded<SetText>);
    lua_setfield(L, -2, "SetText");
}

}  // namespace kestrow::app
