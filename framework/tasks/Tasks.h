#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/events/EventManager.h"
#include "framework/tasks/FrameTime.h"
#include "framework/tasks/IRoutine.h"
#include "framework/tasks/TaskManager.h"

namespace kestrow::framework {

// Makes any routine abortable: an abort drops the routine, which ends the task.
class AbortableTask : public IAbortableTask {
public:
    explicit AbortableTask(TaskPtr task = nullptr) : m_task(std::move(task)) {}
    void Init(TaskPtr task) { m_task = std::move(task); }

    const void* Owner() const override { return m_owner; }
    void SetOwner(const void* owner) override { m_owner = owner; }
    void OnAbort() override;
    void OnDropped() override { m_task.reset(); }
    bool Step() override { return m_task ? m_task->Step() : false; }
    YieldValue Current() const override { return m_task ? m_task->Current() : YieldValue(); }
    void Reset() override;

private:
    TaskPtr m_task;
    const void* m_owner = nullptr;
};

// Runs its tasks side by side, as a scheduler of its own, until all have finished.
class WaitForAllTask : public TaskManager, public virtual ITask {
public:
    explicit WaitForAllTask(const std::vector<TaskPtr>& tasks);

    bool Step() override;
    YieldValue Current() const override { return {}; }
    void Reset() override {}
};

class WaitForAllAbortableTask : public WaitForAllTask, public IAbortableTask {
public:
    using WaitForAllTask::WaitForAllTask;

    const void* Owner() const override { return m_owner; }
    void SetOwner(const void* owner) override { m_owner = owner; }
    void OnAbort() override { ClearTasks(); }
    void OnDropped() override { ClearTasks(); }

private:
    const void* m_owner = nullptr;
};

// Finishes in the step in which any of its tasks has finished, dropping the others.
class WaitForAnyTask : public TaskManager, public IAbortableTask {
public:
    explicit WaitForAnyTask(const std::vector<TaskPtr>& tasks);

    const void* Owner() const override { return m_owner; }
    void SetOwner(const void* owner) override { m_owner = owner; }
    void OnAbort() override { ClearTasks(); }
    void OnDropped() override { ClearTasks(); }
    bool Step() override;
    YieldValue Current() const override { return {}; }
    void Reset() override {}

private:
    const void* m_owner = nullptr;
    int m_taskCount = 0;
};

// Waits for the first send of an event under its name (any key of that name reaches it) on the
// bus it is given; with no bus it never ends by itself. Subscribed from construction. The subscription is
// held by a shared core, so a send already under way can never reach a destroyed task; the task unsubscribes
// when it is aborted, dropped or destroyed.
template <typename T>
class WaitForEventTask : public IAbortableTask {
public:
    WaitForEventTask(std::weak_ptr<EventManager> bus, std::string_view evt, Callback<const T&> handler)
        : m_core(std::make_shared<Core>(std::move(bus), std::string(evt), std::move(handler))) {
        Reset();
    }
    ~WaitForEventTask() override { m_core->Unsubscribe(); }
    WaitForEventTask(const WaitForEventTask&) = delete;
    WaitForEventTask& operator=(const WaitForEventTask&) = delete;

    const void* Owner() const override { return m_owner; }
    void SetOwner(const void* owner) override { m_owner = owner; }
    void OnAbort() override { m_core->OnAbort(); }
    void OnDropped() override { m_core->OnAbort(); }
    void OnFinishedNested() override { m_core->OnAbort(); }
    bool Step() override { return !m_core->received; }
    YieldValue Current() const override { return {}; }
    void Reset() override { m_core->Subscribe(m_core); }

    bool Received() const { return m_core->received; }

private:
    struct Core {
        Core(std::weak_ptr<EventManager> events, std::string evt, Callback<const T&> handler)
            : bus(std::move(events)), event(std::move(evt)), onEvent(std::move(handler)) {}

