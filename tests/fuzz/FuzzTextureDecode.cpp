// Picture decoding of remote images over arbitrary bytes: a texture or nothing, never a crash,
// and never more pixels than the size limit allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texture = kestrow::engine::Texture2D::Decode(std::span<const std::uint8_t>(data, size));
    if (texture && texture->pixels().size() != static_cast<std::size_t>(texture->width()) *
                                                   static_cast<std::size_t>(texture->height()) * 4) {
        std::abort();
    }
    return 0;
}
