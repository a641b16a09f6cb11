/*
 * Compares two type-erased values by trying a fixed list of types in turn; a type off that list
 * compares unequal.
 */
#include "ui/layouts/LayoutEntries.h"

#include <cstdint>
#include <string>

namespace kestrow::ui::detail {
namespace {

template <class T, class... Rest>
bool Equal(const std::any& a, const std::any& b) {
    if (const auto* x = std::any_cast<T>(&a)) {
        // Dereferencing the cast of `b` relies on SameEntry having matched both types first.
        return *x == *std::any_cast<T>(&b);
    }
    if constexpr (sizeof...(Rest) > 0) {
        return Equal<Rest...>(a, b);
    } else {
        return false;
    }
}

}  // namespace

bool SameEntry(const std::any& a, const std::any& b) {
    if (!a.has_value() || a.type() != b.type()) {
        return false;
    }
    return Equal<std::string, int, std::int64_t, std::uint64_t, unsigned, double, float, bool, const void*>(
        a, b);
}

}  // namespace kestrow::ui::detail
