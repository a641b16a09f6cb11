#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace kestrow::config {

// Fixed-size bit set of a table row's present columns: bit i is bit (i mod 8),
// least significant first, of byte (i div 8). Its bytes live in the mask itself (up to
// kMaxLength bits), so a reader makes one per table without touching the heap.
class BitArrayMask {
public:
    static constexpr int BIT = 8;
    static constexpr int kMaxLength = 256;

    explicit BitArrayMask(int length) : m_length(GetArrayCount(length)) {
        if (length > kMaxLength) {
            throw std::length_error("a mask of " + std::to_string(length) + " bits is over " +
                                    std::to_string(kMaxLength));
        }
    }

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
    int Length() const { return m_length; }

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

    std::array<std::uint8_t, kMaxLength / BIT> m_mask{};
    int m_length;
};

}  // namespace kestrow::config
