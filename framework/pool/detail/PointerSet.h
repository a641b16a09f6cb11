/*
 * Stores addresses in a power-of-two table with linear probing, where nullptr marks a free slot
 * and so cannot be a member. Insert keeps the table at most half full, which guarantees that every
 * probe loop meets a free slot and ends. Erase closes the gap it leaves, because lookups stop at
 * the first free slot.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrow::framework::detail {

// Open-addressing set of object addresses. Keeps its table when emptied, so a pool that has
// warmed up inserts and erases without allocating.
class PointerSet {
public:
    bool Contains(const void* p) const {
        if (m_table.empty()) {
            return false;
        }
        for (std::size_t i = IndexOf(p);; i = (i + 1) & Mask()) {
            if (m_table[i] == nullptr) {
                return false;
            }
            if (m_table[i] == p) {
                return true;
            }
        }
    }

    // False when already present.
    bool Insert(const void* p) {
        // Checked before probing: with 16 slots the 8th address still fits (16 > 16 is false),
        // while the 9th (18 > 16) doubles the table to 32.
        if ((m_size + 1) * 2 > m_table.size()) {
            Grow();
        }
        for (std::size_t i = IndexOf(p);; i = (i + 1) & Mask()) {
            if (m_table[i] == nullptr) {
                m_table[i] = p;
                ++m_size;
                return true;
            }
            if (m_table[i] == p) {
                return false;
            }
        }
    }

    // Backward-shift deletion: no tombstones, so lookups stay short.
    bool Erase(const void* p) {
        if (m_table.empty()) {
            return false;
        }
        std::size_t i = IndexOf(p);
        while (m_table[i] != p) {
            if (m_table[i] == nullptr) {
                return false;
            }
            i = (i + 1) & Mask();
        }
        std::size_t hole = i;
        for (std::size_t j = (hole + 1) & Mask(); m_table[j] != nullptr; j = (j + 1) & Mask()) {
            const std::size_t home = IndexOf(m_table[j]);
            // Move j into the hole unless its home lies cyclically in (hole, j].
            const bool homeBetween = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
            // An entry may not move ahead of its home slot, or lookups starting there would miss
            // it. With 16 slots, hole 14 and j 1, an entry with home 15 stays and one with home 13
            // moves.
            if (!homeBetween) {
                m_table[hole] = m_table[j];
                hole = j;
            }
        }
        m_table[hole] = nullptr;
        --m_size;
        return true;
    }

    void Clear() {
        for (auto& slot : m_table) {
            slot = nullptr;
        }
        m_size = 0;
    }

    std::size_t Size() const { return m_size; }

private:
    std::size_t Mask() const { return m_table.size() - 1; }
    std::size_t IndexOf(const void* p) const {
        auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
        // Aligned addresses share their low bits, and Mask keeps just the low bits, so the higher
        // ones are mixed in first.
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return static_cast<std::size_t>(x) & Mask();
    }

    void Grow() {
        std::vector<const void*> old;
        old.swap(m_table);
        m_table.assign(old.empty() ? 16 : old.size() * 2, nullptr);
        // Insert counts each address again as it rehashes; the doubled table has room for them, so
        // this never grows recursively.
        m_size = 0;
        for (const void* p : old) {
            if (p != nullptr) {
                Insert(p);
            }
        }
    }

    std::vector<const void*> m_table;
    std::size_t m_size = 0;
};

}  // namespace kestrow::framework::detail
