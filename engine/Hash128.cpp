/*
 * Computes 16-byte BLAKE2b hashes through libsodium and converts them to and from hexadecimal
 * text. A builder starts its state on construction, takes pieces through Update and writes the
 * digest in Final; Of runs the same steps for data held in one block. The result depends on the
 * bytes and their order, not on how they were split into pieces.
 */
#include "engine/Hash128.h"

#include <sodium.h>

#include <cstring>
#include <mutex>
#include <stdexcept>

#include "engine/AsciiText.h"

namespace kestrow::engine {

namespace {

// When the initialisation throws, call_once leaves the flag unset, so the next builder tries
// again.
void EnsureSodium() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) {
            throw std::runtime_error("libsodium cannot be initialised");
        }
    });
}

// The assertion stops the build if the library's state outgrows the 384 bytes; the alignment comes
// from alignas on m_state.
crypto_generichash_state* State(std::array<unsigned char, 384>& storage) {
    static_assert(sizeof(crypto_generichash_state) <= 384);
    return reinterpret_cast<crypto_generichash_state*>(storage.data());
}

}  // namespace

bool Hash128::IsZero() const {
    for (auto b : bytes) {
        if (b != 0) {
            return false;
        }
    }
    return true;
}

std::string Hash128::ToHex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // High half first: byte 0xA7 becomes "a7".
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 0xF];
    }
    return text;
}

std::optional<Hash128> Hash128::FromHex(std::string_view text) {
    if (text.size() != 32) {
        return std::nullopt;
    }
    Hash128 hash;
    for (std::size_t i = 0; i < 16; ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        hash.bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return hash;
}

Hash128 Hash128::Of(std::span<const std::uint8_t> data) {
    Hash128Builder builder;
    builder.Update(data);
    return builder.Final();
}

Hash128Builder::Hash128Builder() {
    EnsureSodium();
    // No key is used, and the length 16 must match the size of Hash128::bytes that Final passes.
    crypto_generichash_init(State(m_state), nullptr, 0, 16);
}

void Hash128Builder::Update(std::span<const std::uint8_t> data) {
    crypto_generichash_update(State(m_state), data.data(), data.size());
}

Hash128 Hash128Builder::Final() {
    Hash128 hash;
    crypto_generichash_final(State(m_state), hash.bytes.data(), hash.bytes.size());
    return hash;
}

}  // namespace kestrow::engine
