/*
 * Builds the tasks that loading sequences are put together from: registering a screen module,
 * running tasks in order, moving a progress bar beside them, and waiting for a resource, a preload
 * or a resource update. Most are coroutines in the unnamed namespace, which the public functions
 * wrap with MakeRoutine; their arguments are taken by value so that the frame owns them across
 * suspensions. Loaders are the exception: the routines keep a bare pointer, so a loader must
 * outlive its task. The update is a hand-written task instead, advanced by repeated Step calls.
 */
#include "app/modules/TaskExtends.h"

#include <fmt/format.h>

#include <memory>

#include "app/events/GameState.h"
#include "app/events/MessageBox.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/modules/RegisterModuleTask.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Routine.h"
#include "framework/tasks/Tasks.h"
#include "net/manager/WaitForNetworkResponseTask.h"

namespace kestrow::app {
namespace {

framework::Routine RegisterModuleRoutine(framework::Context context, int groupId, std::string module,
                                         bool byLayer, engine::Handle<engine::Transform> parentNode) {
    // Gives up one step first, so the catalogue is looked up on a later step than the one that
    // starts the routine.
    co_yield nullptr;
    ModuleInfoProxy* catalogue = context.get<ModuleInfoProxy>();
    const ModuleInfoProxy::ModuleInfoItem* info = catalogue ? catalogue->GetModuleInfo(module) : nullptr;
    // A missing catalogue ends here too, since it leaves `info` null. The routine then just
    // finishes, so a caller sees the failure only in the log or by looking for the module.
    if (info == nullptr || info->viewType == nullptr) {
        engine::LogError(fmt::format("Modules: {} is not a screen module of the catalogue", module));
        co_return;
    }
    const ModuleServices& services = catalogue->services();
    // Without a layer resolver the parent stays as it was passed in, which for the by-layer
    // overload is an empty handle.
    if (byLayer && services.uiLayer) {
        parentNode = services.uiLayer(info->layer);
    }
    co_yield std::make_shared<RegisterModuleTask>(context, services, groupId, module, info->viewPath,
                                                  *info->moduleType, *info->viewType, parentNode);
}

framework::Routine SequenceRoutine(std::vector<framework::TaskPtr> tasks) {
    for (auto& task : tasks) {
        co_yield task;
    }
}

framework::Routine WaitForLoadingRoutine(framework::Context context, std::string desc, float begin, float end,
                                         std::vector<framework::TaskPtr> tasks) {
    if (tasks.empty()) {
        co_return;
    }
    // Each task gets an equal share of the range. With 0 to 1 and four tasks the step is 0.25: the
    // third task (i = 2) passes 0.5 and 0.25, and the last passes 0.75 and 0.5, so `end` itself is
    // not passed on.
    const float step = (end - begin) / static_cast<float>(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const float fi = static_cast<float>(i);
        std::vector<framework::TaskPtr> both{
            event::GameState::SetLoadProgress(context, desc, desc, begin + step * fi,
                                              begin + step * (fi - 1.0f), 0.5f),
            tasks[i]};
        // The bar step and the task are yielded as one, so the load runs beside the bar's movement
        // and not after it.
        co_yield framework::Task::All(both);
    }
}

framework::Routine WaitForLoadResourceRoutine(ResourceManager* loader, std::string path,
                                              ResourceCallback callBack, bool loadAll) {
    // The flag is owned by both the routine and the callback, so a callback that comes after the
    // routine is gone still writes to live memory. If the loader calls back at once, the loop
    // below never yields. There is no timeout: the wait ends only with the callback.
    auto done = std::make_shared<bool>(false);
    loader->GetResourceByPathAsync(
        path,
        [done, callBack = std::move(callBack)](const AsyncResourcePtr& ar) {
            *done = true;
            if (callBack) {
                callBack(ar);
            }
        },
        {}, loadAll);
    while (!*done) {
        co_yield nullptr;
    }
}

framework::Routine WaitForPreloadRoutine(framework::Context context, ResourceManager* loader,
                                         std::string desc, float begin, float end,
                                         EAssetBundlePreloadRule rule) {
    loader->PreloadResources(rule);
    // Progress is read afresh each round and mapped into the caller's range: with 0.2 to 0.6, a
    // preload half done gives 0.4. A preload that is already complete yields nothing, and the loop
    // ends without a bar step to `end`.
    while (loader->preloadProgress() < 1.0f) {
        co_yield event::GameState::SetLoadProgress(context, desc, "",
                                                   begin + (end - begin) * loader->preloadProgress(),
                                                   event::LoadingProgress::CURRENT, 0.5f);
    }
}

// Asks the player through a message box with only the OK button; there is no way to decline.
void ConfirmByMessageBox(const framework::Context& context, std::function<void(bool)> answer) {
    event::MessageBox::Show(
        context, "", UpdateResourcesTask::kConfirmText, event::EMessageBoxStyle::OK,
        event::MessageBox::ResultCallback([answer = std::move(answer)](event::MessageBoxResult result) {
            // Another result is dropped without an answer; `answer` is never called with false.
            if (result.result == event::EMessageBoxResult::OK) {
                answer(true);
            }
        }));
}

}  // namespace

UpdateResourcesTask::UpdateResourcesTask(framework::Context context, ResourceManager& loader,
                                         bool loadDirectlyFromReadOnlyAssets)
    : m_context(std::move(context)),
      m_loader(loader),
      m_loadDirectlyFromReadOnlyAssets(loadDirectlyFromReadOnlyAssets) {}

// Returns false, the value Step gives when no work is left, so that Step can return this call
// directly.
bool UpdateResourcesTask::Finish() {
    m_finished = true;
    return false;
}

// The first call either finishes at once or creates the update pass; each call that has a pass
// advances it by one step. True means call again, and once finished every later call returns false
// without touching the pass.
bool UpdateResourcesTask::Step() {
    if (m_finished) {
        return false;
    }
    if (!m_pass) {
        const std::shared_ptr<ResourcesController>& storage = m_loader.controller();
        const auto names = m_loader.GetUpdateResources();
        // With nothing to update the task ends before it shows any progress or asks the player,
        // and leaves the failure as it was.
        if (!m_loader.useStreamAsset() || !storage || !names || names->empty()) {
            return Finish();
        }
        event::GameState::SetLoadProgressImmediately(m_context, kProgressKey, "", 0.0f);
        // The callback holds its own copy of the context and not `this`, so it does not depend on
        // the task. The two numbers the pass hands it are ignored, as the box shows a fixed text.
        m_pass = std::make_unique<UpdatePass>(
            *storage,
            [context = m_context](std::size_t, std::uint64_t, std::function<void(bool)> answer) {
                ConfirmByMessageBox(context, std::move(answer));
            },
            m_loadDirectlyFromReadOnlyAssets);
    }
    // The result is kept until the files below are reported, so that those started in the pass's
    // last step are still shown.
    const bool running = m_pass->Step();
    const std::size_t total = m_pass->filesTotal();
    // One step may start several files; `m_started` catches up so that each is reported once, in
    // queue order. The value counts files started, not completed: of four files the first gives 1
    // - 3/4 = 0.25, and the last gives 1 as it starts.
    for (; m_started < m_pass->filesStarted(); ++m_started) {
        const std::size_t queued = total - (m_started + 1);
        event::GameState::SetLoadProgressImmediately(
            m_context, kProgressKey, m_pass->queue()[m_started].name,
            1.0f - static_cast<float>(queued) / static_cast<float>(total));
    }
    if (running) {
        return true;
    }
    // A failed pass finishes the task just as a successful one does, so the end of the task alone
    // does not tell them apart.
    m_failure = m_pass->failure();
    return Finish();
}

framework::TaskPtr TaskExtends::RegisterModule(framework::Context context, int groupId, std::string module) {
    return framework::MakeRoutine(
        RegisterModuleRoutine(std::move(context), groupId, std::move(module), true, {}));
}

// The caller's parent is used as given; the module's layer in the catalogue is not consulted.
framework::TaskPtr TaskExtends::RegisterModule(framework::Context context, int groupId, std::string module,
                                               engine::Handle<engine::Transform> parentNode) {
    return framework::MakeRoutine(
        RegisterModuleRoutine(std::move(context), groupId, std::move(module), false, parentNode));
}

framework::TaskPtr TaskExtends::Sequence(std::vector<framework::TaskPtr> tasks) {
    return framework::MakeRoutine(SequenceRoutine(std::move(tasks)));
}

framework::TaskPtr TaskExtends::WaitForLoading(framework::Context context, std::string desc,
                                               float beginProgress, float endProgress,
                                               std::vector<framework::TaskPtr> tasks) {
    return framework::MakeRoutine(WaitForLoadingRoutine(std::move(context), std::move(desc), beginProgress,
                                                        endProgress, std::move(tasks)));
}

framework::TaskPtr TaskExtends::WaitForLoadResource(ResourceManager& loader, std::string path,
                                                    ResourceCallback callBack, bool loadAll) {
    return framework::MakeRoutine(
        WaitForLoadResourceRoutine(&loader, std::move(path), std::move(callBack), loadAll));
}

framework::TaskPtr TaskExtends::WaitForPreload(framework::Context context, ResourceManager& loader,
                                               std::string desc, float beginProgress, float endProgress,
                                               EAssetBundlePreloadRule rule) {
    return framework::MakeRoutine(WaitForPreloadRoutine(std::move(context), &loader, std::move(desc),
                                                        beginProgress, endProgress, rule));
}

// Returns the concrete type and not a plain TaskPtr, so the caller can still reach the update
// task's own members.
std::shared_ptr<UpdateResourcesTask> TaskExtends::WaitForUpdateResources(
    framework::Context context, ResourceManager& loader, bool loadDirectlyFromReadOnlyAssets) {
    return std::make_shared<UpdateResourcesTask>(std::move(context), loader, loadDirectlyFromReadOnlyAssets);
}

bool KWTask::AbortGateWay_WaitForNetworkResponseTask(const framework::IAbortableTask& task) {
    // The pointer form of the cast gives null for other kinds of task, so they count as no match
    // and nothing is thrown.
    const auto* wait = dynamic_cast<const net::WaitForNetworkResponse*>(&task);
    return wait != nullptr && wait->ConnectionType() == net::EConnection::Gateway;
}

}  // namespace kestrow::app
