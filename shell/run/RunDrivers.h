#pragma once
// The run drivers a client's start-up settings ask for (`--login`, `--snapshots`, `--press`,
// `--play`, `--key`, `--unattended`), attached to its entry object in one place.

#include <memory>

#include "framework/registry/Context.h"

namespace kestrow::engine {
class GameObject;
}

namespace kestrow::app {

struct StartupServices;

// Adds each asked-for driver to `entry` in the frame order they run in; they report and fail through
// `startup`, which they hold weakly.
void AttachRunDrivers(engine::GameObject& entry, const framework::Context& context,
                      const std::shared_ptr<StartupServices>& startup);

}  // namespace kestrow::app
