/*
 * Keeps the table from module id to classes, view path and layer, and creates modules from it.
 * OnInit enters the modules declared in code; InitLuaModuleInfo then loads the catalogue text, the
 * script id list, and only after that reads the catalogue, because its ids are checked against the
 * list. Reading also builds two creation orders, hall and battle HUD, which WaitForCreateModule
 * walks one module at a time. Work that finishes later carries a lifetime watch and must test it
 * before touching the proxy. The register methods look an entry up, build its controller and hand
 * it to the registry.
 */
#include "app/modules/ModuleInfoProxy.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/events/GameState.h"
#include "app/modules/LuaModule.h"
#include "app/modules/TaskExtends.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "framework/tasks/Routine.h"
#include "framework/tasks/Tasks.h"

namespace kestrow::app {
namespace {

// Modules that live outside the catalogue file, declared in this order. A row whose classes the
// class table does not hold (their subsystem is not part of this build) is reported and skipped.
struct CodeModule {
    std::string_view id;
    // Looked up among the controller classes, which hold mediators and logic modules alike.
    std::string_view moduleType;
    std::string_view viewType;  // empty: a logic module
    // Stored as written, without the prefab root that PrefabPath puts before catalogue paths, so a
    // row that needs the root has to spell it out.
    std::string_view viewPath;
};
constexpr CodeModule kCodeModules[] = {
    {Modules::UIStack, "StackController", "", ""},
    {Modules::Account, "AccountModule", "", ""},
    {Modules::GameStateLog, "GameStateLogModule", "", ""},
    {Modules::HallLogin, "HallLoginModule", "", ""},
    {Modules::EventAction, "EventActionModule", "", ""},
    {Modules::EventForProxy, "EventForProxyModule", "", ""},
    {Modules::Reddot, "ReddotModule", "", ""},
    {Modules::GameplayLogin, "GamePlayLoginModule", "", ""},
    {Modules::RobotDebug, "RobotDebugModule", "", ""},
    {Modules::GameplayTips, "GameplayTipsModule", "GameplayTipsView", "UI/Prefabs/Others/GameplayTipsView"},
    {Modules::Loading, "LoadingModule", "LoadingView", "BattleLoading"},
    {Modules::LoadingMatch, "LoadingMatchModule", "LoadingMatchView", "UI/Prefabs/Others/LoadingMatch"},
    {Modules::MessageBox, "MessageBoxModule", "MessageBoxView", "MessBoxManager"},
    {Modules::ChooseCharacter, "ChooseCharacterModule", "ChooseCharacterView",
     "UI/Prefabs/AfterLoading/ChooseCharacter"},
    {Modules::NoviceChoice, "NoviceChoiceModule", "NoviceChoiceView",
     "UI/Prefabs/AfterLoading/NoviceChoiceSkip"},
    {Modules::Login, "LoginModule", "LoginView", "UI/Prefabs/Login/LoginView"},
};

void Report(const std::string& problem) {
    engine::LogWarning("Modules: " + problem);
}

// "UI/Prefabs/" joined with a file path.
std::string PrefabPath(const std::string& path) {
    std::string joined(ModuleInfoProxy::UI_PREFAB_ROOT);
    std::string_view rest(path);
    // Leading slashes are dropped so that the join never doubles them: "/Hall/Main" and
    // "Hall/Main" both give "UI/Prefabs/Hall/Main".
    while (!rest.empty() && rest.front() == '/') {
        rest.remove_prefix(1);
    }
    joined += rest;
    return joined;
}

// Places `id` at `index`, growing the list with Modules::NONE as needed: index 3 in an empty list
// gives three placeholders and then the id. The index must not be negative, which the callers
// check. A second id for the same index replaces the first.
void PutAt(std::vector<std::string>& order, int index, const std::string& id) {
    while (static_cast<int>(order.size()) <= index) {
        order.emplace_back(Modules::NONE);
    }
    order[static_cast<std::size_t>(index)] = id;
}

}  // namespace

ModuleInfoProxy::ModuleInfoProxy(ModuleServices services)
    : m_services(std::move(services)),
      m_luaView{"LuaView",
                [](engine::GameObject& obj) -> framework::ViewBase* { return obj.GetComponent<LuaView>(); }},
      m_luaMediator{"LuaMediator", true, true, [](framework::ViewBase*) { return nullptr; }} {
    KESTROW_PATCHABLE_CONSTRUCTOR(ModuleInfoProxy, m_services);
}

void ModuleInfoProxy::OnInit() {
    KESTROW_PATCHABLE(ModuleInfoProxy, OnInit);
    Proxy::OnInit();
    // Starting from an empty table lets a repeated OnInit drop earlier entries, catalogue ones
    // included, and it ends every pointer GetModuleInfo has handed out.
    m_moduleInfoDict.clear();
    std::string missing;
    for (const CodeModule& row : kCodeModules) {
        const ControllerClass* controller =
            m_services.classes != nullptr ? m_services.classes->FindController(row.moduleType) : nullptr;
        const ViewClass* view = row.viewType.empty() || m_services.classes == nullptr
                                    ? nullptr
                                    : m_services.classes->FindView(row.viewType);
        // A row naming a view needs both classes; a logic row needs just its controller. Without a
        // class table every row ends up in the missing list.
        if (controller == nullptr || (!row.viewType.empty() && view == nullptr)) {
            missing += missing.empty() ? "" : ", ";
            missing += row.id;
            continue;
        }
        RegisterModuleInfo(*controller, view, std::string(row.id), std::string(row.viewPath), 0);
    }
    if (!missing.empty()) {
        engine::LogInfo("Modules: not part of this build (no class registered): " + missing);
    }
}

// A later registration under the same id replaces the earlier one. The two classes are kept as
// pointers, not copied, so they have to outlive the table entry; those from ModuleClassTable live
// in map nodes, which do not move when more classes are added.
void ModuleInfoProxy::RegisterModuleInfo(const ControllerClass& moduleType, const ViewClass* viewType,
                                         const std::string& type, const std::string& viewPath, int layer) {
    KESTROW_PATCHABLE(ModuleInfoProxy, RegisterModuleInfo, moduleType, viewType, type, viewPath, layer);
    m_moduleInfoDict.insert_or_assign(type, ModuleInfoItem{type, viewType, &moduleType, viewPath, layer});
}

// Gives null for an unknown id. The pointer leads into the table itself, so registering the same
// id again changes what it shows.
const ModuleInfoProxy::ModuleInfoItem* ModuleInfoProxy::GetModuleInfo(std::string_view module) const {
    KESTROW_PATCHABLE(ModuleInfoProxy, GetModuleInfo, module);
    auto it = m_moduleInfoDict.find(module);
    return it != m_moduleInfoDict.end() ? &it->second : nullptr;
}

bool ModuleInfoProxy::IsStackModule(std::string_view module) const {
    KESTROW_PATCHABLE(ModuleInfoProxy, IsStackModule, module);
    const ModuleInfoItem* info = GetModuleInfo(module);
    return info != nullptr && info->moduleType != nullptr && info->moduleType->isStackScreen;
}

// True for ids in the hall creation order, so a hall module whose indexHall is negative does not
// count. Until a catalogue has been read the answer is false for every module.
bool ModuleInfoProxy::IsHallModule(std::string_view module) const {
    KESTROW_PATCHABLE(ModuleInfoProxy, IsHallModule, module);
    if (!m_createOrderInfo || module.empty()) {
        return false;
    }
    const std::vector<std::string>& hall = (*m_createOrderInfo)[0];
    return std::find(hall.begin(), hall.end(), module) != hall.end();
}

// Works as a membership test: the dictionary maps each known id to itself, and anything else
// becomes Modules::NONE. It depends on InitModuleEnum having filled the dictionary.
std::string ModuleInfoProxy::GetModuleID(std::string_view module) const {
    KESTROW_PATCHABLE(ModuleInfoProxy, GetModuleID, module);
    if (module.empty()) {
        return std::string(Modules::NONE);
    }
    auto it = m_moduleEnumDict.find(std::string(module));
    return it != m_moduleEnumDict.end() ? it->second : std::string(Modules::NONE);
}

// Loads the script id list, fills the dictionary and then runs `loadedAction`, which must hold a
// callable. Without a loader this all happens before the call returns. If the proxy is gone when
// the resource arrives, the action is not run, so callers may capture `this` in it.
void ModuleInfoProxy::InitModuleEnum(std::function<void()> loadedAction) {
    KESTROW_PATCHABLE_OVERLOAD(
        ModuleInfoProxy,
        static_cast<void (ModuleInfoProxy::*)(std::function<void()>)>(&ModuleInfoProxy::InitModuleEnum),
        "InitModuleEnum", loadedAction);
    if (m_services.loader == nullptr) {
        InitModuleEnum(std::nullopt);
        loadedAction();
        return;
    }
    m_services.loader->GetResourceByPathAsync(
        EMODULE_FILE_PATH,
        [this, watch = m_lifetime.Watch(), action = std::move(loadedAction)](const AsyncResourcePtr& ar) {
            if (watch.Expired()) {
                return;
            }
            // A failed load arrives as a null resource and is passed on as no text, so the action
            // still runs with the built-in ids in place.
            InitModuleEnum(ar ? ar->text() : std::nullopt);
            action();
        });
}

void ModuleInfoProxy::InitModuleEnum(const std::optional<std::string_view>& text) {
    KESTROW_PATCHABLE_OVERLOAD(ModuleInfoProxy,
                               static_cast<void (ModuleInfoProxy::*)(const std::optional<std::string_view>&)>(
                                   &ModuleInfoProxy::InitModuleEnum),
                               "InitModuleEnumFromText", text);
    m_moduleEnumDict.clear();
    // Built-in ids go in before the text is looked at, so they are known even when the script list
    // is missing.
    for (std::string_view id : CSModules()) {
        m_moduleEnumDict.emplace(id, id);
    }
    if (!text) {
        Report("the script module id list is missing");
        return;
    }
    for (std::string& id : ReadModuleIdList(*text, Report)) {
        // An id already present is left as it is, so overlap between the two sources or a repeat
        // within the list does no harm.
        m_moduleEnumDict.emplace(id, id);
    }
}

framework::TaskPtr ModuleInfoProxy::InitLuaModuleInfo() {
    KESTROW_PATCHABLE(ModuleInfoProxy, InitLuaModuleInfo);
    // The proxy and its watch are passed as parameters instead of captured: a coroutine copies its
    // parameters into its frame, while captures would die with the temporary lambda at the end of
    // this statement.
    return framework::MakeRoutine(
        [](ModuleInfoProxy* self, framework::LifetimeWatch watch) -> framework::Routine {
            if (self->m_services.loader != nullptr) {
                self->m_services.loader->GetResourceByPathAsync(MODULE_INFO_FILE_PATH,
                                                                [self, watch](const AsyncResourcePtr& ar) {
                                                                    if (!watch.Expired()) {
                                                                        self->OnModuleInfoLoaded(ar);
                                                                    }
                                                                });
            } else {
                self->OnModuleInfoLoaded(nullptr);
            }
            // The watch is tested first on each turn, since `self` may have been destroyed while
            // the routine was suspended.
            while (!watch.Expired() && !self->IsReady()) {
                // A catalogue that became ready empty (no file, no code modules) still ends the task.
                if (self->m_isReady) {
                    break;
                }
                co_yield nullptr;
            }
        }(this, m_lifetime.Watch()));
}

// Second step of loading: keeps the catalogue text, has the id list loaded and then reads the
// catalogue.
void ModuleInfoProxy::OnModuleInfoLoaded(const AsyncResourcePtr& ar) {
    KESTROW_PATCHABLE(ModuleInfoProxy, OnModuleInfoLoaded, ar);
    std::optional<std::string> text;
    if (ar) {
        if (auto t = ar->text()) {
            // An owned copy is needed because the id list may arrive in a later callback, when the
            // resource behind this view may be gone.
            text.emplace(*t);
        }
    }
    // Capturing bare `this` is enough here, as InitModuleEnum tests the lifetime watch before it
    // runs the action.
    InitModuleEnum([this, text = std::move(text)] {
        ReadCatalogue(text ? std::optional<std::string_view>(*text) : std::nullopt);
        // Set even when the catalogue text was missing; otherwise the task from InitLuaModuleInfo
        // could wait for ever.
        m_isReady = true;
    });
}

// Registers each usable catalogue entry and builds the creation orders. Without a text it returns
// early and leaves the table and any earlier orders as they were.
void ModuleInfoProxy::ReadCatalogue(const std::optional<std::string_view>& text) {
    if (!text) {
        Report("the module catalogue is missing");
        return;
    }
    // Slot 0 is the hall and slot 1 the battle HUD, the same numbers WaitForCreateModule takes as
    // `type`. Entries on layer 0 are gathered apart from the rest so that they can be placed
    // first.
    std::array<std::vector<std::string>, 2> orders;
    std::array<std::vector<std::string>, 2> otherLayers;
    for (const ModuleInfoFileItem& entry : ReadModuleInfoList(*text, Report)) {
        const ViewClass* view = entry.isLUA          ? &m_luaView
                                : m_services.classes ? m_services.classes->FindView(entry.viewType)
                                                     : nullptr;
        const ControllerClass* mediator = entry.isLUA ? &m_luaMediator
                                          : m_services.classes
                                              ? m_services.classes->FindController(entry.moduleType)
                                              : nullptr;
        const std::string id = GetModuleID(entry.eModule);
        // An entry must name a mediator, as a logic module has no view to be built over. The
        // report gives the first reason that applies, starting with the id.
        if (view == nullptr || mediator == nullptr || !mediator->needsView || id.empty()) {
            Report(fmt::format("catalogue entry {} skipped: {}", entry.eModule,
                               id.empty()            ? "unknown module id"
                               : view == nullptr     ? "unknown view class " + entry.viewType
                               : mediator == nullptr ? "unknown mediator class " + entry.moduleType
                                                     : entry.moduleType + " is not a mediator"));
            continue;
        }
        if (m_moduleInfoDict.contains(id)) {
            Report(fmt::format("catalogue entry {} replaces an earlier declaration", id));
        }
        RegisterModuleInfo(*mediator, view, id, PrefabPath(entry.path), entry.layer);
        auto& target = entry.layer == 0 ? orders : otherLayers;
        // Type 0 passes this test, type 1 the HUD test below, and type 2 both, so one entry can
        // stand in both orders at different positions. A negative index leaves the module
        // registered but out of the creation order.
        if (entry.isHall() && entry.indexHall >= 0) {
            PutAt(target[0], entry.indexHall, id);
        }
        if (entry.isHUD() && entry.indexHUD >= 0) {
            PutAt(target[1], entry.indexHUD, id);
        }
    }
    for (std::size_t i = 0; i < 2; ++i) {
        // Other layers follow layer 0 with their placeholders kept: A, B and then a gap, C become
        // A, B, gap, C. An index therefore counts within its own group, not in the final list.
        orders[i].insert(orders[i].end(), otherLayers[i].begin(), otherLayers[i].end());
    }
    // Assigned once complete, so readers of the orders never see a half-built one.
    m_createOrderInfo = std::move(orders);
}

// Creates the modules of one group in order, waiting for each before starting the next, and
// spreads the progress from `beginProgress` to `endProgress` over them. It ends at once when no
// catalogue has been read, when `type` is neither 0 nor 1, or when the group is empty.
framework::TaskPtr ModuleInfoProxy::WaitForCreateModule(std::string desc, float beginProgress,
                                                        float endProgress, int type,
                                                        std::function<bool()> breakFunc) {
    KESTROW_PATCHABLE(ModuleInfoProxy, WaitForCreateModule, desc, beginProgress, endProgress, type,
                      breakFunc);
    return framework::MakeRoutine([](ModuleInfoProxy* self, framework::LifetimeWatch watch, std::string desc,
                                     float begin, float end, int type,
                                     std::function<bool()> breakFunc) -> framework::Routine {
        if (watch.Expired() || !self->m_createOrderInfo || type < 0 ||
            type >= static_cast<int>(self->m_createOrderInfo->size())) {
            co_return;
        }
        // A copy: registering a module may re-read the catalogue.
        const std::vector<std::string> order = (*self->m_createOrderInfo)[static_cast<std::size_t>(type)];
        // Leaving here also keeps the division below from having a zero count.
        if (order.empty()) {
            co_return;
        }
        // Going from 0.2 to 0.6 with four slots gives a step of 0.1. The third slot (i = 2) passes
        // 0.4 and 0.3, and the last passes 0.5 as its upper value, one step short of the end.
        const float step = (end - begin) / static_cast<float>(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const std::string& id = order[i];
            // An empty slot creates nothing but still uses up its step, as the count includes it.
            if (id.empty()) {
                continue;
            }
            // Asked between modules, so a stop takes effect before the next one starts and does
            // not cut short the one in progress.
            if (breakFunc && breakFunc()) {
                co_return;
            }
            const float fi = static_cast<float>(i);
            std::vector<framework::TaskPtr> both{
                event::GameState::SetLoadProgress(self->context(), desc, id, begin + step * fi,
                                                  begin + step * (fi - 1.0f), 0.5f),
                TaskExtends::RegisterModule(self->context(), type, id)};
            co_yield framework::Task::All(both);
            // The proxy may have gone during the wait. The loop goes on to use self->context(), so
            // this test has to follow every resume.
            if (watch.Expired()) {
                co_return;
            }
        }
    }(this, m_lifetime.Watch(), std::move(desc), beginProgress, endProgress, type, std::move(breakFunc)));
}

namespace {

// Modules registered over a view of the scene are in no creation group.
constexpr int kSceneModuleGroup = -1;

}  // namespace

// Builds a mediator over a view that already exists below `parent` and registers it. Any miss on
// the way, from an unknown id to a view of another class, returns null with nothing registered.
// Logic modules end here too, as they have no view class.
framework::ControllerBase* ModuleInfoProxy::RegisterView(const std::string& module,
                                                         engine::Transform* parent) {
    auto* facade = context().registryOrNull();
    const ModuleInfoItem* entry = GetModuleInfo(module);
    if (entry == nullptr || facade == nullptr || parent == nullptr || entry->viewType == nullptr ||
        entry->moduleType == nullptr) {
        return nullptr;
    }
    engine::Transform* at = parent->Find(entry->viewPath);
    framework::ViewBase* view = at != nullptr ? entry->viewType->find(at->gameObject()) : nullptr;
    if (view == nullptr) {
        return nullptr;
    }
    // Null when `make` refuses the view or when the class is not a mediator; both are treated as a
    // failed registration.
    auto controller = std::dynamic_pointer_cast<framework::MediatorBase>(entry->moduleType->make(view));
    if (!controller) {
        return nullptr;
    }
    return facade->RegisterLogicController(module, controller, kSceneModuleGroup);
}

void ModuleInfoProxy::RegisterModule(const std::string& module, engine::Transform* parent) {
    KESTROW_PATCHABLE_OVERLOAD(ModuleInfoProxy,
                               static_cast<void (ModuleInfoProxy::*)(const std::string&, engine::Transform*)>(
                                   &ModuleInfoProxy::RegisterModule),
                               "RegisterModuleWithView", module, parent);
    RegisterView(module, parent);
}

// Takes its arguments by value because the routine it returns goes on using them after the
// caller's own are gone.
framework::Routine ModuleInfoProxy::RegisterModuleAsync(std::string module,
                                                        engine::Handle<engine::Transform> parent) {
    KESTROW_PATCHABLE(ModuleInfoProxy, RegisterModuleAsync, module, parent);
    return RegisterModuleRoutine(std::move(module), std::move(parent));
}

framework::Routine ModuleInfoProxy::RegisterModuleRoutine(std::string module,
                                                          engine::Handle<engine::Transform> parent) {
    framework::ControllerBase* registered = RegisterView(module, parent.Get());
    // A failed registration gives null here, and the routine then ends without waiting.
    auto* mediator = dynamic_cast<framework::MediatorBase*>(registered);
    if (mediator == nullptr) {
        co_return;
    }
    const std::weak_ptr<framework::ControllerBase> watch = mediator->weak_from_this();
    while (true) {
        // The strong reference spans the co_yield and is dropped at the end of each turn. A
        // mediator with no other owner left is thus freed on the next resume, the following lock
        // fails and the wait ends.
        const auto live = watch.lock();
        const auto* m = dynamic_cast<const framework::MediatorBase*>(live.get());
        if (m == nullptr || m->IsReady()) {
            co_return;
        }
        co_yield nullptr;
    }
}

// For logic modules, which ignore the view. A mediator class added through AddMediator returns
// null for a null view, so calling this with its id registers nothing.
void ModuleInfoProxy::RegisterModule(const std::string& module) {
    KESTROW_PATCHABLE_OVERLOAD(
        ModuleInfoProxy,
        static_cast<void (ModuleInfoProxy::*)(const std::string&)>(&ModuleInfoProxy::RegisterModule),
        "RegisterModule", module);
    auto* facade = context().registryOrNull();
    const ModuleInfoItem* entry = GetModuleInfo(module);
    if (entry == nullptr || facade == nullptr || entry->moduleType == nullptr) {
        return;
    }
    if (auto controller = entry->moduleType->make(nullptr)) {
        facade->RegisterLogicController(module, std::move(controller), kSceneModuleGroup);
    }
}

// Removes the controller first and then releases the view's resource. The table entry stays, so
// the module can be registered again later.
void ModuleInfoProxy::UnRegisterModule(const std::string& module) {
    KESTROW_PATCHABLE(ModuleInfoProxy, UnRegisterModule, module);
    if (auto* facade = context().registryOrNull()) {
        facade->UnRegisterLogicController(module);
    }
    const ModuleInfoItem* entry = GetModuleInfo(module);
    // Logic modules have an empty path and therefore nothing to unload.
    if (entry != nullptr && !entry->viewPath.empty() && m_services.loader != nullptr) {
        m_services.loader->UnloadResouce(entry->viewPath, true, true, true);
    }
}

}  // namespace kestrow::app
