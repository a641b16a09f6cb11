#pragma once
// The module catalogue: which classes, view asset and UI layer make the module of an id, and the
// hall and battle-HUD creation orders. Three sources are merged: the modules declared in code
// (OnInit), the catalogue file and the script id list (InitLuaModuleInfo).

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/assets/ResourceManager.h"
#include "app/base/Proxy.h"
#include "app/modules/ModuleCatalogueFile.h"
#include "app/modules/ModuleClasses.h"
#include "app/modules/Modules.h"
#include "engine/Transform.h"
#include "engine/templates/TemplateTypes.h"
#include "framework/base/LifetimeToken.h"
#include "framework/tasks/IRoutine.h"
#include "framework/tasks/Routine.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

// What module registration reaches besides the catalogue; given by the composition root.
struct ModuleServices {
    ResourceManager* loader = nullptr;
    const engine::templates::TemplateTypes* templateTypes = nullptr;
    const ModuleClassTable* classes = nullptr;
    // The scene's node of a UI layer (0 the screens, 2 the loading layer), or null.
    std::function<engine::Transform*(int layer)> uiLayer;
    // The root under the UI's 3D camera, where views put their camera-space twins, or null.
    std::function<engine::Transform*()> cameraUiRoot;
};

class ModuleInfoProxy : public Proxy {
public:
    static constexpr std::string_view UI_PREFAB_ROOT = "UI/Prefabs/";
    static constexpr std::string_view MODULE_INFO_FILE_PATH = "Preload/ModuleInfo";
    static constexpr std::string_view EMODULE_FILE_PATH = "LuaScript/UI/EModule";

    // One registered module.
    struct ModuleInfoItem {
        std::string type;                     // the module id
        const ViewClass* viewType = nullptr;  // none for logic modules
        const ControllerClass* moduleType = nullptr;
        std::string viewPath;
        int layer = 0;
    };

    explicit ModuleInfoProxy(ModuleServices services);

    const ModuleServices& services() const {
        KESTROW_PATCHABLE(ModuleInfoProxy, services);
        return m_services;
    }

    void OnInit() override;
    KESTROW_BASE_CALL(Proxy, OnInit)

    // Stores an entry under `type`, replacing an earlier one of that id.
    void RegisterModuleInfo(const ControllerClass& moduleType, const ViewClass* viewType,
                            const std::string& type, const std::string& viewPath, int layer);
    const ModuleInfoItem* GetModuleInfo(std::string_view module) const;
    // The module's mediator is a screen of the navigation stack; false for pop-ups, logic modules
    // and unknown ids.
    bool IsStackModule(std::string_view module) const;
    // The module is made with the hall (its place is in the hall creation order).
    bool IsHallModule(std::string_view module) const;
    // The known id of that name; NONE for an empty or unknown one.
    std::string GetModuleID(std::string_view module) const;
    static constexpr const auto& CSModules() { return Modules::kAll; }

    // Loads the script id list, then `loadedAction`.
    void InitModuleEnum(std::function<void()> loadedAction);
    // The code ids, then the ids of `text` (absent: none) not yet known.
    void InitModuleEnum(const std::optional<std::string_view>& text);

    // The start-up task: reads the catalogue file and ends once the catalogue is ready.
    framework::TaskPtr InitLuaModuleInfo();
    void OnModuleInfoLoaded(const AsyncResourcePtr& ar);
    bool IsReady() const {
        KESTROW_PATCHABLE(ModuleInfoProxy, IsReady);
        return m_isReady && !m_moduleInfoDict.empty();
    }

    // Registers the modules of creation order `type` (0 hall, 1 battle HUD) in controller group
    // `type`, one after another, moving the loading bar; `breakFunc` true stops it.
    framework::TaskPtr WaitForCreateModule(std::string desc, float beginProgress, float endProgress, int type,
                                           std::function<bool()> breakFunc);

    // Registers the catalogue's module `module` over the view found below `parent` at its view
    // path; nothing for an id without a view class or a view that is not there.
    void RegisterModule(const std::string& module, engine::Transform* parent);
    // The same, ending once the mediator is ready.
    framework::Routine RegisterModuleAsync(std::string module, engine::Handle<engine::Transform> parent);
    // Registers the catalogue's logic module `module` (no view).
    void RegisterModule(const std::string& module);
    // Unregisters `module` and unloads its view template.
    void UnRegisterModule(const std::string& module);

    // [0] hall order, [1] HUD order; holes hold NONE. Absent until the catalogue file is read.
    const std::optional<std::array<std::vector<std::string>, 2>>& createOrderInfo() const {
        KESTROW_PATCHABLE(ModuleInfoProxy, createOrderInfo);
        return m_createOrderInfo;
    }
    std::size_t ModuleCount() const {
        KESTROW_PATCHABLE(ModuleInfoProxy, ModuleCount);
        return m_moduleInfoDict.size();
    }

private:
    void ReadCatalogue(const std::optional<std::string_view>& text);
    // The mediator over the view below `parent`, registered; null when none could be made.
    framework::ControllerBase* RegisterView(const std::string& module, engine::Transform* parent);
    // The body of RegisterModuleAsync: a coroutine cannot open with the patch prologue.
    framework::Routine RegisterModuleRoutine(std::string module, engine::Handle<engine::Transform> parent);

    ModuleServices m_services;
    // The classes of every Lua entry: the view is a LuaView; the mediator is made from the
    // view's script by the registration, never by the class.
    ViewClass m_luaView;
    ControllerClass m_luaMediator;
    std::unordered_map<std::string, std::string> m_moduleEnumDict;
    std::optional<std::array<std::vector<std::string>, 2>> m_createOrderInfo;
    std::map<std::string, ModuleInfoItem, std::less<>> m_moduleInfoDict;
    bool m_isReady = false;
    framework::LifetimeToken m_lifetime;
};

}  // namespace kestrow::app
