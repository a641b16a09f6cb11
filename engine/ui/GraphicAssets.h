#pragma once
// Materials, sprites and textures as plain records: nothing is drawn, so a material is what a
// renderer would need to know (its name, the mask stencil it tests, whether it writes colour).

#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Texture.h"

namespace kestrow::engine::ui {

struct Material {
    std::string name;
    // Masks nested above the graphic; 0 draws without a stencil test.
    int stencilDepth = 0;
    // False for a mask graphic that is not shown: it writes the stencil only.
    bool writesColor = true;
    // The material this one was derived from by a modifier, if any.
    std::shared_ptr<const Material> baseMaterial;
    // The global shader vector (min x, min y, max x, max y in the graphic's local space) whose
    // inscribed circle the material leaves out; empty for none.
    std::string cutOutGlobal;
};
using MaterialPtr = std::shared_ptr<const Material>;

// How a texture's pixels are stored: 32-bit colour, ETC2 RGBA8 (unpacked to 32 bits where the
// device cannot read it), or another compressed format.
enum class TextureFormat { ARGB32, RGBA32, ETC2_RGBA8, Compressed };

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA32;
    // The decoded picture, when one loaded.
    engine::TexturePtr pixels;
};
using TexturePtr = std::shared_ptr<const Texture>;

// A region of a texture. Rect, border (left, bottom, right, top) and sizes are in texture pixels.
struct Sprite {
    std::string name;
    Rect rect;
    Vector4 border;
    float pixelsPerUnit = 100.0f;
    Vector2 pivot{0.5f, 0.5f};
    std::string textureName;
    Vector2 textureSize;
    TextureFormat textureFormat = TextureFormat::RGBA32;
    // The atlas's texture when its picture loaded; without it the sprite is drawn as a box.
    ui::TexturePtr texture;

    Vector2 size() const { return rect.size(); }
    // Texture coordinates of the whole sprite (xMin, yMin, xMax, yMax).
    Vector4 outerUV() const;
    // Texture coordinates inside the border.
    Vector4 innerUV() const;
};
using SpritePtr = std::shared_ptr<const Sprite>;

inline Vector4 Sprite::outerUV() const {
    if (textureSize.x <= 0.0f || textureSize.y <= 0.0f) {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    return {rect.xMin() / textureSize.x, rect.yMin() / textureSize.y, rect.xMax() / textureSize.x,
            rect.yMax() / textureSize.y};
}

inline Vector4 Sprite::innerUV() const {
    if (textureSize.x <= 0.0f || textureSize.y <= 0.0f) {
        return {0.0f, 0.0f, 1.0f, 1.0f};
    }
    return {(rect.xMin() + border.x) / textureSize.x, (rect.yMin() + border.y) / textureSize.y,
            (rect.xMax() - border.z) / textureSize.x, (rect.yMax() - border.w) / textureSize.y};
}

}  // namespace kestrow::engine::ui
