/*
 * Breaks up markup by copying text byte by byte and adding a separator after each "<".
 */
#include "app/text/EscapeRichText.h"

#include <algorithm>

namespace kestrow::app {

void AppendEscapedRichText(std::string& out, std::string_view text) {
    // Counting first gives the exact final size: "a<b" needs 3 + 3 = 6 bytes.
    const auto opens = static_cast<std::size_t>(std::count(text.begin(), text.end(), '<'));
    out.reserve(out.size() + text.size() + opens * kRichTextBreak.size());
    for (const char c : text) {
        out.push_back(c);
        if (c == '<') {
            out.append(kRichTextBreak);
        }
    }
}

std::string EscapeRichText(std::string_view text) {
    std::string out;
    AppendEscapedRichText(out, text);
    return out;
}

}  // namespace kestrow::app
