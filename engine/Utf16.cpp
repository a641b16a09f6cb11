/*
 * Counts, converts and cuts UTF-8 text by UTF-16 code units, and converts back. Everything that
 * reads UTF-8 steps through Next, so Utf16Length equals the size of ToUtf16's result even for
 * invalid input. FromUtf16 does its own surrogate pairing.
 */
#include "engine/Utf16.h"

#include <utf8.h>

#include <cstdint>
#include <iterator>

namespace kestrow::engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `it`, moving past it; a bad byte decodes as U+FFFD and is skipped.
char32_t Next(std::string_view::const_iterator& it, std::string_view::const_iterator end) {
    const auto start = it;
    std::uint32_t cp = 0;
    if (utf8::internal::validate_next(it, end, cp) != utf8::internal::UTF8_OK) {
        // Resuming one byte after the start guarantees progress: a cut-off E2 82 gives two
        // replacements. The caller must make sure `it` is not at the end.
        it = start + 1;
        return kReplacement;
    }
    return static_cast<char32_t>(cp);
}

std::size_t Units(char32_t cp) {
    return cp >= 0x10000 ? 2 : 1;
}
}  // namespace

std::size_t Utf16Length(std::string_view text) {
    std::size_t n = 0;
    for (auto it = text.begin(); it != text.end();) {
        n += Units(Next(it, text.end()));
    }
    return n;
}

void ToUtf16(std::string_view text, std::u16string& out) {
    out.clear();
    for (auto it = text.begin(); it != text.end();) {
        const char32_t cp = Next(it, text.end());
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600: the top ten bits, 0x3D, give D83D and the low ten, 0x200,
            // give DE00.
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    ToUtf16(text, out);
    return out;
}

std::string FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            cp = 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
            // The unchecked append below does not validate, so a lone surrogate would end up as
            // invalid UTF-8.
            cp = kReplacement;
        }
        utf8::unchecked::append(static_cast<std::uint32_t>(cp), std::back_inserter(out));
    }
    return out;
}

std::string_view Utf16Prefix(std::string_view text, std::size_t units) {
    std::size_t n = 0;
    for (auto it = text.begin(); it != text.end();) {
        auto start = it;
        const std::size_t u = Units(Next(it, text.end()));
        // With "a" followed by U+1F600 and a limit of 2, the pair would make 3, so only "a" is
        // returned. The result views the caller's bytes and must not outlive them.
        if (n + u > units) {
            return text.substr(0, static_cast<std::size_t>(start - text.begin()));
        }
        n += u;
    }
    return text;
}

}  // namespace kestrow::engine
