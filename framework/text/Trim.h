#pragma once

#include <string_view>

namespace kestrow::framework {

// White space of every text the client trims (table lists, configuration values, numbers, server
// addresses): space, tab, line feed, vertical tab, form feed and carriage return. Nothing else,
// so a non-breaking space or any other non-ASCII character is kept.
constexpr bool IsWhiteSpace(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

// The text without the leading and trailing characters that `trimmed` accepts.
template <class Pred>
constexpr std::string_view TrimWhere(std::string_view text, Pred trimmed) {
    while (!text.empty() && trimmed(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && trimmed(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The text without its leading and trailing white space.
constexpr std::string_view TrimWhiteSpace(std::string_view text) {
    return TrimWhere(text, IsWhiteSpace);
}

}  // namespace kestrow::framework
