/*
 * Resolves a module id to its view through the client's registry, and a name to an object through
 * the finder component on a view, each lookup answering null as soon as one step yields nothing.
 */
#include "tutorial/Helper.h"

#include <string>

#include "app/modules/View.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "ui/TutorialGameObjectFinder.h"

namespace kestrow::tutorial {

app::View* Helper::GetViewFromModuleID(const framework::Context& context, std::string_view moduleID) {
    framework::GameFacade* registry = context.registryOrNull();
    if (registry == nullptr || moduleID.empty()) {
        return nullptr;
    }
    auto* mediator = dynamic_cast<framework::MediatorBase*>(registry->GetController(std::string(moduleID)));
    // The component is cast too, so a mediator whose component is some other type gives null.
    return mediator != nullptr ? dynamic_cast<app::View*>(mediator->viewComponent()) : nullptr;
}

}  // namespace kestrow::tutorial

namespace kestrow::tutorial {

engine::GameObject* Helper::GetGameObjectInViewByName(const app::View* view, std::string_view name) {
    const auto* finder = view != nullptr ? view->GetComponent<ui::TutorialGameObjectFinder>() : nullptr;
    return finder != nullptr ? finder->Find(name) : nullptr;
}

}  // namespace kestrow::tutorial
