/*
 * Scans a UTF-16 text for emoji surrogate pairs and "<quad ...>" tags and records each one in the
 * caller's vector. ExtractSpriteTags passes one running count through the emoji pass and then the
 * quad pass; both take their entries from NextTag, so entries of an earlier call are overwritten
 * in place and the final resize drops the rest. Inside a quad, NextAttribute and ReadNumber move
 * one shared position forward and stop at the tag's closing ">". The text is only viewed, while
 * names are copied out as UTF-8.
 */
#include "ui/RichTextTags.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/Utf16.h"

namespace kestrow::ui::richtext {
namespace {

// The trailing blank belongs to the match, so "<quad>" does not open a tag.
constexpr std::u16string_view kQuadOpen = u"<quad ";

// The values index kTags, so both lists must keep the same order.
enum class ETag { none = 0, name = 1, raw = 2, size = 3, width = 4 };
constexpr std::array<std::u16string_view, 5> kTags{u"", u"name=", u"_raw=", u"size=", u"width="};

// The four attribute names begin with different units, so the first unit alone picks the one
// candidate to compare. A further name with the same first letter would need more than this
// switch.
ETag StartOf(char16_t c) {
    switch (c) {
        case u'_':
            return ETag::raw;
        case u'n':
            return ETag::name;
        case u's':
            return ETag::size;
        case u'w':
            return ETag::width;
        default:
            return ETag::none;
    }
}

// The next attribute name in [pos, end); `pos` ends just after its "=" (at `end` when none).
ETag NextAttribute(std::u16string_view text, std::size_t& pos, std::size_t end) {
    for (std::size_t i = pos; i < end; ++i) {
        const ETag kind = StartOf(text[i]);
        if (kind == ETag::none) {
            continue;
        }
        const std::u16string_view name = kTags[static_cast<std::size_t>(kind)];
        // StartOf has already matched unit 0. The bound on end keeps a name from being completed
        // by units beyond the tag.
        std::size_t k = 1;
        while (k < name.size() && i + k < end && text[i + k] == name[k]) {
            ++k;
        }
        // The "=" is part of each name, so "size =" with a blank in between is no attribute.
        if (k == name.size()) {
            pos = i + k;
            return kind;
        }
    }
    // Moving to the end makes a repeated call return none again, which ends the caller's attribute
    // loop.
    pos = end;
    return ETag::none;
}

// Digits with at most one point; the unit that ends the number is consumed.
double ReadNumber(std::u16string_view text, std::size_t& pos, std::size_t end) {
    double value = 0.0;
    double fraction = 0.0;  // 0.1^k of the k-th digit after the point; 0 before it
    // For "1.25" the value goes 1, then 1 + 2 * 0.1 = 1.2, then 1.2 + 5 * 0.01 = 1.25.
    while (pos < end) {
        const char16_t c = text[pos++];
        if (c >= u'0' && c <= u'9') {
            const double digit = static_cast<double>(c - u'0');
            if (fraction == 0.0) {
                value = value * 10.0 + digit;
            } else {
                value += digit * fraction;
                fraction *= 0.1;
            }
        } else if (c == u'.' && fraction == 0.0) {
            // A second point fails the test on fraction and ends the number, so "1.2.3" reads 1.2.
            fraction = 0.1;
        } else {
            break;
        }
    }
    return value;
}

int RoundToInt(double value) {
    constexpr double kMax = static_cast<double>(std::numeric_limits<int>::max());
    // Casting a double beyond the int range is undefined, so large values are capped first; the
    // negated test catches NaN as well. No lower cap is needed because ReadNumber accepts no sign.
    if (!(value < kMax)) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(std::nearbyint(value));  // half to even
}

// UTF-8 of `units` appended to `out`; a lone surrogate becomes U+FFFD.
void AppendUtf8(std::string& out, std::u16string_view units) {
    for (std::size_t i = 0; i < units.size(); ++i) {
        std::uint32_t cp = units[i];
        if (engine::IsHighSurrogate(units[i]) && i + 1 < units.size() &&
            engine::IsLowSurrogate(units[i + 1])) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000u + ((cp - 0xD800u) << 10) + (static_cast<std::uint32_t>(units[i + 1]) - 0xDC00u);
            ++i;
        } else if (engine::IsHighSurrogate(units[i]) || engine::IsLowSurrogate(units[i])) {
            cp = 0xFFFDu;
        }
        // The size of the code point picks one to four bytes. U+00E9 takes two, C3 A9; U+1F600
        // takes four, F0 9F 98 80.
        if (cp < 0x80u) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800u) {
            out.push_back(static_cast<char>(0xC0u | (cp >> 6)));
            out.push_back(static_cast<char>(0x80u | (cp & 0x3Fu)));
        } else if (cp < 0x10000u) {
            out.push_back(static_cast<char>(0xE0u | (cp >> 12)));
            out.push_back(static_cast<char>(0x80u | ((cp >> 6) & 0x3Fu)));
            out.push_back(static_cast<char>(0x80u | (cp & 0x3Fu)));
        } else {
            out.push_back(static_cast<char>(0xF0u | (cp >> 18)));
            out.push_back(static_cast<char>(0x80u | ((cp >> 12) & 0x3Fu)));
            out.push_back(static_cast<char>(0x80u | ((cp >> 6) & 0x3Fu)));
            out.push_back(static_cast<char>(0x80u | (cp & 0x3Fu)));
        }
    }
}

