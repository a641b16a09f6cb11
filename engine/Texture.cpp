#include "engine/Texture.h"

#include <png.h>

#include <cstring>

namespace kestrow::engine {

namespace {
// Larger pictures are refused before any pixel memory is taken.
constexpr png_uint_32 kMaxSide = 4096;

// The RGBA pixels of `encoded` into `pixels`; false (and `error`) when it is no picture of a
// size taken.
bool DecodePng(std::span<const std::uint8_t> encoded, std::vector<std::uint8_t>& pixels, int& width,
               int& height, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, encoded.data(), encoded.size()) == 0) {
        if (error != nullptr) {
            *error = image.message;
        }
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        if (error != nullptr) {
            *error = "picture size out of range";
        }
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
        if (error != nullptr) {
            *error = image.message;
        }
        png_image_free(&image);
        pixels.clear();
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> encoded, std::string* error) {
    auto texture = std::make_shared<Texture2D>();
    // Decoded whole once, so that a damaged picture is refused here and not when it is drawn; only
    // the encoded bytes are kept.
    std::vector<std::uint8_t> check;
    if (!DecodePng(encoded, check, texture->m_width, texture->m_height, error)) {
        return nullptr;
    }
    texture->m_encoded.assign(encoded.begin(), encoded.end());
    return texture;
}

const std::vector<std::uint8_t>& Texture2D::pixels() const {
    if (m_pixels.empty() && !m_encoded.empty()) {
        int width = 0;
        int height = 0;
        DecodePng(m_encoded, m_pixels, width, height, nullptr);
    }
    return m_pixels;
}

}  // namespace kestrow::engine
