#pragma once
// What app/ui reaches in higher layers, through faces they implement: the battle camera, the
// notch adapter of a layer, the text-glow effect of a camera and a graphic's alpha fade.

#include <optional>

#include "engine/Math.h"

namespace kestrow::engine {
class Camera;
}

namespace kestrow::app {

// The battle's camera and the local player's pelvis, set by the battle while it runs.
class IUIBattleCamera {
public:
    virtual ~IUIBattleCamera() = default;
    virtual engine::Camera* battleCamera() const = 0;
    // Whether the line from `from` to `to` hits something of the layer mask.
    virtual bool Linecast(const engine::Vector3& from, const engine::Vector3& to, int layerMask) const = 0;
    // Nothing without a local player.
    virtual std::optional<engine::Vector3> playerPelvisPosition() const = 0;
};

// The notch adapter on a layer.
class INotchAdapter {
public:
    virtual ~INotchAdapter() = default;
    virtual void Adapt() = 0;
    virtual void Reset() = 0;
};

// A linear alpha fade on an object (the kit's UIFade).
class IAlphaFade {
public:
    virtual ~IAlphaFade() = default;
    virtual void BeginFade(float time, float fromAlpha, float toAlpha) = 0;
};

}  // namespace kestrow::app
