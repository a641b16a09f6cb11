#include "app/text/GameText.h"

#include "engine/ui/UiTemplateTypes.h"

namespace kestrow::app {

void RegisterGameTextTemplateType(engine::templates::TemplateTypes& types) {
    engine::ui::TextFields(types.Add<GameText>("GameText"))
        .Property("textStyle", &GameText::textStyle, &GameText::SetTextStyleId)
        .Property("textColor", &GameText::textColor, &GameText::SetTextColorId)
        .Property("multiLine", &GameText::multiLine, &GameText::SetMultiLine)
        .Property<std::string>(
            "textKey", [](const GameText& t) { return t.textKey(); },
            [](GameText& t, const std::string& key) { t.SetTextKey(key); });
}

}  // namespace kestrow::app
