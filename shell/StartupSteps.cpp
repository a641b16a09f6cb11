// The start-up table: every step of the prepare state and of the entry component's start-up
// chain, in the order they run. Services that are not part of this build have no row; the
// subsystem that builds one adds its row at its place here.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "app/account/AccountProxy.h"
#include "app/assets/AssetLoaderSources.h"
#include "app/assets/NetImageProxy.h"
#include "app/assets/ResourceManager.h"
#include "app/base/FaceSlot.h"
#include "app/events/EventNames.h"
#include "app/login/ErrorProxy.h"
#include "app/login/LoginProxy.h"
#include "app/modules/LuaModule.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/modules/ModuleTemplateTypes.h"
#include "app/modules/Modules.h"
#include "app/modules/TaskExtends.h"
#include "app/net/PingProxy.h"
#include "app/net/WebUrlPolicy.h"
#include "app/scripting/LuaScriptProxy.h"
#include "app/text/Localization.h"
#include "app/ui/DebugUI.h"
#include "app/ui/GameSceneManager.h"
#include "app/ui/SpriteProxy.h"
#include "app/ui/Toast.h"
#include "app/ui/UIScreenSpace.h"
#include "app/ui/UIWaitForResponse.h"
#include "app/util/PlatformManager.h"
#include "battle/combat/BulletTrailSpawner.h"
#include "battle/hud/BattleResultProxy.h"
#include "battle/player/InputManager.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayLoginProxy.h"
#include "battle/session/MatchProxy.h"
#include "battle/session/PlayerEntity.h"
#include "config/local/GameConfig.h"
#include "config/table/TableManager.h"
#include "data/base/AccountFaces.h"
#include "data/battle/GameDataManager.h"
#include "diagnostics/CheatProxy.h"
#include "diagnostics/ExceptionProxy.h"
#include "diagnostics/SpriteUseAudit.h"
#include "diagnostics/UserLogProxy.h"
#include "diagnostics/VersionInfo.h"
#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/FileBytes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/templates/TemplateTypes.h"
#include "engine/ui/EventSystem.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Routine.h"
#include "framework/ui/StackProxy.h"
#include "hall/arsenal/WeaponModel.h"
#include "hall/missions/ChallengeProxy.h"
#include "hall/missions/SeasonProxy.h"
#include "hall/shell/HallBackgroudManager.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shell/OptionProxy.h"
#include "net/clock/GameTimer.h"
#include "net/health/ConnectionProxy.h"
#include "net/manager/NetworkManager.h"
#include "presentation/camera/CameraConfig.h"
#include "presentation/quality/QualityManager.h"
#include "shell/ChooseProfessionState.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "shell/LoginState.h"
#include "shell/PresentationSteps.h"
#include "shell/Startup.h"
#include "tutorial/BattleTutorialProxy.h"
#include "ui/ShowcaseAssets.h"
#include "ui/Tips.h"

