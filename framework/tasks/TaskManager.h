#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "framework/base/AbstractManager.h"
#include "framework/collections/MpscLinkedQueue.h"
#include "framework/collections/PooledLinkedList.h"
#include "framework/tasks/IRoutine.h"

namespace kestrow::framework {

class ProxyBase;
class ControllerBase;

// The cooperative scheduler. A task takes its first step inside AddTask, on the calling
// thread, and every later step once per frame on the main thread, newest task first.
// AddTask is the only operation meant for other threads.
class TaskManager : public AbstractManager {
public:
    TaskManager() = default;
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;
    ~TaskManager() override;

    void OnInit() override { ClearTasks(); }
    void OnDestroy() override { ClearTasks(); }
    void OnUpdate() override;

    void AddTask(TaskPtr task);
    void AddTask(const void* owner, const AbortableTaskPtr& task);
    // A proxy or controller owns its tasks through its base subobject, the address its base
    // destructor aborts, whatever class derived from it.
    void AddTask(const ProxyBase* owner, const AbortableTaskPtr& task) {
        AddTask(static_cast<const void*>(owner), task);
    }
    void AddTask(const ControllerBase* owner, const AbortableTaskPtr& task) {
        AddTask(static_cast<const void*>(owner), task);
    }
    void AddTask(std::nullptr_t, const AbortableTaskPtr& task) {
        AddTask(static_cast<const void*>(nullptr), task);
    }

    // Aborts the running tasks of the owner (they leave at their next finished step) and
    // drops its queued ones.
    void AbortTaskByOwner(const void* owner);
    void AbortTaskByOwner(const ProxyBase* owner) { AbortTaskByOwner(static_cast<const void*>(owner)); }
    void AbortTaskByOwner(const ControllerBase* owner) { AbortTaskByOwner(static_cast<const void*>(owner)); }
    void AbortTaskByOwner(std::nullptr_t) { AbortTaskByOwner(static_cast<const void*>(nullptr)); }
    void AbortTaskByFunc(const std::function<bool(IAbortableTask&)>& predicate);
    void ClearTasks();

    int RunningCount() const { return m_taskList.Count(); }
    // Handed in and not yet moved into the list (main thread only).
    int QueuedCount() const { return m_queue.Count(); }

    // One step by the scheduler's rule; true while the task is still running.
    static bool StepTask(IRoutine& task) { return StepTask(task, false); }

private:
    static bool StepTask(IRoutine& task, bool nested);
    void MoveQueueToList();
    // False when the task's OnAbort cleared the list (the node is gone with it).
    bool RemoveNode(PooledLinkedList<TaskPtr>::Node* node);

    PooledLinkedList<TaskPtr> m_taskList;
    MpscLinkedQueue<TaskPtr> m_queue;
    std::uint64_t m_clearCount = 0;
};

}  // namespace kestrow::framework
