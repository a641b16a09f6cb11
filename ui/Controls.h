#pragma once
// The game's small controls: a bar that shows a value by resizing its fill, the engine's slider
// and scrollbar under the game's names, and the text entry that refuses markup, control
// characters and symbol and emoji characters.

#include <string_view>

#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIBehaviour.h"

namespace kestrow::ui {

class SimpleSlider : public engine::Cloneable<SimpleSlider, engine::ui::UIBehaviour> {
public:
    SimpleSlider();

    engine::Handle<engine::ui::Image> targetGraphic;
    // The fill has no length while the shown fraction is at the minimum.
    bool disableOnMin = false;
    // The value 0..1 is mapped into minValue..maxValue.
    bool relativeValue = false;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool vertical = false;

    float value() const;
    void SetValue(float value);
    // Without a fill graphic nothing happens, the value included.
    void Set(float targetValue);

private:
    float m_Value = 0.0f;
};

class Slider : public engine::Cloneable<Slider, engine::ui::Slider> {
public:
    Slider();
};

class Scrollbar : public engine::Cloneable<Scrollbar, engine::ui::Scrollbar> {
public:
    Scrollbar();
};

class InputField : public engine::Cloneable<InputField, engine::ui::InputField> {
public:
    InputField();

    // 0 refuses `addedChar`. The engine passes a surrogate pair whole or not at all, and every
    // character beyond the first plane is refused here, so a pair never leaves a lone half.
    char16_t OnValidateEmoji(std::u16string_view text, int charIndex, char16_t addedChar);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int m_validatorToken{-1};
};

}  // namespace kestrow::ui
