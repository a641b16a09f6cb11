#pragma once

#include <cstdint>

namespace kestrow::data {

// The kind of a goods object; the numbers are the server's gains kinds of the same meaning.
enum class GoodsType : std::int32_t {
    UNKNOW = 0,
    ITEM = 1,
    CURRENCY = 2,
    CHEST = 4,
    EXP = 8,
    GUN = 11,
    ACCESSORY = 13,
    GUN_PART = 14,
    CUPS = 15,
};

}  // namespace kestrow::data
