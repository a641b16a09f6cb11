#include "shell/Client.h"

#include <array>
#include <string>
#include <string_view>

#include "app/account/SocialButtons.h"
#include "app/assets/FileHelper.h"
#include "app/assets/ResourceManager.h"
#include "app/events/EventNames.h"
#include "app/login/HallLoginModule.h"
#include "app/modules/LuaModule.h"
#include "app/modules/ModuleTemplateTypes.h"
#include "app/ui/UITemplateTypes.h"
#include "app/util/BillingService.h"
#include "battle/actions/ActionTemplateTypes.h"
#include "battle/hud/HudClasses.h"
#include "battle/player/BattleTemplateTypes.h"
#include "battle/player/PlayerHudClasses.h"
#include "battle/session/GamePlayLoginModule.h"
#include "battle/session/MatchModuleClasses.h"
#include "battle/session/SceneMarkers.h"
#include "config/local/GameConfig.h"
#include "diagnostics/DeveloperToolClasses.h"
#include "diagnostics/GameStateLogModule.h"
#include "diagnostics/Logger.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/UiTemplateTypes.h"
#include "framework/events/EventManager.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/UIMediator.h"
#include "framework/ui/StackProxy.h"
#include "hall/arsenal/ArsenalModuleClasses.h"
#include "hall/missions/MissionsSetup.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shell/ShellFaces.h"
#include "hall/shell/ShellModuleClasses.h"
#include "hall/shop/ShopModuleClasses.h"
#include "hall/social/SocialModuleClasses.h"
#include "net/manager/InstallNetworking.h"
#include "net/manager/NetworkManager.h"
#include "presentation/PresentationServices.h"
#include "shell/GameManager.h"
#include "shell/run/RunDrivers.h"
#include "tutorial/BattleTutorialModule.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::app {
namespace {

// The entry component's state for the hall shell, and the own-account proxy's function locks
// (none while it is not registered).
class EntryShellFacts final : public hall::IShellAccount {
public:
    explicit EntryShellFacts(framework::GameFacade& registry) : m_registry(registry) {}

    bool isInHall() const override {
        const AbstractState* state = CurrentState();
        return state != nullptr && state->Id() == GameStateId::MainUI;
    }
    bool isInBattle() const override {
        const AbstractState* state = CurrentState();
        return state != nullptr && state->IsBattle();
    }
    data::LockFunctionData* GetLockFunction(std::int32_t id) override {
        // Asked only when an unlock pop-up opens; the proxy comes and goes with the start-up.
        auto* account = m_registry.GetProxy<hall::MainPlayerProxy>();
        return account != nullptr ? account->FindLockFunction(id) : nullptr;
    }

private:
    const AbstractState* CurrentState() const {
        const GameManager* game = GameManager::In(m_registry);
        return game != nullptr ? game->currentGameState() : nullptr;
    }

    framework::GameFacade& m_registry;
};

using TypesStep = void (*)(engine::templates::TemplateTypes&);
using ClassesStep = void (*)(ModuleClassTable&);

// The module classes the entry's own modules need: the navigation stack and the logins' modules.
void AddEntryModuleClasses(ModuleClassTable& classes) {
    classes.AddLogic<framework::StackController>("StackController");
    classes.AddLogic<HallLoginModule>("HallLoginModule");
    classes.AddLogic<GameStateLogModule>("GameStateLogModule");
    classes.AddLogic<battle::GamePlayLoginModule>("GamePlayLoginModule");
}

// One row per area: what its templates may hold, then which module classes the catalogue may name
// of it. The rows run in layer order, each its types before its classes.
struct AreaRow {
    std::string_view area;
    std::array<TypesStep, 5> types{};
    std::array<ClassesStep, 2> classes{};
};

constexpr AreaRow kAreas[] = {
    {"app",
     {&engine::ui::RegisterUiTemplateTypes, &RegisterModuleTemplateTypes, &RegisterUiRootTemplateTypes,
      &ui::RegisterUiKitTemplateTypes, &RegisterLuaModuleTemplateTypes},
     {&AddModuleClasses, &AddEntryModuleClasses}},
    {"app/account",
     {&RegisterAccountTemplateTypes, &presentation::RegisterPresentationTemplateTypes},
     {&AddAccountModuleClasses}},
    {"hall/shell", {&hall::RegisterShellTemplateTypes}, {&hall::AddShellModuleClasses}},
    {"hall/arsenal", {&hall::RegisterArsenalTemplateTypes}, {&hall::AddArsenalModuleClasses}},
    {"hall/shop", {&hall::RegisterShopTemplateTypes}, {&hall::AddShopModuleClasses}},
    {"hall/missions", {&hall::RegisterMissionTemplateTypes}, {&hall::AddMissionModuleClasses}},
    {"hall/social", {&hall::RegisterSocialTemplateTypes}, {&hall::AddSocialModuleClasses}},
    {"battle/player",
     {&battle::RegisterPlayerHudTemplateTypes, &battle::RegisterBattleTemplateTypes,
      &battle::RegisterActionTemplateTypes},
     {&battle::AddPlayerHudModuleClasses}},
    {"battle/hud", {&battle::RegisterBattleHudTemplateTypes}, {&battle::AddBattleHudModuleClasses}},
    {"battle/session",
     {&battle::RegisterMatchTemplateTypes, &battle::RegisterSceneMarkerTemplateTypes},
     {&battle::AddMatchModuleClasses}},
    {"tutorial", {&tutorial::RegisterTutorialTemplateTypes}, {&tutorial::AddTutorialModuleClasses}},
    {"diagnostics",
     {&diagnostics::RegisterDeveloperToolTemplateTypes},
     {&diagnostics::AddDeveloperToolModuleClasses}},
};

void RegisterAreas(engine::templates::TemplateTypes& types, ModuleClassTable& classes) {
    for (const AreaRow& row : kAreas) {
        for (TypesStep step : row.types) {
            if (step != nullptr) {
                step(types);
            }
        }
        for (ClassesStep step : row.classes) {
            if (step != nullptr) {
                step(classes);
            }
        }
    }
}

// Every module that opens or closes says so in the debug log.
void LogModules(framework::EventManager& bus) {
    bus.RegisterT<std::string>(framework::ModuleEvent::Open,
                               framework::Callback<const std::string&>(
                                   [](const std::string& id) { engine::LogInfo("Module: open " + id); }));
    bus.RegisterT<std::string>(framework::ModuleEvent::Close,
                               framework::Callback<const std::string&>(
                                   [](const std::string& id) { engine::LogInfo("Module: close " + id); }));
}

}  // namespace

