/*
 * Holds a label's text and style, and converts between canvas units and the pixels its generators
 * work in. Setters that change something mark both vertices and layout dirty; the work happens
 * later, when OnPopulateMesh builds quads or the preferred sizes are asked for. Both paths take
 * their input from GetGenerationSettings and divide the results by the same scale.
 */
#include "engine/ui/Text.h"

#include "engine/Utf16.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"

namespace kestrow::engine::ui {

template <class T>
void Text::SetAndDirty(T& field, T value) {
    // An equal value returns early, so repeated assignments cause no rebuild.
    if (field == value) {
        return;
    }
    field = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetText(std::string_view value) {
    if (m_text == value) {
        return;
    }
    m_text.assign(value);
    // The generators read only the UTF-16 copy, so it must be renewed whenever the string changes.
    ToUtf16(m_text, m_text16);
    SetVerticesDirty();
    SetLayoutDirty();
}

const FontPtr& Text::font() const {
    return m_font ? m_font : CanvasUpdateRegistry::Current().defaultFont();
}
void Text::SetFont(FontPtr f) {
    SetAndDirty(m_font, std::move(f));
}
void Text::SetFontSize(int size) {
    SetAndDirty(m_fontSize, std::max(0, size));
}
void Text::SetFontStyle(FontStyle style) {
    SetAndDirty(m_fontStyle, style);
}
void Text::SetLineSpacing(float spacing) {
    SetAndDirty(m_lineSpacing, spacing);
}
void Text::SetSupportRichText(bool v) {
    SetAndDirty(m_richText, v);
}
void Text::SetResizeTextForBestFit(bool v) {
    SetAndDirty(m_bestFit, v);
}
void Text::SetResizeTextMinSize(int size) {
    SetAndDirty(m_minSize, std::max(0, size));
}
void Text::SetResizeTextMaxSize(int size) {
    SetAndDirty(m_maxSize, std::max(0, size));
}
void Text::SetAlignment(TextAnchor a) {
    SetAndDirty(m_alignment, a);
}
void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
    SetAndDirty(m_horizontalOverflow, m);
}
void Text::SetVerticalOverflow(VerticalWrapMode m) {
    SetAndDirty(m_verticalOverflow, m);
}

float Text::pixelsPerUnit() const {
    const Canvas* c = canvas();
    return c != nullptr ? c->scaleFactor() : 1.0f;
}

TextGenerationSettings Text::GetGenerationSettings(Vector2 extents) const {
    const float scale = pixelsPerUnit();
    TextGenerationSettings s;
    s.font = font().get();
    // The cast drops the fraction: size 14 at scale 1.3 is 18.2 and lays out at 18.
    s.fontSize = static_cast<int>(static_cast<float>(m_fontSize) * scale);
    s.fontStyle = m_fontStyle;
    s.lineSpacing = m_lineSpacing;
    s.richText = m_richText;
    s.resizeTextForBestFit = m_bestFit;
    s.resizeTextMinSize = static_cast<int>(static_cast<float>(m_minSize) * scale);
    s.resizeTextMaxSize = static_cast<int>(static_cast<float>(m_maxSize) * scale);
    s.textAnchor = m_alignment;
    s.horizontalOverflow = m_horizontalOverflow;
    s.verticalOverflow = m_verticalOverflow;
    s.generationExtents = extents * scale;
    s.pivot = rectTransform().pivot();
    s.color = color();
    return s;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    // Cleared before the layout is tried, so a failed Populate leaves an empty mesh and not the
    // old text.
    vh.Clear();
    const Rect r = rectTransform().rect();
    if (!m_generator.Populate(m_text16, GetGenerationSettings(r.size()))) {
        return;
    }
    const float toUnits = 1.0f / pixelsPerUnit();
    const auto& verts = m_generator.verts();
    std::array<UIVertex, 4> quad;
    // Four vertices in a row form one quad. Markup and line breaks have quads too, mostly without
    // area, which keeps quad order equal to text order.
    for (std::size_t i = 0; i + 3 < verts.size(); i += 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            quad[k] = verts[i + k];
            quad[k].position = quad[k].position * toUnits;
        }
        vh.AddUIVertexQuad(quad);
    }
}

float Text::preferredWidth() const {
    // Zero extents do no harm here, since the width is measured without wrapping.
    const TextGenerationSettings s = GetGenerationSettings(Vector2::zero());
    // A second generator does the measuring, so the layout kept from the last mesh rebuild is not
    // disturbed.
    return m_layoutGenerator.GetPreferredWidth(m_text16, s) / pixelsPerUnit();
}

float Text::preferredHeight() const {
    // Only the width matters, as the wrap limit; the height is the result and is passed as 0.
    const TextGenerationSettings s = GetGenerationSettings({rectTransform().rect().width, 0.0f});
    return m_layoutGenerator.GetPreferredHeight(m_text16, s) / pixelsPerUnit();
}

}  // namespace kestrow::engine::ui
