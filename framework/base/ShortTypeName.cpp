/*
 * Scans a type name once and returns what follows the last "::" outside any brackets.
 */
#include "framework/base/ShortTypeName.h"

namespace kestrow::framework {

std::string ShortTypeName(std::string_view fullName) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        const char c = fullName[i];
        if (c == '<' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') {
            // For "a::B<c::D>" start becomes 3; the inner "::" is at depth 1, so "B<c::D>" is
            // returned.
            start = i + 2;
            ++i;
        }
    }
    return std::string(fullName.substr(start));
}

}  // namespace kestrow::framework
