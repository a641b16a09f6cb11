#include "battle/hud/PlayerScreens.h"

#include <algorithm>
#include <string>

#include "app/modules/ModuleClasses.h"
#include "app/modules/Modules.h"
#include "battle/hud/ChangeHeroModule.h"
#include "battle/hud/MainPlayerDeadModule.h"
#include "engine/templates/TemplateTypes.h"
#include "framework/registry/GameFacade.h"
#include "framework/ui/StackProxy.h"

namespace kestrow::battle {

namespace {

// The controls the two screens cover.
constexpr std::string_view kCoveredControls[] = {app::Modules::Joystick, app::Modules::GamePlayButton};

bool PlayerScreenShown(const framework::GameFacade& registry, std::string_view id) {
    const std::string module(id);
    if (const auto* mediator = dynamic_cast<const framework::MediatorBase*>(registry.GetController(module));
        mediator != nullptr && mediator->IsActive()) {
        return true;
    }
    // A screen the other one covers is closed but still on the stack.
    const auto* stack = registry.GetProxy<framework::StackProxy>();
    return stack != nullptr && std::ranges::any_of(stack->Items(), [&module](const framework::StackProxy::StackItem& item) {
               return item.moduleId == module;
           });
}

}  // namespace

void HideBattleControls(framework::GameFacade* registry) {
    if (registry == nullptr) {
        return;
    }
    for (std::string_view id : kCoveredControls) {
        registry->HideModule(std::string(id));
    }
}

void ShowBattleControlsUnlessScreens(framework::GameFacade* registry) {
    if (registry == nullptr || PlayerScreenShown(*registry, app::Modules::Dead) ||
        PlayerScreenShown(*registry, app::Modules::ChangeHero)) {
        return;
    }
    for (std::string_view id : kCoveredControls) {
        registry->ShowModule(std::string(id));
    }
}

void AddPlayerScreenModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<DeadUIStateView>("DeadUIStateView");
    classes.AddMediator<MainPlayerDeadModule, DeadUIStateView>("MainPlayerDeadModule");
    classes.AddView<ChangeHeroView>("ChangeHeroView");
    classes.AddMediator<ChangeHeroModule, ChangeHeroView>("ChangeHeroModule");
}

void RegisterPlayerScreenTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<DeadUIStateView>("DeadUIStateView")
        .Field("killInfoRoot", &DeadUIStateView::killInfoRoot)
        .Field("killerName", &DeadUIStateView::killerName)
        .Field("killInfo", &DeadUIStateView::killInfo)
        .Field("countDownCircle", &DeadUIStateView::countDownCircle)
        .Field("countDownText", &DeadUIStateView::countDownText)
        .Field("rebornBtn", &DeadUIStateView::rebornBtn)
        .Field("rebornInfoCostValue", &DeadUIStateView::rebornInfoCostValue)
        .Field("ownDiamond", &DeadUIStateView::ownDiamond)
        .Field("respawn", &DeadUIStateView::respawn);
    types.Add<ChangeHeroView>("ChangeHeroView")
        .Field("confirmBtnText", &ChangeHeroView::confirmBtnText)
        .Field("OKButton", &ChangeHeroView::OKButton)
        .Field("professionButtonGroup", &ChangeHeroView::professionButtonGroup);
    types.Add<ChangeHeroSwichGroup>("ChangeHeroSwichGroup");
}

}  // namespace kestrow::battle
