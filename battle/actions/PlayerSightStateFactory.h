#pragma once
// The sight states of one local player. Each state is made once and handed out again at every
// transition, re-armed as a new one would be (the keep state takes the gun's keep time and starts
// its clock), so a transition allocates nothing and the machine's last state never dangles.

#include <array>
#include <memory>

#include "battle/actions/PlayerSightStates.h"

namespace kestrow::battle {

class PlayerSightStateFactory {
public:
    // The keep time without a current weapon, seconds.
    static constexpr float kDefaultKeepTime = 0.2f;

    explicit PlayerSightStateFactory(PlayerSightMachine& machine);
    ~PlayerSightStateFactory();
    PlayerSightStateFactory(const PlayerSightStateFactory&) = delete;
    PlayerSightStateFactory& operator=(const PlayerSightStateFactory&) = delete;

    // The state of `mode`; none for None, NormalRecoverRot and values outside the modes.
    PlayerSightStateBase* CreateState(data::EAimMode mode);

private:
    static constexpr int kModeCount = 7;
    PlayerSightMachine& m_machine;
    std::array<std::unique_ptr<PlayerSightStateBase>, kModeCount> m_states;
};

}  // namespace kestrow::battle
