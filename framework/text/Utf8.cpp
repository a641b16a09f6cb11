#include "framework/text/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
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

constexpr auto kLeads = [] {
    std::array<Lead, 256> leads{};
    for (int byte = 0; byte < 256; ++byte) {
        leads[static_cast<std::size_t>(byte)] = LeadOf(static_cast<std::uint8_t>(byte));
    }
    return leads;
}();

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

std::uint64_t Word(const std::uint8_t* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Where the first byte of the word with its high bit set lies, counted in bytes from the word's
// first byte; `high` holds only high bits and is not zero.
std::size_t FirstHighByte(std::uint64_t high) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(std::countr_zero(high)) / 8;
    } else {
        return static_cast<std::size_t>(std::countl_zero(high)) / 8;
    }
}

// The high bits of the last `count` (1..7) bytes of the word.
std::uint64_t LastBytesHighBits(std::uint64_t word, std::size_t count) {
    const std::size_t skipped = 8 * (8 - count);
    if constexpr (std::endian::native == std::endian::little) {
        return word & kHighBits & (~std::uint64_t{0} << skipped);
    } else {
        return word & kHighBits & (~std::uint64_t{0} >> skipped);
    }
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto* const end = p + text.size();
    if (text.size() < 8) {
        unsigned bits = 0;
        for (const auto* q = p; q != end; ++q) {
            bits |= *q;
        }
        if (bits < 0x80) {
            return true;
        }
    }
    // ASCII is skipped a word at a time without stepping byte by byte, which keeps the
    // branches of short cells predictable; only multi-byte sequences are looked at closely.
    while (p != end) {
        while (end - p >= 32 && ((Word(p) | Word(p + 8) | Word(p + 16) | Word(p + 24)) & kHighBits) == 0) {
            p += 32;
        }
        if (p == end) {
            break;
        }
        if (end - p >= 8) {
            const std::uint64_t high = Word(p) & kHighBits;
            if (high == 0) {
                p += 8;
                continue;
            }
            p += FirstHighByte(high);
        } else if (text.size() >= 8) {
            // The tail through the text's last eight bytes, of which those before p are checked.
            const auto tail = static_cast<std::size_t>(end - p);
            const std::uint64_t high = LastBytesHighBits(Word(end - 8), tail);
            if (high == 0) {
                return true;
            }
            p = end - 8 + FirstHighByte(high);
        } else if (*p < 0x80) {
            ++p;
            continue;
        }
        const Lead& lead = kLeads[*p];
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

std::string PrintableText(std::string_view bytes, std::size_t maxBytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    const std::size_t end = std::min(bytes.size(), maxBytes);
    std::size_t i = 0;
    while (i < end) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 1;
        if (byte >= 0xF0) {
            length = 4;
        } else if (byte >= 0xE0) {
            length = 3;
        } else if (byte >= 0xC0) {
            length = 2;
        }
        if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
        } else if (byte >= 0xC0 && i + length <= bytes.size() && IsValidUtf8(bytes.substr(i, length))) {
            out.append(bytes.substr(i, length));
            i += length;
            continue;
        } else {
            out += "\\x";
            out += kDigits[byte >> 4];
            out += kDigits[byte & 0xF];
        }
        ++i;
    }
    if (i < bytes.size()) {
        out += "...";
    }
    return out;
}

}  // namespace kestrow::framework
