#pragma once
// Text is UTF-8 everywhere; where a count, a cut or an index of characters is meant, it is in
// UTF-16 code units. These helpers convert and count without ever splitting a sequence; invalid
// UTF-8 counts and converts as U+FFFD per bad byte.

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrow::engine {

// UTF-16 code units of `text`.
std::size_t Utf16Length(std::string_view text);
// Converts into `out` (cleared first, capacity kept).
void ToUtf16(std::string_view text, std::u16string& out);
std::u16string ToUtf16(std::string_view text);
// A lone surrogate becomes U+FFFD.
std::string FromUtf16(std::u16string_view text);
// The first `units` UTF-16 units of `text`, shortened by one when the cut would split a pair.
std::string_view Utf16Prefix(std::string_view text, std::size_t units);

inline bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace kestrow::engine
