/*
 * Carries the client from login through hall loading into the hall, and cleans up on the way out
 * of hall or battle. LoginState registers the hall proxies anew, logs the account in and, once the
 * snapshot is handed out, picks a battle to rejoin, the profession choice or the hall's loading.
 * MainUILoadingState needs a live gateway connection; a routine then brings up the scene and
 * screens and changes to MainUIState. Waiting routines can outlive the state that started them, so
 * services are looked up again after a wait and m_entry tells whether the loading still counts.
 * ClearState holds the clean-up, split by whether the state is a battle one.
 */
#include "shell/HallStates.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include "app/account/AccountProxy.h"
#include "app/assets/NetImageProxy.h"
#include "app/assets/ResourceManager.h"
#include "app/assets/SceneAsset.h"
#include "app/events/EventNames.h"
#include "app/events/GameState.h"
#include "app/events/MessageBox.h"
#include "app/login/HallSync.h"
#include "app/login/LoginProxy.h"
#include "app/modules/LoadingModule.h"
#include "app/modules/ModuleComponents.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/modules/Modules.h"
#include "app/modules/TaskExtends.h"
#include "app/net/BattlePingProxy.h"
#include "app/scripting/LuaProxy.h"
#include "app/scripting/LuaScriptProxy.h"
#include "app/ui/GameSceneManager.h"
#include "app/ui/SpriteProxy.h"
#include "app/util/IntervalSend.h"
#include "battle/combat/BulletTrailSpawner.h"
#include "battle/combat/CombatSyncProxy.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/InputManager.h"
#include "battle/session/BattleDropProxy.h"
#include "battle/session/BattleEntryMatch.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/DestructibleItemProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "data/base/TutorialFacts.h"
#include "diagnostics/ExceptionProxy.h"
#include "diagnostics/UserLogProxy.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Routine.h"
#include "framework/tasks/TaskManager.h"
#include "framework/ui/StackProxy.h"
#include "hall/shell/HallBackgroudManager.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shell/OptionProxy.h"
#include "net/manager/NetworkManager.h"
#include "presentation/quality/QualityManager.h"
#include "shell/BattleStates.h"
#include "shell/BattleWorld.h"
#include "shell/ChooseProfessionState.h"
#include "shell/GameManager.h"
#include "shell/HallProxies.h"
#include "shell/Startup.h"
#include "tutorial/BattleTutorialProxy.h"
#include "ui/CommonBackground.h"

