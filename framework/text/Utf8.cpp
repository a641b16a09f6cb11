#include "framework/text/Utf8.h"

#include <cstdint>
#include <cstring>

namespace kestrow::framework {
namespace {

// What may follow a lead byte: the count of continuation bytes and the range of the first one
// (the later ones are always 0x80..0xBF). A count of 0 marks a byte that cannot lead.
struct Lead {
    std::uint8_t extra;
    std::uint8_t low;
    std::uint8_t high;
};

constexpr Lead LeadOf(std::uint8_t byte) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {1, 0x80, 0xBF};
    }
    if (byte == 0xE0) {
        return {2, 0xA0, 0xBF};  // no over-long three-byte forms
    }
    if (byte == 0xED) {
        return {2, 0x80, 0x9F};  // no surrogates
    }
    if (byte >= 0xE1 && byte <= 0xEF) {
        return {2, 0x80, 0xBF};
    }
    if (byte == 0xF0) {
        return {3, 0x90, 0xBF};  // no over-long four-byte forms
    }
    if (byte >= 0xF1 && byte <= 0xF3) {
        return {3, 0x80, 0xBF};
    }
    if (byte == 0xF4) {
        return {3, 0x80, 0x8F};  // nothing above U+10FFFF
    }
    return {0, 0, 0};
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

}  // namespace

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* const end = p + text.size();
    while (p != end) {
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if ((word & kHighBits) != 0) {
                break;
            }
            p += 8;
        }
        if (p == end) {
            break;
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const Lead lead = LeadOf(*p);
        if (lead.extra == 0 || end - p <= lead.extra || p[1] < lead.low || p[1] > lead.high) {
            return false;
        }
        for (int i = 2; i <= lead.extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                return false;
            }
        }
        p += 1 + lead.extra;
    }
    return true;
}

}  // namespace kestrow::framework
