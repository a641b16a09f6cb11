/*
 * Builds sprite atlases from JSON records and attaches their decoded pictures. ReadAtlasAsset
 * drives the work: ParseAtlasRecord checks the record and makes the sprites, LoadAtlasTexture
 * fetches and checks the picture, and the result goes into a SpriteHolder on a new inactive
 * object. A bad record yields no object, while a bad picture only leaves the sprites without
 * pixels. The small readers at the top report trouble by throwing BadRecord, which
 * ParseAtlasRecord turns into an error text.
 */
#include "app/ui/AtlasAsset.h"

#include <array>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/EnumText.h"
#include "engine/Log.h"

namespace kestrow::app {
namespace {

using engine::ui::TextureFormat;
using Json = nlohmann::json;

// Names are compared exactly, case included, and a record naming a format not listed here is
// refused.
constexpr engine::EnumText<TextureFormat> kFormats[] = {
    {TextureFormat::ARGB32, "ARGB32"},
    {TextureFormat::RGBA32, "RGBA32"},
    {TextureFormat::ETC2_RGBA8, "ETC2_RGBA8"},
    {TextureFormat::Compressed, "Compressed"},
};

// Not a std::exception, so the helpers that throw it must be called inside ParseAtlasRecord's try
// block, where it is caught.
struct BadRecord {
    std::string why;
};

// The reference points into the given object and is valid only as long as that object lives.
const Json& Field(const Json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) {
        throw BadRecord{fmt::format("no \"{}\"", name)};
    }
    return *it;
}

float Number(const Json& value, const char* what) {
    if (!value.is_number()) {
        throw BadRecord{fmt::format("\"{}\" is not a number", what)};
    }
    const double number = value.get<double>();
    if (!std::isfinite(number)) {
        throw BadRecord{fmt::format("\"{}\" is not finite", what)};
    }
    return static_cast<float>(number);
}

// `count` numbers in an array.
template <std::size_t N>
std::array<float, N> Numbers(const Json& object, const char* name,
                             std::optional<std::array<float, N>> absent) {
    const auto it = object.find(name);
    // The fallback stands in only for a missing field; one that is present but malformed still
    // throws. With no fallback, Field below reports the missing name.
    if (it == object.end() && absent) {
        return *absent;
    }
    const Json& value = Field(object, name);
    if (!value.is_array() || value.size() != N) {
        throw BadRecord{fmt::format("\"{}\" is not {} numbers", name, N)};
    }
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = Number(value[i], name);
    }
    return out;
}

std::string Text(const Json& object, const char* name) {
    const Json& value = Field(object, name);
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        throw BadRecord{fmt::format("\"{}\" is not a name", name)};
    }
    return value.get<std::string>();
}

}  // namespace

std::optional<std::vector<engine::ui::SpritePtr>> ParseAtlasRecord(std::string_view json,
                                                                   std::string* error) {
    // With exceptions turned off, broken JSON comes back as a discarded value and is reported
    // below like any other bad record.
    const Json root = Json::parse(json, nullptr, false);
    try {
        if (root.is_discarded() || !root.is_object()) {
            throw BadRecord{"not a JSON object"};
        }
        const std::string texture = Text(root, "texture");
        const float width = Number(Field(root, "width"), "width");
        const float height = Number(Field(root, "height"), "height");
        // Written as refusals of both ends, so sizes from 1 to 16384 pass, limits included.
        if (width < 1.0f || height < 1.0f || width > 16384.0f || height > 16384.0f) {
            throw BadRecord{"texture size out of range"};
        }
        const std::string formatName = Text(root, "format");
        std::optional<TextureFormat> format;
        for (const auto& row : kFormats) {
            if (formatName == row.text) {
                format = row.value;
            }
        }
        if (!format) {
            throw BadRecord{fmt::format("unknown format \"{}\"", formatName)};
        }
        const Json& sprites = Field(root, "sprites");
        if (!sprites.is_array()) {
            throw BadRecord{"\"sprites\" is not a list"};
        }
        std::vector<engine::ui::SpritePtr> out;
        // An empty list is accepted and gives an empty vector, which callers must tell apart from
        // nullopt.
        out.reserve(sprites.size());
        for (const Json& entry : sprites) {
            if (!entry.is_object()) {
                throw BadRecord{"a sprite is not an object"};
            }
            auto sprite = std::make_shared<engine::ui::Sprite>();
            sprite->name = Text(entry, "name");
            const auto rect = Numbers<4>(entry, "rect", std::nullopt);
            // A sprite may touch the far edge: in a texture 64 wide, x 32 with width 32 ends at 64
            // and passes, while width 33 does not. One bad sprite refuses the whole record.
            if (rect[0] < 0 || rect[1] < 0 || rect[2] <= 0 || rect[3] <= 0 || rect[0] + rect[2] > width ||
                rect[1] + rect[3] > height) {
                throw BadRecord{fmt::format("sprite {} lies outside its texture", sprite->name)};
            }
            sprite->rect = engine::Rect(rect[0], rect[1], rect[2], rect[3]);
            // The border may be left out and is then zero on each side; the pivot below defaults
            // to the middle, 0.5 by 0.5.
            const auto border = Numbers<4>(entry, "border", std::array<float, 4>{});
            sprite->border = engine::Vector4(border[0], border[1], border[2], border[3]);
            const auto pivot = Numbers<2>(entry, "pivot", std::array<float, 2>{0.5f, 0.5f});
            sprite->pivot = engine::Vector2(pivot[0], pivot[1]);
            // When the field is absent the sprite keeps the value it was constructed with.
            const auto ppu = entry.find("pixelsPerUnit");
            if (ppu != entry.end()) {
                sprite->pixelsPerUnit = Number(*ppu, "pixelsPerUnit");
                if (sprite->pixelsPerUnit <= 0.0f) {
                    throw BadRecord{"\"pixelsPerUnit\" is not positive"};
                }
            }
            // The texture's name, size and format are repeated on each sprite, which lets
            // LoadAtlasTexture work from the first one alone.
            sprite->textureName = texture;
            sprite->textureSize = engine::Vector2(width, height);
            sprite->textureFormat = *format;
            out.push_back(std::move(sprite));
        }
        return out;
    } catch (const BadRecord& bad) {
        if (error != nullptr) {
            *error = bad.why;
        }
        return std::nullopt;
    }
}

