#pragma once

#include <any>

namespace kestrow::framework {

// The untyped body of events and the data modules are opened with. Reference-like
// bodies travel as pointers or shared pointers inside it; a raw pointer fits without
// allocating.
using Body = std::any;

// The T an untyped body holds, by value or by pointer; null for anything else.
template <class T>
const T* BodyOf(const Body& body) noexcept {
    if (const auto* value = std::any_cast<T>(&body)) {
        return value;
    }
    if (const auto* pointer = std::any_cast<const T*>(&body)) {
        return *pointer;
    }
    if (const auto* pointer = std::any_cast<T*>(&body)) {
        return *pointer;
    }
    return nullptr;
}

}  // namespace kestrow::framework
