#pragma once
// Task factories of the loading states: module registration by id, sequences, task lists with
// loading-bar steps, waiting for one asset, and the selection of hall reply waits.

#include <functional>
#include <string>
#include <vector>

#include "app/assets/ResourceManager.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "framework/tasks/IRoutine.h"

namespace kestrow::app {

class TaskExtends {
public:
    // Waits a frame, then registers the catalogue's module `module` in `groupId`, its view under
    // the scene's node of the module's UI layer, and ends when the registration ends. An id the
    // catalogue does not know is reported and ends the task.
    static framework::TaskPtr RegisterModule(int groupId, std::string module);
    // The same with the view under `parentNode`.
    static framework::TaskPtr RegisterModule(int groupId, std::string module,
                                             engine::Handle<engine::Transform> parentNode);

    // Runs the tasks one after another, each to its end.
    static framework::TaskPtr Sequence(std::vector<framework::TaskPtr> tasks);
    // Runs each task together with its loading-bar step; `desc` names the list on the bar.
    static framework::TaskPtr WaitForLoading(std::string desc, float beginProgress, float endProgress,
                                             std::vector<framework::TaskPtr> tasks);
    // Asks the loader for `path`; calls `callBack` with the answer and ends at its next step.
    static framework::TaskPtr WaitForLoadResource(ResourceManager& loader, std::string path,
                                                  ResourceCallback callBack, bool loadAll = false);
};

struct KWTask {
    // True for a task waiting for a reply on the gateway connection.
    static bool AbortGateWay_WaitForNetworkResponseTask(const framework::IAbortableTask& task);
};

}  // namespace kestrow::app
