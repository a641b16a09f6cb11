/*
 * Registers the jump trigger component with the engine's template types, tying each of its listed
 * fields to a name.
 */
#include "battle/player/BattleTemplateTypes.h"

#include "battle/player/JumpTrigger.h"

namespace kestrow::battle {

void RegisterBattleTemplateTypes(engine::templates::TemplateTypes& types) {
    // The strings are the names the template side knows. They are separate from the C++
    // identifiers, so a renamed member needs a new pointer here but must keep its string for
    // existing templates to match.
    types.Add<JumpTriggerComponent>("JumpTriggerComponent")
        .Field("height", &JumpTriggerComponent::height)
        .Field("width", &JumpTriggerComponent::width)
        .Field("length", &JumpTriggerComponent::length)
        .Field("isLeft2RightValid", &JumpTriggerComponent::isLeft2RightValid)
        .Field("isRight2LeftValid", &JumpTriggerComponent::isRight2LeftValid)
        .Field("isBack2ForwardValid", &JumpTriggerComponent::isBack2ForwardValid)
        .Field("isForward2BackValid", &JumpTriggerComponent::isForward2BackValid)
        .Field("validLengthL2R", &JumpTriggerComponent::validLengthL2R)
        .Field("validLengthF2B", &JumpTriggerComponent::validLengthF2B)
        .Field("useRayCast", &JumpTriggerComponent::useRayCast)
        .Field("visibleRange", &JumpTriggerComponent::visibleRange);
}

}  // namespace kestrow::battle
