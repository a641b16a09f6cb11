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
    types.Add<JumpButton>("JumpButton")
        .Field("usable", &JumpButton::usable)
        .Field("useClickInterval", &JumpButton::useClickInterval);
    types.Add<SquatButton>("SquatButton")
        .Field("squatObj", &SquatButton::squatObj)
        .Field("standupObj", &SquatButton::standupObj)
        .Field("rollObj", &SquatButton::rollObj);
    types.Add<AimButton>("AimButton");
    types.Add<AimCancelButton>("AimCancelButton");
    types.Add<FireButton>("FireButton").Field("useClickInterval", &FireButton::useClickInterval);
    types.Add<ReloadButton>("ReloadButton");
    types.Add<SwitchWeaponButton>("SwitchWeaponButton");
}

}  // namespace kestrow::battle
