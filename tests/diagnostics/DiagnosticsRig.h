#pragma once
// The diagnostics over the login rig with a state machine the test sets: where the client is
// decides the battle limit, the battle bits of the tags and the harness's refusals.

#include <memory>
#include <optional>

#include "app/base/GameStates.h"
#include "tests/app/login/LoginRig.h"

namespace kestrow::app::diagnostics_testing {

class FakeGameStates final : public IGameStates {
public:
    std::optional<GameStateId> state = GameStateId::MainUI;
    int returnsToHall = 0;

    bool isInBattleOrLoadingBattle() const override {
        return state == GameStateId::Gameplay || state == GameStateId::GameplayLoading;
    }
    bool isInHall() const override { return state == GameStateId::MainUI; }
    bool isInBattle() const override { return state == GameStateId::Gameplay; }
    void ReturnToLogin() override { state = GameStateId::Login; }
    void ChangeGameState(GameStateId id, bool, bool) override { state = id; }
    std::optional<GameStateId> currentStateId() const override { return state; }
    void ReturnToHallFromBattle(bool) override {
        ++returnsToHall;
        state = GameStateId::MainUILoading;
    }
};

class DiagnosticsRig : public ::kestrow::testing::LoginRig {
protected:
    std::shared_ptr<FakeGameStates> states = std::make_shared<FakeGameStates>();
};

}  // namespace kestrow::app::diagnostics_testing
