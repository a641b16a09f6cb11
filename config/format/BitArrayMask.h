#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace kestrow::config {

// Fixed-size bit set of a table row's present columns: bit i is bit (i mod 8),
// least significant first, of byte (i div 8).
class BitArrayMask {
public:
    static constexpr int BIT = 8;

    explicit BitArrayMask(int length) : m_mask(static_cast<std::size_t>(GetArrayCount(length)), 0) {}

    static int GetArrayCount(int length) {
        if (length <= 0) {
            return 0;
        }
        return length / BIT + (length % BIT != 0 ? 1 : 0);
    }

    static std::pair<int, int> GetArrayBitIndex(int index) { return {index / BIT, index % BIT}; }

    std::uint8_t* MaskArray() { return m_mask.data(); }
    const std::uint8_t* MaskArray() const { return m_mask.data(); }
    // Number of bytes, not bits.
    int Length() const { return static_cast<int>(m_mask.size()); }

    void Set(int index, bool value) {
        if (!InRange(index)) {
            return;
        }
        const auto [byte, bit] = GetArrayBitIndex(index);
        const auto flag = static_cast<std::uint8_t>(1u << bit);
        if (value) {
            m_mask[static_cast<std::size_t>(byte)] |= flag;
        } else {
            m_mask[static_cast<std::size_t>(byte)] &= static_cast<std::uint8_t>(~flag);
        }
    }

    bool Get(int index) const {
        if (!InRange(index)) {
            return false;
        }
        const auto [byte, bit] = GetArrayBitIndex(index);
        return (m_mask[static_cast<std::size_t>(byte)] >> bit & 1u) != 0;
    }

    void Clear() { std::fill(m_mask.begin(), m_mask.end(), std::uint8_t{0}); }

private:
    bool InRange(int index) const { return index >= 0 && index / BIT < Length(); }

    std::vector<std::uint8_t> m_mask;
};

}  // namespace kestrow::config
