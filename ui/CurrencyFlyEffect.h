#pragma once
// The flight of currency icons from one screen point to a currency counter when the player gains
// currency. The hall's fly coordinator owns one and plays one gain at a time; a new Play restarts
// every icon.

#include <cstdint>
#include <string>
#include <vector>

#include "data/goods/WidgetFaces.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "presentation/effects/EffectTrigger.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"

namespace kestrow::ui {

class CurrencyFlyEffect final : public engine::Cloneable<CurrencyFlyEffect> {
public:
    static constexpr std::string_view kCupsHeadIcon = "common_occupation_reward_trophy_big";
    static constexpr std::string_view kCupsTailIcon = "common_occupation_reward_trophy";

    CurrencyFlyEffect() { KESTROW_PATCHABLE_CONSTRUCTOR(CurrencyFlyEffect); }

    // Element 0 is the head icon, the others its tail.
    std::vector<engine::Handle<Image>> imgs;
    engine::Handle<engine::ui::RectTransform> fromPos;
    engine::Handle<engine::ui::RectTransform> toPos;
    std::vector<engine::Handle<presentation::EffectTrigger>> fromEffects;
    std::vector<engine::Handle<presentation::EffectTrigger>> toEffects;
    float firstDelay = 1.0f;
    float duration = 0.5f;
    float interval = 0.1f;
    float punchDuration = 0.2f;
    float hideDuration = 0.1f;
    float punchScale = 0.6f;
    float firstScale = 0.6f;
    float tailAlpha = 0.5f;

    void Play(data::CurrencyEffectPos from, data::CurrencyEffectPos to, std::int64_t value);
    void StopAll();

    // The head and tail sprites of a target position ("" for a missing currency row).
    static std::string HeadIcon(data::CurrencyEffectPos to);
    static std::string TailIcon(data::CurrencyEffectPos to);

protected:
    void Awake() override;
    void RemapReferences(const engine::InstantiateMap& map) override;

private:
    void PlayHead(Image& icon, engine::Vector2 b, data::CurrencyEffectPos to, std::int64_t value);
    void PlayTail(Image& icon, int i, engine::Vector2 b, data::CurrencyEffectPos to);
    void FireTo();
};

}  // namespace kestrow::ui
