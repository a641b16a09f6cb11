#pragma once

#include <memory>
#include <type_traits>

namespace kestrow::framework {

class IRoutine;

// A request of the platform's web facility as a task sees it: yielded, it holds the task
// until it is done.
class IWebRequest {
public:
    virtual ~IWebRequest() = default;
    virtual bool IsDone() const = 0;
};

// What a routine yielded last: another routine (run to its end first), a web request
// (waited for), or nothing (wait one frame).
struct YieldValue {
    std::shared_ptr<IRoutine> routine;
    std::shared_ptr<IWebRequest> request;

    YieldValue() = default;
    YieldValue(std::nullptr_t) {}
    template <typename R, typename = std::enable_if_t<std::is_convertible_v<R*, IRoutine*>>>
    YieldValue(std::shared_ptr<R> r) : routine(std::move(r)) {}
    template <typename R, typename = std::enable_if_t<std::is_convertible_v<R*, IWebRequest*>>,
              typename = void>
    YieldValue(std::shared_ptr<R> r) : request(std::move(r)) {}
    // Any other value waits one frame.
    template <typename N, typename = std::enable_if_t<std::is_arithmetic_v<N>>>
    YieldValue(N) {}
};

// A step-wise routine.
class IRoutine {
public:
    virtual ~IRoutine() = default;
    // Advances to the next yield; false once the routine has finished.
    virtual bool Step() = 0;
    virtual YieldValue Current() const = 0;
    virtual void Reset() = 0;
};

// The framework's own task types: the scheduler rewinds them when they finish.
class ITask : public virtual IRoutine {};

class IAbortableTask : public virtual ITask {
public:
    // The owner is compared by identity only and never dereferenced.
    virtual const void* Owner() const = 0;
    virtual void SetOwner(const void* owner) = 0;
    virtual void OnAbort() = 0;
    // Called when a scheduler drops the task from its queue without aborting it: the task
    // lets go of its subscriptions and of whatever reaches its owner.
    virtual void OnDropped() {}
    // Called when the task finished and was rewound inside another task rather than as a
    // node of a scheduler list: a task whose rewind subscribes it again lets go here.
    virtual void OnFinishedNested() {}
};

using TaskPtr = std::shared_ptr<IRoutine>;
using AbortableTaskPtr = std::shared_ptr<IAbortableTask>;

}  // namespace kestrow::framework
