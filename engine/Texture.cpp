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

struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (reader->bytes.size() - reader->at < length) {
        png_error(png, "picture is cut short");
    }
    std::memcpy(out, reader->bytes.data() + reader->at, length);
    reader->at += length;
}

void OnPngError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Reads every row of `encoded` through one row's buffer: the stream is checked as far as a full
// decode reads it, without taking the picture's pixel memory, which would be freed at once and
// leave the heap that much higher.
bool CheckPng(std::span<const std::uint8_t> encoded, int& width, int& height, std::string* error) {
    std::string message;
    MemoryReader reader{encoded};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, &OnPngError, &OnPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    png_bytep volatile row = nullptr;
    bool ok = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &reader, &ReadFromMemory);
        png_read_info(png, info);
        const png_uint_32 w = png_get_image_width(png, info);
        const png_uint_32 h = png_get_image_height(png, info);
        if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
            message = "picture size out of range";
        } else {
            const int passes = png_set_interlace_handling(png);
            png_read_update_info(png, info);
            row = static_cast<png_bytep>(png_malloc(png, png_get_rowbytes(png, info)));
            for (int pass = 0; pass < passes; ++pass) {
                for (png_uint_32 y = 0; y < h; ++y) {
                    png_read_row(png, row, nullptr);
                }
            }
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            ok = true;
        }
    }
    if (png != nullptr) {
        png_free(png, row);
        png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
    if (!ok && error != nullptr) {
        *error = message.empty() ? "not a picture" : message;
    }
    return ok;
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> encoded, std::string* error) {
    auto texture = std::make_shared<Texture2D>();
    // Read whole once, so that a damaged picture is refused here and not when it is drawn; only
    // the encoded bytes are kept.
    if (!CheckPng(encoded, texture->m_width, texture->m_height, error)) {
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
