/*
 * Connects the event observer to the user log. OnInit registers one handler for each event, and
 * each handler turns its event into one tag call on UserLogProxy. The handlers keep nothing
 * between events: the proxy is looked up anew each time, and an event that arrives while there is
 * none is dropped. State changes and application events share ActionTagClientState and differ in
 * the category passed with them.
 */
#include "diagnostics/GameStateLogModule.h"

#include "app/events/EventNames.h"
#include "app/events/GameState.h"
#include "diagnostics/UserLogProxy.h"
#include "engine/EnumText.h"
#include "framework/ui/StackEvent.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

namespace names = event::names;
using framework::Body;
using framework::Callback;

namespace {

constexpr engine::EnumText<GameStateId> kStateNames[] = {
    {GameStateId::Splash, "SplashState"},     {GameStateId::Prepare, "PrepareState"},
    {GameStateId::Login, "LoginState"},       {GameStateId::MainUILoading, "MainUILoadingState"},
    {GameStateId::MainUI, "MainUIState"},     {GameStateId::GameplayLoading, "GameplayLoadingState"},
    {GameStateId::Gameplay, "GameplayState"}, {GameStateId::ChooseProfession, "ChooseProfessionState"},
};

// The category of state tags, as the server's reports spell it.
constexpr std::string_view kStateCategory = "camestate";
constexpr std::string_view kApplication = "application";

}  // namespace

// An absent id gives an empty view, and GameStateId::Login gives "LoginState". The names are
// string literals in kStateNames, so a returned name stays valid after the call.
std::string_view GameStateLogModule::StateName(std::optional<GameStateId> id) {
    KESTROW_PATCHABLE_STATIC(GameStateLogModule, StateName, id);
    return id ? engine::TextOf(kStateNames, *id, "") : std::string_view();
}

// The callbacks are bound to this object, so it must be alive whenever the observer calls them.
// The first three events carry a Body; the application events are registered with a callback that
// takes no argument.
void GameStateLogModule::OnInit() {
    KESTROW_PATCHABLE(GameStateLogModule, OnInit);
    auto* observer = eventObserver();
    observer->Register(names::GameState::STATE_CHANGED,
                       Callback<const Body&>::Bind<&GameStateLogModule::OnStateChanged>(this));
    observer->Register(framework::UIStackEvents::Open,
                       Callback<const Body&>::Bind<&GameStateLogModule::OnPageOpen>(this));
    observer->Register(names::GameState::LOADING_PROGRESS,
                       Callback<const Body&>::Bind<&GameStateLogModule::OnLoadingDesc>(this));
    observer->Register(names::Application::START, Callback<>::Bind<&GameStateLogModule::OnStart>(this));
    observer->Register(names::Application::PAUSE, Callback<>::Bind<&GameStateLogModule::OnPause>(this));
    observer->Register(names::Application::RESUME, Callback<>::Bind<&GameStateLogModule::OnResume>(this));
    observer->Register(names::Application::QUIT, Callback<>::Bind<&GameStateLogModule::OnQuit>(this));
}

UserLogProxy* GameStateLogModule::Log() const {
    return GetProxy<UserLogProxy>();
}

void GameStateLogModule::OnStateChanged(const Body& /*previous*/) {
    if (auto* log = Log()) {
        // The tag names the state current when the handler runs; the payload is not read. If the
        // states object has expired, or holds no current state, a tag with an empty name is still
        // sent.
        const auto states = log->gameStates().lock();
        log->ActionTagClientState(kStateCategory,
                                  StateName(states ? states->currentStateId() : std::nullopt));
    }
}

void GameStateLogModule::OnPageOpen(const Body& body) {
    const auto* stack = framework::StackEvent::From(body);
    auto* log = Log();
    if (stack != nullptr && log != nullptr) {
        // lastModuleId is optional, and a page opened without a previous one is tagged with an
        // empty string in its place. The temporary string lives until the call returns.
        log->ActionTagPageState("page", stack->lastModuleId.value_or(std::string()), stack->moduleId);
    }
}

void GameStateLogModule::OnLoadingDesc(const Body& body) {
    const event::GameState* loading = nullptr;
    // The sender may pass the GameState by pointer or by value. The pointer form of any_cast gives
    // null for a type that doesn't match exactly, instead of throwing, so each form can be tried
    // in turn.
    if (const auto* pointer = std::any_cast<event::GameState*>(&body)) {
        loading = *pointer;
    } else if (const auto* value = std::any_cast<event::GameState>(&body)) {
        loading = value;
    }
    auto* log = Log();
    // A payload holding a null pointer also ends here, as does a step without a message, so
    // progress tags always carry text.
    if (loading != nullptr && log != nullptr && !loading->otherMessage.empty()) {
        log->ActionTagLoadingProgress(loading->otherMessage);
    }
}

void GameStateLogModule::OnStart() {
    if (auto* log = Log()) {
        log->ActionTagClientState(kApplication, "ApplicationStart");
    }
}
void GameStateLogModule::OnPause() {
    if (auto* log = Log()) {
        log->ActionTagClientState(kApplication, "ApplicationPaused");
    }
}
void GameStateLogModule::OnResume() {
    if (auto* log = Log()) {
        log->ActionTagClientState(kApplication, "ApplicationResumed");
    }
}
void GameStateLogModule::OnQuit() {
    if (auto* log = Log()) {
        log->ActionTagClientState(kApplication, "ApplicationQuit");
    }
}

}  // namespace kestrow::app
