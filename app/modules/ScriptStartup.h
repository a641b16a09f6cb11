#pragma once
// The hall loading state's scripted part, until that state exists: the hall's Lua proxy from
// "LuaScript/Proxy/HallProxy", then the hall order's modules of the catalogue (Lua screens among
// them) one by one. Needs the script runtime and the
// catalogue registered and ready. Each step is logged as "Start-up: ..."; a missing piece is reported and the
// rest goes on.

#include <string>

#include "app/assets/ResourceManager.h"
#include "framework/tasks/IRoutine.h"

namespace kestrow::app {

// `loader` must outlive the task.
framework::TaskPtr StartScriptedHall(ResourceManager& loader);

}  // namespace kestrow::app
