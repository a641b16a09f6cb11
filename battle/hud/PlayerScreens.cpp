/*
 * Hides and restores the joystick and battle buttons around the death and hero change screens,
 * restoring them only when neither screen is active or waiting on the stack.
 */
#include "battle/hud/PlayerScreens.h"

#include <algorithm>
#include <string>

#include "app/modules/Modules.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "framework/ui/StackProxy.h"

namespace kestrow::battle {

namespace {

// The controls the two screens cover.
constexpr std::string_view kCoveredControls[] = {app::Modules::Joystick, app::Modules::GamePlayButton};

bool PlayerScreenShown(const framework::GameFacade& registry, std::string_view id) {
    const std::string module(id);
    // An active mediator answers at once; an inactive or missing one still leaves the stack to be
    // searched.
    if (const auto* mediator = dynamic_cast<const framework::MediatorBase*>(registry.GetController(module));
        mediator != nullptr && mediator->IsActive()) {
        return true;
    }
    // A screen the other one covers is closed but still on the stack.
    const auto* stack = registry.GetProxy<framework::StackProxy>();
    return stack != nullptr &&
           std::ranges::any_of(stack->Items(), [&module](const framework::StackProxy::StackItem& item) {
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
    // The null test must stay first, as the other two dereference the registry. A screen that
    // calls this while closing has to be inactive and off the stack already, or its own entry
    // keeps the controls hidden. If hero change closes above a death screen still on the stack,
    // nothing is shown yet.
    if (registry == nullptr || PlayerScreenShown(*registry, app::Modules::Dead) ||
        PlayerScreenShown(*registry, app::Modules::ChangeHero)) {
        return;
    }
    for (std::string_view id : kCoveredControls) {
        registry->ShowModule(std::string(id));
    }
}

data::PlayerData* ScreensMainPlayerData(const framework::Context& context) {
    const auto* players = context.get<data::GameDataManager>();
    return players != nullptr ? players->mainPlayerData() : nullptr;
}

}  // namespace kestrow::battle
