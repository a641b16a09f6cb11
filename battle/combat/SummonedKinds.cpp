// The summoned kinds the client builds, one row each (append new kinds; the first row of an item
// type naming the object's work type wins, then its row of any work type).
#include "battle/combat/EnergyShieldBehaviour.h"
#include "battle/combat/HookBehaviour.h"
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
};

}  // namespace

std::span<const SummonedKind> SummonedFactory::Kinds() {
    return kSummonedKinds;
}

}  // namespace kestrow::battle
