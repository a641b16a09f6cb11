#pragma once
// The text model: a deterministic layout that stands in for glyph rendering, so rich text and text
// effects can be tested against exact vertices.
//   - Every UTF-16 unit of the text gets one glyph of four vertices, markup included, in the order
//     upper-left, upper-right, lower-right, lower-left. Markup glyphs (with rich text on: <b>, <i>,
//     <color=…>, <size=…>, <material=…> and their closing tags) are empty boxes at the pen and
//     take no room; a <quad …> tag is markup too, except that its first unit reserves a glyph box of
//     size × width (its "size=" and "width=" attributes; the current size and 1 by default).
//   - Other units advance by size × font advance (a "\n" by nothing; it ends the line); a glyph box
//     is that advance wide and the size high, standing on its line's bottom.
//   - A line is (largest size on it) × font line height × line spacing high.
//   - With horizontal wrap, a line breaks after its last space when the next glyph would cross the
//     width, or before that glyph when the line holds no space; a line always keeps one glyph.
//   - With vertical truncation, lines that do not fit the height whole are dropped, and their units
//     get no vertices (characterCount counts the units that did).
//   - Lines are aligned in the extents by the anchor: each line on its own horizontally, the block
//     of lines vertically.
//   - Best fit takes the largest size from the maximum down to the minimum at which the text fits
//     (wrapped width and height); the minimum when none does.
// Positions are in the generation space: extents and sizes as given (a text passes pixels, the
// canvas scale applied), the origin at the pivot of the extents.

#include <string_view>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/VertexHelper.h"

namespace kestrow::engine::ui {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextGenerationSettings {
    const Font* font = nullptr;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool richText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    TextAnchor textAnchor = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Vector2 generationExtents;
    Vector2 pivot{0.5f, 0.5f};
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

struct UILineInfo {
    int startCharIdx = 0;
    float height = 0.0f;
    // Top of the line in generation space.
    float topY = 0.0f;
};

class TextGenerator {
public:
    // Lays out `text` (UTF-16); false when there is no font to lay out with.
    bool Populate(std::u16string_view text, const TextGenerationSettings& settings);

    const std::vector<UIVertex>& verts() const { return m_verts; }
    int vertexCount() const { return static_cast<int>(m_verts.size()); }
    // Units that got a glyph (all of them unless lines were truncated).
    int characterCount() const { return static_cast<int>(m_verts.size() / 4); }
    const std::vector<UILineInfo>& lines() const { return m_lines; }
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    // The size the last Populate laid out at (the chosen one under best fit).
    int fontSizeUsedForBestFit() const { return m_fontSizeUsed; }
    // Width of the widest line and height of all lines of the last Populate.
    Vector2 size() const { return m_size; }

    // Width with no wrapping, at the settings' size (no best fit).
    float GetPreferredWidth(std::u16string_view text, const TextGenerationSettings& settings);
    // Height of all lines wrapped as the settings say, at the settings' size (no best fit, no truncation).
    float GetPreferredHeight(std::u16string_view text, const TextGenerationSettings& settings);

private:
    struct Unit {
        float advance;
        float size;  // glyph box height; 0 for markup
        Color32 color;
        bool markup;
        bool space;
        bool newline;
    };
    struct Line {
        int start;
        int end;  // one past the last unit
        float width;
        float height;
    };
    void Measure(std::u16string_view text, const TextGenerationSettings& s, float size);
    void BreakLines(float wrapWidth, float lineFactor);
    float TotalHeight() const;

    std::vector<Unit> m_units;
    std::vector<Line> m_breaks;
    std::vector<float> m_sizeStack;
    std::vector<Color32> m_colorStack;
    std::vector<UIVertex> m_verts;
    std::vector<UILineInfo> m_lines;
    Vector2 m_size;
    float m_baseSize = 0.0f;
    int m_fontSizeUsed = 0;
};

}  // namespace kestrow::engine::ui
