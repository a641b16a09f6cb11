#pragma once
// The seeded generator of shot resolution: a 48-bit linear congruential recurrence whose draws
// must be the same on every client for the same seed, so it is never swapped for another one.

#include <cstdint>
#include <mutex>
#include <string_view>

namespace kestrow::framework {

class XRandom {
public:
    static constexpr std::int64_t multiplier = 0x5DEECE66DLL;
    static constexpr std::int64_t addend = 0xBLL;
    static constexpr std::int64_t mask = (std::int64_t{1} << 48) - 1;
    static constexpr double DOUBLE_UNIT = 1.0 / static_cast<double>(std::int64_t{1} << 53);
    static constexpr std::string_view BadBound = "bound must be positive";

    // Seeded from a process-wide uniquifier and the clock's local time.
    XRandom();
    explicit XRandom(std::int64_t seed);

    void setSeed(std::int64_t seed);
    // The top `bits` bits of the next state.
    std::int32_t next(std::int32_t bits);
    // In [0, 1) on a grid of 2^-24.
    float nextFloat();

    std::int64_t seed() const { return m_seed; }

private:
    static std::int64_t seedUniquifier();
    static std::int64_t nanoTime();
    static std::int64_t Scramble(std::int64_t seed) { return (seed & mask) ^ multiplier; }

    std::int64_t m_seed = 0;
    std::mutex m_obj;
};

}  // namespace kestrow::framework
