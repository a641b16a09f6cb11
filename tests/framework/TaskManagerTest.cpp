/*
 * Checks how a task manager steps, queues, aborts and removes tasks, and how the ready-made waits
 * and combinators behave under it. A task takes its first step inside AddTask and, if it is not
 * finished, one more in each OnUpdate pass until a step reports the end. Small fake tasks record
 * their steps, aborts and rewinds, so the tests can compare exact sequences. The later tests build
 * delays, event waits and combinations and check that none leaves a subscription on the bus once
 * it has ended or been aborted.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/events/EventManager.h"
#include "framework/tasks/Routine.h"
#include "framework/tasks/TaskManager.h"
#include "framework/tasks/Tasks.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::framework {
namespace {

using Log = std::vector<std::string>;

// Logs each step as "<name><n>" and finishes after `steps` steps.
class StepTask : public IRoutine {
public:
    StepTask(std::string name, int steps, Log& log) : m_name(std::move(name)), m_steps(steps), m_log(log) {}
    // Returns true while more steps remain. With three steps the calls return true, true, false,
    // so the last step is logged and reports the end at once.
    bool Step() override {
        m_log.push_back(m_name + std::to_string(++m_done));
        return m_done < m_steps;
    }
    YieldValue Current() const override { return m_current; }
    void Reset() override {}
    // Public so that a test can choose what the task appears to have yielded, before or after
    // adding it.
    YieldValue m_current;

private:
    std::string m_name;
    int m_steps;
    int m_done = 0;
    Log& m_log;
};

class CountingAbortable : public IAbortableTask {
public:
    explicit CountingAbortable(int steps) : m_steps(steps) {}
    const void* Owner() const override { return m_owner; }
    void SetOwner(const void* owner) override { m_owner = owner; }
    // Setting the remaining steps to 0 makes the next Step count down to -1 and report the end, so
    // an aborted task leaves in the following pass.
    void OnAbort() override {
        ++aborts;
        m_steps = 0;
    }
    bool Step() override { return --m_steps > 0; }
    YieldValue Current() const override { return {}; }
    // Only counts the call and does not restore the steps, so an aborted task stays finished after
    // a rewind.
    void Reset() override { ++resets; }
    int aborts = 0;
    int resets = 0;

private:
    int m_steps;
    const void* m_owner = nullptr;
};

// Finishes after `steps` steps and starts over when rewound; its abort hook is the test's.
class RewindableAbortable : public IAbortableTask {
public:
    explicit RewindableAbortable(int steps) : m_steps(steps) {}
    const void* Owner() const override { return nullptr; }
    void SetOwner(const void*) override {}
    void OnAbort() override {
        if (onAbort) {
            onAbort();
        }
    }
    bool Step() override { return ++done < m_steps; }
    YieldValue Current() const override { return {}; }
    // Really starts over, unlike the other fakes, so a test can see whether a task was rewound
    // before it ran again.
    void Reset() override { done = 0; }
    std::function<void()> onAbort;
    int done = 0;

private:
    int m_steps;
};

class FakeRequest : public IWebRequest {
public:
    bool IsDone() const override { return done; }
    bool done = false;
};

class TaskManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        bus = EventManager::sharedInstance();
        harness.Step(kFrameTime);  // every pass below reads this frame's time
    }
    // Drops the tasks while the log and the bus still exist. The log is declared after the manager
    // and so is destroyed before it, yet step tasks hold a reference to it.
    void TearDown() override { tasks.ClearTasks(); }
    std::shared_ptr<StepTask> Steps(const std::string& name, int steps) {
        return std::make_shared<StepTask>(name, steps, log);
    }
    Callback<> Append(std::string entry) {
        return Callback<>([this, entry] { log.push_back(entry); });
    }

    // One eighth is exact in binary floating point, so two frames add up to exactly 0.25.
    static constexpr double kFrameTime = 0.125;
    testing::EngineHarness harness;
    testing::RegistryScope registry;  // serves the bus
    std::shared_ptr<EventManager> bus;
    TaskManager tasks;
    Log log;
};

TEST_F(TaskManagerTest, FirstStepRunsInsideAddTaskAndNewestTasksStepFirst) {
    tasks.AddTask(Steps("A", 3));
    tasks.AddTask(Steps("B", 3));
    tasks.AddTask(Steps("C", 3));
    tasks.AddTask(Steps("once", 1));  // finished by its first step: never queued
    EXPECT_EQ(log, (Log{"A1", "B1", "C1", "once1"}));
    log.clear();
    tasks.OnUpdate();
    EXPECT_EQ(log, (Log{"C2", "B2", "A2"}));
    EXPECT_EQ(tasks.RunningCount(), 3);
    // This is the third step of each task, which reports the end, so one pass empties the whole
    // list.
    tasks.OnUpdate();
    EXPECT_EQ(tasks.RunningCount(), 0);
    tasks.OnUpdate();  // nothing left: nothing happens
}

TEST_F(TaskManagerTest, TaskAddedDuringAPassWaitsForTheNextPass) {
    auto adder =
        std::make_shared<WaitForUpdatesTask>(2, Callback<>([this] { tasks.AddTask(Steps("late", 3)); }));
    // The adder takes its first step here and its second in the next pass, where its callback adds
    // "late". That task logs "late1" at once, inside the running pass, but must not be stepped
    // again by the same pass.
    tasks.AddTask(adder);
    tasks.OnUpdate();
    EXPECT_EQ(log, (Log{"late1"}));
    tasks.OnUpdate();
    EXPECT_EQ(log, (Log{"late1", "late2"}));
}

TEST_F(TaskManagerTest, YieldedRoutineRunsInsideItsParent) {
    auto inner = Steps("inner", 2);
    auto outer = Steps("outer", 3);
    // Added before m_current is set. The yielded value is looked at before the task is stepped, so
    // setting it earlier would run the inner routine before "outer1".
    tasks.AddTask(outer);
    outer->m_current = inner;  // what the outer task yielded by its first step
    tasks.OnUpdate();          // the inner routine's first step comes at the parent's next step
    EXPECT_EQ(log, (Log{"outer1", "inner1"}));
    tasks.OnUpdate();  // inner finishes; the parent advances in the same step
    EXPECT_EQ(log, (Log{"outer1", "inner1", "inner2", "outer2"}));
}

TEST_F(TaskManagerTest, YieldedWebRequestHoldsTheTaskUntilDone) {
    auto request = std::make_shared<FakeRequest>();
    auto task = Steps("t", 3);
    // Set before AddTask, so the request holds back even the very first step.
    task->m_current = request;
    tasks.AddTask(task);  // first step: the request is not done
    EXPECT_TRUE(log.empty());
    tasks.OnUpdate();
    EXPECT_TRUE(log.empty());
    request->done = true;
    tasks.OnUpdate();
    EXPECT_EQ(log, (Log{"t1"}));
}

TEST_F(TaskManagerTest, AbortByOwnerDropsQueuedAndAbortsRunningTasks) {
    // Only the addresses matter: an owner is an identity to compare, not an object to use.
    int owner = 0, other = 0;
    auto running = std::make_shared<CountingAbortable>(10);
    auto queued = std::make_shared<CountingAbortable>(10);
    auto kept = std::make_shared<CountingAbortable>(10);
    auto ownerless = std::make_shared<CountingAbortable>(10);
    tasks.AddTask(&owner, running);
    // This pass moves the task from the queue to the running list. The tasks added below stay
    // queued, and that difference decides whether an abort calls OnAbort.
    tasks.OnUpdate();
    tasks.AddTask(&owner, queued);
    tasks.AddTask(&other, kept);
    tasks.AddTask(ownerless);

    tasks.AbortTaskByOwner(&owner);
    EXPECT_EQ(running->aborts, 1);  // at once; the node stays until a step finds the task finished
    EXPECT_EQ(queued->aborts, 0);   // dropped without OnAbort
    // The count includes queued tasks: the aborted one, kept and ownerless.
    EXPECT_EQ(tasks.RunningCount(), 3);
    tasks.OnUpdate();
    EXPECT_EQ(running->aborts, 2);  // removed: aborted once more
    EXPECT_EQ(running->resets, 1);
    EXPECT_EQ(tasks.RunningCount(), 2);

    tasks.AbortTaskByOwner(nullptr);  // an absent owner selects the tasks without owner
    EXPECT_EQ(ownerless->aborts, 1);
    EXPECT_EQ(kept->aborts, 0);

    // A null predicate selects nothing. The single abort of kept checked below comes from the next
    // call alone.
    tasks.AbortTaskByFunc(nullptr);
    tasks.AbortTaskByFunc([&](IAbortableTask& t) { return t.Owner() == &other; });
    EXPECT_EQ(kept->aborts, 1);
}

TEST_F(TaskManagerTest, FinishedNodeIsAbortedBeforeItLeavesTheList) {
    auto task = std::make_shared<RewindableAbortable>(2);
    bool throwOnce = true;
    int offered = 0;
    task->onAbort = [&] {
        // Aborting by predicate from inside OnAbort still finds the node.
        tasks.AbortTaskByFunc([&](IAbortableTask& t) {
            // Counts how often the predicate is offered this very task. Returning false afterwards
            // keeps the lookup from aborting anything, which would call this hook again.
            offered += &t == task.get() ? 1 : 0;
            return false;
        });
        // The flag is cleared before the throw, so only the first abort fails and the second can
        // complete the removal.
        if (std::exchange(throwOnce, false)) {
            throw std::runtime_error("abort");
        }
    };
    tasks.AddTask(task);
    // The second step ends the task, which is rewound before OnAbort is called. That is why it
    // starts over even though the exception cut the removal short.
    EXPECT_THROW(tasks.OnUpdate(), std::runtime_error);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(tasks.RunningCount(), 1);  // a throwing OnAbort keeps its node
    tasks.OnUpdate();                    // rewound: runs again, finishes at its second step
    EXPECT_EQ(tasks.RunningCount(), 1);
    tasks.OnUpdate();
    EXPECT_EQ(tasks.RunningCount(), 0);
    EXPECT_EQ(offered, 2);
}

TEST_F(TaskManagerTest, ClearAbortsRunningAndDropsQueued) {
    auto running = std::make_shared<CountingAbortable>(10);
    auto queued = std::make_shared<CountingAbortable>(10);
    tasks.AddTask(running);
    tasks.OnUpdate();
    tasks.AddTask(queued);
    tasks.ClearTasks();
    // Only the running task is told. The queued one is discarded without OnAbort, as with an abort
    // by owner.
    EXPECT_EQ(running->aborts, 1);
    EXPECT_EQ(queued->aborts, 0);
    tasks.OnUpdate();
    EXPECT_EQ(tasks.RunningCount(), 0);
}

TEST_F(TaskManagerTest, StepErrorsPropagate) {
    int steps = 0;
    // The coroutine reads its captures through this lambda object, so the lambda must outlive the
    // routine made from it.
    auto failing = [&]() -> Routine {
        ++steps;
        co_yield nullptr;
        ++steps;
        throw std::runtime_error("step");
    };
    auto failingFirst = []() -> Routine {
        throw std::runtime_error("first");
        // Never reached, but without it the lambda would be an ordinary function that throws when
        // called, not a routine that fails in its first step.
        co_return;
    };
    EXPECT_THROW(tasks.AddTask(MakeRoutine(failingFirst())), std::runtime_error);
    // A task that throws in its first step is not queued.
    EXPECT_EQ(tasks.RunningCount(), 0);

    tasks.AddTask(MakeRoutine(failing()));
    EXPECT_THROW(tasks.OnUpdate(), std::runtime_error);
    EXPECT_EQ(tasks.RunningCount(), 1);  // still listed; it reports finished at its next step
    tasks.OnUpdate();
    EXPECT_EQ(tasks.RunningCount(), 0);
    // The routine is not resumed after its error; the extra pass only lets it report the end.
    EXPECT_EQ(steps, 2);
}

TEST_F(TaskManagerTest, OtherThreadsHandTasksToTheMainThread) {
    constexpr int kThreads = 4, kEach = 100;
    // Atomic because first steps run on whichever thread calls AddTask. The second counter can be
    // a plain int, as only the main thread changes it in OnUpdate.
    std::atomic<int> firstSteps{0};
    int secondSteps = 0;
    auto handOff = [&]() -> Routine {
        ++firstSteps;
        co_yield nullptr;  // the rest runs on the main thread
        ++secondSteps;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                tasks.AddTask(MakeRoutine(handOff()));
            }
        });
    }
    int passes = 0;
    // Passes run while the other threads are still adding tasks. The limit on passes turns a lost
    // task into a failed check instead of an endless loop.
    while (secondSteps < kThreads * kEach && passes < 100000) {
        tasks.OnUpdate();
        ++passes;
    }
    for (auto& t : threads) {
        t.join();
    }
    // After the joins nothing more can be added, so one last pass finishes whatever arrived late:
    // each routine needs just one step after its first.
    tasks.OnUpdate();
    EXPECT_EQ(firstSteps.load(), kThreads * kEach);
    EXPECT_EQ(secondSteps, kThreads * kEach);
    EXPECT_EQ(tasks.RunningCount(), 0);
}

// --- combinators ---

TEST_F(TaskManagerTest, UpdatesRunsItsActionInItsCountthStep) {
    // The first step is taken inside AddTask, so a count of 3 needs two passes: step one while
    // adding, steps two and three in the passes. Counts of 1 or less run their action while
    // adding.
    struct Case {
        int count;
        int passesBeforeAction;  // -1: inside AddTask
    };
    // The lowest count must not wrap around into a wait of two billion steps.
    for (const Case c :
         {Case{0, -1}, Case{1, -1}, Case{2, 1}, Case{3, 2}, Case{std::numeric_limits<int>::min(), -1}}) {
        bool ran = false;
        tasks.AddTask(Task::Updates(c.count, Callback<>([&] { ran = true; })));
        int passes = 0;
        if (!ran) {
            // Ten passes are more than any case needs, so an action that never runs shows up as a
            // wrong count and not as a hang.
            while (!ran && passes < 10) {
                tasks.OnUpdate();
                ++passes;
            }
        } else {
            passes = -1;
        }
        EXPECT_EQ(passes, c.passesBeforeAction) << "count " << c.count;
        tasks.OnUpdate();
        EXPECT_EQ(tasks.RunningCount(), 0);
    }
}

TEST_F(TaskManagerTest, SecondsCountsTheFirstStepsFrameTime) {
    bool ran = false;
    // The first step already takes off the current frame time: 0.25 - 0.125 leaves 0.125, which
    // the next pass uses up.
    tasks.AddTask(Task::Seconds(0.25f, Callback<>([&] { ran = true; })));
    EXPECT_FALSE(ran);  // 0.125 left
    tasks.OnUpdate();
    EXPECT_TRUE(ran);

    bool immediate = false;
    tasks.AddTask(Task::Seconds(0.0f, Callback<>([&] { immediate = true; })));
    EXPECT_TRUE(immediate);
}

TEST_F(TaskManagerTest, AbortedDelayedActionNeverRunsButCountsOn) {
    int owner = 0;
    bool ran = false;
    // Step one is taken here and step two in the next pass. After the abort the task still needs
    // its third step to leave the list, but that step no longer runs the action.
    tasks.AddTask(&owner, Task::Updates(3, Callback<>([&] { ran = true; })));
    tasks.OnUpdate();
    tasks.AbortTaskByOwner(&owner);
    EXPECT_EQ(tasks.RunningCount(), 1);
    tasks.OnUpdate();
    EXPECT_EQ(tasks.RunningCount(), 0);
    EXPECT_FALSE(ran);
}

TEST_F(TaskManagerTest, AllOfNothingFinishesAtItsFirstStep) {
    tasks.AddTask(Task::All({}));
    // Both children end with their first step, so the combination is never queued either.
    tasks.AddTask(Task::All({Task::Updates(1), Task::Seconds(0)}));
    EXPECT_EQ(tasks.RunningCount(), 0);
    tasks.OnUpdate();
    EXPECT_EQ(tasks.RunningCount(), 0);
}

TEST_F(TaskManagerTest, LoginSequenceWaitsForBothEventsInEitherOrder) {
    for (const bool loginFirst : {true, false}) {
        log.clear();
        auto all =
            Task::All({Task::Updates(0, Append("delayed")),
                       Task::Event(bus, "Event.Login.Succeeded",
                                   Callback<const Body&>([this](const Body&) { log.push_back("login"); })),
                       Task::Event(bus, "Event.HallInfo.InfoSync",
                                   Callback<const Body&>([this](const Body&) { log.push_back("sync"); }))});
        // Already logged before AddTask, because a combination steps its children once when it is
        // built.
        EXPECT_EQ(log, (Log{"delayed"}));
        bool done = false;
        tasks.AddTask(Task::All({all, Task::Updates(1, Callback<>([&] { done = true; }))}));
        tasks.OnUpdate();
        bus->Send(loginFirst ? "Event.Login.Succeeded" : "Event.HallInfo.InfoSync");
        // Send calls the handler directly, so the entry is there before any pass. The task itself
        // only learns of it at its next step.
        EXPECT_EQ(log.back(), loginFirst ? "login" : "sync");
        tasks.OnUpdate();
        EXPECT_EQ(tasks.RunningCount(), 1);
        // The second event goes out under a key, while the task subscribed by name alone. The send
        // must still fall through to it.
        bus->Send(
            DispatchableKeyView(3, 4, loginFirst ? "Event.HallInfo.InfoSync" : "Event.Login.Succeeded"));
        tasks.OnUpdate();
        EXPECT_EQ(tasks.RunningCount(), 0);
        EXPECT_EQ(log.size(), 3u);
        EXPECT_FALSE(bus->HasHandlers("Event.Login.Succeeded"));
        EXPECT_FALSE(bus->HasHandlers("Event.HallInfo.InfoSync"));
    }
}

TEST_F(TaskManagerTest, EventTaskTakesOnlyTheFirstSendAndLeavesNoSubscription) {
    std::vector<bool> bodies;
    tasks.AddTask(Task::Event<bool>(bus, "Event.B",
                                    Callback<const bool&>([&](const bool& b) { bodies.push_back(b); })));
    bus->SendT<bool>(DispatchableKeyView(1, 2, "Event.B"), true);  // keyed: reached by the fall-through
    bus->Send("Event.B");                                          // same frame: not again
    EXPECT_EQ(bodies, (std::vector<bool>{true}));
    // The handler has run, but the task only ends and gives up its subscription when it is
    // stepped.
    tasks.OnUpdate();
    EXPECT_EQ(tasks.RunningCount(), 0);
    EXPECT_FALSE(bus->HasHandlers("Event.B"));
    bus->SendT<bool>("Event.B", false);
    EXPECT_EQ(bodies.size(), 1u);

    // A parameterless send gives the handler the default body.
    auto plain =
        Task::Event<bool>(bus, "Event.C", Callback<const bool&>([&](const bool& b) { bodies.push_back(b); }));
    // This task was never given to the manager: it listens from the moment it is created. The
    // default body of a bool is false.
    bus->Send("Event.C");
    EXPECT_EQ(bodies, (std::vector<bool>{true, false}));
}

TEST_F(TaskManagerTest, EventTaskWithDestroyedOwnerNeverCallsBack) {
    // The handler reaches into its owner; aborting by owner must leave nothing subscribed,
    // whether the task is still queued or already running.
    for (const bool running : {false, true}) {
        // Held on the heap so that it can be destroyed before the sends. A leftover subscription
        // would then write through a dangling pointer.
        auto owner = std::make_unique<int>(0);
        auto* target = owner.get();
        tasks.AddTask(owner.get(), Task::Event(bus, "Event.Owned",
                                               Callback<const Body&>([target](const Body&) { ++*target; })));
        if (running) {
            tasks.OnUpdate();
        }
        // Must come before the owner is destroyed, and has to unsubscribe at once, because the
        // sends below happen before the next pass.
        tasks.AbortTaskByOwner(owner.get());
        owner.reset();
        bus->Send("Event.Owned");
        bus->Send("Event.Owned", Body(1));
        EXPECT_FALSE(bus->HasHandlers("Event.Owned")) << running;
        tasks.OnUpdate();
        EXPECT_EQ(tasks.RunningCount(), 0);
    }
}

TEST_F(TaskManagerTest, EventTaskYieldedDirectlyIsUnsubscribedWhenItEnds) {
    int calls = 0;
    auto event = Task::Event(bus, "Event.Nested", Callback<const Body&>([&](const Body&) { ++calls; }));
    auto parent = Steps("parent", 2);
    // The parent is a plain routine without an abort hook, so the nested task's own end has to
    // remove the subscription.
    parent->m_current = event;
    tasks.AddTask(parent);
    bus->Send("Event.Nested");
    tasks.OnUpdate();  // the nested task finishes and is rewound, then ended
    EXPECT_FALSE(bus->HasHandlers("Event.Nested"));
    bus->Send("Event.Nested");
    EXPECT_EQ(calls, 1);
}

TEST_F(TaskManagerTest, EventTaskThatFinishedInsideAddTaskLeavesNoSubscription) {
    int calls = 0;
    auto event = Task::Event(bus, "Event.Early", Callback<const Body&>([&](const Body&) { ++calls; }));
    bus->Send("Event.Early");  // received before it was started
    // A task that ends here never enters the list, so the removal done by a pass cannot clean it
    // up; AddTask has to end it itself.
    tasks.AddTask(event);      // finished by its first step, rewound, then ended
    EXPECT_EQ(tasks.RunningCount(), 0);
    EXPECT_FALSE(bus->HasHandlers("Event.Early"));
    bus->Send("Event.Early");
    EXPECT_EQ(calls, 1);
}

TEST_F(TaskManagerTest, NestedWrapperIsRewoundAndRunsAgainWhenYieldedAgain) {
    auto inner = std::make_shared<RewindableAbortable>(2);
    int innerAborts = 0;
    inner->onAbort = [&] { ++innerAborts; };
    auto wrapper = Task::Abortable(inner);
    bool parentDone = false;
    // Yields the same wrapper twice, which works only if its first run leaves it rewound. Each run
    // takes two passes, so the parent ends in the fourth.
    auto parent = [&]() -> Routine {
        co_yield wrapper;
        co_yield wrapper;
        parentDone = true;
    };
    tasks.AddTask(MakeRoutine(parent()));
    tasks.OnUpdate();
    tasks.OnUpdate();  // the wrapper finishes its first run: rewound, not aborted
    // The parent has already yielded the wrapper again in this pass, but its second run only
    // begins with the next one.
    EXPECT_EQ(inner->done, 0);
    tasks.OnUpdate();
    EXPECT_EQ(inner->done, 1);  // its second run has started
    tasks.OnUpdate();
    EXPECT_TRUE(parentDone);
    EXPECT_EQ(innerAborts, 0);
}

TEST_F(TaskManagerTest, AbortableWrapperEndsAtTheNextStepWithoutRewindingItsRoutine) {
    int steps = 0;
    auto endless = [&]() -> Routine {
        // Never ends by itself, so only the wrapper can make the task finish after the abort.
        for (;;) {
            ++steps;
            co_yield nullptr;
        }
    };
    int owner = 0;
    tasks.AddTask(&owner, Task::Abortable(MakeRoutine(endless())));
    tasks.OnUpdate();
    EXPECT_EQ(steps, 2);
    EXPECT_NO_THROW(tasks.AbortTaskByOwner(&owner));  // the routine's rewind is not supported
    tasks.OnUpdate();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(tasks.RunningCount(), 0);
}

TEST_F(TaskManagerTest, WaitForAnyEndsWithItsFirstFinishedTask) {
    int calls = 0;
    auto any = std::make_shared<WaitForAnyTask>(std::vector<TaskPtr>{
        Task::Updates(4),
        Task::Event(bus, "Event.Any", Callback<const Body&>([&](const Body&) { ++calls; }))});
    tasks.AddTask(any);
    tasks.OnUpdate();
    EXPECT_EQ(tasks.RunningCount(), 1);
    // Four steps are reached here: one when the combination was built, one in AddTask and one in
    // each of two passes.
    tasks.OnUpdate();  // the delayed action finished: the event task is dropped
    EXPECT_EQ(tasks.RunningCount(), 0);
    bus->Send("Event.Any");
    EXPECT_EQ(calls, 0);

    // Five steps would need more passes than the one below, so an empty list shows that the abort
    // ended the combination early. A lone delayed action, in contrast, counts on.
    auto all = std::make_shared<WaitForAllAbortableTask>(std::vector<TaskPtr>{Task::Updates(5)});
    tasks.AddTask(all);
    all->OnAbort();
    tasks.OnUpdate();
    EXPECT_EQ(tasks.RunningCount(), 0);
}

TEST(FrameTimeTest, SecondsFollowTheEnginesFrameTime) {
    testing::EngineHarness harness;
    testing::RegistryScope registry;  // serves the bus
    TaskManager tasks;
    bool ran = false;
    // The frame time must be set before the task is added, because its first step uses it: 0.15 -
    // 0.1 leaves 0.05, and the next frame's 0.1 covers the rest.
    harness.Step(0.1);
    tasks.AddTask(Task::Seconds(0.15f, Callback<>([&] { ran = true; })));
    EXPECT_FALSE(ran);
    harness.Step(0.1);
    tasks.OnUpdate();
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace kestrow::framework
