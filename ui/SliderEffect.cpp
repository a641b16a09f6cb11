/*
 * Turns a pair of values into bar motion. Play and the trigger flag both lead to PlayStored, which
 * derives the mode from the stored pair, puts the bars in their starting state, then starts a
 * tween for the current bar and a fade for the marker. The extension works on raw numbers: it
 * fills a signed text from the truncated difference, then hands the pair, divided by its maximum,
 * to its SliderEffect.
 */
#include "ui/SliderEffect.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <limits>

#include "app/ui/UITransforms.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

namespace tween = engine::tween;

namespace {

// Indexed by the number of a Bar, so the order has to follow that enum, as do the slider and image
// arrays below.
constexpr std::array<std::string_view, 3> kMissingBar{
    "current==null and imgCurrent==null",
    "increase==null and imgIncrease==null",
    "decrease==null and imgDecrease==null",
};

void SetShown(engine::Component* component, bool shown) {
    if (component != nullptr) {
        component->gameObject().SetActive(shown);
    }
}

// Truncated toward zero, held inside the range of int.
int TruncateToInt(float value) {
    constexpr float kMax = 2147483520.0f;  // the largest float below 2^31
    // NaN passes through std::clamp unchanged and its conversion to int is undefined, so it is
    // answered before the cast.
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(std::clamp(value, -kMax, kMax));
}

}  // namespace

// --- SliderEffect

SliderEffect::SliderEffect() {
    KESTROW_PATCHABLE_CONSTRUCTOR(SliderEffect);
}

SliderMode SliderEffect::mode() const {
    KESTROW_PATCHABLE(SliderEffect, mode);
    return m_mode;
}

// The pair is kept in the public fields, so setting the trigger later replays the same change.
void SliderEffect::Play(float fromValue, float toValue) {
    KESTROW_PATCHABLE(SliderEffect, Play, fromValue, toValue);
    from = fromValue;
    to = toValue;
    PlayStored();
}

void SliderEffect::Update() {
    if (trigger) {
        trigger = false;
        PlayStored();
    }
}

void SliderEffect::Set(Bar bar, float value) {
    const auto i = static_cast<std::size_t>(bar);
    const std::array<SimpleSlider*, 3> sliders{current.Get(), increase.Get(), decrease.Get()};
    const std::array<Image*, 3> images{imgCurrent.Get(), imgIncrease.Get(), imgDecrease.Get()};
    if (sliders[i] != nullptr) {
        sliders[i]->SetValue(value);
    }
    if (images[i] != nullptr) {
        images[i]->SetFillAmount(value);
    }
}

void SliderEffect::Show(Bar bar, bool shown) {
    const auto i = static_cast<std::size_t>(bar);
    const std::array<SimpleSlider*, 3> sliders{current.Get(), increase.Get(), decrease.Get()};
    const std::array<Image*, 3> images{imgCurrent.Get(), imgIncrease.Get(), imgDecrease.Get()};
    SetShown(sliders[i], shown);
    SetShown(images[i], shown);
}

engine::GameObject* SliderEffect::GetObj(Bar bar) const {
    const auto i = static_cast<std::size_t>(bar);
    const std::array<SimpleSlider*, 3> sliders{current.Get(), increase.Get(), decrease.Get()};
    const std::array<Image*, 3> images{imgCurrent.Get(), imgIncrease.Get(), imgDecrease.Get()};
    if (sliders[i] != nullptr) {
        return &sliders[i]->gameObject();
    }
    if (images[i] != nullptr) {
        return &images[i]->gameObject();
    }
    engine::LogError(kMissingBar[i]);
    return nullptr;
}

void SliderEffect::FadeMarker(Bar bar) {
    engine::GameObject* marker = GetObj(bar);
    if (marker == nullptr) {
        return;
    }
    auto& group = app::UITransforms::GetOrAddComponent<engine::ui::CanvasGroup>(*marker);
    // An earlier fade leaves the alpha at 0, so the marker is made opaque again first. With delay
    // 0 and duration 1 the fade starts at 1.0 s and ends at 1.5 s.
    group.SetAlpha(1.0f);
    tween::Fade(group, 0.0f, kMarkerFade).SetEase(tween::Ease::OutCirc).SetDelay(delay + duration);
}

