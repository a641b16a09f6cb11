#include "engine/Texture.h"

#include <png.h>

#include <cstring>

namespace kestrow::engine {

namespace {
// Larger pictures are refused before any pixel memory is taken.
constexpr png_uint_32 kMaxSide = 4096;
}  // namespace

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> encoded, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, encoded.data(), encoded.size()) == 0) {
        if (error != nullptr) {
            *error = image.message;
        }
        return nullptr;
    }
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        if (error != nullptr) {
            *error = "picture size out of range";
        }
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    auto texture = std::make_shared<Texture2D>();
    texture->m_pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, texture->m_pixels.data(), 0, nullptr) == 0) {
        if (error != nullptr) {
            *error = image.message;
        }
        png_image_free(&image);
        return nullptr;
    }
    texture->m_width = static_cast<int>(image.width);
    texture->m_height = static_cast<int>(image.height);
    return texture;
}

}  // namespace kestrow::engine
