/*
 * Turns a sight mode into its state object: the mode's value indexes a table of makers, the object
 * is built on first request and kept in the same slot.
 */
#include "battle/actions/PlayerSightStateFactory.h"

#include "battle/actions/PlayerSightMachine.h"

namespace kestrow::battle {

namespace {

using SightStateMaker = std::unique_ptr<PlayerSightStateBase> (*)(PlayerSightMachine&);

template <class S>
std::unique_ptr<PlayerSightStateBase> MakeSightState(PlayerSightMachine& machine) {
    return std::make_unique<S>(machine);
}

// Every sight mode in the order of its value; none: no state (None, NormalRecoverRot).
constexpr SightStateMaker kSightStateRows[] = {
    nullptr,
    &MakeSightState<PlayerSightNormalState>,
    &MakeSightState<PlayerSightNomalFadeInState>,
    &MakeSightState<PlayerSightSightState>,
    &MakeSightState<PlayerSightSightFadeInState>,
    &MakeSightState<PlayerSightKeepState>,
    nullptr,
};

}  // namespace

PlayerSightStateFactory::PlayerSightStateFactory(PlayerSightMachine& machine) : m_machine(machine) {
    // A mode added to the count without a row here stops the build; the order of the rows is not
    // checked, so a new one must sit at its mode's value.
    static_assert(std::size(kSightStateRows) == kModeCount);
}

PlayerSightStateFactory::~PlayerSightStateFactory() = default;

PlayerSightStateBase* PlayerSightStateFactory::CreateState(data::EAimMode mode) {
    const auto index = static_cast<int>(mode);
    if (index < 0 || index >= kModeCount || kSightStateRows[index] == nullptr) {
        return nullptr;
    }
    auto& state = m_states[static_cast<std::size_t>(index)];
    if (!state) {
        state = kSightStateRows[index](m_machine);
    }
    // Runs on every request, not just the first, so asking for the keep state restarts its count
    // with the keep time of that moment.
    if (auto* timed = dynamic_cast<PlayerSightTimeCountDownStateBase*>(state.get())) {
        timed->Arm(m_machine.KeepTime(), m_machine.Realtime());
    }
    return state.get();
}

}  // namespace kestrow::battle
