#pragma once
// A bar value change shown over up to three stacked bars: the current bar tweens from the old to
// the new value, the increase bar marks a gain at once, the decrease bar keeps the lost part while
// the current bar shrinks; the marker then fades out as the current bar arrives. Each bar is a
// simple slider, a filled image, or both. The extension adds a signed number text (+5, -3) that
// fades in, and feeds the bars values divided by a maximum (a maximum of 0 shows an empty bar).

#include <optional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"
#include "ui/Controls.h"
#include "ui/Fade.h"
#include "ui/UIImage.h"

namespace kestrow::ui {

enum class SliderMode : std::int32_t { None = 0, Increase = 1, Decrease = 2, All = 3 };

class SliderEffect : public engine::Cloneable<SliderEffect> {
public:
    static constexpr float kMarkerFade = 0.5f;

    SliderEffect();

    engine::Handle<SimpleSlider> current;
    engine::Handle<SimpleSlider> increase;
    engine::Handle<SimpleSlider> decrease;
    engine::Handle<Image> imgCurrent;
    engine::Handle<Image> imgIncrease;
    engine::Handle<Image> imgDecrease;
    float from = 0.0f;
    float to = 0.0f;
    float duration = 1.0f;
    float delay = 0.0f;
    engine::tween::Ease method = engine::tween::Ease::OutSine;
    // Set: the next frame replays from → to.
    bool trigger = false;

    void Play(float fromValue, float toValue);
    SliderMode mode() const;

protected:
    void Update() override;

private:
    enum class Bar { Current = 0, Increase = 1, Decrease = 2 };
    void PlayStored();
    void Set(Bar bar, float value);
    void Show(Bar bar, bool shown);
    // The bar's slider object, else its image object; none is logged.
    engine::GameObject* GetObj(Bar bar) const;
    void FadeMarker(Bar bar);

    SliderMode m_mode{SliderMode::None};
};

class SliderEffectExtend : public engine::Cloneable<SliderEffectExtend> {
public:
    SliderEffectExtend();

    engine::Handle<SliderEffect> sliderEffect;
    engine::Handle<engine::ui::Text> incrText;
    engine::Handle<engine::ui::Text> decrText;
    engine::Handle<FadeGroup> textFadeGroup;
    float from = 0.0f;
    float to = 0.0f;
    float max = 0.0f;
    bool trigger = false;

    // `text` replaces the formatted number, not the choice of text by sign.
    void Play(float fromValue, float toValue, float MaxValue, std::optional<std::string> text = std::nullopt);

protected:
    void Update() override;

private:
    void PlayStored(const std::optional<std::string>& text);
};

}  // namespace kestrow::ui