        // The bus holds the core through its handlers; (core, op) is their identity, so
        // subscribing again moves the handlers rather than adding them twice.
        void Subscribe(const std::shared_ptr<Core>& self) {
            received = false;
            subscribed = true;
            if (const auto events = bus.lock()) {
                // With an event table, only the forms the event's row admits (the other would be refused).
                const EventTable* table = events->table();
                const EventKindRow* row = table != nullptr ? table->Find(event) : nullptr;
                const bool known = row != nullptr && row->sendable;
                if (!known || row->kind == EventBodyKind::None || row->alsoNone) {
                    events->Register(
                        DispatchableKey(event),
                        Callback<>::WithIdentity(self.get(), kPlainOp, [self] { self->OnEventParam(T{}); }));
                }
                if (!known || row->kind != EventBodyKind::None) {
                    events->RegisterT<T>(
                        DispatchableKey(event),
                        Callback<const T&>::WithIdentity(self.get(), kTypedOp,
                                                         [self](const T& e) { self->OnEventParam(e); }));
                }
            }
        }
        void Unsubscribe() {
            if (!subscribed) {
                return;
            }
            subscribed = false;
            if (const auto events = bus.lock()) {
                events->UnRegister(event, Callback<>::WithIdentity(this, kPlainOp));
                events->UnRegisterT<T>(event, Callback<const T&>::WithIdentity(this, kTypedOp));
            }
        }
        void OnAbort() {
            if (!received) {
                Unsubscribe();
                received = true;
            }
        }
        void OnEventParam(const T& e) {
            OnAbort();
            if (onEvent) {
                onEvent(e);
            }
        }

        static constexpr std::uintptr_t kPlainOp = 1;
        static constexpr std::uintptr_t kTypedOp = 2;

        std::weak_ptr<EventManager> bus;
        std::string event;
        Callback<const T&> onEvent;
        bool received = false;
        bool subscribed = false;
    };

    std::shared_ptr<Core> m_core;
    const void* m_owner = nullptr;
};

// Runs its action once the summed frame times reach the delay.
class WaitForSecondsTask : public IAbortableTask {
public:
    WaitForSecondsTask(float second, Callback<> action) { Reset(second, std::move(action)); }
    void Reset(float second, Callback<> action) {
        m_second = second;
        m_currentTime = second;
        m_action = std::move(action);
    }

    const void* Owner() const override { return m_owner; }
    void SetOwner(const void* owner) override { m_owner = owner; }
    // Counts on silently and finishes without running anything.
    void OnAbort() override { m_action = nullptr; }
    void OnDropped() override { m_action = nullptr; }
    bool Step() override;
    YieldValue Current() const override { return {}; }
    void Reset() override { m_currentTime = m_second; }

private:
    float m_second = 0;
    float m_currentTime = 0;
    Callback<> m_action;
    const void* m_owner = nullptr;
};

// Runs its action in its count-th step.
class WaitForUpdatesTask : public IAbortableTask {
public:
    WaitForUpdatesTask(int count, Callback<> action) { Reset(count, std::move(action)); }
    void Reset(int count, Callback<> action) {
        m_count = count;
        m_remain = count;
        m_action = std::move(action);
    }

    const void* Owner() const override { return m_owner; }
    void SetOwner(const void* owner) override { m_owner = owner; }
    void OnAbort() override {
        m_action = nullptr;
        m_count = 0;
    }
    void OnDropped() override { OnAbort(); }
    bool Step() override;
    YieldValue Current() const override { return {}; }
    void Reset() override { m_remain = m_count; }

private:
    int m_count = 0;
    int m_remain = 0;
    Callback<> m_action;
    const void* m_owner = nullptr;
};

// Factory of the framework's task types.
class Task {
public:
    static std::shared_ptr<ITask> All(const std::vector<TaskPtr>& tasks) {
        return std::make_shared<WaitForAllTask>(tasks);
    }
    static AbortableTaskPtr Abortable(TaskPtr task) {
        return std::make_shared<AbortableTask>(std::move(task));
    }
    // `bus`: the event manager of the registry the task runs in.
    static AbortableTaskPtr Event(std::weak_ptr<EventManager> bus, std::string_view evt,
                                  Callback<const Body&> handler = nullptr) {
        return std::make_shared<WaitForEventTask<Body>>(std::move(bus), evt, std::move(handler));
    }
    template <typename T>
    static AbortableTaskPtr Event(std::weak_ptr<EventManager> bus, std::string_view evt,
                                  Callback<const T&> handler = nullptr) {
        return std::make_shared<WaitForEventTask<T>>(std::move(bus), evt, std::move(handler));
    }
    static std::shared_ptr<WaitForSecondsTask> Seconds(float second, Callback<> action = nullptr) {
        return std::make_shared<WaitForSecondsTask>(second, std::move(action));
    }
    static std::shared_ptr<WaitForUpdatesTask> Updates(int count, Callback<> action = nullptr) {
        return std::make_shared<WaitForUpdatesTask>(count, std::move(action));
    }
};

}  // namespace kestrow::framework