void SliderEffect::PlayStored() {
    m_mode = from == to ? SliderMode::None : (from < to ? SliderMode::Increase : SliderMode::Decrease);
    // Without a change nothing is tweened: the current bar takes the value at once.
    if (m_mode == SliderMode::None) {
        Set(Bar::Current, from);
        Show(Bar::Increase, false);
        Show(Bar::Decrease, false);
        return;
    }
    const bool gain = m_mode == SliderMode::Increase;
    const Bar marker = gain ? Bar::Increase : Bar::Decrease;
    Show(gain ? Bar::Decrease : Bar::Increase, false);
    Show(marker, true);
    // Keeps the old value on screen while the tween's delay runs.
    Set(Bar::Current, from);
    // An earlier play's tweens run on beside this one's.
    const float start = from;
    // The setter resolves this handle on each step and skips a null result, so it does not rely on
    // a raw pointer to the component.
    engine::Handle<SliderEffect> self(this);
    tween::To([start] { return start; },
              [self](float v) {
                  if (SliderEffect* effect = self.Get()) {
                      effect->Set(Bar::Current, v);
                  }
              },
              to, duration)
        .SetEase(method)
        .SetDelay(delay)
        .SetTarget(engine::Handle<engine::Object>(&gameObject()));
    // A gain from 0.2 to 0.5 puts the increase bar at 0.5 while the current bar grows towards it;
    // a loss from 0.8 to 0.3 holds the decrease bar at 0.8 while the current bar shrinks away from
    // it.
    Set(marker, gain ? to : from);
    FadeMarker(marker);
}

// --- SliderEffectExtend

SliderEffectExtend::SliderEffectExtend() {
    KESTROW_PATCHABLE_CONSTRUCTOR(SliderEffectExtend);
}

void SliderEffectExtend::Play(float fromValue, float toValue, float MaxValue,
                              std::optional<std::string> text) {
    KESTROW_PATCHABLE(SliderEffectExtend, Play, fromValue, toValue, MaxValue, text);
    from = fromValue;
    to = toValue;
    max = MaxValue;
    PlayStored(text);
}

void SliderEffectExtend::Update() {
    if (trigger) {
        PlayStored(std::nullopt);
        trigger = false;
    }
}

void SliderEffectExtend::PlayStored(const std::optional<std::string>& text) {
    // The sign and the number come from the truncated difference: 10 to 12.7 shows +2, while 10 to
    // 10.6 gives 0 and hides both texts, though the bars below still move.
    const int diff = TruncateToInt(to - from);
    engine::ui::Text* incr = incrText.Get();
    engine::ui::Text* decr = decrText.Get();
    if (diff == 0) {
        SetShown(incr, false);
        SetShown(decr, false);
    } else {
        engine::ui::Text* shown = diff > 0 ? incr : decr;
        SetShown(diff > 0 ? decr : incr, false);
        SetShown(shown, true);
        if (shown != nullptr) {
            // -(INT_MIN) cannot happen: the difference is held inside the range.
            shown->SetText(text ? *text : fmt::format("{}{}", diff > 0 ? '+' : '-', diff > 0 ? diff : -diff));
        }
        if (FadeGroup* group = textFadeGroup.Get()) {
            group->FadeIn(nullptr);
        }
    }
    if (SliderEffect* effect = sliderEffect.Get()) {
        // A maximum of 0 would divide by zero: the bar shows empty.
        if (max == 0.0f) {
            effect->Play(0.0f, 0.0f);
        } else {
            // With a maximum of 100, a change from 30 to 45 plays as 0.3 to 0.45.
            effect->Play(from / max, to / max);
        }
    }
}

}  // namespace kestrow::ui
