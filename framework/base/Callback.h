#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace kestrow::framework {

namespace detail {
std::uintptr_t NextCallbackToken() noexcept;

template <auto Method>
struct MethodTag {
    static inline const char tag = 0;
};
}  // namespace detail

// A callable with an identity, so that removing a handler removes exactly what was added.
// A callback bound with Bind<&C::M>(obj) is the same as every other binding of M to obj;
// a callback made from a lambda is the same only as its own copies.
template <typename... Args>
class Callback {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                                      !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                                      std::is_invocable_v<F&, Args...>>>
    Callback(F&& fn) : m_fn(std::forward<F>(fn)), m_op(detail::NextCallbackToken()) {}

    template <auto Method, typename C>
    static Callback Bind(C* target) {
        Callback cb;
        cb.m_fn = [target](Args... args) { std::invoke(Method, target, std::forward<Args>(args)...); };
        if constexpr (requires { target->weak_from_this(); }) {
            // A target owned by a shared pointer is skipped once it is gone and kept alive
            // through the call, so a send already under way never reaches a freed object.
            if (auto weak = target->weak_from_this(); !weak.expired()) {
                cb.m_fn = [target, weak](Args... args) {
                    if (auto alive = weak.lock()) {
                        std::invoke(Method, target, std::forward<Args>(args)...);
                    }
                };
            }
        }
        cb.m_target = target;
        cb.m_op = reinterpret_cast<std::uintptr_t>(&detail::MethodTag<Method>::tag);
        return cb;
    }

    // A callback whose identity is given explicitly: (target, op) names the operation.
    // With no function it serves only to remove what was added under that identity.
    template <typename F = std::nullptr_t>
    static Callback WithIdentity(const void* target, std::uintptr_t op, F&& fn = nullptr) {
        Callback cb;
        if constexpr (!std::is_same_v<std::decay_t<F>, std::nullptr_t>) {
            cb.m_fn = std::forward<F>(fn);
        }
        cb.m_target = target;
        cb.m_op = op;
        return cb;
    }

    void operator()(Args... args) const { m_fn(std::forward<Args>(args)...); }
    explicit operator bool() const noexcept { return static_cast<bool>(m_fn); }

    bool SameAs(const Callback& other) const noexcept {
        return m_target == other.m_target && m_op == other.m_op;
    }
    const void* Target() const noexcept { return m_target; }

private:
    std::function<void(Args...)> m_fn;
    const void* m_target = nullptr;
    std::uintptr_t m_op = 0;
};

}  // namespace kestrow::framework