namespace kestrow::app {

namespace names = event::names;

constexpr std::string_view kHallProxyScript = "LuaScript/Proxy/HallProxy";
constexpr std::string_view kHallScene = "Hall";
// Creation order and controller group of the hall modules.
constexpr int kHallModules = 0;
// Seconds the asset wait indicator of the hall spins before it gives up.
constexpr float kAssetWaitTimeout = 60.0f;

namespace {

framework::GameFacade* Registry() {
    return framework::GameFacade::instance();
}

tutorial::BattleTutorialProxy* HallTutorialDriver() {
    framework::GameFacade* registry = Registry();
    return registry != nullptr ? registry->GetProxy<tutorial::BattleTutorialProxy>() : nullptr;
}

// The shown-step lists go with the hall's screens.
void ResetTutorialShowParams() {
    if (auto* driver = HallTutorialDriver(); driver != nullptr && !driver->isOver()) {
        driver->ResetShowParamList();
    }
}

// Without a registry this is an empty context, so callers can pass the result on without a check
// of their own.
framework::Context HallContext() {
    framework::GameFacade* registry = Registry();
    return registry != nullptr ? registry->context() : framework::Context();
}

framework::TaskManager* Tasks() {
    auto* facade = Registry();
    return facade != nullptr ? facade->GetManager<framework::TaskManager>() : nullptr;
}

net::NetworkManager* Network() {
    return net::NetworkManager::instance();
}

// The remote images, then every resource nothing holds any more.
std::shared_ptr<ResourceManager> Loader() {
    // The start-up services are held weakly, so the loader may be gone at any time. The shared
    // pointer returned keeps it alive while the caller works with it.
    GameManager* manager = GameManager::instance();
    auto services = manager != nullptr ? manager->startup().lock() : nullptr;
    return services ? services->loader : nullptr;
}

void DropImagesAndMemory(framework::GameFacade& facade) {
    if (auto* images = facade.GetProxy<NetImageProxy>()) {
        images->Clear();
    }
    // Atlases of the screens left go, before the loader releases what nothing holds.
    if (auto* sprites = facade.GetProxy<SpriteProxy>()) {
        sprites->ClearAll();
    }
    if (auto loader = Loader()) {
        loader->ReleaseMemory(true);
    }
}

void ClearStack(framework::GameFacade& facade) {
    if (auto* stack = facade.GetProxy<framework::StackProxy>()) {
        stack->Clear();
    }
}

template <class T>
void ChangeTo(bool force = false) {
    if (GameManager* manager = GameManager::instance()) {
        // With true the change is made within this call, not by a queued task. OnInfoSync relies
        // on that: it sends CONNECT only after the battle's loading state was asked for.
        manager->ChangeGameState<T>(force, true);
    }
}

void SendEvent(std::string_view name) {
    if (auto* facade = Registry()) {
        facade->SendEvent(name);
    }
}

}  // namespace

// --- login ---

void LoginState::Enter(std::span<const std::any> /*param*/) {
    auto* facade = Registry();
    if (facade == nullptr) {
        return;
    }
    if (auto* throttles = IntervalSend::Find(facade)) {
        throttles->Clear();
    }
    facade->ShowModule(std::string(Modules::Loading));
    if (auto* network = Network()) {
        // Closed before the proxies are replaced, so the new set does not start with a connection
        // of the last session still open.
        network->DisconnectAll();
    }
    // Every entry starts the hall data afresh; registering again destroys the old instance.
    GameManager* manager = GameManager::instance();
    // Without a manager the hub gets an empty states handle and the login goes on.
    RegisterHallProxies(*facade, manager != nullptr ? manager->states() : GameStatesHandle{});
    // The uid of the player who left must never reach the next account's envelopes.
    if (auto* network = Network()) {
        network->Connections().ClearRoleId();
    }
    if (auto* log = facade->GetProxy<UserLogProxy>()) {
        log->ActionTagDevice();
    }
    if (auto* exceptions = facade->GetProxy<ExceptionProxy>()) {
        // Stays off through login and hall loading; MainUIState::Enter turns it on again.
        exceptions->SetCanSend(false);
    }

    // The login sequence: the account login (the account module's) ends in the player login;
    // then the snapshot is asked for and the next state chosen once it has been handed out.
    using event::LoadingProgress;
    // The progress bar and the account login run side by side, so a slow connection does not hold
    // up the bar and neither has to wait for the other to start.
    std::vector<framework::TaskPtr> both{
        event::GameState::SetLoadProgress(facade->context(), LoadingProgress::KEY_PREPARE,
                                          LoadingProgress::KEY_PREPARE, LoadingProgress::WAIT_FOR_LOGIN,
                                          LoadingProgress::PREPARE, 0.5f),
        framework::MakeRoutine(AccountLogin())};
    // Started with this state as owner, as are the two event waits below, so that the abort by
    // owner in Leave ends them together. The callbacks hold a bare this, which stays valid because
    // GameManager's map owns the state.
    facade->StartTask(this, framework::Task::Abortable(framework::Task::All(both)));
    facade->StartTask(this, framework::Task::Event(
                                facade->GetManagerHandle<framework::EventManager>(), names::Login::SUCCEEDED,
                                framework::Callback<const framework::Body&>(
                                    [this](const framework::Body&) { OnLoginSuccess(); })));
    facade->StartTask(this, framework::Task::Event(facade->GetManagerHandle<framework::EventManager>(),
                                                   names::HallInfo::INFO_SYNC,
                                                   framework::Callback<const framework::Body&>(
                                                       [this](const framework::Body&) { OnInfoSync(); })));
}

// Runs as a routine: a co_yield hands control back to the task manager, and the code after it may
// find the registry, the network or the account proxy replaced or gone. Pointers are therefore
// fetched again after a wait. Success is not reported by a return value but by the SUCCEEDED event
// that Enter waits for.
framework::Routine LoginState::AccountLogin() {
    auto* facade = Registry();
    auto* accounts = facade != nullptr ? facade->GetProxy<AccountProxy>() : nullptr;
    if (accounts == nullptr) {
        co_return;  // no account login in this build: the hand-over event is awaited as it comes
    }
    accounts->Connect();
    // No time-out of its own: the account module reports a connection that fails.
    while (Network() != nullptr && !Network()->IsConnected(net::EConnection::Account)) {
        // Gives up one step and then asks again. The loop also ends when the network manager is
        // gone, so a shutdown does not keep it turning.
        co_yield nullptr;
    }
    // The pointer from before the wait may belong to a proxy that has since been replaced, so it
    // is looked up afresh.
    accounts = Registry() != nullptr ? Registry()->GetProxy<AccountProxy>() : nullptr;
    if (accounts == nullptr) {
        co_return;
    }
    if (accounts->FirstLogin()) {
        // The player picks an account on the login screen; its module logs in.
        co_yield TaskExtends::RegisterModule(HallContext(), UI_GROUP, std::string(Modules::Login));
        // The loading screen is hidden only after the login module has been registered, so it
        // covers the time the module takes to be made.
        if (auto* registry = Registry()) {
            registry->HideModule(std::string(Modules::Loading));
            registry->ShowModule(std::string(Modules::Login));
        }
        co_return;
    }
    // Not a first login: the account logs in at once and the Login module is not registered.
    accounts->Login(-1);
}

std::optional<double> LoginState::NextFrameAt() const {
    // An absolute clock time, not a duration: if the period were 0.1, a call at 12.0 would answer
    // 12.1.
    return engine::Engine::Current().clock()->Now() + kFramePeriod;
}

void LoginState::Leave() {
    if (auto* facade = Registry()) {
        // This group includes the Login module that AccountLogin may have registered.
        facade->UnRegisterLogicControllerByGroup(UI_GROUP);
    }
    if (auto* tasks = Tasks()) {
        tasks->AbortTaskByOwner(static_cast<const void*>(this));
    }
}

void LoginState::ReturnToLogin() {
    if (auto* network = Network()) {
        network->DisconnectAll();
    }
    // Forced, because the state asked for is the one already running, and its Enter has to run
    // again to start a new login.
    ChangeTo<LoginState>(true);
}

void LoginState::OnLoginSuccess() {
    SendEvent(names::Login::SYNC_INFO);
}

// Called after the snapshot has been handed out, so the match, account and tutorial data read here
// belong to this login. The cases are tried in order: a battle to rejoin wins over the profession
// choice, and that wins over the hall. Each returns after its change, since a second change would
// replace the first.
void LoginState::OnInfoSync() {
    // A battle the player still belongs to is entered again.
    if (const auto* match = battle::BattleEntryMatch();
        match != nullptr && match->isReconnect() && match->battleServerInfo().has_value()) {
        // The loading state comes first, so it is in place when the battle connection is asked
        // for.
        ChangeTo<GameplayLoadingState>();
        SendEvent(names::Battle::Login::CONNECT);
        return;
    }
    if (NeedsProfessionChoice()) {
        ChangeTo<ChooseProfessionState>();
        return;
    }
    // The teaching battle needs its state; until it exists every other account takes the hall
    // branch.
    ChangeTo<MainUILoadingState>();
}

bool LoginState::NeedsProfessionChoice() {
    const data::IOwnAccount* account = data::OwnAccount();
    if (account == nullptr) {
        return false;  // no account to choose for
    }
    // A build without a profession needs the choice whatever the tutorial says.
    if (!ChooseProfessionState::BuildNamesProfession()) {
        return true;
    }
    // With a profession named, the choice is still offered to an account at the very start: no
    // novice state, a tutorial not over and no step recorded. One recorded step is enough to make
    // this false and lead to the hall.
    return account->data().noviceState == data::NoviceState::None && !data::Tutorial().isOver() &&
           account->data().Seg_StepList().empty();
}

// --- hall loading ---

void MainUILoadingState::Enter(std::span<const std::any> /*param*/) {
    // Needed here as well as in LoginState, because the way back from a battle enters this state
    // without passing through login.
    if (auto* exceptions = Registry() != nullptr ? Registry()->GetProxy<ExceptionProxy>() : nullptr) {
        exceptions->SetCanSend(false);
    }
    // A level chosen in battle was only stored; the hall applies it.
    const hall::Option options(Registry() != nullptr ? Registry()->context() : framework::Context());
    if (auto* quality = presentation::QualityManager::instance();
        quality != nullptr && options.quality() != quality->CurrentSetting()) {
        quality->SetQuality(options.quality(), true, false);
    }
    // The hall's 3D UI renders through its own camera from here on.
    if (auto* scenes = GameSceneManager::instance()) {
        if (engine::Camera* camera = scenes->UICamera3D.Get()) {
            // Done ahead of the gateway check, so the camera and background are set even when this
            // entry turns straight back to login.
            camera->SetEnabled(true);
            scenes->SetUICamera(camera, nullptr, 100.0f);
        }
        if (engine::ui::RectTransform* background = scenes->BackgroundUITransform()) {
            background->gameObject().SetActive(true);
        }
    }
    auto* network = Network();
    if (network == nullptr || !network->IsConnected(net::EConnection::Gateway)) {
        // The login is entered right here, so a return asked for earlier is used up; left set, it
        // would send the next completed loading back to login.
        m_returnToLogin = false;
        ChangeTo<LoginState>();
        return;
    }
    auto* facade = Registry();
    GameManager* manager = GameManager::instance();
    if (facade == nullptr || manager == nullptr) {
        return;
    }
    event::GameState::SetLoadProgressImmediately(facade->context(), event::LoadingProgress::KEY_PREPARE,
                                                 event::LoadingProgress::KEY_PREPARE,
                                                 event::LoadingProgress::WAIT_FOR_LOGIN);
    facade->ShowModule(std::string(Modules::Loading));
    // The number of this visit. Leave raises m_entry, so work begun at 3 finds 4 once the state
    // was left and stops, even if the state has been entered again by then. Comparing the current
    // state alone could not tell the two visits apart.
    const std::uint64_t entry = m_entry;
    auto services = manager->startup().lock();
    std::shared_ptr<ResourceManager> loader = services ? services->loader : nullptr;
    if (!loader) {
        // Started without an owner, so an abort by owner does not reach it; the routine relies on
        // its entry number to stop. With no loader it skips the preload and the scene.
        facade->StartTask(framework::MakeRoutine(LoadHall(nullptr, entry)));
        return;
    }
    // The hall's Lua proxy first (a missing script leaves the hall without one), then the rest. The
    // request is the loader's own, so it holds the loader weakly: a run that ends before the script
    // arrives leaves no cycle behind.
    std::weak_ptr<ResourceManager> weakLoader = loader;
    loader->GetResourceByPathAsync(kHallProxyScript, [this, weakLoader, entry](const AsyncResourcePtr& res) {
        auto* registry = Registry();
        auto loader = weakLoader.lock();
        // The script may arrive after the state was left or while the client shuts down; then
        // neither the proxy nor the routine may be started.
        if (registry == nullptr || entry != m_entry || !loader) {
            return;
        }
        auto* scripts = registry->GetProxy<LuaScriptProxy>();
        if (res && res->loadedAsset && scripts != nullptr) {
            // A script that throws is logged and the hall loads without its proxy; uncaught, the
            // error would skip the start of LoadHall below and leave the loading screen standing.
            try {
                registry->RegisterProxy<LuaProxy>(scripts->CreateProxy("Hall", res->loadedAsset->text()));
            } catch (const std::exception& error) {
                engine::LogError(fmt::format("Hall loading: the hall proxy script failed: {}", error.what()));
            }
        }
        // Reached whether or not the script was found. The routine is given the loader as a shared
        // pointer and so keeps it alive until it ends.
        registry->StartTask(framework::MakeRoutine(LoadHall(loader, entry)));
    });
}

// Both parameters are taken by value, since the routine outlives the call that makes it and a
// reference could dangle after the first wait. The steps run strictly one after another: preload,
// scene, background, screens, the start-up's hall phase, then the bar to its end. Loading progress
// moves from 0.3 to 0.5 for the preload and from 0.5 to 0.9 for the screens.
framework::Routine MainUILoadingState::LoadHall(std::shared_ptr<ResourceManager> loader,
                                                std::uint64_t entry) {
    if (auto* registry = Registry()) {
        if (auto* lua = registry->GetProxy<LuaProxy>(); lua != nullptr && !lua->IsReady()) {
            co_yield nullptr;  // one step, whatever its state then
        }
    }
    if (loader && loader->useStreamAsset()) {
        co_yield TaskExtends::WaitForPreload(HallContext(), *loader, "LOADING_PRELOAD_RESOURCES", 0.3f, 0.5f,
                                             EAssetBundlePreloadRule::PreloadOnHall);
    }
    // The hall scene, then the screens over it.
    if (loader) {
        co_yield framework::MakeRoutine(
            LoadSceneAsset(loader, std::string(kHallScene), engine::Engine::Current().templateTypes()));
    }
    // The scene may have taken many frames, so check that this visit still counts before touching
    // the background.
    if (entry != m_entry) {
        co_return;
    }
    if (auto* background = hall::HallBackgroudManager::instance()) {
        background->Init(Registry() != nullptr ? Registry()->context() : framework::Context());
    }
    bool screensMade = false;
    if (ModuleInfoProxy* catalogue = HallContext().get<ModuleInfoProxy>();
        catalogue != nullptr && catalogue->IsReady()) {
        co_yield catalogue->WaitForCreateModule("LOADING_UI", 0.5f, 0.9f, kHallModules, nullptr);
        // Remembered because the hall phase below needs the modules; without a ready catalogue it
        // is skipped and the loading still completes.
        screensMade = true;
    } else {
        co_yield nullptr;
    }
    if (entry != m_entry) {
        co_return;
    }
    // The screens the hall cannot do without, once there was a catalogue to make them from.
    if (GameManager* game = GameManager::instance(); game != nullptr && screensMade) {
        co_yield StartupRun::RunPhase(
            std::make_shared<StartupRun>(engine::Handle<GameManager>(game), game->startup()),
            StartupPhase::Hall);
    }
    // A quit asked for during the waits also ends the loading, so no hall is entered on the way
    // out.
    if (entry != m_entry || engine::Application::isQuitRequested()) {
        co_return;
    }
    co_yield event::GameState::SetLoadProgress(HallContext(), event::LoadingProgress::KEY_COMPLETE, "",
                                               event::LoadingProgress::COMPLETED,
                                               event::LoadingProgress::CURRENT, 0.5f);
    GameManager* manager = GameManager::instance();
    // The last wait is over and a state change follows, so both tests must hold: a routine left
    // over from an earlier visit must not pull the client out of the state it is in now.
    if (manager == nullptr || manager->currentGameState() != this || entry != m_entry) {
        co_return;
    }
    // A return asked for while loading is carried out here, once the scene and screens are
    // complete, not in the middle of making them.
    if (m_returnToLogin) {
        m_returnToLogin = false;
        // Cleared by hand, because this state's Leave hides the loading screen but does not remove
        // the hall's modules just made.
        ClearState::ClearMainUI(this);
        ChangeTo<LoginState>();
    } else {
        ChangeTo<MainUIState>();
    }
}

std::optional<double> MainUILoadingState::NextFrameAt() const {
    auto* facade = context().registryOrNull();
    auto* loading = facade != nullptr
                        ? dynamic_cast<LoadingModule*>(facade->GetController(std::string(Modules::Loading)))
                        : nullptr;
    const LoadingView* view = loading != nullptr ? loading->innerView() : nullptr;
    const std::optional<float> left = view != nullptr ? view->SecondsToTarget() : std::nullopt;
    // The next frame is wanted when the bar reaches its target: with 0.25 seconds left at 40.0 the
    // answer is 40.25. Without a view or a target it is zero, a time already past, so the frame is
    // not put off.
    return left ? engine::Engine::Current().clock()->Now() + *left : 0.0;
}

void MainUILoadingState::Leave() {
    ResetTutorialShowParams();
    if (auto* facade = Registry()) {
        facade->HideModule(std::string(Modules::Loading));
    }
    ++m_entry;  // what this entry still has under way finds it over
}

// --- hall ---

void MainUIState::Enter(std::span<const std::any> /*param*/) {
    auto* facade = Registry();
    if (facade == nullptr) {
        return;
    }
    if (auto* exceptions = facade->GetProxy<ExceptionProxy>()) {
        exceptions->SetCanSend(true);
    }
    // Emptied before the modules are shown, so the hall's screens do not stack on those of an
    // earlier state.
    ClearStack(*facade);
    facade->ShowModule(std::string(Modules::Navigation));
    facade->ShowModule(std::string(Modules::Home));
    // An account that has never renamed is asked for a name on top of the home screen.
    if (const data::IOwnAccount* account = data::OwnAccount();
        account != nullptr && account->data().changeNameTimes < 1) {
        facade->ShowModule(std::string(Modules::ChangeName));
    }
    // Over the rename screen, so a tutorial step can point at it.
    if (auto* driver = HallTutorialDriver(); driver != nullptr && !driver->isOver()) {
        // Started before the step graph is read, which may still be null afterwards and is
        // checked.
        driver->Start();
        if (tutorial::TutorialObjectNode* graph = driver->tutorialObjNode()) {
            graph->AddKeyStepsOnceFromServerSpecial(tutorial::ETutorialStepActionType::HasBattleResultView);
        }
    }
}

// Polls the loader and acts only when the indicator disagrees with it. For a load lasting three
// frames, the first calls Show, the next two do nothing and the first idle frame calls Hide.
void MainUIState::Update() {
    auto* spinner = UIWaitForAsyncResource::instance();
    auto loader = spinner != nullptr ? Loader() : nullptr;
    if (!loader) {
        return;
    }
    const bool loading = loader->IsLoading();
    if (loading && !spinner->IsShow()) {
        spinner->Show(kAssetWaitTimeout);
    } else if (!loading && spinner->IsShow()) {
        spinner->Hide();
    }
}

void MainUIState::ReturnToLogin() {
    if (auto* driver = HallTutorialDriver()) {
        // The tutorial is stopped while its screens still exist; the clean-up below removes them.
        driver->Stop(true);
        driver->UpdateKeyStepFrom_Server();
    }
    // Leave runs the same clean-up when the state is left, so ClearMainUI has to stand being
    // called twice in a row.
    ClearState::ClearMainUI(this);
    ChangeTo<LoginState>();
}

void MainUIState::Leave() {
    ResetTutorialShowParams();
    ClearState::ClearMainUI(this);
}

// The hall and its loading talk to the gateway; any other state, and null as well, gives the
// gameplay connection, because dynamic_cast of null is null.
net::EConnection ConnectionForLuaProxy(const AbstractState* current) {
    const bool hall = dynamic_cast<const MainUILoadingState*>(current) != nullptr ||
                      dynamic_cast<const MainUIState*>(current) != nullptr;
    return hall ? net::EConnection::Gateway : net::EConnection::Gameplay;
}

// --- clean-up ---

void ClearState::DisconnectHall() {
    auto* network = Network();
    if (network == nullptr || !network->IsConnected(net::EConnection::Gateway)) {
        return;
    }
    network->Disconnect(net::EConnection::Gateway);
    if (auto* tasks = Tasks()) {
        // Once the gateway is closed its replies can no longer arrive, so tasks waiting for one
        // would hang. The predicate picks out those waits and leaves tasks for other connections
        // running.
        tasks->AbortTaskByFunc([](framework::IAbortableTask& task) {
            return KWTask::AbortGateWay_WaitForNetworkResponseTask(task);
        });
    }
}

void ClearState::ClearMainUI(AbstractState* state) {
    // Battle states are turned away here and belong to ClearBattle(state), whose test is the
    // reverse; for a given state at most one of the two does its work. A null state is cleaned up
    // as a hall.
    if (state != nullptr && state->IsBattleOrLoadingBattle()) {
        return;
    }
    auto* facade = Registry();
    if (facade == nullptr) {
        return;
    }
    facade->UnRegisterProxy<LuaProxy>();
    // The hall's popups go with it: the next hall must not find their records under its first popup.
    ui::CommonBackgroundLayer::ClearAll();
    if (auto* scenes = GameSceneManager::instance()) {
        scenes->ResetCamera();
        if (engine::Component* glow = scenes->UI3DEffect.Get()) {
            glow->SetEnabled(false);
        }
    }
    SendEvent(event::MessageBox::EVENT_HIDE_ALL);
    if (auto* spinner = UIWaitForAsyncResource::instance()) {
        spinner->Hide();
    }
    if (auto* tasks = Tasks()) {
        // Aborted before the controllers are removed, so that a task of this state cannot run on
        // against modules already gone.
        tasks->AbortTaskByOwner(static_cast<const void*>(state));
    }
    // Group 0 is kHallModules, the group LoadHall makes its screens in.
    facade->UnRegisterLogicControllerByGroup(0);
    ClearStack(*facade);
    // Last, because the images and atlases can be released only when the screens that showed them
    // are gone.
    DropImagesAndMemory(*facade);
}

// Resets what must not carry over between battles but removes no proxies and does not ask which
// state is current. The overload with a state calls it as one step of the full clean-up.
void ClearState::ClearBattle() {
    auto* facade = Registry();
    if (facade == nullptr) {
        return;
    }
    facade->ShowModule(std::string(Modules::Loading));
    if (auto* login = facade->GetProxy<LoginProxy>()) {
        login->ResetConnectIndex();
    }
    // Inputs of the ended battle never reach the next one's player.
    if (auto* input = battle::InputManager::instance()) {
        input->Clear();
    }
    if (auto* trails = battle::BulletTrailSpawner::instance()) {
        trails->Clear();
    }
}

// Takes a finished battle apart from the outside in: popups and camera, the state's tasks, the
// modules, then the proxies those worked with. A null state is refused, unlike in ClearMainUI.
void ClearState::ClearBattle(AbstractState* state) {
    if (state == nullptr || !state->IsBattleOrLoadingBattle()) {
        return;
    }
    auto* facade = Registry();
    if (facade == nullptr) {
        return;
    }
    ClearStack(*facade);
    facade->ShowModule(std::string(Modules::Loading));
    facade->UnRegisterProxy<LuaProxy>();
    // The hall's popups go with it: the next hall must not find their records under its first popup.
    ui::CommonBackgroundLayer::ClearAll();
    if (auto* scenes = GameSceneManager::instance()) {
        scenes->ResetCamera();
        if (engine::Component* glow = scenes->UI3DEffect.Get()) {
            glow->SetEnabled(false);
        }
    }
    SendEvent(event::MessageBox::EVENT_HIDE_ALL);
    if (auto* tasks = Tasks()) {
        // Ahead of the proxies below, since a battle task still running could otherwise reach for
        // one already removed.
        tasks->AbortTaskByOwner(static_cast<const void*>(state));
    }
    ClearBattle();
    // The battle's modules are group 1, so the hall's group 0 is left alone.
    facade->UnRegisterLogicControllerByGroup(1);
    facade->UnRegisterProxy<BattlePingProxy>();
    // The battle's own proxies go with their session; the session proxy stays for the next one.
    facade->UnRegisterProxy<battle::BattleInfoProxy>();
    facade->UnRegisterProxy<battle::BattleDropProxy>();
    facade->UnRegisterProxy<battle::DestructibleItemProxy>();
    facade->UnRegisterProxy<battle::BattlePlayerProxy>();
    facade->UnRegisterProxy<battle::GamePlayProxy>();
    facade->UnRegisterProxy<battle::CombatSyncProxy>();
    RemoveBattleAim(*facade);
    ReleaseBattleRun();
    // Kept until the aim and the battle run have been released, while the other battle proxies go
    // before them.
    facade->UnRegisterProxy<battle::BattleSceneProxy>();
    DropImagesAndMemory(*facade);
}

void ClearState::ReturnToHallFromBattle(bool returnToLogin) {
    GameManager* manager = GameManager::instance();
    AbstractState* state = manager != nullptr ? manager->currentGameState() : nullptr;
    if (auto* loading = dynamic_cast<GameplayLoadingState*>(state)) {
        // A battle still loading unwinds itself; returnToLogin is not passed on to it.
        loading->ReturnToHall();
        return;
    }
    // Outside a battle there is nothing to return from, so a late or repeated call does nothing.
    if (state == nullptr || !state->IsBattle()) {
        return;
    }
    if (returnToLogin) {
        ChangeTo<LoginState>();
        return;
    }
    auto* network = Network();
    // Read before the change, which can alter the answer: without a gateway,
    // MainUILoadingState::Enter goes on to LoginState, which disconnects everything and asks for
    // the snapshot itself after logging in. Only a connection that survived the battle needs the
    // request below, to refresh the hall data.
    const bool connected = network != nullptr && network->IsConnected(net::EConnection::Gateway);
    ChangeTo<MainUILoadingState>();
    if (connected) {
        SendEvent(names::Login::SYNC_INFO);
    }
}

}  // namespace kestrow::app
