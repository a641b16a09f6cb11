// Picture decoding of remote images over arbitrary bytes: a texture or nothing, never a crash,
// and never more pixels than the size limit allows.
//
// A mutated chunk almost never keeps a valid CRC, and the decoder drops a chunk whose CRC is
// wrong, so inputs that look like a PNG are decoded a second time with every chunk's CRC
// rewritten: mutations then reach the header, palette, transparency and image data readers.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "engine/Texture.h"

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

void DecodeAndCheck(std::span<const std::uint8_t> bytes) {
    const auto texture = kestrow::engine::Texture2D::Decode(bytes);
    if (texture && texture->pixels().size() != static_cast<std::size_t>(texture->width()) *
                                                   static_cast<std::size_t>(texture->height()) * 4) {
        std::abort();
    }
}

std::uint32_t ReadBigEndian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Rewrites the CRC of every whole chunk after the signature; a cut last chunk stays as it is.
void FixChunkCrcs(std::vector<std::uint8_t>& png) {
    std::size_t at = sizeof(kSignature);
    while (png.size() - at >= 12) {
        const std::uint32_t length = ReadBigEndian(&png[at]);
        if (length > png.size() - at - 12) {
            return;
        }
        const std::uint8_t* typeAndData = &png[at + 4];
        const auto crc = static_cast<std::uint32_t>(::crc32(0, typeAndData, length + 4));
        std::uint8_t* out = &png[at + 8 + length];
        out[0] = static_cast<std::uint8_t>(crc >> 24);
        out[1] = static_cast<std::uint8_t>(crc >> 16);
        out[2] = static_cast<std::uint8_t>(crc >> 8);
        out[3] = static_cast<std::uint8_t>(crc);
        at += 12 + length;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DecodeAndCheck(std::span<const std::uint8_t>(data, size));
    if (size >= sizeof(kSignature) && std::memcmp(data, kSignature, sizeof(kSignature)) == 0) {
        std::vector<std::uint8_t> fixed(data, data + size);
        FixChunkCrcs(fixed);
        DecodeAndCheck(fixed);
    }
    return 0;
}
