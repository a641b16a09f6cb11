/*
 * Fills the two tables that list the joystick and the battle buttons under their names: module and
 * view classes in one, template types with their fields in the other.
 */
#include "battle/player/PlayerHudClasses.h"

#include "app/modules/ModuleClasses.h"
#include "battle/player/HudButtons.h"
#include "battle/player/JoystickModule.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

void AddPlayerHudModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<JoystickView>("JoystickView");
    classes.AddMediator<JoystickModule, JoystickView>("JoystickModule");
}

void RegisterPlayerHudTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<JoystickView>("JoystickView")
        .Field("joystick", &JoystickView::joystick)
        .Field("buffAdd", &JoystickView::buffAdd)
        .Field("tutorialEffect", &JoystickView::tutorialEffect);
    // ButtonBaseFields adds the shared button fields and hands the builder back, so a type's own
    // fields can be chained after it, as SquatButton's are.
    ButtonBaseFields(types.Add<JumpButton>("JumpButton"));
    ButtonBaseFields(types.Add<SquatButton>("SquatButton"))
        .Field("squatObj", &SquatButton::squatObj)
        .Field("standupObj", &SquatButton::standupObj)
        .Field("rollObj", &SquatButton::rollObj);
    ButtonBaseFields(types.Add<AimButton>("AimButton"));
    ButtonBaseFields(types.Add<AimCancelButton>("AimCancelButton"));
}

}  // namespace kestrow::battle
