#include "engine/Texture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/PngBytes.h"

namespace kestrow::engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

void PutWord(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    PutWord(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutWord(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// An RGBA picture of 8 bits a channel written chunk by chunk, so that each part can be damaged:
// `raw` is the filtered rows as they are compressed into one IDAT.
Bytes Png(std::uint32_t width, std::uint32_t height, bool interlaced, const Bytes& raw) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    PutWord(header, width);
    PutWord(header, height);
    header.insert(header.end(), {8, 6, 0, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    PutChunk(out, "IHDR", header);
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(size);
    PutChunk(out, "IDAT", packed);
    PutChunk(out, "IEND", {});
    return out;
}

Bytes Rows(int width, int height, std::uint8_t filter) {
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(filter);
        for (int x = 0; x < width; ++x) {
            raw.insert(raw.end(), {200, 100, 50, 255});
        }
    }
    return raw;
}

// A 2 x 2 interlaced picture has one pixel in pass 1, one in pass 6 and a row of two in pass 7.
Bytes InterlacedRows(bool withLastPass) {
    Bytes raw = {0, 200, 100, 50, 255, 0, 200, 100, 50, 255};
    if (withLastPass) {
        raw.insert(raw.end(), {0, 200, 100, 50, 255, 200, 100, 50, 255});
    }
    return raw;
}

Bytes FromString(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A picture is taken only when its pixels decode whole later: what Decode accepts, pixels()
// always reads at full size, and a picture damaged anywhere in its rows is refused at once.
TEST(TextureDecode, AcceptsOnlyPicturesThatDecodeWhole) {
    const Bytes good = Png(3, 2, false, Rows(3, 2, 0));
    Bytes cut = good;
    cut.resize(cut.size() - 20);  // into the compressed rows
    Bytes badCrc = good;
    badCrc[good.size() - 16] ^= 0x01;  // a byte of the IDAT data; its CRC no longer matches
    Bytes tooLarge = Png(5000, 1, false, {});

    struct Case {
        const char* name;
        Bytes bytes;
        bool accepted;
        int width;
        int height;
    };
    const Case cases[] = {
        {"whole picture", good, true, 3, 2},
        {"written by libpng", FromString(testing::PngBytes(4, 3, 200, 100, 50)), true, 4, 3},
        {"interlaced", Png(2, 2, true, InterlacedRows(true)), true, 2, 2},
        {"interlaced without its last pass", Png(2, 2, true, InterlacedRows(false)), false, 0, 0},
        {"rows missing", Png(3, 2, false, Rows(3, 1, 0)), false, 0, 0},
        {"unknown row filter", Png(3, 2, false, Rows(3, 2, 9)), false, 0, 0},
        {"cut short", cut, false, 0, 0},
        {"damaged chunk", badCrc, false, 0, 0},
        {"wider than taken", tooLarge, false, 0, 0},
        {"no picture", FromString("not a picture"), false, 0, 0},
        {"empty", {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto texture = Texture2D::Decode(c.bytes, &error);
        ASSERT_EQ(texture != nullptr, c.accepted) << error;
        if (!c.accepted) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(texture->width(), c.width);
        EXPECT_EQ(texture->height(), c.height);
        const Bytes& pixels = texture->pixels();
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(c.width * c.height * 4));
        EXPECT_EQ((Bytes(pixels.end() - 4, pixels.end())), (Bytes{200, 100, 50, 255}));
    }
}

}  // namespace
}  // namespace kestrow::engine
