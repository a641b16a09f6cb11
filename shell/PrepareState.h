#pragma once

#include <memory>

#include "framework/tasks/Routine.h"
#include "shell/AbstractState.h"

namespace kestrow::app {

class StartupRun;

// Brings up every service the client needs before the login: the loading screen, the proxies and
// modules of the start-up table in their order, then the login state. Entered once per process.
class PrepareState : public AbstractState {
public:
    void Enter(std::span<const std::any> param) override;
    std::string_view Name() const override { return "PrepareState"; }
    // Nothing waits for its bar: the steps follow one another at once.
    std::optional<double> NextFrameAt() const override { return 0.0; }
    std::optional<GameStateId> Id() const override { return GameStateId::Prepare; }

private:
    static framework::Routine Prepare(std::shared_ptr<StartupRun> run, framework::Context context);

    bool m_started = false;
};

}  // namespace kestrow::app
