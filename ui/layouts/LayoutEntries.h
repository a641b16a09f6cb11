#pragma once
// The type-erased entries the layouts keep: entries of one of the value types scripts and screens
// bind (texts, numbers, booleans, pointers) compare by value; anything else never matches.

#include <any>

namespace kestrow::ui::detail {

bool SameEntry(const std::any& a, const std::any& b);

}  // namespace kestrow::ui::detail
