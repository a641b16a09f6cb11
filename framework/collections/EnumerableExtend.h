#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/pool/ListPool.h"

// Searches, tests and counts over lists, arrays, collections and dictionaries without hidden
// allocations: predicates are plain callables, a `target` is passed through to the predicate
// instead of being captured, and filtered copies are pooled lists the caller gives back.
// Sources are walked in their own order; a dictionary yields its key-value pairs. A predicate
// marked optional may be nullptr (or an empty std::function); a required one that is empty
// throws ArgumentNullError("predicate"). Sources are references and cannot be empty.
namespace kestrow::framework::EnumerableExtend {

namespace detail {

template <class R>
concept Dictionary = requires {
    typename std::remove_cvref_t<R>::mapped_type;
};

template <class R>
using RangeValue = std::remove_cvref_t<decltype(*std::begin(std::declval<R&>()))>;

// The element a result holds: a dictionary's pairs lose the const of their key.
template <class R, bool = Dictionary<R>>
struct ElementOf {
    using type = RangeValue<R>;
};
template <class R>
struct ElementOf<R, true> {
    using type =
        std::pair<typename std::remove_cvref_t<R>::key_type, typename std::remove_cvref_t<R>::mapped_type>;
};

template <class P>
bool IsEmpty(const P& predicate) {
    if constexpr (std::is_same_v<P, std::nullptr_t>) {
        return true;
    } else if constexpr (std::is_constructible_v<bool, const P&>) {
        return !static_cast<bool>(predicate);
    } else {
        return false;
    }
}

template <class P>
void Require(const P& predicate) {
    if (IsEmpty(predicate)) {
        throw ArgumentNullError("predicate");
    }
}

template <class P, class E>
bool Matches(const P& predicate, const E& element) {
    if constexpr (std::is_same_v<P, std::nullptr_t>) {
        return true;
    } else {
        return IsEmpty(predicate) || static_cast<bool>(predicate(element));
    }
}

template <class P, class E, class Target>
bool Matches(const P& predicate, const E& element, const Target& target) {
    if constexpr (std::is_same_v<P, std::nullptr_t>) {
        return true;
    } else {
        return IsEmpty(predicate) || static_cast<bool>(predicate(element, target));
    }
}

}  // namespace detail

template <class R>
using Element = typename detail::ElementOf<R>::type;

template <class R>
using PooledResult = std::unique_ptr<std::vector<Element<R>>>;

// Every element (pair) for which the predicate is empty or true, in visiting order, in a list
// from ListPool; the caller gives it back with ReleaseToPool.
template <class R, class P = std::nullptr_t>
PooledResult<R> ToListFromPool(const R& source, const P& predicate = nullptr) {
    auto list = ListPool<Element<R>>::Get();
    for (const auto& element : source) {
        if (detail::Matches(predicate, element)) {
            list->push_back(element);
        }
    }
    return list;
}

template <class T>
void ReleaseToPool(std::unique_ptr<std::vector<T>> list) {
    ListPool<T>::Release(std::move(list));
}

// The first element for which the predicate is true (with an empty predicate, the first
// element); the default value when there is none. A dictionary needs a predicate.
template <class R, class P = std::nullptr_t>
Element<R> First(const R& source, const P& predicate = nullptr) {
    if constexpr (detail::Dictionary<R>) {
        detail::Require(predicate);
    }
    for (const auto& element : source) {
        if (detail::Matches(predicate, element)) {
            return element;
        }
    }
    return Element<R>{};
}

template <class R, class Target, class P>
Element<R> First(const R& source, const Target& target, const P& predicate) {
    for (const auto& element : source) {
        if (detail::Matches(predicate, element, target)) {
            return element;
        }
    }
    return Element<R>{};
}

template <class R, class P>
bool Any(const R& source, const P& predicate) {
    detail::Require(predicate);
    for (const auto& element : source) {
        if (predicate(element)) {
            return true;
        }
    }
    return false;
}

template <class R, class Target, class P>
bool Any(const R& source, const Target& target, const P& predicate) {
    detail::Require(predicate);
    for (const auto& element : source) {
        if (predicate(element, target)) {
            return true;
        }
    }
    return false;
}

template <class R, class P>
bool All(const R& source, const P& predicate) {
    detail::Require(predicate);
    for (const auto& element : source) {
        if (!predicate(element)) {
            return false;
        }
    }
    return true;
}

template <class R, class P>
std::int32_t Count(const R& source, const P& predicate) {
    detail::Require(predicate);
    std::int32_t count = 0;
    for (const auto& element : source) {
        if (predicate(element)) {
            ++count;
        }
    }
    return count;
}

}  // namespace kestrow::framework::EnumerableExtend
