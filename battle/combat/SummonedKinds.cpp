// The summoned kinds the client builds, one row each (append new kinds; the first row of an item
// type naming the object's work type wins, then its row of any work type).
#include "battle/combat/BatteryRobotBehaviour.h"
#include "battle/combat/EnergyShieldBehaviour.h"
#include "battle/combat/GrenadeBehaviour.h"
#include "battle/combat/HookBehaviour.h"
#include "battle/combat/InstructmentBehaviour.h"
#include "battle/combat/MineBehaviour.h"
#include "battle/combat/PathfindingMineBehaviour.h"
#include "battle/combat/RPGBehaviour.h"
#include "battle/combat/RiotShieldBehaviour.h"
#include "battle/combat/SummonedFactory.h"

namespace kestrow::battle {

namespace {

using data::battle::ESummoned;

constexpr SummonedKind kSummonedKinds[] = {
    // item type, work type, component, stores the skill, placement parabola, made unseen
    {ESummoned::RiotShield, SummonedKind::kAnyWork, &AddSummonedKind<RiotShieldBehaviour>, true, false, true},
    {ESummoned::EnergyShield, SummonedKind::kAnyWork, &AddSummonedKind<EnergyShieldBehaviour>, true, false,
     false},
    {ESummoned::Hook, SummonedKind::kAnyWork, &AddSummonedKind<HookBehaviour>, true, false, false},
    {ESummoned::Grenade, SummonedKind::kAnyWork, &AddSummonedKind<GrenadeBehaviour>, true, false, false},
    {ESummoned::Mine, SummonedKind::kAnyWork, &AddSummonedKind<MineBehaviour>, true, true, false},
    {ESummoned::RPG, SummonedKind::kAnyWork, &AddSummonedKind<RPGBehaviour>, false, false, false},
    {ESummoned::Instrument, SummonedKind::kAnyWork, &AddSummonedKind<InstructmentBehaviour>, true, true,
     false},
    {ESummoned::BatteryRobot, 1, &AddSummonedKind<BatteryRobotSpoutFlames>, true, true, false},
    {ESummoned::BatteryRobot, 2, &AddSummonedKind<BatteryRobotDischargingBehaviour>, true, true, false},
    {ESummoned::BatteryRobot, 3, &AddSummonedKind<BatteryRobotFireSummoned>, true, true, false},
    {ESummoned::BatteryRobot, SummonedKind::kAnyWork, &AddSummonedKind<BatteryRobotShootBehaviour>, true,
     true, false},
    {ESummoned::PathfindingMine, SummonedKind::kAnyWork, &AddSummonedKind<PathfindingMineBehaviour>, true,
     true, false},
    {ESummoned::UAV, SummonedKind::kAnyWork, &AddSummonedKind<UAVBehaviour>, true, true, false},
    {ESummoned::FlyKnife, SummonedKind::kAnyWork, &AddSummonedKind<FlyKnifeBehaviour>, true, false, false},
    {ESummoned::FireSea, SummonedKind::kAnyWork, &AddSummonedKind<FireSeaBehaviour>, false, false, false},
};

}  // namespace

std::span<const SummonedKind> SummonedFactory::Kinds() {
    return kSummonedKinds;
}

}  // namespace kestrow::battle
