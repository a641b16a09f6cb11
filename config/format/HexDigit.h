#pragma once

#include <cstdint>

namespace kestrow::config {

// Shared by the readers and by the table writer, so both sides agree on colour text and cells.

// The value of one hexadecimal digit (either case), or -1 for any other character.
constexpr int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') {
        return ch - '0';
    }
    if (ch >= 'a' && ch <= 'f') {
        return ch - 'a' + 10;
    }
    if (ch >= 'A' && ch <= 'F') {
        return ch - 'A' + 10;
    }
    return -1;
}

// A table colour cell at or above this value is RRGGBBAA; below it, RRGGBB with alpha 1.
constexpr std::uint32_t kCellRgbaMin = 0x01000000u;

}  // namespace kestrow::config
