/*
 * Runs the start-up steps of one phase in order, as a coroutine that waits for each step's task
 * before going on. Each task races a watch that ends on a failure, a passed deadline or the loss
 * of the game or services. A failure reaches the runner through StartupRun, whether the step
 * reported it or threw it, and leads to a retry-or-quit box. Retry repeats the same step; quit
 * records the reason and ends the client.
 */
#include "shell/Startup.h"

#include <exception>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "app/events/MessageBox.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Routine.h"
#include "framework/tasks/Tasks.h"
#include "shell/GameManager.h"

namespace kestrow::app {
namespace {

constexpr std::string_view kFailedTitle = "MSGBOX_TITLE_STARTUP_FAILED";
constexpr std::string_view kFailedMessage = "MSGBOX_MSG_STARTUP_FAILED";
constexpr std::string_view kRetryButton = "MSGBOX_BTN_RETRY";
constexpr std::string_view kQuitButton = "GENRAL_QUIT";

double Now() {
    return engine::CurrentClock()->Now();
}

framework::Routine WaitUntilRoutine(std::function<bool()> done) {
    while (!done()) {
        co_yield nullptr;
    }
}

// The answer to a failed step's box: empty until given, then true for retry.
using Answer = std::shared_ptr<std::optional<bool>>;

// A system box (above the loading screen) naming the step, with retry and quit. Unattended, the
// box's default answer, quit, is given at once.
void AskRetryOrQuit(std::string_view step, std::string_view reason, bool interactive, const Answer& answer) {
    auto& box = event::MessageBox::Get(
        kFailedTitle, kFailedMessage, kRetryButton, true, event::EMessageBoxType::Normal,
        static_cast<event::EMessageBoxStyle>(static_cast<int>(event::EMessageBoxStyle::OK) |
                                             static_cast<int>(event::EMessageBoxStyle::Cancel)),
        event::MessageBox::Anchor::MiddleCenter, [answer](event::MessageBoxResult result) {
            // The first answer stands: a result arriving after one is set, such as the unattended
            // one below, changes nothing.
            if (!answer->has_value()) {
                *answer = result.result == event::EMessageBoxResult::OK;
            }
        });
    box.btnCancelText = kQuitButton;
    box.endsRun = true;
    box.placeHolder = {std::string(step), std::string(reason)};
    if (auto* facade = framework::GameFacade::instance()) {
        facade->SendEvent(event::MessageBox::EVENT_SHOW, framework::Body(&box));
    }
    if (!interactive && !answer->has_value()) {
        *answer = false;
    }
}

// An exception becomes a recorded failure with a null task, so the runner handles a step that
// threw just like one that called Fail.
framework::TaskPtr Invoke(const StartupStep& step, StartupRun& run) {
    try {
        return step.run(run);
    } catch (const std::exception& e) {
        run.Fail(e.what());
    } catch (...) {
        run.Fail("unknown error");
    }
    return nullptr;
}

framework::Routine RunPhaseRoutine(std::shared_ptr<StartupRun> run, StartupPhase phase,
                                   std::span<const StartupStep> steps) {
    for (const StartupStep& step : steps) {
        if (step.phase != phase) {
            continue;
        }
        for (;;) {
            // Asked before every attempt, retries included, so a requested quit leaves the
            // remaining steps unstarted.
            if (!run->alive() || engine::Application::isQuitRequested()) {
                co_return;
            }
            const double start = Now();
            framework::TaskPtr task = Invoke(step, *run);
            auto timedOut = std::make_shared<bool>(false);
            if (task && !run->failed()) {
                // The clock starts before the step is invoked, so its synchronous work counts too:
                // a 30 s step begun at 12.0 is due at 42.0. A step that returns no task has no
                // race and cannot time out.
                const double deadline = start + step.timeout;
                const double timeout = step.timeout;
                auto watch = WaitUntil([run, deadline, timeout, timedOut] {
                    // Without this a step that calls Fail while its task is still waiting would
                    // hold the race until the deadline, or for good with a time-out of 0.
                    if (!run->alive() || run->failed()) {
                        return true;
                    }
                    *timedOut = timeout > 0 && Now() >= deadline;
                    return *timedOut;
                });
                std::vector<framework::TaskPtr> tasks;
                tasks.push_back(task);
                tasks.push_back(std::move(watch));
                auto race = std::make_shared<framework::WaitForAnyTask>(tasks);
                // Both took their first step in the race's constructor. When one of them already
                // ended there, the race would only end at its next step, a frame later: the step
                // goes on at once instead.
                if (race->QueuedCount() + race->RunningCount() == static_cast<int>(tasks.size())) {
                    co_yield race;
                } else {
                    // One task has already ended, so the other is dropped rather than waited for.
                    race->ClearTasks();
                }
            }
            if (!run->alive()) {
                co_return;
            }
            // Taking the failure also clears it; left in place, it would make a retried step look
            // failed before its task was waited for. A reason given by the step wins over the
            // time-out text.
            std::optional<std::string> failure = run->TakeFailure();
            if (!failure && *timedOut) {
                failure = fmt::format("timed out after {} s", step.timeout);
            }
            StartupServices& services = run->services();
            if (!failure) {
                services.Report(fmt::format("start-up step '{}' done in {:.2f} s", step.name, Now() - start));
                break;
            }
            engine::LogError(fmt::format("Start-up: step '{}' failed: {}", step.name, *failure));
            services.Report(fmt::format("start-up step '{}' failed: {}", step.name, *failure));
            // A fresh answer for each failure: an earlier box's callback holds its own and cannot
            // decide this one.
            auto answer = std::make_shared<std::optional<bool>>();
            AskRetryOrQuit(step.name, *failure, services.settings.interactive, answer);
            while (!answer->has_value()) {
                co_yield nullptr;
                if (!run->alive()) {
                    co_return;
                }
            }
            if (**answer) {
                run->services().Report(fmt::format("start-up step '{}' retried", step.name));
                // Back to the top of the inner loop: same step, new start time and deadline.
                continue;
            }
            // Stored in the services, which outlast this run, before the quit is requested.
            run->services().failure = fmt::format("start-up step '{}' failed: {}", step.name, *failure);
            engine::Application::Quit();
            co_return;
        }
    }
}

}  // namespace

bool StartupRun::alive() const {
    return m_game.Get() != nullptr && !m_services.expired();
}

// Dereferences the handle unchecked, so call it only while alive() holds.
GameManager& StartupRun::game() const {
    return *m_game.Get();
}

void StartupServices::Report(std::string_view line) const {
    if (settings.report) {
        settings.report(line);
    } else {
        engine::LogInfo(line);
    }
}

// The routine shares ownership of the run, but the span does not own its steps: a caller passing
// its own table must keep it until the task ends.
framework::TaskPtr StartupRun::RunPhase(std::shared_ptr<StartupRun> run, StartupPhase phase,
                                        std::span<const StartupStep> steps) {
    return framework::MakeRoutine(RunPhaseRoutine(std::move(run), phase, steps));
}

framework::TaskPtr WaitUntil(std::function<bool()> done) {
    return framework::MakeRoutine(WaitUntilRoutine(std::move(done)));
}

}  // namespace kestrow::app
