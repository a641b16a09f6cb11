#pragma once
// Format's text written over what a string held, in its storage: a text redrawn again and again
// (a clock) makes no allocation once its string has grown.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/text/Format.h"

namespace kestrow::framework {

// A malformed format leaves `out` empty, logged as Format logs it.
void FormatInPlace(std::string& out, std::string_view format, std::span<const FormatArg> args);

template <class... Args>
requires(std::is_constructible_v<FormatArg, const Args&>&&...) void FormatInPlace(std::string& out,
                                                                                  std::string_view format,
                                                                                  const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    FormatInPlace(out, format, std::span<const FormatArg>(list));
}

}  // namespace kestrow::framework
