#pragma once
// The battle modes' zone effects served from the effect pools.

#include "data/battle/ZoneEffectPlayer.h"

namespace kestrow::presentation {

class ZoneEffectPlayer final : public data::IZoneEffectPlayer {
public:
    static constexpr int kZoneEffectId = 67;

    void NewZoneEffect(const Delivered& delivered) override;
    void PlayOn(int effectId, engine::Transform& parent, const engine::Vector3& forward, float keepTime,
                const Delivered& onPlayed) override;
};

}  // namespace kestrow::presentation
