#pragma once
// "0a 03 10 64" <-> bytes, so byte vectors in tests read as they are written down. In: pairs of
// hex digits of either case, spaces between them optional. Out: lowercase pairs, one space apart.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AsciiText.h"

namespace kestrow::testing {

// Bytes that also pass as a string, for the parsers of generated messages.
class HexBytes : public std::vector<std::uint8_t> {
public:
    using std::vector<std::uint8_t>::vector;
    operator std::string() const { return std::string(begin(), end()); }  // NOLINT: implicit
};

inline HexBytes FromHex(std::string_view hex) {
    auto digit = [hex](char c) {
        const int value = engine::HexDigit(c);
        if (value < 0) {
            throw std::invalid_argument("not a hex vector: " + std::string(hex));
        }
        return value;
    };
    HexBytes bytes;
    int high = -1;
    for (const char c : hex) {
        if (c == ' ') {
            continue;
        }
        if (high < 0) {
            high = digit(c);
        } else {
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit(c)));
            high = -1;
        }
    }
    if (high >= 0) {
        throw std::invalid_argument("odd number of hex digits: " + std::string(hex));
    }
    return bytes;
}

inline std::string ToHex(std::span<const std::uint8_t> bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t b : bytes) {
        if (!hex.empty()) {
            hex.push_back(' ');
        }
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0x0f]);
    }
    return hex;
}

inline std::span<const std::uint8_t> AsBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

inline std::string ToHex(std::string_view bytes) {
    return ToHex(AsBytes(bytes));
}

}  // namespace kestrow::testing
