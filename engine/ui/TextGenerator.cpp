/*
 * Lays out a string as one quad per UTF-16 unit, using a single advance factor from the font for
 * every plain character. Measure turns the text into units with size, advance and colour,
 * resolving markup on the way; BreakLines cuts those units into lines; Populate picks the size,
 * drops lines that do not fit and writes the vertices. The preferred-size methods run the same
 * first two steps and stop there. The steps share m_units, m_breaks and m_baseSize, so they must
 * run in that order, with m_baseSize set before BreakLines.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace kestrow::engine::ui {

namespace {

bool StartsWith(std::u16string_view s, std::u16string_view prefix) {
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// Digits with at most one point; empty when anything else is in `s`.
std::optional<float> ParseNumber(std::u16string_view s) {
    if (s.empty()) {
        return std::nullopt;
    }
    float value = 0.0f;
    // Zero means no point has been seen; after it, this is the worth of the next digit. "12.5"
    // builds 12, then adds 5 * 0.1. A second point or a sign rejects the whole string.
    float scale = 0.0f;
    for (char16_t c : s) {
        if (c == u'.' && scale == 0.0f) {
            scale = 0.1f;
        } else if (c >= u'0' && c <= u'9') {
            if (scale == 0.0f) {
                value = value * 10.0f + static_cast<float>(c - u'0');
            } else {
                value += static_cast<float>(c - u'0') * scale;
                scale *= 0.1f;
            }
        } else {
            return std::nullopt;
        }
    }
    return value;
}

// Gives -1 for anything that is not a hex digit, which ParseColor tests for.
int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

struct NamedColor {
    std::u16string_view name;
    Color32 color;
};
// Names match exactly, so "Red" is not found. Keep the count equal to the entries: a larger one
// would leave blank names, and those match an empty colour.
constexpr std::array<NamedColor, 10> kNamedColors{{
    {u"black", {0, 0, 0, 255}},
    {u"blue", {0, 0, 255, 255}},
    {u"cyan", {0, 255, 255, 255}},
    {u"gray", {128, 128, 128, 255}},
    {u"green", {0, 128, 0, 255}},
    {u"grey", {128, 128, 128, 255}},
    {u"magenta", {255, 0, 255, 255}},
    {u"red", {255, 0, 0, 255}},
    {u"white", {255, 255, 255, 255}},
    {u"yellow", {255, 255, 0, 255}},
}};

// "#RRGGBB", "#RRGGBBAA" or a name of the table above.
std::optional<Color32> ParseColor(std::u16string_view s) {
    if (!s.empty() && s[0] == u'#' && (s.size() == 7 || s.size() == 9)) {
        // Alpha starts at 255 and is replaced only by the nine-character form. "#FF8000" fills the
        // first three places with 255, 128 and 0.
        std::array<std::uint8_t, 4> c{0, 0, 0, 255};
        for (std::size_t i = 1; i < s.size(); i += 2) {
            const int hi = HexDigit(s[i]);
            const int lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) {
                return std::nullopt;
            }
            c[(i - 1) / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        return Color32(c[0], c[1], c[2], c[3]);
    }
    for (const auto& named : kNamedColors) {
        if (named.name == s) {
            return named.color;
        }
    }
    return std::nullopt;
}

// The value of `name` ("size=") among the blank-separated attributes of a quad tag.
std::optional<float> QuadAttribute(std::u16string_view body, std::u16string_view name) {
    for (std::size_t i = 0; i < body.size();) {
        while (i < body.size() && body[i] == u' ') {
            ++i;
        }
        std::size_t end = body.find(u' ', i);
        if (end == std::u16string_view::npos) {
            end = body.size();
        }
        const std::u16string_view attribute = body.substr(i, end - i);
        if (StartsWith(attribute, name)) {
            // The first attribute with this name decides; if its number is malformed the result is
            // empty and the caller's default applies.
            return ParseNumber(attribute.substr(name.size()));
        }
        i = end;
    }
    return std::nullopt;
}

// None tells Measure to show the '<' as an ordinary character. Style covers tags that are hidden
// from the text but change nothing in the layout.
enum class TagKind { None, Style, Color, EndColor, Size, EndSize, Quad };

struct Tag {
    TagKind kind = TagKind::None;
    // Counts both brackets, so "<b>" has length 3 and Measure can step straight past it.
    std::size_t length = 0;
    float size = 0.0f;
    float width = 1.0f;
    Color32 color;
};

// The markup tag starting at `text[i]` ('<') and ending at `close` (the next '>'), if it is one.
Tag ReadTag(std::u16string_view text, std::size_t i, std::size_t close, float currentSize) {
    if (close == std::u16string_view::npos) {
        return {};
    }
    const std::u16string_view body = text.substr(i + 1, close - i - 1);
    Tag tag;
    tag.length = close - i + 1;
    // A material tag needs something after its nine-character prefix to count as markup.
    if (body == u"b" || body == u"/b" || body == u"i" || body == u"/i" || body == u"/material" ||
        (StartsWith(body, u"material=") && body.size() > 9)) {
        tag.kind = TagKind::Style;
    } else if (body == u"/color") {
        tag.kind = TagKind::EndColor;
    } else if (body == u"/size") {
        tag.kind = TagKind::EndSize;
    } else if (StartsWith(body, u"color=")) {
        const auto color = ParseColor(body.substr(6));
        if (!color) {
            // A colour that cannot be read makes the whole tag plain text, so it stays visible.
            return {};
        }
        tag.kind = TagKind::Color;
        tag.color = *color;
    } else if (StartsWith(body, u"size=")) {
        const auto size = ParseNumber(body.substr(5));
        if (!size) {
            return {};
        }
        tag.kind = TagKind::Size;
        tag.size = *size;
    } else if (StartsWith(body, u"quad ")) {
        tag.kind = TagKind::Quad;
        std::u16string_view attributes = body.substr(5);
        if (!attributes.empty() && attributes.back() == u'/') {
            // The closing slash must go first, or "width=2/" would fail to parse as a number.
            attributes.remove_suffix(1);
        }
        tag.size = QuadAttribute(attributes, u"size=").value_or(currentSize);
        const float width = QuadAttribute(attributes, u"width=").value_or(1.0f);
        // A zero width falls back to 1, so it cannot collapse the quad.
        tag.width = width > 0.0f ? width : 1.0f;
    } else {
        return {};
    }
    return tag;
}

// Anchors are numbered in rows of three, so the remainder is the column and the quotient in AlignY
// is the row. Value 5 gives 1 across (right) and 0.5 down (middle). Reordering the enum would
// break both.
float AlignX(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}
float AlignY(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

}  // namespace

// Produces exactly one unit per UTF-16 unit, hidden markup included, so unit indices are also text
// indices. The font is used without a check; callers test it first.
void TextGenerator::Measure(std::u16string_view text, const TextGenerationSettings& s, float size) {
    m_units.clear();
    m_sizeStack.clear();
    m_colorStack.clear();
    const float advance = s.font->advance;
    float current = size;
    Color32 color(s.color);
    // The next '>' at or after the current unit, found once per '>' so markup scans stay linear.
    std::size_t close = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (s.richText && text[i] == u'<') {
            // A '>' still ahead is reused, and once none is left the search is not repeated. In
            // "<<b>" the first '<' finds index 3 but "<b" is no tag; the second uses the same 3
            // and reads "b".
            if (close != std::u16string_view::npos && close <= i) {
                close = text.find(u'>', i + 1);
            }
            const Tag tag = ReadTag(text, i, close, current);
            if (tag.kind != TagKind::None) {
                switch (tag.kind) {
                    case TagKind::Size:
                        // The size in force is saved so that the closing tag can restore it. Sizes
                        // and colours have separate stacks, so the two kinds may overlap without
                        // nesting properly.
                        m_sizeStack.push_back(current);
                        current = tag.size;
                        break;
                    case TagKind::EndSize:
                        // A closing tag with nothing open changes nothing, yet it is still hidden.
                        if (!m_sizeStack.empty()) {
                            current = m_sizeStack.back();
                            m_sizeStack.pop_back();
                        }
                        break;
                    case TagKind::Color:
                        m_colorStack.push_back(color);
                        color = tag.color;
                        break;
                    case TagKind::EndColor:
                        if (!m_colorStack.empty()) {
                            color = m_colorStack.back();
                            m_colorStack.pop_back();
                        }
                        break;
                    default:
                        break;
                }
                for (std::size_t k = 0; k < tag.length; ++k) {
                    Unit u{0.0f, 0.0f, color, true, false, false};
                    // Only the first unit of a quad tag takes up room: size=20 with width=2 gives
                    // an advance of 40. The rest of its characters, like all other markup, stay at
                    // zero.
                    if (k == 0 && tag.kind == TagKind::Quad) {
                        u.advance = tag.size * tag.width;
                        u.size = tag.size;
                    }
                    m_units.push_back(u);
                }
                i += tag.length;
                continue;
            }
        }
        const char16_t c = text[i];
        const bool newline = c == u'\n';
        // A line break has no size or advance, so it neither widens nor raises the line it ends.
        m_units.push_back({newline ? 0.0f : current * advance, newline ? 0.0f : current, color, false,
                           c == u' ' || c == u'\t', newline});
        ++i;
    }
}

// Fills m_breaks with half-open ranges that follow each other without gaps and cover all units.
// Lines take as many units as fit in wrapWidth; an infinite width leaves only the breaks written
// in the text.
void TextGenerator::BreakLines(float wrapWidth, float lineFactor) {
    m_breaks.clear();
    const int n = static_cast<int>(m_units.size());
    for (int start = 0; start < n;) {
        float width = 0.0f;
        int lastSpace = -1;
        bool hasGlyph = false;
        int end = start;
        for (; end < n; ++end) {
            const Unit& u = m_units[static_cast<std::size_t>(end)];
            if (u.newline) {
                // The line break belongs to the line it ends, so the next line starts after it.
                ++end;
                break;
            }
            // The hasGlyph test lets the first unit with an advance stay even when it is too wide;
            // without it a narrow rect would give empty lines and the outer loop would never move
            // on. The small margin absorbs float rounding.
            if (u.advance > 0.0f && hasGlyph && width + u.advance > wrapWidth + 0.0001f) {
                if (lastSpace >= start) {
                    // Cuts after the last space, which stays on this line. With units 10 wide and
                    // a limit of 40, "ab cd" overflows at "d" and splits into 0..3 and 3..5.
                    // Without a space the cut falls before the unit that did not fit.
                    end = lastSpace + 1;
                }
                break;
            }
            width += u.advance;
            hasGlyph = hasGlyph || u.advance > 0.0f;
            if (u.space) {
                lastSpace = end;
            }
        }
        // Width and height of the line as cut; a line of markup only is as high as the base size.
        width = 0.0f;
        float tallest = 0.0f;
        // Summed again because going back to a space drops units already counted. The space at the
        // cut remains in the width that alignment uses.
        for (int k = start; k < end; ++k) {
            const Unit& u = m_units[static_cast<std::size_t>(k)];
            width += u.advance;
            tallest = std::max(tallest, u.size);
        }
        if (tallest == 0.0f) {
            tallest = m_baseSize;
        }
        m_breaks.push_back({start, end, width, tallest * lineFactor});
        start = end;
    }
    // A text that ends in a new line has an empty last line.
    if (n > 0 && m_units.back().newline) {
        // "a" plus a line break gives the ranges 0..2 and 2..2. An empty text has no lines at all,
        // so its height is 0.
        m_breaks.push_back({n, n, 0.0f, m_baseSize * lineFactor});
    }
}

float TextGenerator::TotalHeight() const {
    float h = 0.0f;
    for (const Line& line : m_breaks) {
        h += line.height;
    }
    return h;
}

bool TextGenerator::Populate(std::u16string_view text, const TextGenerationSettings& s) {
    m_verts.clear();
    m_lines.clear();
    m_size = Vector2::zero();
    // The old vertices and lines are already cleared here, so a failed call leaves an empty
    // layout.
    if (s.font == nullptr) {
        m_fontSizeUsed = 0;
        return false;
    }
    const Vector2 extents = s.generationExtents;
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap;
    const float wrapWidth = wrap ? extents.x : Mathf::Infinity;
    const float lineFactor = s.font->lineHeight * s.lineSpacing;
    int size = s.fontSize;
    if (s.resizeTextForBestFit) {
        // Taking the smaller of the two keeps the range valid when the minimum is set above the
        // maximum; only the maximum is then tried.
        const int lo = std::min(s.resizeTextMinSize, s.resizeTextMaxSize);
        size = lo;
        // Goes from large to small, so the first size that fits is the largest; if none does, the
        // lower limit stays. Each try measures and wraps the whole text, so a wide range costs
        // more. Sizes set by markup do not follow the candidate.
        for (int candidate = s.resizeTextMaxSize; candidate >= lo; --candidate) {
            m_baseSize = static_cast<float>(candidate);
            Measure(text, s, m_baseSize);
            BreakLines(wrapWidth, lineFactor);
            float widest = 0.0f;
            for (const Line& line : m_breaks) {
                widest = std::max(widest, line.width);
            }
            if (TotalHeight() <= extents.y + 0.0001f && widest <= extents.x + 0.0001f) {
                size = candidate;
                break;
            }
        }
    }
    m_fontSizeUsed = size;
    m_baseSize = static_cast<float>(size);
    Measure(text, s, m_baseSize);
    BreakLines(wrapWidth, lineFactor);

    // Lines kept: all, or those that fit the height whole.
    std::size_t kept = m_breaks.size();
    float blockHeight = TotalHeight();
    if (s.verticalOverflow == VerticalWrapMode::Truncate) {
        float h = 0.0f;
        kept = 0;
        for (const Line& line : m_breaks) {
            if (h + line.height > extents.y + 0.0001f) {
                break;
            }
            h += line.height;
            ++kept;
        }
        blockHeight = h;
    }

    // The rect's edges relative to its pivot, with y pointing up: a pivot of 0.5, 0.5 and extents
    // of 200 by 100 give left -100, bottom -50 and top 50.
    const float left = -s.pivot.x * extents.x;
    const float bottom = -s.pivot.y * extents.y;
    const float top = bottom + extents.y;
    const float ax = AlignX(s.textAnchor);
    const float ay = AlignY(s.textAnchor);
    // The spare height is shared out by the anchor: a block of 40 in the rect above, centred,
    // starts at 50 - 60 * 0.5 = 20. An overflowing block makes the spare height negative, so
    // centred text sticks out equally at both ends.
    float lineTop = top - (extents.y - blockHeight) * ay;
    float widest = 0.0f;
    for (std::size_t l = 0; l < kept; ++l) {
        const Line& line = m_breaks[l];
        m_lines.push_back({line.start, line.height, lineTop});
        widest = std::max(widest, line.width);
        const float lineBottom = lineTop - line.height;
        float x = left + (extents.x - line.width) * ax;
        // Every unit writes four vertices, even one without area, so the unit at text index k
        // starts at vertex 4 * k. Skipping empty units would break that mapping.
        for (int k = line.start; k < line.end; ++k) {
            const Unit& u = m_units[static_cast<std::size_t>(k)];
            UIVertex v;
            v.color = u.color;
            const float x1 = x + u.advance;
            // Units stand on the bottom of the line, so small text beside large text shares its
            // lower edge.
            const float y1 = lineBottom + u.size;
            v.position = {x, y1, 0.0f};
            m_verts.push_back(v);
            v.position = {x1, y1, 0.0f};
            v.uv0 = {1.0f, 1.0f};
            m_verts.push_back(v);
            v.position = {x1, lineBottom, 0.0f};
            v.uv0 = {1.0f, 0.0f};
            m_verts.push_back(v);
            v.position = {x, lineBottom, 0.0f};
            v.uv0 = {0.0f, 0.0f};
            m_verts.push_back(v);
            // The first corner was pushed before its texture coordinate was set, so it is filled
            // in here by counting back four; this must come after all four pushes. The corners run
            // top left, top right, bottom right, bottom left.
            m_verts[m_verts.size() - 4].uv0 = {0.0f, 1.0f};
            x = x1;
        }
        lineTop = lineBottom;
    }
    // Covers the kept lines only, in the same pixels as the extents.
    m_size = {widest, blockHeight};
    return true;
}

float TextGenerator::GetPreferredWidth(std::u16string_view text, const TextGenerationSettings& settings) {
    if (settings.font == nullptr) {
        return 0.0f;
    }
    // The plain font size is used even when best fit is on. Units and line breaks from an earlier
    // layout are overwritten, while the vertices and m_lines stay.
    m_baseSize = static_cast<float>(settings.fontSize);
    Measure(text, settings, m_baseSize);
    BreakLines(Mathf::Infinity, settings.font->lineHeight * settings.lineSpacing);
    float widest = 0.0f;
    for (const Line& line : m_breaks) {
        widest = std::max(widest, line.width);
    }
    return widest;
}

float TextGenerator::GetPreferredHeight(std::u16string_view text, const TextGenerationSettings& settings) {
    if (settings.font == nullptr) {
        return 0.0f;
    }
    m_baseSize = static_cast<float>(settings.fontSize);
    Measure(text, settings, m_baseSize);
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    // Without wrapping the extents are not read, and the height depends only on the breaks in the
    // text and on unit sizes.
    BreakLines(wrap ? settings.generationExtents.x : Mathf::Infinity,
               settings.font->lineHeight * settings.lineSpacing);
    return TotalHeight();
}

}  // namespace kestrow::engine::ui