std::string AtlasTexturePath(std::string_view textureName) {
    return fmt::format("Atlas/Textures/{}", textureName);
}

// Takes the size from the picture itself, with no record to compare it to, and leaves the
// texture's format as constructed. On failure the decoder fills the error text.
engine::ui::TexturePtr DecodeTextureAsset(const engine::Asset& asset, std::string name, std::string* error) {
    engine::TexturePtr pixels = engine::Texture2D::Decode(asset.bytes(), error);
    if (!pixels) {
        return nullptr;
    }
    auto texture = std::make_shared<engine::ui::Texture>();
    texture->name = std::move(name);
    texture->width = pixels->width();
    texture->height = pixels->height();
    // Moved last, because the width and height above are read through this pointer.
    texture->pixels = std::move(pixels);
    return texture;
}

namespace {

// The atlas's picture as its record describes it, or null with the reason logged.
engine::ui::TexturePtr LoadAtlasTexture(const engine::ui::Sprite& first, std::string_view atlasName,
                                        const AtlasTextureReader& readTexture) {
    const std::string path = AtlasTexturePath(first.textureName);
    const engine::AssetPtr asset = readTexture(path);
    if (!asset) {
        engine::LogWarning(fmt::format("atlas {}: no picture {}", atlasName, path));
        return nullptr;
    }
    std::string error;
    engine::TexturePtr pixels = engine::Texture2D::Decode(asset->bytes(), &error);
    if (!pixels) {
        engine::LogWarning(fmt::format("atlas {}: picture {} is broken: {}", atlasName, path, error));
        return nullptr;
    }
    // The record's sizes are floats and lose any fraction here, so 512.5 is compared as 512.
    const int width = static_cast<int>(first.textureSize.x);
    const int height = static_cast<int>(first.textureSize.y);
    // The sprite rectangles were checked against the record's size; on a picture of another size
    // they would cover the wrong pixels or run past its edge.
    if (pixels->width() != width || pixels->height() != height) {
        engine::LogWarning(fmt::format("atlas {}: picture {} is {}x{}, the record says {}x{}", atlasName,
                                       path, pixels->width(), pixels->height(), width, height));
        return nullptr;
    }
    auto texture = std::make_shared<engine::ui::Texture>();
    texture->name = first.textureName;
    texture->width = width;
    texture->height = height;
    texture->format = first.textureFormat;
    texture->pixels = std::move(pixels);
    return texture;
}

}  // namespace

engine::GameObject* ReadAtlasAsset(const engine::Asset& asset, std::string_view atlasName,
                                   const AtlasTextureReader& readTexture) {
    // Stays as the message when the asset is of another kind; a failed parse replaces it.
    std::string error = "not an atlas asset";
    std::optional<std::vector<engine::ui::SpritePtr>> sprites;
    // The content folder hands its files out as bytes; bundles mark atlases as such.
    if (asset.kind() == engine::AssetKind::Atlas || asset.kind() == engine::AssetKind::Bytes) {
        sprites = ParseAtlasRecord(asset.text(), &error);
    }
    if (!sprites) {
        engine::LogWarning(fmt::format("atlas {}: {}", atlasName, error));
        return nullptr;
    }
    // The emptiness check guards front(), which needs at least one sprite.
    if (readTexture && !sprites->empty()) {
        if (const engine::ui::TexturePtr texture =
                LoadAtlasTexture(*sprites->front(), atlasName, readTexture)) {
            for (engine::ui::SpritePtr& sprite : *sprites) {
                // Each sprite is copied, given the shared texture and put back in the same place,
                // so the order of the record is kept.
                auto withPixels = std::make_shared<engine::ui::Sprite>(*sprite);
                withPixels->texture = texture;
                sprite = std::move(withPixels);
            }
        }
    }
    engine::GameObject& object = engine::GameObject::Create(std::string(atlasName));
    // Switched off before the holder is added, so the holder is filled while its object is
    // inactive.
    object.SetActive(false);
    auto& holder = object.AddComponent<SpriteHolder>();
    holder.atlasName = std::string(atlasName);
    // The list is moved out here, so nothing after this may read the sprites through the local
    // variable.
    holder.allSprites = std::move(*sprites);
    return &object;
}

}  // namespace kestrow::app
