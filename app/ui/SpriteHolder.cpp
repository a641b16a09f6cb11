/*
 * Turns an atlas's sprite list into a name lookup with a memory cost, and parses the text records
 * of the sprite index. Init has to run after allSprites is filled and before allSpriteDict is
 * read. GetTextureSize keeps its first non-zero result, so later changes to the sprite list do not
 * alter it. A malformed record costs a log line and a missing value.
 */
#include "app/ui/SpriteHolder.h"

#include <charconv>
#include <unordered_set>

#include <fmt/format.h>

#include "engine/Log.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

namespace {

constexpr std::size_t kFields = 5;

// The entire text must be one int: "64" gives 64, while "", "64px" and a number too large for int
// give nothing. A leading minus is accepted.
std::optional<int> ReadDecimal(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

SpriteHolder::SpriteHolder() {
    KESTROW_PATCHABLE_CONSTRUCTOR(SpriteHolder);
}

void SpriteHolder::Init() {
    KESTROW_PATCHABLE(SpriteHolder, Init);
    allSpriteDict.clear();
    for (const auto& sprite : allSprites) {
        if (sprite) {
            allSpriteDict[sprite->name] = sprite;
        }
    }
}

std::uint32_t SpriteHolder::GetTextureSize(bool etc2Supported) {
    KESTROW_PATCHABLE(SpriteHolder, GetTextureSize, etc2Supported);
    // Zero doubles as the not yet computed mark, so the etc2Supported of the first non-zero
    // computation decides the kept value.
    if (m_textureSize != 0) {
        return m_textureSize;
    }
    const bool etc2 = etc2Supported;
    std::unordered_set<std::string_view> seen;
    std::uint64_t total = 0;
    for (const auto& sprite : allSprites) {
        // Sprites cut from one texture share its memory, so a texture name counts once.
        if (!sprite || !seen.insert(sprite->textureName).second) {
            continue;
        }
        const auto area = static_cast<std::uint64_t>(sprite->textureSize.x) *
                          static_cast<std::uint64_t>(sprite->textureSize.y);
        using engine::ui::TextureFormat;
        const TextureFormat f = sprite->textureFormat;
        const bool full = f == TextureFormat::ARGB32 || f == TextureFormat::RGBA32 ||
                          (f == TextureFormat::ETC2_RGBA8 && !etc2);
        total += full ? area : area / 4;
    }
    // Summed in 64 bits and capped here, since a plain cast would wrap a huge total to a small
    // one.
    m_textureSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, UINT32_MAX));
    return m_textureSize;
}

std::optional<SpriteIndexRecord> ParseSpriteIndexRecord(std::string_view record) {
    std::string_view fields[kFields];
    std::size_t count = 0;
    std::size_t at = 0;
    while (count < kFields) {
        const std::size_t dot = record.find('.', at);
        // Without a further dot the rest of the record is the last field. Text after a fifth dot
        // is dropped: "g.icon.common.64.32.x" still reads as 64 by 32.
        fields[count++] =
            record.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
        if (dot == std::string_view::npos) {
            break;
        }
        at = dot + 1;
    }
    if (count < 4) {
        engine::LogWarning(fmt::format("sprite index record skipped, under four fields: \"{}\"", record));
        return std::nullopt;
    }
    SpriteIndexRecord out{std::string(fields[0]), std::string(fields[1]), std::string(fields[2]),
                          std::nullopt};
    const auto width = ReadDecimal(fields[3]);
    const auto height = count == kFields ? ReadDecimal(fields[4]) : std::nullopt;
    if (width && height) {
        out.size = std::make_pair(*width, *height);
    } else {
        engine::LogWarning(fmt::format("sprite index record without a size: \"{}\"", record));
    }
    return out;
}

TexturePathsHolder::TexturePathsHolder() {
    KESTROW_PATCHABLE_CONSTRUCTOR(TexturePathsHolder);
}

}  // namespace kestrow::app
