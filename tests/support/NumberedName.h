#pragma once
// Names of the form "<prefix><two digits of N>", built at compile time, for families of row
// classes made from one template (one class per table).

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace kestrow::testing {

template <std::size_t L>
struct NamePrefix {
    char text[L]{};
    constexpr NamePrefix(const char (&prefix)[L]) { std::copy_n(prefix, L, text); }  // NOLINT
};

namespace detail {
template <NamePrefix P, int N>
requires(N >= 0 && N < 100) inline constexpr auto kNumberedName = [] {
    constexpr std::size_t length = sizeof(P.text) - 1;
    std::array<char, length + 2> name{};
    std::copy_n(P.text, length, name.begin());
    name[length] = static_cast<char>('0' + N / 10);
    name[length + 1] = static_cast<char>('0' + N % 10);
    return name;
}();
}  // namespace detail

// "BenchTable07" for NumberedName<"BenchTable", 7>; the text lives as long as the program.
template <NamePrefix P, int N>
inline constexpr std::string_view NumberedName{detail::kNumberedName<P, N>.data(),
                                               detail::kNumberedName<P, N>.size()};

}  // namespace kestrow::testing
