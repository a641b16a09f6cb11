#pragma once
// The UI components as templates hold them. The code that makes an engine with UI (the client's
// composition root, tests) registers them once: RegisterUiTemplateTypes(engine.templateTypes()).
// Sprites, textures and materials are assets and reach a graphic through the asset loader.

#include <string>

#include "engine/templates/TemplateTypes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace kestrow::engine::ui {

void RegisterUiTemplateTypes(templates::TemplateTypes& types);

// The fields every graphic holds.
template <class G>
templates::TypeBuilder<G> GraphicFields(templates::TypeBuilder<G> type) {
    return type.Property("color", &Graphic::color, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget)
        .Property("maskable", &MaskableGraphic::maskable, &MaskableGraphic::SetMaskable);
}

// The fields of a text control, also for text controls of higher layers registered under their
// own type name.
template <class T>
templates::TypeBuilder<T> TextFields(templates::TypeBuilder<T> type) {
    return GraphicFields(std::move(type))
        .template Property<std::string>(
            "text", [](const T& t) { return t.text(); }, [](T& t, const std::string& v) { t.SetText(v); })
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle)
        .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
        .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
        .Property("resizeTextForBestFit", &Text::resizeTextForBestFit, &Text::SetResizeTextForBestFit)
        .Property("resizeTextMinSize", &Text::resizeTextMinSize, &Text::SetResizeTextMinSize)
        .Property("resizeTextMaxSize", &Text::resizeTextMaxSize, &Text::SetResizeTextMaxSize)
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow)
        .Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow);
}

}  // namespace kestrow::engine::ui
