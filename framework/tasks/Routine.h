#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/tasks/IRoutine.h"

namespace kestrow::framework {

// A routine written as a coroutine: each co_yield is one step and says what to wait for.
//   Routine Load() { co_yield Task::Seconds(1.0f); co_yield nullptr; }
//   facade.StartTask(MakeRoutine(Load()));
// Like every resumable sequence it cannot be rewound. An error ends it and passes to the
// step that raised it.
class Routine final : public IRoutine {
public:
    struct promise_type {
        YieldValue current;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(YieldValue value) {
            current = std::move(value);
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() override {
        if (m_handle) {
            m_handle.destroy();
        }
    }

    bool Step() override {
        if (!m_handle || m_handle.done()) {
            return false;
        }
        m_handle.promise().current = {};
        m_handle.resume();
        if (auto error = std::exchange(m_handle.promise().error, nullptr)) {
            std::rethrow_exception(error);
        }
        return !m_handle.done();
    }
    YieldValue Current() const override {
        return m_handle && !m_handle.done() ? m_handle.promise().current : YieldValue();
    }
    void Reset() override { throw NotSupportedError(); }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}

    std::coroutine_handle<promise_type> m_handle;
};

inline TaskPtr MakeRoutine(Routine&& routine) {
    return std::make_shared<Routine>(std::move(routine));
}

}  // namespace kestrow::framework
