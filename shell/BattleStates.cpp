/*
 * Takes the client through a battle in two states. The loading state sets up the session and its
 * proxies at once, then runs a chain of coroutines that load modules, scene, camera, players and
 * audio, and reports to the login proxy when done; the server's answer moves it on to the gameplay
 * state. That one drives input, entities and physics each frame and tears the battle down when
 * left. What both share lives in the BattleRun singleton. Since coroutines outlast a state change,
 * they compare their entry number after waiting and stop when it is old.
 */
#include "shell/BattleStates.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "app/assets/ResourceManager.h"
#include "app/assets/SceneAsset.h"
#include "app/base/BattleEntryFaces.h"
#include "app/events/EventNames.h"
#include "app/events/GameState.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/modules/Modules.h"
#include "app/modules/TaskExtends.h"
#include "app/net/BattlePingProxy.h"
#include "app/scripting/LuaProxy.h"
#include "app/scripting/LuaScriptProxy.h"
#include "app/ui/GameSceneManager.h"
#include "app/ui/SpriteProxy.h"
#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/actions/SkillLockAssist.h"
#include "battle/combat/BatteryRobotMoveFrameManager.h"
#include "battle/combat/BulletTrailSpawner.h"
#include "battle/combat/CombatSyncProxy.h"
#include "battle/combat/MotionItemBehaviour.h"
#include "battle/combat/NavMeshHelper.h"
#include "battle/hud/BattleResultProxy.h"
#include "battle/hud/MapOccupyLineMove.h"
#include "battle/hud/Perception.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/BattlePlayerProxy.h"
#include "battle/player/ITouchPad.h"
#include "battle/session/BattleContext.h"
#include "battle/session/BattleDropProxy.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/BattleSession.h"
#include "battle/session/DestructibleItemProxy.h"
#include "battle/session/GamePlayLoginProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "battle/session/PlayerEntity.h"
#include "config/constants/CommonConfig.h"
#include "config/local/GameConfig.h"
#include "config/rows/BattleRows.h"
#include "data/base/TutorialFacts.h"
#include "data/battle/BattleSelection.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "diagnostics/UserLogProxy.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/TaskManager.h"
#include "framework/ui/StackProxy.h"
#include "framework/util/Singleton.h"
#include "net/clock/GameTimer.h"
#include "net/manager/NetworkManager.h"
#include "presentation/effects/ParticlesManager.h"
#include "presentation/effects/ZoneEffectPlayer.h"
#include "presentation/quality/QualityManager.h"
#include "shell/BattleWorld.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "tutorial/BattleTutorialProxy.h"

