#include "shell/Client.h"

#include "app/account/SocialButtons.h"
#include "app/assets/FileHelper.h"
#include "app/assets/ResourceManager.h"
#include "app/events/EventNames.h"
#include "app/login/HallLoginModule.h"
#include "app/modules/LuaModule.h"
#include "app/modules/ModuleTemplateTypes.h"
#include "app/modules/RunPresses.h"
#include "app/modules/UnattendedBoxes.h"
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
#include "diagnostics/ModuleTest.h"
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
#include "shell/PlayBattle.h"
#include "shell/PlayNewAccount.h"
#include "shell/PlayQuick.h"
#include "shell/PlayTeach.h"
#include "shell/RunPictures.h"
#include "tutorial/BattleTutorialModule.h"
#include "ui/UiKitTemplateTypes.h"

namespace kestrow::app {
namespace {

// The run's failure: the first one told is the one the run ends with.
std::function<void(std::string)> FailureOf(std::weak_ptr<StartupServices> services) {
    return [services = std::move(services)](std::string line) {
        if (auto live = services.lock(); live && !live->failure) {
            live->failure = std::move(line);
        }
    };
}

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
    // Every module that opens or closes says so in the debug log.
    if (auto* bus = m_registry->GetManager<framework::EventManager>()) {
        bus->RegisterT<std::string>(framework::ModuleEvent::Open,
                                    framework::Callback<const std::string&>([](const std::string& id) {
                                        engine::LogInfo("Module: open " + id);
                                    }));
        bus->RegisterT<std::string>(framework::ModuleEvent::Close,
                                    framework::Callback<const std::string&>([](const std::string& id) {
                                        engine::LogInfo("Module: close " + id);
                                    }));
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
    // What templates may hold and which module classes the catalogue may name.
    engine::ui::RegisterUiTemplateTypes(m_engine->templateTypes());
    RegisterModuleTemplateTypes(m_engine->templateTypes());
    RegisterUiRootTemplateTypes(m_engine->templateTypes());
    ui::RegisterUiKitTemplateTypes(m_engine->templateTypes());
    RegisterLuaModuleTemplateTypes(m_engine->templateTypes());
    AddModuleClasses(m_startup->moduleClasses);
    m_startup->moduleClasses.AddLogic<framework::StackController>("StackController");
    m_startup->moduleClasses.AddLogic<HallLoginModule>("HallLoginModule");
    m_startup->moduleClasses.AddLogic<GameStateLogModule>("GameStateLogModule");
    m_startup->moduleClasses.AddLogic<battle::GamePlayLoginModule>("GamePlayLoginModule");
    RegisterAccountTemplateTypes(m_engine->templateTypes());
    presentation::RegisterPresentationTemplateTypes(m_engine->templateTypes());
    AddAccountModuleClasses(m_startup->moduleClasses);
    hall::RegisterShellTemplateTypes(m_engine->templateTypes());
    hall::AddShellModuleClasses(m_startup->moduleClasses);
    hall::AddMissionModuleClasses(m_startup->moduleClasses);
    hall::RegisterArsenalTemplateTypes(m_engine->templateTypes());
    hall::AddArsenalModuleClasses(m_startup->moduleClasses);
    hall::RegisterShopTemplateTypes(m_engine->templateTypes());
    hall::AddShopModuleClasses(m_startup->moduleClasses);
    hall::RegisterMissionTemplateTypes(m_engine->templateTypes());
    hall::RegisterSocialTemplateTypes(m_engine->templateTypes());
    hall::AddSocialModuleClasses(m_startup->moduleClasses);
    battle::RegisterPlayerHudTemplateTypes(m_engine->templateTypes());
    battle::RegisterBattleTemplateTypes(m_engine->templateTypes());
    battle::RegisterActionTemplateTypes(m_engine->templateTypes());
    battle::AddPlayerHudModuleClasses(m_startup->moduleClasses);
    battle::RegisterBattleHudTemplateTypes(m_engine->templateTypes());
    battle::AddBattleHudModuleClasses(m_startup->moduleClasses);
    battle::RegisterMatchTemplateTypes(m_engine->templateTypes());
    battle::RegisterSceneMarkerTemplateTypes(m_engine->templateTypes());
    battle::AddMatchModuleClasses(m_startup->moduleClasses);
    tutorial::RegisterTutorialTemplateTypes(m_engine->templateTypes());
    tutorial::AddTutorialModuleClasses(m_startup->moduleClasses);
    diagnostics::RegisterDeveloperToolTemplateTypes(m_engine->templateTypes());
    diagnostics::AddDeveloperToolModuleClasses(m_startup->moduleClasses);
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
    engine::Handle<AutoLogin> press;
    if (m_startup->settings.autoLogin) {
        auto& login = entry.AddComponent<AutoLogin>();
        login.SetKind(*m_startup->settings.autoLogin);
        press = engine::Handle<AutoLogin>(&login);
    }
    engine::Handle<RunPictures> pictures;
    if (!m_startup->settings.snapshots.empty()) {
        auto& taker = entry.AddComponent<RunPictures>();
        taker.SetFolder(m_startup->settings.snapshots);
        taker.SetContext(m_registry->context());
        std::weak_ptr<StartupServices> services = m_startup;
        taker.SetReport([services](std::string_view line) {
            if (auto live = services.lock()) {
                live->Report(line);
            }
        });
        pictures = engine::Handle<RunPictures>(&taker);
    }
    engine::Handle<RunPresses> timed;
    if (!m_startup->settings.presses.empty() || !m_startup->settings.drags.empty()) {
        auto& presses = entry.AddComponent<RunPresses>();
        presses.SetPresses(m_startup->settings.presses);
        presses.SetDrags(m_startup->settings.drags);
        presses.SetInBattle([states = entry.GetComponent<GameManager>()->states()] {
            const auto live = states.lock();
            return live != nullptr && live->isInBattle();
        });
        presses.SetAtHome([context = m_registry->context()] { return HomeShowsAlone(context); });
        std::weak_ptr<StartupServices> services = m_startup;
        presses.SetReport([services](std::string_view line) {
            if (auto live = services.lock()) {
                live->Report(line);
            }
        });
        presses.SetOnRefused(FailureOf(services));
        timed = engine::Handle<RunPresses>(&presses);
    }
    if (m_startup->settings.playQuick) {
        auto& quick = entry.AddComponent<PlayQuick>();
        quick.SetBattleFrames(*m_startup->settings.playQuick);
        quick.SetFight(m_startup->settings.playFight);
        quick.SetSkills(m_startup->settings.playSkills);
        quick.SetContext(m_registry->context());
        std::weak_ptr<StartupServices> services = m_startup;
        quick.SetReport([services](std::string_view line) {
            if (auto live = services.lock()) {
                live->Report(line);
            }
        });
        quick.SetFail(FailureOf(services));
    }
    if (m_startup->settings.playBattle) {
        std::weak_ptr<StartupServices> services = m_startup;
        PlayBattleSettings play;
        play.frames = *m_startup->settings.playBattle;
        play.seed = m_startup->settings.playSeed;
        play.pictures = pictures;
        play.context = m_registry->context();
        play.report = [services](std::string_view line) {
            if (auto live = services.lock()) {
                live->Report(line);
            }
        };
        play.fail = FailureOf(services);
        auto& battle = entry.AddComponent<PlayBattle>();
        battle.SetSettings(std::move(play));
        // A new account's road to home comes first, its answers from the battle's generator (the
        // teaching battle first, or straight home); an account past it is home at once.
        PlayNewAccount::Choices choices;
        choices.character = battle.Choose(2);
        choices.teachingBattle = battle.Choose(2) == 1;
        auto road = std::make_shared<PlayNewAccount>(
            m_registry->context(), entry, std::move(choices),
            [services](std::string_view line) {
                if (auto live = services.lock()) {
                    live->Report(line);
                }
            },
            [pictures](std::string_view screen) {
                if (RunPictures* taker = pictures.Get()) {
                    taker->Request(screen);
                }
            });
        road->SetFail(FailureOf(services));
        battle.SetRoadToHome([road] {
            road->Step();
            return road->done();
        });
    }
    if (m_startup->settings.playTeach) {
        auto& teach = entry.AddComponent<PlayTeach>();
        teach.SetBattleFrames(*m_startup->settings.playTeach);
        teach.SetContext(m_registry->context());
        teach.SetOnSight([pictures](std::string_view overlay) {
            if (RunPictures* taker = pictures.Get()) {
                taker->Request(overlay);
            }
        });
        std::weak_ptr<StartupServices> services = m_startup;
        teach.SetReport([services](std::string_view line) {
            if (auto live = services.lock()) {
                live->Report(line);
            }
        });
        teach.SetFail(FailureOf(services));
    }
#if KESTROW_DEVELOPER_TOOLS
    if (m_startup->settings.keyboardHarness || !m_startup->settings.keys.empty()) {
        auto& keys = entry.AddComponent<RunKeys>();
        keys.SetKeys(m_startup->settings.keys);
        keys.anchors().SetInBattle([states = entry.GetComponent<GameManager>()->states()] {
            const auto live = states.lock();
            return live != nullptr && live->isInBattle();
        });
        keys.anchors().SetAtHome([context = m_registry->context()] { return HomeShowsAlone(context); });
        entry.AddComponent<ModuleTest>().SetContext(m_registry->context(),
                                                    entry.GetComponent<GameManager>()->states());
    }
#endif
    if (m_startup->settings.unattended) {
        auto& boxes = entry.AddComponent<UnattendedBoxes>();
        boxes.SetPressPending([press, timed] {
            return (press.Get() != nullptr && press.Get()->pressingBoxes()) ||
                   (timed.Get() != nullptr && timed.Get()->pending());
        });
        std::weak_ptr<StartupServices> services = m_startup;
        boxes.SetReport([services](std::string_view line) {
            if (auto live = services.lock()) {
                live->Report(line);
            }
        });
        boxes.SetOnEnd(FailureOf(services));
    }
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