std::filesystem::path PersistentBundleFolder(const std::filesystem::path& persistentFolder) {
    return persistentFolder / "AssetBundles" / kPlatformFolder;
}

Client::CurrentScope::CurrentScope(Client& client)
    : m_engine(client.engine()), m_previousRegistry(framework::RegistryBase::Current()) {
    framework::RegistryBase::MakeCurrent(client.m_registry.get());
}

Client::CurrentScope::~CurrentScope() {
    framework::RegistryBase::MakeCurrent(m_previousRegistry);
}

void Client::Frame() {
    const CurrentScope current(*this);
    m_engine->Frame();
}

Client::Client(engine::EngineConfig config, StartupSettings settings)
    : m_engine(std::make_unique<engine::Engine>(std::move(config))),
      m_registry(std::make_unique<framework::GameFacade>()),
      m_startup(std::make_shared<StartupServices>()) {
    // Current from here on (engine and registry), until another client takes over.
    framework::RegistryBase::MakeCurrent(m_registry.get());
    m_registry->SetEngine(m_engine.get());
    m_registry->Init(net::InstallNetworking());
    // Every registration and send is held against the event table from here on.
    if (auto* bus = m_registry->GetManager<framework::EventManager>()) {
        bus->UseTable(event::EventKindTable());
    }
    // Before anything reads a setting or a document: the start-up's first screens already do.
    if (const std::filesystem::path folder(m_engine->application().persistentDataPath); !folder.empty()) {
        FileHelper(PersistentBundleFolder(folder)).InstallLocalData();
    }
    if (auto* bus = m_registry->GetManager<framework::EventManager>()) {
        LogModules(*bus);
    }
    m_shellFacts = std::make_shared<EntryShellFacts>(*m_registry);
    hall::SetShellAccount(m_shellFacts);
    m_billing = std::make_shared<DesktopBillingService>();
    SetBillingService(m_billing);
    // The built-in settings until the start-up applies the local configuration file.
    config::GameConfig::CreateInstance();
    net::NetworkManager::CreateInstance();
    // The loader serves the content folder from the start (the loading screen) and turns to the
    // bundles once the start-up chain has initialised it.
    m_startup->settings = std::move(settings);
    RegisterAreas(m_engine->templateTypes(), m_startup->moduleClasses);
    if (m_startup->settings.storage) {
        m_startup->storage = std::make_shared<ResourcesController>(
            *m_startup->settings.storage, m_engine->webRequests(), m_engine->content());
    }
    m_startup->loader =
        std::make_shared<ResourceManager>(m_startup->storage, m_engine->content(), m_engine->clock());
    // The entry component steps the registry in its frame; the registry made above is the one
    // it finds, so its own creation of one is skipped.
    auto& entry = engine::GameObject::Create("GameManager");
    entry.AddComponent<Logger>();
    entry.AddComponent<GameManager>().SetStartup(m_startup);
    AttachRunDrivers(entry, m_registry->context(), m_startup);
    engine::Object::DontDestroyOnLoad(&entry);
}

Client::~Client() {
    framework::RegistryBase* const previous =
        framework::RegistryBase::Current() == m_registry.get() ? nullptr : framework::RegistryBase::Current();
    {
        const engine::Engine::CurrentScope engineCurrent(*m_engine);
        framework::RegistryBase::MakeCurrent(m_registry.get());
        // The network first: its connections and handlers go while the registry still serves them.
        net::NetworkManager::DestroyInstance();
        m_registry->Destroy();
        // Cleared before the registry is freed, so nothing freed with it reaches back into it.
        framework::RegistryBase::MakeCurrent(nullptr);
        m_registry.reset();
        // The settings, the tables and the language service are the registry's: they went with it.
        // The loader before the engine whose content and clock it reads.
        m_startup.reset();
    }
    m_engine.reset();
    framework::RegistryBase::MakeCurrent(previous);
}

net::NetworkManager& Client::network() {
    return *m_registry->GetManager<net::NetworkManager>();
}

GameManager& Client::entry() {
    return *GameManager::In(*m_registry);
}

}  // namespace kestrow::app
