#include "battle/actions/PlayerActionStateFactory.h"

#include <optional>

#include "battle/actions/ActionGun.h"
#include "battle/actions/PlayerActionMachine.h"
#include "battle/actions/PlayerActionSkillStates.h"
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
std::optional<float> CastSkillDuration(const PlayerActionMachine& machine) {
    const auto row = config::TableSkill::Get(machine.currentUsingSkillID());
    return row ? row->castAnimationTime * 0.001f : 0.0f;
}
std::optional<float> DetonateC4Duration(const PlayerActionMachine& machine) {
    return machine.actionPreset().pressC4Time;
}
std::optional<float> CancelUseRiotDuration(const PlayerActionMachine&) {
    return 0.5f;
}

struct StateRow {
    EActionState state;
    // None: the state has no object (Jump).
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
    {EActionState::HoldSkill, &MakeActionState<PlayerActionHoldSkillState>, &NoFactoryDuration},
    {EActionState::CastSkill, &MakeActionState<PlayerActionCastSkillState>, &CastSkillDuration},
    {EActionState::DetonateC4, &MakeActionState<PlayerActionDetonateC4State>, &DetonateC4Duration},
    {EActionState::PutupGun, &MakeActionState<PlayerActionPutUpGunState>, &PutupGunDuration},
    {EActionState::Jump, nullptr, &NoFactoryDuration},
    {EActionState::FreeFall, &MakeActionState<PlayerActionFreeFall>, &FreeFallDuration},
    {EActionState::SpeedVault, &MakeActionState<PlayerActionSpeedVault>, &NoFactoryDuration},
    {EActionState::ExitFire, &MakeActionState<PlayerActionExitFireState>, &ExitFireDuration},
    {EActionState::ChargeSkill, &MakeActionState<PlayerActionChargeSkillState>, &NoFactoryDuration},
    {EActionState::CancelUseRiot, &MakeActionState<PlayerActionCancleUseRiot>, &CancelUseRiotDuration},
    {EActionState::HoldRiot, &MakeActionState<PlayerActionHoldRiot>, &NoFactoryDuration},
    {EActionState::RiotIdle, &MakeActionState<PlayerActionRiotIdleState>, &NoFactoryDuration},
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
