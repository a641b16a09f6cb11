#pragma once
// Finds a module's view and the objects the tutorial may name inside a view.

#include <string_view>

#include "engine/GameObject.h"
#include "framework/registry/Context.h"

namespace kestrow::app {
class View;
}

namespace kestrow::tutorial {

struct Helper {
    // The game view of the module's mediator in that client; null when there is none.
    static app::View* GetViewFromModuleID(const framework::Context& context, std::string_view moduleID);
    // The target the view's finder lists under `name` (the first pair of that exact name); null
    // without a finder or such a pair.
    static engine::GameObject* GetGameObjectInViewByName(const app::View* view, std::string_view name);
};

}  // namespace kestrow::tutorial
