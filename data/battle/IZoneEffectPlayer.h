#pragma once
// How the mode data shows its zones: the effect pools of the presentation layer implement this
// and hand the mode data the zone effect objects.

#include <functional>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace kestrow::data {

class IZoneEffectPlayer {
public:
    using Delivered = std::function<void(engine::GameObject&)>;

    virtual ~IZoneEffectPlayer() = default;
    // A new copy of the zone effect, owned by the caller; handed at once when the effect is
    // loaded, never otherwise.
    virtual void NewZoneEffect(const Delivered& delivered) = 0;
    // Plays a pooled effect parented to `parent` at local position zero facing `forward`, kept
    // `keepTime` seconds and checked against the camera view; `onPlayed` gets the played object.
    virtual void PlayOn(int effectId, engine::Transform& parent, const engine::Vector3& forward,
                        float keepTime, const Delivered& onPlayed) = 0;
};

}  // namespace kestrow::data
