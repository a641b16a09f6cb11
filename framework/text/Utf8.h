#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrow::framework {

// True when the bytes are well-formed UTF-8: shortest forms only, no surrogates, nothing above
// U+10FFFF. Runs of ASCII are checked eight bytes at a time, so mostly-ASCII text (table
// cells, names) costs little more than a read of it.
bool IsValidUtf8(std::string_view text);

// The bytes as safe log text: printable ASCII and well-formed UTF-8 characters as they are,
// every other byte as \xNN; past `maxBytes` of input the rest is cut with "...".
std::string PrintableText(std::string_view bytes, std::size_t maxBytes = 80);

}  // namespace kestrow::framework
