#pragma once
// The game's text control: the engine text plus the style and colour ids the language service
// applies, the flag that lets a text wrap instead of shrinking to fit, and the key of a text its
// view fills on each redraw. The rich-text control builds on it.

#include <cstdint>
#include <string>

#include "engine/templates/TemplateTypes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplateTypes.h"

namespace kestrow::app {

class GameText : public engine::Cloneable<GameText, engine::ui::Text> {
public:
    // Id 1 of both tables means "keep the template's own".
    static constexpr std::int32_t kTemplateStyle = 1;
    static constexpr std::int32_t kTemplateColor = 1;

    std::int32_t textStyle() const { return m_textStyle; }
    void SetTextStyleId(std::int32_t id) { m_textStyle = id; }
    std::int32_t textColor() const { return m_textColor; }
    void SetTextColorId(std::int32_t id) { m_textColor = id; }
    bool multiLine() const { return m_multiLine; }
    void SetMultiLine(bool value) { m_multiLine = value; }
    // The text key ("#" marks in it are ignored); empty: code sets the text.
    const std::string& textKey() const { return m_textKey; }
    void SetTextKey(std::string key) { m_textKey = std::move(key); }

private:
    std::int32_t m_textStyle = kTemplateStyle;
    std::int32_t m_textColor = kTemplateColor;
    bool m_multiLine = false;
    std::string m_textKey;
};

// The text fields and the game text's own, also for the text controls of higher layers.
template <class T>
engine::templates::TypeBuilder<T> GameTextFields(engine::templates::TypeBuilder<T> type) {
    return engine::ui::TextFields(std::move(type))
        .Property("textStyle", &GameText::textStyle, &GameText::SetTextStyleId)
        .Property("textColor", &GameText::textColor, &GameText::SetTextColorId)
        .Property("multiLine", &GameText::multiLine, &GameText::SetMultiLine)
        .template Property<std::string>(
            "textKey", [](const T& t) { return t.textKey(); },
            [](T& t, const std::string& key) { t.SetTextKey(key); });
}

// Registers the game text control for templates ("GameText").
void RegisterGameTextTemplateType(engine::templates::TemplateTypes& types);

}  // namespace kestrow::app