namespace kestrow::app {

namespace names = event::names;
using event::LoadingProgress;

namespace {

constexpr std::string_view kHallSceneName = "Hall";
constexpr std::string_view kBattleResultAtlas = "battleResult";
constexpr std::string_view kBattleProxyScript = "LuaScript/Proxy/GameplayProxy";
// Creation order and controller group of the battle modules.
constexpr int kBattleModules = 1;
// How far in front of the main camera the battle's camera-space UI lies.
constexpr float kBattleUIPlaneDistance = 3.0f;
// The battle camera, for a map that brings none.
constexpr std::string_view kBattleCameraPath = "Prefabs/Camera/Camera";
// The entity that shows where the server has the local player.
constexpr int kServerPlayerId = 0;

framework::GameFacade* BattleRegistry() {
    return framework::GameFacade::instance();
}

// Without a registry this gives an empty context, so callers test the services they look up
// through it.
framework::Context BattleContext() {
    framework::GameFacade* registry = BattleRegistry();
    return registry != nullptr ? registry->context() : framework::Context();
}

// Null before the game manager exists or once its startup services are gone. The shared pointer
// keeps the loader alive for as long as a coroutine holds it.
std::shared_ptr<ResourceManager> BattleLoader() {
    GameManager* manager = GameManager::instance();
    auto services = manager != nullptr ? manager->startup().lock() : nullptr;
    return services ? services->loader : nullptr;
}

engine::Handle<engine::Transform> LoadingRoot() {
    if (auto* scenes = BattleContext().get<GameSceneManager>()) {
        if (engine::ui::RectTransform* root = scenes->UIRootLoading()) {
            return engine::Handle<engine::Transform>(&root->gameObject().transform());
        }
    }
    return {};
}

void ShowLoadingText(std::string_view key, std::string_view second, float at = LoadingProgress::CURRENT) {
    event::GameState::SetLoadProgressImmediately(BattleContext(), key, second, at);
}

// The battle's context and session (queue, replay, packet pools) for the time of one battle.
struct BattleRun final : framework::Singleton<BattleRun> {
    // Every object of the battle holds a handle to it; it goes after them all here.
    std::unique_ptr<battle::BattleContext> battle;
    // Built on *battle and declared after it: members are destroyed in reverse order, so the
    // players, the summoned services and the session all go before the context they refer to. Keep
    // the order when adding a member.
    std::shared_ptr<battle::BattleSession> session;
    // What the battle's summoned objects share, with the map's surface once it is built.
    std::shared_ptr<const battle::SummonedServices> summoned;
    // The players the ping service matches its echoes and reports against.
    std::shared_ptr<IBattlePingPlayers> pingPlayers;
};

// A camera kept across scenes (the engine's, the hall's) is no map's own: the battle camera
// replaces it for the battle.
bool KeptAcrossScenes(const engine::GameObject& object) {
    // An object without a scene counts as not kept, and so as the map's own.
    const engine::Scene* scene = object.scene();
    return scene != nullptr && scene->name() == "DontDestroyOnLoad";
}

// On the battle camera: the camera it set aside comes back when it goes.
class SetAsideCamera final : public engine::Component {
public:
    // Empty when nothing was set aside. GameplayState::Leave switches the camera on itself and
    // clears this handle, so OnDestroy then finds nothing to do; it matters when the battle camera
    // goes in another way, such as with its scene.
    engine::Handle<engine::GameObject> keptCamera;

protected:
    void OnDestroy() override {
        if (engine::GameObject* kept = keptCamera.Get()) {
            kept->SetActive(true);
        }
    }
};

}  // namespace

// The players the battle's room rule holds: what its packet pools are filled for.
int RoomPlayers() {
    // Two teams of five give 10. A negative count is taken as 0, and so is a missing selection or
    // rule, in which case the pools are sized for no players.
    const auto* selection = data::BattleSelection::instance();
    const auto& rule = selection != nullptr ? selection->tableRoomRule() : nullptr;
    return rule ? std::max(0, rule->teamNum) * std::max(0, rule->teamSize) : 0;
}

// Undoes what loading set up, in order: the navigation leaves the registry, the session cleans up
// while its context still exists, then the singleton goes with the rest. With no battle run
// present, the second half does nothing.
void ReleaseBattleRun() {
    if (auto* registry = BattleRegistry()) {
        battle::NavMeshHelper::RemoveFrom(*registry);
    }
    if (BattleRun* run = BattleRun::instance()) {
        if (run->session) {
            run->session->CleanUp();
        }
        BattleRun::DestoryInstance();
    }
}

// --- battle loading ---

int GameplayLoadingState::enterWaits() const {
    // The list holds weak handles, so a wait that has finished or been aborted drops out of the
    // count without being removed from the list.
    int live = 0;
    for (const auto& wait : m_enterWaits) {
        live += wait.expired() ? 0 : 1;
    }
    return live;
}

// True while the given entry is still the one under way. The state object is reused, so being the
// current state is not enough: a coroutine started under entry 4 sees 5 after Leave and 6 after
// the next Enter, and stops although this same object is current again.
bool GameplayLoadingState::Current(std::uint64_t entry) const {
    GameManager* manager = GameManager::instance();
    return entry == m_entry && manager != nullptr && manager->currentGameState() == this;
}

// Does the part of loading that needs no waiting: clears the flags of the last visit, makes the
// context and session, wires the proxies to them and registers them. The rest is left to
// LoadGamePlay. Without a registry the state is entered but nothing loads.
void GameplayLoadingState::Enter(std::span<const std::any> /*param*/) {
    ++m_entry;
    m_nextSceneAudio.reset();
    m_bReloadPlayer = false;
    m_bSceneLoaded = false;
    m_bReturnToHall = false;
    m_bIsWaitingForEnterGameplay = false;
    m_returned = false;
    m_enterWaits.clear();
    auto* facade = BattleRegistry();
    if (facade == nullptr) {
        return;
    }
    if (engine::SceneManager::GetSceneByName(kHallSceneName) != nullptr) {
        engine::SceneManager::UnloadScene(kHallSceneName);
    }
    facade->ShowModule(std::string(Modules::Loading));
    // The result screens' sprites, there when the battle ends.
    if (auto* sprites = facade->GetProxy<SpriteProxy>()) {
        sprites->AddAtlasAsync(std::string(kBattleResultAtlas));
    }
    GameManager* manager = GameManager::instance();
    const GameStatesHandle states = manager != nullptr ? manager->states() : GameStatesHandle{};
    // What an earlier battle left goes before this one's session: the queue, the replay and the
    // packet pools.
    ClearState::ClearBattle();
    auto& run = BattleRun::CreateInstance();
    // The context comes first, since the session is built on it and the links below hand out its
    // handle.
    run.battle = MakeBattleContext(facade->context());
    run.session = std::make_shared<battle::BattleSession>(*run.battle);
    auto ping = std::make_shared<BattlePingProxy>();
    run.pingPlayers = MakeBattlePingPlayers(facade->context());
    ping->SetBattlePlayers(run.pingPlayers);
    // What the player proxy and the world need from the session. The server sync test captures the
    // queue weakly, so the links do not keep it alive past the battle; once it is gone the answer
    // is false.
    LocalPlayerLinks links{.battle = run.battle->Handle(),
                           .ping = ping,
                           .replay = run.session->replay(),
                           .queue = run.session->queue(),
                           .serverSync =
                               [queue = std::weak_ptr(run.session->queue())] {
                                   auto frames = queue.lock();
                                   return frames != nullptr && frames->isServerSync();
                               },
                           .clipCache = run.session->clipCache()};
    // The links are filled in steps, and the order matters: the summoned services are made from
    // them, then added to them; the player proxy is made from that fuller set, then added as the
    // senders; the world takes the finished set by move, after which `links` must not be used.
    auto summoned = MakeSummonedServices(BattleContext(), links);
    run.summoned = summoned;
    links.summoned = summoned;
    auto playerProxy = MakeBattlePlayerProxy(facade->context(), links, states);
    links.senders = playerProxy;
    // Robots, drones and seeker mines turn and aim by their own frame managers.
    run.session->queue()->SetItemFrameManagerMaker(&battle::MakeItemFrameManager);
    auto world = MakeBattleWorld(facade->context(), BattleLoader(), std::move(links));
    facade->RegisterProxy(world);
    if (auto* network = net::NetworkManager::instance()) {
        // Needs the finished world. The player count sizes the packet pools, which is why the room
        // rule should be known by now.
        run.session->Install(*network, world, RoomPlayers());
    }
    ShowLoadingText(LoadingProgress::KEY_WAIT_RESPONSE, LoadingProgress::KEY_WAIT_RESPONSE, 0.0f);
    facade->RegisterProxy(std::move(ping));
    facade->RegisterProxy(std::make_shared<battle::GamePlayProxy>(battle::GamePlayServices{
        .battle = run.battle->Handle(), .gameStates = states, .replay = run.session->replay()}));
    facade->RegisterProxy(std::make_shared<battle::CombatSyncProxy>(battle::CombatSyncProxy::Services{
        .replay = run.session->replay(), .summoned = summoned, .queue = run.session->queue()}));
    facade->RegisterProxy(std::move(playerProxy));
    battle::BattleDropServices drops;
    drops.assets = MakeBattleAssets(BattleLoader());
    if (auto* selection = data::BattleSelection::instance()) {
        drops.selection = selection->shared_from_this();
    }
    drops.replay = run.session->replay();
    drops.battle = run.battle->Handle();
    facade->RegisterProxy(std::make_shared<battle::BattleDropProxy>(std::move(drops)));
    facade->RegisterProxy(std::make_shared<battle::DestructibleItemProxy>());
    battle::BattleInfoServices info;
    if (auto* selection = data::BattleSelection::instance()) {
        info.selection = selection->shared_from_this();
    }
    info.inGameplayState = [] {
        GameManager* game = GameManager::instance();
        return game != nullptr && game->isInBattle();
    };
    // The mode data reads the players' camps, the battle's clock, the frame, the player's size
    // and place, and plays its zone effects through the effect pools.
    info.battle = run.battle->Handle();
    if (auto* players = data::GameDataManager::instance()) {
        info.modeContext.players = players->shared_from_this();
    }
    info.modeContext.playerRadius = config::CommonConfig::playerRadius();
    // Looks the player up at each call, as it does not exist yet: LoadPlayerAndUI makes it much
    // later. Until then the answer is empty, which is different from the point zero.
    info.modeContext.mainPlayerPosition = []() -> std::optional<engine::Vector3> {
        const auto* world = BattleContext().proxy<battle::BattleSceneProxy>();
        const battle::PlayerEntity* player = world != nullptr ? world->mainPlayer() : nullptr;
        return player != nullptr ? std::optional(player->GetPosition()) : std::nullopt;
    };
    info.zoneEffects = std::make_shared<presentation::ZoneEffectPlayer>(BattleContext());
    facade->RegisterProxy(std::make_shared<battle::BattleInfoProxy>(std::move(info)));
    // Started without an owner on purpose of its lifetime: LoadOther aborts all tasks owned by
    // this state, and an owned loading routine would be among them. The price is that Leave does
    // not abort it either, so it has to check the entry number it was given after each wait.
    facade->StartTask(framework::MakeRoutine(LoadGamePlay(m_entry)));
}

// Notes the wish. While loading steps are running, the next Check acts on it; once the state
// merely waits to enter the battle there may be no such step ahead, so it is carried out here.
void GameplayLoadingState::ReturnToHall() {
    m_bReturnToHall = true;
    if (m_bIsWaitingForEnterGameplay) {
        UpdateReturnToHall();
    }
}

// Returns true when a return was asked for, which tells the caller to stop, even if the change was
// made earlier or another state is current by now.
bool GameplayLoadingState::UpdateReturnToHall() {
    if (!m_bReturnToHall) {
        return false;
    }
    if (m_returned) {
        return true;
    }
    // Set before the change, so that a second request, or another routine reaching its Check, does
    // not clear the battle and change the state twice.
    m_returned = true;
    GameManager* manager = GameManager::instance();
    if (manager == nullptr || manager->currentGameState() != this) {
        return true;
    }
    ClearState::ClearBattle(this);
    // A player past the teaching battle goes on to the hall's loading; one still before or in it
    // has no hall to return to yet and goes to the login state.
    if (IsOverTeachBattle()) {
        manager->ChangeGameState<MainUILoadingState>();
    } else {
        manager->ChangeGameState<LoginState>();
    }
    return true;
}

// Asked between loading steps; true means stop now. It may itself change the game state, so a
// routine that gets true has to return without touching the battle again. Where a plain test is
// wanted, Current has no such effect.
bool GameplayLoadingState::Check(std::uint64_t entry) {
    if (!Current(entry)) {
        return true;
    }
    return UpdateReturnToHall();
}

// First half of loading, up to the point where the match and the players are known: resources,
// particles, the match screen and the battle modules, in that order. Each step is followed by a
// Check, since the player may have left or asked to return while it ran.
framework::Routine GameplayLoadingState::LoadGamePlay(std::uint64_t entry) {
    co_yield nullptr;  // the hall scene's unload is applied at the start of the next frame
    if (!Current(entry)) {
        co_return;
    }
    if (Check(entry)) {
        co_return;
    }
    auto loader = BattleLoader();
    if (loader && loader->useStreamAsset()) {
        co_yield TaskExtends::WaitForPreload(BattleContext(), *loader,
                                             std::string(LoadingProgress::KEY_PRELOAD_RESOURCES), 0.2f, 0.5f,
                                             EAssetBundlePreloadRule::PreloadOnGameplay);
    }
    if (Check(entry)) {
        co_return;
    }
    if (auto* particles = BattleContext().get<presentation::ParticlesManager>()) {
        particles->PreLoadParticles();
    }
    if (Check(entry)) {
        co_return;
    }
    // The match loading screen over the loading screen.
    if (auto* facade = BattleRegistry(); facade != nullptr) {
        // The module is registered just when it has no controller yet, so an existing one is used
        // again.
        if (facade->GetController(std::string(Modules::LoadingMatch)) == nullptr) {
            co_yield TaskExtends::RegisterModule(BattleContext(), kBattleModules,
                                                 std::string(Modules::LoadingMatch), LoadingRoot());
        }
    }
    if (Check(entry)) {
        co_return;
    }
    // Asked again because the registration above took time and may not have brought a controller.
    // The screen is put under the loading module before it is shown.
    if (auto* facade = BattleRegistry();
        facade != nullptr && facade->GetController(std::string(Modules::LoadingMatch)) != nullptr) {
        facade->SetParent(std::string(Modules::LoadingMatch), std::string(Modules::Loading));
        facade->ShowModule(std::string(Modules::LoadingMatch));
    }
    if (Check(entry)) {
        co_return;
    }
    // Creates the battle's group of modules with progress on the loading bar. The wait is handed a
    // test for a wanted return to the hall, so it need not run to its end first.
    if (ModuleInfoProxy* catalogue = BattleContext().get<ModuleInfoProxy>();
        catalogue != nullptr && catalogue->IsReady()) {
        co_yield catalogue->WaitForCreateModule(std::string(LoadingProgress::KEY_UI), 0.2f, 0.5f,
                                                kBattleModules, [this] { return IsReturnToHall(); });
    }
    if (Check(entry)) {
        co_return;
    }
    ShowLoadingText(LoadingProgress::KEY_WAIT_RESPONSE, "");
    // The mode from the match and the players from the room join.
    for (;;) {
        if (Check(entry)) {
            co_return;
        }
        const auto* selection = data::BattleSelection::instance();
        auto* facade = BattleRegistry();
        const auto* players = facade != nullptr ? facade->GetProxy<battle::BattlePlayerProxy>() : nullptr;
        if (selection != nullptr && selection->gameMode() != data::EGameMode::None && players != nullptr &&
            players->IsPlayerDataLoaded()) {
            break;
        }
        co_yield nullptr;
    }
    if (auto* facade = BattleRegistry()) {
        // The second half is a routine of its own because it can run more than once for an entry:
        // a later login success starts it again with reloadPlayer set.
        facade->StartTask(framework::MakeRoutine(LoadOther(false, entry)));
    }
}

// Second half of loading. The first pass (false) loads scene, camera, players and audio; a pass
// after another login success (true) waits for the first to finish loading and remakes the
// players. Both are written to end in the same final step: wait for the word to enter, and report
// that the resources are loaded.
framework::Routine GameplayLoadingState::LoadOther(bool reloadPlayer, std::uint64_t entry) {
    for (;;) {
        auto* facade = BattleRegistry();
        const auto* world = facade != nullptr ? facade->GetProxy<battle::BattleSceneProxy>() : nullptr;
        if (!Current(entry)) {
            co_return;
        }
        if (world != nullptr && world->IsReady()) {
            break;
        }
        co_yield nullptr;
    }
    auto* facade = BattleRegistry();
    if (facade == nullptr) {
        co_return;
    }
    // The gameplay tips panel on the loading screen, opened by the first pass only.
    if (facade->GetController(std::string(Modules::GameplayTips)) == nullptr) {
        co_yield TaskExtends::RegisterModule(BattleContext(), kBattleModules,
                                             std::string(Modules::GameplayTips), LoadingRoot());
        // Fetched again after the wait, as the registry or this entry may have ended during it.
        facade = BattleRegistry();
        if (facade == nullptr || !Current(entry)) {
            co_return;
        }
    }
    if (facade->GetController(std::string(Modules::GameplayTips)) != nullptr) {
        facade->SetParent(std::string(Modules::GameplayTips), std::string(Modules::Loading));
        if (!reloadPlayer) {
            facade->ShowModule(std::string(Modules::GameplayTips));
        }
    }
    // The battle's script proxy; a missing script leaves the battle without one.
    if (auto loader = BattleLoader(); loader && facade->GetProxy<LuaProxy>() == nullptr) {
        // The answer may come after this task was dropped: it marks a flag both share.
        auto arrived = std::make_shared<bool>(false);
        std::weak_ptr<ResourceManager> weak = loader;
        // The flag is set before anything is tested, so a missing script, a missing script service
        // or a failing script still ends the wait below. The loader is held weakly; if it is gone
        // by then, no proxy is registered.
        loader->GetResourceByPathAsync(kBattleProxyScript, [arrived, weak](const AsyncResourcePtr& res) {
            *arrived = true;
            auto* registry = BattleRegistry();
            auto* scripts = registry != nullptr ? registry->GetProxy<LuaScriptProxy>() : nullptr;
            if (!res || !res->loadedAsset || scripts == nullptr || weak.expired()) {
                return;
            }
            // A script that fails to run is logged and loading goes on, as an exception must not
            // escape into the loader's callback.
            try {
                registry->RegisterProxy<LuaProxy>(scripts->CreateProxy("Gameplay", res->loadedAsset->text()));
            } catch (const std::exception& error) {
                engine::LogError(
                    fmt::format("Battle loading: the battle proxy script failed: {}", error.what()));
            }
        });
        // Also ends when the entry is over; the Current test further down then stops the routine.
        while (!*arrived && Current(entry)) {
            co_yield nullptr;
        }
    }
    // Gives a proxy that is not ready one frame, and does not wait longer for it.
    if (auto* lua = facade->GetProxy<LuaProxy>(); lua != nullptr && !lua->IsReady()) {
        co_yield nullptr;
    }
    if (!Current(entry)) {
        co_return;
    }
    m_bIsWaitingForEnterGameplay = false;
    // Drops the login listener and the enter waits of an earlier pass. Left in place, they would
    // answer the same events beside the ones set below, and the battle could be entered twice.
    if (auto* tasks = facade->GetManager<framework::TaskManager>()) {
        tasks->AbortTaskByOwner(static_cast<const void*>(this));
    }
    m_enterWaits.clear();
    ShowLoadingText(LoadingProgress::KEY_WAIT_RESPONSE, "");
    // Set before the scene loads, so that a login success during loading is noticed. It marks a
    // reload, which stays marked until the next Enter, and starts a second pass of this routine
    // beside the running one.
    facade->StartTask(
        this, framework::Task::Event(
                  facade->GetManagerHandle<framework::EventManager>(), names::Battle::Login::SUCCEEDED,
                  framework::Callback<const framework::Body&>([this, entry](const framework::Body&) {
                      m_bReloadPlayer = true;
                      if (auto* registry = BattleRegistry()) {
                          registry->StartTask(framework::MakeRoutine(LoadOther(true, entry)));
                      }
                  })));
    if (reloadPlayer) {
        // The reload pass must not make players in a scene that is still loading, so it idles
        // until the first pass sets the flag.
        while (!m_bSceneLoaded) {
            if (!Current(entry)) {
                co_return;
            }
            co_yield nullptr;
        }
        co_yield framework::MakeRoutine(ReloadPlayer(true));
        if (Check(entry)) {
            co_return;
        }
    } else {
        // The progress bar and the scene run side by side, and the step is over when both are.
        std::vector<framework::TaskPtr> sceneAndBar;
        sceneAndBar.push_back(event::GameState::SetLoadProgress(
            BattleContext(), LoadingProgress::KEY_SCENE, std::string_view(), LoadingProgress::GAMEPLAY_SCENE,
            LoadingProgress::CURRENT, 0.5f));
        sceneAndBar.push_back(framework::MakeRoutine(LoadScene()));
        co_yield framework::Task::All(sceneAndBar);
        if (!Current(entry)) {
            co_return;
        }
        // Comes after the scene, since the map may bring its own camera, and before the players,
        // whose sight needs one. LoadPlayerAndUI calls it again, which does nothing if the main
        // camera belongs to the map or the battle by then.
        co_yield framework::MakeRoutine(LoadBattleCamera());
        if (!Current(entry)) {
            co_return;
        }
        if (auto* players = facade->GetProxy<battle::BattlePlayerProxy>()) {
            players->SetSceneLoaded();
        }
        // Navigation is built from the loaded map, so it has to follow the scene, and it is put in
        // the registry before the players are made. ReleaseBattleRun takes it out again.
        if (BattleRun* run = BattleRun::instance(); run != nullptr && run->summoned) {
            if (engine::Engine* engine = BattleContext().engine()) {
                BuildBattleNavigation(*run->summoned, *engine);
                battle::NavMeshHelper::SetIn(*facade, run->summoned->navigation);
            }
        }
        co_yield framework::MakeRoutine(LoadPlayerAndUI());
        if (!Current(entry)) {
            co_return;
        }
        if (auto* world = facade->GetProxy<battle::BattleSceneProxy>()) {
            // The flag is shared with the callback, which may come after this routine has been
            // dropped. If the models are there at once, the callback may run inside the call and
            // the loop below does not wait at all.
            auto preloaded = std::make_shared<bool>(false);
            world->PreloadPlayerModels([preloaded] { *preloaded = true; });
            while (!*preloaded) {
                if (!Current(entry)) {
                    co_return;
                }
                co_yield nullptr;
            }
        }
        // The summoned objects' models, two of each path ready in the world's pools.
        if (auto* world = facade->GetProxy<battle::BattleSceneProxy>()) {
            auto motions = std::make_shared<bool>(false);
            world->PreloadMotionModels(MotionModelPaths(facade->context()), [motions] { *motions = true; });
            while (!*motions) {
                if (!Current(entry)) {
                    co_return;
                }
                co_yield nullptr;
            }
        }
        if (auto* drops = facade->GetProxy<battle::BattleDropProxy>()) {
            auto preloaded = std::make_shared<bool>(false);
            drops->PreloadAllItemDrop([preloaded] { *preloaded = true; });
            while (!*preloaded) {
                if (!Current(entry)) {
                    co_return;
                }
                co_yield nullptr;
            }
        }
        co_yield framework::MakeRoutine(LoadBattleOther());
        // The audio and the server's player may have taken many frames, so the registry is looked
        // up again before it is used.
        facade = BattleRegistry();
        if (facade == nullptr) {
            co_return;
        }
        // Runs once the proxies and modules of the battle are registered, and before the scene is
        // declared loaded.
        facade->InitAll();
        if (Check(entry)) {
            co_return;
        }
        // Lets a waiting reload pass go on. Say a login success arrived halfway through the scene:
        // that pass has been idling on this flag, and now it remakes the players and does the
        // final step, while this one returns just below.
        m_bSceneLoaded = true;
        // A reload asked meanwhile takes over the final step.
        if (m_bReloadPlayer) {
            co_return;
        }
    }
    // From here on ReturnToHall acts at once, as no further Check follows.
    m_bIsWaitingForEnterGameplay = true;
    // The server's answer carries whether the battle has already begun. If so, it is entered at
    // once; if not, the loading bar first runs to its end in WaitForOtherPlayer.
    auto wait = framework::Task::Event<bool>(
        facade->GetManagerHandle<framework::EventManager>(), names::Battle::Login::ENTER_GAMEPLAY,
        framework::Callback<const bool&>([this, entry](const bool& begun) {
            if (!Current(entry)) {
                return;
            }
            if (begun) {
                EnterGamePlay();
                return;
            }
            if (auto* registry = BattleRegistry()) {
                // Owned by this state and abortable, so Leave ends it together with the other
                // waits.
                registry->StartTask(this,
                                    framework::Task::Abortable(framework::MakeRoutine(WaitForOtherPlayer())));
            }
        }));
    m_enterWaits.push_back(wait);
    // The listener has to be in place before OnGameplayResLoaded is called below; an answer
    // arriving earlier would find nobody waiting, and the state would stay on the loading screen.
    facade->StartTask(this, wait);
    ShowLoadingText(LoadingProgress::KEY_WAIT_RESPONSE, "");
    // A return asked for during the last steps was just noted, because the waiting flag was not
    // set then. It is honoured here before the server is told anything.
    if (UpdateReturnToHall()) {
        co_return;
    }
    // The battle runs on the server's time, so the resources are not reported as loaded until the
    // clock is in step. Testing Current is enough here: a return to the hall changes the state
    // directly.
    while (!net::GameTimer::Instance().IsSync()) {
        if (!Current(entry)) {
            co_return;
        }
        co_yield nullptr;
    }
    if (auto* registry = BattleRegistry()) {
        if (auto* session = registry->GetProxy<battle::GamePlayLoginProxy>()) {
            session->OnGameplayResLoaded();
        }
    }
}

// A missing map row or loader does not stop loading: the routine ends early and the battle goes on
// without a scene, with a warning for the missing row.
framework::Routine GameplayLoadingState::LoadScene() {
    const auto* selection = data::BattleSelection::instance();
    const auto map = selection != nullptr ? config::TableMap::Get(selection->mapID()) : nullptr;
    if (!map) {
        engine::LogWarning(fmt::format("Battle loading: no map row {}; the battle has no scene",
                                       selection != nullptr ? selection->mapID() : 0));
        co_return;
    }
    auto loader = BattleLoader();
    if (!loader) {
        co_return;
    }
    co_yield framework::MakeRoutine(
        LoadSceneAsset(loader, map->name, engine::Engine::Current().templateTypes()));
    // The asset is given back to the loader once the scene has been built from it.
    if (auto live = BattleLoader()) {
        live->UnloadResouce(SceneAssetPath(map->name), false, false, true);
    }
}

// A map without its own camera gets the battle camera, before any player is made: the local
// player's sight takes the main camera as it is made.
framework::Routine GameplayLoadingState::LoadBattleCamera() {
    // Taken before the first wait, to be compared after each one. If the state is left meanwhile,
    // m_entry moves on and this copy does not.
    const std::uint64_t entry = m_entry;
    engine::Camera* current = engine::Camera::main();
    if (current == nullptr || KeptAcrossScenes(current->gameObject())) {
        // A handle and not a pointer, because the old camera may be destroyed while the template
        // loads.
        engine::Handle<engine::GameObject> kept =
            current != nullptr ? current->gameObject().GetHandle() : engine::Handle<engine::GameObject>();
        auto assets = MakeBattleAssets(BattleLoader());
        // The outer optional tells "no answer yet" from "answered with an empty handle". With the
        // bare handle a missing template would look like a load that is still running, and the
        // loop would not end.
        auto loaded = std::make_shared<std::optional<engine::Handle<engine::GameObject>>>();
        assets->LoadTemplate(kBattleCameraPath,
                             [loaded](engine::Handle<engine::GameObject> templ) { *loaded = templ; });
        while (!loaded->has_value()) {
            if (!Current(entry)) {
                co_return;
            }
            co_yield nullptr;
        }
        if (engine::GameObject* templ = loaded->value().Get()) {
            engine::GameObject& camera = engine::Object::Instantiate(*templ);
            camera.SetActive(true);
            // The old camera is switched off just when the new one exists, so a missing template
            // leaves it showing. The component remembers it, to bring it back when the battle
            // camera goes.
            if (engine::GameObject* aside = kept.Get()) {
                aside->SetActive(false);
                camera.AddComponent<SetAsideCamera>().keptCamera = kept;
            }
        } else {
            engine::LogWarning(
                fmt::format("Battle loading: no {}; the battle has no camera", kBattleCameraPath));
        }
    }
}

// Makes the main player first, then the others through ReloadPlayer. Without data for the main
// player it makes nobody and returns; ReloadPlayer(true) comes back to it when a later login has
// brought the data.
framework::Routine GameplayLoadingState::LoadPlayerAndUI() {
    const std::uint64_t entry = m_entry;
    co_yield framework::MakeRoutine(LoadBattleCamera());
    if (!Current(entry)) {
        co_return;
    }
    auto* facade = BattleRegistry();
    auto* world = facade != nullptr ? facade->GetProxy<battle::BattleSceneProxy>() : nullptr;
    const auto* players = data::GameDataManager::instance();
    if (world == nullptr || players == nullptr || !players->mainPlayer()) {
        co_return;
    }
    auto made = std::make_shared<bool>(false);
    // The callback's arguments are ignored, so a player that could not be made ends the wait too;
    // mainPlayer() is therefore tested before it is used below.
    world->InstantiatePlayer(static_cast<int>(players->mainPlayerBattleUID),
                             [made](int, bool) { *made = true; });
    while (!*made) {
        if (!Current(entry)) {
            co_return;
        }
        co_yield nullptr;
    }
    facade = BattleRegistry();
    world = facade != nullptr ? facade->GetProxy<battle::BattleSceneProxy>() : nullptr;
    // The parts are told of the local player as soon as it exists, before the other players are
    // made.
    if (auto* parts = FindFace<ILocalPlayerParts>();
        parts != nullptr && world != nullptr && world->mainPlayer()) {
        parts->OnLocalPlayerMade(*world->mainPlayer());
    }
    co_yield framework::MakeRoutine(ReloadPlayer(false));
}

// Clears everyone but the main player and makes the others anew from the player data.
// `reloadPlayer` is true for the pass after a new login, and false when called from
// LoadPlayerAndUI.
framework::Routine GameplayLoadingState::ReloadPlayer(bool reloadPlayer) {
    auto* facade = BattleRegistry();
    auto* world = facade != nullptr ? facade->GetProxy<battle::BattleSceneProxy>() : nullptr;
    const auto* players = data::GameDataManager::instance();
    if (world == nullptr || players == nullptr) {
        co_return;
    }
    world->ClearAllWithOutMainPlayer();
    // The room's answer may come after the scene loaded, when the first pass found no main player
    // to make: it is made here then, once.
    if (reloadPlayer && world->mainPlayer() == nullptr && players->mainPlayer()) {
        co_yield framework::MakeRoutine(LoadPlayerAndUI());
        facade = BattleRegistry();
        world = facade != nullptr ? facade->GetProxy<battle::BattleSceneProxy>() : nullptr;
        if (world == nullptr) {
            co_return;
        }
    }
    for (const data::PlayerData* player : players->GetAllPlayerData()) {
        // A login success during the first pass makes its players out of date. It stops here and
        // leaves them to the reload pass, which clears and remakes them.
        if (m_bReloadPlayer && !reloadPlayer) {
            co_return;
        }
        // The main player is made separately, and id 0 is the server's view of it, which
        // LoadServerPlayer makes. Neither belongs among the others.
        if (player == nullptr || player == players->mainPlayer().get() || player->id == 0) {
            continue;
        }
        auto done = std::make_shared<bool>(false);
        world->InstantiatePlayer(player->id, [done](int, bool) { *done = true; });
        // Gives a player that is not made at once one frame, then moves on without waiting for it,
        // so one slow model does not hold up the rest.
        if (!*done) {
            co_yield nullptr;
        }
    }
}

// Last loading step: the server's view of the player when the settings ask for it, then the
// battle's music. A rule without audio (0 or less) ends it without a clip.
framework::Routine GameplayLoadingState::LoadBattleOther() {
    const std::uint64_t entry = m_entry;
    const auto* settings = BattleContext().get<config::GameConfig>();
    if (settings != nullptr && settings->enableServerPlayer) {
        co_yield framework::MakeRoutine(LoadServerPlayer());
        co_yield nullptr;
        if (!Current(entry)) {
            co_return;
        }
    }
    const auto* selection = data::BattleSelection::instance();
    const auto& rule = selection != nullptr ? selection->tableRoomRule() : nullptr;
    auto* audio = presentation::AudioManager::instance();
    if (!rule || rule->audio <= 0 || audio == nullptr) {
        co_return;
    }
    struct Arrival {
        bool arrived = false;
        presentation::AudioClipPtr clip;
    };
    // A flag beside the clip, because an empty clip is an answer too: waiting for the clip itself
    // would not end when the audio cannot be loaded. It is shared since the callback may outlive
    // this routine.
    auto arrival = std::make_shared<Arrival>();
    audio->GetAudioClipAsync(rule->audio, [arrival](presentation::AudioClipPtr clip) {
        arrival->clip = std::move(clip);
        arrival->arrived = true;
    });
    while (!arrival->arrived) {
        if (!Current(entry)) {
            co_return;
        }
        co_yield nullptr;
    }
    // Kept and not played yet; EnterGamePlay starts it, so the loading screen keeps its own sound.
    m_nextSceneAudio = std::move(arrival->clip);
}

framework::Routine GameplayLoadingState::LoadServerPlayer() {
    const std::uint64_t entry = m_entry;
    auto* players = data::GameDataManager::instance();
    auto* facade = BattleRegistry();
    auto* world = facade != nullptr ? facade->GetProxy<battle::BattleSceneProxy>() : nullptr;
    if (players == nullptr || world == nullptr || !players->mainPlayer()) {
        co_return;
    }
    // The server's view of the local player: a copy of its data under id 0, not the main player.
    if (players->GetPlayerData(std::int64_t{kServerPlayerId}) == nullptr) {
        data::PlayerData& copy = players->CreateAndGetPlayerData(kServerPlayerId);
        // Copies the main player's data, so the main flag and the id have to be put right after it
        // and not before.
        copy.CopyDataForm(*players->mainPlayer());
        copy.SetIsMain(false);
        copy.id = kServerPlayerId;
    }
    auto made = std::make_shared<bool>(false);
    world->InstantiatePlayer(kServerPlayerId, [made](int, bool) { *made = true; });
    while (!*made) {
        if (!Current(entry)) {
            co_return;
        }
        co_yield nullptr;
    }
    facade = BattleRegistry();
    world = facade != nullptr ? facade->GetProxy<battle::BattleSceneProxy>() : nullptr;
    battle::PlayerEntity* copy = world != nullptr ? world->GetPlayer(kServerPlayerId) : nullptr;
    if (copy == nullptr) {
        co_return;
    }
    // Seen, never touched: no body of its own to collide with.
    if (auto* capsule = copy->gameObject().GetComponent<engine::physics::CapsuleCollider>()) {
        engine::Object::Destroy(capsule);
    }
    for (auto* box : copy->gameObject().GetComponentsInChildren<engine::physics::BoxCollider>(true)) {
        engine::Object::Destroy(box);
    }
    // Starts out inactive.
    copy->SetIsActive(false);
}

// Runs the loading bar to its end, with a text that depends on whether the teaching battle is
// behind the player, and then enters the battle.
framework::Routine GameplayLoadingState::WaitForOtherPlayer() {
    co_yield event::GameState::SetLoadProgress(
        BattleContext(),
        IsOverTeachBattle() ? LoadingProgress::KEY_WAIT_OTHER_PLAYER : LoadingProgress::KEY_ENTER_TUTORIAL,
        "", 1.0f, LoadingProgress::CURRENT, 0.5f);
    // Entering leaves this state, which aborts this very task: the change runs outside it.
    if (auto* registry = BattleRegistry()) {
        const std::uint64_t entry = m_entry;
        // Started without an owner, so Leave does not abort it. The entry number covers that: if
        // the state was left during the two updates, even if entered again since, the callback
        // does nothing.
        registry->StartTask(framework::Task::Updates(2, framework::Callback<>([this, entry] {
                                                         if (Current(entry)) {
                                                             EnterGamePlay();
                                                         }
                                                     })));
    }
}

// Order matters: the map's line, the music and the LOADED event come while the loading state is
// still current, then the state changes. The tutorial overlay follows, since entering the battle
// has by then hidden the loading screen. Without a clip the background audio is left as it is.
void GameplayLoadingState::EnterGamePlay() {
    ShowOccupyLine();
    if (m_nextSceneAudio) {
        if (auto* audio = presentation::AudioManager::instance()) {
            audio->SetBkgAudio(m_nextSceneAudio);
        }
    }
    auto* facade = BattleRegistry();
    if (facade != nullptr) {
        facade->SendEvent(names::Battle::Login::LOADED);
    }
    if (GameManager* manager = GameManager::instance()) {
        manager->ChangeGameState<GameplayState>();
    }
    // The tutorial's overlay belongs to a running teaching battle only.
    if (facade = BattleRegistry(); facade != nullptr && !IsOverTeachBattle()) {
        const auto* info = facade->GetProxy<battle::BattleInfoProxy>();
        const std::string overlay(Modules::BattleTutorial);
        if (info != nullptr && info->gameMode() == data::EGameMode::Teach) {
            facade->ShowModule(overlay);
        } else {
            facade->HideModule(overlay);
        }
    }
}

// The map's route lines show in the conquer mode only, coloured for the main player's camp.
void GameplayLoadingState::ShowOccupyLine() {
    auto* line = engine::Object::FindObjectOfType<battle::MapOccupyLineMove>(true);
    if (line == nullptr) {
        return;
    }
    const auto* selection = data::BattleSelection::instance();
    const bool conquer = selection != nullptr && selection->gameMode() == data::EGameMode::Conquer;
    line->gameObject().SetActive(conquer);
    if (!conquer) {
        return;
    }
    const framework::Context client = BattleContext();
    const auto* players = client.get<data::GameDataManager>();
    const auto* main = players != nullptr ? players->mainPlayerData() : nullptr;
    const auto* world = client.proxy<battle::BattleSceneProxy>();
    // Without a main player the line takes camp 0 and the point zero.
    line->Init(main != nullptr ? static_cast<int>(main->camp()) : 0,
               world != nullptr ? world->mainPlayerPosition() : engine::Vector3::zero());
}

// Aborts the owned tasks first, then moves the entry number on for the routines that have no
// owner. Both are needed: the first does not reach the unowned ones, and the second takes effect
// only when they next check.
void GameplayLoadingState::Leave() {
    auto* facade = BattleRegistry();
    if (facade == nullptr) {
        return;
    }
    if (auto* tasks = facade->GetManager<framework::TaskManager>()) {
        tasks->AbortTaskByOwner(static_cast<const void*>(this));
    }
    m_enterWaits.clear();
    ++m_entry;  // what this entry still has under way finds it over
    // These two are unregistered, so the next battle finds no controller and registers them anew.
    // The loading module is just hidden and stays registered.
    facade->UnRegisterLogicController(std::string(Modules::LoadingMatch));
    facade->UnRegisterLogicController(std::string(Modules::GameplayTips));
    facade->HideModule(std::string(Modules::Loading));
}

// --- battle ---

const std::vector<std::string>& GameplayState::HudModules() {
    // Built on first use and kept. The order is the one in which OpenHud shows the modules.
    static const std::vector<std::string> kHud = {
        std::string(Modules::TopPanel),       std::string(Modules::Background),
        std::string(Modules::GameplayHint),   std::string(Modules::Perception),
        std::string(Modules::Joystick),       std::string(Modules::Aim),
        std::string(Modules::GamePlayButton), std::string(Modules::ShowBattleInfo),
        std::string(Modules::TouchPad),       std::string(Modules::MainPlayerBuffScreenEffect)};
    return kHud;
}

// Just leaves a mark. However many of these events come in a frame, Update then syncs the
// transforms once.
void GameplayState::OnUpdatePhysics() {
    m_updatePhysics = true;
}

// Shows each HUD module that has a controller, then the panel of the current mode if it names one.
// Those without a controller are collected for one log line and do not stop the others.
void GameplayState::OpenHud(framework::GameFacade& facade) {
    std::string missing;
    for (const std::string& id : HudModules()) {
        if (facade.GetController(id) != nullptr) {
            facade.ShowModule(id);
        } else {
            missing += missing.empty() ? "" : ", ";
            missing += id;
        }
    }
    if (const auto* info = facade.GetProxy<battle::BattleInfoProxy>()) {
        if (const std::string mode = info->currentModeModule(); !mode.empty()) {
            if (facade.GetController(mode) != nullptr) {
                facade.ShowModule(mode);
            } else {
                missing += missing.empty() ? "" : ", ";
                missing += mode;
            }
        }
    }
    if (!missing.empty() && !m_missingReported) {
        // The state object lives on between battles and this flag is not reset on entering, so the
        // list is logged once and not at every battle.
        m_missingReported = true;
        engine::LogInfo("Battle: HUD modules not part of this build: " + missing);
    }
}

void GameplayState::Enter(std::span<const std::any> /*param*/) {
    m_updatePhysics = false;
    auto* facade = BattleRegistry();
    if (facade == nullptr) {
        return;
    }
    // A weak handle, so this state does not keep the world alive. Each of the update methods locks
    // it and skips the entities when it is gone.
    m_world = facade->GetProxyHandle<battle::BattleSceneProxy>();
    if (auto* bus = framework::EventManager::instance()) {
        // Leave unregisters with the same binding; the two have to stay alike, or the bus would go
        // on calling this state after the battle.
        bus->Register(names::Battle::Player::UPDATE_PHYSICS,
                      framework::Callback<>::Bind<&GameplayState::OnUpdatePhysics>(this));
    }
    // The battle's camera-space UI renders through the main camera.
    if (auto* scenes = BattleContext().get<GameSceneManager>()) {
        scenes->SetUICamera(engine::Camera::main(), nullptr, kBattleUIPlaneDistance);
    }
    // The battle steps and syncs its physics itself.
    engine::physics::Physics::SetAutoSimulation(false);
    // Both switches reach beyond this state, so Leave turns them on again. While they are off,
    // PhysicsUpdate does the stepping and Update the syncing; without those two, bodies would
    // stand still and queries would see old positions.
    engine::physics::Physics::SetAutoSyncTransforms(false);
    facade->HideModule(std::string(Modules::Loading));
    if (auto* stack = facade->GetProxy<framework::StackProxy>()) {
        stack->Clear();
    }
    // A result of an earlier battle no longer waits for its screens.
    if (auto* result = facade->GetProxy<battle::BattleResultProxy>()) {
        result->ClearNeedShow();
    }
    if (auto* assist = BattleContext().get<battle::Assist>()) {
        assist->Init();
    }
    if (auto* aim = BattleContext().get<battle::Aim>()) {
        aim->Init();
    }
    if (auto* perception = BattleContext().get<battle::Perception>()) {
        perception->Init();
    }
    // The teaching battle's own collider stands exactly while that battle runs.
    const bool teachingOver = IsOverTeachBattle();
    if (engine::GameObject* collider = engine::GameObject::Find("TeachModeAddtiveCollider")) {
        collider->SetActive(!teachingOver);
    }
    // A beginner's teaching battle opens no HUD here: its tutorial opens what it needs.
    const auto* battleInfo = facade->GetProxy<battle::BattleInfoProxy>();
    const bool tutorialOver = data::Tutorial().isOver();
    // All conditions must hold: tutorial unfinished, teaching battle not over, and the mode is
    // Teach. A beginner in any other mode gets the usual HUD, and so does a battle whose info
    // proxy is missing.
    const bool beginnersTeachingBattle = !tutorialOver && !teachingOver && battleInfo != nullptr &&
                                         battleInfo->gameMode() == data::EGameMode::Teach;
    if (!beginnersTeachingBattle) {
        OpenHud(*facade);
    }
    if (!tutorialOver) {
        if (auto* driver = facade->GetProxy<tutorial::BattleTutorialProxy>()) {
            driver->Start();
        }
    }
    if (auto* quality = BattleContext().get<presentation::QualityManager>()) {
        quality->ApplyCameraQuality();
    }
    if (GameManager* manager = GameManager::instance()) {
        // Starts the frame rate figures that Leave reports for this battle.
        manager->SetEnableFPSStatistics(true);
    }
}

void GameplayState::Update() {
    // The touch pad, the assist, the skill locks, then shot resolution.
    const framework::Context client = BattleContext();
    // Input comes first, so the assist and the aim work from this frame's touches; the entities
    // follow, and the physics sync is last. Any of the helpers may be missing and is then skipped.
    auto* assist = client.get<battle::Assist>();
    if (battle::ITouchPad* pad = assist != nullptr ? assist->touchPad() : nullptr) {
        pad->Update();
    }
    if (assist != nullptr) {
        assist->Update();
    }
    if (auto* locks = client.get<battle::SkillLockAssist>()) {
        locks->Update();
    }
    if (auto* aim = client.get<battle::Aim>()) {
        aim->Update();
    }
    if (auto* perception = client.get<battle::Perception>()) {
        perception->Update();
    }
    if (auto* trails = client.get<battle::BulletTrailSpawner>()) {
        trails->Update();
    }
    if (auto world = m_world.lock()) {
        world->UpdateEntities();
    }
    // Comes after the entities, so a sync asked for during their update happens in this same
    // frame. The mark is taken off before syncing.
    if (m_updatePhysics && !engine::physics::Physics::autoSyncTransforms()) {
        m_updatePhysics = false;
        engine::physics::Physics::SyncTransforms();
    }
}

// The entities move first, so the physics step that follows includes what they did. The step is
// skipped when the engine simulates by itself, as it would otherwise run twice.
void GameplayState::PhysicsUpdate() {
    if (auto world = m_world.lock()) {
        world->FixedUpdateEntities();
    }
    if (!engine::physics::Physics::autoSimulation()) {
        engine::physics::Physics::Simulate(engine::Time::fixedDeltaTime());
    }
}

void GameplayState::LateFrameUpdate() {
    if (auto world = m_world.lock()) {
        world->LateUpdateEntities();
    }
}

namespace {

// The battle's summary for the action log, as the battle is left.
void ReportPerformance(const GameManager& manager, framework::GameFacade* facade) {
    auto* log = facade != nullptr ? facade->GetProxy<UserLogProxy>() : nullptr;
    const auto* selection = data::BattleSelection::instance();
    if (log == nullptr || selection == nullptr) {
        return;
    }
    userlog::PerformanceLog performance;
    performance.fps_max = manager.maxFPS();
    performance.fps_average = manager.averageFPS();
    if (const auto* quality = facade->context().get<presentation::QualityManager>()) {
        performance.graphic_type = static_cast<std::int32_t>(quality->CurrentSetting());
        // Shifted by one so that 0 is left for devices low on memory: a highest setting with the
        // value 2 is reported as 3.
        performance.max_graphic_type =
            quality->isLowMemory() ? 0 : static_cast<std::int32_t>(quality->MaxSettings()) + 1;
    }
    performance.mode_id = static_cast<std::int32_t>(selection->gameMode());
    log->ActionTagPerformance(std::move(performance), selection->mapID());
}

}  // namespace

// Takes the battle down and gives back what Enter changed for the whole game: the camera, the
// event binding, the physics switches and the background audio. The frame rate report has to come
// before ClearBattle, and the gameplay connection is closed after it.
void GameplayState::Leave() {
    m_updatePhysics = false;
    // The battle camera goes with the battle; the camera it set aside is back for the hall.
    for (SetAsideCamera* aside : engine::Object::FindObjectsOfType<SetAsideCamera>()) {
        if (engine::GameObject* kept = aside->keptCamera.Get()) {
            kept->SetActive(true);
        }
        aside->keptCamera = {};
        engine::Object::Destroy(&aside->gameObject());
    }
    m_world.reset();
    if (auto* bus = framework::EventManager::instance()) {
        bus->UnRegister(names::Battle::Player::UPDATE_PHYSICS,
                        framework::Callback<>::Bind<&GameplayState::OnUpdatePhysics>(this));
    }
    auto* facade = BattleRegistry();
    if (facade != nullptr) {
        if (auto* tasks = facade->GetManager<framework::TaskManager>()) {
            tasks->AbortTaskByOwner(static_cast<const void*>(this));
        }
    }
    if (GameManager* manager = GameManager::instance()) {
        manager->SetEnableFPSStatistics(false);
        ReportPerformance(*manager, facade);
    }
    ClearState::ClearBattle(this);
    if (auto* network = net::NetworkManager::instance()) {
        network->Disconnect(net::EConnection::Gameplay);
    }
    engine::physics::Physics::SetAutoSimulation(true);
    engine::physics::Physics::SetAutoSyncTransforms(true);
    if (auto* audio = presentation::AudioManager::instance()) {
        // The battle's music stops at once and the hall's follows when its clip arrives. An id of
        // 0 or less, or a clip that cannot be loaded, leaves no background music.
        audio->SetBkgAudio(nullptr);
        const int hall = config::CommonConfig::hallAudio();
        if (hall > 0) {
            audio->GetAudioClipAsync(hall, [](presentation::AudioClipPtr clip) {
                // The audio manager is looked up again, as it may have gone while the clip was
                // loading.
                if (auto* live = presentation::AudioManager::instance(); live != nullptr && clip) {
                    live->SetBkgAudio(std::move(clip));
                }
            });
        }
    }
}

}  // namespace kestrow::app