namespace kestrow::app {
namespace {

using Phase = StartupPhase;
using framework::TaskPtr;

constexpr std::string_view kLoadingScreen = "Loading/Prefab/UIRootLoading";
constexpr std::string_view kLoadingScreenName = "UI Root Loading";
constexpr std::string_view kVersionInfo = "Loading/Prefab/VersionInfo";
constexpr std::string_view kDebugOverlay = "Loading/Prefab/DebugOverlay";
constexpr std::string_view kUIScaffold = "Loading/Prefab/UIScaffold";
constexpr int kLoadingLayer = 2;
constexpr int kToastLayer = 1;  // above the screens, below the loading screen
constexpr std::string_view kTipPopup = "UI/Prefabs/Others/Tips";
constexpr std::string_view kShowcaseScene = "UI/Prefabs/Others/Exhibition";
constexpr int kFrameRate = 30;
constexpr int kDefaultGroup = -1;

framework::GameFacade& TheRegistry() {
    return *framework::GameFacade::instance();
}

template <class P, class... A>
TaskPtr Register(A&&... args) {
    TheRegistry().RegisterProxy<P>(std::make_shared<P>(std::forward<A>(args)...));
    return nullptr;
}

// --- the prepare state's Enter

TaskPtr OwnAccount(StartupRun&) {
    GameManager* manager = GameManager::instance();
    return Register<hall::MainPlayerProxy>(manager != nullptr ? manager->states() : GameStatesHandle{});
}

// The match reads the battle session's flags, made a step before it.
TaskPtr Matchmaking(StartupRun&) {
    GameManager* manager = GameManager::instance();
    auto match =
        std::make_shared<battle::MatchProxy>(manager != nullptr ? manager->states() : GameStatesHandle{});
    match->SetBattleLoginFlags(TheRegistry().GetProxyHandle<battle::GamePlayLoginProxy>());
    TheRegistry().RegisterProxy<battle::MatchProxy>(std::move(match));
    return nullptr;
}

// The testers' overlay beside the loading screen, fed from this client's registry; a content
// without it runs on without one. Placed once the local configuration is read: its first frame
// reads the switch that shows it and the server address.
TaskPtr VersionOverlay(StartupRun& run) {
    run.services().loader->GetResourceByPathAsync(kVersionInfo, [](const AsyncResourcePtr& ar) {
        if (!ar || !ar->loadedAsset) {
            engine::LogWarning(fmt::format("Startup: no version overlay at {}", kVersionInfo));
            return;
        }
        auto& engine = engine::Engine::Current();
        engine::GameObject& source =
            engine::templates::ReadTemplateAsset(*ar->loadedAsset, kVersionInfo, engine.templateTypes());
        engine::GameObject& overlay = engine::Object::Instantiate(source);
        engine::Object::DestroyImmediate(&source);
        engine::Object::DontDestroyOnLoad(&overlay);
        auto* info = overlay.GetComponent<diagnostics::VersionInfo>();
        if (info == nullptr) {
            return;
        }
        framework::GameFacade& registry = TheRegistry();
        diagnostics::VersionInfo::Services services;
        services.context = registry.context();
        services.gameReady = [] {
            const GameManager* manager = GameManager::instance();
            return manager != nullptr && manager->IsReady();
        };
        services.mainPlayerPosition = [context = registry.context()]() -> std::optional<engine::Vector3> {
            const auto* world = context.proxy<battle::BattleSceneProxy>();
            const battle::PlayerEntity* player = world != nullptr ? world->mainPlayer() : nullptr;
            return player != nullptr ? std::optional<engine::Vector3>(player->transform().position())
                                     : std::nullopt;
        };
        services.ownPlayerId = [] { return std::to_string(data::OwnUID()); };
        info->SetServices(std::move(services));
        info->Init();
    });
    return nullptr;
}

// The developer overlay (hidden until something shows it); its dump lines carry the battle clock
// while a battle runs or loads.
void PlaceDebugOverlay(StartupRun& run) {
#if KESTROW_DEVELOPER_TOOLS
    // The sprite-use audit lists the single pictures of the content's texture folder.
    diagnostics::SpriteUseAudit::SetIn(
        TheRegistry(), std::make_shared<diagnostics::SpriteUseAudit>(
                           engine::Engine::Current().content().root() / "Texture" / "Single"));
#endif
    run.services().loader->GetResourceByPathAsync(kDebugOverlay, [](const AsyncResourcePtr& ar) {
        if (!ar || !ar->loadedAsset) {
            engine::LogWarning(fmt::format("Startup: no debug overlay at {}", kDebugOverlay));
            return;
        }
        auto& engine = engine::Engine::Current();
        engine::GameObject& source =
            engine::templates::ReadTemplateAsset(*ar->loadedAsset, kDebugOverlay, engine.templateTypes());
        engine::GameObject& overlay = engine::Object::Instantiate(source);
        engine::Object::DestroyImmediate(&source);
        engine::Object::DontDestroyOnLoad(&overlay);
        if (auto* debug = overlay.GetComponent<DebugUI>()) {
            GameManager* manager = GameManager::instance();
            debug->SetBattleClock([states = manager != nullptr ? manager->states() : GameStatesHandle{}] {
                const std::shared_ptr<IGameStates> live = states.lock();
                return live != nullptr && live->isInBattleOrLoadingBattle()
                           ? std::optional<double>(net::GameTimer::Instance().ServerTime())
                           : std::nullopt;
            });
        }
    });
}

TaskPtr LoadingScreen(StartupRun& run) {
    auto arrived = std::make_shared<bool>(false);
    run.services().loader->GetResourceByPathAsync(
        kLoadingScreen, [run = run.weak_from_this(), arrived](const AsyncResourcePtr& ar) {
            *arrived = true;
            auto live = run.lock();
            if (!live || !live->alive()) {
                return;
            }
            if (!ar || !ar->loadedAsset) {
                live->Fail(fmt::format("the loading screen {} is missing", kLoadingScreen));
                return;
            }
            auto& engine = engine::Engine::Current();
            engine::GameObject& source = engine::templates::ReadTemplateAsset(
                *ar->loadedAsset, kLoadingScreen, engine.templateTypes());
            engine::GameObject& screen = engine::Object::Instantiate(source);
            engine::Object::DestroyImmediate(&source);
            screen.SetName(std::string(kLoadingScreenName));
            engine::Object::DontDestroyOnLoad(&screen);
            // Touches reach the screens through one event system for the whole run.
            if (engine::ui::EventSystem::current() == nullptr) {
                engine::GameObject& events = engine::GameObject::Create("EventSystem");
                events.AddComponent<engine::ui::StandaloneInputModule>();
                events.AddComponent<engine::ui::EventSystem>();
                engine::Object::DontDestroyOnLoad(&events);
            }
            live->services().loadingUI = engine::Handle<engine::Transform>(&screen.transform());
            PlaceDebugOverlay(*live);
        });
    return WaitUntil([arrived] { return *arrived; });
}

TaskPtr PlatformManagerStep(StartupRun&) {
    TheRegistry().RegisterManager<PlatformManager>(PlatformManager::CreateInstance());
    return nullptr;
}

// The persistent UI roots from their template, then the scene manager over them; the loading
// screen goes under the loading layer and the text glow starts off.
TaskPtr SceneManagerStep(StartupRun& run) {
    auto arrived = std::make_shared<bool>(false);
    run.services().loader->GetResourceByPathAsync(
        kUIScaffold, [run = run.weak_from_this(), arrived](const AsyncResourcePtr& ar) {
            *arrived = true;
            auto live = run.lock();
            if (!live || !live->alive()) {
                return;
            }
            if (!ar || !ar->loadedAsset) {
                live->Fail(fmt::format("the UI scaffold {} is missing", kUIScaffold));
                return;
            }
            auto& engine = engine::Engine::Current();
            engine::GameObject& source =
                engine::templates::ReadTemplateAsset(*ar->loadedAsset, kUIScaffold, engine.templateTypes());
            engine::GameObject& copy = engine::Object::Instantiate(source);
            engine::Object::DestroyImmediate(&source);
            GameSceneManager::UnpackScaffold(copy);
            TheRegistry().RegisterManager<GameSceneManager>(GameSceneManager::CreateInstance());
            GameSceneManager& scenes = *GameSceneManager::instance();
            scenes.SetContext(TheRegistry().context());
            if (!scenes.failure().empty()) {
                live->Fail(scenes.failure());
                return;
            }
            scenes.EnableTextGlow(false);
            engine::Transform* loading = live->services().loadingUI.Get();
            if (engine::ui::RectTransform* layer = scenes.GetUILayer(kLoadingLayer);
                loading != nullptr && layer != nullptr) {
                loading->SetParent(&layer->transform(), false);
                // It was a root canvas placed on the screen: now it fills its layer.
                if (auto* rect = engine::ui::RectTransformOf(loading->gameObject())) {
                    rect->SetAnchorMin({0.0f, 0.0f});
                    rect->SetAnchorMax({1.0f, 1.0f});
                    rect->SetSizeDelta({0.0f, 0.0f});
                    rect->SetAnchoredPosition3D({0.0f, 0.0f, 0.0f});
                }
                loading->SetLocalScale(engine::Vector3::one());
            }
        });
    return WaitUntil([arrived] { return *arrived; });
}

// The UI follows the graphics quality: the level the text glow reads and whether atlases of
// ETC2 textures are counted unpacked.
void PushQualityToUi(presentation::Quality level) {
    GameSceneManager::SetQualityLevel(static_cast<int>(level));
}

TaskPtr UiQuality(StartupRun&) {
    presentation::QualityManager* quality = presentation::QualityManager::instance();
    if (quality == nullptr) {
        GameSceneManager::SetQualityLevel(std::nullopt);
        return nullptr;
    }
    app::UIScreenSpace::SetEtc2Supported(quality->isSupportETC2());
    PushQualityToUi(quality->CurrentSetting());
    // Once, even when the step runs again.
    using Handler = decltype(quality->onQualityChanged)::Handler;
    quality->onQualityChanged.MoveToEnd(
        Handler::WithIdentity(quality, reinterpret_cast<std::uintptr_t>(&PushQualityToUi), &PushQualityToUi));
    return nullptr;
}

// --- the Prepare task

TaskPtr ModuleCatalogue(StartupRun& run) {
    StartupServices& services = run.services();
    ModuleServices modules;
    modules.loader = services.loader.get();
    modules.templateTypes = &engine::Engine::Current().templateTypes();
    modules.classes = &services.moduleClasses;
    modules.uiLayer = [](int layer) -> engine::Transform* {
        const GameSceneManager* scenes = GameSceneManager::instance();
        engine::ui::RectTransform* rect = scenes != nullptr ? scenes->GetUILayer(layer) : nullptr;
        return rect != nullptr ? &rect->transform() : nullptr;
    };
    modules.cameraUiRoot = []() -> engine::Transform* {
        const GameSceneManager* scenes = GameSceneManager::instance();
        engine::ui::RectTransform* rect = scenes != nullptr ? scenes->CameraUITransform() : nullptr;
        return rect != nullptr ? &rect->transform() : nullptr;
    };
    RegisterModuleCatalogue(TheRegistry(), std::move(modules));
    return nullptr;
}

// Registers the catalogue's module `id` (group -1) with its view under the loading screen; fails
// when the registration did not register it.
framework::Routine RegisterUnderLoadingScreen(std::weak_ptr<StartupRun> run, std::string id, bool open) {
    auto live = run.lock();
    if (!live) {
        co_return;
    }
    co_yield TaskExtends::RegisterModule(TheRegistry().context(), kDefaultGroup, id,
                                         live->services().loadingUI);
    live = run.lock();
    if (!live || !live->alive()) {
        co_return;
    }
    if (TheRegistry().GetController(id) == nullptr) {
        live->Fail(fmt::format("the module {} could not be registered", id));
        co_return;
    }
    if (open) {
        TheRegistry().ShowModule(id);
    }
}

// A screen module of the catalogue, its view under the loading screen; opened when `Open`.
template <const std::string_view& Id, bool Open>
TaskPtr ScreenModule(StartupRun& run) {
    return framework::MakeRoutine(RegisterUnderLoadingScreen(run.weak_from_this(), std::string(Id), Open));
}

// A logic module of the catalogue (group -1).
template <const std::string_view& Id>
TaskPtr LogicModule(StartupRun& run) {
    const ModuleInfoProxy* catalogue = TheRegistry().GetProxy<ModuleInfoProxy>();
    const auto* info = catalogue != nullptr ? catalogue->GetModuleInfo(Id) : nullptr;
    auto controller = info != nullptr && info->moduleType != nullptr && !info->moduleType->needsView
                          ? info->moduleType->make(nullptr)
                          : nullptr;
    if (!controller) {
        run.Fail(fmt::format("the catalogue has no logic module {}", Id));
        return nullptr;
    }
    TheRegistry().RegisterLogicController(std::string(Id), std::move(controller), kDefaultGroup);
    return nullptr;
}

TaskPtr Accounts(StartupRun& run) {
    TheRegistry().RegisterProxy<AccountProxy>(MakeAccountProxy(
        run.services().settings, engine::Engine::Current().preferences(), run.game().states()));
    return nullptr;
}

TaskPtr Login(StartupRun& run) {
    TheRegistry().RegisterProxy<LoginProxy>(MakeLoginProxy(run.game().states()));
    return nullptr;
}

TaskPtr Exceptions(StartupRun& run) {
    return Register<ExceptionProxy>(run.game().states());
}

TaskPtr ActionLogStep(StartupRun& run) {
    return Register<UserLogProxy>(run.game().states());
}

TaskPtr BattleLogin(StartupRun& run) {
    return Register<battle::GamePlayLoginProxy>(run.game().states());
}

// The hall's battle results, for the whole run: they change the own account through its proxy.
TaskPtr BattleResult(StartupRun&) {
    battle::BattleResultServices services;
    services.applyAccount = [](const message::PlayerInfo& info) {
        if (auto* account = TheRegistry().GetProxy<hall::MainPlayerProxy>()) {
            account->UpdateData(info);
        }
    };
    services.setLastLevel = [](std::int32_t level) {
        if (auto* account = TheRegistry().GetProxy<hall::MainPlayerProxy>()) {
            account->SetLastLevel(level);
        }
    };
    services.ownUid = [] {
        const auto* account = TheRegistry().GetProxy<hall::MainPlayerProxy>();
        return account != nullptr ? account->data().id() : std::int64_t{0};
    };
    TheRegistry().RegisterProxy<battle::BattleResultProxy>(
        std::make_shared<battle::BattleResultProxy>(std::move(services)));
    return nullptr;
}

TaskPtr AccountsReady(StartupRun&) {
    return WaitUntil([] {
        const auto* accounts = TheRegistry().GetProxy<AccountProxy>();
        return accounts == nullptr || accounts->IsReady();
    });
}

// --- PrepareResources

TaskPtr LocalConfiguration(StartupRun& run) {
    auto& settings = config::GameConfig::instance() ? *config::GameConfig::instance()
                                                    : config::GameConfig::CreateInstance();
    const auto& file = run.services().settings.configFile;
    if (file.empty()) {
        settings.Create();
    } else if (const auto text = engine::ReadFileText(file)) {
        settings.Apply(*text);
    } else {
        engine::LogWarning(fmt::format("{} cannot be read; the built-in settings apply", file.string()));
    }
    framework::LogComponent::InitLogLevel(static_cast<std::int32_t>(settings.logLevel));
    if (const auto& server = run.services().settings.accountServer) {
        settings.serverIP = server->first;
        settings.serverPort = server->second;
    }
    if (auto* network = net::NetworkManager::instance()) {
        network->SetUrlPolicy(WebUrlPolicy(config::GameConfig::instance()));
    }
    return nullptr;
}

TaskPtr ReadyForGame(StartupRun& run) {
    return run.game().ReadyForGame();
}

TaskPtr ScriptRuntime(StartupRun& run) {
    auto scripts =
        std::make_shared<LuaScriptProxy>(std::make_shared<LoaderScriptSource>(run.services().loader));
    scripts->openBindings = OpenLuaModuleHelpers;
    scripts->connectionForState = [] {
        GameManager* manager = GameManager::instance();
        return ConnectionForLuaProxy(manager != nullptr ? manager->currentGameState() : nullptr);
    };
    TheRegistry().RegisterProxy<LuaScriptProxy>(std::move(scripts));
    return WaitUntil([] {
        auto* proxy = TheRegistry().GetProxy<LuaScriptProxy>();
        return proxy == nullptr || proxy->IsReady();
    });
}

framework::Routine BundleUpdateRoutine(std::weak_ptr<StartupRun> run,
                                       std::shared_ptr<UpdateResourcesTask> update) {
    co_yield update;
    if (auto live = run.lock(); live && !update->failure().empty()) {
        live->Fail(update->failure());
    }
}

// The identity a guest logs in with lives in the data folder: one that cannot be stored there
// would make the next start a stranger to the account played now.
TaskPtr DeviceIdentity(StartupRun& run) {
    engine::Engine& engine = engine::Engine::Current();
    if (engine.deviceIdentifierError() && !engine.StoreDeviceIdentifier()) {
        run.Fail(fmt::format("cannot store the device identifier: {}", *engine.deviceIdentifierError()));
    }
    return nullptr;
}

TaskPtr BundleUpdate(StartupRun& run) {
    const auto* settings = config::GameConfig::instance();
    const bool inPlace = settings == nullptr || settings->loadDirectlyFromStreamingAssets;
    return framework::MakeRoutine(BundleUpdateRoutine(
        run.weak_from_this(),
        TaskExtends::WaitForUpdateResources(TheRegistry().context(), *run.services().loader, inPlace)));
}

TaskPtr StartEvent(StartupRun&) {
    TheRegistry().SendEvent(event::names::Application::START);
    return nullptr;
}

// The camera's pitch limits and collide radius read once the tables are loaded, so a bad row is
// reported at start-up; each battle camera takes its own copy when it is made.
TaskPtr CameraConfiguration(StartupRun&) {
    static_cast<void>(presentation::CameraConfig::FromConstants());
    return nullptr;
}

// The indicator of the UI root goes on the network manager, which may have come after it.
TaskPtr WaitIndicator(StartupRun&) {
    if (UIWaitForResponse* indicator = UIWaitForResponse::instance()) {
        indicator->Install();
    } else {
        engine::LogWarning("Startup: the UI root has no wait indicator; reply waits show none");
    }
    return nullptr;
}

TaskPtr ToastStep(StartupRun& run) {
    engine::GameObject& object = engine::GameObject::Create("Toast");
    if (const GameSceneManager* scenes = GameSceneManager::instance()) {
        if (engine::ui::RectTransform* layer = scenes->GetUILayer(kToastLayer)) {
            object.transform().SetParent(&layer->transform(), false);
        }
    }
    if (object.transform().parent() == nullptr) {
        engine::Object::DontDestroyOnLoad(&object);
    }
    Toast& toast = object.AddComponent<Toast>();
    toast.itemRoot = engine::Handle<engine::Transform>(&object.transform());
    toast.Init(*run.services().loader);
    return nullptr;
}

// A template of the loader made into a scene object (under `parent` when given), or null after
// one log line: the run goes on without it.
void InstantiateStartupTemplate(StartupRun& run, std::string_view path, engine::Transform* parent,
                                std::function<void(engine::GameObject&)> made) {
    run.services().loader->GetResourceByPathAsync(
        path, [path, made = std::move(made), parent = engine::Handle<engine::Transform>(parent),
               wantsParent = parent != nullptr](const AsyncResourcePtr& ar) {
            if (!ar || !ar->loadedAsset) {
                engine::LogWarning(fmt::format("Startup: {} is missing; the run goes on without it", path));
                return;
            }
            auto& engine = engine::Engine::Current();
            engine::GameObject* source = nullptr;
            try {
                source =
                    &engine::templates::ReadTemplateAsset(*ar->loadedAsset, path, engine.templateTypes());
            } catch (const engine::templates::TemplateError& error) {
                engine::LogWarning(fmt::format("Startup: {} is not a template: {}", path, error.what()));
                return;
            }
            engine::GameObject& object =
                engine::Object::Instantiate(*source, wantsParent ? parent.Get() : nullptr);
            engine::Object::DestroyImmediate(source);
            if (object.transform().parent() == nullptr) {
                engine::Object::DontDestroyOnLoad(&object);
            }
            made(object);
        });
}

// The press-and-hold tip over the screens, shown by whoever asks for it.
TaskPtr TipPopup(StartupRun& run) {
    const GameSceneManager* scenes = GameSceneManager::instance();
    engine::ui::RectTransform* layer = scenes != nullptr ? scenes->GetUILayer(kToastLayer) : nullptr;
    InstantiateStartupTemplate(run, kTipPopup, layer != nullptr ? &layer->transform() : nullptr,
                               [](engine::GameObject& popup) {
                                   if (ui::Tips* tips = popup.GetComponent<ui::Tips>()) {
                                       tips->Init();
                                   }
                               });
    return nullptr;
}

// The 3D showcase behind the hall's screens, with its character pool and its gun models loading
// through the asset loader.
TaskPtr Showcase(StartupRun& run) {
    StartupServices& services = run.services();
    if (!services.showcaseAssets) {
        services.showcaseAssets = std::make_shared<ui::LoaderShowcaseAssets>(services.loader);
    }
    InstantiateStartupTemplate(
        run, kShowcaseScene, nullptr,
        [assets = std::weak_ptr<ui::IShowcaseAssets>(services.showcaseAssets)](engine::GameObject& scene) {
            if (auto* pool = scene.GetComponentInChildren<ui::AvatarContainer>(true)) {
                pool->SetAssets(assets);
            }
            if (auto* weapons = scene.GetComponentInChildren<hall::WeaponContainer>(true)) {
                weapons->SetAssets(assets);
            }
        });
    return nullptr;
}

TaskPtr ToLogin(StartupRun& run) {
    run.game().ChangeGameState<LoginState>();
    return nullptr;
}

// --- the entry component's start-up chain

TaskPtr AssetLoader(StartupRun& run) {
    StartupServices& services = run.services();
    if (services.storage) {
        auto& bundles = run.game().gameObject().AddComponent<LoadAssetBundle>();
        bundles.SetController(services.storage);
    }
    services.loader->Init();
    // Screens that load models as they open (the chest opening) find the loader here.
    SetFace<ResourceManager>(services.loader);
    auto* accounts = TheRegistry().GetProxy<AccountProxy>();
    if (auto* platform = PlatformManager::instance(); accounts != nullptr && platform != nullptr) {
        accounts->device().Init(*platform);
    }
    std::weak_ptr<ResourceManager> loader = services.loader;
    return WaitUntil([loader, run = run.weak_from_this()] {
        auto live = loader.lock();
        auto owner = run.lock();
        if (!live || !owner) {
            return true;
        }
        if (auto failure = live->initFailure()) {
            owner->Fail(*failure);
            return true;
        }
        return live->IsInited();
    });
}

TaskPtr CatalogueFile(StartupRun&) {
    ModuleInfoProxy* catalogue = TheRegistry().GetProxy<ModuleInfoProxy>();
    return catalogue != nullptr ? catalogue->InitLuaModuleInfo() : nullptr;
}

TaskPtr BundleLoader(StartupRun& run) {
    if (!run.services().loader->useStreamAsset()) {
        if (auto* bundles = run.game().gameObject().GetComponent<LoadAssetBundle>()) {
            engine::Object::Destroy(bundles);
        }
    }
    return nullptr;
}

TaskPtr Tables(StartupRun& run) {
    auto& tables = config::TableManager::instance() ? *config::TableManager::instance()
                                                    : config::TableManager::CreateInstance();
    tables.SetAssetLoader(std::make_shared<LoaderTableSource>(run.services().loader));
    tables.Init();
    return WaitUntil([run = run.weak_from_this()] {
        auto* tables = config::TableManager::instance();
        if (tables != nullptr && tables->ListFailed()) {
            if (auto live = run.lock()) {
                live->Fail(tables->LoadErrors().empty() ? "the table list cannot be read"
                                                        : tables->LoadErrors().back());
            }
            return true;
        }
        if (tables == nullptr || !tables->IsReady()) {
            return tables == nullptr;
        }
        for (const auto& error : tables->LoadErrors()) {
            engine::LogError(fmt::format("Start-up: {}", error));
        }
        engine::LogInfo(fmt::format("Start-up: tables read through the asset loader ({} errors)",
                                    tables->LoadErrors().size()));
        return true;
    });
}

TaskPtr Language(StartupRun& run) {
    auto& language = Localization::instance() ? *Localization::instance() : Localization::CreateInstance();
    language.Setup(run.services().loader, engine::CurrentClock(), TheRegistry().context());
    language.SetLanguage(hall::Option(TheRegistry().context()).language());
    return WaitUntil(
        [] { return Localization::instance() == nullptr || Localization::instance()->IsReady(); });
}

TaskPtr KeepAcrossScenes(StartupRun& run) {
    engine::GameObject& object = run.game().gameObject();
    engine::Object::DontDestroyOnLoad(&object);
    run.game().SetGlobalObject(&object);
    return nullptr;
}

TaskPtr FrameRateCap(StartupRun&) {
    engine::Application::SetTargetFrameRate(kFrameRate);
    return nullptr;
}

// The queue between the touch controls and the local player; created once, initialised here.
TaskPtr InputQueue(StartupRun&) {
    auto& input = battle::InputManager::instance() ? *battle::InputManager::instance()
                                                   : battle::InputManager::CreateInstance();
    input.Init();
    return nullptr;
}

// The bullet trails, made once; the battle state steps them and the clean-up clears them.
TaskPtr BulletTrails(StartupRun&) {
    if (battle::BulletTrailSpawner::instance() == nullptr) {
        battle::BulletTrailSpawner::CreateInstance();
    }
    return nullptr;
}

TaskPtr GameData(StartupRun&) {
    data::GameDataManager::Start(TheRegistry());
    return nullptr;
}

// The hall background follows the stack from here when the scene already holds it; the hall scene
// brings it otherwise, and hall loading starts it.
TaskPtr HallBackground(StartupRun&) {
    if (auto* background = hall::HallBackgroudManager::instance()) {
        background->Init(TheRegistry().context());
    }
    return nullptr;
}

// --- the hall loading, once its screens are made

// The hall cannot do without its home screen: a template that could not make it fails here
// rather than leaving a hall of the navigation bar alone.
TaskPtr HomeScreen(StartupRun& run) {
    if (TheRegistry().GetController(std::string(Modules::Home)) == nullptr) {
        run.Fail(fmt::format("the module {} could not be registered", Modules::Home));
    }
    return nullptr;
}

TaskPtr Ready(StartupRun& run) {
    run.game().SetReady();
    return nullptr;
}

constexpr double kLoadTimeout = 30.0;

// The driver reads its graphs through the asset loader and the switches that turn it off.
TaskPtr TutorialDriver(StartupRun& run) {
    const auto* settings = config::GameConfig::instance();
    tutorial::BattleTutorialProxy::Setup setup{
        .configCloseTutorial = settings != nullptr && settings->closeTutorial,
        .closeTutorial = run.game().closeTutorial,
        .closeTutorialTip = run.game().closeTutorialTip,
        .loader = std::make_shared<LoaderTableSource>(run.services().loader),
        .states = run.game().states()};
    TheRegistry().RegisterProxy<tutorial::BattleTutorialProxy>(
        std::make_shared<tutorial::BattleTutorialProxy>(std::move(setup)));
    return nullptr;
}

// The message box shows sprites: the index must be read before its module registers.
TaskPtr Sprites(StartupRun& run) {
    TheRegistry().RegisterProxy<SpriteProxy>(std::make_shared<SpriteProxy>(*run.services().loader));
    return WaitUntil([] {
        const auto* registry = framework::GameFacade::instance();
        const SpriteProxy* sprites = registry != nullptr ? registry->GetProxy<SpriteProxy>() : nullptr;
        return sprites != nullptr && sprites->IsReady();
    });
}

constexpr StartupStep kSteps[] = {
    // PrepareState.Enter: the loading screen, then the platform, network and scene managers (the
    // root makes the network manager).
    {Phase::Enter, "loading screen", kLoadTimeout, &LoadingScreen},
    {Phase::Enter, "platform manager", 0, &PlatformManagerStep},
    {Phase::Enter, "scene manager", kLoadTimeout, &SceneManagerStep},
    // Prepare: AccountProxy, ExceptionProxy, ModuleInfoProxy, StackProxy, PingProxy, LoginProxy;
    // then the navigation and loading modules, the loading screen opened.
    {Phase::Prepare, "account proxy", 0, &Accounts},
    {Phase::Prepare, "exception proxy", 0, &Exceptions},
    {Phase::Prepare, "module catalogue proxy", 0, &ModuleCatalogue},
    {Phase::Prepare, "navigation stack proxy", 0,
     [](StartupRun&) { return Register<framework::StackProxy>(); }},
    {Phase::Prepare, "ping proxy", 0, [](StartupRun&) { return Register<PingProxy>(); }},
    {Phase::Prepare, "login proxy", 0, &Login},
    {Phase::Prepare, "navigation module", 0, &LogicModule<Modules::UIStack>},
    {Phase::Prepare, "loading module", kLoadTimeout, &ScreenModule<Modules::Loading, true>},
    // PrepareResources.
    {Phase::Resources, "local configuration", 0, &LocalConfiguration},
    // The version overlay, which the prepare state's entry would place: its first frame reads
    // the configuration, so it comes once that is read.
    {Phase::Resources, "version overlay", 0, &VersionOverlay},
    {Phase::Resources, "error proxy", 0, [](StartupRun&) { return Register<ErrorProxy>(); }},
    {Phase::Resources, "action log proxy", 0, &ActionLogStep},
    {Phase::Resources, "start-up chain", 0, &ReadyForGame},
    {Phase::Resources, "sprite service", kLoadTimeout, &Sprites},
    {Phase::Resources, "message box module", kLoadTimeout, &ScreenModule<Modules::MessageBox, false>},
    {Phase::Resources, "device identity", 0, &DeviceIdentity},
    // No limit: the player confirms the download in a box, and each download has a time-out of
    // its own.
    {Phase::Resources, "bundle update", 0, &BundleUpdate},
    {Phase::Resources, "shader warm-up", 0, &ShaderWarmUp},
    {Phase::Resources, "script runtime", kLoadTimeout, &ScriptRuntime},
    {Phase::Resources, "tutorial driver", 0, &TutorialDriver},
    {Phase::Resources, "connection proxy", 0,
     [](StartupRun&) { return Register<net::ConnectionProxy>(net::NetworkManager::instance()); }},
    {Phase::Resources, "remote images", 0,
     [](StartupRun&) { return Register<NetImageProxy>(engine::Engine::Current().webRequests()); }},
    // Made after the hot patches, so a patch of their constructors applies.
    {Phase::Resources, "battle session proxy", 0, &BattleLogin},
    {Phase::Resources, "battle result proxy", 0, &BattleResult},
    {Phase::Resources, "season proxy", 0, [](StartupRun&) { return Register<hall::SeasonProxy>(); }},
    {Phase::Resources, "metal-quota proxy", 0, [](StartupRun&) { return Register<hall::ChallengeProxy>(); }},
    {Phase::Resources, "own-account proxy", 0, &OwnAccount},
    {Phase::Resources, "match proxy", 0, &Matchmaking},
#if KESTROW_DEVELOPER_TOOLS
    {Phase::Resources, "cheat command proxy", 0,
     [](StartupRun&) { return Register<CheatProxy>(TheRegistry().GetProxyHandle<hall::MainPlayerProxy>()); }},
#endif
    {Phase::Resources, "account module", 0, &LogicModule<Modules::Account>},
    {Phase::Resources, "red-dot module", 0, &LogicModule<Modules::Reddot>},
    {Phase::Resources, "state log module", 0, &LogicModule<Modules::GameStateLog>},
    {Phase::Resources, "hall login module", 0, &LogicModule<Modules::HallLogin>},
    {Phase::Resources, "event action module", 0, &LogicModule<Modules::EventAction>},
    {Phase::Resources, "tutorial request module", 0, &LogicModule<Modules::EventForProxy>},
    {Phase::Resources, "battle login module", 0, &LogicModule<Modules::GameplayLogin>},
#if KESTROW_DEVELOPER_TOOLS
    {Phase::Resources, "robot debug module", 0, &LogicModule<Modules::RobotDebug>},
#endif
    {Phase::Resources, "wait indicator", 0, &WaitIndicator},
    {Phase::Resources, "start event", 0, &StartEvent},
    {Phase::Resources, "toast", 0, &ToastStep},
    {Phase::Resources, "tip popup", 0, &TipPopup},
    {Phase::Resources, "showcase", 0, &Showcase},
    // The camera configuration.
    {Phase::Resources, "camera configuration", 0, &CameraConfiguration},
    {Phase::Resources, "account proxy ready", kLoadTimeout, &AccountsReady},
    {Phase::Resources, "login state", 0, &ToLogin},
    // ReadyForGame.
    {Phase::Ready, "asset loader", kLoadTimeout, &AssetLoader},
    {Phase::Ready, "module catalogue", kLoadTimeout, &CatalogueFile},
    {Phase::Ready, "bundle loader", 0, &BundleLoader},
    {Phase::Ready, "tables", kLoadTimeout, &Tables},
    // The options file is read before the quality and the volumes are applied.
    {Phase::Ready, "option proxy", 0, [](StartupRun&) { return Register<hall::OptionProxy>(); }},
    {Phase::Ready, "quality configuration", kLoadTimeout, &QualityStep},
    {Phase::Ready, "UI quality", 0, &UiQuality},
    {Phase::Ready, "language", kLoadTimeout, &Language},
    {Phase::Ready, "keep across scenes", 0, &KeepAcrossScenes},
    // The game-data manager; the audio and particle managers; the bullet-trail and input managers.
    {Phase::Ready, "game-data manager", 0, &GameData},
    {Phase::Ready, "sound objects", kLoadTimeout, &SystemObjects},
    {Phase::Ready, "audio and particle managers", 0, &AudioAndParticles},
    {Phase::Ready, "bullet-trail manager", 0, &BulletTrails},
    {Phase::Ready, "input manager", 0, &InputQueue},
    {Phase::Ready, "frame rate cap", 0, &FrameRateCap},
    // Initialising the input manager; the particle pools; the hall background manager.
    {Phase::Ready, "particle pools", 0, &ParticlePools},
    {Phase::Ready, "hall background manager", 0, &HallBackground},
    {Phase::Ready, "ready", 0, &Ready},
    // MainUILoadingState, after the hall's screens.
    {Phase::Hall, "home screen", 0, &HomeScreen},
};

}  // namespace

std::shared_ptr<AccountProxy> MakeAccountProxy(const StartupSettings& settings,
                                               engine::Preferences& preferences, GameStatesHandle states) {
    AccountProxy::Settings accounts;
    accounts.gamesService = [signIn = std::make_shared<DesktopSignIn>(settings.gamesServiceIdentity)] {
        return signIn;
    };
    accounts.socialNetwork = [signIn = std::make_shared<DesktopSignIn>(settings.socialNetworkIdentity)] {
        return signIn;
    };
    accounts.toLoginState = [states = std::move(states)] {
        if (auto live = states.lock()) {
            live->ChangeGameState(GameStateId::Login);
        }
    };
    return std::make_shared<AccountProxy>(preferences, std::move(accounts));
}

std::shared_ptr<LoginProxy> MakeLoginProxy(GameStatesHandle states) {
    auto login = std::make_shared<LoginProxy>();
    login->SetGameStates(std::move(states));
    login->SetProfessionChoiceMade(&ChooseProfessionState::ChoiceMade);
    return login;
}

std::span<const StartupStep> StartupSteps() {
    return kSteps;
}

}  // namespace kestrow::app
