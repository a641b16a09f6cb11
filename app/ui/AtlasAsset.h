#pragma once
// Atlas assets as the asset loader hands them out (AssetKind::Atlas): a JSON record of one
// texture (name, width, height, format) and its sprites (name, rect, border, pivot, pixels per
// unit). Reading one gives an object carrying a SpriteHolder, as the sprite atlas service expects.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/SpriteHolder.h"
#include "engine/AssetBundle.h"
#include "engine/GameObject.h"

namespace kestrow::app {

// The sprites of an atlas record, or nothing with `error` saying why (bad JSON, a missing or
// mistyped field, a size that is not positive, a sprite outside its texture).
std::optional<std::vector<engine::ui::SpritePtr>> ParseAtlasRecord(std::string_view json, std::string* error);

// Where an atlas's picture lies: "Atlas/Textures/<texture>" (a PNG file in the content folder,
// a bundle of its own in bundle mode).
std::string AtlasTexturePath(std::string_view textureName);

// Reads the bytes at a logical content path; null when there is none.
using AtlasTextureReader = std::function<engine::AssetPtr(std::string_view path)>;

// The picture (a PNG) an asset holds, as a texture named `name`, or null with `error` saying why.
engine::ui::TexturePtr DecodeTextureAsset(const engine::Asset& asset, std::string name, std::string* error);

// An inactive object named after the atlas with its SpriteHolder filled, or null (logged) when
// the asset is not a well-formed atlas record. The caller destroys the object. With a reader the
// atlas's picture is decoded onto its sprites; a missing, broken or wrongly sized picture is
// logged in one line and the sprites keep no pixels.
engine::GameObject* ReadAtlasAsset(const engine::Asset& asset, std::string_view atlasName,
                                   const AtlasTextureReader& readTexture = {});

}  // namespace kestrow::app
