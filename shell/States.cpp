/*
 * Moves start-up from the splash to its preparation work. The first state's update requests the
 * second, whose entry starts one coroutine as a task on the facade. That coroutine shares a single
 * run object across its phases, so they work on the same start-up state.
 */
#include <memory>

#include "app/events/GameState.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Routine.h"
#include "framework/tasks/Tasks.h"
#include "shell/GameManager.h"
#include "shell/PrepareState.h"
#include "shell/SplashState.h"
#include "shell/Startup.h"

namespace kestrow::app {

void SplashState::Update() {
    entry()->ChangeGameState<PrepareState>();
}

void PrepareState::Enter(std::span<const std::any>) {
    if (m_started) {
        return;
    }
    GameManager* game = entry();
    auto* facade = context().registryOrNull();
    // These checks come before m_started is set, so an entry that fails here leaves the state able
    // to try again on a later Enter.
    if (game == nullptr || game->startup().expired() || facade == nullptr) {
        engine::LogWarning("Start-up: no composition root gave the start-up services; nothing to prepare");
        return;
    }
    m_started = true;
    facade->StartTask(framework::MakeRoutine(Prepare(
        std::make_shared<StartupRun>(engine::Handle<GameManager>(game), game->startup()), context())));
}

// Enter's steps (the loading screen), the Prepare task's, then PrepareResources beside the first
// loading-bar step.
framework::Routine PrepareState::Prepare(std::shared_ptr<StartupRun> run, framework::Context context) {
    co_yield StartupRun::RunPhase(run, StartupPhase::Enter);
    co_yield StartupRun::RunPhase(run, StartupPhase::Prepare);
    // The first two phases run strictly one after the other; these two tasks are yielded together,
    // so the progress step does not hold back the Resources phase.
    std::vector<framework::TaskPtr> both;
    both.push_back(event::GameState::SetLoadProgress(context, "", "", event::LoadingProgress::PREPARE,
                                                     event::LoadingProgress::CURRENT, 0.5f));
    both.push_back(StartupRun::RunPhase(run, StartupPhase::Resources));
    co_yield framework::Task::All(both);
}

}  // namespace kestrow::app
