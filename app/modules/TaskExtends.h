#pragma once
// Task factories of the loading states: module registration by id, sequences, task lists with
// loading-bar steps, waiting for one asset or for a preload, the start-up update pass, and the
// selection of hall reply waits.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/assets/AssetBundleRecords.h"
#include "app/assets/ResourceManager.h"
#include "app/assets/UpdatePass.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "framework/registry/Context.h"
#include "framework/tasks/IRoutine.h"

namespace kestrow::app {

class UpdateResourcesTask;

class TaskExtends {
public:
    // Waits a frame, then registers the catalogue's module `module` in `groupId`, its view under
    // the scene's node of the module's UI layer, and ends when the registration ends. An id the
    // catalogue does not know is reported and ends the task.
    // `context` is the registry's that holds the catalogue and takes the module.
    static framework::TaskPtr RegisterModule(framework::Context context, int groupId, std::string module);
    // The same with the view under `parentNode`.
    static framework::TaskPtr RegisterModule(framework::Context context, int groupId, std::string module,
                                             engine::Handle<engine::Transform> parentNode);

    // Runs the tasks one after another, each to its end.
    static framework::TaskPtr Sequence(std::vector<framework::TaskPtr> tasks);
    // Runs each task together with its loading-bar step; `desc` names the list on the bar. The
    // bar's steps go to `context`'s registry, here and below.
    static framework::TaskPtr WaitForLoading(framework::Context context, std::string desc,
                                             float beginProgress, float endProgress,
                                             std::vector<framework::TaskPtr> tasks);
    // Asks the loader for `path`; calls `callBack` with the answer and ends at its next step.
    static framework::TaskPtr WaitForLoadResource(ResourceManager& loader, std::string path,
                                                  ResourceCallback callBack, bool loadAll = false);
    // Starts the preload of `rule` and moves the bar from `beginProgress` to `endProgress` with the
    // loader's preload progress; ends once it reaches 1.
    static framework::TaskPtr WaitForPreload(framework::Context context, ResourceManager& loader,
                                             std::string desc, float beginProgress, float endProgress,
                                             EAssetBundlePreloadRule rule);
    // The start-up update pass; see UpdateResourcesTask.
    static std::shared_ptr<UpdateResourcesTask> WaitForUpdateResources(framework::Context context,
                                                                       ResourceManager& loader,
                                                                       bool loadDirectlyFromReadOnlyAssets);
};

// The start-up update pass (bundle mode only): the player confirms the download in a message box
// with only an OK button, then the loading bar shows the share of downloads started. A bundle that
// cannot be fetched or stored fails the step: failure() names it (the pass still ends normally).
class UpdateResourcesTask final : public framework::ITask {
public:
    static constexpr std::string_view kProgressKey = "LOADING_UPDATE_RESOURCES";
    static constexpr std::string_view kConfirmText = "MSGOBX_DOWNLOAD_CONFIRM_CONTENT";

    // Its box and bar go to `context`'s registry.
    UpdateResourcesTask(framework::Context context, ResourceManager& loader,
                        bool loadDirectlyFromReadOnlyAssets);

    bool Step() override;
    framework::YieldValue Current() const override { return {}; }
    void Reset() override {}

    bool finished() const { return m_finished; }
    // Empty unless a bundle failed.
    const std::string& failure() const { return m_failure; }
    // The pass, once there was something to fetch.
    const UpdatePass* pass() const { return m_pass.get(); }

private:
    bool Finish();

    framework::Context m_context;
    ResourceManager& m_loader;
    bool m_loadDirectlyFromReadOnlyAssets;
    std::unique_ptr<UpdatePass> m_pass;
    std::size_t m_started = 0;
    bool m_finished = false;
    std::string m_failure;
};

// Picks the gateway's reply waits out of the running tasks, so a lost or dropped gateway ends
// them at once rather than at their time-outs.
struct KWTask {
    // True for a task waiting for a reply on the gateway connection.
    static bool AbortGateWay_WaitForNetworkResponseTask(const framework::IAbortableTask& task);
};

}  // namespace kestrow::app
