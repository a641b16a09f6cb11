#pragma once
// Names of enum values as data: one table of (value, text) rows per enum, read by TextOf.

#include <cstddef>

namespace kestrow::engine {

template <class E>
struct EnumText {
    E value;
    const char* text;
};

// The text of `value` in `table`; `otherwise` for a value the table does not list.
template <class E, std::size_t N>
constexpr const char* TextOf(const EnumText<E> (&table)[N], E value, const char* otherwise) {
    for (const EnumText<E>& row : table) {
        if (row.value == value) {
            return row.text;
        }
    }
    return otherwise;
}

}  // namespace kestrow::engine
