#pragma once
// A text graphic: lays its string out with the text model (TextGenerator.h) in its rect and draws
// one quad per UTF-16 unit. Layout runs in pixels (sizes and the rect times the canvas scale
// factor) and the vertices come back in canvas units, so best fit reports the pixel size it chose.

#include <string>
#include <string_view>

#include "engine/Handle.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextGenerator.h"

namespace kestrow::engine::ui {

class Text : public Cloneable<Text, MaskableGraphic>, public ILayoutElement {
public:
    Text() = default;

    const std::string& text() const { return m_text; }
    virtual void SetText(std::string_view value);
    // The text as UTF-16 units, the form every index into it uses.
    const std::u16string& text16() const { return m_text16; }

    // The font set on the text, else the engine's default record.
    const FontPtr& font() const;
    // The font set on the text; null when it draws with the default.
    const FontPtr& assignedFont() const { return m_font; }
    void SetFont(FontPtr f);
    int fontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return m_fontStyle; }
    void SetFontStyle(FontStyle style);
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);
    bool supportRichText() const { return m_richText; }
    void SetSupportRichText(bool v);
    bool resizeTextForBestFit() const { return m_bestFit; }
    void SetResizeTextForBestFit(bool v);
    int resizeTextMinSize() const { return m_minSize; }
    void SetResizeTextMinSize(int size);
    int resizeTextMaxSize() const { return m_maxSize; }
    void SetResizeTextMaxSize(int size);
    TextAnchor alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return m_horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return m_verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m);

    // Pixels per canvas unit: the canvas's scale factor (1 without a canvas).
    float pixelsPerUnit() const;
    // Settings for laying the text out in `extents` (canvas units), in pixels.
    TextGenerationSettings GetGenerationSettings(Vector2 extents) const;
    // The layout of the last mesh rebuild (in pixels).
    const TextGenerator& cachedTextGenerator() const { return m_generator; }

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float minWidth() const override { return 0.0f; }
    // The unwrapped width of the text at its font size.
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1.0f; }
    float minHeight() const override { return 0.0f; }
    // The height of the text wrapped at the rect's width, at its font size.
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1.0f; }
    int layoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    template <class T>
    void SetAndDirty(T& field, T value);

    std::string m_text;
    std::u16string m_text16;
    FontPtr m_font;
    int m_fontSize = 14;
    FontStyle m_fontStyle = FontStyle::Normal;
    float m_lineSpacing = 1.0f;
    bool m_richText = true;
    bool m_bestFit = false;
    int m_minSize = 10;
    int m_maxSize = 40;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode m_verticalOverflow = VerticalWrapMode::Truncate;
    TextGenerator m_generator;
    mutable TextGenerator m_layoutGenerator;
};

// Sets the text of a label that may be gone; an empty handle does nothing.
inline void SetText(const Handle<Text>& text, std::string_view value) {
    if (Text* shown = text.Get()) {
        shown->SetText(value);
    }
}

}  // namespace kestrow::engine::ui
