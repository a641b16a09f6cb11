#pragma once
// The skills a thumb aims at an enemy: the flying knife, the cut of a marked enemy and the back
// strike are pressed only while the crosshair rests on an enemy the skill can take (within its
// range; for the cut, one the own knife marked; for the back strike, one with room behind it).

#include <cstdint>
#include <string>

namespace kestrow::config {
struct TableSkill;
}

namespace kestrow::battle {
class PlayerActionMachine;
}

namespace kestrow::app {

struct AimedSkillLook {
    bool aimed = false;  // a skill that needs an enemy under the crosshair
    bool ready = false;  // that enemy is there now
    std::int32_t target = -1;
    std::string what;  // how the run tells it
};

AimedSkillLook LookAimedSkill(battle::PlayerActionMachine& machine, const config::TableSkill& row);

}  // namespace kestrow::app