// The next entry to write, reusing one left from an earlier extraction.
TSpriteTag& NextTag(std::vector<TSpriteTag>& tags, std::size_t& count) {
    // Growing the vector may move its entries, so the returned reference holds only until the next
    // call.
    if (count == tags.size()) {
        tags.emplace_back();
    }
    TSpriteTag& tag = tags[count++];
    // A reused entry still holds old values. Everything is reset here except the index, which both
    // callers set themselves.
    tag.name.clear();
    tag.size = 0;
    tag.width = 1.0f;
    tag.position = engine::Vector3::zero();
    tag.active = false;
    tag.raw = false;
    return tag;
}

void ExtractEmoji(std::u16string_view text, std::vector<TSpriteTag>& tags, std::size_t& count) {
    int found = 0;
    // Written as i + 1 < size so that an empty text does not wrap around below zero.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char16_t high = text[i];
        const char16_t low = text[i + 1];
        // With any low surrogate, these high halves cover U+1F000 to U+1FBFF.
        if (high < 0xD83C || high > 0xD83E || !engine::IsLowSurrogate(low)) {
            continue;
        }
        TSpriteTag& tag = NextTag(tags, count);
        // Each earlier emoji fills two units but counts as one. With "a", emoji, "b", emoji, the
        // pairs stand at 1 and 4 and get the indices 1 and 3.
        tag.index = static_cast<int>(i) - found;
        tag.name.assign(EmojiSpriteName(EmojiCode(high, low)));
        ++found;
        ++i;  // matches do not overlap
    }
}

void ExtractQuads(std::u16string_view text, std::vector<TSpriteTag>& tags, std::size_t& count) {
    const std::size_t n = text.size();
    std::size_t from = 0;
    while (from < n) {
        // A mismatch restarts the comparison at the next unit; the unit that broke a partial
        // match is not tried again as a first one.
        std::size_t k = 0;
        std::size_t i = from;
        for (; i < n && k < kQuadOpen.size(); ++i) {
            k = text[i] == kQuadOpen[k] ? k + 1 : 0;
        }
        // The text ran out before a full opening was found, so there are no more quad tags.
        if (k < kQuadOpen.size()) {
            return;
        }
        const std::size_t start = i - kQuadOpen.size();
        // The opening's own "<" counts as one, so in "<quad name=a<b>c>" the first ">" only closes
        // the inner bracket and the second ends the tag.
        int depth = 1;
        std::size_t end = i;
        for (; end < n; ++end) {
            if (text[end] == u'<') {
                ++depth;
            } else if (text[end] == u'>' && --depth == 0) {
                break;
            }
        }
        if (end == n) {
            return;  // never closed
        }
        std::size_t pos = i;
        const ETag first = NextAttribute(text, pos, end);
        if (first != ETag::name && first != ETag::raw) {
            // Resuming right after the foreign attribute name, not after the tag, still lets a
            // "<quad " nested further on be found.
            from = pos;
            continue;
        }
        const std::size_t valueStart = pos;
        while (pos < end && pos - valueStart < static_cast<std::size_t>(kMaxNameLength) &&
               text[pos] != u' ') {
            ++pos;
        }
        std::size_t valueEnd = pos;
        // A cut never splits a surrogate pair.
        if (valueEnd > valueStart && valueEnd < end && engine::IsHighSurrogate(text[valueEnd - 1]) &&
            engine::IsLowSurrogate(text[valueEnd])) {
            --valueEnd;
        }
        int size = 0;
        float width = 0.0f;
        std::size_t attribute = pos;
        for (ETag kind = NextAttribute(text, attribute, end); kind != ETag::none;
             kind = NextAttribute(text, attribute, end)) {
            // Attributes may come in either order, and a repeated one overwrites the earlier
            // value.
            const double value = ReadNumber(text, attribute, end);
            if (kind == ETag::size) {
                size = RoundToInt(value);
            } else if (kind == ETag::width) {
                width = static_cast<float>(value);
            }
        }
        // An entry is taken only once the tag is known to be complete, so skipped and unclosed
        // tags leave none behind.
        TSpriteTag& tag = NextTag(tags, count);
        tag.index = static_cast<int>(start);
        AppendUtf8(tag.name, text.substr(valueStart, valueEnd - valueStart));
        tag.size = size > 0 ? size : 0;
        tag.width = width > 0.0f ? width : 1.0f;
        tag.active = true;
        tag.raw = first == ETag::raw;
        // Continuing behind the closing ">" means that a quad nested in an accepted tag is not
        // extracted by itself.
        from = end + 1;
    }
}

}  // namespace

std::string_view EmojiSpriteName(std::uint32_t) {
    return kEmojiSprite;
}

void ExtractSpriteTags(std::u16string_view text, bool enableEmoji, std::vector<TSpriteTag>& tags) {
    std::size_t count = 0;
    if (enableEmoji) {
        ExtractEmoji(text, tags, count);
    }
    ExtractQuads(text, tags, count);
    // The count never exceeds the size here, so this only cuts off entries left from a text with
    // more tags.
    tags.resize(count);
}

}  // namespace kestrow::ui::richtext
