/*
 * Maps an action state to a maker and a duration rule through a table indexed by the state's
 * numeric value. GetState looks up the row, builds the object on the first request with just the
 * faces its class lists, and asks the duration rule again on each later request, so a reused state
 * gets the timing of the gun or skill in use now. A rule that returns no value leaves the state's
 * clock alone; the others go through Init, which restarts it. Find and Makes read the same table
 * without building or timing anything.
 */
#include "battle/actions/PlayerActionStateFactory.h"

#include <optional>

#include "battle/actions/ActionGun.h"
#include "battle/actions/PlayerActionFaces.h"
#include "battle/actions/PlayerActionSkillStates.h"
#include "battle/actions/PlayerActionStates.h"
#include "battle/player/PlayerConfig.h"

namespace kestrow::battle {

namespace {

using StateMaker = std::unique_ptr<PlayerActionStateBase> (*)(const ActionStateKit&);
// The duration a request sets; none: the state times itself (or is untimed).
using StateDuration = std::optional<float> (*)(const ActionStateKit&);

// The unnamed list argument is there so that the compiler can deduce Faces. std::get by reference
// type then picks each face out of the kit's tuple, in the order the state's constructor takes
// them.
template <class S, class... Faces>
std::unique_ptr<PlayerActionStateBase> MakeWithFaces(const ActionStateKit& kit, ActionFaceList<Faces...>) {
    return std::make_unique<S>(kit.controller, kit.clock, std::get<Faces&>(kit.faces)...);
}

// The state gets the faces it lists and nothing else of the machine.
template <class S>
std::unique_ptr<PlayerActionStateBase> MakeActionState(const ActionStateKit& kit) {
    return MakeWithFaces<S>(kit, typename S::Taken{});
}

const IActionPlayer& Player(const ActionStateKit& kit) {
    return std::get<IActionPlayer&>(kit.faces);
}

// An empty result makes GetState skip Init, which it must for the states on the untimed base,
// since they have no Init to call.
std::optional<float> NoFactoryDuration(const ActionStateKit&) {
    return std::nullopt;
}
std::optional<float> DrawoutDuration(const ActionStateKit& kit) {
    return Player(kit).actionPreset().drawnOutTime;
}
std::optional<float> ReloadDuration(const ActionStateKit& kit) {
    return action_gun::RechargeCd(Player(kit).currentWeaponData());
}
std::optional<float> ChamberingDuration(const ActionStateKit& kit) {
    return action_gun::FireCdTime(Player(kit).currentWeaponData());
}
// Zero is still a duration: Init runs and restarts the clock, and progress then reads 1 until the
// state is given a longer time.
std::optional<float> PutupGunDuration(const ActionStateKit&) {
    return 0.0f;
}
std::optional<float> FreeFallDuration(const ActionStateKit&) {
    return 0.5f;
}
std::optional<float> ExitFireDuration(const ActionStateKit& kit) {
    return action_gun::FireDelayTime(Player(kit).currentWeaponData());
}
std::optional<float> RollDuration(const ActionStateKit&) {
    return PlayerConfig::playerRollTime;
}
// The factor turns a table value of 800 into 0.8, the scale the other durations use. A skill
// without a row gives 0, which the timed base treats as already complete.
std::optional<float> CastSkillDuration(const ActionStateKit& kit) {
    const auto row = config::TableSkill::Get(std::get<IActionSkills&>(kit.faces).currentUsingSkillID());
    return row ? row->castAnimationTime * 0.001f : 0.0f;
}
std::optional<float> DetonateC4Duration(const ActionStateKit& kit) {
    return Player(kit).actionPreset().pressC4Time;
}
std::optional<float> CancelUseRiotDuration(const ActionStateKit&) {
    return 0.5f;
}

// GetState calls the duration pointer without a null check, so a row must fill it even when the
// state is untimed. A rule that returns a value may stand only beside a class derived from
// PlayerActionTimeStateBase, because the downcast before Init is unchecked.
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
// A new state needs a row at the index of its enum value and a larger kStateCount. This check
// compares the counts alone; the order of the rows has to be kept by hand.
static_assert(std::size(kActionStateRows) == PlayerActionStateFactory::kStateCount);

// With 26 states, 25 gives the last row while -1 and 26 give null, so callers test the pointer
// before they index the object array.
const StateRow* ActionStateRow(EActionState state) {
    const auto index = static_cast<std::int32_t>(state);
    if (index < 0 || index >= PlayerActionStateFactory::kStateCount) {
        return nullptr;
    }
    return &kActionStateRows[index];
}

}  // namespace

PlayerActionStateFactory::PlayerActionStateFactory(const ActionStateKit& kit) : m_kit(kit) {}

PlayerActionStateFactory::~PlayerActionStateFactory() = default;

bool PlayerActionStateFactory::Makes(EActionState state) {
    const StateRow* row = ActionStateRow(state);
    return row != nullptr && row->make != nullptr;
}

// Null means either a value out of range or a state that has not been requested yet.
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
        // The factory keeps ownership, so the raw pointer it returns is valid until the factory is
        // destroyed.
        slot = row->make(m_kit);
    }
    // Runs for a new and a reused object alike, so requesting a timed state that is already
    // running restarts it.
    if (const std::optional<float> duration = row->duration(m_kit)) {
        static_cast<PlayerActionTimeStateBase&>(*slot).Init(*duration);
    }
    return slot.get();
}

}  // namespace kestrow::battle
