#pragma once

#include "shell/AbstractState.h"

namespace kestrow::app {

// The first state: it lasts one frame and hands over to the prepare state.
class SplashState : public AbstractState {
public:
    void Enter(std::span<const std::any>) override {}
    void Update() override;
    std::string_view Name() const override { return "SplashState"; }
    std::optional<double> NextFrameAt() const override { return 0.0; }
    std::optional<GameStateId> Id() const override { return GameStateId::Splash; }
};

}  // namespace kestrow::app
