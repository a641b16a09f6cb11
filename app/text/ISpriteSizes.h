#pragma once
// The sprite index's sizes as the text templates read them for inline sprite tags. The sprite
// service above this floor implements it and sets it in its registry while it is registered.

#include <memory>
#include <string_view>

#include "app/base/FaceSlot.h"
#include "engine/Math.h"

namespace kestrow::app {

class ISpriteSizes {
public:
    // False until the index is read: a size asked for before is not remembered.
    virtual bool IsIndexReady() const = 0;
    // Zero for a sprite the index does not name.
    virtual engine::Vector2 SpriteSize(std::string_view name) const = 0;

protected:
    ~ISpriteSizes() = default;
};

inline const ISpriteSizes* SpriteSizes(const framework::RegistryBase* registry) {
    return FindFace<const ISpriteSizes>(registry);
}
inline void SetSpriteSizes(framework::RegistryBase* registry, std::weak_ptr<const ISpriteSizes> sizes) {
    SetFace<const ISpriteSizes>(registry, std::move(sizes));
}

}  // namespace kestrow::app
