/*
 * Steps the waiting tasks, where a Step returns true to go on waiting and false when done. The
 * group waits drive their own tasks through OnUpdate and then judge by RunningCount, while the
 * timed waits count down and run their action at zero. The action is cleared once it has run, so a
 * later step cannot repeat it.
 */
#include "framework/tasks/Tasks.h"

#include <limits>

#include "framework/base/Errors.h"

namespace kestrow::framework {

void AbortableTask::Reset() {
    if (!m_task) {
        return;
    }
    try {
        m_task->Reset();
    } catch (const NotSupportedError&) {
        // Routines written as resumable sequences cannot be rewound.
    }
}

void AbortableTask::OnAbort() {
    Reset();
    m_task.reset();
}

WaitForAllTask::WaitForAllTask(const std::vector<TaskPtr>& tasks) {
    for (const auto& task : tasks) {
        AddTask(task);
    }
}

bool WaitForAllTask::Step() {
    OnUpdate();
    return RunningCount() > 0;
}

WaitForAnyTask::WaitForAnyTask(const std::vector<TaskPtr>& tasks)
    : m_taskCount(static_cast<int>(tasks.size())) {
    for (const auto& task : tasks) {
        AddTask(task);
    }
}

bool WaitForAnyTask::Step() {
    OnUpdate();
    if (RunningCount() == m_taskCount) {
        return true;
    }
    ClearTasks();
    return false;
}

bool WaitForSecondsTask::Step() {
    m_currentTime -= FrameTime::DeltaTime();
    if (m_currentTime > 0) {
        return true;
    }
    if (m_action) {
        m_action();
    }
    m_action = nullptr;
    return false;
}

bool WaitForUpdatesTask::Step() {
    // Saturating: the lowest count must not wrap around into a wait of two billion steps.
    if (m_remain > std::numeric_limits<int>::min()) {
        // With a count of 3 the steps leave 2, 1 and 0, so the action runs in the third.
        --m_remain;
    }
    if (m_remain > 0) {
        return true;
    }
    if (m_action) {
        m_action();
    }
    m_action = nullptr;
    m_count = 0;
    return false;
}

}  // namespace kestrow::framework
