#pragma once
// The 128-bit content hash of bundles: BLAKE2b with a 16-byte output. Its text form is 32 lower-case
// hexadecimal digits; the all-zero hash means "none".

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kestrow::engine {

struct Hash128 {
    std::array<std::uint8_t, 16> bytes{};

    bool IsZero() const;
    std::string ToHex() const;
    // Nothing unless the text is exactly 32 hexadecimal digits (either case).
    static std::optional<Hash128> FromHex(std::string_view text);
    static Hash128 Of(std::span<const std::uint8_t> data);

    friend bool operator==(const Hash128&, const Hash128&) = default;
};

// Hashes data fed in pieces (a download checked as it is stored, 50 MB of bundles...).
class Hash128Builder {
public:
    Hash128Builder();
    void Update(std::span<const std::uint8_t> data);
    Hash128 Final();

private:
    alignas(64) std::array<unsigned char, 384> m_state;
};

}  // namespace kestrow::engine
