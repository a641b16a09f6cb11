#include "battle/actions/PlayerActionStateFactory.h"

#include <optional>

#include "battle/actions/ActionGun.h"
#include "battle/actions/PlayerActionMachine.h"
#include "battle/actions/PlayerActionStates.h"
#include "battle/player/PlayerConfig.h"

namespace kestrow::battle {

namespace {

using StateMaker = std::unique_ptr<PlayerActionStateBase> (*)(PlayerActionMachine&);
// The duration a request sets; none: the state times itself (or is untimed).
using StateDuration = std::optional<float> (*)(const PlayerActionMachine&);

template <class S>
std::unique_ptr<PlayerActionStateBase> MakeActionState(PlayerActionMachine& machine) {
    return std::make_unique<S>(machine);
}

std::optional<float> NoFactoryDuration(const PlayerActionMachine&) {
    return std::nullopt;
}
std::optional<float> DrawoutDuration(const PlayerActionMachine& machine) {
    return machine.actionPreset().drawnOutTime;
}
std::optional<float> ReloadDuration(const PlayerActionMachine& machine) {
    return action_gun::RechargeCd(machine.currentWeaponData());
}
std::optional<float> ChamberingDuration(const PlayerActionMachine& machine) {
    return action_gun::FireCdTime(machine.currentWeaponData());
}
std::optional<float> PutupGunDuration(const PlayerActionMachine&) {
    return 0.0f;
}
std::optional<float> FreeFallDuration(const PlayerActionMachine&) {
    return 0.5f;
}
std::optional<float> ExitFireDuration(const PlayerActionMachine& machine) {
    return action_gun::FireDelayTime(machine.currentWeaponData());
}
std::optional<float> RollDuration(const PlayerActionMachine&) {
    return PlayerConfig::playerRollTime;
}

struct StateRow {
    EActionState state;
    // None: the state is another action's (skills and the riot shield) or has no object (Jump).
    StateMaker make;
    StateDuration duration;
};

// Every action state, in the order of its value.
constexpr StateRow kActionStateRows[] = {
    {EActionState::None, nullptr, &NoFactoryDuration},
    {EActionState::Idle, &MakeActionState<PlayerActionIdleState>, &NoFactoryDuration},
    {EActionState::Drawout, &MakeActionState<PlayerActionDrawoutState>, &DrawoutDuration},
    {EActionState::Reload, &MakeActionState<PlayerActionReloadState>, &ReloadDuration},
    {EActionState::Chambering, &MakeActionState<PlayerActionChamBeringState>, &ChamberingDuration},
    {EActionState::HoldSkill, nullptr, &NoFactoryDuration},
    {EActionState::CastSkill, nullptr, &NoFactoryDuration},
    {EActionState::DetonateC4, nullptr, &NoFactoryDuration},
    {EActionState::PutupGun, &MakeActionState<PlayerActionPutUpGunState>, &PutupGunDuration},
    {EActionState::Jump, nullptr, &NoFactoryDuration},
    {EActionState::FreeFall, &MakeActionState<PlayerActionFreeFall>, &FreeFallDuration},
    {EActionState::SpeedVault, &MakeActionState<PlayerActionSpeedVault>, &NoFactoryDuration},
    {EActionState::ExitFire, &MakeActionState<PlayerActionExitFireState>, &ExitFireDuration},
    {EActionState::ChargeSkill, nullptr, &NoFactoryDuration},
    {EActionState::CancelUseRiot, nullptr, &NoFactoryDuration},
    {EActionState::HoldRiot, nullptr, &NoFactoryDuration},
    {EActionState::RiotIdle, nullptr, &NoFactoryDuration},
    {EActionState::AimRotate, &MakeActionState<PlayerActionAimRotate>, &NoFactoryDuration},
    {EActionState::Rush, &MakeActionState<PlayerActionRushState>, &NoFactoryDuration},
    {EActionState::Aim, &MakeActionState<PlayerActionAim>, &NoFactoryDuration},
    {EActionState::Fire, &MakeActionState<PlayerActionFireState>, &NoFactoryDuration},
    {EActionState::PlaySaving, &MakeActionState<PlayerActionPlaySaving>, &NoFactoryDuration},
    {EActionState::Execute, &MakeActionState<PlayerActionExecute>, &NoFactoryDuration},
    {EActionState::Roll, &MakeActionState<PlayerActionRoll>, &RollDuration},
    {EActionState::Assault, &MakeActionState<PlayerActionAssault>, &NoFactoryDuration},
    {EActionState::Stagger, &MakeActionState<PlayerActionStagger>, &NoFactoryDuration},
};
static_assert(std::size(kActionStateRows) == PlayerActionStateFactory::kStateCount);

const StateRow* ActionStateRow(EActionState state) {
    const auto index = static_cast<std::int32_t>(state);
    if (index < 0 || index >= PlayerActionStateFactory::kStateCount) {
        return nullptr;
    }
    return &kActionStateRows[index];
}

}  // namespace

PlayerActionStateFactory::PlayerActionStateFactory(PlayerActionMachine& machine) : m_machine(machine) {}

PlayerActionStateFactory::~PlayerActionStateFactory() = default;

bool PlayerActionStateFactory::Makes(EActionState state) {
    const StateRow* row = ActionStateRow(state);
    return row != nullptr && row->make != nullptr;
}

PlayerActionStateBase* PlayerActionStateFactory::Find(EActionState state) const {
    const StateRow* row = ActionStateRow(state);
    return row != nullptr ? stateBaseDict[static_cast<std::size_t>(state)].get() : nullptr;
}

PlayerActionStateBase* PlayerActionStateFactory::GetState(EActionState state) {
    const StateRow* row = ActionStateRow(state);
    if (row == nullptr || row->make == nullptr) {
        return nullptr;
    }
    auto& slot = stateBaseDict[static_cast<std::size_t>(state)];
    if (!slot) {
        slot = row->make(m_machine);
    }
    if (const std::optional<float> duration = row->duration(m_machine)) {
        static_cast<PlayerActionTimeStateBase&>(*slot).Init(*duration);
    }
    return slot.get();
}

}  // namespace kestrow::battle
