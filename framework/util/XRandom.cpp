/*
 * Advances a 48-bit state by one multiply and add per draw and returns its upper bits. A given
 * seed is scrambled first; without one, a shared atomic value is mixed with the time, so
 * generators made at the same instant still get different seeds.
 */
#include "framework/util/XRandom.h"

#include <atomic>

#include "framework/util/DateTime.h"

namespace kestrow::framework {

namespace {
// Only the uniqueness of unseeded generators shows.
std::atomic<std::int64_t> s_seedUniquifier{0x1ED8B55FAC9DECLL};

// Multiplied as unsigned, where overflow wraps modulo 2^64; signed overflow would be undefined.
std::int64_t WrappingMultiply(std::int64_t a, std::int64_t b) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}
}  // namespace

XRandom::XRandom() : XRandom(seedUniquifier() ^ nanoTime()) {}

XRandom::XRandom(std::int64_t seed) : m_seed(Scramble(seed)) {}

void XRandom::setSeed(std::int64_t seed) {
    std::lock_guard lock(m_obj);
    m_seed = Scramble(seed);
}

std::int32_t XRandom::next(std::int32_t bits) {
    const auto state = static_cast<std::uint64_t>(m_seed) * static_cast<std::uint64_t>(multiplier) +
                       static_cast<std::uint64_t>(addend);
    m_seed = static_cast<std::int64_t>(state & static_cast<std::uint64_t>(mask));
    // For 24 bits the shift is 24, leaving the upper half of the state.
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(m_seed) >> (48 - bits)));
}

float XRandom::nextFloat() {
    return static_cast<float>(next(24)) * 5.9604645e-08f;
}

std::int64_t XRandom::seedUniquifier() {
    std::int64_t current = s_seedUniquifier.load(std::memory_order_relaxed);
    std::int64_t updated = 0;
    do {
        // Recomputed on each retry, because a failed exchange reloads current.
        updated = WrappingMultiply(current, 0x285D320AD33FDB5LL);
    } while (!s_seedUniquifier.compare_exchange_weak(current, updated, std::memory_order_relaxed));
    return updated;
}

std::int64_t XRandom::nanoTime() {
    return WrappingMultiply(DateTime::Now().Ticks(), 100);
}

}  // namespace kestrow::framework
