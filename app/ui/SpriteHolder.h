#pragma once
// The sprite atlas container and the sprite index that the sprite atlas service reads.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/GraphicAssets.h"

namespace kestrow::app {

class SpriteHolder : public engine::Cloneable<SpriteHolder> {
public:
    SpriteHolder();

    std::string atlasName;
    std::vector<engine::ui::SpritePtr> allSprites;
    std::unordered_map<std::string, engine::ui::SpritePtr> allSpriteDict;  // not saved with the template

    // Rebuilds the name map; a later duplicate name wins.
    void Init();
    // The atlas's memory cost in budget units, computed once: width × height for 32-bit textures
    // (ETC2 too where the device unpacks it, `etc2Supported` false), a quarter of that for
    // compressed ones.
    std::uint32_t GetTextureSize(bool etc2Supported);

private:
    std::uint32_t m_textureSize = 0;
};

// One sprite index record: "identifier.sprite.atlas.width.height".
struct SpriteIndexRecord {
    std::string identifier;
    std::string spriteName;
    std::string atlasName;
    std::optional<std::pair<int, int>> size;  // none when width or height is missing or bad
};

// Reads one record; nothing for a record of fewer than four fields.
std::optional<SpriteIndexRecord> ParseSpriteIndexRecord(std::string_view record);

class TexturePathsHolder : public engine::Cloneable<TexturePathsHolder> {
public:
    TexturePathsHolder();

    std::vector<std::string> files;
};

}  // namespace kestrow::app
