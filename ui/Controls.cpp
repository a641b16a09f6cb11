/*
 * Setting the bar's value corrects the authored range, clamps the value and sizes the fill from
 * the bar's own rectangle. The text entry hooks a per-character check into the engine's field on
 * Awake and unhooks it on OnDestroy. The slider and scrollbar add only their constructors.
 */
#include "ui/Controls.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

// --- SimpleSlider

SimpleSlider::SimpleSlider() {
    KESTROW_PATCHABLE_CONSTRUCTOR(SimpleSlider);
}

float SimpleSlider::value() const {
    KESTROW_PATCHABLE(SimpleSlider, value);
    return m_Value;
}

void SimpleSlider::SetValue(float value) {
    KESTROW_PATCHABLE(SimpleSlider, SetValue, value);
    Set(value);
}

void SimpleSlider::Set(float targetValue) {
    KESTROW_PATCHABLE(SimpleSlider, Set, targetValue);
    engine::ui::Image* fill = targetGraphic.Get();
    if (fill == nullptr) {
        return;
    }
    engine::ui::RectTransform& own = rectTransform();
    engine::ui::RectTransform& fillRect = fill->rectTransform();
    // The fill takes the bar's pivot and later a zero anchored position, so the bar's pivot
    // decides which end stays put: at x 0 the left edge holds.
    fillRect.SetPivot(own.pivot());
    // Authored ranges are corrected here, on the first set.
    maxValue = std::clamp(maxValue, 0.0f, 1.0f);
    // maxValue is corrected first because it is the upper bound here: a minimum of 0.8 over a
    // maximum of 0.5 becomes 0.5.
    minValue = std::clamp(minValue, 0.0f, maxValue);
    m_Value = std::clamp(targetValue, 0.0f, 1.0f);
    float shown = 0.0f;
    // With a range of 0.2 to 0.8, a relative 0.25 shows 0.35 and value() stays 0.25; a plain 0.9
    // shows 0.8 and value() becomes 0.8.
    if (relativeValue) {
        shown = std::clamp(minValue + m_Value * (maxValue - minValue), minValue, maxValue);
    } else {
        shown = std::clamp(targetValue, minValue, maxValue);
        m_Value = shown;
    }
    if (disableOnMin && shown <= minValue) {
        shown = 0.0f;
    }
    const engine::Rect area = own.rect();
    fillRect.SetAnchorMin({0.0f, 0.0f});
    fillRect.SetAnchorMax({1.0f, 1.0f});
    // The anchors span the bar, so the size is a difference: 0.35 of a bar 200 wide gives 70 - 200
    // = -130, a fill 70 wide.
    fillRect.SetSizeDelta(vertical ? engine::Vector2{0.0f, shown * area.height - area.height}
                                   : engine::Vector2{shown * area.width - area.width, 0.0f});
    fillRect.SetAnchoredPosition3D({0.0f, 0.0f, 0.0f});
}

// --- Slider, Scrollbar

Slider::Slider() {
    KESTROW_PATCHABLE_CONSTRUCTOR(Slider);
}

Scrollbar::Scrollbar() {
    KESTROW_PATCHABLE_CONSTRUCTOR(Scrollbar);
}

// --- InputField

InputField::InputField() {
    KESTROW_PATCHABLE_CONSTRUCTOR(InputField);
}

void InputField::Awake() {
    engine::ui::InputField::Awake();
    // The callback captures this, so OnDestroy has to remove it by this token.
    m_validatorToken = AddValidator([this](std::u16string_view text, int charIndex, char16_t added) {
        return OnValidateEmoji(text, charIndex, added);
    });
    if (engine::ui::Text* text = textComponent()) {
        text->SetSupportRichText(false);
    }
}

void InputField::OnDestroy() {
    if (m_validatorToken >= 0) {
        RemoveValidator(m_validatorToken);
        m_validatorToken = -1;
    }
    engine::ui::InputField::OnDestroy();
}

char16_t InputField::OnValidateEmoji(std::u16string_view text, int charIndex, char16_t addedChar) {
    KESTROW_PATCHABLE(InputField, OnValidateEmoji, text, charIndex, addedChar);
    const char32_t c = addedChar;
    // Line breaks and tabs lie below 0x20 and are refused too.
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
    const bool markup = c == U'<' || c == U'>';
    const bool symbol = c >= 0x2600 && c <= 0x27FF;
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;  // either half of a character past U+FFFF
    return control || markup || symbol || surrogate ? u'\0' : addedChar;
}

}  // namespace kestrow::ui
