#pragma once

#include <cstdint>

#include "engine/AsciiText.h"

namespace kestrow::config {

// Shared by the readers and by the table writer, so both sides agree on colour text and cells.

using engine::HexDigit;

// A table colour cell at or above this value is RRGGBBAA; below it, RRGGBB with alpha 1.
constexpr std::uint32_t kCellRgbaMin = 0x01000000u;

}  // namespace kestrow::config
