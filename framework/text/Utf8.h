#pragma once

#include <string_view>

namespace kestrow::framework {

// True when the bytes are well-formed UTF-8: shortest forms only, no surrogates, nothing above
// U+10FFFF. Runs of ASCII are checked eight bytes at a time, so mostly-ASCII text (table
// cells, names) costs little more than a read of it.
bool IsValidUtf8(std::string_view text);

}  // namespace kestrow::framework
