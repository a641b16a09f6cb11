#pragma once
// The battle modes' zone effects served from the effect pools.

#include "data/battle/IZoneEffectPlayer.h"
#include "framework/registry/Context.h"

namespace kestrow::presentation {

class ZoneEffectPlayer final : public data::IZoneEffectPlayer {
public:
    static constexpr int kZoneEffectId = 67;

    // Plays from the effect pools of the client of `context`.
    explicit ZoneEffectPlayer(framework::Context context) : m_context(std::move(context)) {}

    void NewZoneEffect(const Delivered& delivered) override;
    void PlayOn(int effectId, engine::Transform& parent, const engine::Vector3& forward, float keepTime,
                const Delivered& onPlayed) override;

private:
    framework::Context m_context;
};

}  // namespace kestrow::presentation
