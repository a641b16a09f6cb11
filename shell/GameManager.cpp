/*
 * Runs the client's frame and owns the switch from one game state to the next. Update walks two
 * step tables, each step shielded by RunStep, so the current state is updated after asset
 * completions and the registry. State changes by id pass through a table of template instances,
 * and ChangeTo does the switch: leave, enter, refresh the battle flags, log, then announce. Steps
 * read m_gameState afresh, so a change made in one step is seen by the next. The registry is
 * reached through m_context, which Awake fills, and the start-up services through a weak pointer
 * that is locked at each use.
 */
#include "shell/GameManager.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "app/account/AccountProxy.h"
#include "app/assets/ResourceManager.h"
#include "app/base/FaceSlot.h"
#include "app/events/EventNames.h"
#include "app/ui/GameSceneManager.h"
#include "app/ui/UIConfig.h"
#include "app/ui/UIShowQueue.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/events/EventManager.h"
#include "framework/pool/RecycleObjectPool.h"
#include "shell/BattleStates.h"
#include "shell/HallStates.h"
#include "shell/LoginState.h"
#include "shell/PrepareState.h"
#include "shell/SplashState.h"

namespace kestrow::app {
namespace {

// Gives each state type a plain function of one signature, so the table below can hold a template
// call as a function pointer.
template <class T>
void ChangeToState(GameManager& manager, bool force, bool immediately) {
    manager.ChangeGameState<T>(force, immediately);
}

// The state behind each id the services may ask for.
constexpr struct {
    GameStateId id;
    void (*change)(GameManager&, bool, bool);
} kStatesById[] = {
    {GameStateId::Splash, &ChangeToState<SplashState>},
    {GameStateId::Prepare, &ChangeToState<PrepareState>},
    {GameStateId::Login, &ChangeToState<LoginState>},
    {GameStateId::MainUILoading, &ChangeToState<MainUILoadingState>},
    {GameStateId::MainUI, &ChangeToState<MainUIState>},
    {GameStateId::GameplayLoading, &ChangeToState<GameplayLoadingState>},
    {GameStateId::Gameplay, &ChangeToState<GameplayState>},
};

// Name for the log line: the state's own Name() if it has one, otherwise its type name without
// namespaces.
std::string StateName(const AbstractState* state) {
    if (state == nullptr) {
        return "none";
    }
    if (const std::string_view name = state->Name(); !name.empty()) {
        return std::string(name);
    }
    const char* mangled = typeid(*state).name();
    int status = 0;
    // The demangler returns a malloc'ed buffer, hence std::free as the deleter. On failure it
    // returns null and the mangled name is used instead.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    const auto colon = name.rfind("::");
    // Keeps what follows the last "::", so "kestrow::app::LoginState" becomes "LoginState"; the +
    // 2 skips the two colons.
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace

// Order matters: dt is set before anything reads it, and the loader and registry run before the
// state, which therefore sees what they finished in this same frame.
const GameManager::FrameStep GameManager::kFrameSteps[] = {
    {"frame time", &GameManager::StepDeltaTime},   {"frame arenas", &GameManager::StepFrameArenas},
    {"frame count", &GameManager::StepFrameCount}, {"asset completions", &GameManager::StepAssetCompletions},
    {"registry", &GameManager::StepRegistry},      {"state", &GameManager::StepState},
};

// Run after all the frame steps, so a refusal raised by the registry or the state is picked up in
// the frame it happened.
const GameManager::FrameStep GameManager::kClosingSteps[] = {
    {"event table", &GameManager::CheckEventRefusals},
    {"back key", &GameManager::CheckBackKey},
    {"frame rate", &GameManager::CountFrameRate},
};

void GameManager::Awake() {
    // The registry first (unless the root made it): the instance is the registry's.
    framework::GameFacade::CreateInstance();
    // Must follow CreateInstance, because the context comes from the registry instance; the later
    // lookups in this class go through it.
    m_context = framework::GameFacade::instance()->context();
    SingletonBehaviour::Awake();
    // Components below the shell (the parallax layers) ask the live registry for the states.
    SetFace<IGameStates>(m_self);
}

void GameManager::OnDestroy() {
    framework::GameFacade::DestroyInstance();
}

void GameManager::Start() {
    // A test may have put a state of its own in place before the first frame.
    if (m_gameState == nullptr) {
        ChangeGameState<SplashState>();
    }
}

void GameManager::LoadHall() {
    ChangeGameState<MainUILoadingState>();
}

framework::TaskPtr GameManager::ReadyForGame() {
    return StartupRun::RunPhase(std::make_shared<StartupRun>(engine::Handle<GameManager>(this), m_startup),
                                StartupPhase::Ready);
}

void GameManager::Update() {
    for (const FrameStep& step : kFrameSteps) {
        RunStep(step);
    }
    for (const FrameStep& step : kClosingSteps) {
        RunStep(step);
    }
}

// A failing step is logged with its name and the frame goes on: one bad handler must not stop
// the client or skip the back key and the frame-rate count.
void GameManager::RunStep(const FrameStep& step) {
    try {
        (this->*step.run)();
    } catch (const std::exception& e) {
        engine::LogError(fmt::format("frame step '{}' failed: {}", step.name, e.what()));
    } catch (...) {
        engine::LogError(fmt::format("frame step '{}' failed", step.name));
    }
}

// A registration or send the event table refused was logged when it happened. A checked build stops
// on it: a handler of another form than its event is never called, and no test or run may pass over it.
void GameManager::CheckEventRefusals() {
#if defined(KESTROW_CHECKED)
    // An exception would be swallowed by RunStep, so the process is aborted instead. The text is
    // flushed first, as abort need not do it.
    if (auto* bus = m_context.events()) {
        if (std::string line = bus->TakeRefusal(); !line.empty()) {
            std::fprintf(stderr, "fatal: frame step 'event table' failed: %s\n", line.c_str());
            std::fflush(stderr);
            std::abort();
        }
    }
#endif
}

void GameManager::StepDeltaTime() {
    dt = engine::Time::deltaTime();
}

void GameManager::StepFrameArenas() {
    framework::RecycleObjectPoolUtility::Reset();
}

void GameManager::StepFrameCount() {
    ++m_frameCount;
}

void GameManager::StepAssetCompletions() {
    if (auto startup = m_startup.lock(); startup && startup->loader) {
        startup->loader->Update();
    }
}

void GameManager::StepRegistry() {
    if (auto* facade = m_context.registryOrNull()) {
        facade->Update();
    }
}

// Not held back by m_isReady, unlike FixedUpdate and LateUpdate: the states that run before the
// client is ready still need their updates.
void GameManager::StepState() {
    if (m_gameState != nullptr) {
        m_gameState->Update();
    }
}

void GameManager::FixedUpdate() {
    if (m_isReady && m_gameState != nullptr) {
        m_gameState->PhysicsUpdate();
    }
}

void GameManager::LateUpdate() {
    if (m_isReady && m_gameState != nullptr) {
        m_gameState->LateFrameUpdate();
    }
    // After every update of the frame, so a loading bar's arrival is read where it now stands.
    if (m_gameState != nullptr) {
        // An empty answer asks for nothing. This sits outside the m_isReady checks, so a start-up
        // state can request a frame too.
        if (const std::optional<double> at = m_gameState->NextFrameAt()) {
            gameObject().engine().WantNextFrameAt(*at);
        }
    }
    if (m_isReady) {
        UIConfig::CheckUpdateScreenParameters();
        app::UIShowQueue::UpdateShowTransform();
    }
}

void GameManager::OnApplicationPause(bool paused) {
    if (auto* facade = m_context.registryOrNull()) {
        facade->SendEvent(paused ? event::names::Application::PAUSE : event::names::Application::RESUME);
    }
}

void GameManager::OnApplicationQuit() {
    if (auto* facade = m_context.registryOrNull()) {
        facade->SendEvent(event::names::Application::QUIT);
    }
}

void GameManager::CheckBackKey() {
    auto* facade = m_context.registryOrNull();
    // Acts on the release of the key, and only while no exit box is pending.
    if (!engine::Input::GetKeyUp(engine::KeyCode::Escape) || facade == nullptr || m_popUpExitWindow) {
        return;
    }
    // Set before the event is sent: if the box were answered during the send, OnPauseExitGame's
    // reset would still come last and the key would keep working.
    m_popUpExitWindow = true;
    event::MessageBox::Get("MSGBOX_TITLE_EXIT_GAME", "MSGBOX_MSG_EXIT_GAME", true,
                           event::MessageBox::ResultCallback::Bind<&GameManager::OnPauseExitGame>(this));
    facade->SendEvent(event::MessageBox::EVENT_SHOW, framework::Body(&event::MessageBox::Instance()));
}

void GameManager::ReciveUUID(std::string_view uuid) {
    auto* facade = m_context.registryOrNull();
    if (auto* accounts = facade != nullptr ? facade->GetProxy<AccountProxy>() : nullptr) {
        accounts->device().ReciveUUID(uuid);
    }
}

void GameManager::OnPauseExitGame(const event::MessageBoxResult& result) {
    // Cleared for every answer, so after a refusal the back key can open the box again.
    m_popUpExitWindow = false;
    if (result.result == event::EMessageBoxResult::OK) {
        engine::Application::Quit();
    }
}

void GameManager::CountFrameRate() {
    ++m_countFrame;
    const float now = engine::Time::realtimeSinceStartup();
    const float elapsed = now - m_cumulateFpsTime;
    // The window stays open until more than m_refleshTime has passed; until then m_fps keeps the
    // previous result.
    if (elapsed <= m_refleshTime) {
        return;
    }
    // Divided by the time the window really took, so a slow frame lowers the rate; rounded, so
    // a steady rate is not lost to the float clock.
    m_fps = static_cast<std::int32_t>(std::lround(static_cast<double>(m_countFrame) / elapsed));
    m_cumulateFpsTime = now;
    m_countFrame = 0;
    if (m_enableFPSStatistics) {
        // One sample per closed window, not per frame: m_totalFPS divided by m_fpsCount is the
        // mean of the window rates.
        m_totalFPS += m_fps;
        ++m_fpsCount;
        m_maxFPS = std::max(m_fps, m_maxFPS);
    }
}

void GameManager::SetEnableFPSStatistics(bool on) noexcept {
    // Switching on twice must not wipe a running measurement. Switching off keeps the totals
    // readable until the next switch on.
    if (on == m_enableFPSStatistics) {
        return;
    }
    m_enableFPSStatistics = on;
    if (on) {
        m_totalFPS = 0;
        m_fpsCount = 0;
        m_maxFPS = 0;
    }
}

void GameManager::ChangeGameState(GameStateId id, bool force, bool immediately) {
    // An id without a row changes nothing and reports nothing, so a new state that is to be
    // reached by id needs its row in kStatesById.
    for (const auto& row : kStatesById) {
        if (row.id == id) {
            row.change(*this, force, immediately);
            return;
        }
    }
}

std::optional<GameStateId> GameManager::currentStateId() const {
    return m_gameState != nullptr ? m_gameState->Id() : std::nullopt;
}

void GameManager::ReturnToHallFromBattle(bool returnToLogin) {
    ClearState::ReturnToHallFromBattle(returnToLogin);
}

bool GameManager::isInHall() const {
    // The cast of a null pointer yields null, so the answer is false before the first state.
    return dynamic_cast<const MainUIState*>(m_gameState) != nullptr;
}

void GameManager::ReturnToLogin() {
    if (m_gameState != nullptr) {
        m_gameState->ReturnToLogin();
    }
}

void GameManager::ChangeTo(AbstractState& next, bool force, std::span<const std::any> param) {
    // Changing to the current state is ignored unless forced; a forced change leaves and enters
    // the same object again.
    if (!force && &next == m_gameState) {
        return;
    }
    if (m_gameState != nullptr) {
        m_gameState->Leave();
    }
    // Both flags read false while the next state enters, whatever the old state was.
    m_isInBattle = false;
    m_isInBattleOrLoadingBattle = false;
    AbstractState* previous = m_gameState;
    // Assigned before Enter, so a change made inside Enter finds this state as the current one and
    // leaves it properly.
    m_gameState = &next;
    if (auto* scenes = m_context.get<GameSceneManager>()) {
        scenes->EnableTextGlow(dynamic_cast<const MainUIState*>(&next) != nullptr);
    }
    // Enter may call back into ChangeTo. If A changes to B and B's Enter changes to C, the inner
    // call logs "B -> C" first, then this one resumes and logs "A -> C", and each sends its own
    // STATE_CHANGED.
    next.Enter(param);
    m_mainCamera = engine::Camera::main();
    // Read from whatever is current now: an Enter that changed the state again wins.
    m_isInBattle = m_gameState->IsBattle();
    m_isInBattleOrLoadingBattle = m_gameState->IsBattleOrLoadingBattle();
    const std::string line =
        fmt::format("state {} -> {} at frame {} ({:.2f} s)", StateName(previous), StateName(m_gameState),
                    m_frameCount, engine::Time::realtimeSinceStartup());
    if (auto startup = m_startup.lock()) {
        startup->Report(line);
    } else {
        engine::LogInfo(line);
    }
    if (auto* scenes = m_context.get<GameSceneManager>(); scenes != nullptr && previous != nullptr) {
        // Tells the scenes which loading ended: true for the hall's, false for a battle's. The
        // second test picks a state that counts as loading a battle but is not yet the battle
        // itself.
        if (dynamic_cast<const MainUILoadingState*>(previous) != nullptr) {
            scenes->OnLoadingStateLeft(true);
        } else if (previous->IsBattleOrLoadingBattle() && !previous->IsBattle()) {
            scenes->OnLoadingStateLeft(false);
        }
    }
    if (auto* facade = m_context.registryOrNull()) {
        // Sent last, so listeners find the new state and its flags in place. The body carries the
        // state that was left, a null pointer on the first change.
        facade->SendEvent(event::names::GameState::STATE_CHANGED, framework::Body(previous));
    }
}

}  // namespace kestrow::app
