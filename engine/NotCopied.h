#pragma once
// A component's member that its copy does not take from the original: what belongs to one
// object's own life (what it shows and holds, the callbacks and data its owner gave it, its
// registrations, tokens and started flags, caches of its own parts). Object::Instantiate copies a
// component through its copy constructor, which can then stay defaulted: such a member starts in
// the copy with the value it was declared with, as in a new component, while the rest of the
// component (its template fields) is copied whole.
//
//     engine::NotCopied<bool> m_started{false};
//     engine::NotCopied<framework::Callback<>> m_onClick;
//
// It reads and writes as the T it holds (a class type is one). Only the component's copy uses its
// explicit copy constructor; `auto f = m_onClick;` takes the current value. A std::function or
// Callback made from one (`std::function<void()> f = m_cb;`, a by-value parameter) wraps it: never
// empty, and with an identity of its own. Keep it as `auto`, or pass it by const reference.

#include <type_traits>
#include <utility>

namespace kestrow::engine {

template <class T, bool = std::is_class_v<T> && !std::is_final_v<T>>
class NotCopied;

namespace detail {
// Whether a T copies, looking into containers, whose copy constructors say yes for elements
// that do not (a list of unique pointers).
template <class T, class = void>
struct Copies : std::is_copy_constructible<T> {};
template <class T>
struct Copies<T, std::void_t<typename T::value_type>>
    : std::bool_constant<std::is_copy_constructible_v<T> && Copies<typename T::value_type>::value> {};
}  // namespace detail

// A class type: the member is a T. The value it was declared with is kept for copies when a T
// can be copied; otherwise a copy starts with a default-made T.
template <class T>
class NotCopied<T, true> : public T {
    struct NoInitial {
        NoInitial() = default;
        explicit NoInitial(const T&) {}
    };
    static constexpr bool kCopies = detail::Copies<T>::value;
    using Initial = std::conditional_t<kCopies, T, NoInitial>;

public:
    NotCopied() : T(), m_initial(static_cast<const T&>(*this)) {}
    NotCopied(const T& value) : T(value), m_initial(value) {}  // NOLINT: reads as a T
    NotCopied(T&& value) : T(std::move(value)), m_initial(static_cast<const T&>(*this)) {}  // NOLINT
    // As the T's own braces would make it: NotCopied<Timer> m_cd{0.5f}.
    template <class... Args>
    requires(sizeof...(Args) > 0 &&
             !(sizeof...(Args) == 1 && (std::is_base_of_v<T, std::remove_cvref_t<Args>> && ...)))
        NotCopied(Args&&... args)  // NOLINT: reads as a T
        : T{std::forward<Args>(args)...}, m_initial(static_cast<const T&>(*this)) {}
    explicit NotCopied(const NotCopied& other) requires kCopies : T(other.m_initial),
                                                                  m_initial(other.m_initial) {}
    explicit NotCopied(const NotCopied& other) requires(!kCopies) : T(), m_initial(other.m_initial) {}
    NotCopied& operator=(const NotCopied& other) {
        T::operator=(static_cast<const T&>(other));
        return *this;
    }
    template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, NotCopied>) NotCopied& operator=(U&& value) {
        T::operator=(std::forward<U>(value));
        return *this;
    }

private:
    Initial m_initial;
};

// A number, flag, enum or pointer.
template <class T>
class NotCopied<T, false> {
public:
    NotCopied() = default;
    explicit NotCopied(T value) : m_value(value), m_initial(value) {}
    explicit NotCopied(const NotCopied& other) : m_value(other.m_initial), m_initial(other.m_initial) {}
    NotCopied& operator=(const NotCopied& other) {
        m_value = other.m_value;
        return *this;
    }
    NotCopied& operator=(T value) {
        m_value = value;
        return *this;
    }

    operator T&() { return m_value; }              // NOLINT: reads as a T
    operator const T&() const { return m_value; }  // NOLINT: reads as a T
    T operator->() const requires std::is_pointer_v<T> { return m_value; }

private:
    T m_value{};
    T m_initial{};
};

}  // namespace kestrow::engine
