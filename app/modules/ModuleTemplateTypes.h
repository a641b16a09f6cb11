#pragma once
// What the composition root sets up for the modules of this layer: the components their
// templates may hold, their classes in the module class table, and the module catalogue.

#include "app/modules/ModuleClasses.h"
#include "app/modules/ModuleInfoProxy.h"
#include "engine/templates/TemplateTypes.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::app {

// The module components a view template may hold (AutoCloseModule, UIWaitForAsyncResource, the
// message box and its view, the loading screen's view) and the game text control its keyed texts
// use; registered once.
void RegisterModuleTemplateTypes(engine::templates::TemplateTypes& types);

// The view and mediator classes of the modules this layer defines (the message box, the loading
// screen).
void AddModuleClasses(ModuleClassTable& classes);

// Registers the module catalogue in the registry, with the services module registration reaches;
// the start-up table calls it before the catalogue is read. Returns the registered catalogue.
ModuleInfoProxy& RegisterModuleCatalogue(framework::GameFacade& registry, ModuleServices services);

}  // namespace kestrow::app
