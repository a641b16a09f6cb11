#pragma once
// The battle's end screen until the result screens are built: it logs the outcome, shows the
// local player its last frame and goes back to the hall after a few seconds.

#include <cstdint>

#include "app/base/BattleEndScreen.h"
#include "app/base/GameStates.h"
#include "framework/registry/Context.h"

namespace kestrow::app {

class BattleEndStandIn final : public IBattleEndScreen {
public:
    static constexpr float kBackToHallSeconds = 3.0f;

    BattleEndStandIn(framework::Context client, GameStatesHandle states);
    void Show(std::int32_t winTeam) override;

private:
    framework::Context m_client;
    GameStatesHandle m_states;
};

}  // namespace kestrow::app
