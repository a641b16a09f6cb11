#include "framework/tasks/TaskManager.h"

#include <utility>

namespace kestrow::framework {

TaskManager::~TaskManager() {
    // Values first: tasks may hold subscriptions that their destruction undoes.
    for (auto* node = m_taskList.First(); node != nullptr; node = node->Next()) {
        node->Value().reset();
    }
    m_taskList.Clear();
}

bool TaskManager::StepTask(IRoutine& task, bool nested) {
    const YieldValue current = task.Current();
    if (current.routine) {
        if (StepTask(*current.routine, true)) {
            return true;
        }
    } else if (current.request && !current.request->IsDone()) {
        return true;
    }
    if (task.Step()) {
        return true;
    }
    if (auto* frameworkTask = dynamic_cast<ITask*>(&task)) {
        frameworkTask->Reset();
        // Rewinding subscribes an event task again; one that ran inside another task has no
        // list node to unsubscribe it, so it lets go here. Other nested tasks stay rewound
        // and run again when yielded again.
        if (nested) {
            if (auto* abortable = dynamic_cast<IAbortableTask*>(&task)) {
                abortable->OnFinishedNested();
            }
        }
    }
    return false;
}

void TaskManager::AddTask(TaskPtr task) {
    if (!task) {
        return;
    }
    if (!StepTask(*task)) {
        // Finished at once: ended as a finished list node is, so an event task that had
        // already received its event does not stay subscribed after its rewind.
        if (auto* abortable = dynamic_cast<IAbortableTask*>(task.get())) {
            abortable->OnAbort();
        }
        return;
    }
    m_queue.Enqueue(std::move(task));
}

void TaskManager::AddTask(const void* owner, const AbortableTaskPtr& task) {
    if (!task) {
        return;
    }
    task->SetOwner(owner);
    AddTask(TaskPtr(task));
}

void TaskManager::MoveQueueToList() {
    while (auto task = m_queue.Dequeue()) {
        m_taskList.AddFirst(std::move(*task));
    }
}

bool TaskManager::RemoveNode(PooledLinkedList<TaskPtr>::Node* node) {
    // OnAbort first, with the node still listed: one that throws keeps its task, and one that
    // aborts by owner still finds it.
    if (auto* abortable = dynamic_cast<IAbortableTask*>(node->Value().get())) {
        const TaskPtr keep = node->Value();
        const std::uint64_t clearCount = m_clearCount;
        abortable->OnAbort();
        if (m_clearCount != clearCount) {
            return false;
        }
    }
    node->Value().reset();  // a free node must not keep its task alive
    m_taskList.Remove(node);
    return true;
}

void TaskManager::OnUpdate() {
    MoveQueueToList();
    const std::uint64_t clearCount = m_clearCount;
    for (auto* node = m_taskList.First(); node != nullptr;) {
        TaskPtr task = node->Value();  // kept alive through its own step
        const bool running = StepTask(*task);
        if (m_clearCount != clearCount) {
            return;  // the list was cleared by that step
        }
        auto* next = node->Next();
        if (!running && !RemoveNode(node)) {
            return;
        }
        node = next;
    }
}

void TaskManager::AbortTaskByOwner(const void* owner) {
    AbortTaskByFunc([owner](IAbortableTask& task) { return task.Owner() == owner; });
}

void TaskManager::AbortTaskByFunc(const std::function<bool(IAbortableTask&)>& predicate) {
    if (!predicate) {
        return;
    }
    const std::uint64_t clearCount = m_clearCount;
    for (auto* node = m_taskList.First(); node != nullptr && m_clearCount == clearCount;
         node = node->Next()) {
        TaskPtr task = node->Value();
        if (auto* abortable = dynamic_cast<IAbortableTask*>(task.get()); abortable && predicate(*abortable)) {
            abortable->OnAbort();
        }
    }
    while (auto queued = m_queue.Dequeue()) {
        TaskPtr task = std::move(*queued);
        if (auto* abortable = dynamic_cast<IAbortableTask*>(task.get()); abortable && predicate(*abortable)) {
            abortable->OnDropped();
            continue;
        }
        m_taskList.AddFirst(std::move(task));
    }
}

void TaskManager::ClearTasks() {
    ++m_clearCount;
    // Taken out of the list first, so an OnAbort that adds or clears tasks cannot disturb the walk.
    std::vector<TaskPtr> running;
    running.reserve(static_cast<std::size_t>(m_taskList.Count()));
    for (auto* node = m_taskList.First(); node != nullptr; node = node->Next()) {
        running.push_back(std::move(node->Value()));
        node->Value().reset();
    }
    m_taskList.Clear();
    for (const TaskPtr& task : running) {
        if (auto* abortable = dynamic_cast<IAbortableTask*>(task.get())) {
            abortable->OnAbort();
        }
    }
    while (auto queued = m_queue.Dequeue()) {
        if (auto* abortable = dynamic_cast<IAbortableTask*>(queued->get())) {
            abortable->OnDropped();
        }
    }
}

}  // namespace kestrow::framework
