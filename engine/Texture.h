#pragma once
// A decoded picture (RGBA, 8 bits a channel). Textures are shared handles: a control that shows
// one keeps it alive for as long as it holds it, whoever else lets go.
//
// A picture keeps its encoded bytes and decodes its pixels when they are first read: the headless
// client reads pixels only to draw a snapshot, and a decoded atlas is hundreds of times its
// encoded size.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kestrow::engine {

class Texture2D {
public:
    // Nothing when the bytes are not a picture the engine decodes (PNG) whole; `error` says why.
    static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> encoded,
                                             std::string* error = nullptr);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Decoded on the first read and kept from then on (main thread).
    const std::vector<std::uint8_t>& pixels() const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_encoded;
    mutable std::vector<std::uint8_t> m_pixels;
};

using TexturePtr = std::shared_ptr<const Texture2D>;

}  // namespace kestrow::engine
